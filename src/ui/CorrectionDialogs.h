#pragma once
// The dialogs of the corrections: the barycentric correction (Tbary) with
// its name look-up, and the coordinates of the airmass (TForm19 "a"). Both
// are made once and keep their texts for the run; they only mirror the
// headless models, which own the texts and the rules.
#include <QDialog>
#include <optional>

#include "core/Reporter.h"
#include "reduction/Airmass.h"
#include "reduction/BarycentricCorrection.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zyt {

class BaryWindow : public QDialog {
    Q_OBJECT
  public:
    BaryWindow(State& s, Reporter& rep, QWidget* parent = nullptr);
    // Shows the dialog modally; true when OK closed it.
    bool run();
    // The look-up of the name, while the event loop turns (busy cursor; the
    // reporter's progress dialog offers Cancel). Tests replace it.
    ResolverFetch fetch;

    void mirror();

  protected:
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void copyIntoModel();
    void resolveClicked();
    void splitClicked();
    void okClicked();
    void modeChanged();

    BaryDialog model_;
    State& s_;
    Reporter& rep_;
    QLineEdit* edObj_;
    QLineEdit* coorded_;
    QLineEdit* edits_[7] = {};
    QLabel* label3_;
    QLabel* label4_;
    QCheckBox* back_;
    QComboBox* mode_;   // the correction: light time or a precise standard
    QComboBox* input_;  // the standard of the times as they are
};

class AirmassWindow : public QDialog {
    Q_OBJECT
  public:
    AirmassWindow(State& s, QWidget* parent = nullptr);
    // Puts the defaults into empty pairs and shows the dialog modally; the
    // values when OK closed it.
    std::optional<AirmassInput> run();
    void mirror();

  private:
    void okClicked();
    AirmassDialog model_;
    QLineEdit* edits_[5] = {};
    std::optional<AirmassInput> accepted_;
};

}  // namespace zyt
