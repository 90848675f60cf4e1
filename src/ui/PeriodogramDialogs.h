#pragma once
// The periodogram dialog TForm24 "Zyt: Periodogram parameters": five
// fields, the time span Label8, D_phi in Label6, the red warning Label7,
// the nights Memo1, four boxes and OK, which is enabled only while the grid
// is fine enough. It mirrors the headless PeriodogramDialog, which owns the
// texts, boxes and the grid check.
#include <QDialog>
#include <map>
#include <string>

#include "core/Reporter.h"
#include "fit/PeriodogramDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zyt {

class PeriodogramWindow : public QDialog {
    Q_OBJECT
  public:
    // `rep` shows the messages of the dialog (the empty nights, the
    // "Lafler-Kinman-Kholopov" box).
    PeriodogramWindow(State& s, Reporter& rep, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it closed with OK (the parameters
    // are stored). Otherwise the parameters are those it opened with.
    bool run();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void fieldsChanged();
    void mirror();

    PeriodogramDialog model_;
    Reporter& rep_;
    std::map<std::string, QLineEdit*> edits_;
    QCheckBox* boxes_[5] = {};  // CheckBox1..4 at 1..4
    QLabel* label6_;
    QLabel* label7_;
    QLabel* label8_;
    QPlainTextEdit* memo_;
    QPushButton* ok_;
    bool mirroring_ = false;
};

}  // namespace zyt
