#include <windows.h>

#include <shellapi.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>

#include "base/scope_exit.hpp"
#include "host/calls_windows.hpp"
#include "host/native.hpp"
#include "host/processes/command_line.hpp"
#include "host/processes/native_processes.hpp"

namespace qob {
namespace {

using namespace win32;

/// Input, output and errors. Where one is absent, the child has that of its own console, or none.
using ChildStreams = std::array<std::optional<File>, 3>;

struct Invocation {
  std::wstring program;
  std::wstring command_line;
};

Path system_directory() {
  return text_from(GetSystemDirectoryW).value_or(R"(C:\Windows\System32)");
}

Result<Invocation> invocation_of(const Path& program, const Strings& arguments) {
  const std::string full = full_path(program);
  if (is_batch_file(full)) {
    QOB_CHECK(file_status(program));  // To cmd.exe a missing file is only an exit code.
    QOB_TRY(const auto line, batch_command_line(full, arguments));
    return Invocation{to_wide((system_directory() / "cmd.exe").text()), to_wide(line)};
  }
  // Many programs cannot find their own files when they were started by an extended-length path.
  const std::wstring ordinary = to_wide(full);
  return Invocation{ordinary.size() < MAX_PATH ? ordinary : wide_path(program),
                    to_wide(windows_command_line(full, arguments))};
}

Result<File> inheritable_copy(HANDLE handle) {
  HANDLE copy = nullptr;
  QOB_CHECK(checked(
      DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)));
  return owned(copy);
}

Result<std::optional<File>> child_stream(const Command& command, DWORD standard, Stream stream,
                                         const std::optional<File>& pipe) {
  if (pipe) {
    return inheritable_copy(handle_of(*pipe));
  }
  if (stream != Stream::Inherit) {
    QOB_TRY(const auto nothing, open_handle(R"(\\.\NUL)", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    return inheritable_copy(handle_of(nothing));
  }
  // A program with a window has no streams to pass on, and one that has left its console has stale ones.
  const HANDLE own = GetStdHandle(standard);
  if (command.console == ConsoleWindow::New || GetFileType(own) == FILE_TYPE_UNKNOWN) {
    return std::nullopt;
  }
  return inheritable_copy(own);
}

Result<ChildStreams> child_streams(const Command& command, const native::Launch& launch) {
  ChildStreams streams;
  QOB_TRY(streams[0], child_stream(command, STD_INPUT_HANDLE, command.input, std::nullopt));
  QOB_TRY(streams[1], child_stream(command, STD_OUTPUT_HANDLE, command.output, launch.output));
  QOB_TRY(streams[2], child_stream(command, STD_ERROR_HANDLE, command.errors, launch.errors));
  return streams;
}

/// Hands a child its streams and no other handle, and its job. Otherwise it would also get those that another thread
/// has made for another child, and keep that one's pipes open.
class Startup {
 public:
  Startup() = default;
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;
  ~Startup() {
    if (info_.lpAttributeList) {
      DeleteProcThreadAttributeList(info_.lpAttributeList);
    }
  }

  void pass_on(const ChildStreams& streams) {
    const std::array places = {&get()->hStdInput, &get()->hStdOutput, &get()->hStdError};
    for (std::size_t index = 0; index < streams.size(); ++index) {
      if (streams[index]) {
        *places[index] = handles_.emplace_back(handle_of(*streams[index]));
      }
    }
  }

  /// Born into the job, a child cannot outlive this process for a moment: a job given after its start would leave it
  /// suspended for good if this process were killed in between.
  void place_in(HANDLE job) { job_ = job; }

  Result<void> prepare() {
    const DWORD count = (passes_handles() ? 1 : 0) + (job_ ? 1 : 0);
    if (count == 0) {
      return {};
    }
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, count, 0, &size);
    list_storage_.resize(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage_.data());
    QOB_CHECK(checked(InitializeProcThreadAttributeList(list, count, 0, &size)));
    info_.lpAttributeList = list;
    if (passes_handles()) {
      get()->dwFlags = STARTF_USESTDHANDLES;
      QOB_CHECK(checked(UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                                  handles_.size() * sizeof(HANDLE), nullptr, nullptr)));
    }
    if (job_) {
      QOB_CHECK(checked(
          UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, &job_, sizeof job_, nullptr, nullptr)));
    }
    return {};
  }

