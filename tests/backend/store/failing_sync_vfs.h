#pragma once
// A SQLite VFS named "failsync" over the default one whose syncs fail while switched on (a disk that stopped
// taking writes), or whose writes of a WAL file fail as on a full disk. Open a database through it with the
// URI "file:PATH?vfs=failsync". Its syncs can also be held back, to see what happens while one is on the
// disk.
namespace backend::testing {

// Registers the VFS once; false when SQLite refused it.
bool registerFailingSyncVfs();
void setSyncFails(bool fails);
void setLogWritesFail(bool fail);
// While held, the syncs of the SQLite writer's sync thread ("sqlite-sync") wait until released (a disk slow
// to sync); the other syncs (a log header's, a checkpoint's) go on.
void holdSyncs(bool hold);

}  // namespace backend::testing
