#include "framework/backends/script/WindowedBackend.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <utility>

#include "framework/Ui.h"
#include "framework/WinApp.h"

namespace tavik::ui {

void WindowedBackend::Wake() {
    if (wakePending_.exchange(true)) {
        return;
    }
    Post([this] {
        wakePending_.store(false);
        Dispatch([] {
            // A wake that comes after the run has no work left to deliver.
            if (framework::Ui* ui = framework::Ui::Running()) {
                ui->DeliverPending();
            }
        });
    });
}

void WindowedBackend::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (!failure_) {
            failure_ = std::current_exception();
        }
        EndInnermost();
    }
    AfterDispatch();
}

void WindowedBackend::RunLoop(const std::function<void()>& loop) {
    {
        struct Leave {
            int& loops;
            ~Leave() { --loops; }
        } leave{++loops_};
        Wake();  // what was posted before the loop ran
        loop();
    }
    if (failure_) {
        // Kept for the loops below until the outermost hands it on.
        std::rethrow_exception(loops_ == 0 ? std::exchange(failure_, nullptr) : failure_);
    }
}

std::u16string BoxCaption() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pszAppName : framework::ProgramName();
}

std::unique_ptr<std::istream> OpenNamedScript() {
    const char* path = std::getenv("TAVIK_UI_SCRIPT");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    auto script = std::make_unique<std::ifstream>(path);
    if (!*script) {
        std::cerr << "error: cannot read the script " << path << std::endl;
        std::exit(2);
    }
    return script;
}

}  // namespace tavik::ui
