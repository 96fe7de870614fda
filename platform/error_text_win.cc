// The Windows form: the reason of a Windows error code (GetLastError) in
// French, whatever the language of the system.
#include <windows.h>

#include <cstdio>

#include "platform/error_text.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// Not in every SDK's headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

// Looks the code up in a fixed table by linear search and builds a numbered text when no row
// matches, so an unknown code still gets a usable reason. Codes that mean the same to a user share
// one text: a missing file and a missing path both give "Fichier ou dossier inexistant".
std::string ErrorReason(int error) {
  struct Reason {
    DWORD error;
    const char* text;  // UTF-8
  };
  static const Reason kReasons[] = {
      {ERROR_FILE_NOT_FOUND, "Fichier ou dossier inexistant"},
      {ERROR_PATH_NOT_FOUND, "Fichier ou dossier inexistant"},
      {ERROR_INVALID_DRIVE, "Lecteur inexistant"},
      {ERROR_BAD_NETPATH, "Chemin réseau introuvable"},
      {ERROR_BAD_NET_NAME, "Nom de partage réseau introuvable"},
      {ERROR_NETNAME_DELETED, "La connexion réseau a été perdue"},
      {ERROR_NETWORK_UNREACHABLE, "Réseau inaccessible"},
      {ERROR_UNEXP_NET_ERR, "Erreur réseau inattendue"},
      {ERROR_NOT_READY, "Le périphérique n'est pas prêt"},
      {ERROR_ACCESS_DENIED, "Permission refusée"},
      {ERROR_WRITE_PROTECT, "Le support est protégé en écriture"},
      {ERROR_SHARING_VIOLATION, "Fichier utilisé par un autre programme"},
      {ERROR_LOCK_VIOLATION, "Fichier verrouillé par un autre programme"},
      {ERROR_DISK_FULL, "Aucun espace disponible sur le disque"},
      {ERROR_HANDLE_DISK_FULL, "Aucun espace disponible sur le disque"},
      {kDiskQuotaExceeded, "Quota d'espace disque dépassé"},
      {ERROR_FILE_EXISTS, "Le fichier existe"},
      {ERROR_ALREADY_EXISTS, "Le fichier existe"},
      {ERROR_DIRECTORY, "N'est pas un dossier"},
      {ERROR_DIR_NOT_EMPTY, "Le dossier n'est pas vide"},
      {ERROR_FILENAME_EXCED_RANGE, "Nom de fichier trop long"},
      {ERROR_INVALID_NAME, "Nom de fichier incorrect"},
      {ERROR_CANT_RESOLVE_FILENAME, "Trop de niveaux de liens"},
      {ERROR_TOO_MANY_OPEN_FILES, "Trop de fichiers ouverts"},
      {ERROR_NOT_ENOUGH_MEMORY, "Impossible d'allouer de la mémoire"},
      {ERROR_OUTOFMEMORY, "Impossible d'allouer de la mémoire"},
      {ERROR_CRC, "Erreur de lecture du disque"},
      {ERROR_READ_FAULT, "Erreur de lecture du disque"},
      {ERROR_WRITE_FAULT, "Erreur d'écriture sur le disque"},
      {ERROR_GEN_FAILURE, "Erreur d'entrée/sortie"},
      {ERROR_INVALID_FUNCTION, "N'est pas un fichier ordinaire"},
      {ERROR_INVALID_PARAMETER, "Argument invalide"},
      {ERROR_NOT_SAME_DEVICE, "Déplacement impossible d'un disque à un autre"},
      {ERROR_FILE_TOO_LARGE, "Fichier trop gros"},
      {ERROR_DELETE_PENDING, "Fichier en cours de suppression"},
      {ERROR_CANT_ACCESS_FILE, "Fichier inaccessible"},
      {ERROR_NOT_SUPPORTED, "Opération non prise en charge"},
  };
  for (const Reason& r : kReasons) {
    // The cast lets an int be compared with the unsigned codes of the table. The table holds
    // UTF-8, where é takes two bytes, so a text must be converted before it is joined to a path in
    // Windows-1252.
    if (r.error == static_cast<DWORD>(error)) return Cp1252Literal(r.text);
  }
  // The fixed words take 18 characters, an int at most 11 (-2147483648) and the final zero 1: 30
  // of the 48 bytes. Being plain ASCII, this text needs no conversion.
  char text[48];
  std::snprintf(text, sizeof text, "Erreur de Windows %d", error);
  return text;
}

std::string ErrorText(std::string_view path, int error) { return ShownPath(path) + ": " + ErrorReason(error); }

// Sorts failures by cause: true blames the process or the machine, so the file or folder itself
// may be sound. A full disk or a sharing violation gives false. A code listed here needs no row in
// ErrorReason: ERROR_NO_SYSTEM_RESOURCES has none and reads "Erreur de Windows 1450".
bool IsLimitError(int error) {
  switch (error) {
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NONPAGED_SYSTEM_RESOURCES:
    case ERROR_PAGED_SYSTEM_RESOURCES:
    case ERROR_WORKING_SET_QUOTA:
    case ERROR_PAGEFILE_QUOTA:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_NOT_ENOUGH_QUOTA:
      return true;
    default:
      return false;
  }
}

}  // namespace quorvo
