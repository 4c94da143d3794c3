#pragma once
// The process's file descriptors as a resource of the listener: the limit raised to what the system
// allows, and one descriptor kept spare so that, should they run out anyway, a waiting connection can
// still be accepted and told to come back instead of being left in the queue.
namespace rpc::detail {

// Raises the soft limit of open descriptors to the hard one; gives the limit in force.
long raiseDescriptorLimit();

class SpareDescriptor {
 public:
  SpareDescriptor();
  ~SpareDescriptor();
  SpareDescriptor(const SpareDescriptor&) = delete;
  SpareDescriptor& operator=(const SpareDescriptor&) = delete;

  // Frees the descriptor for one accept; false when there was none to free.
  bool release();
  // Takes a descriptor again after release(); false when none is free yet.
  bool retake();

 private:
  int fd_ = -1;
};

}  // namespace rpc::detail
