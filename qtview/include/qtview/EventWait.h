#pragma once
// Waiting on the user-interface thread for work that completes elsewhere (a synchronous server call
// running on a worker thread), without freezing the window: a local event loop keeps timers and
// painting going, so the busy animation keeps moving, but takes no mouse or keyboard input, so the
// operator cannot start a second operation while the first one waits.

#include <chrono>
#include <functional>
#include <future>

namespace qtview {

// Returns once done() is true. done() is asked again every few milliseconds and after every event;
// it runs on the calling thread.
void WaitUntil(const std::function<bool()>& done);

// Waits for the future as above and returns its value (or rethrows its failure).
template <class T>
T WaitFor(std::future<T>& future) {
  WaitUntil([&future] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return future.get();
}

}  // namespace qtview
