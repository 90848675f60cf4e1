/*
 * Builds the small dialogs declared with it, giving each widget its object name so that tests can
 * find it with findChild. The question dialogs store the pressed button in a public field
 * (saveOnExit and quitOnExit, or choice) before closing, so the caller reads that field after exec
 * returns. MarkerDialog passes every combo text change to onText, except while prepare resets it.
 * LineListDialog loads its list from a file once, on its first showing, and moves the selection as
 * the user types in the search edit.
 */
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "edit/Mouse.h"
#include "io/TextFile.h"

namespace zyt {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

namespace {
// The file-local counterpart of button, for labels that need an object name.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

ReportDialog::ReportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm5");
    setWindowTitle(QStringLiteral("Отчет о файле"));
    auto* lay = new QVBoxLayout(this);
    // i running from 1 to 4 gives the names Label1 to Label4; every label starts with empty text.
    for (int i = 1; i <= 4; ++i)
        lay->addWidget(label(this, ("Label" + std::to_string(i)).c_str(), ""));
    auto* ok = button(this, "Button1", "OK");
    lay->addWidget(ok);
    // OK only hides the dialog, so the same object is shown again by the next showEmpty.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void ReportDialog::showEmpty() {
    // findChildren searches recursively, so every label is cleared before the non-modal show.
    for (QLabel* l : findChildren<QLabel*>()) l->clear();
    show();
}

ExitDialog::ExitDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm20");
    setWindowTitle("exit from Zyt");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(this, "Label1", "Save change in  file&?"));
    auto* row = new QHBoxLayout;
    auto* yes = button(this, "Button1", "&Yes");
    auto* no = button(this, "Button2", "&No");
    auto* cancel = button(this, "Button3", "&Cancel");
    row->addWidget(yes);
    row->addWidget(no);
    row->addWidget(cancel);
    lay->addLayout(row);
    // Yes gives save 1 and quit 1, No gives quit 1 only, and Cancel gives neither. All three
    // accept, so the dialog's result says nothing and callers must read the two fields.
    connect(yes, &QPushButton::clicked, this, [this] { choose(1, 1); });
    connect(no, &QPushButton::clicked, this, [this] { choose(0, 1); });
    connect(cancel, &QPushButton::clicked, this, [this] { choose(0, 0); });
}

void ExitDialog::choose(int save, int quit) {
    saveOnExit = save;
    quitOnExit = quit;
    accept();
}

GenerateRandomDialog::GenerateRandomDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm30");
    setWindowTitle("Zyt - Generate Random");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Number of points", this));
    // The defaults "100" and "10" stay in the edits between showings, and params hands them on
    // unparsed.
    points_ = new QLineEdit("100", this);
    points_->setObjectName("LabeledEdit1");
    lay->addWidget(points_);
    lay->addWidget(new QLabel("Number of channels", this));
    channels_ = new QLineEdit("10", this);
    channels_->setObjectName("LabeledEdit2");
    lay->addWidget(channels_);
    auto* group = new QGroupBox("Choose Random Distribution", this);
    group->setObjectName("RadioGroup1");
    auto* gl = new QVBoxLayout(group);
    homogeneous_ = new QRadioButton("Homogeneous", group);
    homogeneous_->setObjectName("RadioGroup1Item0");
    gaussian_ = new QRadioButton("Gaussian", group);
    gaussian_->setObjectName("RadioGroup1Item1");
    // The two buttons share the group, so they exclude each other and exactly one is checked from
    // the start.
    homogeneous_->setChecked(true);
    gl->addWidget(homogeneous_);
    gl->addWidget(gaussian_);
    lay->addWidget(group);
    auto* gen = button(this, "Button1", "Generate");
    // Enter presses Generate.
    gen->setDefault(true);
    lay->addWidget(gen);
    connect(gen, &QPushButton::clicked, this, &QDialog::accept);
}

GenerateRandomParams GenerateRandomDialog::params() const {
    GenerateRandomParams p;
    p.pointsText = points_->text().toStdString();
    p.channelsText = channels_->text().toStdString();
    // Gaussian gives 1, Homogeneous gives 0.
    p.distribution = gaussian_->isChecked() ? 1 : 0;
    return p;
}

