/*
 * Decides from fixed lists which commands the page may send and which addresses may be opened.
 * Commands without the "plugin:" prefix pass; one with it needs its group and its operation
 * together in one row. A refusal is an error whose text names the command or address.
 */
#include "gui/shell/access_list.hpp"

#include "base/text.hpp"

namespace qob::gui {
namespace {

// The operations are names separated by blanks, compared as whole words. A row that continues in a
// second literal needs the blank at the end of the first, or two names would fuse into one that
// matches neither.
struct Grant {
  std::string_view group;
  std::string_view operations;
};

/// Nothing here changes the window, and the app settings are reached through the program's commands alone.
constexpr Grant kGrants[] = {
    {"plugin:app",
     "bundle_type identifier register_listener remove_listener shell_version supports_multiple_windows version"},
    {"plugin:dialog", "message open save"},
    {"plugin:event", "emit emit_to listen unlisten"},
    {"plugin:image", "from_bytes from_path new rgba size"},
    {"plugin:menu",
     "append create_default insert is_checked is_enabled items popup prepend remove remove_at set_accelerator "
     "set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu set_as_windows_menu_for_nsapp set_checked "
     "set_enabled set_icon set_text text"},
    {"plugin:opener", "open_path open_url reveal_item_in_dir"},
    {"plugin:path", "basename dirname extname is_absolute join normalize resolve resolve_directory"},
    {"plugin:resources", "close"},
    {"plugin:shell", "open"},
    {"plugin:tray",
     "get_by_id remove_by_id set_icon set_icon_as_template set_icon_with_as_template set_menu "
     "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible"},
    {"plugin:webview", "get_all_webviews internal_toggle_devtools webview_position webview_size"},
    {"plugin:window",
     "activity_name available_monitors current_monitor cursor_position get_all_windows inner_position inner_size "
     "internal_toggle_maximize is_always_on_top is_closable is_decorated is_enabled is_focused is_fullscreen "
     "is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible monitor_from_point "
     "outer_position outer_size primary_monitor scale_factor scene_identifier theme title"},
};

constexpr std::string_view kAddressStarts[] = {"mailto:", "tel:", "http://", "https://"};

bool is_granted(std::string_view command) {
  // "plugin:dialog|open" gives "plugin:dialog" and "open". A command without the bar gives no
  // pieces and is not granted.
  const auto pieces = split_once(command, "|");
  return pieces && std::ranges::any_of(kGrants, [&](const Grant& grant) {
           // Both pieces must match in the same row: "plugin:event|open" is refused, although
           // "open" is listed for other groups.
           return grant.group == pieces->first && contains(split_words(grant.operations), pieces->second);
         });
}

}  // namespace

Result<void> check_access(std::string_view command) {
  // "set_locale" has no prefix and passes; whether such a command exists is not decided here.
  if (command.starts_with("plugin:") && !is_granted(command)) {
    return fail("Command {} not allowed by ACL", command);
  }
  return {};
}

Result<void> check_address(std::string_view address) {
  if (std::ranges::none_of(kAddressStarts, [&](std::string_view start) { return address.starts_with(start); })) {
    return fail("Not allowed to open url {}", address);
  }
  return {};
}

}  // namespace qob::gui
