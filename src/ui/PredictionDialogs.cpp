/*
 * Builds the non-modal prediction window and keeps its widgets and the PredictionDialog model in
 * step. Widget values go into the model through copyIntoModel before any model call that could
 * rewrite the fields (a date change, a show or activation, Ok). The model's fields come back
 * through mirror, which raises mirroring_ so that the pickers' own dateChanged signals are
 * ignored. Typing a Julian day updates that field and moves both pickers, but leaves the typed
 * text alone. The coordinate controls are enabled only while the geocentric box is checked.
 */
#include "ui/PredictionDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyt {
namespace {

// Converts field by field between the model's CivilDate and a Qt date, with no range check of its
// own.
QDate toQDate(CivilDate d) {
    return QDate(d.year, d.month, d.day);
}
CivilDate fromQDate(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}
// Today in the local calendar. It is used both for the first creation of the fields and for each
// activation.
CivilDate localToday() {
    return fromQDate(QDate::currentDate());
}

// Gives a line edit its designer objectName and a fixed pixel width, so the layouts keep the field
// sizes whatever the text.
QLineEdit* edit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

// Limits the picker to the model's kFirstDate..kLastDate range and shows day.month.four-digit
// year, with a calendar popup.
QDateEdit* picker(QWidget* parent, const char* name) {
    auto* p = new QDateEdit(parent);
    p->setObjectName(name);
    p->setCalendarPopup(true);
    p->setDisplayFormat("dd.MM.yyyy");
    p->setDateRange(toQDate(PredictionDialog::kFirstDate), toQDate(PredictionDialog::kLastDate));
    return p;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The model is created with today's date only when its fields report that they were not yet
// created, so input made earlier is kept.
PredictionWindow::PredictionWindow(State& s, Reporter& rep, QWidget* parent)
    : QDialog(parent), model_(s), rep_(rep) {
    setObjectName("TForm34");
    setWindowTitle(PredictionDialog::kCaption);
    setModal(false);
    if (!model_.fields().created) model_.create(localToday());

    auto* dates = new QGridLayout;
    start_ = picker(this, "DateTimePicker1");
    end_ = picker(this, "DateTimePicker2");
    edit1_ = edit(this, "Edit1", 100);
    edit5_ = edit(this, "Edit5", 100);
    dates->addWidget(new QLabel("Start data", this), 0, 0);
    dates->addWidget(start_, 0, 1);
    dates->addWidget(new QLabel("JD", this), 0, 2);
    dates->addWidget(edit1_, 0, 3);
    dates->addWidget(new QLabel("End data", this), 1, 0);
    dates->addWidget(end_, 1, 1);
    dates->addWidget(new QLabel("JD", this), 1, 2);
    dates->addWidget(edit5_, 1, 3);
    dates->setColumnStretch(4, 1);

    auto* elements = new QHBoxLayout;
    edit2_ = edit(this, "Edit2", 130);
    edit3_ = edit(this, "Edit3", 110);
    edit4_ = edit(this, "Edit4", 90);
    elements->addWidget(new QLabel("T0", this));
    elements->addWidget(edit2_);
    elements->addWidget(new QLabel("+", this));
    elements->addWidget(new QLabel("P", this));
    elements->addWidget(edit3_);
    elements->addWidget(new QLabel("X N      +", this));
    elements->addWidget(new QLabel("Q", this));
    elements->addWidget(edit4_);
    elements->addWidget(new QLabel("X N^2", this));
    elements->addStretch(1);

    auto* phase = new QHBoxLayout;
    edit8_ = edit(this, "Edit8", 60);
    phase->addWidget(new QLabel("Ephemeris for phase", this));
    phase->addWidget(edit8_);
    phase->addStretch(1);
    offset_ = new QComboBox(this);
    offset_->setObjectName("ComboBox2");
    // Offers the items "00" to "23", so the index equals the hour offset from UT and is stored as
    // comboBox2.
    for (int k = 0; k < 24; ++k) offset_->addItem(QString("%1").arg(k, 2, 10, QChar('0')));
    phase->addWidget(new QLabel("UT+", this));
    phase->addWidget(offset_);

    auto* geo = new QHBoxLayout;
    geo_ = new QCheckBox("Geocentric correction", this);
    geo_->setObjectName("CheckBox1");
    edit6_ = edit(this, "Edit6", 70);
    edit7_ = edit(this, "Edit7", 70);
    sign_ = new QComboBox(this);
    sign_->setObjectName("ComboBox1");
    sign_->addItems({"+", "-"});
    geo->addWidget(geo_);
    geo->addWidget(new QLabel("R.A. hhmmss", this));
    geo->addWidget(edit6_);
    geo->addWidget(new QLabel("Dec ddmmss", this));
    geo->addWidget(sign_);
    geo->addWidget(edit7_);
    precise_ = new QComboBox(this);
    precise_->setObjectName("ComboBox3");
    // The index into kCorrectionItems is what copyIntoModel stores as comboBox3.
    for (const char* item : PredictionDialog::kCorrectionItems) precise_->addItem(item);
    precise_->setToolTip("How the times of the elements become observed times (JD, UTC)");
    geo->addWidget(precise_);
    geo->addStretch(1);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(ok);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops are eight fixed-font spaces wide, so tab-separated columns of the table line up.
    memo_->setTabStopDistance(QFontMetrics(memo_->font()).horizontalAdvance(' ') * 8);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(dates);
    lay->addLayout(elements);
    lay->addLayout(phase);
    lay->addLayout(geo);
    lay->addLayout(okRow);
    lay->addWidget(memo_, 1);
    const QFontMetrics fm(memo_->font());
    // The width fits 110 digits of the memo font. For example, with '0' 8 px wide it is 880 px,
    // and the height is 560 px.
    resize(fm.horizontalAdvance(QString(110, QChar('0'))), 560);

    // Changes made by mirror are skipped. The typed fields are copied first, so the mirror after
    // setStartDate does not replace unsaved text with the model's older values.
    connect(start_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (mirroring_) return;
        copyIntoModel();
        model_.setStartDate(fromQDate(d));
        mirror();
    });
    connect(end_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (mirroring_) return;
        copyIntoModel();
        model_.setEndDate(fromQDate(d));
        mirror();
    });
    // A typed Julian day moves its picker; the typing itself stays as it is.
    auto jdTyped = [this](int which) {
        // which is 1 or 5 and names Edit1 or Edit5. Only the pickers are set here, under
        // mirroring_, so their dateChanged does not copy and mirror over the text being typed.
        // textEdited fires for typing, not for setText, so mirror does not loop back here.
        return [this, which](const QString& text) {
            model_.setJdField(which, text.toStdString());
            mirroring_ = true;
            start_->setDate(toQDate(model_.fields().startDate));
            end_->setDate(toQDate(model_.fields().endDate));
            mirroring_ = false;
        };
    };
    connect(edit1_, &QLineEdit::textEdited, this, jdTyped(1));
    connect(edit5_, &QLineEdit::textEdited, this, jdTyped(5));
    // This also fires when mirror changes the box; it then passes the model's own value back.
    connect(geo_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setGeocentric(on);
        enableCoordinates();
    });
    connect(ok, &QPushButton::clicked, this, &PredictionWindow::okClicked);
    // Fills the widgets from the model before the first show.
    mirror();
}

