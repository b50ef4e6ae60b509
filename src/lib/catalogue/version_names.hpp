#pragma once

#include <cstddef>
#include <string_view>

#include "base/letter_case.hpp"
#include "base/result.hpp"
#include "base/text.hpp"
#include "host/host.hpp"

// A version's name becomes folders, file names and part of what other programs write into their own scripts, such as
// the launchers of a Python environment. So it holds only what no shell or script language takes for syntax, and what
// the host can hold as the name of a file.
namespace qob {

/// The longest name in bytes. The scripts add their own words to it, and a file name takes at most 255.
inline constexpr std::size_t kLongestVersionName = 200;

/// Parts that single "/" separate as in a branch such as release/v5.4, none of them "." or "..", each of the characters
/// that `check_name_characters` takes. The name does not begin with "-", which a command would take for an option, and
/// is at most `kLongestVersionName` bytes long. On Windows no part is a device such as "CON" or "com1.txt", nor ends in
/// "." or " ", which Windows drops, and neither holds for the form that any ANSI code page's best fit makes of the name
/// (`best_fit_forms`) either. The name is taken as it is: one that a user gives is composed first (`composed`), since a
/// mark apart from its letter may become ASCII.
bool is_valid_version_name(std::string_view name, Host host = current_host());

/// Fails with "Invalid version name: …" when it is not, and says why: which character is refused, for one.
Result<void> check_version_name(std::string_view name, Host host = current_host());

/// The names that a new one is given beside: those given before it in the same run, and those of the installed
/// versions that it neither is nor replaces.
struct NamesBeside {
  Strings of_the_run;
  Strings installed;
};

/// What every way of giving a name checks: `check_version_name`, and on Windows, which gives two names that differ
/// only in case one folder and one set of scripts, that neither Windows nor a program that reads the name in an ANSI
/// code page takes it for one of `beside`.
Result<void> check_new_version_name(std::string_view name, const NamesBeside& beside, Host host = current_host());

/// Whether the host could hold a file of that name: not over 255 bytes, or on Windows UTF-16 units, and on Windows no
/// device, nor a name that ends in "." or " ". What an older release recorded need not be so.
bool is_possible_file_name(std::string_view name, Host host = current_host());

}  // namespace qob
