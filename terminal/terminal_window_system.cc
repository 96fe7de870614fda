#include "terminal/terminal_window_system.h"

#include "platform/console.h"
#include "util/encoding.h"

namespace quorvo {

TerminalWindowSystem::TerminalWindowSystem(std::FILE* out, bool live, bool quiet)
    : out_(out), live_(live && !quiet), quiet_(quiet) {}

TerminalWindowSystem::~TerminalWindowSystem() {
  if (live_ && drawn_) {
    std::fputs("\n", out_);
    std::fflush(out_);
  }
}

void TerminalWindowSystem::SetCaption(std::string_view caption) {
  caption_ = caption;
  if (live_) {
    Redraw();
  } else if (!quiet_) {
    PrintLine(caption);
  }
}

void TerminalWindowSystem::SetStatusText(std::string_view text) {
  status_ = text;
  if (live_) Redraw();
}

void TerminalWindowSystem::ShowMessage(std::string_view text) {
  told_ = true;
  PrintLine(Cp1252Literal("Quorvo : ") + std::string(text));
}

void TerminalWindowSystem::Warn(std::string_view text) {
  if (!warned_.insert(std::string(text)).second) return;
  told_ = true;
  PrintLine(Cp1252Literal("Attention : ") + std::string(text));
}

void TerminalWindowSystem::ShowSummary(std::string_view text, std::string_view) {
  if (quiet_ && !told_) return;
  // On a terminal the last status line stays, the summary below it; the
  // run is over, nothing is redrawn after.
  if (live_ && drawn_) std::fputs("\n", out_);
  live_ = false;
  drawn_ = false;
  PrintLine(text);
}

void TerminalWindowSystem::PrintLine(std::string_view cp1252) {
  if (live_ && drawn_) std::fputs("\r\033[K", out_);
  // Line breaks inside a message are CR LF pairs; a terminal wants LF alone.
  std::string line;
  for (char c : Utf8FromCp1252(cp1252)) {
    if (c != '\r') line.push_back(c);
  }
  line += '\n';
  std::fputs(line.c_str(), out_);
  drawn_ = false;
  if (live_) Redraw();
  std::fflush(out_);
}

void TerminalWindowSystem::Redraw() {
  std::string text = caption_;
  if (!status_.empty()) text += " | " + status_;
  // Cut to the terminal's width, in characters (a name may hold characters
  // of several bytes), so that the line can be rewritten in place.
  const size_t width = static_cast<size_t>(ConsoleWidth(out_));
  std::string line = "\r\033[K" + std::string(Utf8Prefix(Utf8FromCp1252(text), width > 1 ? width - 1 : width));
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
  drawn_ = true;
}

}  // namespace quorvo
