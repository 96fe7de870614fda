// The program's display title and the placing of its windows.
#ifndef QUORVO_UTIL_PROGRAM_TITLE_H_
#define QUORVO_UTIL_PROGRAM_TITLE_H_

#include <string>

#include "platform/program_info.h"

namespace quorvo {

// The executable's base name, " v" and the version as major.minor.revision in
// plain digits: "quorvo v1.0.0".
std::string ApplicationTitle(const ProgramInfo& program);

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Moves the window to the middle of a screen of the given size; nothing is
// clamped, so a window larger than the screen gets a negative position.
void CenterOnScreen(WindowRect* window, int screen_width, int screen_height);

}  // namespace quorvo

#endif  // QUORVO_UTIL_PROGRAM_TITLE_H_
