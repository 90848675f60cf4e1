/*
 * Two modal dialogs that put widgets in front of model objects: BaryWindow over a BaryDialog model
 * for the barycentric correction, and AirmassWindow over an AirmassDialog model for the star's and
 * telescope's coordinates. Each button handler follows one order: copy the widgets into the model,
 * call the model, then mirror the model back into the widgets. The model therefore holds the
 * values, and its own changes become visible. BaryWindow also writes the correction mode and input
 * standard straight into the state's timing, and resolves object names through a replaceable fetch
 * function.
 */
#include "ui/CorrectionDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "net/ResolverRequest.h"
#include "reduction/TimeStandardCommand.h"

namespace zyt {
namespace {

QLineEdit* edit(QWidget* parent, const QString& name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(width);
    return e;
}

// Buttons made here never become default by taking focus, so Enter presses only a button made
// default explicitly with setDefault.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

BaryWindow::BaryWindow(State& s, Reporter& rep, QWidget* parent)
    : QDialog(parent), model_(s), s_(s), rep_(rep) {
    setObjectName("Tbary");
    setToolTip("Input coordinates for the barycentric correction");
    // fetch is a public member, so another function can be put in its place before Resolve is
    // pressed. By default it asks the resolver for the URL and reports through this dialog's
    // reporter.
    fetch = [this](const std::string& url) { return fetchResolverAnswer(url, &rep_); };

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Object Name:", this), 0, 0);
    edObj_ = edit(this, "edObj", 220);
    grid->addWidget(edObj_, 0, 1, 1, 3);
    auto* resolve = button(this, "ResolveBTN", "Resolve");
    grid->addWidget(resolve, 0, 4);

    grid->addWidget(new QLabel("Coordinates:", this), 1, 0);
    coorded_ = edit(this, "coorded", 220);
    grid->addWidget(coorded_, 1, 1, 1, 3);
    auto* split = button(this, "splitLine", ">>");
    grid->addWidget(split, 1, 4);
    auto* hint = new QLabel("hh mm ss.ss+dd mm ss.ss", this);
    hint->setEnabled(false);
    grid->addWidget(hint, 2, 1, 1, 3);

    // Six coordinate boxes numbered 1 to 6, so index 0 of edits_ is never used. Row 0 holds R.A.
    // in boxes 1..3 and row 1 holds Dec. in 4..6; for row 1, column 2, n = 3*1+2 = 5, named Edit5.
    const char* rows[2] = {"R.A.=", "Dec.="};
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(rows[row], this), 3 + row, 0);
        for (int i = 1; i <= 3; ++i) {
            const int n = 3 * row + i;
            edits_[n] = edit(this, QString("Edit%1").arg(n), 60);
            grid->addWidget(edits_[n], 3 + row, i);
        }
    }
    label3_ = new QLabel(this);
    label3_->setObjectName("Label3");
    label4_ = new QLabel(this);
    label4_->setObjectName("Label4");
    grid->addWidget(label3_, 3, 4);
    grid->addWidget(label4_, 4, 4);

    // The correction: the light time as always, or a precise time standard
    // from the standard the times are in.
    mode_ = new QComboBox(this);
    mode_->setObjectName("ComboBox1");
    for (const char* item : kBaryModeItems) mode_->addItem(item);
    input_ = new QComboBox(this);
    input_->setObjectName("ComboBox2");
    for (const char* item : kInputStandardItems) input_->addItem(item);
    auto* standards = new QGridLayout;
    standards->addWidget(new QLabel("Correction:", this), 0, 0);
    standards->addWidget(mode_, 0, 1);
    standards->addWidget(new QLabel("Times in the table:", this), 1, 0);
    standards->addWidget(input_, 1, 1);
    standards->setColumnStretch(2, 1);

    back_ = new QCheckBox("Bary => Geocentric", this);
    back_->setObjectName("CheckBox1");
    auto* ok = button(this, "Button1", "OK");
    auto* cancel = button(this, "Button2", "Cancel");
    cancel->setDefault(true);  // Enter cancels
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(standards);
    lay->addLayout(buttons);

