#include "TestDialog.h"

#include <mutex>
#include <string>

#include "framework/MessageBox.h"
#include "framework/Thread.h"
#include "resources/TemplateRegistry.h"
#include "text/Utf.h"

using namespace tavik::resources;

namespace {

std::u16string Number(long value) {
    return tavik::text::FromUtf8(std::to_string(value));
}

// Each control gives its id, kind, English and Japanese text, place and flags; the trailing 8 of
// the name field is its text limit. The kGroup flags split the radio buttons: One and Two form a
// group, Three starts the next, and the flag on the combo box ends that one.
const DialogTemplate kTemplate{
    .id = kTestTemplate,
    .caption = u"Test",
    .captionJa = u"テスト",
    .size = {300, 200},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {-1, ControlKind::Static, u"Name", u"名前", {7, 9, 30, 8}, kGroup},
            {kName, ControlKind::Edit, u"", u"", {40, 7, 100, 14}, kBorder, {}, 8},
            {kSecret, ControlKind::Edit, u"", u"", {40, 25, 100, 14}, kPassword},
            {kDigits, ControlKind::Edit, u"", u"", {40, 43, 100, 14}, kDigitsOnly},
            {kFixed, ControlKind::Edit, u"fixed", u"固定", {40, 61, 100, 14}, kReadOnly},
            {kEcho, ControlKind::Static, u"Echo", u"エコー", {150, 9, 140, 8}},
            {kCheck, ControlKind::Check, u"Lock OK", u"OK禁止", {7, 80, 60, 10}},
            {kOne, ControlKind::Radio, u"One", u"一", {7, 95, 40, 10}, kGroup},
            {kTwo, ControlKind::Radio, u"Two", u"二", {50, 95, 40, 10}},
            {kThree, ControlKind::Radio, u"Three", u"三", {93, 95, 40, 10}, kGroup},
            {kCombo, ControlKind::Combo, u"", u"", {7, 110, 100, 30}, kGroup | kSorted},
            {kList, ControlKind::List, u"", u"", {120, 110, 170, 40}, kBorder},
            {kTicks, ControlKind::Static, u"ticks", u"ticks", {150, 20, 60, 8}},
            {kPosted, ControlKind::Static, u"posted", u"posted", {150, 30, 60, 8}},
            {kNested, ControlKind::Button, u"Nested", u"入れ子", {7, 160, 50, 14}},
            {kBox, ControlKind::Button, u"Box", u"ボックス", {60, 160, 50, 14}},
            {kWorker, ControlKind::Button, u"Worker", u"ワーカー", {113, 160, 50, 14}},
            {kDisabledButton,
             ControlKind::Button,
             u"Disabled",
             u"無効",
             {166, 160, 50, 14},
             kDisabled},
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {190, 180, 50, 14}},
            {IDCANCEL, ControlKind::Button, u"Cancel", u"キャンセル", {245, 180, 50, 14}},
        },
};

}  // namespace

void RegisterTestTemplate() {
    // Several callers, even on different threads, may ask for the template; only the first call
    // registers it.
    static std::once_flag once;
    std::call_once(once, [] { RegisterTemplate(kTemplate); });
}

// Null means that no log is kept. A test that sets it owns the vector and has to reset the pointer
// before the vector goes away.
std::vector<int>* CTestDlg::s_pTickLog = nullptr;

CTestDlg::CTestDlg(int level) : CDialog(kTestTemplate), m_nLevel(level) {}

void CTestDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kName, m_edtName);
    DDX_Control(pDX, kEcho, m_stcEcho);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, kCheck, m_chkCheck);
    DDX_Control(pDX, kThree, m_rdoThree);
    DDX_Control(pDX, kCombo, m_cmbItems);
    DDX_Control(pDX, kList, m_lstAreas);
    DDX_Control(pDX, kTicks, m_stcTicks);
    DDX_Control(pDX, kPosted, m_stcPosted);
    // The name field is bound twice, as a control for direct calls and as a string that is copied
    // between the member and the field.
    DDX_Text(pDX, kName, m_strName);
}

const MessageMap& CTestDlg::GetMessageMap() const {
    // Built on the first call and shared by all instances; it holds pointers to member functions,
    // not to any one dialog.
    static const MessageMap map = MessageMapBuilder<CTestDlg>()
                                      .OnChange(kName, &CTestDlg::OnNameChange)
                                      .OnClicked(kCheck, &CTestDlg::OnCheck)
                                      .OnSelChange(kCombo, &CTestDlg::OnComboChange)
                                      .OnClicked(kNested, &CTestDlg::OnNested)
                                      .OnClicked(kBox, &CTestDlg::OnBox)
                                      .OnClicked(kWorker, &CTestDlg::OnWorker)
                                      .OnTimer(&CTestDlg::OnTimer)
                                      .OnSysCommand(&CTestDlg::OnSysCommand)
                                      .OnMessage(WM_TEST_POSTED, &CTestDlg::OnPosted)
                                      .Build();
    return map;
}

