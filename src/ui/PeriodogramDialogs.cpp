/*
 * Builds the periodogram parameter window as a view over the PeriodogramDialog model. Widget edits
 * are pushed into the model, and the model reruns its grid check and rebuilds its texts. mirror
 * then copies every field, memo line, box state, label and the OK state back into the widgets. The
 * mirroring_ flag stops mirror's own writes from re-entering the edit handlers. run shows the
 * dialog modally and calls the model's cancel on any close but OK. showEvent activates the model
 * and reruns the check before each showing.
 */
#include "ui/PeriodogramDialogs.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zyt {
namespace {

// The edit's object name is also the key the model uses in setField and field.
struct FieldSpec {
    const char* edit;
    const char* label;
    const char* labelName;
};
constexpr FieldSpec kFields[] = {{"Edit1", "Minimal period", "Label1"},
                                 {"Edit2", "Maximal period", "Label2"},
                                 {"Edit3", "degree of the polynomial trend", "Label3"},
                                 {"Edit4", "degree of the trigonometric polynomial", "Label4"},
                                 {"Edit5", "Number of test frequences", "Label5"}};

// Index 0 is unused, so caption b belongs to CheckBox b, as in boxes_.
constexpr const char* kBoxCaptions[5] = {nullptr, "Batch mode", "used sigma", "for all channels",
                                         "Lafler-Kinman-Kholopov"};

}  // namespace

PeriodogramWindow::PeriodogramWindow(State& s, Reporter& rep, QWidget* parent)
    : QDialog(parent), model_(s), rep_(rep) {
    setObjectName("TForm24");
    setWindowTitle(PeriodogramDialog::kCaption);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const FieldSpec& f : kFields) {
        auto* l = new QLabel(f.label, this);
        l->setObjectName(f.labelName);
        auto* e = new QLineEdit(this);
        e->setObjectName(f.edit);
        e->setMaximumWidth(120);
        // The map key links each widget to its model field, both here and in mirror.
        edits_[f.edit] = e;
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row++, 1);
        connect(e, &QLineEdit::textEdited, this, &PeriodogramWindow::fieldsChanged);
    }
    label8_ = new QLabel(this);
    label8_->setObjectName("Label8");
    label6_ = new QLabel(this);
    label6_->setObjectName("Label6");
    label6_->setToolTip(
        "D: the phase step of the highest harmonic between neighbouring test "
        "frequencies over the time span, in cycles");
    label7_ = new QLabel(this);
    label7_->setObjectName("Label7");
    label7_->setStyleSheet("color: red");
    label7_->setWordWrap(true);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setToolTip("Batch mode: one night a line, its base name and its duration");
    memo_->setMinimumHeight(90);
    // textChanged also fires on mirror's setPlainText, so the flag keeps that rewrite from going
    // back into the model. Splitting on newline gives one string per line, and an empty memo gives
    // one empty line.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (mirroring_) return;
        std::vector<std::string> lines;
        for (const QString& l : memo_->toPlainText().split('\n')) lines.push_back(l.toStdString());
        model_.setMemo(std::move(lines));
    });

    auto* boxes = new QGridLayout;
    for (int b = 1; b <= 4; ++b) {
        boxes_[b] = new QCheckBox(kBoxCaptions[b], this);
        boxes_[b]->setObjectName(QString("CheckBox%1").arg(b));
        boxes->addWidget(boxes_[b], (b - 1) / 2, (b - 1) % 2);
    }
    // Batch mode goes through fieldsChanged so the grid check reruns. Boxes 2 and 3 only store
    // their state and mirror.
    connect(boxes_[1], &QCheckBox::clicked, this, [this](bool on) {
        model_.setChecked(1, on);
        fieldsChanged();
    });
    for (int b : {2, 3})
        connect(boxes_[b], &QCheckBox::clicked, this, [this, b](bool on) {
            model_.setChecked(b, on);
            mirror();
        });
    // The clicked state is not passed on: clickLkk decides it and may report through rep_. mirror
    // then sets the box to what the model holds.
    connect(boxes_[4], &QCheckBox::clicked, this, [this] {
        model_.clickLkk(rep_);
        mirror();
    });

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("Button1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button2");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(label8_);
    lay->addWidget(label6_);
    lay->addWidget(label7_);
    lay->addWidget(memo_, 1);
    lay->addLayout(boxes);
    lay->addLayout(buttons);
    // Fills the widgets from the model's state at construction; showEvent repeats this on each
    // showing.
    mirror();
}

bool PeriodogramWindow::run() {
    // Escape and the close box also land here, so the model is cancelled on every close except OK.
    if (exec() == QDialog::Accepted) return true;
    model_.cancel();
    return false;
}

void PeriodogramWindow::showEvent(QShowEvent* e) {
    // Activate, then check, then mirror: the labels and the OK state are current before the dialog
    // appears.
    model_.activate();
    model_.dPhi(rep_);
    mirror();
    QDialog::showEvent(e);
}

// Every edit (and "Batch mode") runs the grid check; the fields then show
// the decimal character it put in.
void PeriodogramWindow::fieldsChanged() {
    // All five fields are sent each time, not just the edited one.
    if (mirroring_) return;
    for (const FieldSpec& f : kFields)
        model_.setField(f.edit, edits_[f.edit]->text().toStdString());
    model_.dPhi(rep_);
    mirror();
}

void PeriodogramWindow::mirror() {
    mirroring_ = true;
    for (const FieldSpec& f : kFields) {
        QLineEdit* e = edits_[f.edit];
        const QString text = QString::fromStdString(model_.field(f.edit));
        if (e->text() != text) {
            // The caret position is kept so that a rewrite by the model, such as a replaced
            // decimal character, does not jump the caret to the end while typing.
            const int at = e->cursorPosition();
            e->setText(text);
            e->setCursorPosition(at);
        }
    }
    QString memo;
    for (std::size_t i = 0; i < model_.memo().size(); ++i)
        memo += (i ? "\n" : "") + QString::fromStdString(model_.memo()[i]);
    // Compared first, so setPlainText, which resets the cursor, runs only when the model changed
    // the lines.
    if (memo_->toPlainText() != memo) memo_->setPlainText(memo);
    for (int b = 1; b <= 4; ++b) {
        boxes_[b]->setEnabled(model_.enabled(b));
        // setChecked does not emit clicked, so the box handlers are not re-run from here.
        boxes_[b]->setChecked(model_.checked(b));
    }
    label6_->setText(QString::fromStdString(model_.label6()));
    label7_->setText(QString::fromStdString(model_.label7()));
    label8_->setText(QString::fromStdString(model_.label8()));
    ok_->setEnabled(model_.okEnabled());
    mirroring_ = false;
}

}  // namespace zyt
