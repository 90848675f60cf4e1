#pragma once
// The light-elements dialog ("Light elements", designer name TForm17)
// without its widgets: the texts of its three fields as the dialog holds
// them (State::fields "TForm17.Edit1".."Edit3", filled by the settings file
// too) and its Ok.
//
// Edit1 "Period or (-frequency) P" (default "1"): a negative value is a
// frequency and becomes the period -1/value. Edit2 "Initial epoch   T0"
// ("0"). Edit3 "Q" ("0"), T_E = T0 + P*E + Q*E^2.
#include <string>

#include "core/State.h"

namespace zyt {

class LightElementsDialog {
  public:
    explicit LightElementsDialog(State& s) : s_(s) {}

    static constexpr const char* kCaption = "Light elements";

    std::string field(const std::string& edit) const;
    void setField(const std::string& edit, const std::string& text);
    static std::string defaultText(const std::string& edit);

    // Ok: ',' and '.' of Edit1 and Edit2 become the decimal character (the
    // fields keep the replaced text). P and Q are kept with double
    // precision, T0 in full. True when lePeriod, leEpoch and leQ were
    // stored and the dialog closes; false (nothing stored) when a field
    // does not convert or P is 0.
    bool ok();

  private:
    State& s_;
};

}  // namespace zyt
