// The console the program was started from, if any, and its arguments.
#ifndef QUORVO_PLATFORM_CONSOLE_H_
#define QUORVO_PLATFORM_CONSOLE_H_

#include <cstdio>
#include <string>
#include <vector>

namespace quorvo {

// Makes the console take UTF-8 and the escapes that rewrite a line (on
// Windows; nothing to do on Linux). Called once, at the start.
void PrepareConsole();

// Whether `stream` is a terminal (a console window on Windows).
bool IsConsole(std::FILE* stream);

// Whether the environment names a display that windows could open on (a
// Qt platform, an X or Wayland display); whether one opens is another
// matter. Always true on Windows.
bool DisplayNamed();

// The width of the terminal behind `stream`, in characters: $COLUMNS or 80
// when it cannot be told.
int ConsoleWidth(std::FILE* stream);

// The program's arguments in UTF-8, `argv[0]` first: on Windows from the
// command line as the system keeps it, in UTF-16, since `argv` loses every
// character outside the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A path typed by the user (UTF-8), made whole from the current folder, as a
// system path.
std::string WholeSystemPath(const std::string& typed);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_CONSOLE_H_
