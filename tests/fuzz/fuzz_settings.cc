// Any settings file: reading never fails, and what is written reads back the
// same, unless the Windows-1252 bytes written happen to be valid UTF-8 with
// bytes above 127 (such as "\xC3\xA9"): a file like that is read as an editor
// of this host would have saved it, as UTF-8.
#include <cstdlib>
#include <string>

#include "settings/site_settings.h"
#include "util/encoding.h"
#include "testing/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  quorvo::MemoryFileSystem fs;
  const std::string path = "C:\\prog\\quorvo.INI";
  fs.AddFile(path, std::string(reinterpret_cast<const char*>(data), size));
  quorvo::SiteSettings read;
  std::string ignored;
  quorvo::ReadSettings(fs, path, &read, &ignored);
  std::string err;
  if (!quorvo::WriteSettings(fs, path, read, &err)) std::abort();
  const std::string written = fs.Content(path);
  bool high = false;
  for (unsigned char c : written) high = high || c > 127;
  if (high && quorvo::IsValidUtf8(written)) return 0;
  quorvo::SiteSettings again;
  quorvo::ReadSettings(fs, path, &again, &ignored);
  if (!(again == read)) std::abort();
  return 0;
}
