#include "platform/program_info.h"

#include <string>

namespace quorvo {

std::string VersionNumber(const ProgramInfo& program) {
  return std::to_string(program.major) + "." + std::to_string(program.minor) + "." + std::to_string(program.revision);
}

std::string ApplicationTitle(const ProgramInfo& program) { return program.base_name + " v" + VersionNumber(program); }

}  // namespace quorvo
