// The main window's parts: the tool bar Panel1 with the channel selector,
// the plot Image1 with its caption labels, and the status panel Panel2.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "edit/Mouse.h"
#include "ui/MainWindow.h"
#include "ui/PlotWidget.h"

namespace zyt {

// Lays out the central widget from top to bottom: tool bar, plot and status panel. The plot gets
// stretch 1 and so takes all the spare height.
void MainWindow::buildPanels() {
    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    panel1_ = new QFrame(central);
    panel1_->setObjectName("Panel1");
    panel1_->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(panel1_);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    lay->addWidget(panel1_);

    image1_ = new PlotWidget(central);
    image1_->onResize = [this](int w, int h) { plotResized(w, h); };
    image1_->setMouseTracking(true);
    // Adapts a mouse function of the state to the plot's callbacks. Qt modifiers become
    // MouseButtons, and the call runs inside runGuarded.
    auto mouse = [this](Effects (*f)(State&, int, int, MouseButtons)) {
        return [this, f](int x, int y, Qt::KeyboardModifiers m, bool left) {
            runGuarded([&] {
                MouseButtons b{(m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0, left};
                applyEffects(f(s_, x, y, b));
                const MouseState& ms = s_.mouse;
                // The rubber band shows while the state reports it shown and either a selection is
                // ready or Alt is held with the left button. normalized() keeps a drag toward the
                // upper left valid.
                image1_->setBand(ms.bandShown && (ms.selectionReady || (b.alt && left)),
                                 QRect(QPoint(ms.fixedX, ms.fixedY), QPoint(ms.movingX, ms.movingY))
                                     .normalized());
            });
        };
    };
    image1_->onPress = mouse(mousePress);
    image1_->onMove = mouse(mouseMove);
    image1_->onRelease = mouse(mouseRelease);
    lay->addWidget(image1_, 1);

    panel2_ = new QFrame(central);
    panel2_->setObjectName("Panel2");
    panel2_->setFrameShape(QFrame::StyledPanel);
    auto* status = new QHBoxLayout(panel2_);
    status->setContentsMargins(6, 2, 6, 2);
    auto makeLabel = [&](const char* name, int stretch) {
        auto* l = new QLabel(panel2_);
        l->setObjectName(name);
        status->addWidget(l, stretch);
        return l;
    };
    label1_ = makeLabel("Label1", 0);
    label2_ = makeLabel("Label2", 0);
    label4_ = makeLabel("Label4", 1);
    // Stretch factors 1 and 3 give label8 three times label4's share of spare width, while Label1
    // and Label2 stay at their natural size.
    label8_ = makeLabel("Label8", 3);
    lay->addWidget(panel2_);
    setCentralWidget(central);

    auto makeCaption = [&](const char* name, const QString& text) {
        auto* l = new DragLabel(text, image1_);
        l->setObjectName(name);
        l->setCursor(Qt::SizeAllCursor);
        // The digit at index 5 of the name gives the caption's number, for example "Label6" gives
        // 6, and the state records it when a drag starts.
        const int number = name[5] - '0';
        l->onDragStart = [this, number] { s_.mouse.draggedLabel = number; };
        l->hide();
        return l;
    };
    label5_ = makeCaption("Label5", "");
    label6_ = makeCaption("Label6", "m");
    label7_ = makeCaption("Label7", "Time");
}

void MainWindow::buildSpinButton() {
    auto* bar = static_cast<QHBoxLayout*>(panel1_->layout());
    spin_ = new QSpinBox(panel1_);
    spin_->setObjectName("spinedit1");
    // The box only displays the count. The separate arrow buttons below change it through the
    // handlers.
    spin_->setReadOnly(true);
    spin_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin_->setMinimum(1);
    spin_->setMaximum(1);
    spin_->setToolTip("Channels shown");
    bar->addSpacing(12);
    bar->addWidget(spin_);
    auto* spinButton = new QWidget(panel1_);
    spinButton->setObjectName("SpinButton1");
    auto* sl = new QVBoxLayout(spinButton);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    auto* up = new QToolButton(spinButton);
    up->setObjectName("SpinButton1Up");
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(18, 11);
    up->setToolTip("More channels");
    auto* down = new QToolButton(spinButton);
    down->setObjectName("SpinButton1Down");
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(18, 11);
    down->setToolTip("Fewer channels");
    sl->addWidget(up);
    sl->addWidget(down);
    connect(up, &QToolButton::clicked, this, &MainWindow::SpinButton1UpClick);
    connect(down, &QToolButton::clicked, this, &MainWindow::SpinButton1DownClick);
    bar->addWidget(spinButton);
    // The final stretch keeps the tool buttons and selector packed to the left.
    bar->addStretch(1);
}

}  // namespace zyt
