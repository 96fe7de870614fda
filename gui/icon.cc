/*
 * Paints vector shapes on a transparent pixmap of whatever size is asked, and gathers four sizes
 * into one icon, so that each is drawn from the shapes and not stretched from another.
 */
#include "gui/icon.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvo {

QPixmap ProgramPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The shapes below sit on a 32 by 32 grid. At size 64 the factor is 2, and pen widths double
  // with the coordinates.
  p.scale(size / 32.0, size / 32.0);
  // The page, with its folded corner and lines of text.
  QPainterPath page;
  page.moveTo(5, 2);
  page.lineTo(19, 2);
  page.lineTo(25, 8);
  page.lineTo(25, 29);
  page.lineTo(5, 29);
  page.closeSubpath();
  p.setPen(QPen(QColor("#555555"), 1.2));
  p.setBrush(QColor("#FFFFFF"));
  p.drawPath(page);
  p.setBrush(QColor("#DDDDDD"));
  p.drawPolygon(QPolygonF({QPointF(19, 2), QPointF(19, 8), QPointF(25, 8)}));
  p.setPen(QPen(QColor("#009900"), 1.6));
  // The lines fall at 11, 15, 19 and 23; the last stops at 15.
  for (int y = 11; y <= 23; y += 4) p.drawLine(QPointF(8, y), QPointF(y < 20 ? 21 : 15, y));
  // The magnifying glass.
  p.setPen(QPen(QColor("#AA2222"), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(24, 24), QPointF(30, 30));
  p.setPen(QPen(QColor("#AA2222"), 2.2));
  p.setBrush(QColor(255, 238, 238, 200));
  p.drawEllipse(QPointF(20, 20), 6, 6);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(ProgramPicture(size));
  return icon;
}

}  // namespace quorvo
