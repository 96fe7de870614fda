// The program's icon, drawn here: a page under a magnifying glass.
#ifndef QUORVO_GUI_ICON_H_
#define QUORVO_GUI_ICON_H_

#include <QIcon>
#include <QPixmap>

namespace quorvo {

QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

}  // namespace quorvo

#endif  // QUORVO_GUI_ICON_H_
