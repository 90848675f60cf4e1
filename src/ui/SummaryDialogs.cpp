/*
 * Two modal dialogs for the summary overlays edit parameters that State keeps as text. Each run()
 * fills its fields from the state, or from defaults, and runs the modal loop. It then writes the
 * field texts back whichever way the dialog closed, and returns what Ok accepted. Ok hands the
 * texts to a validator from Summaries. A refusal puts the reason in a red label under the fields
 * and leaves the dialog open; success closes it with accept(). accepted_ is cleared before each
 * exec, so Cancel yields nothing.
 */
#include "ui/SummaryDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyt {
namespace {

// Keys under which RunningMeanDialog keeps its two field texts in State::fields between runs.
constexpr const char* kPointsField = "TForm18.Edit1";
constexpr const char* kIntervalField = "TForm18.Edit2";

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(120);
    return e;
}

// Ok (Button1) and Cancel (Button2) under the fields, and a line for the
// reason of a refusal.
QLabel* addButtons(QDialog* d, QVBoxLayout* v, const std::function<void()>& ok) {
    // The reason label starts hidden; showWhy shows it only while it has text.
    auto* why = new QLabel(d);
    why->setObjectName("whyLabel");
    why->setStyleSheet("color: #b00000");
    why->hide();
    v->addWidget(why);
    auto* row = new QHBoxLayout;
    auto* okButton = new QPushButton("OK", d);
    okButton->setObjectName("Button1");
    okButton->setDefault(true);
    auto* cancel = new QPushButton("Cancel", d);
    cancel->setObjectName("Button2");
    // Ok goes to the caller's callback, not to accept(), so the validator decides whether the
    // dialog closes; Cancel rejects directly.
    QObject::connect(okButton, &QPushButton::clicked, d, ok);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancel);
    v->addLayout(row);
    return why;
}

// An empty text hides the label, so showWhy(why, "") clears a previous refusal.
void showWhy(QLabel* why, const std::string& text) {
    why->setText(QString::fromStdString(text));
    why->setVisible(!text.empty());
}

// A stored empty string is returned as is; only a missing key gives the default.
std::string fieldOr(const State& s, const char* key, const char* dflt) {
    auto it = s.fields.find(key);
    return it == s.fields.end() ? dflt : it->second;
}

}  // namespace

RunningMeanDialog::RunningMeanDialog(State& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("TForm18");
    setWindowTitle("Running mean");
    points_ = edit(this, "Edit1");
    interval_ = edit(this, "Edit2");
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Number of points", points_);
    form->addRow("Maximal interval", interval_);
    v->addLayout(form);
    why_ = addButtons(this, v, [this] { ok(); });
}

std::optional<RunningMeanParams> RunningMeanDialog::run() {
    // On the first run the fields show "8" and "1"; later runs show the last texts typed, even
    // refused or cancelled ones, because the texts are stored after exec whatever the outcome.
    points_->setText(QString::fromStdString(fieldOr(s_, kPointsField, "8")));
    interval_->setText(QString::fromStdString(fieldOr(s_, kIntervalField, "1")));
    showWhy(why_, "");
    // Without this reset, Cancel after an earlier accepted run would return the old parameters
    // again.
    accepted_.reset();
    exec();
    s_.fields[kPointsField] = points_->text().toStdString();
    s_.fields[kIntervalField] = interval_->text().toStdString();
    return accepted_;
}

void RunningMeanDialog::ok() {
    // The interval is held in a local so acceptRunningMean can rewrite it; it goes back into the
    // field even when the input is refused.
    std::string interval = interval_->text().toStdString();
    std::string why;
    accepted_ =
        acceptRunningMean(points_->text().toStdString(), interval, s_.table.decimalSep, &why);
    // The separators were replaced in the field; show them so.
    interval_->setText(QString::fromStdString(interval));
    showWhy(why_, why);
    // On refusal the dialog stays in exec and the person can correct the fields.
    if (accepted_) accept();
}

IntervalsDialog::IntervalsDialog(State& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("TForm22");
    setWindowTitle("Change number of intervals");
    edit_ = edit(this, "Edit1");
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("number of intervals", edit_);
    v->addLayout(form);
    why_ = addButtons(this, v, [this] { ok(); });
}

std::optional<int> IntervalsDialog::run() {
    // Same shape as the running mean dialog, but the text is read and stored through
    // intervalsFieldText and setIntervalsFieldText rather than through a key in fields.
    edit_->setText(QString::fromStdString(intervalsFieldText(s_)));
    showWhy(why_, "");
    accepted_.reset();
    exec();
    setIntervalsFieldText(s_, edit_->text().toStdString());
    return accepted_;
}

void IntervalsDialog::ok() {
    std::string why;
    accepted_ = acceptIntervals(edit_->text().toStdString(), &why);
    showWhy(why_, why);
    if (accepted_) accept();
}

}  // namespace zyt
