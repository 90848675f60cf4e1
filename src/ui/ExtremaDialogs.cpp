/*
 * Builds the non-modal, always-on-top window whose widgets mirror State::extrema. Every user
 * action goes through run: copyIntoState writes the widgets into the state, then the handler runs,
 * then mirror writes the state back and refreshes the table. mirroring_ is true during mirror, so
 * the change signals that setValue and setChecked emit do not start the method handler again.
 */
#include "ui/ExtremaDialogs.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "fit/Extrema.h"

namespace zyt {

ExtremaWindow::ExtremaWindow(State& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("TForm11");
    setWindowTitle("Choose best local fit");
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* methodBox = new QVBoxLayout;
    spin_ = new QSpinBox(this);
    spin_->setObjectName("SpinEdit1");
    // QSpinBox clamps values to this range, so mirror also clamps an out-of-range spinEdit1.
    spin_->setRange(kExtremaMinDegree, kExtremaMaxDegree);
    spin_->setToolTip("Degree of the polynomial for \"Fixed order\"");
    for (const LocalFitMethodSpec& m : localFitMethods()) {
        auto* r = new QRadioButton(m.caption, this);
        r->setObjectName(m.objectName);
        methods_.push_back(r);
        auto* row = new QHBoxLayout;
        row->addWidget(r);
        // Only the FixedOrder row carries the spin box.
        if (m.id == LocalFitMethod::FixedOrder) row->addWidget(spin_);
        row->addStretch(1);
        methodBox->addLayout(row);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button turned off as well as the one turned on. Reacting only
            // to on runs the handler once per change of method.
            if (on && !mirroring_) run(onMethodChanged);
        });
    }
    connect(spin_, &QSpinBox::valueChanged, this, [this](int) {
        if (!mirroring_) run(onMethodChanged);
    });

    auto* fields = new QGridLayout;
    auto edit = [&](const char* name, const char* label, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMinimumWidth(150);
        fields->addWidget(new QLabel(label, this), row, 0);
        fields->addWidget(e, row, 1);
        return e;
    };
    // The epoch goes to Edit2 and the period to Edit1, matching edit2 and edit1 in copyIntoState.
    epoch_ = edit("Edit2", "epoch", 0);
    period_ = edit("Edit1", "period", 1);
    write_ = new QCheckBox("write to file", this);
    write_->setObjectName("CheckBox1");
    phases_ = new QCheckBox("show phases", this);
    phases_->setObjectName("CheckBox2");
    fields->addWidget(write_, 0, 2);
    fields->addWidget(phases_, 1, 2);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fm(memo_->font());
    // The fixed font makes every character equally wide, so the memo fits 82 columns of table plus
    // 30 pixels of margin, and is 16 lines high.
    memo_->setMinimumSize(fm.horizontalAdvance(QString(82, QChar('0'))) + 30,
                          fm.lineSpacing() * 16);

    auto stepButton = [&](const char* name, const char* text, const char* label, int dir) {
        auto* col = new QVBoxLayout;
        auto* l = new QLabel(label, this);
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, dir] {
            run([this, dir] {
                // onStep is read at click time, so it may be assigned after the window is built.
                if (onStep) onStep(dir);
            });
        });
        col->addWidget(l, 0, Qt::AlignHCenter);
        col->addWidget(b);
        return col;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(stepButton("Button2", "<-----", "<-- previous interval", -1));
    buttons->addLayout(stepButton("Button3", "------>", "next interval -->", +1));
    auto plain = [&](const char* name, const char* text, std::function<void()>* what) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // The handler is reached through a pointer to the member and read when the button is
        // clicked, so later assignments take effect. run skips an empty handler.
        connect(b, &QPushButton::clicked, this, [this, what] { run(*what); });
        buttons->addWidget(b, 0, Qt::AlignBottom);
        return b;
    };
    plain("Button5", "for all extrema", &onForAll);
    plain("Button4", "save ephemeris", &onSaveEphemeris)
        ->setToolTip("Write the light elements and the last extremum to the ephemeris file");
    buttons->addStretch(1);
    // Placed after the stretch, OK sits at the right end of the row.
    plain("Button1", "OK", &onOk);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addLayout(methodBox);
    top->addSpacing(12);
    top->addLayout(fields);
    lay->addLayout(top);
    lay->addWidget(memo_, 1);
    lay->addLayout(buttons);
    // The window opens showing the values already in the state.
    mirror();
}

void ExtremaWindow::run(const std::function<void()>& f) {
    // Copying first lets the handler see the current edits. Mirroring afterwards shows whatever
    // the handler changed.
    copyIntoState();
    if (f) f();
    mirror();
}

void ExtremaWindow::copyIntoState() {
    ExtremaState& e = s_.extrema;
    e.spinEdit1 = spin_->value();
    for (std::size_t i = 0; i < methods_.size(); ++i)
        if (methods_[i]->isChecked()) e.method = localFitMethods()[i].id;
    e.edit2 = epoch_->text().toStdString();
    e.edit1 = period_->text().toStdString();
    e.checkBox1 = write_->isChecked();
    e.checkBox2 = phases_->isChecked();
}

void ExtremaWindow::mirror() {
    const ExtremaState& e = s_.extrema;
    mirroring_ = true;
    spin_->setValue(e.spinEdit1);
    for (std::size_t i = 0; i < methods_.size(); ++i)
        methods_[i]->setChecked(localFitMethods()[i].id == e.method);
    epoch_->setText(QString::fromStdString(e.edit2));
    period_->setText(QString::fromStdString(e.edit1));
    write_->setChecked(e.checkBox1);
    phases_->setChecked(e.checkBox2);
    QString text;
    // Each memo line gets a trailing newline, so three lines give three newlines.
    for (const std::string& l : e.memo1) text += QString::fromStdString(l) + '\n';
    // The text is replaced only when it differs. This keeps the scroll position when nothing
    // changed, and jumps to the newest lines when something did.
    if (memo_->toPlainText() != text) {
        memo_->setPlainText(text);
        memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
    }
    mirroring_ = false;
}

}  // namespace zyt
