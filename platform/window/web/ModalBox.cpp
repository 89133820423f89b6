// ModalBox.cpp (web) -- no modal box: the page shows the text under the canvas, and the
// window's error screen draws it as well.
#include "platform/window/ModalBox.h"

#include <emscripten.h>

namespace {
// The page's Module.showError, when it has one (dist/web/index.html).
EM_JS(void, ShowInPage, (const char* text), {
    if (Module.showError) Module.showError(UTF8ToString(text));
});
} // namespace

bool ShowModalBox(const std::string& text) {
    ShowInPage(text.c_str());
    return false;
}