SavePlotDialog::SavePlotDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm9");
    setWindowTitle(QStringLiteral("Проверка"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(this, "Label1", QStringLiteral("Сохранить текущий график в файл?")));
    auto* row = new QHBoxLayout;
    auto* yes = button(this, "Button1", QStringLiteral("Да"));
    auto* no = button(this, "Button2", QStringLiteral("Нет"));
    auto* cancel = button(this, "Button3", QStringLiteral("Отмена"));
    row->addWidget(yes);
    row->addWidget(no);
    row->addWidget(cancel);
    lay->addLayout(row);
    // Choice is set before the dialog closes, so it is valid once exec returns. Yes and No accept,
    // while Cancel rejects.
    connect(yes, &QPushButton::clicked, this, [this] {
        choice = Yes;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        choice = No;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        choice = Cancel;
        reject();
    });
}

MarkerDialog::MarkerDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm36");
    setWindowTitle("Form36");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(this, "Label1", "deleted points save as "));
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->setEditable(true);
    // The combo is editable, so the user may type a marker other than the two offered ones.
    combo_->addItems({"r", "99.9999"});
    lay->addWidget(combo_);
    auto* row = new QHBoxLayout;
    auto* ok = button(this, "Button1", "Ok");
    auto* cancel = button(this, "Button2", "Cancel");
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // quiet_ keeps the programmatic resets in prepare from reaching onText.
    connect(combo_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!quiet_ && onText) onText(t.toStdString());
    });
}

void MarkerDialog::prepare() {
    quiet_ = true;
    combo_->setCurrentIndex(0);
    // If the index is already 0 but typed text sits in the edit, setCurrentIndex alone may leave
    // that text there. Setting the edit text directly restores the first item.
    combo_->setEditText(combo_->itemText(0));
    quiet_ = false;
}

LineListDialog::LineListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm38");
    setWindowTitle("Form38");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(this, "Label1", QStringLiteral("введите  линию")));
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->setEditable(true);
    // Reserves room for about 40 characters, so long lines of the list stay readable.
    combo_->setMinimumContentsLength(40);
    lay->addWidget(combo_);
    search_ = new QLineEdit(this);
    search_->setObjectName("Edit1");
    lay->addWidget(search_);
    auto* ok = button(this, "Button1", "Ok");
    ok->setDefault(true);
    lay->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited fires only for user typing, so the clear in choose starts no search.
    connect(search_, &QLineEdit::textEdited, this, &LineListDialog::search);
}

void LineListDialog::loadLines(const std::string& fileName) {
    // Each line is gathered first and then added in one call. The new items are appended to any
    // that are already there.
    LineReader in(fileName);
    QStringList lines;
    std::string_view line;
    while (in.next(line)) lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
    combo_->addItems(lines);
}

void LineListDialog::search(const QString& typed) {
    std::vector<std::string> items;
    items.reserve(std::size_t(combo_->count()));
    for (int i = 0; i < combo_->count(); ++i) items.push_back(combo_->itemText(i).toStdString());
    // A negative index means no item matched, and the current selection is left as it is.
    const int k = findLine(items, typed.toStdString());
    if (k >= 0) combo_->setCurrentIndex(k);
}

std::optional<std::string> LineListDialog::choose() {
    // Loading is tried only on the first call. A cancelled file choice there is never offered
    // again.
    if (!shownBefore_) {
        shownBefore_ = true;
        // The file is asked for only when the combo holds fewer than two items and chooseListFile
        // is set.
        if (combo_->count() < 2 && chooseListFile)
            if (auto f = chooseListFile()) loadLines(*f);
    }
    // Typing goes to the search first; the line itself stays editable.
    search_->clear();
    search_->setFocus();
    // The text returned may be one the user typed rather than an item of the list.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return combo_->currentText().toStdString();
}

InfoWindow::InfoWindow(const char* objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("Memo1");
    text_->setReadOnly(true);
    lay->addWidget(text_);
    resize(640, 480);
}

void InfoWindow::setText(const QString& t) {
    // Replaces the whole text.
    text_->setPlainText(t);
}
QString InfoWindow::text() const {
    return text_->toPlainText();
}

}  // namespace zyt
