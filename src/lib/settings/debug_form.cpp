/*
 * Renders settings as text for the log. Overload resolution picks the form for each value by its
 * type, and the form of the whole settings joins what the field table yields with the pending ids.
 */
#include "settings/debug_form.hpp"

#include "net/url.hpp"
#include "settings/fields.hpp"

namespace qob {

std::string debug_form(bool flag) {
  return flag ? "true" : "false";
}

std::string debug_form(const std::string& text) {
  // The address of a private mirror may hold a password.
  return debug_text(hide_credentials(text));
}

std::string debug_form(const Path& path) {
  return debug_text(path.text());
}

std::string debug_form(const Strings& list) {
  return debug_list(list);
}

std::string debug_form(const Settings& settings) {
  std::string fields;
  // Each stored field brings its own trailing comma, so `pending_installation_ids` can follow
  // directly.
  for_each_field(settings, [&](std::string_view name, const auto& value) {
    fields += fmt::format("{}: {}, ", name, debug_form(value));
  });
  return fmt::format("Settings {{ {}pending_installation_ids: {} }}", fields,
                     debug_form(settings.pending_installation_ids));
}

}  // namespace qob
