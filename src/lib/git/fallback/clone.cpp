/*
 * Clones with the system's git command into a staged directory and moves the result into place.
 * make_checkout() runs the git steps in order: clone, mirror setting and, for a commit, fetch,
 * checkout and submodules. Logins travel to the network commands as environment variables, and
 * git's output lines are parsed for progress. A failing step returns at once, before the staged
 * checkout is moved to the destination.
 */
#include "git/fallback/clone.hpp"

#include "base/log.hpp"
#include "git/fallback/git_output.hpp"
#include "git/fallback/system_git.hpp"
#include "git/repository_urls.hpp"
#include "git/staged_checkout.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

using Kind = GitReference::Kind;

// The clone's own 0 to 100 percent is scaled to this share, so 50 percent is reported as 40. The
// rest is left for the steps that follow.
constexpr std::uint64_t kPercentAfterClone = 80;
constexpr std::size_t kQuotedLines = 20;

void append(Strings& arguments, const Strings& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
}

/// Before a subcommand these reach the clones of submodules too, which read no setting of their parent.
Strings mirror_arguments(const CloneOptions& options) {
  const auto setting = mirror_instead_of_config(options.mirror);
  return setting ? Strings{"-c", fmt::format("{}={}", setting->key, setting->value)} : Strings{};
}

Strings depth_arguments(const CloneOptions& options) {
  return options.shallow ? Strings{"--depth", "1"} : Strings{};
}

Strings clone_arguments(const CloneOptions& options, const Path& directory) {
  const Kind kind = options.reference.kind;
  Strings arguments = mirror_arguments(options);
  append(arguments, {"clone", "--progress"});
  // After the subcommand, "-c" makes git store the setting in the new repository's configuration,
  // where later commands find it.
  append(arguments, mirror_arguments(options));
  append(arguments, depth_arguments(options));
  // A commit id cannot be given to "--branch", so for that kind the default branch is cloned and
  // fetch_commit() gets the commit later.
  if (kind == Kind::Branch || kind == Kind::Tag) {
    append(arguments, {"--branch", options.reference.name, "--single-branch"});
  }
  // For a commit the submodules wait until it is checked out, since the default branch may name
  // other submodules or other versions of them.
  if (options.recurse_submodules && kind != Kind::Commit) {
    arguments.emplace_back("--recurse-submodules");
    if (options.shallow) {
      arguments.emplace_back("--shallow-submodules");
    }
  }
  // Every user can read a command line; the login goes by the environment.
  append(arguments, {"--", without_credentials(rewrite_url_to_github(options.url, options.mirror)), directory.text()});
  return arguments;
}

/// "Resolving deltas:  40% (2/5)" and its like: a hundred of each would push the cause out of an error.
bool is_counter(std::string_view line) {
  return contains(line, "% (");
}

Result<void> clone(const CloneOptions& options, const Path& directory, const FetchProgress& progress,
                   const Variables& logins) {
  Strings tail;
  const auto on_line = [&](std::string_view line) {
    if (const auto percent = parse_git_progress(line)) {
      report_progress(progress, *percent * kPercentAfterClone / 100);
    } else if (!trim(line).empty() && !is_counter(line)) {
      // Keeps the last 20 lines that are neither progress nor blank, because git tends to give the
      // cause of a failure at the end.
      if (tail.size() == kQuotedLines) {
        tail.erase(tail.begin());
      }
      tail.emplace_back(trim(line));
    }
  };
  QOB_TRY(const auto status, follow_git(clone_arguments(options, directory), directory.parent(), on_line, logins));
  // A git that ran and failed is reported here with its last lines; an error from follow_git()
  // itself has already returned above.
  if (status != 0) {
    return fail("git clone failed (exit code {}) for {}{}{}", status, options.url, tail.empty() ? "" : ": ",
                join(tail, "; "));
  }
  return {};
}

Result<void> run_step(Strings arguments, const Path& directory, std::string_view failure,
                      const Variables& logins = {}) {
  QOB_TRY(const CommandOutput run, run_git(std::move(arguments), directory, logins));
  if (!run.success()) {
    return fail("{}: {}", failure, run.errors);
  }
  return {};
}

Result<void> configure_mirror_instead_of(const Path& directory, const std::optional<std::string>& mirror) {
  const auto setting = mirror_instead_of_config(mirror);
  if (!setting) {
    return {};
  }
  return run_step({"config", setting->key, setting->value}, directory,
                  fmt::format("git config {} failed", setting->key));
}

