#pragma once
// The one setting of the nightly runs that lasts for the program's run: the
// check item "jd=trunc(T0-0.5)" (run files named by the day that began at
// noon). Plain data.
namespace zyt {

struct NightlyState {
    bool jd05 = false;
};

}  // namespace zyt
