// Any bytes: the conversions between Windows-1252 and UTF-8 agree with each
// other, and the title rule never breaks a text.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "util/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // As UTF-8: what converts comes back the same.
  if (std::optional<std::string> cp = quorvo::Cp1252FromUtf8(bytes)) {
    if (quorvo::Utf8FromCp1252(*cp) != bytes) std::abort();
  }
  // As Windows-1252: the UTF-8 form converts back, the five undefined bytes apart.
  bool undefined = false;
  for (unsigned char b : bytes) undefined |= b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
  std::optional<std::string> back = quorvo::Cp1252FromUtf8(quorvo::Utf8FromCp1252(bytes));
  if (!undefined && back != bytes) std::abort();
  std::string title = quorvo::TitleToCp1252(bytes);
  bool high = false;
  for (unsigned char b : bytes) high |= b >= 0x80;
  if (!high && title != bytes) std::abort();
  quorvo::Cp1252FromUtf8Lossy(bytes);
  // Names: valid UTF-8 comes back exactly, wide characters and all.
  if (std::optional<std::string> name = quorvo::SystemTextFromUtf8(bytes)) {
    if (quorvo::Utf8FromCp1252(*name) != bytes) std::abort();
  }
  return 0;
}
