/*
 * Puts errno values into French for messages and tells shortages of resources from errors of the
 * entry itself. A fixed table is searched first, and an error it does not hold gets the C
 * library's wording, which follows the process's locale. Both ways end in Windows-1252, so a
 * caller can join the reason to a path without knowing where it came from.
 */
#include <cerrno>
#include <cstring>

#include "platform/error_text.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {

std::string ErrorReason(int error) {
  struct Reason {
    int error;
    const char* text;  // UTF-8
  };
  // The texts French systems give, so that a message reads the same with or
  // without their translations installed.
  static const Reason kReasons[] = {
      {EACCES, "Permission refusée"},
      {EPERM, "Opération non permise"},
      {ENOENT, "Fichier ou dossier inexistant"},
      {ENOSPC, "Aucun espace disponible sur le périphérique"},
      {EDQUOT, "Quota d'espace disque dépassé"},
      {EROFS, "Système de fichiers accessible en lecture seulement"},
      {EISDIR, "est un dossier"},
      {ENOTDIR, "N'est pas un dossier"},
      {EEXIST, "Le fichier existe"},
      {EIO, "Erreur d'entrée/sortie"},
      {ENAMETOOLONG, "Nom de fichier trop long"},
      {ELOOP, "Trop de niveaux de liens symboliques"},
      {EMFILE, "Trop de fichiers ouverts"},
      {ENFILE, "Trop de fichiers ouverts dans le système"},
      {EBUSY, "Périphérique ou ressource occupé"},
      {EINVAL, "Argument invalide"},
      {ENOLCK, "Aucun verrou disponible"},
      {EXDEV, "Lien croisé de périphérique invalide"},
      {ETXTBSY, "Fichier texte occupé"},
      {EFBIG, "Fichier trop gros"},
      {ENOMEM, "Impossible d'allouer de la mémoire"},
  };
  for (const Reason& r : kReasons) {
    if (r.error == error) return Cp1252Literal(r.text);
  }
  // Lossy, so that a library text with characters outside Windows-1252 still gives a message.
  return Cp1252FromUtf8Lossy(std::strerror(error));
}

std::string ErrorText(std::string_view path, int error) { return ShownPath(path) + ": " + ErrorReason(error); }

// EAGAIN counts as a limit too, though it has no entry in the table above and takes the library's
// text.
bool IsLimitError(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM || error == EAGAIN; }

}  // namespace quorvo