void PredictionWindow::showWindow() {
    show();
    raise();
    activateWindow();
}

// Each show and each return to the window rereads: the widget text goes into the model first, then
// activate works with today's date, then the result is shown.
bool PredictionWindow::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        copyIntoModel();
        model_.activate(localToday());
        mirror();
    }
    return QDialog::event(e);
}

void PredictionWindow::mirror() {
    const PredictionFields& f = model_.fields();
    // Raised around the picker updates so the dateChanged handlers return early instead of copying
    // half-updated widgets.
    mirroring_ = true;
    start_->setDate(toQDate(f.startDate));
    end_->setDate(toQDate(f.endDate));
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {edit1_, &f.edit1}, {edit5_, &f.edit5}, {edit2_, &f.edit2}, {edit3_, &f.edit3},
        {edit4_, &f.edit4}, {edit8_, &f.edit8}, {edit6_, &f.edit6}, {edit7_, &f.edit7}};
    // Only changed texts are set, because setText also clears the field's selection and undo
    // history.
    for (const auto& [e, text] : texts)
        if (e->text() != q(*text)) e->setText(q(*text));
    geo_->setChecked(f.checkBox1);
    sign_->setCurrentIndex(f.comboBox1);
    offset_->setCurrentIndex(f.comboBox2);
    precise_->setCurrentIndex(f.comboBox3);
    QString table;
    // Every line ends with '\n'. The memo is replaced only when the table differs, so an unchanged
    // table keeps its scroll position and selection.
    for (const std::string& line : f.memo1) table += q(line) + '\n';
    if (memo_->toPlainText() != table) memo_->setPlainText(table);
    mirroring_ = false;
    // Runs after the flag is cleared and reads the checkbox state that was just set.
    enableCoordinates();
}

// The reverse of mirror for every field except the dates and the memo. Dates reach the model
// through setStartDate and setEndDate or through the Julian-day fields.
void PredictionWindow::copyIntoModel() {
    PredictionFields& f = model_.fields();
    f.edit1 = edit1_->text().toStdString();
    f.edit5 = edit5_->text().toStdString();
    f.edit2 = edit2_->text().toStdString();
    f.edit3 = edit3_->text().toStdString();
    f.edit4 = edit4_->text().toStdString();
    f.edit8 = edit8_->text().toStdString();
    f.edit6 = edit6_->text().toStdString();
    f.edit7 = edit7_->text().toStdString();
    f.checkBox1 = geo_->isChecked();
    f.comboBox1 = sign_->currentIndex();
    f.comboBox2 = offset_->currentIndex();
    f.comboBox3 = precise_->currentIndex();
}

// The coordinates, their sign and the correction choice apply only with the correction on. Their
// values are kept while they are disabled.
void PredictionWindow::enableCoordinates() {
    const bool on = geo_->isChecked();
    edit6_->setEnabled(on);
    edit7_->setEnabled(on);
    sign_->setEnabled(on);
    precise_->setEnabled(on);
}

// Sends the fields, lets the model compute and report through rep_, then shows the updated fields
// and the table.
void PredictionWindow::okClicked() {
    copyIntoModel();
    model_.ok(rep_);
    mirror();
}

}  // namespace zyt
