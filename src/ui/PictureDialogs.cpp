/*
 * Builds the picture dialogs and viewers: a symbol picker, a modeless caption editor over three
 * labels owned elsewhere, and the all-in-one and phase colour option dialogs. It also builds a
 * picture size dialog over State's size fields, plus image, text and observation-table windows.
 * Most dialogs only hold widget state and offer getters that the caller reads after exec. The
 * callbacks chooseColour, onColour, chooseFont and onChange are used only when set. The caption
 * editor writes into the labels as the user types. The data window's model reads State on every
 * query and is reset by refresh.
 */
#include "ui/PictureDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "io/Format.h"
#include "plot/Appearance.h"
#include "plot/ExportImage.h"
#include "ui/Dialogs.h"

namespace zyt {
namespace {

// A row of buttons at the bottom right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

// "Ok" (Button1, the default) and "Cancel" (Button2, which rejects) at the
// bottom of a dialog; returns the Ok button for its action.
QPushButton* okCancel(QDialog* d, QVBoxLayout* lay, const char* okText) {
    // The Ok button's action is left to the caller, which decides whether Ok closes the dialog.
    auto* ok = button(d, "Button1", okText);
    auto* cancel = button(d, "Button2", "Cancel");
    ok->setDefault(true);
    lay->addLayout(buttonRow({ok, cancel}));
    // Only Cancel is wired here, and it always rejects.
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return ok;
}

}  // namespace

// ---- Symbol ----

SymbolDialog::SymbolDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm12");
    setWindowTitle("Symbol");
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    shape_ = new QComboBox(this);
    shape_->setObjectName("ComboBox1");
    shape_->addItems({"point", "circle", "line"});
    // Starts on "circle" with radius 2, the bottom of the 2..15 range.
    shape_->setCurrentText("circle");
    form->addRow("How to show", shape_);
    radius_ = new QSpinBox(this);
    radius_->setObjectName("SpinEdit1");
    radius_->setRange(2, 15);
    radius_->setValue(2);
    radiusLabel_ = new QLabel("Radius X ", this);
    radiusLabel_->setObjectName("Label1");
    form->addRow(radiusLabel_, radius_);
    lay->addLayout(form);
    // Hidden at the first showing although the list reads "circle".
    radius_->hide();
    radiusLabel_->hide();
    auto* colour = button(this, "Button1", "Color");
    auto* ok = button(this, "BitBtn1", "&OK");
    auto* cancel = button(this, "BitBtn2", "&Cancel");
    ok->setDefault(true);
    lay->addLayout(buttonRow({colour, ok, cancel}));
    // textActivated fires only on a user choice, not on setCurrentText, so the starting "circle"
    // does not show the radius.
    connect(shape_, &QComboBox::textActivated, this, &SymbolDialog::shapeChosen);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour, &QPushButton::clicked, this, [this] {
        if (!chooseColour) return;
        // The colour chooser starts at black. onColour is called only when a colour came back.
        if (auto c = chooseColour(Qt::black); c && onColour) onColour(*c);
    });
}

void SymbolDialog::shapeChosen(const QString& text) {
    // "line" leaves the radius as it is.
    if (text == "circle") {
        radius_->show();
        radiusLabel_->show();
    } else if (text == "point") {
        radius_->hide();
        radiusLabel_->hide();
    }
}

// Returns the item text itself, one of "point", "circle" or "line", for the caller to compare.
std::string SymbolDialog::shape() const {
    return shape_->currentText().toStdString();
}

// Returns the spin value even while it is hidden, for example 2 when "point" is chosen.
int SymbolDialog::radius() const {
    return radius_->value();
}

// ---- Captions ----

