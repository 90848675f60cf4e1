#pragma once
// The windows of the light elements and the period correction: "Light
// elements" (TForm17) and "period correction" (TForm26). Both are made once
// and live for the run; the headless dialog models own the texts and rules.
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "fit/LightElementsDialog.h"
#include "fit/PeriodCorrection.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zyt {

// Modal; Ok closes only when the elements were stored.
class LightElementsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LightElementsWindow(State& s, QWidget* parent = nullptr);
    // Shows the dialog modally; true when it closed with Ok.
    bool run();
    void mirror();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ok();
    LightElementsDialog model_;
    std::map<std::string, QLineEdit*> edits_;
};

// Modal. "Ok" refines the period (when the fields are valid) and shows the
// result in Label4; the dialog stays open for another try. "use as period"
// makes the last corrected period the light elements' period. "Cancel"
// closes.
class PeriodCorrectionWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PeriodCorrectionWindow(State& s, QWidget* parent = nullptr);
    // Runs the correction (the window's reporter shows progress and the message).
    std::function<void(const PeriodCorrectionParams&)> onCompute;
    std::function<void()> onApply;
    void mirror();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ok();
    State& s_;
    PeriodCorrectionDialog model_;
    QLineEdit* edits_[4] = {};
    QLabel* result_;
    QPushButton* apply_;
};

}  // namespace zyt
