#pragma once
// Work split by index over a few threads, for copies and checks large enough to be worth it.

#include <cstddef>
#include <functional>

namespace vcl {

// Runs work(i) for every i below `count` on up to `threads` threads, the caller's among them. When some
// calls throw, no further index is started and, once every thread has stopped, the exception of the
// lowest index is rethrown: the same input gives the same error however the threads ran.
void ParallelFor(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

// How many threads a job of `bytes` over `items` independent pieces is given: one below a few
// megabytes, where starting threads costs more than it saves; never more than the machine has or `most`.
std::size_t ThreadsFor(std::size_t bytes, std::size_t items, std::size_t most);

}  // namespace vcl