CaptionsDialog::CaptionsDialog(QLabel* plotCaption, QLabel* yCaption, QLabel* xCaption,
                               QWidget* parent)
    : QDialog(parent), labels_{plotCaption, yCaption, xCaption} {
    // Modeless: its buttons only hide it, so the same window is reused and refilled on each show.
    setObjectName("TForm4");
    setWindowTitle(QStringLiteral("Подписи"));
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    auto* axes = new QTabWidget;
    axes->setObjectName("PageControl2");
    // One page per label: the text field and its font button.
    auto page = [this](int i) {
        auto* w = new QWidget;
        w->setObjectName(QString("TabSheet%1").arg(i + 1));
        auto* l = new QVBoxLayout(w);
        l->addWidget(new QLabel(QStringLiteral("Текст надписи:"), w));
        edits_[i] = new QLineEdit(w);
        edits_[i]->setObjectName(QString("Edit%1").arg(i + 1));
        l->addWidget(edits_[i]);
        auto* font = button(w, ("Button" + std::to_string(i + 1)).c_str(), QStringLiteral("Шрифт"));
        l->addWidget(font, 0, Qt::AlignLeft);
        l->addStretch(1);
        // Each keystroke goes straight into the label. Cancel only hides, so the typed text stays
        // on the label.
        connect(edits_[i], &QLineEdit::textEdited, this,
                [this, i](const QString& t) { setLabelText(i, t); });
        connect(font, &QPushButton::clicked, this, [this, i] {
            if (!chooseFont) return;
            // The font chooser starts from the label's font. A chosen font goes to both label and
            // edit, and the label is resized to fit.
            if (auto f = chooseFont(labels_[i]->font())) {
                labels_[i]->setFont(*f);
                edits_[i]->setFont(*f);
                labels_[i]->adjustSize();
                if (onChange) onChange();
            }
        });
        return w;
    };
    pages->addTab(page(0), QStringLiteral("Подпись к рис."));
    axes->addTab(page(1), QStringLiteral("Подпись к  Y"));
    axes->addTab(page(2), QStringLiteral("Подпись к  X"));
    pages->addTab(axes, QStringLiteral("Подписи к осям"));
    lay->addWidget(pages);
    auto* ok = button(this, "Button4", "OK");
    auto* cancel = button(this, "Button5", QStringLiteral("&Отмена"));
    lay->addLayout(buttonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, [this] {
        // Applies all three texts again before hiding, then reports through onChange per label.
        for (int i = 0; i < 3; ++i) setLabelText(i, edits_[i]->text());
        hide();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    setMinimumWidth(380);
}

bool CaptionsDialog::event(QEvent* e) {
    // Refilled on showing and on each activation, so changes made to the labels elsewhere appear
    // when the window comes to the front.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) fillFromLabels();
    return QDialog::event(e);
}

void CaptionsDialog::fillFromLabels() {
    for (int i = 0; i < 3; ++i) {
        edits_[i]->setText(labels_[i]->text());
        edits_[i]->setFont(labels_[i]->font());
    }
}

void CaptionsDialog::setLabelText(int i, const QString& text) {
    labels_[i]->setText(text);
    // Resizes the label to its new text, so a longer caption is not cut off.
    labels_[i]->adjustSize();
    if (onChange) onChange();
}

// ---- All in one ----

AllInOneDialog::AllInOneDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm31");
    setWindowTitle("All in one setings");
    auto* lay = new QVBoxLayout(this);
    box_ = new QCheckBox("Use line for not 'variable' columns", this);
    box_->setObjectName("CheckBox1");
    lay->addWidget(box_);
    // Ok only accepts; the caller reads lineForNonVariable after exec.
    connect(okCancel(this, lay, "Ok"), &QPushButton::clicked, this, &QDialog::accept);
}

bool AllInOneDialog::lineForNonVariable() const {
    return box_->isChecked();
}

void AllInOneDialog::setLineForNonVariable(bool on) {
    box_->setChecked(on);
}

// ---- Phase colours ----

PhaseColourDialog::PhaseColourDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm32");
    setWindowTitle("phase color setings");
    auto* lay = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    // The row number is the mode: 0 one colour up to 4 another period, the only mode that shows
    // the period field.
    list_->addItems({" \"One color\"", "\"Separate cycles\" ", "\"Separate dates\"",
                     " \"Separate years\"", "\"another period\""});
    // The signal is connected below, so modeChosen(1) is called by hand to hide the period field
    // at the start.
    list_->setCurrentRow(1);
    lay->addWidget(list_);
    auto* row = new QHBoxLayout;
    periodLabel_ = new QLabel("period", this);
    period_ = new QLineEdit("1", this);
    period_->setObjectName("Edit1");
    row->addWidget(periodLabel_);
    row->addWidget(period_);
    lay->addLayout(row);
    connect(okCancel(this, lay, "Ok"), &QPushButton::clicked, this, &PhaseColourDialog::ok);
    connect(list_, &QListWidget::currentRowChanged, this, &PhaseColourDialog::modeChosen);
    modeChosen(1);
}

