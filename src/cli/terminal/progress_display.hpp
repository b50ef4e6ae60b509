#pragma once

#include "cli/terminal/progress_bar.hpp"
#include "git/progress.hpp"
#include "net/download_progress.hpp"

// Progress messages as bars and log lines. Let a bar go before asking a question.
namespace qob::cli {

/// The bar of a repository fetch, which counts percent.
inline ProgressBar download_bar_style() {
  return ProgressBar(ProgressBar::Unit::Percent);
}

/// The bar of the tool downloads, which counts bytes.
inline ProgressBar tool_bar_style() {
  return ProgressBar(ProgressBar::Unit::Bytes);
}

/// The repository and each of its submodules leave a full bar on the screen.
void show_submodule_progress(ProgressBar& bar, const ProgressMessage& message);

/// One bar serves all the tools of a version, one after the other.
void show_tool_progress(ProgressBar& bar, const DownloadProgress& message);

}  // namespace qob::cli
