#include "registry/named_installation.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "registry/installed_versions.hpp"
#include "registry/repair.hpp"

namespace qob {
namespace {

bool is_same_place(const Path& checkout, const Path& other, const Path& installations_file) {
  const auto place = installation_claim_place(checkout, installations_file);
  const auto other_place = installation_claim_place(other, installations_file);
  return place && other_place && *place == *other_place;
}

bool names_one(const Installations& installations, std::string_view identifier) {
  return std::ranges::any_of(installations, [&](const OrvikInstallation& entry) { return entry.matches(identifier); });
}

/// An id lasts only as long as its entry: a run that installs again at its place gives the place an entry of its own.
Result<std::optional<OrvikInstallation>> heir_at(const Path& checkout, std::string_view id,
                                                 const Installations& installations) {
  const Installations there = entries_at(checkout, installations);
  if (there.empty()) {
    return std::nullopt;
  }
  if (there.size() > 1) {
    return fail(translate("installations.replaced_by_several", {{"id", id}, {"path", checkout}}));
  }
  log::info(translate("installations.replaced", {{"id", id}, {"path", checkout}, {"new", there.front().id}}));
  return there.front();
}

}  // namespace

Result<std::optional<OrvikInstallation>> claim_named_installation(std::string_view identifier, const FindNamed& find,
                                                                  const Path& installations_file, WhenClaimed when,
                                                                  InstallationClaims& claims) {
  QOB_TRY(auto installations, load_installations(installations_file));
  auto found = find(installations, identifier);
  // An id is followed to the entry that took its place; a name or a path names whatever bears it.
  bool by_id = found && found->id == identifier;
  Path place;
  if (found) {
    place = found->path;
  } else if (const auto replacing = checkout_replacing(identifier, installations_file)) {
    place = *replacing;
    by_id = true;
  } else {
    return fail(found.error());
  }
  for (;;) {
    QOB_CHECK(claims.take(place, installations_file, when));
    QOB_TRY(installations, load_installations(installations_file));
    found = find(installations, identifier);
    if (!found) {
      return by_id ? heir_at(place, identifier, installations) : Result<std::optional<OrvikInstallation>>();
    }
    if (is_same_place(found->path, place, installations_file)) {
      return std::optional(std::move(*found));
    }
    // A run that had it meanwhile gave the name to an installation elsewhere, which is that one's claim.
    place = found->path;
    claims = InstallationClaims();
  }
}

Result<std::string> identifier_after_replacement(std::string_view identifier, const Path& installations_file) {
  const auto named = [&] {
    return names_one(load_installations(installations_file).value_or(Installations()), identifier);
  };
  if (named() || !checkout_replacing(identifier, installations_file)) {
    return std::string(identifier);
  }
  InstallationClaims claims;
  const auto by_id = [](const Installations& installations, std::string_view id) -> Result<OrvikInstallation> {
    const auto found = std::ranges::find(installations, id, &OrvikInstallation::id);
    return found == installations.end() ? not_installed(id) : Result<OrvikInstallation>(*found);
  };
  QOB_TRY(const auto found, claim_named_installation(identifier, by_id, installations_file, WhenClaimed::Wait, claims));
  if (!found) {
    return removed_meanwhile(identifier);
  }
  return found->id;
}

tl::unexpected<Error> removed_meanwhile(std::string_view identifier) {
  return fail(translate("installations.removed_meanwhile", {{"name", identifier}}));
}

}  // namespace qob
