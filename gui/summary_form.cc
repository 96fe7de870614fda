/*
 * The constructor does the work: it joins a finished run's summary and warnings into one read-only
 * text, sets two buttons under it and connects them. One button hands the recent page's host path
 * to the caller's function, or to the desktop when none was given, and leaves the window open. The
 * other accepts the dialog.
 */
#include "gui/summary_form.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/icon.h"
#include "gui/qt_text.h"
#include "platform/real_file_system.h"
#include "settings/controls.h"
#include "util/text.h"

namespace quorvo {

SummaryForm::SummaryForm(const RunEnd& end, const std::string& caption, std::function<void(const QString&)> open,
                         QWidget* parent)
    : QDialog(parent), open_(std::move(open)) {
  setObjectName(summary_control::kForm);
  setWindowIcon(ProgramIcon());
  setWindowTitle(ToQt(caption));
  std::string text = end.summary;
  if (!end.warnings.empty()) {
    text += LineBreaks(2) + Cp1252Literal("Avertissements :");
    for (const std::string& w : end.warnings) text += LineBreaks() + "  " + w;
  }
  // Widgets made with this dialog as parent are deleted with it, so the plain "new" needs no
  // matching delete.
  auto* box = new QPlainTextEdit(ToQt(text).replace("\r\n", "\n"), this);
  box->setObjectName(summary_control::kText);
  box->setReadOnly(true);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const QFontMetrics metrics(box->font());
  // Measured in the box's own font, 72 "x" wide and 14 lines high, so the minimum grows with the
  // user's font size.
  box->setMinimumSize(metrics.horizontalAdvance('x') * 72, metrics.lineSpacing() * 14);
  auto* open_page = new QPushButton(ToQt(Cp1252Literal("&Ouvrir la page récente")), this);
  open_page->setObjectName(summary_control::kOpenRecentButton);
  // Without a recent page the button stays disabled, so its handler is not run with a path made
  // from an empty one.
  open_page->setEnabled(!end.recent_page.empty());
  auto* close = new QPushButton("&Fermer", this);
  close->setObjectName(summary_control::kCloseButton);
  close->setDefault(true);
  // Copied into the handler by value: a click comes after the constructor has returned, when the
  // object behind `end` may be gone.
  const QString host = QString::fromStdString(HostPath(end.recent_page));
  connect(open_page, &QPushButton::clicked, this, [this, host] {
    if (open_) {
      open_(host);
    } else {
      QDesktopServices::openUrl(QUrl::fromLocalFile(host));
    }
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(open_page);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
}

}  // namespace quorvo
