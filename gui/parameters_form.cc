/*
 * Puts widgets over the settings rules held by ParametersDialog. OK, Apply and closing take the
 * same path: Fields() reads the controls, dialog_ decides, putting its questions through ui_.Ask,
 * and the outcome comes back as a message, a focus and whether to run or leave. options_ carries
 * the values that have no control here, from the options window to Fields(). The form ends either
 * in start_run_, after a valid OK, or in quit_, after a close that dialog_.Leave allows.
 */
#include "gui/parameters_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "gui/form_layout.h"
#include "gui/icon.h"
#include "gui/options_form.h"
#include "gui/qt_text.h"
#include "settings/controls.h"

namespace quorvo {

ParametersForm::ParametersForm(ParametersDialog& dialog, WindowSystem& ui,
                               std::function<std::string(const std::string& typed)> choose_folder,
                               std::function<void()> start_run, std::function<void()> quit)
    : dialog_(dialog),
      ui_(ui),
      choose_folder_(std::move(choose_folder)),
      start_run_(std::move(start_run)),
      quit_(std::move(quit)) {
  LayOutForm(this, ParametersFormDescription());
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  base_folder_ = ControlOf<QLineEdit>(this, dialog_control::kBaseFolderField);
  choose_folder_button_ = ControlOf<QPushButton>(this, dialog_control::kChooseFolderButton);
  news_page_ = ControlOf<QLineEdit>(this, dialog_control::kNewsPageField);
  all_page_ = ControlOf<QLineEdit>(this, dialog_control::kAllPageField);
  search_page_ = ControlOf<QLineEdit>(this, dialog_control::kSearchPageField);
  text_under_title_ = ControlOf<QPlainTextEdit>(this, dialog_control::kTextUnderTitleField);
  include_images_ = ControlOf<QCheckBox>(this, dialog_control::kImagesCheck);
  include_frame_ = ControlOf<QCheckBox>(this, dialog_control::kFrameCheck);
  include_java_ = ControlOf<QCheckBox>(this, dialog_control::kJavaCheck);
  include_sound_ = ControlOf<QCheckBox>(this, dialog_control::kSoundCheck);
  exclude_folder_ = ControlOf<QCheckBox>(this, dialog_control::kExcludeCheck);
  excluded_folder_ = ControlOf<QLineEdit>(this, dialog_control::kExcludedFolderField);
  options_button_ = ControlOf<QPushButton>(this, dialog_control::kOptionsButton);
  ok_button_ = ControlOf<QPushButton>(this, dialog_control::kOkButton);
  cancel_button_ = ControlOf<QPushButton>(this, dialog_control::kCancelButton);
  apply_button_ = ControlOf<QPushButton>(this, dialog_control::kApplyButton);
  Connect();
  DialogFields fields;
  Message message;
  // A failed load still opens the form, with whatever `fields` then holds. The message waits for
  // the event loop instead of blocking the constructor; it is captured by copy because the local
  // is gone by then, and `this` as context drops the call if the form is destroyed first.
  if (!dialog_.Load(&fields, &message)) {
    QTimer::singleShot(0, this, [this, message] { ui_.ShowMessage(message.text); });
  }
  SetFields(fields);
  // Must come before the Fields() call below, which starts from options_: the starting point given
  // to Shown would otherwise hold default options instead of the loaded ones.
  options_ = fields;
  // Edits count from what the boxes show.
  dialog_.Shown(Fields());
}

void ParametersForm::Connect() {
  connect(exclude_folder_, &QCheckBox::toggled, excluded_folder_, &QWidget::setEnabled);
  connect(choose_folder_button_, &QPushButton::clicked, this, [this] {
    std::string chosen = choose_folder_(FromQt(base_folder_->text()));
    if (!chosen.empty()) base_folder_->setText(ToQt(chosen));
  });
  connect(ok_button_, &QPushButton::clicked, this, &ParametersForm::Ok);
  connect(apply_button_, &QPushButton::clicked, this, &ParametersForm::Apply);
  // Goes through closeEvent, as Escape does by way of reject(), so unsaved edits are asked about
  // whichever way the user leaves.
  connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);
  connect(options_button_, &QPushButton::clicked, this, [this] { Options(); });
  new HelpLine(this, ControlOf<QLabel>(this, dialog_control::kHelpLine), &ParametersDialog::HelpText);
}

