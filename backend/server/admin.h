#pragma once
// `storyserver admin`: operator commands on the database. Output goes to `out`, problems to the log.
#include <ostream>
#include <string>
#include <vector>

namespace backend {

// args: --db ADDRESS COMMAND [UID]; commands: migrate, restore-code UID, ban UID, unban UID, show UID.
// Returns the process exit code.
int runAdmin(const std::vector<std::string>& args, std::ostream& out);

}  // namespace backend
