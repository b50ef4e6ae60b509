#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/embedded.hpp"
#include "base/result.hpp"
#include "base/text.hpp"
#include "host/path.hpp"

namespace qob::gui {

struct FileFilter {
  std::string name;
  /// Without their dots.
  Strings extensions;
};

struct FileDialog {
  enum class Kind { OpenFile, OpenFolder, Save };

  Kind kind = Kind::OpenFile;
  bool multiple = false;
  /// Empty for the system's own.
  std::string title;
  /// What a save dialog proposes: a bare file name or a full path.
  Path default_path;
  std::vector<FileFilter> filters;
};

struct WindowOptions {
  std::string title;
  /// Of the inside, in logical pixels.
  int width = 0;
  int height = 0;
  /// The content of an .ico file.
  std::string_view icon;
  /// What `serve_page_file` answers from.
  EmbeddedFiles page;
  /// Where the page's local storage lasts. Empty: as long as the window, where the web view can keep it in memory.
  Path data_directory;
  /// Lets a WebDriver control the page.
  bool automated = false;
};

/// The one window, filled by a web view that shows the embedded page and goes nowhere else. A web view of another kind
/// implements this interface and `open_window`, and puts scripts/bridge.js into the page.
class Window {
 public:
  using MessageHandler = std::function<void(std::string_view message)>;

  virtual ~Window() = default;

  /// Loads the page and hands its messages over, until the window is closed. For the thread that opened the window.
  virtual void run(MessageHandler on_message) = 0;

  // Any thread may call these two. They return at once, and take effect in the order of the calls.

  virtual void post_to_page(std::string message) = 0;
  virtual void close() = 0;

  // These two wait for the user, so any thread may call them but the one that runs the window.

  /// No path when the user cancels.
  virtual Strings choose_paths(const FileDialog& dialog) = 0;
  virtual void show_message(const std::string& text) = 0;

  /// In the user's browser, or whichever program handles the address.
  virtual Result<void> open_outside(const std::string& address) = 0;
};

/// Once for a process, on its main thread. Fails where there is no display or no web view.
Result<std::unique_ptr<Window>> open_window(const WindowOptions& options);

}  // namespace qob::gui
