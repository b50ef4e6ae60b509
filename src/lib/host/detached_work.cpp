#include "host/detached_work.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qob {
namespace {

class KeptThreads {
 public:
  void run(std::function<void()> work) {
    const std::scoped_lock lock(mutex_);
    waiting_.push_back(std::move(work));
    if (waiting_.size() > idle_) {
      std::thread([this] { serve(); }).detach();
    } else {
      arrived_.notify_one();
    }
  }

 private:
  [[noreturn]] void serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      arrived_.wait(lock, [this] { return !waiting_.empty(); });
      --idle_;
      const auto work = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      work();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> waiting_;
  std::size_t idle_ = 0;  // Threads that wait for work, or were woken for some and have yet to take it.
};

}  // namespace

void run_detached(std::function<void()> work) {
  // Never destroyed: its threads live as long as the process.
  static auto& threads = *new KeptThreads;
  threads.run(std::move(work));
}

}  // namespace qob
