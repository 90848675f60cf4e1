#pragma once
// "Save plt file": the shown channels as a text file of plotter commands for
// an external plotting program. Lines end CR LF:
//   " sp 2 "                          pen 2
//   " MA x y", then four " PA x y"     a square frame with corners at 0.3
//                                      and 2.7 (E23 numbers)
//   " c:\t\grapher\roman.sym"          the symbol font file
//   "ps  " F(t,11,5) " " F(v,8,4) "  0.1  0  \"*\""
//                                      one symbol per row and shown channel,
//                                      channel by channel, present or not
// The file is never read back.
#include <optional>
#include <string>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// The seven header lines, each with its CR LF.
std::string plotFileHeader();

// Writes the file under `chosen` + ".dat" (appended whatever the name ends
// in) and sets saveFileName to it. Nothing happens while no data file is
// open. Returns the name written, nothing when nothing was written (no
// data, or the work was cancelled: the target then stays as it was).
// Throws IoError naming the file when it cannot be written.
std::optional<std::string> savePlotFile(State& s, Reporter& rep, const std::string& chosen);

}  // namespace zyt
