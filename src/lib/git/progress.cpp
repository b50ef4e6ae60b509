#include "git/progress.hpp"

namespace qob {
namespace {

void send(const FetchProgress& progress, const ProgressMessage& message) {
  if (progress) {
    progress(message);
  }
}

}  // namespace

void report_progress(const FetchProgress& progress, std::uint64_t percent) {
  send(progress, {.kind = ProgressMessage::Kind::Update, .percent = percent});
}

void report_progress(const FetchProgress& progress, const std::string& submodule, std::uint64_t percent) {
  send(progress, {.kind = ProgressMessage::Kind::SubmoduleUpdate, .submodule = submodule, .percent = percent});
}

void report_finish(const FetchProgress& progress) {
  send(progress, {.kind = ProgressMessage::Kind::Finish});
}

void report_finish(const FetchProgress& progress, const std::string& submodule) {
  send(progress, {.kind = ProgressMessage::Kind::SubmoduleFinish, .submodule = submodule});
}

}  // namespace qob
