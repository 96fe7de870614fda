// The text index's words of each line of standard input (UTF-8), for the
// agreement test of web/text_words.test.mjs: a line "key@position ..." per
// line read, the keys in UTF-8. With "--page FILE": the words of the text a
// page holds (title, keywords, then its body's text, a line each).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pages/text_index.h"
#include "pages/text_words.h"

namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

void PrintWords(std::u32string_view text) {
  std::string line;
  for (const quorvo::TextWord& w : quorvo::TextWords(text)) {
    if (!line.empty()) line += ' ';
    line += Utf8(w.key) + "@" + std::to_string(w.position);
  }
  std::cout << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--page") {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const quorvo::PageText text = quorvo::ReadPageText(quorvo::DecodePage(bytes.str()));
    std::cout << Utf8(text.title) << '\n' << Utf8(text.keywords) << '\n' << Utf8(text.body) << '\n';
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) PrintWords(quorvo::DecodePage(line));
  return 0;
}
