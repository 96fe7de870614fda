// Text between the system (Windows-1252) and Qt.
#ifndef QUORVO_GUI_QT_TEXT_H_
#define QUORVO_GUI_QT_TEXT_H_

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QRect>
#include <QString>
#include <QTranslator>
#include <string>
#include <string_view>

#include "util/encoding.h"

namespace quorvo {

inline QString ToQt(std::string_view cp1252) {
  const std::string utf8 = Utf8FromCp1252(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Qt's text as system text: each character Windows-1252 lacks kept as a wide
// character (Qt's UTF-8 is always valid: it writes a half surrogate pair as
// U+FFFD).
inline std::string FromQt(const QString& text) {
  const std::string utf8 = text.toUtf8().toStdString();
  return SystemTextFromUtf8(utf8).value_or(Cp1252FromUtf8Lossy(utf8));
}

// Qt's own texts (a box's context menu: Annuler, Couper, Copier, Coller…) in
// French, from Qt's translations (Debian's qt6-translations-l10n), through
// `translator`, which must outlive the windows. False, the texts left in
// English, when the translation is not installed.
inline bool InstallQtFrench(QTranslator* translator) {
  return translator->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
         QCoreApplication::installTranslator(translator);
}

// The windows' font: the size of the classic 8-point dialog font, so that
// texts fit the layouts given in twips.
inline QFont SmallFont() {
  QFont font;
  font.setPointSizeF(7.5);
  return font;
}

// A rectangle given in twips (15 to a pixel at 96 dots per inch).
inline QRect Twips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace quorvo

#endif  // QUORVO_GUI_QT_TEXT_H_
