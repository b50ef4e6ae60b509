#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/environment.hpp"
#include "host/file.hpp"
#include "host/path.hpp"

namespace qob {

enum class Stream { Null, Inherit, Pipe };

/// Which console a child gets on Windows.
enum class ConsoleWindow { None, Shared, New };

/// A program to start. No shell comes between: each argument arrives as it is.
struct Command {
  /// A bare name is looked up in the PATH that the child gets.
  std::string program;
  Strings arguments;
  /// Set on top of the process's environment.
  Variables environment;
  /// Empty for the process's own.
  Path directory;
  /// `Null` or `Inherit`.
  Stream input = Stream::Null;
  Stream output = Stream::Pipe;
  Stream errors = Stream::Pipe;
  ConsoleWindow console = ConsoleWindow::None;
  /// For what the user opened, such as a terminal or a file manager. Every other child ends with this process, however
  /// that ends, and so does all that the child started.
  bool outlives_program = false;
  /// For the user's own command or shell: like any shell that dies, a program that is killed leaves it and what it
  /// started running. An interrupt still ends them with this process.
  bool users_own = false;
};

/// How a child ended. An exit code other than 0 is a result, not an error.
struct CommandOutput {
  /// Death by signal n is 128 + n.
  std::uint32_t status = 0;
  /// The bytes of standard output and standard error, not decoded.
  std::string output;
  std::string errors;

  [[nodiscard]] bool success() const { return status == 0; }
};

/// A running child. Letting go of the handle leaves the child running, as long as this process runs.
class ChildHandle {
 public:
  static Result<ChildHandle> spawn(const Command& command);

  ChildHandle(ChildHandle&& other) noexcept;
  ChildHandle& operator=(ChildHandle&& other) noexcept;
  ~ChildHandle();

  [[nodiscard]] std::uint32_t id() const;
  /// Returns the exit code. Pipes must be read first, or meanwhile.
  Result<std::uint32_t> wait();
  /// Ends the child with all that it started, and returns once they are gone, or after a while. Safe beside a thread
  /// that reads the pipes, but not beside `wait`.
  void end_with_what_it_started() const;

  /// The read ends of the streams that were asked for as `Stream::Pipe`.
  std::optional<File> output;
  std::optional<File> errors;

 private:
  ChildHandle() = default;

  /// Absent once the child has been waited for.
  std::optional<std::intptr_t> process_;
  std::uint32_t id_ = 0;
  Result<std::uint32_t> status_;
};

/// Starts the command, drains both pipes at once and waits for its end.
Result<CommandOutput> run_command(const Command& command);

/// Hands over each line of `pipe` as valid UTF-8, until its end. A line ends at any of `line_ends`, and loses that
/// character and a carriage return before it.
void read_lines(File& pipe, const std::function<void(std::string_view)>& on_line, std::string_view line_ends = "\n");

std::uint32_t current_process_id();

/// The program's own arguments in UTF-8, without its name.
Strings program_arguments(int argc, char** argv);

}  // namespace qob
