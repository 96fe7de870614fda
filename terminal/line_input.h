// Where the terminal form reads its lines: a plain stream (a pipe, the tests)
// or a terminal with line editing (arrows, Home/End, history).
#ifndef QUORVO_TERMINAL_LINE_INPUT_H_
#define QUORVO_TERMINAL_LINE_INPUT_H_

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvo {

class LineInput {
 public:
  virtual ~LineInput() = default;
  // Shows `prompt` and reads one line (UTF-8) into `line`, the user starting
  // from `initial`; false at the end of the input.
  virtual bool ReadLine(const std::string& prompt, const std::string& initial, std::string* line) = 0;
};

// Lines from a stream. An empty line keeps `initial`; escape sequences and
// other control characters that a terminal without line editing lets
// through are dropped.
class StreamLineInput : public LineInput {
 public:
  StreamLineInput(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  bool ReadLine(const std::string& prompt, const std::string& initial, std::string* line) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

// The text less its escape sequences (ESC [ ... final byte, ESC O x, ESC x)
// and control characters.
std::string WithoutControls(std::string_view text);

// Lines from the terminal with line editing, `initial` already typed in;
// null when this build has no line editing.
std::unique_ptr<LineInput> TerminalLineInput();

}  // namespace quorvo

#endif  // QUORVO_TERMINAL_LINE_INPUT_H_
