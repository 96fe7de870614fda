// The site's options (Form4), opened by the parameters dialog's "Options…"
// button: the address, the pages readable on phones, the feed's and the
// sitemap's files, over the rules of settings/parameters_dialog.h.
#ifndef QUORVO_GUI_OPTIONS_FORM_H_
#define QUORVO_GUI_OPTIONS_FORM_H_

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "platform/window_system.h"
#include "settings/parameters_dialog.h"

namespace quorvo {

class OptionsForm : public QDialog {
 public:
  // Shows the options of `fields`, the parameters dialog's as they stand.
  OptionsForm(const ParametersDialog& dialog, WindowSystem& ui, const DialogFields& fields, QWidget* parent = nullptr);

  // `fields` with the options as "OK" took them (as given until then).
  const DialogFields& fields() const { return fields_; }

 private:
  // "OK": the options checked, then taken, or the fault told and the focus
  // on its field.
  void Ok();

  const ParametersDialog& dialog_;
  WindowSystem& ui_;
  DialogFields fields_;
  QLineEdit *address_, *feed_file_, *sitemap_file_;
  // A site as it is kept today.
  QCheckBox* today_;
  QLineEdit *site_name_, *all_days_, *search_days_;
  QCheckBox* mobile_;
  QCheckBox* text_search_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_OPTIONS_FORM_H_
