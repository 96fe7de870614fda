// Parts of the program kept in shared modules of their own, loaded when they
// are needed (the Linux program's windows: gui/desktop.h).
#ifndef QUORVO_PLATFORM_MODULE_H_
#define QUORVO_PLATFORM_MODULE_H_

#include <string>

namespace quorvo {

// Loads the module `file_name`, found beside the program's executable, else
// in `folder` (relative to the executable's folder, as the install lays it
// out), and gives the address of its function `entry`. Null, with the reason
// (each place tried), when it cannot be loaded. A loaded module stays until
// the program ends.
void* LoadModuleEntry(const std::string& file_name, const std::string& folder, const char* entry, std::string* err);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_MODULE_H_
