#include "host/processes/work_stop.hpp"

#include <thread>

namespace qob {
namespace {

// Plain, since MinGW may free a thread's variables before it destroys them; `WorkingUnder` owns what it points to.
thread_local WorkStop* work_of_this_thread = nullptr;

Result<std::string> drain_of_work(std::optional<File> pipe) {
  return pipe ? pipe->read_to_end() : std::string();
}

}  // namespace

std::shared_ptr<WorkStop> WorkStop::inside_current() {
  std::shared_ptr<WorkStop> stop(new WorkStop);
  if (const auto outer = current_work_stop()) {
    WorkStop* inner = stop.get();
    inner->with_outer_.emplace(outer->token(), std::function<void()>([inner] { inner->call_off(); }));
  }
  return stop;
}

WorkStop::~WorkStop() {
  // Before the members go, since the outer one may be calling this one off right now.
  with_outer_.reset();
}

void WorkStop::call_off() {
  source_.request_stop();
  end_programs();
}

void WorkStop::end_programs() {
  // A program that is being started is there by the time the lock is free, and none starts afterwards. Its owner
  // waits here before it waits for the program, whose handle stays good until then.
  const std::scoped_lock lock(mutex_);
  for (const ChildHandle* program : programs_) {
    program->end_with_what_it_started();
  }
}

WorkingUnder::WorkingUnder(std::shared_ptr<WorkStop> stop)
    : stop_(std::move(stop)), previous_(std::exchange(work_of_this_thread, stop_.get())) {}

WorkingUnder::~WorkingUnder() {
  work_of_this_thread = previous_;
}

std::shared_ptr<WorkStop> current_work_stop() {
  return work_of_this_thread ? work_of_this_thread->shared_from_this() : nullptr;
}

std::stop_token current_work_token() {
  return work_of_this_thread ? work_of_this_thread->token() : std::stop_token();
}

Error work_called_off_error() {
  return Error{"The installation was stopped"};
}

Result<void> unless_work_called_off() {
  if (const auto stop = current_work_stop(); stop && stop->called_off()) {
    return fail(work_called_off_error());
  }
  return {};
}

Result<std::uint32_t> follow_program_of_work(const Command& command, const std::function<void(ChildHandle&)>& follow) {
  const auto stop = current_work_stop();
  if (!stop) {
    QOB_TRY(auto child, ChildHandle::spawn(command));
    follow(child);
    return child.wait();
  }
  std::optional<ChildHandle> child;
  {
    const std::scoped_lock lock(stop->mutex_);
    QOB_CHECK(unless_work_called_off());
    QOB_TRY(child, ChildHandle::spawn(command));
    stop->programs_.insert(&*child);
  }
  follow(*child);
  {
    const std::scoped_lock lock(stop->mutex_);
    stop->programs_.erase(&*child);
  }
  QOB_TRY(const auto status, child->wait());
  // What a program that was ended says about its end is no reason to do anything about it.
  QOB_CHECK(unless_work_called_off());
  return status;
}

Result<CommandOutput> run_command_of_work(const Command& command) {
  Result<std::string> output;
  Result<std::string> errors;
  CommandOutput ended;
  QOB_TRY(ended.status, follow_program_of_work(command, [&](ChildHandle& child) {
            std::jthread errors_reader([&] { errors = drain_of_work(std::move(child.errors)); });
            output = drain_of_work(std::move(child.output));
          }));
  QOB_TRY(ended.output, std::move(output));
  QOB_TRY(ended.errors, std::move(errors));
  return ended;
}

}  // namespace qob
