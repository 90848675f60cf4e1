#pragma once
// "Save AAVSO report": a channel of the table as a file of the AAVSO
// Extended File Format.
//
// Header lines: #TYPE=EXTENDED, #OBSCODE=<code>, #SOFTWARE=<program>,
// #DELIM=, (a comma), #DATE=JD|HJD|BJD (the table's time standard),
// #OBSTYPE=CCD. Then one line per row where the channel is present:
// STARID,DATE,MAGNITUDE,MAGERR,FILTER,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,
// AIRMASS,GROUP,CHART,NOTES with
//   DATE      the full Julian date (a reduced one plus 2400000), 6 decimals;
//   MAGNITUDE the channel's value, 4 decimals;
//   MAGERR    the error channel's value, or the error stored with the
//             channel in the packed value/error layout, else "na";
//   TRANS     NO; MTYPE STD or DIF;
//   CNAME     ENSEMBLE after an artificial comparison star (CMAG then
//             "na"), else the comparison star's name with CMAG its
//             channel's value in the row ("na" without a channel);
//   KNAME     the check star's name, KMAG its channel's value ("na" for
//             either when not given);
//   AIRMASS   the airmass channel's value (positive), else "na";
//   GROUP     na; CHART the chart id; NOTES the notes or "na".
// Every text field is refused when it holds a comma or a line break (they
// would split the line) or is longer than the format allows.
#include <string>

#include "core/Reporter.h"
#include "core/State.h"
#include "fit/TimingState.h"

namespace zyt {

struct AavsoParams {
    std::string obscode, star, filter, chart, comp, check, notes;
    int channel = 1;         // 1..nChan
    int errorChannel = 0;    // 0: none (or the packed layout's errors)
    int compChannel = 0;     // 0: none
    int checkChannel = 0;    // 0: none
    int airmassChannel = 0;  // 0: none
    bool standard = true;    // MTYPE STD, else DIF
    bool ensemble = false;   // an artificial comparison star: CNAME ENSEMBLE
    TimeStandard date = TimeStandard::Unknown;
    // What is wrong in words, or "". Needs the table for the channels.
    std::string validate(const State& s) const;
};

// The dialog's defaults from the state: its fields, the current channel for
// channel 0, the comparison star's channel compChan when it is none of the
// other channels, STD when the comparison star has a magnitude (compMag != 0)
// and DIF otherwise, ENSEMBLE when more than one channel carries a
// comparison weight, and the table's time standard.
AavsoParams aavsoParams(const State& s);
// compChan when it is none of the other channels of p, else 0.
int defaultCompChannel(const State& s, const AavsoParams& p);
// Keeps the dialog's choices in the state's fields.
void keepAavsoParams(State& s, const AavsoParams& p);

// Before the dialog shows: the names and codes stored beside the data
// replace the fields (those not stored keep theirs).
void prepareAavsoDialog(State& s);

// The report's lines, header first, each without its line end.
std::string aavsoHeader(const AavsoParams& p);
// The data line of row r, or "" when the channel is absent there.
std::string aavsoLine(const State& s, const AavsoParams& p, int r);

// Writes the report to `fileName` (safely, with progress and Cancel; a
// cancel leaves no file), stores the names and codes beside the data, takes
// the report's DATE as the table's time standard when that was unknown, and
// returns the number of observations written, or -1 after a refusal
// (reported as a message) or a cancel. Throws IoError naming the file.
long long writeAavsoReport(State& s, Reporter& rep, const AavsoParams& p,
                           const std::string& fileName);

}  // namespace zyt
