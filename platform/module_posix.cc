// The POSIX form: dlopen, the executable's folder from /proc/self/exe.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/module.h"

namespace quorvo {

void* LoadModuleEntry(const std::string& file_name, const std::string& folder, const char* entry, std::string* err) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) {
    *err = "/proc/self/exe: " + file_name + " introuvable";
    return nullptr;
  }
  const std::string exe(buf, static_cast<size_t>(n));
  const std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
  std::vector<std::string> places = {dir + file_name};
  if (!folder.empty()) places.push_back((folder.front() == '/' ? folder : dir + folder) + "/" + file_name);
  err->clear();
  for (const std::string& path : places) {
    if (::access(path.c_str(), F_OK) != 0) {
      *err += (err->empty() ? "" : " ; ") + path + " absent";
      continue;
    }
    // Every symbol now: a module that does not fit this program is told
    // here, not in the middle of a run.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* why = module == nullptr ? ::dlerror() : nullptr;
    void* found = module != nullptr ? ::dlsym(module, entry) : nullptr;
    if (found != nullptr) return found;
    if (module != nullptr) why = ::dlerror();
    *err += (err->empty() ? "" : " ; ") + std::string(why != nullptr ? why : path.c_str());
    return nullptr;
  }
  return nullptr;
}

}  // namespace quorvo
