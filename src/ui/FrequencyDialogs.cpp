/*
 * Builds the frequency-analysis dialogs and the spectrum view. FrequencyDialog turns its FieldRow
 * list into a grid with one line edit or combo box per row, each stored under the row's name, so
 * fields() can gather every value into one FieldMap. Before each showing, showEvent fills the
 * empty grid fields from gridDefault, and ok() accepts only when check answers with an empty text.
 * SpectrumWidget keeps a pointer to a SpectrumData and redraws its cached picture whenever the
 * data or the size changes; it reports the point under the mouse through onHover and hands a
 * clicked peak's frequency to onPick. SpectrumView puts the widget in a dock with a hint label
 * that onHover rewrites.
 */
#include "ui/FrequencyDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "io/Format.h"
#include "plot/PeriodogramView.h"

namespace zyt {

FrequencyDialog::FrequencyDialog(const char* objectName, const char* caption,
                                 std::vector<FieldRow> rows, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // The grid has no parent yet; it is adopted when lay->addLayout(grid) runs at the end. r moves
    // on once per row, so each label and its input share a grid row.
    auto* grid = new QGridLayout;
    int r = 0;
    for (const FieldRow& f : rows_) {
        grid->addWidget(new QLabel(f.label, this), r, 0);
        // A non-empty choices list makes a combo box, and continue skips the line edit, so each
        // row gets exactly one input. If two rows share a name, the later widget takes the map
        // entry and the earlier one is never read.
        if (!f.choices.empty()) {
            auto* c = new QComboBox(this);
            c->setObjectName(f.name);
            for (const char* w : f.choices) c->addItem(w);
            c->setCurrentText(f.initial);
            combos_[f.name] = c;
            grid->addWidget(c, r++, 1);
            continue;
        }
        auto* e = new QLineEdit(f.initial, this);
        e->setObjectName(f.name);
        e->setMinimumWidth(140);
        edits_[f.name] = e;
        grid->addWidget(e, r++, 1);
    }
    // Stays empty until ok() gets a complaint from check; word wrap lets long messages grow
    // downwards instead of widening the dialog.
    problem_ = new QLabel(this);
    problem_->setObjectName("Problem");
    problem_->setStyleSheet("color: red");
    problem_->setWordWrap(true);
    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("OK");
    okButton->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    // OK goes to ok() rather than accept(), so check can keep the dialog open; Cancel rejects
    // directly without checking anything.
    connect(okButton, &QPushButton::clicked, this, &FrequencyDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(problem_);
    lay->addLayout(buttons);
}

std::optional<FieldMap> FrequencyDialog::run() {
    // Cancel, Escape or closing the frame all give nullopt, and the caller treats that as "do
    // nothing".
    if (exec() != QDialog::Accepted) return std::nullopt;
    return fields();
}

FieldMap FrequencyDialog::fields() const {
    FieldMap f;
    // Line edits are copied first and combos second, so a name held by both ends up with the
    // combo's text.
    for (const auto& [name, e] : edits_) f[name] = e->text().toStdString();
    for (const auto& [name, c] : combos_) f[name] = c->currentText().toStdString();
    return f;
}

// A name that neither map holds is silently ignored.
void FrequencyDialog::setField(const std::string& name, const std::string& text) {
    if (auto e = edits_.find(name); e != edits_.end()) e->second->setText(QString::fromStdString(text));
    if (auto c = combos_.find(name); c != combos_.end())
        c->second->setCurrentText(QString::fromStdString(text));
}

void FrequencyDialog::showEvent(QShowEvent* e) {
    // Each showing starts without the previous run's complaint.
    problem_->clear();
    for (const FieldRow& f : rows_) {
        auto it = edits_.find(f.name);
        // Only line edits whose row has an empty initial text, whose text is still empty and for
        // which a gridDefault exists are filled. A "pmin" the user typed keeps its text on later
        // showings, while an untouched one is filled again from the current data.
        if (it == edits_.end() || *f.initial || !it->second->text().isEmpty() || !gridDefault)
            continue;
        it->second->setText(QString::fromStdString(gridDefault(f.name)));
    }
    QDialog::showEvent(e);
}

void FrequencyDialog::ok() {
    // The fields are read at the moment of the click; with no check set, why is "" and the dialog
    // always accepts.
    const std::string why = check ? check(fields()) : "";
    problem_->setText(QString::fromStdString(why));
    if (why.empty()) accept();
}

// ---- The spectrum view ----

SpectrumWidget::SpectrumWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("SpectrumImage");
    // The picture covers the whole widget, so Qt need not erase it first; mouse tracking makes
    // hover texts appear without a pressed button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(320, 220);
}

void SpectrumWidget::setSpectrum(const SpectrumData* d) {
    // Only the pointer is kept, so the SpectrumData must stay alive as long as this widget shows
    // it.
    data_ = d;
    redraw();
}

void SpectrumWidget::redraw() {
    // With a null pointer, an empty default spectrum is drawn instead, so the widget still paints
    // its background at the current size.
    static const SpectrumData kNone;
    picture_ = drawSpectrum(data_ ? *data_ : kNone, width(), height());
    update();
}

void SpectrumWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void SpectrumWidget::resizeEvent(QResizeEvent* e) {
    // The picture is rendered at the widget's pixel size, so each resize must draw it anew.
    QWidget::resizeEvent(e);
    redraw();
}

Extended SpectrumWidget::pickAt(int x, int y) const {
    if (!data_) return NAN;
    // The layout is recomputed from the current size so it matches the picture that was drawn.
    // markNear gives -1 when no mark lies within the tolerance of 10, and that becomes NaN.
    const SpectrumLayout l = spectrumLayout(*data_, width(), height());
    const int k = markNear(*data_, l, x, y, 10);
    return k < 0 ? Extended(NAN) : data_->marks[std::size_t(k)].frequency;
}

void SpectrumWidget::mouseMoveEvent(QMouseEvent* e) {
    // Nothing is reported without data, without samples or without a listener.
    if (!data_ || data_->frequency.empty() || !onHover) return;
    const SpectrumLayout l = spectrumLayout(*data_, width(), height());
    const QPoint at = e->position().toPoint();
    // Outside the plot area an empty text is sent, which SpectrumView turns back into its default
    // hint.
    if (at.x() < l.left || at.x() > l.right) return onHover("");
    const long long i = gridIndexAt(*data_, l, at.x());
    const double f = data_->frequency[std::size_t(i)];
    // The period is added only for positive frequencies: f=0.25 shows "P=4", while f=0 shows no
    // period, so nothing is divided by zero.
    std::string text = "f=" + fmtGeneral(f, 9) +
                       (f > 0 ? "  P=" + fmtGeneral(1 / Extended(f), 9) : std::string()) + "  " +
                       data_->valueName + "=" + fmtGeneral(data_->value[std::size_t(i)], 6);
    // The click hint appears only over a point where a click would actually pick a peak.
    if (!std::isnan(double(pickAt(at.x(), at.y())))) text += "  (click: use as the period)";
    onHover(text);
}

void SpectrumWidget::mousePressEvent(QMouseEvent* e) {
    // Only the left button counts, and only when a pick handler is set; a NaN from pickAt means no
    // peak was hit.
    if (e->button() != Qt::LeftButton || !onPick) return;
    const QPoint at = e->position().toPoint();
    const Extended f = pickAt(at.x(), at.y());
    if (!std::isnan(double(f))) onPick(f);
}

SpectrumView::SpectrumView(QWidget* parent) : QDockWidget("Spectrum", parent) {
    setObjectName("TSpectrumView");
    // The dock may only sit on the right or the bottom; stretch 1 gives the plot all spare height
    // over the hint line.
    setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    auto* inner = new QWidget(this);
    plot_ = new SpectrumWidget(inner);
    hint_ = new QLabel(inner);
    hint_->setObjectName("SpectrumHint");
    hint_->setText("Click a marked peak to make its period the light elements' period");
    auto* lay = new QVBoxLayout(inner);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(plot_, 1);
    lay->addWidget(hint_);
    setWidget(inner);
    // The hover handler is wired here, but onPick is left for the owner to set.
    plot_->onHover = [this](const std::string& t) {
        hint_->setText(t.empty() ? "Click a marked peak to make its period the light elements' period"
                                 : QString::fromStdString(t));
    };
}

void SpectrumView::showSpectrum(const SpectrumData& d) {
    // An untitled spectrum falls back to the caption "Spectrum".
    setWindowTitle(d.title.empty() ? QString("Spectrum") : QString::fromStdString(d.title));
    plot_->setSpectrum(&d);
}

void SpectrumView::setHint(const QString& text) {
    hint_->setText(text);
}

}  // namespace zyt