// Row 4 shows the field; any other row, including -1 for none, hides it.
void PhaseColourDialog::modeChosen(int row) {
    period_->setVisible(row == 4);
    periodLabel_->setVisible(row == 4);
}

void PhaseColourDialog::load(int mode, const std::string& period) {
    // setCurrentRow emits only on a change, so modeChosen is called explicitly for the case where
    // the row stays the same.
    list_->setCurrentRow(mode);
    period_->setText(QString::fromStdString(period));
    modeChosen(mode);
}

int PhaseColourDialog::mode() const {
    return list_->currentRow();
}

std::string PhaseColourDialog::period() const {
    return period_->text().toStdString();
}

void PhaseColourDialog::ok() {
    const int m = mode();
    if (m < 0) return;  // no mode chosen: the dialog stays
    if (m == 4) {
        // Only mode 4 checks the period, with decimalSep. The accepted text is written back, so
        // period() returns that form.
        const auto accepted = acceptPhasePeriod(period(), decimalSep);
        if (!accepted) return;  // not a number: the dialog stays, without a message
        period_->setText(QString::fromStdString(*accepted));
    }
    accept();
}

// ---- Size of the pictures ----

PictureSizeDialog::PictureSizeDialog(State& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("TForm28");
    setWindowTitle("Size of the pictures");
    auto* lay = new QVBoxLayout(this);
    presets_ = new QComboBox(this);
    presets_->setObjectName("ComboBox1");
    // Items follow picturePresets' order, so the combo index is the preset number given to
    // applyPreset and presetEditable.
    for (const PicturePreset& p : picturePresets()) presets_->addItem(QString::fromUtf8(p.item));
    lay->addWidget(presets_);
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    // The object names do not follow field order: width is Edit2 and height is Edit1.
    width_ = field("Edit2", "width ");
    height_ = field("Edit1", "height");
    radius_ = field("Edit3", "radius of circle");
    pen_ = field("Edit4", "width of pen ");
    symbol_ = field("Edit5", "size of symbol");
    lines_ = field("Edit6", "size of lines");
    lay->addLayout(form);
    colour_ = new QCheckBox("color", this);
    colour_->setObjectName("CheckBox1");
    lay->addWidget(colour_);
    auto* hint = new QLabel(
        "The file name decides the format: .png (lossless), .pdf (vector), otherwise JPEG.", this);
    hint->setWordWrap(true);
    lay->addWidget(hint);
    connect(okCancel(this, lay, "OK"), &QPushButton::clicked, this, &PictureSizeDialog::ok);
    // activated fires only on a user choice; prepare calls itemChosen itself.
    connect(presets_, &QComboBox::activated, this, &PictureSizeDialog::itemChosen);
    // Loads the stored fields at construction.
    prepare();
}

void PictureSizeDialog::prepare() {
    const PictureSizeFields& f = s_.pictures.sizeFields;
    width_->setText(QString::fromStdString(f.width));
    height_->setText(QString::fromStdString(f.height));
    radius_->setText(QString::fromStdString(f.radius));
    pen_->setText(QString::fromStdString(f.pen));
    symbol_->setText(QString::fromStdString(f.symbol));
    lines_->setText(QString::fromStdString(f.lines));
    colour_->setChecked(f.colour);
    presets_->setCurrentIndex(f.preset);
    // After the stored texts are set, itemChosen rewrites them through applyPreset for the stored
    // preset and sets their read-only state.
    itemChosen(f.preset);
}

PictureSizeFields PictureSizeDialog::fields() const {
    PictureSizeFields f;
    f.preset = presets_->currentIndex();
    f.width = width_->text().toStdString();
    f.height = height_->text().toStdString();
    f.radius = radius_->text().toStdString();
    f.pen = pen_->text().toStdString();
    f.symbol = symbol_->text().toStdString();
    f.lines = lines_->text().toStdString();
    f.colour = colour_->isChecked();
    return f;
}

