#include "gui/parameters_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTimer>

#include "gui/icon.h"
#include "gui/qt_text.h"

namespace quorvo {
namespace {

template <typename W>
W* Place(W* widget, const char* name, QRect twips) {
  widget->setObjectName(name);
  widget->setGeometry(twips);
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, const char* utf8, QRect twips) {
  auto* label = Place(new QLabel(ToQt(Cp1252Literal(utf8)), parent), name, twips);
  label->setWordWrap(true);
  return label;
}

}  // namespace

ParametersForm::ParametersForm(ParametersDialog& dialog, WindowSystem& ui, std::function<std::string()> choose_folder,
                               std::function<void()> start_run, std::function<void()> quit)
    : dialog_(dialog),
      ui_(ui),
      choose_folder_(std::move(choose_folder)),
      start_run_(std::move(start_run)),
      quit_(std::move(quit)) {
  setObjectName("Form2");
  setWindowTitle(ToQt(Cp1252Literal("Paramètres")));
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QRect window = Twips(1710, 1740, 6840, 5565);
  setFixedSize(window.size());
  move(window.topLeft());

  AddPageNameControls();
  AddFolderControls();
  AddHelpAndButtons();
  Connect();
  DialogFields fields;
  Message message;
  if (!dialog_.Load(&fields, &message)) {
    QTimer::singleShot(0, this, [this, message] { ui_.ShowMessage(message.text); });
  }
  SetFields(fields);
}

void ParametersForm::AddPageNameControls() {
  Label(this, "Label4", "Chemin et Nom du répertoire de base", Twips(120, 120, 2895, 255));
  // The box starts after the label so that its whole text shows.
  base_folder_ = Place(new QLineEdit(this), "Text4", Twips(3060, 120, 3340, 285));
  choose_folder_button_ = Place(new QPushButton("...", this), "Command4", Twips(6415, 120, 320, 300));

  auto* frame2 = Place(new QGroupBox(ToQt(Cp1252Literal("Nom des pages de recherche")), this), "Frame2",
                       Twips(120, 480, 6015, 1500));
  Label(frame2, "Label1", "Nouveautés", Twips(120, 360, 1695, 255));
  news_page_ = Place(new QLineEdit(frame2), "Text1", Twips(1920, 360, 1335, 285));
  Label(frame2, "Label2", "Toutes les pages", Twips(120, 720, 1695, 255));
  all_page_ = Place(new QLineEdit(frame2), "Text2", Twips(1920, 720, 1335, 285));
  Label(frame2, "Label3", "Moteur de recherche", Twips(120, 1080, 1695, 255));
  search_page_ = Place(new QLineEdit(frame2), "Text3", Twips(1920, 1080, 1335, 285));
  Label(frame2, "Label5",
        "Par soucis de comptabilité, Les noms de fichiers devraient être écrit en 8.3 et en minuscule",
        Twips(3480, 360, 2295, 975));

  auto* picture = Place(new QLabel(this), "Picture1", Twips(6240, 600, 495, 495));
  picture->setPixmap(ProgramPicture(picture->width()));

  Label(this, "Label6", "Texte facultatif écrit sous le titre", Twips(120, 2040, 1335, 615));
  text_under_title_ = Place(new QPlainTextEdit(this), "Text5", Twips(1680, 2040, 5055, 615));
  text_under_title_->setTabChangesFocus(true);
}

void ParametersForm::AddFolderControls() {
  auto* frame1 =
      Place(new QGroupBox(ToQt(Cp1252Literal("Inclure les répertoires suivants lors de la recherche")), this), "Frame1",
            Twips(120, 2760, 6615, 1215));
  include_images_ = Place(new QCheckBox("images", frame1), "Check1", Twips(240, 360, 975, 255));
  include_java_ = Place(new QCheckBox("java", frame1), "Check3", Twips(1440, 360, 855, 255));
  include_frame_ = Place(new QCheckBox("frame", frame1), "Check2", Twips(240, 720, 975, 255));
  include_sound_ = Place(new QCheckBox("sound", frame1), "Check4", Twips(1440, 720, 855, 255));
  Label(frame1, "Label9",
        "Respectez les majuscules/minuscules lors de la création des répertoires. Le programme ne "
        "pourra pas inclure les fichiers du répertoires IMAGES ou Images par exemple...",
        Twips(2760, 240, 3735, 900));

  exclude_folder_ =
      Place(new QCheckBox(ToQt(Cp1252Literal("Exclure le répertoire suivant lors de la recherche")), this), "Check5",
            Twips(360, 4080, 4095, 255));
  excluded_folder_ = Place(new QLineEdit(this), "Text6", Twips(4560, 4080, 1335, 285));
}

void ParametersForm::AddHelpAndButtons() {
  help_line_ = Place(new QLabel(this), "Aide", Twips(120, 4440, 6615, 615));
  help_line_->setAlignment(Qt::AlignCenter);
  help_line_->setWordWrap(true);
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  font.setBold(true);
  help_line_->setFont(font);
  help_line_->setStyleSheet("color: red;");

  ok_button_ = Place(new QPushButton("OK", this), "Command1", Twips(1440, 5160, 1695, 375));
  cancel_button_ = Place(new QPushButton("Annuler", this), "Command2", Twips(3240, 5160, 1695, 375));
  apply_button_ = Place(new QPushButton("Appliquer", this), "Command3", Twips(5040, 5160, 1695, 375));
  ok_button_->setDefault(true);
  ok_button_->setAutoDefault(true);
  for (QPushButton* b : {cancel_button_, apply_button_, choose_folder_button_}) b->setAutoDefault(false);

  // Tab order follows reading order.
  QWidget* order[] = {base_folder_,      choose_folder_button_, news_page_,    all_page_,      search_page_,
                      text_under_title_, include_images_,       include_java_, include_frame_, include_sound_,
                      exclude_folder_,   excluded_folder_,      ok_button_,    cancel_button_, apply_button_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void ParametersForm::Connect() {
  connect(exclude_folder_, &QCheckBox::toggled, excluded_folder_, &QWidget::setEnabled);
  connect(choose_folder_button_, &QPushButton::clicked, this, [this] {
    std::string chosen = choose_folder_();
    if (!chosen.empty()) base_folder_->setText(ToQt(chosen));
  });
  connect(ok_button_, &QPushButton::clicked, this, &ParametersForm::Ok);
  connect(apply_button_, &QPushButton::clicked, this, &ParametersForm::Apply);
  connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);

  // The help line follows the pointer over every control, disabled ones too.
  setMouseTracking(true);
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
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
  excluded_folder_->setEnabled(f.exclude_folder);
}

DialogFields ParametersForm::Fields() const {
  DialogFields f;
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

void ParametersForm::Focus(DialogFocus focus) {
  switch (focus) {
    case DialogFocus::kUnchanged:
      break;
    case DialogFocus::kBaseFolder:
      base_folder_->setFocus();
      break;
    case DialogFocus::kExcludedFolder:
      excluded_folder_->setFocus();
      break;
    case DialogFocus::kNewsPage:
      news_page_->setFocus();
      break;
    case DialogFocus::kAllPage:
      all_page_->setFocus();
      break;
    case DialogFocus::kSearchPage:
      search_page_->setFocus();
      break;
  }
}

void ParametersForm::Ok() {
  DialogOutcome out = dialog_.Ok(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  if (out.start_run) {
    running_ = true;
    hide();
    start_run_();
  }
}

void ParametersForm::Apply() {
  DialogOutcome out = dialog_.Apply(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  cancel_button_->setText(ToQt(dialog_.CancelCaption()));
  apply_button_->setEnabled(dialog_.apply_enabled());
}

void ParametersForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!running_) quit_();
}

void ParametersForm::ShowHelpFor(QWidget* w) {
  // Up to the first of our controls: the widgets inside a control (a text
  // box's viewport) count as the control.
  while (w != nullptr && w != this && (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))) {
    w = w->parentWidget();
  }
  const std::string name = w == nullptr ? "Form2" : w->objectName().toStdString();
  if (std::optional<std::string> help = ParametersDialog::HelpText(name)) help_line_->setText(ToQt(*help));
}

bool ParametersForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = static_cast<QWidget*>(watched);
    auto* move = static_cast<QMouseEvent*>(event);
    QPoint pos = move->position().toPoint();
    ShowHelpFor(childAt(widget == this ? pos : widget->mapTo(this, pos)));
  } else if (event->type() == QEvent::FocusIn && watched != this) {
    // The keyboard's user reads the help of the control the focus reaches.
    ShowHelpFor(static_cast<QWidget*>(watched));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quorvo
