/*
 * Builds and runs the modal dialog that collects the settings of an AAVSO report and hands them
 * back as AavsoParams. run asks the state to prepare the defaults, then mirror copies those params
 * into the widgets for the user to edit. Save reads the widgets back through read, passes them to
 * the state and validates them. Only a valid result is kept in accepted_, so run returns params
 * after an accepted close and nothing after Cancel. The dialog holds references to the state and
 * reporter it was built with and uses them for the whole of its life.
 */
#include "ui/AavsoDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zyt {
namespace {

// The filters offered; any other code may be typed.
const char* const kFilters[] = {"V",  "B",  "R",  "I",  "U",  "CV", "CR", "TG",
                                "TB", "TR", "SG", "SR", "SI", "SZ", "SU"};
// The DATE choices, in the order of the standards JD, HJD, BJD.
const TimeStandard kDates[] = {TimeStandard::JdUtc, TimeStandard::HjdUtc, TimeStandard::BjdTdb};

// Creates one of the Report group's named text fields, at least 220 pixels wide.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(220);
    return e;
}

// A channel field; with `none`, 0 shows as "none".
QSpinBox* channelBox(QWidget* parent, const char* name, bool none) {
    auto* b = new QSpinBox(parent);
    b->setObjectName(name);
    // Without none the box starts at 1, so the value channel can never be 0. The maximum is set
    // later by mirror from the table's channel count.
    b->setMinimum(none ? 0 : 1);
    if (none) b->setSpecialValueText("none");
    return b;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
// Surrounding white space is dropped from every text entry, so a field holding only spaces reads
// as empty.
std::string text(const QLineEdit* e) {
    return e->text().trimmed().toStdString();
}

}  // namespace

