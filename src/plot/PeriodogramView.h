#pragma once
// The picture of a spectrum (a periodogram, the spectral window, PDM or AoV)
// for the spectrum view: the statistic against frequency in a frame with
// round-numbered ticks, the curve drawn as the range of the values that
// fall in each pixel column (so that no narrow peak is lost however long
// the grid), the marked peaks as red triangles labelled with their period,
// and the false-alarm levels as dashed lines labelled with their
// probability.
#include <QImage>

#include "fit/FrequencyState.h"

namespace zyt {

// Where the plot area lies and how it maps frequency and value to pixels.
struct SpectrumLayout {
    int left = 0, right = 0, top = 0, bottom = 0;  // plot area, pixels
    double fMin = 0, fMax = 1;                     // frequency at left and right
    double vMin = 0, vMax = 1;                     // value at bottom and top
    int x(double f) const;
    int y(double v) const;
    double frequencyAt(int px) const;
};

// The layout of a w x h picture of the spectrum (the value range takes in
// the curve and the level lines; a flat curve gets a range around it).
SpectrumLayout spectrumLayout(const SpectrumData& d, int w, int h);

// The whole picture; a blank one with a hint when there is no spectrum.
QImage drawSpectrum(const SpectrumData& d, int w, int h);

// The mark nearest to (px, py) within `radius` pixels (by its column and
// the top of its triangle), or -1.
int markNear(const SpectrumData& d, const SpectrumLayout& l, int px, int py, int radius);

// The grid index whose frequency is nearest to that of pixel column px
// (-1 without a spectrum).
long long gridIndexAt(const SpectrumData& d, const SpectrumLayout& l, int px);

}  // namespace zyt