  [[nodiscard]] bool passes_handles() const { return !handles_.empty(); }
  STARTUPINFOW* get() { return &info_.StartupInfo; }

 private:
  STARTUPINFOEXW info_{.StartupInfo = {.cb = sizeof(STARTUPINFOEXW)}};
  std::vector<HANDLE> handles_;
  HANDLE job_ = nullptr;
  std::vector<std::byte> list_storage_;
};

DWORD creation_flags(ConsoleWindow console) {
  const DWORD always = CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT;
  switch (console) {
    case ConsoleWindow::None: return always | CREATE_NO_WINDOW;
    case ConsoleWindow::New: return always | CREATE_NEW_CONSOLE;
    default: return always;
  }
}

constexpr DWORD kTimeToEnd = 10'000;
constexpr DWORD kPoll = 20;

struct Job {
  HANDLE handle = nullptr;
  bool outlives_program = false;
};

/// The job of each child, which also holds whatever the child starts in turn.
struct Jobs {
  std::mutex mutex;
  std::map<std::intptr_t, Job> of_process;
};

Jobs& jobs() {
  // Never destroyed: an interrupt may come while `main` returns.
  static auto& instance = *new Jobs;
  return instance;
}

/// Whether the processes of a job die when its last handle closes, as it does when this process ends however it ends.
void end_with_job(HANDLE job, bool ends) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = ends ? JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE : 0;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
}

HANDLE new_job(bool outlives_this_process) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job) {
    end_with_job(job, !outlives_this_process);
  }
  return job;
}

/// Whether this process runs inside a job, which may forbid its children one of their own.
bool in_a_job() {
  BOOL inside = FALSE;
  return IsProcessInJob(GetCurrentProcess(), nullptr, &inside) && inside;
}

/// Before the child runs, so that nothing that it starts escapes the job; a system that did not place it there at its
/// birth gets one more try. Where an outer job forbids one of its own, only the child itself can be ended, and it does
/// not end with this process.
void keep_job(const PROCESS_INFORMATION& child, HANDLE job, bool outlives_program) {
  BOOL inside = FALSE;
  if (IsProcessInJob(child.hProcess, job, &inside) && (inside || AssignProcessToJobObject(job, child.hProcess))) {
    const std::scoped_lock lock(jobs().mutex);
    jobs().of_process[reinterpret_cast<std::intptr_t>(child.hProcess)] = {job, outlives_program};
  } else {
    CloseHandle(job);
  }
}

std::optional<HANDLE> job_of(std::intptr_t process) {
  const std::scoped_lock lock(jobs().mutex);
  const auto found = jobs().of_process.find(process);
  return found == jobs().of_process.end() ? std::nullopt : std::optional(found->second.handle);
}

/// What the job holds runs on without it: once the child has ended, for as long as it likes, and otherwise as long as
/// this process does.
void drop_job(std::intptr_t process, bool child_ended) {
  const std::scoped_lock lock(jobs().mutex);
  if (const auto found = jobs().of_process.find(process); found != jobs().of_process.end()) {
    const auto [job, outlives_program] = found->second;
    jobs().of_process.erase(found);
    if (child_ended || outlives_program) {
      end_with_job(job, false);
      CloseHandle(job);
    }
  }
}

bool is_empty_job(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  return !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof(accounting),
                                    nullptr) ||
         accounting.ActiveProcesses == 0;
}

}  // namespace

Result<native::Pipe> native::create_pipe() {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  QOB_CHECK(checked(CreatePipe(&reader, &writer, nullptr, 64 * 1024)));
  return Pipe{.reader = owned(reader), .writer = owned(writer)};
}

