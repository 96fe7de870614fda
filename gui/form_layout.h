// A form's window laid out from its description (settings/form_description.h).
#ifndef QUORVO_GUI_FORM_LAYOUT_H_
#define QUORVO_GUI_FORM_LAYOUT_H_

#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/form_description.h"

namespace quorvo {

// Names, titles, sizes and places `window` as `form` says, and makes its
// controls as widgets named after them (a group box holds its own), the Tab
// key going through them in the description's order.
void LayOutForm(QWidget* window, const FormDescription& form);

// The widget of the control named `name` that LayOutForm made.
template <typename Widget>
Widget* ControlOf(const QWidget* window, const char* name) {
  return window->findChild<Widget*>(name);
}

// The help line of a form: it shows the help text of the control under the
// pointer (disabled ones too) or, for the keyboard's user, of the control the
// focus reaches; a control the rules give no text for leaves it as it is.
class HelpLine : public QObject {
 public:
  // `help` gives a control's text (system text) by its name, the form's own
  // name for the form's ground. Follows every control `form` holds now.
  HelpLine(QWidget* form, QLabel* line, std::function<std::optional<std::string>(std::string_view)> help);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The help of the control `w` is, or is part of.
  void ShowFor(QWidget* w);

  QWidget* form_;
  QLabel* line_;
  std::function<std::optional<std::string>(std::string_view)> help_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_FORM_LAYOUT_H_
