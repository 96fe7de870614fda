// The summary window of a desktop run the user started: what the run wrote
// (pages counted, listed on each page, the feed and the sitemap), its
// warnings, a button that opens the recent page in the browser, and Fermer.
#ifndef QUORVO_GUI_SUMMARY_FORM_H_
#define QUORVO_GUI_SUMMARY_FORM_H_

#include <QDialog>
#include <QString>
#include <functional>

#include "gui/status_window.h"

namespace quorvo {

class SummaryForm : public QDialog {
 public:
  // `open` opens a host path in the browser (QDesktopServices when empty).
  SummaryForm(const RunEnd& end, const std::string& caption, std::function<void(const QString&)> open = {},
              QWidget* parent = nullptr);

 private:
  std::function<void(const QString&)> open_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_SUMMARY_FORM_H_
