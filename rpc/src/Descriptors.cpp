/*
 * Raises the process's descriptor limit, and holds one open descriptor on /dev/null that can be
 * given up and taken back; fd_ is -1 whenever none is held.
 */
#include "Descriptors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace rpc::detail {

long raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // An unlimited soft limit is given as 1 << 20 = 1048576, a finite number the caller can subtract
  // from.
  return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : static_cast<long>(limit.rlim_cur);
}

SpareDescriptor::SpareDescriptor() { retake(); }

SpareDescriptor::~SpareDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool SpareDescriptor::release() {
  if (fd_ < 0) return false;
  ::close(fd_);
  fd_ = -1;
  return true;
}

bool SpareDescriptor::retake() {
  if (fd_ < 0) fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

}  // namespace rpc::detail
