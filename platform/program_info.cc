/*
 * Fills in the version set at build time and formats it, alone or after the program's base name.
 */
#include "platform/program_info.h"

#include <string>

#ifndef QUORVO_VERSION_MAJOR
// Only the major number is tested, so a build that defines it must define the other two as well.
#define QUORVO_VERSION_MAJOR 0
#define QUORVO_VERSION_MINOR 0
#define QUORVO_VERSION_PATCH 0
#endif

namespace quorvo {

void SetBuildVersion(ProgramInfo* program) {
  program->major = QUORVO_VERSION_MAJOR;
  program->minor = QUORVO_VERSION_MINOR;
  program->revision = QUORVO_VERSION_PATCH;
}

std::string VersionNumber(const ProgramInfo& program) {
  return std::to_string(program.major) + "." + std::to_string(program.minor) + "." + std::to_string(program.revision);
}

std::string ApplicationTitle(const ProgramInfo& program) { return program.base_name + " v" + VersionNumber(program); }

}  // namespace quorvo
