#pragma once
// The dialogs of the frequency analyses ("Peaks", "False-alarm probability",
// "Prewhitening", "Spectral window", "PDM", "AoV") and the spectrum view.
//
// Each dialog is a column of labelled fields named as the analysis reads
// them (channel, k, pmin, ...; a field's objectName is that name), made once
// and keeping its texts for the run. Its Ok hands the fields to `check`,
// which answers what is wrong ("" when nothing is): the answer stands in red
// under the fields and the dialog stays open, or it closes with Ok. Grid
// fields left empty show the periodogram's values when the dialog opens.
//
// The spectrum view is a dock beside the channel panels: the picture of the
// last spectrum (plot/PeriodogramView.h), the frequency, period and value
// under the mouse, and a click on a marked peak that hands its frequency to
// `onPick`.
#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fit/FrequencyFields.h"
#include "fit/FrequencyState.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace zyt {

struct FieldRow {
    const char* name;                  // the analysis's field name and the objectName
    const char* label;
    const char* initial;               // "" for the periodogram's grid value
    std::vector<const char*> choices;  // a combo box of these words when not empty
};

class FrequencyDialog : public QDialog {
    Q_OBJECT
  public:
    FrequencyDialog(const char* objectName, const char* caption, std::vector<FieldRow> rows,
                    QWidget* parent = nullptr);
    // Shows it modally; the fields when it closed with Ok.
    std::optional<FieldMap> run();
    FieldMap fields() const;
    void setField(const std::string& name, const std::string& text);
    // Values for the empty grid fields, set before each showing.
    std::function<std::string(const std::string& name)> gridDefault;
    std::function<std::string(const FieldMap&)> check;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ok();
    std::vector<FieldRow> rows_;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QComboBox*> combos_;
    QLabel* problem_;
};

// The picture with the mouse.
class SpectrumWidget : public QWidget {
    Q_OBJECT
  public:
    explicit SpectrumWidget(QWidget* parent = nullptr);
    void setSpectrum(const SpectrumData* d);
    std::function<void(const std::string&)> onHover;
    std::function<void(Extended frequency)> onPick;
    const QImage& picture() const { return picture_; }
    // What a click at (x, y) picks: the frequency of the marked peak there,
    // or nothing (NaN).
    Extended pickAt(int x, int y) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void redraw();
    const SpectrumData* data_ = nullptr;
    QImage picture_;
};

class SpectrumView : public QDockWidget {
    Q_OBJECT
  public:
    explicit SpectrumView(QWidget* parent = nullptr);
    SpectrumWidget* plot() const { return plot_; }
    void showSpectrum(const SpectrumData& d);
    void setHint(const QString& text);

  private:
    SpectrumWidget* plot_;
    QLabel* hint_;
};

}  // namespace zyt
