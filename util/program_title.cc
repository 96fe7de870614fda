/*
 * Builds the version title and centers a window by halving the space left over on each axis.
 */
#include "util/program_title.h"

namespace quorvo {

std::string ApplicationTitle(const ProgramInfo& program) {
  return program.base_name + " v" + std::to_string(program.major) + "." +
         std::to_string(program.minor) + "." + std::to_string(program.revision);
}

void CenterOnScreen(WindowRect* window, int screen_width, int screen_height) {
  // Integer division drops an odd pixel, toward zero.
  window->left = (screen_width - window->width) / 2;
  window->top = (screen_height - window->height) / 2;
}

}  // namespace quorvo