void ParametersForm::SetFields(const DialogFields& f) {
  news_page_->setText(ToQt(f.news_page));
  all_page_->setText(ToQt(f.all_page));
  search_page_->setText(ToQt(f.search_page));
  base_folder_->setText(ToQt(f.base_folder));
  text_under_title_->setPlainText(ToQt(f.text_under_title));
  excluded_folder_->setText(ToQt(f.excluded_folder));
  include_images_->setChecked(f.include_images);
  include_frame_->setChecked(f.include_frame);
  include_java_->setChecked(f.include_java);
  include_sound_->setChecked(f.include_sound);
  exclude_folder_->setChecked(f.exclude_folder);
  // Set here as well as by the toggled signal, which is emitted on a change only: a box already
  // unchecked and loaded as false sends nothing.
  excluded_folder_->setEnabled(f.exclude_folder);
}

// Reads the controls afresh at each call. A text loaded as "a\nb" comes back as "a\r\nb", which is
// why the constructor gives Shown this result and not the loaded fields: the difference would
// otherwise look like an edit.
DialogFields ParametersForm::Fields() const {
  DialogFields f = options_;  // the options, from their window
  f.news_page = FromQt(news_page_->text());
  f.all_page = FromQt(all_page_->text());
  f.search_page = FromQt(search_page_->text());
  f.base_folder = FromQt(base_folder_->text());
  // The box's line breaks are LF; the settings' are CR LF.
  f.text_under_title = FromQt(text_under_title_->toPlainText().replace("\n", "\r\n"));
  f.excluded_folder = FromQt(excluded_folder_->text());
  f.include_images = include_images_->isChecked();
  f.include_frame = include_frame_->isChecked();
  f.include_java = include_java_->isChecked();
  f.include_sound = include_sound_->isChecked();
  f.exclude_folder = exclude_folder_->isChecked();
  return f;
}

// A null name leaves the focus alone, so callers pass the outcome's focus without testing it
// first.
void ParametersForm::Focus(DialogFocus focus) {
  // An option at fault: the button of their window.
  if (const char* control = FocusedControl(focus)) ControlOf<QWidget>(this, control)->setFocus();
}

void ParametersForm::Options() {
  OptionsForm form4(dialog_, ui_, Fields(), this);
  // The whole set of fields is taken, but Fields() overwrites those that have controls here, so in
  // effect only the options change. Nothing is saved yet: they reach dialog_ with the next OK,
  // Apply or close.
  if (form4.exec() == QDialog::Accepted) options_ = form4.fields();
  options_button_->setFocus();
}

void ParametersForm::Ok() {
  DialogOutcome out = dialog_.Ok(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  if (out.start_run) {
    // Set before the run takes over, so that a close from now on is accepted without asking about
    // edits and without calling quit_.
    running_ = true;
    hide();
    start_run_();
  }
}

void ParametersForm::Apply() {
  DialogOutcome out = dialog_.Apply(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  // Read again whatever the outcome, since dialog_ decides both the caption and whether there is
  // something to apply.
  cancel_button_->setText(ToQt(dialog_.CancelCaption()));
  apply_button_->setEnabled(dialog_.apply_enabled());
}

// Does not call QDialog::closeEvent, which would call reject(), and that is close() again here.
void ParametersForm::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->accept();
    return;
  }
  // Edits not saved: the user says whether they are kept.
  const DialogOutcome out = dialog_.Leave(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  if (!out.leave) {
    event->ignore();
    Focus(out.focus);
    return;
  }
  event->accept();
  quit_();
}

}  // namespace quorvo
