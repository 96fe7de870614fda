#include "terminal/line_input.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#ifdef QUORVO_WITH_LIBEDIT
#include <histedit.h>
#endif

namespace quorvo {

std::string WithoutControls(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B) {
      if (i + 1 < text.size() && text[i + 1] == '[') {
        // A control sequence: parameters and intermediates, then one final byte.
        i += 2;
        while (i < text.size() &&
               (static_cast<unsigned char>(text[i]) < 0x40 || static_cast<unsigned char>(text[i]) > 0x7E)) {
          ++i;
        }
      } else if (i + 1 < text.size() && text[i + 1] == 'O') {
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

bool StreamLineInput::ReadLine(const std::string& prompt, const std::string& initial, std::string* line) {
  out_ << prompt << std::flush;
  if (!std::getline(in_, *line)) return false;
  *line = WithoutControls(*line);
  if (line->empty()) *line = initial;
  return true;
}

#ifdef QUORVO_WITH_LIBEDIT
namespace {

// libedit's own interface: a value is edited from what it holds by pushing
// that text as if typed.
class EditLineInput : public LineInput {
 public:
  EditLineInput() {
    // libedit works in wide characters: the terminal's UTF-8 needs a UTF-8
    // locale, the user's or C.UTF-8.
    if (std::setlocale(LC_CTYPE, "") == nullptr || MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");
    el_ = el_init("quorvo", stdin, stdout, stderr);
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, 200);
    el_set(el_, EL_EDITOR, "emacs");
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_PROMPT, &EditLineInput::Prompt);
    el_set(el_, EL_HIST, history, history_);
    // Ctrl-U empties the line, as in a shell.
    el_set(el_, EL_BIND, "^U", "em-kill-line", nullptr);
    el_source(el_, nullptr);  // the user's ~/.editrc
  }
  ~EditLineInput() override {
    history_end(history_);
    el_end(el_);
  }

  bool ReadLine(const std::string& prompt, const std::string& initial, std::string* line) override {
    prompt_ = prompt;
    if (!initial.empty()) el_push(el_, initial.c_str());
    int count = 0;
    const char* text = el_gets(el_, &count);
    if (text == nullptr || count <= 0) return false;
    *line = WithoutControls(text);  // the line end and nothing else
    if (!line->empty() && *line != initial) {
      HistEvent event;
      history(history_, &event, H_ENTER, line->c_str());
    }
    return true;
  }

 private:
  static char* Prompt(EditLine* el) {
    void* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return const_cast<char*>(static_cast<EditLineInput*>(self)->prompt_.c_str());
  }

  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<LineInput> TerminalLineInput() { return std::make_unique<EditLineInput>(); }
#else
std::unique_ptr<LineInput> TerminalLineInput() { return nullptr; }
#endif

}  // namespace quorvo
