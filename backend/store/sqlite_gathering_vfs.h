#pragma once
// A VFS over another one that gathers what SQLite writes to a WAL file into one write per run of adjacent
// bytes. SQLite writes each frame of a commit as two writes (its header, then its page), so a batch of a few
// hundred frames cost a few hundred system calls on the writer thread; gathered, it is one, made by the
// commit's last write (whose outcome is the write's: a commit whose frames did not all reach the file
// fails), or before the file is synced, read, sized, truncated or closed, and before the connection
// touches the shared WAL index (so no other connection can be told of frames that are not in the file).
// Meant for the one writer connection (and the checkpointer): a connection's pending bytes are its own
// thread's, so a connection must not move between threads while it writes.
#include <string>

namespace backend {

// Registers the gathering VFS over `underlying` (null = the default VFS) once and returns its name, to open
// a connection with; empty (and a log line) when the underlying VFS does not exist.
std::string gatheringVfs(const char* underlying = nullptr);

}  // namespace backend
