/*
 * Builds two modal windows over headless models. LightElementsWindow has three edits keyed by the
 * model's field names. PeriodCorrectionWindow has three numbered edits, a result label and a "use
 * as period" button. Each window copies model state into its widgets in mirror, on construction
 * and on every showing. Widget text goes back into the model only when Ok is pressed. The
 * correction window computes nothing itself: Ok and "use as period" call onCompute and onApply
 * when they are set, then mirror again.
 */
#include "ui/PhaseDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyt {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Puts a label and an edit in one grid row. A given hint becomes the tooltip of both.
QLineEdit* labelledEdit(QWidget* parent, QGridLayout* grid, int row, const char* name,
                        const char* label, const char* hint = nullptr) {
    auto* l = new QLabel(label, parent);
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(160);
    if (hint) {
        e->setToolTip(hint);
        l->setToolTip(hint);
    }
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

// A row of buttons at the right; the first is the default one.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    (*buttons.begin())->setDefault(true);
    return row;
}

}  // namespace

LightElementsWindow::LightElementsWindow(State& s, QWidget* parent) : QDialog(parent), model_(s) {
    setObjectName("TForm17");
    setWindowTitle(LightElementsDialog::kCaption);
    auto* grid = new QGridLayout;
    // The keys are the model's field names, passed to field and setField in mirror and ok.
    edits_["Edit1"] = labelledEdit(this, grid, 0, "Edit1", "Period or (-frequency) P");
    edits_["Edit2"] = labelledEdit(this, grid, 1, "Edit2", "Initial epoch   T0");
    edits_["Edit3"] = labelledEdit(this, grid, 2, "Edit3", "Q", "T_E=T_0+P*E+Q*E^2");
    auto* ok = button(this, "Button1", "OK");
    auto* cancel = button(this, "Button2", "Cancel");
    connect(ok, &QPushButton::clicked, this, &LightElementsWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttonRow({ok, cancel}));
    mirror();
}

bool LightElementsWindow::run() {
    return exec() == QDialog::Accepted;
}

// Overwrites every edit from the model, so text typed but not confirmed with Ok is lost when the
// window is shown again.
void LightElementsWindow::mirror() {
    for (auto& [name, e] : edits_) e->setText(QString::fromStdString(model_.field(name)));
}

void LightElementsWindow::showEvent(QShowEvent* e) {
    mirror();
    QDialog::showEvent(e);
}

void LightElementsWindow::ok() {
    for (auto& [name, e] : edits_) model_.setField(name, e->text().toStdString());
    // The model validates and stores. mirror runs either way, so the fields show the replaced
    // decimal characters even when the input is refused and the dialog stays open.
    const bool stored = model_.ok();
    mirror();  // the fields show the replaced decimal characters
    if (stored) accept();
}

PeriodCorrectionWindow::PeriodCorrectionWindow(State& s, QWidget* parent)
    : QDialog(parent), s_(s), model_(s) {
    setObjectName("TForm26");
    setWindowTitle(PeriodCorrectionDialog::kCaption);
    auto* grid = new QGridLayout;
    // Index 0 of edits_ is unused; 1..3 match model_.field(i).
    edits_[1] = labelledEdit(this, grid, 0, "Edit1", "period");
    edits_[2] = labelledEdit(this, grid, 1, "Edit2", "degree of the polynomial");
    edits_[3] = labelledEdit(this, grid, 2, "Edit3", "degree of the trigonometrical polynomial");
    result_ = new QLabel(this);
    result_->setObjectName("Label4");
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->setMinimumWidth(420);
    auto* ok = button(this, "Button1", "Ok");
    ok->setToolTip("Refine the period on channel 1 of the data");
    apply_ = button(this, "Button3", "use as period");
    apply_->setToolTip("The corrected period becomes the period of the light elements");
    auto* cancel = button(this, "Button2", "Cancel");
    connect(ok, &QPushButton::clicked, this, &PeriodCorrectionWindow::ok);
    // After onApply, mirror refreshes the fields, the result and the button's enabled state from
    // the state.
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (onApply) onApply();
        mirror();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(result_);
    lay->addLayout(buttonRow({ok, apply_, cancel}));
    mirror();
}

void PeriodCorrectionWindow::mirror() {
    for (int i = 1; i <= 3; ++i) edits_[i]->setText(QString::fromStdString(model_.field(i)));
    result_->setText(QString::fromStdString(s_.phase.form26Result));
    // Enabled only while a positive corrected period is stored; a zero or a negative value
    // disables it.
    apply_->setEnabled(s_.phase.correctedPeriod > 0);
}

void PeriodCorrectionWindow::showEvent(QShowEvent* e) {
    // prefill runs before mirror, so each showing starts from the model's prefilled values.
    model_.prefill();
    mirror();
    QDialog::showEvent(e);
}

void PeriodCorrectionWindow::ok() {
    for (int i = 1; i <= 3; ++i) model_.field(i) = edits_[i]->text().toStdString();
    // p is empty when the fields are invalid. Then only mirror runs and onCompute is not called.
    const auto p = model_.ok();
    mirror();
    if (p && onCompute) {
        onCompute(*p);
        // Mirrored again because the computation writes form26Result and correctedPeriod, which
        // the label and the apply button read.
        mirror();
    }
}

}  // namespace zyt
