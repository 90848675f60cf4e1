#pragma once
// How the window tells the person what a command reported: message boxes,
// the status line Label8, a progress dialog with Cancel for long work, and
// the memo lines of a result table in a read-only text window.
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Reporter.h"

class QWidget;
class QProgressDialog;

namespace zyt {

class InfoWindow;

class WindowReporter : public Reporter {
  public:
    explicit WindowReporter(QWidget* parent) : parent_(parent) {}
    void message(std::string_view text) override;
    // Kept until the window has redrawn (a drawing rewrites the status
    // line), then shown in Label8.
    void status(std::string_view text) override { status_ = std::string(text); }
    std::optional<std::string> takeStatus() { return std::exchange(status_, std::nullopt); }

    // Memo lines are collected; a handler that has a window of its own for
    // them takes them, the rest are shown by showMemo() after the command.
    void memo(std::string_view line) override { memo_.emplace_back(line); }
    std::vector<std::string> takeMemo() { return std::exchange(memo_, {}); }
    // Shows the collected lines (if any) in the memo window and clears them.
    void showMemo();
    InfoWindow* memoWindow() const { return memoWindow_; }

    // A progress dialog appears when the work runs longer than half a second:
    // "done of total" and the time left, with Cancel. While it runs the event
    // loop turns at each step, so the window keeps repainting.
    void beginProgress(std::string_view what, long long total) override;
    void progress(long long done) override;
    void endProgress() override;
    bool cancelled() const override;

    // Tests collect instead of showing boxes.
    std::function<void(const std::string&)> intercept;
    // Tests see the progress dialog's text; a test may press its Cancel.
    QProgressDialog* progressDialog() const { return dialog_; }
    int shownAfterMs = 500;

  private:
    QWidget* parent_;
    std::optional<std::string> status_;
    std::vector<std::string> memo_;
    InfoWindow* memoWindow_ = nullptr;

    QProgressDialog* dialog_ = nullptr;
    QElapsedTimer started_;
    QElapsedTimer lastTurn_;
    QString what_;
    long long total_ = 0;
    int depth_ = 0;
    bool cancelled_ = false;
};

}  // namespace zyt
