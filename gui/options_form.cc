/*
 * Lets the user edit the site's options in a modal window and hands back an edited copy of the
 * dialog's fields. The constructor fills the controls from fields_; Ok reads them into a copy, has
 * dialog_.CheckOptions judge it, and stores it only when no message comes back. A caller runs
 * exec() and reads fields() after Accepted; until a valid OK, fields_ is what was passed in.
 */
#include "gui/options_form.h"

#include <QPushButton>

#include "gui/form_layout.h"
#include "gui/icon.h"
#include "gui/qt_text.h"
#include "settings/controls.h"

namespace quorvo {

OptionsForm::OptionsForm(const ParametersDialog& dialog, WindowSystem& ui, const DialogFields& fields, QWidget* parent)
    : QDialog(parent), dialog_(dialog), ui_(ui), fields_(fields) {
  LayOutForm(this, OptionsFormDescription());
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  // CustomizeWindowHint turns off the default title bar hints, so the two named after it give a
  // title and a close box, without minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  address_ = ControlOf<QLineEdit>(this, options_control::kAddressField);
  mobile_ = ControlOf<QCheckBox>(this, options_control::kMobileCheck);
  text_search_ = ControlOf<QCheckBox>(this, options_control::kTextSearchCheck);
  feed_file_ = ControlOf<QLineEdit>(this, options_control::kFeedField);
  sitemap_file_ = ControlOf<QLineEdit>(this, options_control::kSitemapField);
  address_->setText(ToQt(fields_.address));
  mobile_->setChecked(fields_.mobile);
  text_search_->setChecked(fields_.text_search);
  feed_file_->setText(ToQt(fields_.feed_file));
  sitemap_file_->setText(ToQt(fields_.sitemap_file));
  today_ = ControlOf<QCheckBox>(this, options_control::kTodayCheck);
  site_name_ = ControlOf<QLineEdit>(this, options_control::kSiteNameField);
  all_days_ = ControlOf<QLineEdit>(this, options_control::kAllDaysField);
  search_days_ = ControlOf<QLineEdit>(this, options_control::kSearchDaysField);
  today_->setChecked(fields_.today);
  site_name_->setText(ToQt(fields_.site_name));
  all_days_->setText(ToQt(fields_.all_days));
  search_days_->setText(ToQt(fields_.search_days));
  connect(ControlOf<QPushButton>(this, options_control::kOkButton), &QPushButton::clicked, this, &OptionsForm::Ok);
  connect(ControlOf<QPushButton>(this, options_control::kCancelButton), &QPushButton::clicked, this, &QDialog::reject);
  new HelpLine(this, ControlOf<QLabel>(this, options_control::kHelpLine), &ParametersDialog::OptionsHelpText);
  address_->setFocus();
}

void OptionsForm::Ok() {
  // Starts from the fields given, so that those without a control here, such as base_folder, come
  // back unchanged.
  DialogFields typed = fields_;
  typed.address = FromQt(address_->text());
  typed.mobile = mobile_->isChecked();
  typed.text_search = text_search_->isChecked();
  typed.feed_file = FromQt(feed_file_->text());
  typed.sitemap_file = FromQt(sitemap_file_->text());
  typed.today = today_->isChecked();
  typed.site_name = FromQt(site_name_->text());
  typed.all_days = FromQt(all_days_->text());
  typed.search_days = FromQt(search_days_->text());
  const DialogOutcome out = dialog_.CheckOptions(typed);
  if (!out.message.text.empty()) {
    ui_.ShowMessage(out.message.text);
    // A null name leaves the focus where it is. Either way the window stays open with the typed
    // text, and fields_ keeps its former values.
    if (const char* control = FocusedOption(out.focus)) ControlOf<QWidget>(this, control)->setFocus();
    return;
  }
  fields_ = typed;
  accept();
}

}  // namespace quorvo
