#pragma once
// The dialog "Choose comparison star" (TForm16) of RUN, Run3, the three-star
// check and Set comparison. It mirrors the headless dialog of the reduction
// layer: it shows what the command prepared and passes its fields to that
// dialog's OK.
#include <QDialog>
#include <optional>

#include "core/Effects.h"
#include "core/State.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zyt {

class ComparisonStarDialog : public QDialog {
    Q_OBJECT
  public:
    ComparisonStarDialog(State& s, QWidget* parent = nullptr);

    // Shows the prepared dialog modally: the Effects of OK (whatever its
    // input, OK closes the dialog), nothing on Cancel.
    std::optional<Effects> run();
    // State -> widgets: caption, number and its limit, magnitude, combo.
    void mirror();

  private:
    void ok();

    State& s_;
    QSpinBox* star_;
    QLineEdit* magnitude_;
    QComboBox* combo_;
    Effects okEffects_;
};

}  // namespace zyt
