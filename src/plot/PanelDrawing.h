#pragma once
// Pieces of the screen drawing that the channel panels and the all-in-one
// view share: text on a filled background, the time axis, the scale of one
// panel, the points, the fitted curves and the end of a drawing.
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "core/State.h"
#include "plot/PlotCanvas.h"
#include "plot/Raster.h"

class QFontMetrics;

namespace zyt {

// Text at a top-left point on a filled background, in the picture's font.
class TextPen {
  public:
    explicit TextPen(QImage& img);
    ~TextPen();
    void text(int x, int y, const std::string& s, QRgb fg, QRgb bg);

  private:
    QPainter p_;
    std::unique_ptr<QFontMetrics> fm_;
};

// "12,5" -> "12.5": the axis labels always carry a point.
std::string dotted(std::string s);
// Trunc of a pixel coordinate, far-off values clamped to +-1e9.
int truncPixel(Extended p);
// A line from (x1, y) to (x2, y), the end pixel left out.
void hline(Raster& ras, int x1, int x2, int y);
// The frame's sides at x = 43 and plotRight + 7, from plotTop - 2 down to
// plotBottom, in the foreground colour.
void drawFrame(const ViewState& v, Raster& ras);

// The first tick is Trunc((xLeft - 5/xScale) / step + firstOffset); ticks
// that are not labelled are shortTick pixels long (labelled ones 7).
struct TimeAxisRule {
    Extended firstOffset = 0.001L;
    int shortTick = 4;
};
// Ticks of the window's time steps at the top of panel 1 and the bottom of
// the last panel, labels under it; returns the length of the last tick
// drawn (0 when none).
int drawTimeAxis(const State& s, Raster& ras, TextPen& tp, TimeAxisRule rule);

// The ticks at both sides of a panel whose top is T and bottom B, the label
// of its bottom value at (0, B - 13) and of its top value at (0, T).
void drawPanelScale(const State& s, Raster& ras, TextPen& tp, int len, int T, int B,
                    Extended bottomValue, Extended topValue);

// Which channels get points, and whether the unmarked ones are drawn as
// lines (the "lines for UnMark chanel " mark, or the all-in-one option).
struct PointRules {
    int firstChan = 1;
    int lastChan = 0;
    bool linesForUnmarked = false;
};
// The points of rows viewFirst..viewLast through panelY's mapping, in the
// chosen style and colours, with error bars and phase colours.
void drawPoints(const State& s, Raster& ras, int width, int height, PointRules rules);

// The pixels of a point of radius r: the circle, plus the small inner
// ellipse of a marked channel.
std::vector<PixelOffset> circleStamp(int r, bool marked);

// The fitted curve of every fitted slot through panelY's mapping, with the
// accuracy band: f in fgColor, f+-sigma red, f+-2 sigma green. Each of the
// five polylines goes on from its own previous sample.
void drawFitCurves(State& s, Raster& ras);

// The end of every drawing: the cursor-free copy, the cursor marker, the
// status line, pictureSaved := 0, the controls and the caption labels.
void finishDrawing(State& s, PlotCanvas& canvas, QImage& img);

}  // namespace zyt
