#pragma once
// Dialogs of the summary overlays: "Running mean" (TForm18) with the number
// of points and the maximal interval of a group, and "Change number of
// intervals" (TForm22) for the interval line fits. Both show the texts the
// state keeps for their fields, give them back when they close, and stay
// open when Ok finds a field it cannot take (the reason shows under the
// fields).
#include <QDialog>
#include <optional>

#include "core/State.h"
#include "reduction/Summaries.h"

class QLabel;
class QLineEdit;

namespace zyt {

class RunningMeanDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RunningMeanDialog(State& s, QWidget* parent = nullptr);
    // Shows the dialog modally: what Ok accepted, or nothing for Cancel.
    std::optional<RunningMeanParams> run();

  private:
    void ok();
    State& s_;
    QLineEdit* points_;
    QLineEdit* interval_;
    QLabel* why_;
    std::optional<RunningMeanParams> accepted_;
};

class IntervalsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit IntervalsDialog(State& s, QWidget* parent = nullptr);
    std::optional<int> run();

  private:
    void ok();
    State& s_;
    QLineEdit* edit_;
    QLabel* why_;
    std::optional<int> accepted_;
};

}  // namespace zyt
