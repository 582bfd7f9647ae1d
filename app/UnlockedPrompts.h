#pragma once

#include <string>

#include "framework/Dialog.h"

// What the two prompts share: Lock and Setup end them with their own ids, which the
// start-up carries out.
class CUnlockPrompt : public CDialog {
  protected:
    CUnlockPrompt(UINT templateId, std::u16string title);
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

    std::u16string m_strTitle;

  private:
    void OnBnClickedLock();
    void OnBnClickedSetup();
};

// After the final password: the drive is now unlocked.
class CUnlocked : public CUnlockPrompt {
  public:
    static constexpr UINT IDD = IDD_UNLOCKED;

    CUnlocked(std::u16string title, std::u16string message);

    std::u16string m_strMessage;
    CStatic m_stcMessage;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};

// The drive was unlocked before the program started.
class CUnlocking : public CUnlockPrompt {
  public:
    static constexpr UINT IDD = IDD_UNLOCKING;

    explicit CUnlocking(std::u16string title);
};
