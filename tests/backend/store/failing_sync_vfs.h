#pragma once
// A SQLite VFS named "failsync" over the default one whose syncs fail while switched on (a disk that stopped
// taking writes), or whose writes of a WAL file fail as on a full disk. Open a database through it with the
// URI "file:PATH?vfs=failsync".
namespace backend::testing {

// Registers the VFS once; false when SQLite refused it.
bool registerFailingSyncVfs();
void setSyncFails(bool fails);
void setLogWritesFail(bool fail);

}  // namespace backend::testing
