#pragma once
// "period correction" of the Period menu and its dialog (TForm26, "period
// correction"): a period known roughly is refined on the data.
//
// The method: channel 1 is fitted with the polynomial trend alone (sum of
// squares S0), then with the trend plus a trigonometric polynomial of the
// given degree at frequencies f on a grid of 201 points over
// 1/P +- 1/(10 T) (T the time span of the used points), giving
// theta(f) = 1 - S(f)/S0. The best grid point is refined by a golden-section
// search between its neighbours. The error follows from the curvature of
// S(f) at the peak (the other parameters fitted anew at every f):
// sigma_f^2 = 2 sigma^2 / S''(f), sigma^2 = S / (n - m - 1) with m the
// linear parameters; sigma_P = sigma_f / f^2. The fit model and results
// are left as they were.
#include <optional>
#include <string>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

struct PeriodCorrectionParams {
    Extended period = 0;
    int polyDeg = 0;
    int trigDeg = 1;
    // "" when the fit can be made, else why not.
    std::string validate() const;
};

// The dialog's fields (kept in State::phase for the run) and its Ok.
class PeriodCorrectionDialog {
  public:
    explicit PeriodCorrectionDialog(State& s) : s_(s) {}
    static constexpr const char* kCaption = "period correction";
    // Empty fields get the period of the light elements, the polynomial
    // degree of the fit model and the trigonometric degree of the
    // periodogram.
    void prefill();
    std::string& field(int edit);  // 1..3
    // The period's ',' and '.' become the decimal character. The values
    // when the period is a number > 0, the polynomial degree a whole number
    // >= 0 and the trigonometric degree one > 0; nothing otherwise.
    std::optional<PeriodCorrectionParams> ok();

  private:
    State& s_;
};

struct PeriodCorrectionResult {
    bool done = false;  // false: refused or cancelled (`text` says why)
    Extended period = 0, periodSigma = 0;
    Extended frequency = 0, frequencySigma = 0;
    Extended theta = 0;
    bool atEdge = false;  // the best frequency is at the end of the searched range
    std::string text;     // what the person is shown
};

// Runs the correction with progress and Cancel; shows the result as a
// message and keeps it for the dialog. With `apply` a found period becomes
// the light elements' period (and the settings file is written).
PeriodCorrectionResult correctPeriod(State& s, Reporter& rep, const PeriodCorrectionParams& p,
                                     bool apply = false);

}  // namespace zyt
