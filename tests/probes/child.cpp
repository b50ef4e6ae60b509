// The child of the tests in tests/unit/host. Its first argument says what it does.

#include <atomic>
#include <thread>

#include "host/console.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/processes/command_executor.hpp"
#include "host/processes/process.hpp"
#include "host/temporary.hpp"

namespace qob {
namespace {

void print(std::string_view text) {
  write_console(StandardStream::Output, text);
}

template <class Condition>
bool wait_until(Condition condition, std::chrono::minutes patience = std::chrono::minutes(1)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

/// Holds a directory beside `place` until it is interrupted, and then tries to end the process before the clean-ups do.
[[noreturn]] void race_the_cleanups(const Path& place, bool keyboard_is_left) {
  handle_interrupts();
  const auto keyboard = keyboard_is_left ? std::make_optional<KeyboardLeftToChild>() : std::nullopt;
  const auto directory = TemporaryDirectory::beside(place);
  std::atomic<bool> interrupted = false;
  const InterruptCleanup slow([&] {
    print(exists(directory->path()) ? "newest first" : "oldest first");
    interrupted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  print(">");
  wait_until([&] { return interrupted.load(); });
  std::exit(0);
}

/// Runs `script` with the keyboard, as a step of its own work or as the user's command, and says whether it went on.
int run_at_the_keyboard(std::string_view script, bool as_step) {
  handle_interrupts();
  const InterruptCleanup last_words([] { print("interrupted"); });
  const auto status = as_step ? CommandExecutor::run_step_visible(script) : CommandExecutor::run_users_script(script);
  print(fmt::format("went on after {}", status.value()));
  return 0;
}

/// Starts itself again, `depth` times down, and waits until `marker` goes. Only the first of them ends its children
/// when it is interrupted: the others die of it, as programs that know nothing of their children do.
int hold_descendants(const Path& marker, int depth, bool first) {
  if (first) {
    handle_interrupts();
  }
  std::optional<ChildHandle> held;
  if (depth > 0) {
    const Strings arguments = {"hold", marker.text(), std::to_string(depth - 1), "inner"};
    // From a thread that ends at once, as most of those that start children do.
    std::thread([&] {
      held =
          ChildHandle::spawn({.program = current_executable()->text(), .arguments = arguments, .output = Stream::Null})
              .value();
    }).join();
  }
  print(">");
  // Longer than a test waits for the first of them to end.
  return wait_until([&] { return !exists(marker); }, std::chrono::minutes(10)) ? 0 : 1;
}

/// Starts children that wait for `marker` to go, one after another, until it is killed. Under Wine a start now
/// and then fails, and only moves on to the next: whatever of it runs all the same is still found by the tests.
[[noreturn]] void start_children_for_ever(const Path& marker) {
  std::vector<ChildHandle> children;
  for (;;) {
    if (auto child =
            ChildHandle::spawn({.program = current_executable()->text(), .arguments = {"outlive", marker.text()}})) {
      children.push_back(std::move(*child));
    }
  }
}

/// From several threads at once, as the checks of Python start theirs.
[[noreturn]] void keep_starting_children(const Path& marker) {
  for (int other = 0; other < 3; ++other) {
    std::thread(start_children_for_ever, marker).detach();
  }
  print(">");
  start_children_for_ever(marker);
}

/// Starts a child of its own work that waits for `marker` to go, and then ends by `exit`. A thread of its work starts
/// another such child once `moment` holds something, as the process's end has come to the moment that a test holds
/// there, and says whether it could.
int start_as_it_ends(const Path& marker, const Path& moment) {
  handle_interrupts();
  const Command waiting{.program = current_executable()->text(), .arguments = {"outlive", marker.text()}};
  auto first = ChildHandle::spawn(waiting).value();
  std::thread([&] {
    wait_until([&] { return !read_file(moment).value_or("").empty(); }, std::chrono::minutes(10));
    const auto late = ChildHandle::spawn(waiting);
    print(late ? fmt::format("started {}\n", late->id()) : "not started\n");
  }).detach();
  print(">");
  std::exit(0);
}

int act(const std::string& action, const Strings& values) {
  if (action == "echo") {
    print(join(values, "\n"));
  } else if (action == "variable") {
    print(environment_variable(values.at(0)).value_or("(unset)"));
  } else if (action == "read") {
    print(read_file(values.at(0)).value_or("(unreadable)"));
  } else if (action == "flood") {
    write_console(StandardStream::Errors, std::string(1 << 20, 'e'));
    print(std::string(1 << 20, 'o'));
    return 3;
  } else if (action == "outlive") {
    return wait_until([&] { return !exists(values.at(0)); }) ? 0 : 1;
  } else if (action == "hold") {
    return hold_descendants(values.at(0), std::stoi(values.at(1)), !contains(values, "inner"));
  } else if (action == "start-as-it-ends") {
    return start_as_it_ends(values.at(0), values.at(1));
  } else if (action == "keep-starting") {
    keep_starting_children(values.at(0));
  } else if (action == "interruptible") {
    race_the_cleanups(values.at(0), contains(values, "keyboard-left"));
  } else if (action == "step" || action == "command") {
    return run_at_the_keyboard(values.at(0), action == "step");
  } else if (action == "-NoLogo") {  // A PowerShell that shows its script and fails.
    write_console(StandardStream::Errors, values.back());
    print(read_file(values.back()).value());
    return 1;
  } else {
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace qob

int main(int argc, char** argv) {
  const auto arguments = qob::program_arguments(argc, argv);
  return qob::act(arguments.at(0), {arguments.begin() + 1, arguments.end()});
}
