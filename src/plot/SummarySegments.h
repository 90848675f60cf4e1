#pragma once
// The summary overlays as straight segments in the pixels of one picture,
// for every shown channel 1..nChan while their switches are on:
// - interval line fits: each interval's line in red from its lower to its
//   upper bound, and a red vertical bar at its middle over level +- error;
// - running means: each group's mean as a blue line from its first to its
//   last counted point, with yellow lines Round(error of the mean x yScale)
//   pixels above and below it (left out when that rounds to 0, where they
//   would only hide the mean), drawn before the mean so that a wide pen
//   does not cover it.
// The segments are worked out once for a picture's mapping (the screen's
// channel panels or common panel, or an export's) and then drawn by that
// picture's own pen, each cut at the edges of its channel's box, so that
// what lies outside the time window does not run over the value labels,
// nor a steep line into the panels of other channels.
#include <QColor>
#include <array>
#include <functional>
#include <vector>

#include "core/State.h"
#include "plot/ViewModel.h"

namespace zyt {

// Where times and values land on a picture: x = Round((t - xLeft) xScale +
// left), y = Round(top + sign (v - ref) yScale) with each channel's top,
// ref and sign (halves to even, far-off results clamped to +-1e9); and the
// box a channel's overlays are cut to: columns boxLeft..boxRight, rows
// boxTop..boxBottom of the channel.
struct OverlayMapping {
    Extended xLeft = 0, xScale = 1;
    int left = 0;
    Extended yScale = 1;
    std::array<ValueMap, kMaxChannels + 1> chan{};
    int boxLeft = 0, boxRight = -1;
    std::array<int, kMaxChannels + 1> boxTop{}, boxBottom{};

    int x(Extended t) const;
    int y(int ch, Extended v) const;
};

// The screen's mapping (plotX, panelY) with the boxes inside the frame:
// each channel's panel between its separators, or in the all-in-one view
// the common panel for every channel.
OverlayMapping screenOverlayMapping(const State& s);

// A line from (x1, y1) to (x2, y2) in a colour.
struct OverlaySegment {
    int x1, y1, x2, y2;
    QRgb colour;
    bool operator==(const OverlaySegment&) const = default;
};

// A segment cut to its box; `endCut` when its end was cut off (so that the
// pen, which leaves a line's end pixel out, must still draw it).
struct ClippedSegment {
    int x1, y1, x2, y2;
    QRgb colour;
    bool endCut;
};

class SummarySegments {
  public:
    // Works out the overlays that are on (nothing otherwise), both at once
    // on both cores. Sets nIntervals to 90 when it is 0 and the line overlay
    // is on.
    SummarySegments(State& s, const OverlayMapping& m);

    // Channel after channel, each segment cut to the channel's box; segments
    // wholly outside it are passed over.
    void forEachLine(const std::function<void(const ClippedSegment&)>& draw) const;
    void forEachMean(const std::function<void(const ClippedSegment&)>& draw) const;

    using Segments = std::vector<OverlaySegment>;
    // Lists by piece of work, then by channel 1..nChan.
    using Lists = std::vector<std::vector<Segments>>;

  private:
    void forEach(const Lists& lists, const std::function<void(const ClippedSegment&)>& draw) const;
    const OverlayMapping m_;
    int nChan_ = 0;
    Lists lines_, means_;
};

}  // namespace zyt
