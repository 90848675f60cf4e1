#pragma once
// "Save Image As": the picture-size dialog's presets and fields, the rules
// that turn the chosen name into a file name and a format, and the export
// itself: the export drawing at the confirmed size, encoded as JPEG
// (quality 100), PNG (lossless) or PDF (vector), written through a temporary
// file that replaces the target only when complete.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"
#include "plot/ExportDrawing.h"
#include "plot/PlotCanvas.h"

namespace zyt {

// The items of the size list; width 0 marks the two items that fill no
// field (0 "use display's property", 7 "User value").
struct PicturePreset {
    const char* item;
    int width, height, radius, pen, symbol;
};
const std::vector<PicturePreset>& picturePresets();
inline constexpr int kPresetDisplay = 0;
inline constexpr int kPresetUser = 7;

// Choosing an item: fills width, height, radius, pen and symbol size from
// it (items 0 and 7 leave them); "size of lines" is never filled. An index
// outside 0..7 is ignored.
void applyPreset(PictureSizeFields& f, int index);
// Only "User value" lets the five filled fields be edited.
inline bool presetEditable(int index) {
    return index == kPresetUser;
}

// "OK": the fields as whole numbers in the order height, width, radius, pen
// width, size of symbol, size of lines, each stored in the export settings
// as soon as it converts; false at the first field that does not (the
// dialog stays open, the values stored before it are kept). The fields and
// the colour box are kept for the next opening.
bool confirmPictureSize(State& s, const PictureSizeFields& f);

enum class PictureFormat { Jpeg, Png, Pdf };
struct PictureTarget {
    std::string fileName;
    PictureFormat format;
};
// A name ending in ".png" or ".pdf" (any case) is that format as it
// stands; a name holding ".jpg" or ".jpeg" anywhere is JPEG as it stands
// ("my.jpg.old" too); any other name gets ".jpg" appended.
PictureTarget pictureTarget(const std::string& chosen);

// The export settings of the next export: the confirmed ones, with the plot
// picture's size for "use display's property".
ExportSettings currentExportSettings(const State& s);
// What is wrong with them in words, or "" when they can be drawn.
std::string validateExportSettings(const ExportSettings& e);

// The export drawing (all-in-one or channel panels, as the view is) on a
// white raster picture; a null picture when cancelled.
QImage renderExportPicture(State& s, const ExportSettings& e, ProgressScope* scope = nullptr);

// The export after the file and size dialogs were confirmed: draws, encodes
// and writes. Returns the file written; nothing when the settings are
// refused (with a message) or the work was cancelled (nothing written).
// Throws IoError when the file cannot be written.
std::optional<std::string> exportImage(State& s, Reporter& rep, const std::string& chosen);

// The screen redraw that ends an export: ranges, window, Pictures; then the
// plot counts as saved.
void finishExport(State& s, PlotCanvas& canvas);

}  // namespace zyt
