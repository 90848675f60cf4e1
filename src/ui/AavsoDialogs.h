#pragma once
// The dialog "Save AAVSO report": the observer's code, the star, filter,
// chart, the comparison and check stars' names, the channels the report
// takes its values from, the magnitude type and what the times are. It
// mirrors the headless AavsoParams; OK validates them and stays open with a
// message while they are wrong.
#include <QDialog>
#include <optional>

#include "core/Reporter.h"
#include "reduction/AavsoReport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zyt {

class AavsoWindow : public QDialog {
    Q_OBJECT
  public:
    AavsoWindow(State& s, Reporter& rep, QWidget* parent = nullptr);
    static constexpr const char* kCaption = "Save AAVSO report";
    // Fills the fields from the state and shows the dialog modally; the
    // valid choices when OK closed it.
    std::optional<AavsoParams> run();
    void mirror(const AavsoParams& p);

  private:
    AavsoParams read() const;
    void okClicked();

    State& s_;
    Reporter& rep_;
    QLineEdit* obscode_;
    QLineEdit* star_;
    QComboBox* filter_;
    QLineEdit* chart_;
    QLineEdit* comp_;
    QLineEdit* check_;
    QLineEdit* notes_;
    QSpinBox* channel_;
    QSpinBox* error_;
    QSpinBox* compChannel_;
    QSpinBox* checkChannel_;
    QSpinBox* airmass_;
    QComboBox* mtype_;
    QCheckBox* ensemble_;
    QComboBox* date_;
    std::optional<AavsoParams> accepted_;
};

}  // namespace zyt
