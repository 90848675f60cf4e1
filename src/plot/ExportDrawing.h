#pragma once
// The export drawing: the plot drawn once more for a picture of a chosen
// size, with publication styling. All sizes follow one unit S (the "size of
// symbol"): long ticks L = S div 4 (short L div 2), the data area from 3S to
// W - L - 4, three-pixel strokes for frame, ticks and separators, labels in
// the export's serif face at S/1.5 points with zero-padded times, a real
// value axis with round-numbered ticks for every channel, points as filled
// discs of radius R, overlays with a pen P wide, and everything in the
// foreground colour when colour is off. Two variants mirror the screen: one
// panel per shown channel, or one common panel.
//
// The drawing works on its own layout: the screen's geometry is left as it
// was.
#include <array>
#include <string>

#include "core/Reporter.h"
#include "core/State.h"
#include "plot/ExportSurface.h"

namespace zyt {

struct ExportSettings {
    int width = 0;      // W, pixels
    int height = 0;     // H, pixels
    int radius = 0;     // R: disc radius and panel gap, pixels
    int penWidth = 1;   // P: zero line and overlays, pixels
    int fontSize = 0;   // S: the unit
    int lineWidth = 1;  // frame, ticks and separators, pixels
    bool inColour = true;
    std::string fontName = "Times New Roman";
};

// The layout of an export picture.
struct ExportGeometry {
    int W = 0, H = 0, R = 0, S = 0;
    int L = 0, Ls = 0;                // long and short tick
    int plotLeft = 0, plotRight = 0;  // the data area
    int x0 = 0, x1 = 0;               // left and right frame
    int B0 = 0;                       // lowest allowed panel boundary
    std::array<int, kMaxChannels + 1> panelTop{};
    int plotTop = 0, plotBottom = 0;
    int frameTop = 0, frameBottom = 0;  // Ft, Fb
    Extended xLeft = 0, xRight = 0, xSpan = 1, xScale = 1;
    Extended ySpanSum = 1, yScale = 1;  // the drawing scale
    Extended fitScale = 1;              // the scale the panels were laid out with
    bool allInOne = false;
    Extended allMax = 0, allMin = 0;  // the common range (all-in-one)
};

// The layout for the shown channels: the tallest stack of panels (gaps R)
// whose bottom stays at or above B0 = H - 40 - 2S/3, the scale shrunk in
// steps of 0.1 % (1 % for the common panel) from the estimate; then the
// drawing scale and the frame. A stack that cannot fit (a picture too small
// for its gaps) keeps the smallest scale tried.
ExportGeometry exportGeometry(const State& s, const ExportSettings& e, bool allInOne);

// The time-label text: t with up to 15 significant digits and a point; when
// D > 0 the part before the point is padded with zeros (after a sign) to I
// characters and the decimals with zeros to D. 12.5 (D = 2, I = 3) gives
// "012.50", 100 gives "100.00".
std::string exportNumber(Extended t, int D, int I);

// Draw the channel-panel or the all-in-one export on `out`. Nothing is drawn
// while no file is open. Both clear pictureSaved and enable the controls of
// a drawing. With `scope`, progress counts the channels drawn and a cancel
// stops the drawing: the result is then false.
bool exportChannelPanels(State& s, ExportSurface& out, const ExportSettings& e,
                         ProgressScope* scope = nullptr);
bool exportAllInOne(State& s, ExportSurface& out, const ExportSettings& e,
                    ProgressScope* scope = nullptr);

}  // namespace zyt
