/*
 * Raster writes QRgb values straight into an image's rows, using a bits pointer and stride taken
 * once at construction. The image must therefore stay alive and keep its size while the Raster
 * draws. lineTo walks Bresenham steps from the pen position, and each step goes through plot. plot
 * sets one pixel, or for wider pens stamps the disc that setPenWidth precomputes with
 * ellipsePixels. ellipse and stamp also end in pixel, which drops every coordinate outside the
 * image.
 */
#include "plot/Raster.h"

#include <algorithm>
#include <cstdlib>

namespace zyt {

Raster::Raster(QImage& img)
    : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()) {}

void Raster::setPenWidth(int w) {
    // Widths below 1 count as 1, which draws single pixels and needs no stamp.
    penWidth_ = std::max(w, 1);
    penStamp_.clear();
    if (penWidth_ <= 1) return;
    std::vector<PixelOffset> outline, in;
    // The disc's box starts at -(w/2) and is w pixels wide. Width 3 gives [-1, 2), whose 3 x 3
    // pixel centres all lie in the ellipse, so the stamp is a full square. Even widths reach one
    // pixel further up and left than down and right.
    const int lo = -(penWidth_ / 2), hi = lo + penWidth_;
    ellipsePixels(lo, lo, hi, hi, 0, 0, outline, in);
    penStamp_ = outline;
    penStamp_.insert(penStamp_.end(), in.begin(), in.end());
}

void Raster::lineTo(int x, int y) {
    // The pen position moves to the end first, so every early return below still leaves it at (x,
    // y).
    int x0 = px_, y0 = py_;
    px_ = x;
    py_ = y;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // Lines far outside the picture are not walked pixel by pixel (a wide
    // pen reaches its half width further).
    const int m = penWidth_ / 2 + 1;
    // When both ends lie beyond the same side by more than half the pen width plus one, nothing
    // can reach the picture.
    if ((x0 < -m && x < -m) || (y0 < -m && y < -m) || (x0 >= w_ + m && x >= w_ + m) ||
        (y0 >= h_ + m && y >= h_ + m))
        return;
    if (dx > 4 * (w_ + h_) || -dy > 4 * (w_ + h_)) {
        // A line reaching far outside: clip it to the picture (plus a
        // margin) first, so that the walk stays as long as the picture.
        double t0 = 0, t1 = 1;
        const double fx = x - x0, fy = y - y0;
        auto clip = [&](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        // The segment is clipped Liang-Barsky style against x in [-1, w] and y in [-1, h]. Each
        // test narrows [t0, t1] along the segment, and a segment missing that box is dropped.
        if (!clip(-fx, x0 + 1.0) || !clip(fx, w_ - x0) || !clip(-fy, y0 + 1.0) ||
            !clip(fy, h_ - y0))
            return;
        const int cx0 = int(x0 + t0 * fx), cy0 = int(y0 + t0 * fy);
        const int cx1 = int(x0 + t1 * fx), cy1 = int(y0 + t1 * fy);
        const int keepX = px_, keepY = py_;
        px_ = cx0;
        py_ = cy0;
        // The clipped piece is drawn by the ordinary walk. When the segment was cut short, its end
        // pixel is plotted as well, since the walk leaves the end out. Then the pen position goes
        // back to (x, y).
        lineTo(cx1, cy1);
        if (t1 < 1) plot(cx1, cy1);
        px_ = keepX;
        py_ = keepY;
        return;
    }
    int err = dx + dy;
    // guard bounds the walk at dx + |dy| + 1 steps, so the loop ends even if the end point is
    // never hit exactly.
    long guard = long(dx) - long(dy) + 1;
    while (!(x0 == x && y0 == y) && guard-- > 0) {
        plot(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (penWidth_ > 1) plot(x, y);  // a wide line keeps its end: joins stay round
}

void ellipsePixels(int x1, int y1, int x2, int y2, int ox, int oy,
                   std::vector<PixelOffset>& outline, std::vector<PixelOffset>& insideOut) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1, h = y2 - y1;
    // A box with no width or height yields no pixels.
    if (w <= 0 || h <= 0) return;
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, ax = w / 2.0, ay = h / 2.0;
    auto in = [&](int px, int py) {
        if (px < x1 || px >= x2 || py < y1 || py >= y2) return false;
        // A pixel belongs to the ellipse when its centre, at +0.5, falls inside the ellipse scaled
        // to a unit circle.
        const double u = (px + 0.5 - cx) / ax, v = (py + 0.5 - cy) / ay;
        return u * u + v * v <= 1.0;
    };
    for (int py = y1; py < y2; ++py)
        for (int px = x1; px < x2; ++px) {
            if (!in(px, py)) continue;
            // A pixel with a 4-neighbour outside the ellipse is outline. In a 3 x 3 box only the
            // centre pixel counts as inside.
            const bool edge =
                !in(px - 1, py) || !in(px + 1, py) || !in(px, py - 1) || !in(px, py + 1);
            (edge ? outline : insideOut).push_back({px - ox, py - oy});
        }
}

void Raster::ellipse(int x1, int y1, int x2, int y2) {
    std::vector<PixelOffset> outline, in;
    ellipsePixels(x1, y1, x2, y2, 0, 0, outline, in);
    // The two sets share no pixel, so the fill and the pen never overwrite each other.
    for (auto p : in) pixel(p.dx, p.dy, fill_);
    for (auto p : outline) pixel(p.dx, p.dy, pen_);
}

void Raster::stamp(const std::vector<PixelOffset>& offs, int x, int y, QRgb c) {
    for (auto p : offs) pixel(x + p.dx, y + p.dy, c);
}

}  // namespace zyt
