/*
 * Turns a table of control descriptions into Qt widgets and runs a form's help line. LayOutForm
 * makes and names the widgets and chains their Tab order; the object names are then the link by
 * which ControlOf finds a widget and HelpLine asks for its text. A HelpLine has to be built after
 * the layout, since it attaches itself to the children that exist at that moment.
 */
#include "gui/form_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <string>

#include "gui/icon.h"
#include "gui/qt_text.h"

namespace quorvo {
namespace {

QRect InPixels(const TwipsBox& box) { return Twips(box.left, box.top, box.width, box.height); }

QWidget* Make(const ControlDescription& c, QWidget* parent) {
  const QString caption = ToQt(Cp1252Literal(c.caption));
  switch (c.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(caption, parent);
      label->setWordWrap(true);
      return label;
    }
    case ControlKind::kTextBox:
      return new QLineEdit(parent);
    case ControlKind::kTextArea: {
      auto* area = new QPlainTextEdit(parent);
      // Otherwise Tab would be typed into the text and the keyboard could not leave the box.
      area->setTabChangesFocus(true);
      return area;
    }
    case ControlKind::kCheckBox:
      return new QCheckBox(caption, parent);
    case ControlKind::kButton: {
      auto* button = new QPushButton(caption, parent);
      // In a dialog a push button is auto-default by itself, and would take Enter from the default
      // button while it has the focus.
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::kDefaultButton: {
      auto* button = new QPushButton(caption, parent);
      button->setDefault(true);
      button->setAutoDefault(true);
      return button;
    }
    case ControlKind::kGroupBox:
      return new QGroupBox(caption, parent);
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(ProgramPicture(InPixels(c.place).width()));
      return picture;
    }
    case ControlKind::kHelpLine: {
      auto* line = new QLabel(parent);
      line->setAlignment(Qt::AlignCenter);
      line->setWordWrap(true);
      QFont font("MS Sans Serif");
      font.setPointSizeF(8.25);
      font.setBold(true);
      line->setFont(font);
      line->setStyleSheet("color: red;");
      return line;
    }
    case ControlKind::kDropDownList:
      return new QComboBox(parent);
    case ControlKind::kList:
      return new QListWidget(parent);
  }
  return new QWidget(parent);
}

}  // namespace

void LayOutForm(QWidget* window, const FormDescription& form) {
  window->setObjectName(form.name);
  window->setWindowTitle(ToQt(Cp1252Literal(form.title)));
  const QRect place = InPixels(form.place);
  window->setFixedSize(place.size());
  window->move(place.topLeft());
  std::map<std::string, QWidget*, std::less<>> made;
  QWidget* previous = nullptr;
  for (const ControlDescription& c : form.controls) {
    // A group box must be described before the controls it holds. A group not made yet is not
    // found, and the control then lands on the window, its place counted from the window's corner
    // instead of the box's.
    auto group = made.find(c.group);
    QWidget* widget = Make(c, group != made.end() ? group->second : window);
    widget->setObjectName(c.name);
    widget->setGeometry(InPixels(c.place));
    made.emplace(c.name, widget);
    if (!c.TakesFocus()) continue;
    // Controls that take no focus leave no gap: for A, B, C with B passed over, the call is
    // setTabOrder(A, C).
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

HelpLine::HelpLine(QWidget* form, QLabel* line, std::function<std::optional<std::string>(std::string_view)> help)
    : QObject(form), form_(form), line_(line), help_(std::move(help)) {
  // Without tracking, Qt sends pointer moves only while a button is held down.
  form_->setMouseTracking(true);
  form_->installEventFilter(this);
  for (QWidget* child : form_->findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
}

void HelpLine::ShowFor(QWidget* w) {
  // Up to the first of the form's controls: the widgets inside a control (a
  // text box's viewport) count as the control.
  while (w != nullptr && w != form_ && (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))) {
    w = w->parentWidget();
  }
  const std::string name = w == nullptr ? form_->objectName().toStdString() : w->objectName().toStdString();
  // No value keeps the last help on show, while an empty text clears the line.
  if (std::optional<std::string> help = help_(name)) line_->setText(ToQt(*help));
}

bool HelpLine::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = static_cast<QWidget*>(watched);
    auto* move = static_cast<QMouseEvent*>(event);
    QPoint pos = move->position().toPoint();
    // childAt wants the form's coordinates: (3, 3) in a control placed at (40, 60) on the form
    // becomes (43, 63). It finds disabled controls too, and gives null over the bare form, which
    // ShowFor turns into the form's own name.
    ShowFor(form_->childAt(widget == form_ ? pos : widget->mapTo(form_, pos)));
  } else if (event->type() == QEvent::FocusIn && watched != form_) {
    ShowFor(static_cast<QWidget*>(watched));
  }
  // The base filter returns false, so the control still gets the event; the help line only
  // watches.
  return QObject::eventFilter(watched, event);
}

}  // namespace quorvo
