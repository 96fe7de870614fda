#include "terminal/terminal_window_system.h"

#include <chrono>

#include "platform/console.h"
#include "util/encoding.h"

namespace quorvo {

namespace {

// The number of characters of UTF-8 text.
size_t Characters(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The last `count` characters of UTF-8 text.
std::string_view Utf8Suffix(std::string_view utf8, size_t count) {
  const size_t total = Characters(utf8);
  if (count >= total) return utf8;
  const std::string_view skipped = Utf8Prefix(utf8, total - count);
  return utf8.substr(skipped.size());
}

}  // namespace

std::string FitLine(std::string_view utf8, size_t width) {
  if (Characters(utf8) <= width) return std::string(utf8);
  if (width < 2) return std::string(Utf8Prefix(utf8, width));
  const size_t tail = (width - 1) / 2;
  const size_t head = width - 1 - tail;
  return std::string(Utf8Prefix(utf8, head)) + "\xE2\x80\xA6" + std::string(Utf8Suffix(utf8, tail));
}

std::vector<std::string> WrapWords(std::string_view utf8, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  size_t from = 0;
  while (from <= utf8.size()) {
    size_t end = utf8.find('\n', from);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view rest = utf8.substr(from, end - from);
    do {
      if (Characters(rest) <= width) {
        lines.emplace_back(rest);
        break;
      }
      const std::string_view fits = Utf8Prefix(rest, width);
      // A break at the last blank that fits, else (one long word) where the line ends.
      size_t cut = fits.size();
      size_t next = cut;
      if (const size_t blank = rest.substr(0, fits.size() + 1).rfind(' ');
          blank != std::string_view::npos && blank > 0) {
        cut = blank;
        next = blank + 1;
      }
      lines.emplace_back(rest.substr(0, cut));
      rest = rest.substr(next);
    } while (!rest.empty());
    from = end + 1;
  }
  return lines;
}

TerminalWindowSystem::TerminalWindowSystem(std::FILE* out, bool live, bool quiet, int width)
    : out_(out), live_(live && !quiet), wrap_(live), quiet_(quiet), width_(width) {
  if (!live_) return;
  ticker_ = std::thread([this] {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stop_asked_.wait_for(hold, std::chrono::milliseconds(100), [this] { return stop_; })) {
      if (live_ && drawn_) Redraw();
    }
  });
}

void TerminalWindowSystem::StopTicker() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  stop_asked_.notify_all();
  if (ticker_.joinable()) ticker_.join();
}

TerminalWindowSystem::~TerminalWindowSystem() {
  StopTicker();
  if (live_ && drawn_) {
    std::fputs("\n", out_);
    std::fflush(out_);
  }
}

void TerminalWindowSystem::SetCaption(std::string_view caption) {
  std::lock_guard<std::mutex> hold(mutex_);
  caption_ = caption;
  if (live_) {
    Redraw();
  } else if (!quiet_) {
    PrintLine(caption);
  }
}

void TerminalWindowSystem::SetStatusText(std::string_view text) {
  std::lock_guard<std::mutex> hold(mutex_);
  status_ = text;
  if (live_) Redraw();
}

void TerminalWindowSystem::ShowMessage(std::string_view text) {
  std::lock_guard<std::mutex> hold(mutex_);
  told_ = true;
  PrintLine(Cp1252Literal("Quorvo : ") + std::string(text));
}

void TerminalWindowSystem::Warn(std::string_view text) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!warned_.insert(std::string(text)).second) return;
  told_ = true;
  PrintLine(Cp1252Literal("Attention : ") + std::string(text));
}

void TerminalWindowSystem::ShowSummary(std::string_view text, std::string_view) {
  StopTicker();
  std::lock_guard<std::mutex> hold(mutex_);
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
  std::string text;
  for (char c : Utf8FromCp1252(cp1252)) {
    if (c != '\r') text.push_back(c);
  }
  std::string lines;
  if (wrap_) {
    // On a terminal, a line longer than it is wrapped between words, never
    // cut by the terminal in the middle of one.
    const size_t width = static_cast<size_t>(width_ > 0 ? width_ : ConsoleWidth(out_));
    for (const std::string& line : WrapWords(text, width > 1 ? width - 1 : 1)) lines += line + '\n';
  } else {
    lines = text + '\n';
  }
  std::fputs(lines.c_str(), out_);
  drawn_ = false;
  if (live_) Redraw();
  std::fflush(out_);
}

void TerminalWindowSystem::Redraw() {
  std::string text = caption_;
  if (!status_.empty()) text += " | " + status_;
  // Shortened to the terminal's width, in characters (a name may hold
  // characters of several bytes), so that the line can be rewritten in
  // place: its middle goes, its start and end stay.
  const size_t width = static_cast<size_t>(width_ > 0 ? width_ : ConsoleWidth(out_));
  std::string line = "\r\033[K" + FitLine(Utf8FromCp1252(text), width > 1 ? width - 1 : width);
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
  drawn_ = true;
  ++redraws_;
}

}  // namespace quorvo
