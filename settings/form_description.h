// The parameters dialog (Form2), the folder chooser (Form3) and the site's
// options (Form4, opened by the dialog's "Options…" button) described once,
// for every front end to lay itself out from: each control's name, kind,
// caption, place and help text, in the order of the Tab key.
#ifndef QUORVO_SETTINGS_FORM_DESCRIPTION_H_
#define QUORVO_SETTINGS_FORM_DESCRIPTION_H_

#include <span>
#include <string_view>

namespace quorvo {

enum class ControlKind {
  kLabel,          // a caption, wrapped on as many lines as its height holds
  kTextBox,        // one line of text
  kTextArea,       // several lines; Tab leaves it
  kCheckBox,       // a tick box and its caption
  kButton,         // a push button
  kDefaultButton,  // the button Enter presses
  kGroupBox,       // a frame with a caption around the controls it holds
  kPicture,        // the program's picture
  kHelpLine,       // bold red centred text: the help of the control under the pointer
  kDropDownList,   // a list that opens under a box
  kList,           // a list of rows
};

// Places in twips (1,440 to the inch), as the design gives them.
struct TwipsBox {
  int left, top, width, height;
};

struct ControlDescription {
  const char* name;  // the design's name: the widget's objectName, the window's control
  ControlKind kind;
  const char* caption;  // UTF-8; "" for none
  // The group box that holds it, by name; "" for the form itself. The place
  // is from that group box's corner.
  const char* group;
  TwipsBox place;
  // The help line's text when the pointer or the focus is on it, UTF-8;
  // nullptr: the help line keeps what it shows.
  const char* help = nullptr;
  // Whether it takes the focus by the Tab key.
  bool TakesFocus() const {
    return kind != ControlKind::kLabel && kind != ControlKind::kGroupBox && kind != ControlKind::kPicture &&
           kind != ControlKind::kHelpLine;
  }
};

struct FormDescription {
  const char* name;   // the design's name (settings/controls.h)
  const char* title;  // UTF-8
  TwipsBox place;     // on the screen; width and height are the client area's
  const char* help;   // the help line's text over the form's own ground, UTF-8
  // In the order of the Tab key; a group box before the controls it holds.
  std::span<const ControlDescription> controls;

  // The control named `control`; nullptr for none.
  const ControlDescription* Find(std::string_view control) const;
  // The place of `control` from the form's corner: its group box's added.
  TwipsBox PlaceOnForm(const ControlDescription& control) const;
};

const FormDescription& ParametersFormDescription();
const FormDescription& FolderChooserFormDescription();
const FormDescription& OptionsFormDescription();

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_FORM_DESCRIPTION_H_
