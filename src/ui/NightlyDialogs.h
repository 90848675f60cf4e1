#pragma once
// The run-name dialog of "&Nightly mean": TForm27 "Insert filter or
// caption", one field Edit1 and OK. Its text when it closes, however it is
// closed, is the name.
#include <QDialog>
#include <string>

class QLineEdit;

namespace zyt {

class RunNameDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RunNameDialog(QWidget* parent = nullptr);
    // Fills the field, shows the dialog modally and returns the field's text.
    std::string ask(const std::string& offered);

  private:
    QLineEdit* edit_;
};

}  // namespace zyt
