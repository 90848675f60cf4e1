/*
 * Carries a picture export from the size dialog to the written file. Presets fill the dialog's
 * text fields, confirmPictureSize parses them into the picture state, and currentExportSettings
 * and validateExportSettings turn that state into checked settings. exportImage then draws on a
 * raster or a PDF surface, choosing the channel-panel or all-in-one drawing from the view's
 * allInOne flag, encodes the bytes and writes them through SafeFile. finishExport is the screen
 * redraw that follows an export.
 */
#include "plot/ExportImage.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>

#include "core/Errors.h"
#include "io/NumberParse.h"
#include "io/TextFile.h"
#include "plot/ChannelRenderer.h"
#include "plot/JpegEncoder.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// The print density written into the files: the presets are sized for
// 600 dpi (1956 pixels fill a journal column of 8.3 cm).
constexpr int kDotsPerInch = 600;
// Largest width or height that validateExportSettings accepts, in pixels.
constexpr int kMaxSide = 20000;

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The size test comes first so the compare offset cannot wrap below zero.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool drawExport(State& s, ExportSurface& out, const ExportSettings& e, ProgressScope* scope) {
    return s.view.allInOne ? exportAllInOne(s, out, e, scope)
                           : exportChannelPanels(s, out, e, scope);
}

// The writer and the page live in the inner block, so both are finished before the buffer is
// copied. A page that fails to end throws only when the drawing completed. After a cancel, done is
// false and the caller discards the bytes.
std::string encodePdf(State& s, const ExportSettings& e, ProgressScope* scope, bool& done) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buf);
        pdf.setCreator(QString::fromStdString(kProgramTitle).trimmed());
        pdf.setResolution(kDotsPerInch);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The page size in points is pixels * 72 / 600, so 1956 pixels give 234.72 points.
        pdf.setPageSize(
            QPageSize(QSizeF(e.width * 72.0 / kDotsPerInch, e.height * 72.0 / kDotsPerInch),
                      QPageSize::Point, QString(), QPageSize::ExactMatch));
        VectorSurface page(pdf, e.width, e.height);
        done = drawExport(s, page, e, scope);
        if (!page.finish() && done) throw IoError("cannot draw the PDF page");
    }
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string encodeRaster(const QImage& img, PictureFormat format) {
    if (format == PictureFormat::Jpeg) return encodeJpeg(img, 100, kDotsPerInch);
    QImage png = img;
    // 600 dpi as dots per metre: 600 / 0.0254 = 23622.05, stored as 23622.
    const int dpm = int(kDotsPerInch / 0.0254 + 0.5);
    png.setDotsPerMeterX(dpm);
    png.setDotsPerMeterY(dpm);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!png.save(&buf, "PNG")) throw IoError("cannot encode the picture as PNG");
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

const std::vector<PicturePreset>& picturePresets() {
    // clang-format off
    static const std::vector<PicturePreset> table = {
        {"use display's property", 0, 0, 0, 0, 0},
        {"800 * 600  (For Presentation1)", 800, 600, 2, 2, 25},
        {"1024 * 768  (For Presentation2)", 1024, 768, 2, 2, 50},
        {"1956 * 1467 (For one a column)", 1956, 1467, 3, 2, 72},
        {"4200 * 3150 (For two columns)", 4200, 3150, 5, 5, 72},
        {"1800 * 1300 (For 6\")", 1800, 1300, 4, 4, 60},
        {"1300 * 700", 1300, 700, 3, 3, 36},
        {"User value", 0, 0, 0, 0, 0},
    };
    // clang-format on
    return table;
}

void applyPreset(PictureSizeFields& f, int index) {
    const auto& table = picturePresets();
    // An index out of range leaves f untouched, preset included. Items with width 0 set only the
    // preset index.
    if (index < 0 || index >= int(table.size())) return;
    f.preset = index;
    const PicturePreset& p = table[std::size_t(index)];
    if (p.width == 0) return;
    f.width = std::to_string(p.width);
    f.height = std::to_string(p.height);
    f.radius = std::to_string(p.radius);
    f.pen = std::to_string(p.pen);
    f.symbol = std::to_string(p.symbol);
}

bool confirmPictureSize(State& s, const PictureSizeFields& f) {
    PictureState& p = s.pictures;
    p.sizeFields = f;
    p.exportInColour = f.colour;
    const std::pair<const std::string*, int*> order[] = {
        {&f.height, &p.exportHeight},   {&f.width, &p.exportWidth},
        {&f.radius, &p.exportRadius},   {&f.pen, &p.exportPenWidth},
        {&f.symbol, &p.exportFontSize}, {&f.lines, &p.exportLineWidth},
    };
    for (const auto& [text, target] : order) {
        const auto v = parseInteger(*text);
        if (!v) return false;
        *target = int(*v);
    }
    return true;
}

