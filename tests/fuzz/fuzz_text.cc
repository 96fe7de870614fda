// Any text: the replacements of the keywords leave none of what they replace
// and agree with the plain definition (replace the first occurrence, search
// again from the start); the path helpers give parts of their path.
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/text.h"

namespace {

// The definition, quadratic: for short texts only.
std::string PlainReplaceAll(std::string work, std::string_view search, std::string_view replacement) {
  const std::string needle = quorvo::UpperCase(search);
  for (;;) {
    size_t p = quorvo::UpperCase(work).find(needle);
    if (p == std::string::npos) return work;
    work.replace(p, search.size(), replacement);
  }
}

void Check(std::string_view text, std::string_view search, std::string_view replacement) {
  std::string fast = quorvo::ReplaceAll(text, search, replacement);
  if (quorvo::UpperCase(fast).find(quorvo::UpperCase(search)) != std::string::npos) std::abort();
  if (text.size() < 512 && fast != PlainReplaceAll(std::string(text), search, replacement)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, ", ", " ");
  Check(text, " / ", " ");
  Check(text, "ab", "");  // letters: found without regard to case
  if (quorvo::UpperCase(text).size() != text.size()) std::abort();
  if (text.substr(0, quorvo::DirectoryPart(text).size()) != quorvo::DirectoryPart(text)) std::abort();
  if (text.substr(0, quorvo::PathPrefix(text).size()) != quorvo::PathPrefix(text)) std::abort();
  std::string_view name = quorvo::FileNamePart(text);
  if (text.substr(text.size() - name.size()) != name) std::abort();
  quorvo::ParseDecimal(text);
  quorvo::TrimBlanks(text);
  return 0;
}
