#pragma once
// The periodogram dialog ("Zyt: Periodogram parameters", designer name
// TForm24) without its widgets: the edit texts as the dialog holds them
// (State::fields "TForm24.Edit1".."Edit5", which the settings file fills),
// the boxes, the nights list Memo1, the labels and the grid check D_phi
// that decides whether OK may be pressed. A window only mirrors these.
//
// D_phi = dt * (1/P_min - 1/P_max) * K / N is the phase step, in cycles,
// of the highest harmonic between neighbouring test frequencies over the
// time span dt (the longest night in batch mode): above 0.1 a peak can fall
// between two test frequencies.
#include <string>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

class PeriodogramDialog {
  public:
    explicit PeriodogramDialog(State& s) : s_(s) {}

    static constexpr const char* kCaption = "Zyt: Periodogram parameters";
    static constexpr const char* kDenseText =
        "Increase number of points or decrease period interval";
    static constexpr int kMaxBatchFrequencies = 1000000;

    // Edit1 "Minimal period", Edit2 "Maximal period", Edit3 "degree of the
    // polynomial trend", Edit4 "degree of the trigonometric polynomial",
    // Edit5 "Number of test frequences"; defaults 0.1, 1, 0, 1, 1000.
    std::string field(const std::string& edit) const;
    void setField(const std::string& edit, const std::string& text);
    static std::string defaultText(const std::string& edit);

    // CheckBox1 "Batch mode", CheckBox2 "used sigma" (fitUseSigma),
    // CheckBox3 "for all channels" (fitAllChannels), CheckBox4
    // "Lafler-Kinman-Kholopov" (read by nothing).
    bool checked(int box) const;
    void setChecked(int box, bool on);
    bool enabled(int box) const { return box != 2 || s_.pgRun.sigmaBoxEnabled; }
    // A click on CheckBox4: the box toggles and a message says "true" or "false".
    void clickLkk(Reporter& rep);

    // Memo1, a line each.
    const std::vector<std::string>& memo() const { return s_.pgRun.memo; }
    void setMemo(std::vector<std::string> lines) { s_.pgRun.memo = std::move(lines); }

    const std::string& label6() const { return s_.pgRun.label6; }
    const std::string& label7() const { return s_.pgRun.label7; }
    const std::string& label8() const { return s_.pgRun.label8; }
    bool okEnabled() const { return s_.pgRun.okEnabled; }

    // Shown: "used sigma" only with the value/error layout (otherwise it and
    // fitUseSigma are cleared); Memo1 is loaded from "table.obs" of the
    // working folder when there is one. Remembers the parameters for cancel().
    void activate();

    // The grid check, run on every change of the fields and of "Batch
    // mode": stores the parameters when they convert and shows dt and D_phi.
    // Returns "" when OK is enabled, else why not (for the batch runner; the
    // window shows only the labels). An empty line of Memo1 in batch mode is
    // reported by a message of its index and " 1".
    std::string dPhi(Reporter& rep);

    // Closed without OK: the parameters and fields as they were at activate().
    void cancel();

  private:
    State& s_;
};

}  // namespace zyt
