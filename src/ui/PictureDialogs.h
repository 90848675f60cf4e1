#pragma once
// The dialogs of the pictures and their appearance: the point style, the
// captions over the plot, the all-in-one option, the phase colours, the
// size of an exported picture, and the windows that show a picture, a text
// file and the data table. Designer names are the objectNames.
#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>
#include <string>

#include "core/State.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTableView;

namespace zyt {

// The colour and font choosers the dialogs use; tests replace them.
using ColourChooser = std::function<std::optional<QColor>(const QColor& start)>;
using FontChooser = std::function<std::optional<QFont>(const QFont& start)>;

// TForm12 "Symbol": the shape list "How to show", the radius (hidden until
// "circle" is chosen), "Color" (the drawing colour at once), "&OK" and
// "&Cancel". The caller applies the closed dialog with closeSymbolDialog.
class SymbolDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SymbolDialog(QWidget* parent = nullptr);
    std::string shape() const;
    int radius() const;
    ColourChooser chooseColour;
    std::function<void(const QColor&)> onColour;

  private:
    void shapeChosen(const QString& text);
    QComboBox* shape_;
    QSpinBox* radius_;
    QLabel* radiusLabel_;
};

// TForm4 "Подписи": the texts and fonts of the three caption labels, not
// modal. Every activation fills the fields from the labels; typing changes
// a label at once; "OK" copies the texts and closes.
class CaptionsDialog : public QDialog {
    Q_OBJECT
  public:
    CaptionsDialog(QLabel* plotCaption, QLabel* yCaption, QLabel* xCaption,
                   QWidget* parent = nullptr);
    FontChooser chooseFont;
    // Called after a label changed (its size and visibility follow).
    std::function<void()> onChange;

  protected:
    bool event(QEvent* e) override;

  private:
    void fillFromLabels();
    void setLabelText(int i, const QString& text);
    QLabel* labels_[3];
    QLineEdit* edits_[3];
};

// TForm31 "All in one setings": "Use line for not 'variable' columns".
class AllInOneDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AllInOneDialog(QWidget* parent = nullptr);
    bool lineForNonVariable() const;
    void setLineForNonVariable(bool on);

  private:
    QCheckBox* box_;
};

// TForm32 "phase color setings": the five modes and the period field of the
// fifth ("another period"), shown only while it is chosen. "Ok" refuses a
// period that is not a number (the dialog stays open); a negative period
// becomes its reciprocal. The list and the field keep what the person set,
// also on "Cancel".
class PhaseColourDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PhaseColourDialog(QWidget* parent = nullptr);
    void load(int mode, const std::string& period);
    int mode() const;
    std::string period() const;
    char decimalSep = '.';

  private:
    void ok();
    void modeChosen(int row);
    QListWidget* list_;
    QLineEdit* period_;
    QLabel* periodLabel_;
};

// TForm28 "Size of the pictures": the presets, the six number fields (the
// first five editable only for "User value"), "color", "OK" and "Cancel".
// "OK" stores the fields as they convert and closes only when all do.
class PictureSizeDialog : public QDialog {
    Q_OBJECT
  public:
    PictureSizeDialog(State& s, QWidget* parent = nullptr);
    // Shows the kept fields with the current item applied.
    void prepare();

  private:
    void itemChosen(int index);
    void ok();
    PictureSizeFields fields() const;
    State& s_;
    QComboBox* presets_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* radius_;
    QLineEdit* pen_;
    QLineEdit* symbol_;
    QLineEdit* lines_;
    QCheckBox* colour_;
};

// TForm13 "Form13": one picture stretched over the window.
class ImageWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ImageWindow(QWidget* parent = nullptr);
    // Loads the picture file; false (the window unchanged) when it is not
    // a picture.
    bool load(const QString& fileName);

  private:
    QLabel* image_;
};

// TForm14 "Form14": a text file, read only.
class TextWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TextWindow(QWidget* parent = nullptr);
    void setText(const QString& title, const QString& text);
    QString text() const;

  private:
    QPlainTextEdit* memo_;
};

// The observation table as a table view: the time and the shown channels,
// absent values empty. Reads the table at each look, so it stays cheap for
// a million rows.
class ObservationModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ObservationModel(const State& s, QObject* parent = nullptr)
        : QAbstractTableModel(parent), s_(s) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The table changed: the view reads it anew.
    void refresh();

  private:
    const State& s_;
};

// TForm15 "Данные": the data table.
class DataWindow : public QDialog {
    Q_OBJECT
  public:
    DataWindow(const State& s, QWidget* parent = nullptr);
    void refresh();
    ObservationModel* model() const { return model_; }

  private:
    ObservationModel* model_;
    QTableView* view_;
};

}  // namespace zyt
