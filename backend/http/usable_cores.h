#pragma once
// The cores this process may run on: its CPU affinity (taskset, a container's cpuset), not every core of
// the machine. "One per core" defaults count these.
namespace backend {

int usableCores();

}  // namespace backend
