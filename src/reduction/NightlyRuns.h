#pragma once
// Nightly runs: "&Nightly mean" splits the current channel into runs of
// present points whose neighbours are at most 0.5 apart in time, writes
// each run to a file of its own and tabulates the runs; "Channel Mean"
// writes one line of statistics per channel. All files are written into
// the working folder (the channel-mean file beside the data file), each
// renamed into place only when complete.
//
// Files of "&Nightly mean" (c = current channel, R = run name, B = the
// run's base name: the integer part of its first time, or of that time
// minus 0.5 with "jd=trunc(T0-0.5)", followed by R):
//   "dir.3"c        B of every run
//   B".dat"         time F(11,5), value F(8,4)
//   "tab_"R".obs"   B, n I(5), first and last time F(12,5), a blank,
//                   duration F(8,5), minimum, maximum, mean, error of the
//                   mean and standard deviation F(7,3), minimal gap in
//                   seconds I(5)
//   "tab_"R".dat"   mean time F(12,5), mean F(8,4), error of the mean F(8,4)
//   "table.obs"     B, a blank, duration F(7,5)
// Fields are right-aligned; a value too wide for its field is still kept
// apart from the one before it by a blank, so that the files read back.
#include <string>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// The run name the dialog offers for a channel: "V" (1), "R" (2), "VR"
// (5), otherwise "_" and the channel number.
std::string defaultRunName(int channel);

// "B" of a run that starts at time t.
std::string runBaseName(Extended t, bool jd05, const std::string& runName);

// "&Nightly mean" on the current channel; reports "Column c is splitted
// into k nightly runs\nTotal duration=... days=... hours" and returns the
// number of runs. A run name with a '/' is refused (IoError): it would put
// the files elsewhere. Throws IoError when a file cannot be written.
int nightlyMean(State& s, Reporter& rep, const std::string& runName);

// "Channel Mean": the data file's name without extension + "_channel.dat";
// per channel: ch I(2), mean F(8,4), error of the mean F(7,4), standard
// deviation F(7,4), mean time F(11,5), n (blank-separated); with fewer
// than two points every statistic is 0. Returns the file name.
std::string channelMean(State& s);

// "jd=trunc(T0-0.5)": toggles its check mark.
void toggleJd05(State& s);

}  // namespace zyt