AavsoWindow::AavsoWindow(State& s, Reporter& rep, QWidget* parent)
    : QDialog(parent), s_(s), rep_(rep) {
    setObjectName("TAavso");
    setWindowTitle(kCaption);

    auto* names = new QGroupBox("Report", this);
    auto* nameForm = new QFormLayout(names);
    obscode_ = lineEdit(names, "EditObscode");
    star_ = lineEdit(names, "EditStar");
    filter_ = new QComboBox(names);
    filter_->setObjectName("ComboFilter");
    filter_->setEditable(true);
    for (const char* f : kFilters) filter_->addItem(f);
    chart_ = lineEdit(names, "EditChart");
    comp_ = lineEdit(names, "EditComp");
    check_ = lineEdit(names, "EditCheck");
    notes_ = lineEdit(names, "EditNotes");
    nameForm->addRow("Observer code:", obscode_);
    nameForm->addRow("Star (STARID):", star_);
    nameForm->addRow("Filter:", filter_);
    nameForm->addRow("Chart:", chart_);
    nameForm->addRow("Comparison star:", comp_);
    nameForm->addRow("Check star:", check_);
    nameForm->addRow("Notes:", notes_);

    auto* values = new QGroupBox("Values", this);
    auto* valueForm = new QFormLayout(values);
    channel_ = channelBox(values, "SpinChannel", false);
    error_ = channelBox(values, "SpinError", true);
    compChannel_ = channelBox(values, "SpinComp", true);
    checkChannel_ = channelBox(values, "SpinCheck", true);
    airmass_ = channelBox(values, "SpinAirmass", true);
    mtype_ = new QComboBox(values);
    mtype_->setObjectName("ComboMtype");
    mtype_->addItems({"STD (standard magnitudes)", "DIF (differential)"});
    ensemble_ = new QCheckBox("Artificial comparison star (ENSEMBLE)", values);
    ensemble_->setObjectName("CheckEnsemble");
    date_ = new QComboBox(values);
    date_->setObjectName("ComboDate");
    date_->addItems({"JD (UTC)", "HJD (UTC)", "BJD (TDB)"});
    valueForm->addRow("Channel:", channel_);
    valueForm->addRow("Error channel:", error_);
    valueForm->addRow("Comparison channel:", compChannel_);
    valueForm->addRow("Check star channel:", checkChannel_);
    valueForm->addRow("Airmass channel:", airmass_);
    valueForm->addRow("Magnitudes:", mtype_);
    valueForm->addRow("", ensemble_);
    valueForm->addRow("Times (DATE):", date_);
    // With an ensemble the comparison star is artificial, so its name and channel are greyed out.
    // mirror repeats this directly because toggled fires only when the checked state actually
    // changes.
    connect(ensemble_, &QCheckBox::toggled, this, [this](bool on) {
        comp_->setEnabled(!on);
        compChannel_->setEnabled(!on);
    });

    auto* ok = new QPushButton("Save...", this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* columns = new QHBoxLayout;
    columns->addWidget(names);
    columns->addWidget(values);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(columns);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &AavsoWindow::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// prepareAavsoDialog runs before aavsoParams is read, so the fields show what it prepared.
// Clearing accepted_ ties the result to this run only.
std::optional<AavsoParams> AavsoWindow::run() {
    prepareAavsoDialog(s_);
    mirror(aavsoParams(s_));
    accepted_.reset();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return accepted_;
}

void AavsoWindow::mirror(const AavsoParams& p) {
    // Every channel box is capped at the table's channel count, at least 1, before the values are
    // set, so QSpinBox clamps an out-of-range stored channel. With 3 channels, a stored channel 5
    // shows as 3.
    const int n = std::max(1, s_.table.nChan);
    for (QSpinBox* b : {channel_, error_, compChannel_, checkChannel_, airmass_}) b->setMaximum(n);
    obscode_->setText(q(p.obscode));
    star_->setText(q(p.star));
    filter_->setCurrentText(q(p.filter));
    chart_->setText(q(p.chart));
    comp_->setText(q(p.comp));
    check_->setText(q(p.check));
    notes_->setText(q(p.notes));
    channel_->setValue(p.channel);
    error_->setValue(p.errorChannel);
    compChannel_->setValue(p.compChannel);
    checkChannel_->setValue(p.checkChannel);
    airmass_->setValue(p.airmassChannel);
    mtype_->setCurrentIndex(p.standard ? 0 : 1);
    ensemble_->setChecked(p.ensemble);
    comp_->setEnabled(!p.ensemble);
    compChannel_->setEnabled(!p.ensemble);
    // Finds p.date's position in kDates, whose order matches the items of date_. A standard not in
    // kDates leaves index 0, JD (UTC).
    int date = 0;
    for (int i = 0; i < 3; ++i)
        if (kDates[i] == p.date) date = i;
    date_->setCurrentIndex(date);
    // Times whose standard is known are reported as what they are.
    date_->setEnabled(s_.timing.standard == TimeStandard::Unknown);
}

// Builds the params from the widgets alone. The filter comes from the editable combo's text, so a
// code outside kFilters is read as typed. Magnitudes index 0 means standard magnitudes.
AavsoParams AavsoWindow::read() const {
    AavsoParams p;
    p.obscode = text(obscode_);
    p.star = text(star_);
    p.filter = filter_->currentText().trimmed().toStdString();
    p.chart = text(chart_);
    p.comp = text(comp_);
    p.check = text(check_);
    p.notes = text(notes_);
    p.channel = channel_->value();
    p.errorChannel = error_->value();
    p.compChannel = compChannel_->value();
    p.checkChannel = checkChannel_->value();
    p.airmassChannel = airmass_->value();
    p.standard = mtype_->currentIndex() == 0;
    p.ensemble = ensemble_->isChecked();
    // currentIndex is -1 only for an empty combo; the max keeps kDates from being indexed at -1.
    p.date = kDates[std::max(0, date_->currentIndex())];
    return p;
}

// The entries go to keepAavsoParams before validation, so wrong ones are passed on as well. A
// non-empty string from validate is the reason they are wrong: the reporter shows it and the
// dialog stays open for a correction.
void AavsoWindow::okClicked() {
    const AavsoParams p = read();
    keepAavsoParams(s_, p);
    if (const std::string why = p.validate(s_); !why.empty()) {
        rep_.message(why);
        return;
    }
    // accepted_ is set only here, so run returns params only after they passed validation.
    accepted_ = p;
    accept();
}

}  // namespace zyt