void PictureSizeDialog::itemChosen(int index) {
    // Starts from the current texts so that applyPreset works on what is shown. The lines size and
    // the colour box are not written back here.
    PictureSizeFields f = fields();
    applyPreset(f, index);
    width_->setText(QString::fromStdString(f.width));
    height_->setText(QString::fromStdString(f.height));
    radius_->setText(QString::fromStdString(f.radius));
    pen_->setText(QString::fromStdString(f.pen));
    symbol_->setText(QString::fromStdString(f.symbol));
    const bool editable = presetEditable(index);
    // lines_ is not in this list, so the lines size stays editable for every preset.
    for (QLineEdit* e : {width_, height_, radius_, pen_, symbol_}) e->setReadOnly(!editable);
}

void PictureSizeDialog::ok() {
    // confirmPictureSize decides; when it refuses, the dialog stays open.
    if (confirmPictureSize(s_, fields())) accept();
}

// ---- Picture, text and data windows ----

ImageWindow::ImageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm13");
    setWindowTitle("Form13");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    image_ = new QLabel(this);
    image_->setObjectName("Image1");
    // Scaled contents with the Ignored policy stretch the picture to the window, and the pixmap's
    // size does not resize the window.
    image_->setScaledContents(true);
    image_->setMinimumSize(1, 1);
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lay->addWidget(image_);
    resize(640, 480);
}

bool ImageWindow::load(const QString& fileName) {
    QPixmap p;
    // On a failed load the previous picture stays and false is returned.
    if (!p.load(fileName)) return false;
    image_->setPixmap(p);
    return true;
}

TextWindow::TextWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm14");
    setWindowTitle("Form14");
    auto* lay = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFont("DejaVu Sans Mono"));
    lay->addWidget(memo_);
    resize(760, 520);
}

void TextWindow::setText(const QString& title, const QString& text) {
    setWindowTitle(title);
    memo_->setPlainText(text);
}

QString TextWindow::text() const {
    return memo_->toPlainText();
}

int ObservationModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children in this flat table, and without a file list the table is
    // empty.
    if (parent.isValid() || !s_.table.fileList) return 0;
    // A negative row count is shown as zero rows.
    return std::max(s_.table.nRows, 0);
}

int ObservationModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !s_.table.fileList) return 0;
    // Column 0 is time, followed by the channels, clamped to 0..kMaxChannels. For example, nChan 3
    // gives 4 columns.
    return 1 + std::clamp(s_.table.nChan, 0, kMaxChannels);
}

QVariant ObservationModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const Table& t = s_.table;
    // Table rows start at 1, so view row 0 is table row 1. Columns map directly, with 0 being the
    // time.
    const int r = index.row() + 1, c = index.column();
    if (r > t.nRows || c > kMaxChannels) return {};
    // A channel cell with no value shows empty; the time column is always formatted.
    if (c > 0 && !t.present(r, c)) return QString();
    return QString::fromStdString(fmtGeneral(t.obs(r, c), 15, t.decimalSep));
}

QVariant ObservationModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1, matching the table's own row numbers.
    if (o == Qt::Vertical) return section + 1;
    return section == 0 ? QString("Time") : QString::number(section);
}

void ObservationModel::refresh() {
    // The model holds no copy of the data, so an empty reset makes views fetch counts and cells
    // from State again.
    beginResetModel();
    endResetModel();
}

DataWindow::DataWindow(const State& s, QWidget* parent) : QDialog(parent) {
    setObjectName("TForm15");
    setWindowTitle(QStringLiteral("Данные"));
    auto* lay = new QVBoxLayout(this);
    // Parented to the dialog, so the model lives as long as the window.
    model_ = new ObservationModel(s, this);
    view_ = new QTableView(this);
    view_->setObjectName("StringGrid1");
    view_->setModel(model_);
    view_->verticalHeader()->setDefaultSectionSize(20);
    view_->horizontalHeader()->setDefaultSectionSize(110);
    lay->addWidget(view_);
    resize(720, 520);
}

void DataWindow::refresh() {
    // Call after the table in State changes; the view has no other way to learn of it.
    model_->refresh();
}

}  // namespace zyt