Result<std::intptr_t> native::start_process(const Command& command, const Launch& launch) {
  QOB_TRY(auto invocation, invocation_of(launch.program, command.arguments));
  QOB_TRY(const auto streams, child_streams(command, launch));
  std::wstring environment = to_wide(windows_environment_block(launch.environment));
  const std::wstring directory = to_wide(full_path(command.directory));
  const auto create = [&](HANDLE job, PROCESS_INFORMATION& child) -> Result<void> {
    Startup startup;
    startup.pass_on(streams);
    startup.place_in(job);
    QOB_CHECK(startup.prepare());
    return checked(CreateProcessW(invocation.program.c_str(), invocation.command_line.data(), nullptr, nullptr,
                                  startup.passes_handles(), creation_flags(command.console) | CREATE_SUSPENDED,
                                  environment.data(), command.directory.empty() ? nullptr : directory.c_str(),
                                  startup.get(), &child));
  };

  PROCESS_INFORMATION child{};
  // The user's own command stays in a job all the same, so that an interrupt still ends it with all that it started.
  HANDLE job = new_job(command.outlives_program || command.users_own);
  auto born = create(job, child);
  if (!born && job && born.error().os_code == ERROR_ACCESS_DENIED && in_a_job()) {
    // An outer job that forbids one of its own refuses the child with it, and alone it may start.
    CloseHandle(job);
    job = nullptr;
    born = create(nullptr, child);
  } else if (!born) {
    // Born suspended, a child that was lost at its birth never ran, as a Wine without its preloader now and then
    // loses one (ERROR_INTERNAL_ERROR). It gets one more try, in its job all the same: without it, it would outlive
    // this process.
    born = create(job, child);
  }
  if (!born) {
    if (job) {
      CloseHandle(job);
    }
    return fail(born.error());
  }
  if (job) {
    keep_job(child, job, command.outlives_program);
  }
  ResumeThread(child.hThread);
  CloseHandle(child.hThread);
  return reinterpret_cast<std::intptr_t>(child.hProcess);
}

std::uint32_t native::process_id(std::intptr_t process) {
  return GetProcessId(reinterpret_cast<HANDLE>(process));
}

void native::await_exit(std::intptr_t process) {
  WaitForSingleObject(reinterpret_cast<HANDLE>(process), INFINITE);
}

Result<std::uint32_t> native::finish_process(std::intptr_t process) {
  drop_job(process, true);
  const File child(process);
  DWORD code = 0;
  QOB_CHECK(checked(WaitForSingleObject(handle_of(child), INFINITE) == WAIT_OBJECT_0 &&
                    GetExitCodeProcess(handle_of(child), &code)));
  return code;
}

void native::abandon_process(std::intptr_t process) {
  drop_job(process, false);
  CloseHandle(reinterpret_cast<HANDLE>(process));
}

void native::end_processes(const std::vector<std::intptr_t>& processes) {
  for (const auto process : processes) {
    if (const auto job = job_of(process)) {
      TerminateJobObject(*job, STATUS_CONTROL_C_EXIT);
    } else {
      TerminateProcess(reinterpret_cast<HANDLE>(process), STATUS_CONTROL_C_EXIT);
    }
  }
  const auto start = GetTickCount64();
  for (const auto process : processes) {
    const auto job = job_of(process);
    while (
        (WaitForSingleObject(reinterpret_cast<HANDLE>(process), 0) == WAIT_TIMEOUT || (job && !is_empty_job(*job))) &&
        GetTickCount64() - start < kTimeToEnd) {
      Sleep(kPoll);
    }
  }
}

std::vector<Path> native::system_program_directories() {
  return {system_directory(), system_directory().parent()};
}

std::uint32_t current_process_id() {
  return GetCurrentProcessId();
}

Strings program_arguments(int, char**) {
  // The arguments of `main` have been through the ANSI code page.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  const ScopeExit release([&] { LocalFree(wide); });
  Strings arguments;
  for (int index = 1; index < count; ++index) {
    arguments.push_back(from_wide_keeping_faults(wide[index]));
  }
  return arguments;
}

}  // namespace qob
