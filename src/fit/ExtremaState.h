#pragma once
// State of the extremum determination that lasts for the run: the extremum
// of the last local fit (drawn as three lines while extremaLinesOn is set),
// the intervals read from the interval file, and the window "Choose best
// local fit" (TForm11) with its fields and its table of results.
#include <string>
#include <utility>
#include <vector>

#include "core/Extended.h"

namespace zyt {

// How the window picks the local fit of an interval. The window shows one
// radio button per method, in this order; a further method is one more
// entry here and in localFitMethods() (fit/Extrema.h).
enum class LocalFitMethod { FixedOrder, BestAccuracy, KweeVanWoerden };

inline constexpr const char* kExtremaMemoFirstLine = "Table of characteristics of current extremum";
inline constexpr int kExtremaMinDegree = 3;  // limits of SpinEdit1
inline constexpr int kExtremaMaxDegree = 9;

struct ExtremaState {
    Extended extremumTime = 0;
    Extended extremumValue = 0;
    Extended extremumTimeSigma = 0;
    Extended extremumValueSigma = 0;
    bool extremumFound = false;  // the last local fit gave an extremum
    int extremumDegree = 0;      // its polynomial degree
    bool extremaLinesOn = false;

    // Pairs (first row, last row) of the interval file.
    std::vector<std::pair<int, int>> extIntervals;
    int extIntervalMax = -1;    // index of the last pair
    int extIntervalIndex = -1;  // current pair, -1 before the first step

    // TForm11 "Choose best local fit".
    bool windowShown = false;
    int spinEdit1 = 3;  // degree of "Fixed order"
    LocalFitMethod method = LocalFitMethod::BestAccuracy;
    std::string edit2 = "0";  // epoch
    std::string edit1 = "1";  // period
    bool checkBox1 = true;    // "write to file"
    bool checkBox2 = true;    // "show phases"
    std::vector<std::string> memo1{kExtremaMemoFirstLine};
};

}  // namespace zyt
