// The parameters dialog on a terminal, for machines without a display: the
// same fields, defaults, checks and outcomes as the window, as a numbered list
// of fields and one-letter commands.
#ifndef QUORVO_TERMINAL_TERMINAL_DIALOG_H_
#define QUORVO_TERMINAL_TERMINAL_DIALOG_H_

#include <ostream>
#include <string>

#include "settings/parameters_dialog.h"
#include "terminal/line_input.h"

namespace quorvo {

enum class TerminalDialogResult { kRun, kQuit };

// Runs the dialog, reading UTF-8 lines from `in` and writing UTF-8 to `out`
// in lines of `width` characters (values cut with "…", help wrapped); a text
// field is edited from its current value. Leaving ("q", or the end of the
// input) with unsaved edits asks first. kRun when "OK" passed its checks (the
// settings are saved); kQuit when the user left.
TerminalDialogResult RunTerminalDialog(ParametersDialog& dialog, const std::string& title, LineInput& in,
                                       std::ostream& out, int width = 80);

}  // namespace quorvo

#endif  // QUORVO_TERMINAL_TERMINAL_DIALOG_H_