// Tries the cheapest fetch first and widens it step by step. The commit need not be on the branch
// that was cloned.
Result<void> fetch_commit(const Path& directory, const std::string& commit, const Variables& logins) {
  log::info("Fetching specific commit {} via git CLI fallback", commit);
  // A server may refuse to hand out a commit by its id alone, so failure here is expected at times
  // and only logged.
  QOB_TRY(const CommandOutput shallow, run_git({"fetch", "--depth", "1", "origin", commit}, directory, logins));
  if (shallow.success()) {
    return {};
  }
  log::debug("Shallow fetch of commit {} failed, retrying without --depth: {}", commit,
             hide_credentials(shallow.errors));
  // Fetches the missing history, in which the commit may then be found. Git rejects "--unshallow"
  // in a repository that is already complete, and the plain fetch below covers that case.
  QOB_TRY(const CommandOutput deepened, run_git({"fetch", "--unshallow", "origin"}, directory, logins));
  if (deepened.success()) {
    return {};
  }
  return run_step({"fetch", "origin"}, directory, "git fetch failed while resolving commit " + commit, logins);
}

// Checking out an id rather than a branch leaves HEAD detached.
Result<void> git_checkout_commit(const Path& directory, const std::string& commit) {
  return run_step({"checkout", commit}, directory, "git checkout failed");
}

Result<void> update_submodules(const CloneOptions& options, const Path& directory, const FetchProgress& progress,
                               const Variables& logins) {
  log::info("Initializing submodules via git CLI fallback (shallow)");
  Strings arguments = mirror_arguments(options);
  append(arguments, {"submodule", "update", "--init", "--recursive", "--progress"});
  append(arguments, depth_arguments(options));

  // The submodule that git named last. Percentages carry no name, so they are credited to this
  // one, and those that come before the first name are dropped.
  std::optional<std::string> current;
  const auto on_line = [&](std::string_view line) {
    if (const auto name = submodule_name_from_git_line(line)) {
      // A different name means that git has moved on, so the previous submodule is reported as
      // finished. The same name again changes nothing.
      if (current && current != name) {
        report_finish(progress, *current);
      }
      current = name;
    }
    if (const auto percent = parse_git_progress(line); percent && current) {
      report_progress(progress, *current, *percent);
    }
  };
  QOB_TRY(const auto status, follow_git(std::move(arguments), directory, on_line, logins));
  if (status != 0) {
    return fail("git submodule update failed (exit code {})", status);
  }
  // No further name follows the last submodule, so it is finished here, once git has succeeded.
  if (current) {
    report_finish(progress, *current);
  }
  return {};
}

Result<void> make_checkout(const CloneOptions& options, const Path& directory, const FetchProgress& progress) {
  report_progress(progress, 0);
  // The address and the mirror may need different logins, so both are passed; an absent mirror
  // becomes an empty string.
  const Variables logins = git_login_variables({options.url, options.mirror.value_or("")});
  QOB_CHECK(clone(options, directory, progress, logins));
  report_progress(progress, kPercentAfterClone);
  // Comes before fetch_commit(), whose commands carry no mirror arguments and rely on the
  // repository's configuration.
  QOB_CHECK(configure_mirror_instead_of(directory, options.mirror));
  // For the other kinds, the clone has already checked out the right reference and, if asked, its
  // submodules.
  if (options.reference.kind != Kind::Commit) {
    return {};
  }
  QOB_CHECK(fetch_commit(directory, options.reference.name, logins));
  QOB_CHECK(git_checkout_commit(directory, options.reference.name));
  return options.recurse_submodules ? update_submodules(options, directory, progress, logins) : Result<void>();
}

}  // namespace

Result<void> clone_with_git_cli(const CloneOptions& options, const FetchProgress& progress) {
  log::info("Cloning {} into {} via system git (fallback)", hide_credentials(options.url), options.path);
  QOB_TRY(auto staged, StagedCheckout::beside(options.path));
  if (const auto made = make_checkout(options, staged.path(), progress); !made) {
    return fail(staged.shown(made.error()));
  }
  // An empty std::function throws when called, hence the test. If the callback fails, the function
  // returns before the move.
  if (options.before_publishing) {
    QOB_CHECK(options.before_publishing(staged.path()));
  }
  QOB_CHECK(staged.move_into_place());
  // Reported only after the move, so 100 percent means that the checkout is at its destination.
  report_progress(progress, 100);
  return {};
}

}  // namespace qob