    connect(mode_, &QComboBox::currentIndexChanged, this, &BaryWindow::modeChanged);
    connect(resolve, &QPushButton::clicked, this, &BaryWindow::resolveClicked);
    connect(split, &QPushButton::clicked, this, &BaryWindow::splitClicked);
    connect(ok, &QPushButton::clicked, this, &BaryWindow::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Filled here once from the model, and again on every show.
    mirror();
}

bool BaryWindow::run() {
    prepareBaryDialog(s_);
    return exec() == QDialog::Accepted;
}

// Only light-time mode uses the back-conversion checkbox; every other mode uses the input standard
// instead.
void BaryWindow::modeChanged() {
    const bool lightTime = mode_->currentIndex() == int(BaryMode::LightTime);
    back_->setEnabled(lightTime);
    input_->setEnabled(!lightTime);
}

void BaryWindow::mirror() {
    const BaryFields& f = model_.fields();
    setWindowTitle(q(f.caption));
    edObj_->setText(q(f.edObj));
    coorded_->setText(q(f.coorded));
    for (int i = 1; i <= 6; ++i) edits_[i]->setText(q(f.edit[std::size_t(i)]));
    label3_->setText(q(f.label3));
    label4_->setText(q(f.label4));
    back_->setChecked(f.checkBox1);
    // The combo index and the BaryMode value are used interchangeably, so kBaryModeItems must stay
    // in BaryMode order.
    mode_->setCurrentIndex(int(s_.timing.baryMode));
    input_->setCurrentIndex(inputStandardIndex(s_.timing.baryInput));
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, which
    // would leave the enabled states stale.
    modeChanged();
}

void BaryWindow::copyIntoModel() {
    BaryFields& f = model_.fields();
    f.edObj = edObj_->text().toStdString();
    f.coorded = coorded_->text().toStdString();
    for (int i = 1; i <= 6; ++i) f.edit[std::size_t(i)] = edits_[i]->text().toStdString();
    f.checkBox1 = back_->isChecked();
    s_.timing.baryMode = BaryMode(mode_->currentIndex());
    // kInputStandards is indexed with the combo position, so it must list the standards in the
    // order of kInputStandardItems.
    s_.timing.baryInput = kInputStandards[input_->currentIndex()];
}

// mirror runs on every show so the fields reflect model changes made since the dialog was last
// open. The dialog is then centred on the primary screen's free area, when there is a primary
// screen.
void BaryWindow::showEvent(QShowEvent* e) {
    mirror();
    if (QScreen* sc = QGuiApplication::primaryScreen())
        move(sc->availableGeometry().center() - rect().center());
    edObj_->setFocus();
    QDialog::showEvent(e);
}

// The model decides what a double click does; only its caption is read back.
void BaryWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    model_.doubleClick();
    setWindowTitle(q(model_.fields().caption));
    QDialog::mouseDoubleClickEvent(e);
}

void BaryWindow::splitClicked() {
    copyIntoModel();
    model_.split();
    mirror();
}

// The fields are mirrored first so the model's changes are visible while the dialog stays open.
// The message is shown whether or not the model accepted.
void BaryWindow::okClicked() {
    copyIntoModel();
    const BaryDialog::OkResult r = model_.ok();
    mirror();
    rep_.message(r.message);
    if (r.accepted) accept();
}

// Values typed so far reach the model before resolving, and mirror afterwards shows what resolve
// changed.
void BaryWindow::resolveClicked() {
    copyIntoModel();
    // The request turns the event loop: nothing of this dialog may be used
    // meanwhile, except the progress dialog's Cancel.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.resolve(fetch);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    mirror();
}

AirmassWindow::AirmassWindow(State& s, QWidget* parent) : QDialog(parent), model_(s) {
    setObjectName("TForm19");
    setWindowTitle(AirmassDialog::kCaption);
    const QString degree = QString::fromUtf8("°");
    struct Row {
        const char* greek;
        QString unit;
    };
    // Indexed by field number: 1 and 2 are the star's α and δ, 3 and 4 the telescope's φ and λ;
    // entry 0 only fills position 0. For g=1, i=2, n = 2*1+2 = 4, the field Edit4 labelled λ.
    const Row rows[5] = {{"", ""}, {"α", "h"}, {"δ", degree}, {"φ", "h"}, {"λ", degree}};
    auto* lay = new QVBoxLayout(this);
    const char* groups[2] = {"coordinates of star", "coordinates of  telescope"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(groups[g], this);
        auto* grid = new QGridLayout(box);
        for (int i = 1; i <= 2; ++i) {
            const int n = 2 * g + i;
            grid->addWidget(new QLabel(QString::fromUtf8(rows[n].greek), box), i, 0);
            edits_[n] = edit(box, QString("Edit%1").arg(n), 170);
            grid->addWidget(edits_[n], i, 1);
            grid->addWidget(new QLabel(rows[n].unit, box), i, 2, Qt::AlignTop);
        }
        lay->addWidget(box);
    }
    auto* ok = button(this, "Button1", "OK");
    ok->setDefault(true);
    auto* cancel = button(this, "Button2", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &AirmassWindow::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// prepare runs before mirror so the fields show the prepared values; accepted_ is cleared so that
// only this run's OK counts.
std::optional<AirmassInput> AirmassWindow::run() {
    model_.prepare();
    mirror();
    accepted_.reset();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return accepted_;
}

void AirmassWindow::mirror() {
    for (int n = 1; n <= 4; ++n) edits_[n]->setText(q(model_.field(n)));
}

// Each field goes into the model by its number. ok yields the input only when it accepts it;
// otherwise the dialog stays open showing the model's fields.
void AirmassWindow::okClicked() {
    for (int n = 1; n <= 4; ++n) model_.setField(n, edits_[n]->text().toStdString());
    accepted_ = model_.ok();
    mirror();
    if (accepted_) accept();
}

}  // namespace zyt
