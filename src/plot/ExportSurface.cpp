#include "plot/ExportSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <cmath>

#include "core/Errors.h"
#include "plot/PanelDrawing.h"
#include "plot/PlotCanvas.h"

namespace zyt {

void ExportSurface::setFont(const std::string& family, int pointSize) {
    QFont f(QString::fromStdString(family));
    f.setStyleHint(QFont::Serif);
    // Points of a 96-dpi picture, as pixels, so that the raster and the
    // vector page get the same layout.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    painter().setFont(f);
}

int ExportSurface::textWidth(const std::string& text) {
    return painter().fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

void ExportSurface::text(int x, int y, const std::string& text, QRgb fg, QRgb bg) {
    QPainter& p = painter();
    const QString q = QString::fromStdString(text);
    const QFontMetrics fm = p.fontMetrics();
    p.fillRect(QRect(x, y, fm.horizontalAdvance(q), fm.height()), QColor::fromRgb(bg));
    p.setPen(QColor::fromRgb(fg));
    p.drawText(QPointF(x, y + fm.ascent()), q);
}

RasterSurface::RasterSurface(int w, int h) : ExportSurface(w, h), img_(blankImage(w, h)) {
    if (img_.isNull() || img_.width() != w || img_.height() != h)
        throw IoError("not enough memory for a picture of " + std::to_string(w) + " x " +
                      std::to_string(h) + " pixels");
    // The raster writes the pixels while the painter draws the text; both
    // work on the same memory, which the painter keeps from detaching.
    painter_ = std::make_unique<QPainter>(&img_);
    ras_ = std::make_unique<Raster>(img_);
}

RasterSurface::~RasterSurface() = default;

void RasterSurface::line(int x1, int y1, int x2, int y2, QRgb c, int width) {
    ras_->setPen(c);
    ras_->setPenWidth(width);
    ras_->moveTo(x1, y1);
    ras_->lineTo(x2, y2);
    ras_->setPenWidth(1);
}

void RasterSurface::disc(int x, int y, int r, QRgb c) {
    if (r <= 0) {
        ras_->pixel(x, y, c);
        return;
    }
    if (r != stampRadius_) {
        stamp_ = circleStamp(r, false);
        stampRadius_ = r;
    }
    ras_->stamp(stamp_, x, y, c);
}

QImage RasterSurface::take() {
    ras_.reset();
    painter_.reset();
    return img_;
}

VectorSurface::VectorSurface(QPaintDevice& device, int w, int h)
    : ExportSurface(w, h), painter_(&device) {
    painter_.scale(double(device.width()) / w, double(device.height()) / h);
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

VectorSurface::~VectorSurface() {
    if (painter_.isActive()) {
        flushDiscs();
        painter_.end();
    }
}

void VectorSurface::flushDiscs() {
    if (discs_.empty()) return;
    QPen pen(QColor::fromRgb(discColour_));
    pen.setWidthF(2.0 * discRadius_);
    pen.setCapStyle(Qt::RoundCap);
    painter_.setPen(pen);
    painter_.drawPoints(discs_.data(), int(discs_.size()));
    discs_.clear();
}

void VectorSurface::line(int x1, int y1, int x2, int y2, QRgb c, int width) {
    flushDiscs();
    // A one-pixel line covers the pixels from (x1, y1) towards (x2, y2): its
    // centre line runs through the pixel centres.
    QPen pen(QColor::fromRgb(c));
    pen.setWidthF(std::max(width, 1));
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    painter_.setPen(pen);
    if (width > 1) {
        painter_.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
        return;
    }
    // Flat ends: from the near edge of the first pixel to the near edge of
    // the last one, which is left out.
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len == 0) return;
    const double ux = dx / len * 0.5, uy = dy / len * 0.5;
    painter_.drawLine(QPointF(x1 + 0.5 - ux, y1 + 0.5 - uy), QPointF(x2 + 0.5 - ux, y2 + 0.5 - uy));
}

void VectorSurface::pixel(int x, int y, QRgb c) {
    flushDiscs();
    painter_.fillRect(QRectF(x, y, 1, 1), QColor::fromRgb(c));
}

void VectorSurface::disc(int x, int y, int r, QRgb c) {
    if (r <= 0) {
        pixel(x, y, c);
        return;
    }
    if (c != discColour_ || r != discRadius_) flushDiscs();
    discColour_ = c;
    discRadius_ = r;
    // The disc of the box (x - r, y - r) .. (x + r, y + r) is centred on the
    // corner (x, y).
    discs_.emplace_back(x, y);
}

bool VectorSurface::finish() {
    flushDiscs();
    return painter_.end();
}

}  // namespace zyt
