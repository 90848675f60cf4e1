/*
 * Builds a one-field dialog that asks for a run name. ask puts the offered name in the field and
 * selects all of it, so typing replaces it. It then shows the dialog modally and returns whatever
 * the field holds when it closes.
 */
#include "ui/NightlyDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyt {

RunNameDialog::RunNameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm27");
    setWindowTitle("Insert filter or caption");
    edit_ = new QLineEdit("1", this);
    edit_->setObjectName("Edit1");
    edit_->setToolTip("The filter or caption that names the run files");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(edit_);
    lay->addWidget(ok);
}

std::string RunNameDialog::ask(const std::string& offered) {
    edit_->setText(QString::fromStdString(offered));
    edit_->selectAll();
    // The result of exec is ignored, so Escape or the close box also return the field's text.
    exec();
    return edit_->text().toStdString();
}

}  // namespace zyt
