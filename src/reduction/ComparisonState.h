#pragma once
// What the comparison-star commands keep between runs besides the weights
// of ReductionState: the number of comparison channels of the last weight
// determination, two check marks of the Reduction menu, and the dialog
// "Choose comparison star" (its number field and magnitude text live in
// State::fields as "TForm16.SpinEdit1" and "TForm16.Edit2", which the
// settings file fills too).
#include <string>

namespace zyt {

struct ComparisonState {
    int nCompStars = 0;
    bool simult = true;           // "Use All Simultaneous": Run3 takes simultaneous rows only
    bool weightsChecked = false;  // check mark of "&Weight Determination"

    // The dialog TForm16.
    std::string dialogCaption = "Choose comparison star";
    int dialogMax = 1000;   // upper limit of the star number
    bool reversed = false;  // the combo box reads "Reversed magnitude (Velmarov)"
};

}  // namespace zyt
