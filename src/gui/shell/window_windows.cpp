#include "gui/shell/window.hpp"

namespace qob::gui {

Result<std::unique_ptr<Window>> open_window(const WindowOptions&) {
  return fail("this build of qob for Windows has no web view");
}

}  // namespace qob::gui
