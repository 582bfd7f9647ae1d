#pragma once
// On Windows the shell gives each program it starts a console of its own (under Wine too),
// so the copy of TavikApp that TavikRestart starts neither writes nor reads where a test
// can. It reads its script from TAVIK_UI_SCRIPT, which passes through TavikRestart: here a
// named pipe, each program that opens it served its own commands.

#include <memory>
#include <string>

class ScriptPipe {
  public:
    ScriptPipe();
    ~ScriptPipe();
    ScriptPipe(const ScriptPipe&) = delete;
    ScriptPipe& operator=(const ScriptPipe&) = delete;

    // What TAVIK_UI_SCRIPT names.
    std::string Name() const;
    // Makes `count` ends ready for the next programs that open the pipe.
    void Listen(int count);
    // Waits (within a minute) until every end made ready is open; false if not.
    bool Connected();
    // Writes to every end a program opened; ends whose program has gone are passed over.
    void SendToAll(const std::string& commands);
    // Closes the ends: their programs read the end of the script.
    void CloseAll();

  private:
    struct Ends;
    std::unique_ptr<Ends> ends_;
    std::wstring name_;
};

// A process running the program file `app`, found once TavikApp's lock is held (within a
// minute); ended by the test unless it has ended.
class RestartedCopy {
  public:
    explicit RestartedCopy(const std::string& app);
    ~RestartedCopy();
    RestartedCopy(const RestartedCopy&) = delete;
    RestartedCopy& operator=(const RestartedCopy&) = delete;

    bool Running() const { return process_ != nullptr; }
    // Its exit status once it ends (within a minute); -1 if it does not.
    int Wait();

  private:
    void* process_ = nullptr;
};
