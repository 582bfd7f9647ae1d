#include "framework/WinApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "framework/Ui.h"
#include "text/Utf.h"

namespace {

CWinApp* running = nullptr;

constexpr int kFailureStatus = 3;
constexpr std::chrono::milliseconds kWorkerGrace{2000};

std::u16string& GivenName() {
    static std::u16string name;
    return name;
}

void ReportFailure(std::u16string_view appName, std::string_view what) {
    std::cout.flush();
    if (!appName.empty()) {
        std::cerr << tavik::text::ToUtf8(appName) << ": ";
    }
    std::cerr << what << std::endl;
}

}  // namespace

CWinApp::CWinApp(std::u16string_view appName) : m_pszAppName(appName) {}

CWinApp::~CWinApp() {
    if (running == this) {
        running = nullptr;
    }
}

CWinApp* AfxGetApp() {
    return running;
}

namespace tavik::framework {

int RunApp(CWinApp& app, Backend& backend, int argc, char** argv) {
    if (app.m_pszAppName.empty()) {
        app.m_pszAppName = AppName(app, argc, argv);
    }
    app.m_lpCmdLine.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            app.m_lpCmdLine += u' ';
        }
        app.m_lpCmdLine += text::FromUtf8(argv[i]);
    }
    running = &app;

    int status = 0;
    bool workersLeft = false;
    {
        Ui ui(backend);
        try {
            app.InitInstance();
            status = app.ExitInstance();
        } catch (const std::exception& failure) {
            ReportFailure(app.m_pszAppName, failure.what());
            status = kFailureStatus;
        }
        // A worker that has just handed over its last call is still on its way out; only
        // one still at work after a moment is left behind.
        workersLeft = !ui.WaitForWorkers(kWorkerGrace);
        if (workersLeft) {
            // The process ends and takes its workers with it, as the platform does.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            std::_Exit(status);
        }
    }
    running = nullptr;
    return status;
}

void EndOnFailure(std::string_view what) {
    // Workers start inside a run, which outlives them.
    ReportFailure(running != nullptr ? running->m_pszAppName : ProgramName(), what);
    std::fflush(nullptr);
    std::_Exit(kFailureStatus);
}

std::u16string AppName(const CWinApp& app, int argc, char** argv) {
    if (!app.m_pszAppName.empty()) {
        return app.m_pszAppName;
    }
    if (argc > 0 && argv[0] != nullptr) {
        return text::FromUtf8(std::filesystem::path(argv[0]).stem().string());
    }
    return ProgramName();
}

void SetProgramName(std::u16string_view name) {
    GivenName() = std::u16string(name);
}

std::u16string ProgramName() {
    return GivenName();
}

}  // namespace tavik::framework
