/*
 * Stands in where no display backend is built: creation fails with a reason.
 */
#include "framework/backends/Main.h"

namespace tavik::ui {

std::unique_ptr<framework::Backend> CreateInteractiveBackend(std::string& whyNot) {
    whyNot = "no display backend built; set TAVIK_UI=script";
    return nullptr;
}

}  // namespace tavik::ui
