#include "ui/DragLabel.h"

#include <QMouseEvent>

namespace zyt {

void DragLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onDragStart) onDragStart();
}

// The dragged caption's top left corner follows the pointer over the plot.
void DragLabel::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    QWidget* plot = parentWidget();
    const QPoint p = mapToParent(e->position().toPoint());
    if (plot && plot->rect().contains(p)) move(p);
}

}  // namespace zyt
