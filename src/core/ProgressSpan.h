#pragma once
// A piece of long work whose own progress (0..units) is shown as a part
// base..base + span of an enclosing piece on another reporter: a run of
// several passes shows one bar. Messages and Cancel pass through.
#include <algorithm>

#include "core/Reporter.h"

namespace zyt {

class ProgressSpan : public Reporter {
  public:
    ProgressSpan(Reporter& in, long long base, long long span, long long units)
        : in_(in), base_(base), span_(span), units_(std::max(1LL, units)) {}
    void message(std::string_view text) override { in_.message(text); }
    void progress(long long done) override { in_.progress(base_ + done * span_ / units_); }
    bool cancelled() const override { return in_.cancelled(); }

  private:
    Reporter& in_;
    long long base_, span_, units_;
};

}  // namespace zyt
