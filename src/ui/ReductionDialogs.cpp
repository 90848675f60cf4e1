/*
 * Qt front end of the comparison-star dialog. mirror copies the caption, the star limit, the shown
 * star number, the magnitude text and the sign convention from State into the widgets. run shows
 * the dialog modally. OK hands the widget values to comparisonDialogOk and keeps the resulting
 * Effects for run to return.
 */
#include "ui/ReductionDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "io/NumberParse.h"
#include "reduction/ComparisonDialog.h"

namespace zyt {

ComparisonStarDialog::ComparisonStarDialog(State& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("TForm16");
    setWindowTitle(kChooseComparisonCaption);
    star_ = new QSpinBox(this);
    star_->setObjectName("SpinEdit1");
    // These starting range and value are replaced by mirror on every run.
    star_->setRange(1, 1000);
    star_->setValue(2);
    magnitude_ = new QLineEdit("0", this);
    magnitude_->setObjectName("Edit2");
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->addItem(kMagnitudeItem);
    combo_->addItem(kReversedItem);
    combo_->setToolTip("Sign convention of the data: reversed magnitudes are negated on OK");

    auto* form = new QFormLayout;
    auto* starLabel = new QLabel("Number of comparison star", this);
    starLabel->setObjectName("Label1");
    auto* magLabel = new QLabel("Magnitude of the comparison star", this);
    magLabel->setObjectName("Label2");
    form->addRow(starLabel, star_);
    form->addRow(magLabel, magnitude_);
    form->addRow(combo_);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button2");
    connect(ok, &QPushButton::clicked, this, &ComparisonStarDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
}

void ComparisonStarDialog::mirror() {
    setWindowTitle(QString::fromStdString(s_.comp.dialogCaption));
    // The limit is at least 1, so a dialogMax of zero or less still leaves star 1 valid.
    star_->setRange(1, std::max(s_.comp.dialogMax, 1));
    // The kept field text wins when it parses as an integer; otherwise compChan is shown. For
    // example, "3" shows 3 and an empty text shows compChan. setValue clamps the value to the
    // range.
    const auto shown = parseInteger(s_.fields["TForm16.SpinEdit1"]);
    star_->setValue(int(shown ? *shown : s_.red.compChan));
    magnitude_->setText(QString::fromStdString(s_.fields["TForm16.Edit2"]));
    combo_->setCurrentIndex(s_.comp.reversed ? 1 : 0);
}

std::optional<Effects> ComparisonStarDialog::run() {
    mirror();
    // Cleared so that a run ending in Cancel never keeps the Effects of an earlier OK.
    okEffects_ = kNothing;
    if (exec() != QDialog::Accepted) return std::nullopt;
    return okEffects_;
}

void ComparisonStarDialog::ok() {
    ComparisonAnswer a;
    a.star = star_->value();
    a.magnitude = magnitude_->text().toStdString();
    // Index 1 is the reversed item added in the constructor.
    a.reversed = combo_->currentIndex() == 1;
    okEffects_ = comparisonDialogOk(s_, a);
    // Before closing, shows what comparisonDialogOk left in State.
    mirror();
    accept();
}

}  // namespace zyt
