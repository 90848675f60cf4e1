/*
 * Carries out Reporter for the main window. A message goes to a message box, or to the intercept
 * function when one is set. Memo lines are buffered until showMemo puts them into a monospace,
 * non-modal InfoWindow that is created on the first use. Progress calls nest through a depth
 * counter. Only the outermost begin/end pair drives a progress dialog, which is created once
 * shownAfterMs has passed and updated at most every 50 ms. Cancel is read from the dialog, and
 * when the work ends it is kept in cancelled_.
 */
#include "ui/WindowReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/Table.h"
#include "ui/Dialogs.h"

namespace zyt {

void WindowReporter::message(std::string_view text) {
    const std::string t(text);
    // With intercept set, no box is shown and the text goes only to the function.
    if (intercept) {
        intercept(t);
        return;
    }
    QMessageBox::information(parent_, QString::fromStdString(kProgramTitle),
                             QString::fromStdString(t));
}

void WindowReporter::showMemo() {
    // An empty buffer neither creates nor raises the window.
    if (memo_.empty()) return;
    if (!memoWindow_) {
        memoWindow_ = new InfoWindow("MemoWindow", QStringLiteral("Results"), parent_);
        memoWindow_->setModal(false);
        QFont mono("Monospace");
        mono.setStyleHint(QFont::TypeWriter);
        memoWindow_->setFont(mono);
    }
    QString text;
    for (const std::string& l : memo_) text += QString::fromStdString(l) + '\n';
    // Cleared so the next showMemo shows only lines reported after this one.
    memo_.clear();
    memoWindow_->setText(text);
    memoWindow_->show();
    memoWindow_->raise();
}

void WindowReporter::beginProgress(std::string_view what, long long total) {
    // Only the outermost call resets the title, the total, the cancel flag and the timers; an
    // inner call's total is ignored.
    if (depth_++ > 0) return;  // nested work counts as part of the outer one
    what_ = QString::fromUtf8(what.data(), int(what.size()));
    total_ = total;
    cancelled_ = false;
    started_.start();
    lastTurn_.start();
}

void WindowReporter::progress(long long done) {
    // Inner levels and calls within 50 ms of the last update return without processing events.
    if (depth_ != 1 || lastTurn_.elapsed() < 50) return;
    lastTurn_.restart();
    const qint64 ms = started_.elapsed();
    if (!dialog_ && ms >= shownAfterMs) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setObjectName("ProgressDialog");
        dialog_->setWindowTitle(QString::fromStdString(kProgramTitle));
        dialog_->setWindowModality(Qt::ApplicationModal);
        // Zero minimum duration because the delay is already handled by shownAfterMs. Auto close
        // and reset are off, so reaching the maximum neither hides nor resets the dialog.
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    if (dialog_) {
        if (!dialog_->isVisible()) {
            dialog_->setRange(0, 1000);
            dialog_->show();
        }
        // The bar runs from 0 to 1000. For example, done=250 of total=1000 gives 0.25 and a value
        // of 250; 3000 ms elapsed then gives 3 * 0.75 / 0.25 = 9 s left. A zero total keeps the
        // bar at 0.
        const double part = total_ > 0 ? double(done) / double(total_) : 0.0;
        dialog_->setValue(int(part * 1000));
        QString text = what_ + QString(": %1 of %2").arg(done).arg(total_);
        if (part > 0.01) {
            const double left = double(ms) / 1000.0 * (1.0 - part) / part;
            text += QString(", about %1 s left").arg(qint64(left + 0.5));
        }
        dialog_->setLabelText(text);
    }
    // The window repaints; typing and clicks wait until the dialog is up,
    // which then takes them itself (it is modal).
    QApplication::processEvents(dialog_ ? QEventLoop::AllEvents
                                        : QEventLoop::ExcludeUserInputEvents);
}

// cancelled_ keeps the answer after endProgress has deleted the dialog, until the next outermost
// beginProgress.
bool WindowReporter::cancelled() const {
    return cancelled_ || (dialog_ && dialog_->wasCanceled());
}

void WindowReporter::endProgress() {
    // An unmatched end at depth 0 is ignored, and inner ends only decrement.
    if (depth_ == 0 || --depth_ > 0) return;
    if (dialog_) {
        cancelled_ = cancelled_ || dialog_->wasCanceled();
        dialog_->hide();
        // deleteLater defers the deletion to the event loop instead of freeing the dialog at once.
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
}

}  // namespace zyt
