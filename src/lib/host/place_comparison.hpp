#pragma once

#include <string_view>

#include "host/host.hpp"
#include "host/path.hpp"

// Where qob matches one spelling of a place against another, as the host itself would.
namespace qob {

/// Whether the two are one name of a file to the host: Windows ignores the case of letters in every script.
bool is_same_file_name(std::string_view left, std::string_view right, Host host = current_host());

/// Whether the two name one place where each lies on disk (`as_on_disk`): through links, whatever "." and ".." or
/// separators they repeat or end with, and on Windows with "/" for "\" and without regard to case. Neither need exist.
bool is_same_place(const Path& left, const Path& right, Host host = current_host());

/// Whether `inner` lies below `outer`, by whole names so compared.
bool lies_below(const Path& inner, const Path& outer, Host host = current_host());

}  // namespace qob
