#pragma once
// The window "Prediction of Extrema" (TForm34): two date pickers with their
// Julian-day fields, the light elements, the geocentric correction and the
// table of predicted extrema in Memo1. Made once, shown without blocking
// the main window; it mirrors the headless PredictionDialog.
#include <QDialog>

#include "core/Reporter.h"
#include "fit/PredictionDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace zyt {

class PredictionWindow : public QDialog {
    Q_OBJECT
  public:
    PredictionWindow(State& s, Reporter& rep, QWidget* parent = nullptr);
    // Shows the window and brings it to the front.
    void showWindow();
    void mirror();

  protected:
    bool event(QEvent* e) override;

  private:
    void copyIntoModel();
    void okClicked();
    void enableCoordinates();

    PredictionDialog model_;
    Reporter& rep_;
    QDateEdit* start_;
    QDateEdit* end_;
    QLineEdit* edit1_;
    QLineEdit* edit5_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    QLineEdit* edit4_;
    QLineEdit* edit8_;
    QCheckBox* geo_;
    QLineEdit* edit6_;
    QLineEdit* edit7_;
    QComboBox* sign_;
    QComboBox* offset_;
    QComboBox* precise_;  // light time, or the elements' precise standard
    QPlainTextEdit* memo_;
    bool mirroring_ = false;
};

}  // namespace zyt
