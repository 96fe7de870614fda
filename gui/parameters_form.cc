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

ParametersForm::ParametersForm(ParametersDialog& dialog, WindowSystem& ui,
                               std::function<std::string()> choose_folder, std::function<void()> start_run,
                               std::function<void()> quit)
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
  Show(dialog_.Load());
  if (!dialog_.load_message().empty()) {
    QTimer::singleShot(0, this, [this] { ui_.ShowMessage(dialog_.load_message()); });
  }
}

void ParametersForm::AddPageNameControls() {
  Label(this, "Label4", "Chemin et Nom du répertoire de base", Twips(120, 120, 2895, 255));
  // The box starts after the label so that its whole text shows.
  text4_ = Place(new QLineEdit(this), "Text4", Twips(3060, 120, 3340, 285));
  command4_ = Place(new QPushButton("...", this), "Command4", Twips(6415, 120, 320, 300));

  auto* frame2 = Place(new QGroupBox(ToQt(Cp1252Literal("Nom des pages de recherche")), this), "Frame2",
                       Twips(120, 480, 6015, 1500));
  Label(frame2, "Label1", "Nouveautés", Twips(120, 360, 1695, 255));
  text1_ = Place(new QLineEdit(frame2), "Text1", Twips(1920, 360, 1335, 285));
  Label(frame2, "Label2", "Toutes les pages", Twips(120, 720, 1695, 255));
  text2_ = Place(new QLineEdit(frame2), "Text2", Twips(1920, 720, 1335, 285));
  Label(frame2, "Label3", "Moteur de recherche", Twips(120, 1080, 1695, 255));
  text3_ = Place(new QLineEdit(frame2), "Text3", Twips(1920, 1080, 1335, 285));
  Label(frame2, "Label5",
        "Par soucis de comptabilité, Les noms de fichiers devraient être écrit en 8.3 et en minuscule",
        Twips(3480, 360, 2295, 975));

  auto* picture = Place(new QLabel(this), "Picture1", Twips(6240, 600, 495, 495));
  picture->setPixmap(ProgramPicture(picture->width()));

  Label(this, "Label6", "Texte facultatif écrit sous le titre", Twips(120, 2040, 1335, 615));
  text5_ = Place(new QPlainTextEdit(this), "Text5", Twips(1680, 2040, 5055, 615));
  text5_->setTabChangesFocus(true);
}

void ParametersForm::AddFolderControls() {
  auto* frame1 = Place(
      new QGroupBox(ToQt(Cp1252Literal("Inclure les répertoires suivants lors de la recherche")), this),
      "Frame1", Twips(120, 2760, 6615, 1215));
  check1_ = Place(new QCheckBox("images", frame1), "Check1", Twips(240, 360, 975, 255));
  check3_ = Place(new QCheckBox("java", frame1), "Check3", Twips(1440, 360, 855, 255));
  check2_ = Place(new QCheckBox("frame", frame1), "Check2", Twips(240, 720, 975, 255));
  check4_ = Place(new QCheckBox("sound", frame1), "Check4", Twips(1440, 720, 855, 255));
  Label(frame1, "Label9",
        "Respectez les majuscules/minuscules lors de la création des répertoires. Le programme ne "
        "pourra pas inclure les fichiers du répertoires IMAGES ou Images par exemple...",
        Twips(2760, 240, 3735, 900));

  check5_ = Place(new QCheckBox(ToQt(Cp1252Literal("Exclure le répertoire suivant lors de la recherche")), this),
                  "Check5", Twips(360, 4080, 4095, 255));
  text6_ = Place(new QLineEdit(this), "Text6", Twips(4560, 4080, 1335, 285));
}

