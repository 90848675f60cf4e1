#pragma once
// What the export drawing draws on, in the pixels of the exported picture:
// a raster picture (JPEG, PNG) where every pixel is where the drawing rules
// put it, or a vector page (PDF) that shows the same figure at any
// magnification. Coordinates grow right and down; (0, 0) is the top left.
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "plot/Raster.h"

class QPaintDevice;

namespace zyt {

class ExportSurface {
  public:
    virtual ~ExportSurface() = default;
    int width() const { return w_; }
    int height() const { return h_; }

    // A line from (x1, y1) to (x2, y2) `width` pixels wide (a round pen
    // above 1); a one-pixel line leaves its end pixel out.
    virtual void line(int x1, int y1, int x2, int y2, QRgb c, int width) = 0;
    virtual void pixel(int x, int y, QRgb c) = 0;
    // A filled disc: the ellipse in the box (x - r, y - r) .. (x + r, y + r).
    virtual void disc(int x, int y, int r, QRgb c) = 0;

    // Text with its top left at (x, y) on a filled background, in the font
    // last chosen; the size is in points of a 96-dpi picture.
    void setFont(const std::string& family, int pointSize);
    int textWidth(const std::string& text);
    void text(int x, int y, const std::string& text, QRgb fg, QRgb bg);

  protected:
    ExportSurface(int w, int h) : w_(w), h_(h) {}
    // The painter of the text (and of the vector drawing).
    virtual QPainter& painter() = 0;

  private:
    int w_, h_;
};

// On a 32-bit picture of w x h pixels (white at the start).
class RasterSurface : public ExportSurface {
  public:
    RasterSurface(int w, int h);
    ~RasterSurface() override;
    void line(int x1, int y1, int x2, int y2, QRgb c, int width) override;
    void pixel(int x, int y, QRgb c) override { ras_->pixel(x, y, c); }
    void disc(int x, int y, int r, QRgb c) override;
    // Ends the drawing and hands over the picture.
    QImage take();

  protected:
    QPainter& painter() override { return *painter_; }

  private:
    QImage img_;
    std::unique_ptr<Raster> ras_;
    std::unique_ptr<QPainter> painter_;
    int stampRadius_ = -1;
    std::vector<PixelOffset> stamp_;
};

// On a paint device (a PDF page) whose drawing area is scaled so that it
// holds w x h picture pixels.
class VectorSurface : public ExportSurface {
  public:
    VectorSurface(QPaintDevice& device, int w, int h);
    ~VectorSurface() override;
    void line(int x1, int y1, int x2, int y2, QRgb c, int width) override;
    void pixel(int x, int y, QRgb c) override;
    void disc(int x, int y, int r, QRgb c) override;
    // Ends the page; false when the device failed.
    bool finish();

  protected:
    QPainter& painter() override {
        flushDiscs();
        return painter_;
    }

  private:
    // Discs of one colour and radius in a row go out as one batch of round
    // dots: a short page even for many points.
    void flushDiscs();
    QPainter painter_;
    std::vector<QPointF> discs_;
    QRgb discColour_ = 0;
    int discRadius_ = 0;
};

}  // namespace zyt
