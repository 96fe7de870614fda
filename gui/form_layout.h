// A form's window laid out from its description (settings/form_description.h).
#ifndef QUORVO_GUI_FORM_LAYOUT_H_
#define QUORVO_GUI_FORM_LAYOUT_H_

#include <QWidget>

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

}  // namespace quorvo

#endif  // QUORVO_GUI_FORM_LAYOUT_H_