void ParametersForm::AddHelpAndButtons() {
  aide_ = Place(new QLabel(this), "Aide", Twips(120, 4440, 6615, 615));
  aide_->setAlignment(Qt::AlignCenter);
  aide_->setWordWrap(true);
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  font.setBold(true);
  aide_->setFont(font);
  aide_->setStyleSheet("color: red;");

  command1_ = Place(new QPushButton("OK", this), "Command1", Twips(1440, 5160, 1695, 375));
  command2_ = Place(new QPushButton("Annuler", this), "Command2", Twips(3240, 5160, 1695, 375));
  command3_ = Place(new QPushButton("Appliquer", this), "Command3", Twips(5040, 5160, 1695, 375));
  command1_->setDefault(true);
  command1_->setAutoDefault(true);
  for (QPushButton* b : {command2_, command3_, command4_}) b->setAutoDefault(false);

  // Tab order follows reading order.
  QWidget* order[] = {text4_, command4_, text1_, text2_, text3_, text5_, check1_, check3_,
                      check2_, check4_, check5_, text6_, command1_, command2_, command3_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void ParametersForm::Connect() {
  connect(check5_, &QCheckBox::toggled, text6_, &QWidget::setEnabled);
  connect(command4_, &QPushButton::clicked, this, [this] {
    std::string chosen = choose_folder_();
    if (!chosen.empty()) text4_->setText(ToQt(chosen));
  });
  connect(command1_, &QPushButton::clicked, this, &ParametersForm::Ok);
  connect(command3_, &QPushButton::clicked, this, &ParametersForm::Apply);
  connect(command2_, &QPushButton::clicked, this, &QWidget::close);

  // The help line follows the pointer over every control, disabled ones too.
  setMouseTracking(true);
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
}

void ParametersForm::Show(const DialogFields& f) {
  text1_->setText(ToQt(f.text1));
  text2_->setText(ToQt(f.text2));
  text3_->setText(ToQt(f.text3));
  text4_->setText(ToQt(f.text4));
  text5_->setPlainText(ToQt(f.text5));
  text6_->setText(ToQt(f.text6));
  check1_->setChecked(f.check1);
  check2_->setChecked(f.check2);
  check3_->setChecked(f.check3);
  check4_->setChecked(f.check4);
  check5_->setChecked(f.check5);
  text6_->setEnabled(f.check5);
}

DialogFields ParametersForm::Fields() const {
  DialogFields f;
  f.text1 = FromQt(text1_->text());
  f.text2 = FromQt(text2_->text());
  f.text3 = FromQt(text3_->text());
  f.text4 = FromQt(text4_->text());
  // The box's line breaks are LF; the settings' are CR LF.
  f.text5 = FromQt(text5_->toPlainText().replace("\n", "\r\n"));
  f.text6 = FromQt(text6_->text());
  f.check1 = check1_->isChecked();
  f.check2 = check2_->isChecked();
  f.check3 = check3_->isChecked();
  f.check4 = check4_->isChecked();
  f.check5 = check5_->isChecked();
  return f;
}

void ParametersForm::Focus(DialogFocus focus) {
  if (focus == DialogFocus::kText4) text4_->setFocus();
  if (focus == DialogFocus::kText6) text6_->setFocus();
}

void ParametersForm::Ok() {
  DialogOutcome out = dialog_.Ok(Fields());
  if (!out.message.empty()) ui_.ShowMessage(out.message);
  Focus(out.focus);
  if (out.start_run) {
    running_ = true;
    hide();
    start_run_();
  }
}

void ParametersForm::Apply() {
  DialogOutcome out = dialog_.Apply(Fields());
  if (!out.message.empty()) ui_.ShowMessage(out.message);
  Focus(out.focus);
  command2_->setText(ToQt(dialog_.CancelCaption()));
  command3_->setEnabled(dialog_.apply_enabled());
}

void ParametersForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!running_) quit_();
}

void ParametersForm::ShowHelpAt(QPoint pos) {
  QWidget* w = childAt(pos);
  // Up to the first of our controls: the widgets inside a control (a text
  // box's viewport) count as the control.
  while (w != nullptr && w != this &&
         (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))) {
    w = w->parentWidget();
  }
  const std::string name = w == nullptr ? "Form2" : w->objectName().toStdString();
  if (std::optional<std::string> help = ParametersDialog::HelpText(name)) aide_->setText(ToQt(*help));
}

bool ParametersForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = static_cast<QWidget*>(watched);
    auto* move = static_cast<QMouseEvent*>(event);
    QPoint pos = move->position().toPoint();
    ShowHelpAt(widget == this ? pos : widget->mapTo(this, pos));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quorvo
