// Any settings file: reading never fails, and what is written reads back the
// same, whatever its bytes (Windows-1252 that would read as UTF-8 included).
#include <cstdlib>
#include <string>

#include "settings/site_settings.h"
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
  quorvo::SiteSettings again;
  quorvo::ReadSettings(fs, path, &again, &ignored);
  if (!(again == read)) std::abort();
  return 0;
}
