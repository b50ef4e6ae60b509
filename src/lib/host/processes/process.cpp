#include "host/processes/process.hpp"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "host/folders.hpp"
#include "host/processes/interrupt.hpp"
#include "host/processes/native_processes.hpp"
#include "host/processes/run_temporary.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

bool holds_nul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

/// The system would cut each of these texts short without a word.
Result<void> refuse_nul(const Command& command) {
  const auto in_variable = [](const auto& variable) { return holds_nul(variable.first + variable.second); };
  if (holds_nul(command.program) || std::ranges::any_of(command.arguments, holds_nul) ||
      std::ranges::any_of(command.environment, in_variable)) {
    return fail(Error{"nul byte found in provided data", ErrorKind::InvalidInput});
  }
  return {};
}

/// Absolute, because the child may start in another directory.
Result<Path> program_to_start(const std::string& program, const Variables& environment) {
  QOB_TRY(const Path found, locate_program(program, find_variable(environment, "PATH").value_or("")));
  QOB_TRY(const Path base, found.is_absolute() ? Path() : working_directory());
  return base / found;
}

Result<void> connect(Stream stream, std::optional<File>& reader, std::optional<File>& writer) {
  if (stream == Stream::Pipe) {
    QOB_TRY(auto pipe, native::create_pipe());
    reader = std::move(pipe.reader);
    writer = std::move(pipe.writer);
  }
  return {};
}

/// What the child gets on top of this process's environment. The user's programs keep the user's temporary folder, as
/// they may outlive the run's.
Variables environment_of(const Command& command) {
  if (command.outlives_program || command.users_own) {
    return command.environment;
  }
  Variables variables = run_temporary_folder_variables();
  variables.insert(variables.end(), command.environment.begin(), command.environment.end());
  return variables;
}

/// The children that a handle still holds: an interrupt ends them, with their own children, before the process ends.
struct LiveChildren {
  std::mutex mutex;
  /// Each with whether it is to outlive this process.
  std::map<std::intptr_t, bool> processes;
  /// Set as the process ends by `exit`: what starts then, nothing would end.
  bool ending = false;
};

LiveChildren& live_children() {
  // Never destroyed: an interrupt may come while `main` returns.
  static auto& instance = *new LiveChildren;
  return instance;
}

void forget_child(std::intptr_t process) {
  const std::scoped_lock lock(live_children().mutex);
  live_children().processes.erase(process);
}

/// Closes the pipe afterwards, so that the child does not wait for a reader that has failed.
Result<std::string> drain(std::optional<File> pipe) {
  return pipe ? pipe->read_to_end() : std::string();
}

}  // namespace

Result<ChildHandle> ChildHandle::spawn(const Command& command) {
  QOB_CHECK(refuse_nul(command));
  native::Launch launch{.environment = environment_with(environment_of(command))};
  QOB_TRY(launch.program, program_to_start(command.program, launch.environment));

  ChildHandle child;
  QOB_CHECK(connect(command.output, child.output, launch.output));
  QOB_CHECK(connect(command.errors, child.errors, launch.errors));
  const std::scoped_lock lock(live_children().mutex);
  if (live_children().ending) {
    return fail("qob is ending, and starts no more programs");
  }
  QOB_TRY(child.process_, native::start_process(command, launch));
  live_children().processes.emplace(*child.process_, command.outlives_program);
  child.id_ = native::process_id(*child.process_);
  return child;
}

ChildHandle::ChildHandle(ChildHandle&& other) noexcept {
  *this = std::move(other);
}

ChildHandle& ChildHandle::operator=(ChildHandle&& other) noexcept {
  // `other` lets go of what this handle held.
  std::swap(output, other.output);
  std::swap(errors, other.errors);
  std::swap(process_, other.process_);
  std::swap(id_, other.id_);
  std::swap(status_, other.status_);
  return *this;
}

ChildHandle::~ChildHandle() {
  if (process_) {
    forget_child(*process_);
    native::abandon_process(*process_);
  }
}

std::uint32_t ChildHandle::id() const {
  return id_;
}

void ChildHandle::end_with_what_it_started() const {
  if (process_) {
    native::end_processes({*process_});
  }
}

Result<std::uint32_t> ChildHandle::wait() {
  if (process_) {
    const auto process = *std::exchange(process_, std::nullopt);
    native::await_exit(process);
    forget_child(process);
    status_ = native::finish_process(process);
    give_way_to_an_interrupt();
  }
  return status_;
}

void native::start_no_more_children() {
  // Taken as a start is: one that has begun has its program by then, and the keeper knows of it.
  const std::scoped_lock lock(live_children().mutex);
  live_children().ending = true;
}

void native::end_live_children(Outliving outliving) {
  // Never unlocked, so that no child starts afterwards.
  live_children().mutex.lock();
  std::vector<std::intptr_t> ended;
  for (const auto& [process, outlives] : live_children().processes) {
    if (!outlives || outliving == Outliving::End) {
      ended.push_back(process);
    }
  }
  native::end_processes(ended);
}

Result<CommandOutput> run_command(const Command& command) {
  QOB_TRY(auto child, ChildHandle::spawn(command));
  Result<std::string> errors;
  std::jthread errors_reader([&] { errors = drain(std::move(child.errors)); });
  auto output = drain(std::move(child.output));
  errors_reader.join();

  CommandOutput ended;
  QOB_TRY(ended.status, child.wait());
  QOB_TRY(ended.output, std::move(output));
  QOB_TRY(ended.errors, std::move(errors));
  return ended;
}

void read_lines(File& pipe, const std::function<void(std::string_view)>& on_line, std::string_view line_ends) {
  std::string line;
  const auto hand_over = [&] {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
    on_line(to_valid_utf8(std::exchange(line, {})));
  };

  char previous = '\0';
  // A pipe that cannot be read has ended, as far as its reader is concerned.
  (void)pipe.read_pieces([&](std::string_view piece) {
    for (const char character : piece) {
      const bool completes_line_end = previous == '\r' && character == '\n' && line.empty();
      if (line_ends.find(character) == std::string_view::npos) {
        line += character;
      } else if (!completes_line_end) {
        hand_over();
      }
      previous = character;
    }
    return Result<void>();
  });
  if (!line.empty()) {
    hand_over();
  }
}

}  // namespace qob
