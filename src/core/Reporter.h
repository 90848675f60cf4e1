#pragma once
// The narrow channel through which a command tells the person what happened.
// The window shows message boxes, the status line and a progress dialog; the
// batch runner prints lines; tests collect the texts.
#include <string>
#include <string_view>
#include <vector>

namespace zyt {

class Reporter {
  public:
    virtual ~Reporter() = default;
    // A modal message box with this text.
    virtual void message(std::string_view text) = 0;
    // The status line of the window.
    virtual void status(std::string_view text) { (void)text; }
    // Lines of a result table that the window shows in a text window of its
    // own and the batch runner prints as "memo: " lines.
    virtual void memo(std::string_view line) { (void)line; }

    // Long work: begin, any number of steps (done of total), end. Call
    // progress often (several times a second) from the thread that began:
    // the window repaints and notices Cancel there. ProgressScope pairs the
    // calls.
    virtual void beginProgress(std::string_view what, long long total) {
        (void)what;
        (void)total;
    }
    virtual void progress(long long done) { (void)done; }
    virtual void endProgress() {}
    // Long loops poll this and stop early when it turns true.
    virtual bool cancelled() const { return false; }
};

// One piece of long work on a reporter: begins on construction, ends on
// destruction (also when an exception leaves the work).
class ProgressScope {
  public:
    ProgressScope(Reporter& r, std::string_view what, long long total) : r_(r) {
        r_.beginProgress(what, total);
    }
    ~ProgressScope() { r_.endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // Reports the steps done; true when the person asked to stop.
    bool step(long long done) {
        r_.progress(done);
        return r_.cancelled();
    }

  private:
    Reporter& r_;
};

// Keeps every text; used by tests and by callers that decide later.
// `cancelAt` >= 0 makes cancelled() turn true once progress reached it.
class CollectingReporter : public Reporter {
  public:
    void message(std::string_view text) override { messages.emplace_back(text); }
    void status(std::string_view text) override { lastStatus = std::string(text); }
    void memo(std::string_view line) override { memoLines.emplace_back(line); }
    void beginProgress(std::string_view, long long total) override {
        progressTotal = total;
        lastProgress = 0;
    }
    void progress(long long done) override { lastProgress = done; }
    bool cancelled() const override { return cancelAt >= 0 && lastProgress >= cancelAt; }
    std::vector<std::string> messages;
    std::vector<std::string> memoLines;
    std::string lastStatus;
    long long progressTotal = 0;
    long long lastProgress = 0;
    long long cancelAt = -1;
};

}  // namespace zyt
