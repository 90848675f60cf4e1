#pragma once
// A caption of the plot (Label5, Label6, Label7) that the mouse drags.
#include <QLabel>
#include <functional>

namespace zyt {

// A caption label that the mouse can drag over the plot.
class DragLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    std::function<void()> onDragStart;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace zyt
