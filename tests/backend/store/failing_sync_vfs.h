#pragma once
// A SQLite VFS named "failsync" over the default one whose syncs fail while switched on (a disk that stopped
// taking writes). Open a database through it with the URI "file:PATH?vfs=failsync".
namespace backend::testing {

// Registers the VFS once; false when SQLite refused it.
bool registerFailingSyncVfs();
void setSyncFails(bool fails);

}  // namespace backend::testing