PictureTarget pictureTarget(const std::string& chosen) {
    const std::string l = lower(chosen);
    if (endsWith(l, ".png")) return {chosen, PictureFormat::Png};
    if (endsWith(l, ".pdf")) return {chosen, PictureFormat::Pdf};
    // This is tested only after the .png and .pdf endings, so "a.jpg.pdf" is PDF but "a.jpeg.tif"
    // is JPEG.
    if (l.find(".jpeg") != std::string::npos || l.find(".jpg") != std::string::npos)
        return {chosen, PictureFormat::Jpeg};
    return {chosen + ".jpg", PictureFormat::Jpeg};
}

ExportSettings currentExportSettings(const State& s) {
    const PictureState& p = s.pictures;
    ExportSettings e;
    // With the display preset, the size comes from the on-screen picture and the confirmed width
    // and height are ignored. The radius is raised to at least 0 and the pen and line widths to at
    // least 1. The font size passes unchanged, so validateExportSettings can reject it.
    const bool display = p.sizeFields.preset == kPresetDisplay;
    e.width = display ? s.view.imageWidth : p.exportWidth;
    e.height = display ? s.view.imageHeight : p.exportHeight;
    e.radius = std::max(p.exportRadius, 0);
    e.penWidth = std::max(p.exportPenWidth, 1);
    e.fontSize = p.exportFontSize;
    e.lineWidth = std::max(p.exportLineWidth, 1);
    e.inColour = p.exportInColour;
    e.fontName = p.exportFontName;
    return e;
}

std::string validateExportSettings(const ExportSettings& e) {
    // Both sides must lie in 16..kMaxSide. An empty result means the settings can be drawn.
    if (e.width < 16 || e.height < 16 || e.width > kMaxSide || e.height > kMaxSide)
        return "The picture must be 16 to " + std::to_string(kMaxSide) +
               " pixels wide and high, not " + std::to_string(e.width) + " x " +
               std::to_string(e.height);
    if (e.fontSize < 1)
        return "The size of symbol must be at least 1, not " + std::to_string(e.fontSize);
    return "";
}

QImage renderExportPicture(State& s, const ExportSettings& e, ProgressScope* scope) {
    ensureGuiApplication();
    RasterSurface out(e.width, e.height);
    // A cancel gives a null QImage, which exportImage takes as cancelled.
    if (!drawExport(s, out, e, scope)) return QImage();
    return out.take();
}

std::optional<std::string> exportImage(State& s, Reporter& rep, const std::string& chosen) {
    // With no file open there is nothing to draw, so there is no message and no file.
    if (!s.table.fileList) return std::nullopt;
    const ExportSettings e = currentExportSettings(s);
    if (const std::string why = validateExportSettings(e); !why.empty()) {
        rep.message(why);
        return std::nullopt;
    }
    const PictureTarget target = pictureTarget(chosen);
    ensureGuiApplication();
    // Progress has one step per channel (nChan clamped to 0..kMaxChannels) plus one for encoding
    // and writing. Four channels give 5 steps.
    ProgressScope scope(rep, "Saving the picture", std::clamp(s.table.nChan, 0, kMaxChannels) + 1);
    std::string bytes;
    if (target.format == PictureFormat::Pdf) {
        bool done = false;
        bytes = encodePdf(s, e, &scope, done);
        if (!done) return std::nullopt;
    } else {
        const QImage img = renderExportPicture(s, e, &scope);
        if (img.isNull()) return std::nullopt;
        bytes = encodeRaster(img, target.format);
    }
    // A true result from this last step abandons the export before the file is opened.
    if (scope.step(std::clamp(s.table.nChan, 0, kMaxChannels) + 1)) return std::nullopt;
    SafeFile f(target.fileName);
    f.write(bytes);
    f.commit();
    return target.fileName;
}

void finishExport(State& s, PlotCanvas& canvas) {
    // Ranges and then the visible window are recomputed before Pictures redraws the screen.
    computeRanges(s);
    computeVisibleWindow(s);
    Pictures(s, canvas);
    // The export saved the plot; the redraw that ends it does not undo that.
    s.view.pictureSaved = 1;
}

}  // namespace zyt
