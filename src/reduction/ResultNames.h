#pragma once
// Names of the reductions' result files, derived from a data file's full
// name. The last point of the whole name counts, also one in a folder name:
// "obs.v2/star" gives "obs_lc.v2/star" (the file then lands in a folder of
// that name, and the write fails with a message if there is none).
#include <string>

namespace zyt {

// The suffix inserted before the last point ("C:/obs/star.dat" + "_lc" ->
// "C:/obs/star_lc.dat"); a name without a point gets it at its end.
std::string nameWithSuffix(const std::string& fullName, const std::string& suffix);

// Everything from the last point on dropped, then the suffix appended
// ("star.dat" + "_Run2.txt" -> "star_Run2.txt"); a name without a point is
// used whole.
std::string nameWithoutExtension(const std::string& fullName, const std::string& suffix);

}  // namespace zyt
