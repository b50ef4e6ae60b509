/*
 * Formats clone options as one line of text for the log, with credentials hidden in both the
 * address and the mirror. An absent mirror reads "None", and the before_publishing callback is not
 * shown.
 */
#include "git/clone_options.hpp"

#include "net/url.hpp"

namespace qob {

std::string describe(const CloneOptions& options) {
  const std::string mirror =
      options.mirror ? fmt::format("Some({})", debug_text(hide_credentials(*options.mirror))) : "None";
  return fmt::format(
      "CloneOptions {{ url: {}, path: {}, reference: {}, recurse_submodules: {}, shallow: {}, mirror: {} }}",
      debug_text(hide_credentials(options.url)), debug_text(options.path.text()), describe(options.reference),
      options.recurse_submodules, options.shallow, mirror);
}

}  // namespace qob