bool CTestDlg::OnInitDialog() {
    // The member controls can be used only once they are attached, which the base class does
    // through the data exchange, as in MFC.
    CDialog::OnInitDialog();
    SetWindowText(u"Test dialog " + Number(m_nLevel));
    if (CMenu* menu = GetSystemMenu(false)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kAboutCommand, u"About...");
    }
    // Three is alone in its group, so checking it leaves One and Two as they are.
    m_rdoThree.SetCheck(BST_CHECKED);
    // The list is sorted, so the data is set on the row AddString returns. Beta is added first at
    // row 0, then Alpha takes row 0 and pushes Beta to row 1 together with its 20.
    m_cmbItems.SetItemData(m_cmbItems.AddString(u"Beta"), 20);
    m_cmbItems.SetItemData(m_cmbItems.AddString(u"Alpha"), 10);
    // Row 0 is Alpha after sorting, with the data 10.
    m_cmbItems.SetCurSel(0);
    m_lstAreas.InsertColumn(0, u"Disk", LVCFMT_CENTER, 70);
    m_lstAreas.InsertColumn(1, u"Type", LVCFMT_LEFT, 100);
    m_lstAreas.InsertColumn(2, u"Capacity", LVCFMT_RIGHT, 100);
    m_lstAreas.InsertItem(0, u"Disk1");
    m_lstAreas.SetItemText(0, 1, u"Free area");
    m_lstAreas.SetItemText(0, 2, u"All sectors");
    m_stcTicks.SetWindowText(u"ticks=0");
    m_stcPosted.SetWindowText(u"posted=0");
    SetTimer(1, 1000);
    // Posted, not sent: the handler runs later from the message loop, so the label still reads
    // posted=0 when the initialisation ends.
    PostMessage(WM_TEST_POSTED);
    // Called last, so that the hook finds every control filled and may change any of it.
    if (m_onInit) {
        m_onInit(*this);
    }
    return true;
}

void CTestDlg::OnNameChange() {
    m_stcEcho.SetWindowText(u"changed: " + m_edtName.GetWindowText());
}

void CTestDlg::OnCheck() {
    m_btnOK.EnableWindow(m_chkCheck.GetCheck() != BST_CHECKED);
}

void CTestDlg::OnComboChange() {
    const int row = m_cmbItems.GetCurSel();
    if (m_bReshapeOnSelect) {
        Reshape(row);
    }
    m_stcEcho.SetWindowText(u"selected: " + m_cmbItems.GetLBText(row) + u" " +
                            Number(static_cast<long>(m_cmbItems.GetItemData(row))));
}

void CTestDlg::Reshape(int row) {
    const std::u16string n = Number(++m_nChoices);
    switch (m_nChoices % 3) {
        case 1:  // a row in front, the last row's capacity set, a combo row more
            m_lstAreas.InsertItem(0, u"Disk" + n);
            m_lstAreas.SetItemText(0, 1, u"Secure area");
            m_lstAreas.SetItemText(m_lstAreas.GetItemCount() - 1, 2, n + u"MB");
            m_cmbItems.AddString(u"Gamma" + n);
            break;
        case 2:  // the combo box filled anew, the choice kept
            m_cmbItems.ResetContent();
            m_cmbItems.AddString(u"Alpha");
            m_cmbItems.AddString(u"Beta");
            m_cmbItems.AddString(u"Delta");
            m_cmbItems.SetCurSel(row);
            m_lstAreas.SetItemText(0, 0, u"Disk" + n);
            break;
        default:  // the list emptied and given one row
            m_lstAreas.DeleteAllItems();
            m_lstAreas.InsertItem(0, u"Disk" + n);
            m_lstAreas.SetItemText(0, 2, u"All sectors");
            break;
    }
}

void CTestDlg::OnNested() {
    // DoModal returns only when the inner dialog has ended, so the object can live on the stack.
    // Its level is one higher, and from level 1 its caption reads "Test dialog 2".
    CTestDlg nested(m_nLevel + 1);
    const int result = nested.DoModal();
    m_stcEcho.SetWindowText(u"nested returned " + Number(result));
}

void CTestDlg::OnBox() {
    const int answer = AfxMessageBox(u"Continue?", MB_YESNO | MB_ICONINFORMATION);
    m_stcEcho.SetWindowText(answer == IDYES ? u"answered yes" : u"answered no");
}

void CTestDlg::OnWorker() {
    // The label is set between two message boxes: by the time the second one shows, the text has
    // been changed, which gives a script a fixed point at which to check it.
    AfxBeginThread([this]() -> UINT {
        AfxMessageBox(u"From the worker", MB_OK | MB_ICONEXCLAMATION);
        m_stcEcho.SetWindowText(u"set by the worker");
        AfxMessageBox(u"Worker done", MB_OK);
        return 0;
    });
}

void CTestDlg::OnTimer(UINT_PTR id) {
    // Counted before it is shown, so the first tick reads ticks=1.
    m_stcTicks.SetWindowText(u"ticks=" + Number(++m_nTicks));
    if (s_pTickLog != nullptr) {
        s_pTickLog->push_back(m_nLevel);
    }
    // Zero means no limit. With 3, the third tick ends the dialog as if OK had been chosen.
    if (m_nEndAfterTicks != 0 && m_nTicks >= m_nEndAfterTicks) {
        EndDialog(IDOK);
    }
    CDialog::OnTimer(id);
}

void CTestDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of a system command for itself, so they are masked off: 0x13
    // becomes 0x10, which is kAboutCommand. An id of one's own must therefore be a multiple of 16.
    if ((id & 0xFFF0) == kAboutCommand) {
        m_stcEcho.SetWindowText(u"about");
        return;
    }
    // Every other system command, such as closing or moving the window, is left to the base class.
    CDialog::OnSysCommand(id, lParam);
}

LRESULT CTestDlg::OnPosted(WPARAM, LPARAM) {
    // The count shows how many posted messages arrived, so a lost or doubled one can be seen in
    // the label.
    m_stcPosted.SetWindowText(u"posted=" + Number(++m_nPosted));
    return 0;
}
