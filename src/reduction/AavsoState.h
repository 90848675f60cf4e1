#pragma once
// The fields of the dialog "Save AAVSO report", kept for the run and, for
// the names and codes, beside the data (zyt-keys.ini). Plain data.
#include <string>

namespace zyt {

struct AavsoFields {
    std::string obscode;  // the observer's code
    std::string star;     // STARID
    std::string filter = "V";
    std::string chart = "na";  // the chart's or sequence's id
    std::string comp;          // CNAME of a single comparison star
    std::string check;         // KNAME
    std::string notes;         // NOTES of every line; empty writes "na"
    int channel = 0;           // the channel reported (0: the current channel)
    int errorChannel = 0;      // its errors (0: none, or those of the packed layout)
    int compChannel = -1;      // the comparison star's magnitudes (0: none; -1: compChan)
    int checkChannel = 0;      // the check star's magnitudes (0: none)
    int airmassChannel = 0;    // the airmass (0: none)
    int mtype = -1;            // 0 STD, 1 DIF; -1: chosen from the comparison star
    int ensemble = -1;         // 1: an artificial comparison star; -1: from the reduction
};

}  // namespace zyt
