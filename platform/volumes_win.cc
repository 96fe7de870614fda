// The Windows form: the drives and the current directory.
#include <windows.h>

#include <string>

#include "platform/real_file_system.h"
#include "platform/volumes.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// The kind of a drive, as its root tells it.
UINT DriveKind(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return ::GetDriveTypeW(root);
}

}  // namespace

std::vector<std::string> MountedVolumes() {
  std::vector<std::string> out;
  const DWORD drives = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('A' + i);
    if ((drives & (1u << i)) == 0) continue;
    const UINT kind = DriveKind(letter);
    if (kind == DRIVE_NO_ROOT_DIR || kind == DRIVE_UNKNOWN) continue;
    out.push_back(std::string(1, letter) + ":");
  }
  if (out.empty()) out.push_back("C:");
  return out;
}

std::string VolumeCaption(const std::string& volume) {
  if (volume.size() != 2 || volume[1] != ':') return volume;
  std::string caption = volume + "  ";
  switch (DriveKind(volume[0])) {
    case DRIVE_FIXED:
      caption += "disque local";
      break;
    case DRIVE_REMOVABLE:
      caption += "disque amovible";
      break;
    case DRIVE_REMOTE:
      caption += Cp1252Literal("lecteur réseau");
      break;
    case DRIVE_CDROM:
      caption += "CD-ROM";
      break;
    case DRIVE_RAMDISK:
      caption += Cp1252Literal("disque en mémoire");
      break;
    default:
      break;
  }
  // The name the user gave the volume; a drive without a disk in it (a card
  // reader) is asked without the system's "insert a disk" box.
  const UINT old_mode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  wchar_t label[MAX_PATH + 1] = {};
  const std::wstring root = WideText(volume + "\\");
  if (::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
      label[0] != L'\0') {
    caption += " [" + SystemTextOfWide(label).value_or("?") + "]";
  }
  ::SetErrorMode(old_mode);
  return caption;
}

std::string CurrentDirectory() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(size, L'\0');
  if (size == 0) return "C:";
  wide.resize(::GetCurrentDirectoryW(size, wide.data()));
  if (wide.rfind(L"\\\\?\\", 0) == 0) wide = wide.substr(4);
  std::string path = Utf8FromCp1252(SystemTextOfWide(wide).value_or("C:"));
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.size() > 2 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace quorvo
