#include "git/submodules/update_submodules.hpp"

#include <map>

#include "base/log.hpp"
#include "git/builtin/config_text.hpp"
#include "git/builtin/tree_listing.hpp"
#include "git/git_url.hpp"
#include "git/repository_urls.hpp"
#include "git/submodules/gitmodules.hpp"
#include "git/submodules/modules_repository.hpp"
#include "host/files.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

/// What a repository tells about all of its submodules.
struct Parent {
  Path work_directory;
  Path git_directory;
  /// Its address in the GitHub form, since a mirror may keep its repositories deeper than GitHub does.
  std::string resolution_base;
  /// By path.
  std::map<std::string, git_oid> recorded_commits;
};

/// Every repository here is one that this fetch made, with "origin" as its one remote.
Result<std::string> get_parent_remote_url(const Repository& repository) {
  const auto origin = git_acquire<Remote>(git_remote_lookup, repository.get(), "origin");
  if (!origin) {
    return fail("No remotes with fetch URLs found");
  }
  const char* url = git_remote_url(origin->get());
  if (url == nullptr) {
    return fail("Origin remote has no fetch URL");
  }
  return url;
}

Result<std::map<std::string, git_oid>> collect_gitlinks_from_tree(const Repository& repository) {
  QOB_TRY(const git_oid head, repository.peel_to_commit("HEAD"));
  QOB_TRY(const auto listing, list_tree(repository, head));
  std::map<std::string, git_oid> commits;
  for (const TreeEntry& entry : listing) {
    if (entry.mode == GIT_FILEMODE_COMMIT) {
      log::info("Found submodule gitlink: {} -> {}", entry.path, full_id(entry.id));
      commits[entry.path] = entry.id;
    }
  }
  log::debug("Found {} submodule commit entries in tree", commits.size());
  return commits;
}

Result<Parent> examine_parent(const Repository& repository, const std::optional<std::string>& mirror) {
  Parent parent{.git_directory = repository.git_directory()};
  QOB_TRY(parent.work_directory, repository.work_directory());
  QOB_TRY(const std::string url, get_parent_remote_url(repository));
  parent.resolution_base = rewrite_url_to_github(url, mirror);
  log::debug("Parent repository URL: {} (resolution base: {})", hide_credentials(url),
             hide_credentials(parent.resolution_base));
  QOB_TRY(parent.recorded_commits, collect_gitlinks_from_tree(repository));
  return parent;
}

Result<void> register_submodule_in_config(const Path& config, const Submodule& submodule) {
  if (contains(read_file(config).value_or(""), submodule_header(submodule.name))) {
    log::debug("Submodule {} already in config", submodule.name);
    return {};
  }
  QOB_TRY(auto file, File::append(config));
  QOB_CHECK(file.write(submodule_section(submodule.name, submodule.path, submodule.url)));
  log::debug("Added submodule {} to .git/config", submodule.name);
  return file.close();
}

Result<void> bring_in(const Submodule& submodule, const Parent& parent, const SubmoduleContext& context) {
  log::debug("Submodule {} should be at commit {}", submodule.name, short_id(submodule.commit));
  QOB_CHECK(register_submodule_in_config(parent.git_directory / "config", submodule));
  QOB_CHECK(init_modules_repository(submodule, context.staged));
  QOB_CHECK(create_gitlink(submodule, context.staged));
  QOB_CHECK(fetch_single_commit_to_modules(submodule, context.progress));
  QOB_CHECK(checkout_submodule_commit(submodule, context.staged));
  log::info("✓ Submodule complete: {}", submodule.name);
  report_finish(context.progress, submodule.name);

  QOB_TRY(const auto repository, Repository::open(submodule.work_tree));
  return update_submodules(repository, context);
}

Result<void> update_submodule(const DeclaredSubmodule& declared, const Parent& parent,
                              const SubmoduleContext& context) {
  QOB_CHECK(check_declaration(declared));
  QOB_TRY(const std::string resolved, resolve_submodule_url(declared.url, parent.resolution_base));
  const std::string url = rewrite_url_for_mirror(resolved, context.mirror);
  log::debug("Processing submodule: {} at path: {}", declared.name, declared.path);
  if (url != declared.url) {
    log::debug("  Resolved URL: {} -> {}", hide_credentials(declared.url), hide_credentials(url));
  }
  report_progress(context.progress, declared.name, 0);

  const auto recorded = parent.recorded_commits.find(replace_all(declared.path, "\\", "/"));
  if (recorded == parent.recorded_commits.end()) {
    log::warn("No commit entry found for submodule {} at path {}", declared.name, declared.path);
    report_finish(context.progress, declared.name);
    return {};
  }
  // The folders are named by the tree, whose names have been checked and lead through no link.
  const auto& [path, commit] = *recorded;
  return bring_in({.name = declared.name,
                   .path = declared.path,
                   .url = url,
                   .commit = commit,
                   .work_tree = parent.work_directory / path,
                   .modules_directory = parent.git_directory / "modules" / path},
                  parent, context);
}

Result<std::vector<DeclaredSubmodule>> read_gitmodules(const Path& file) {
  const auto text = read_file(file);
  if (!text) {
    return fail(text.error().reworded("Could not read '.gitmodules' file"));
  }
  return parse_gitmodules(*text).map_error(context("Could not parse '.gitmodules' file"));
}

}  // namespace

Result<void> update_submodules(const Repository& repository, const SubmoduleContext& context) {
  QOB_TRY(const Path work_directory, repository.work_directory());
  const Path gitmodules = work_directory / ".gitmodules";
  if (!exists(gitmodules)) {
    log::debug("No .gitmodules file found, skipping submodule initialization");
    return {};
  }
  log::debug(".gitmodules found at {}", context.staged.shown(gitmodules));
  QOB_TRY(const auto submodules, read_gitmodules(gitmodules));
  if (submodules.empty()) {
    log::debug("No submodules configured");
    return {};
  }
  QOB_TRY(const Parent parent, examine_parent(repository, context.mirror));
  for (const DeclaredSubmodule& declared : submodules) {
    QOB_CHECK(update_submodule(declared, parent, context));
  }
  return {};
}

}  // namespace qob
