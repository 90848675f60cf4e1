#pragma once
// The window "Choose best local fit" (TForm11): stays on top and leaves the
// main window usable while the user steps through the marked intervals.
// Its fields live in State::extrema; every button copies them there, asks
// the main window to run the command and shows the table (Memo1) again.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/State.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace zyt {

class ExtremaWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ExtremaWindow(State& s, QWidget* parent = nullptr);

    // What the buttons run (the main window's handlers).
    std::function<void(int dir)> onStep;    // "<-----" -1, "------>" +1
    std::function<void()> onMethodChanged;  // SpinEdit1 or a radio button
    std::function<void()> onForAll;         // "for all extrema"
    std::function<void()> onSaveEphemeris;  // "save ephemeris"
    std::function<void()> onOk;             // "OK"

    // State -> widgets (fields, method, table), without firing the changes.
    void mirror();
    // Widgets -> state.
    void copyIntoState();

  private:
    void run(const std::function<void()>& f);
    State& s_;
    QSpinBox* spin_;
    std::vector<QRadioButton*> methods_;  // in the order of localFitMethods()
    QLineEdit* epoch_;
    QLineEdit* period_;
    QCheckBox* write_;
    QCheckBox* phases_;
    QPlainTextEdit* memo_;
    bool mirroring_ = false;
};

}  // namespace zyt
