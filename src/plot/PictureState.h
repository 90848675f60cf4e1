#pragma once
// What the pictures keep for the run of the program: the common range of the
// all-in-one view, its line option, the fields of the Symbol dialog that
// open, zoom and unzoom read the point style from, and the settings and
// fields of the picture-size dialog of the export. Plain data; the code is
// plot/AllInOneRenderer, plot/ExportImage and plot/Appearance.
#include <string>

#include "core/Extended.h"

namespace zyt {

// The fields of "Size of the pictures" as the dialog shows them (texts, so
// that a field that is not a whole number can be refused as typed).
struct PictureSizeFields {
    int preset = 7;  // ComboBox1 item; 7 = "User value"
    std::string width = "1957";
    std::string height = "1400";
    std::string radius = "2";
    std::string pen = "2";
    std::string symbol = "80";
    std::string lines = "1";
    bool colour = true;  // CheckBox1 "color"
};

struct PictureState {
    // The value range of the common panel of the last all-in-one drawing.
    Extended allMax = 0;
    Extended allMin = 0;
    // "Use line for not 'variable' columns".
    bool lineForNonVariable = false;

    // The Symbol dialog's shape box and "Radius X " field.
    std::string symbolShapeField = "circle";
    int symbolRadiusField = 2;

    // Export settings: 0 until the picture-size dialog is first confirmed.
    int exportWidth = 0;
    int exportHeight = 0;
    int exportRadius = 0;
    int exportPenWidth = 0;
    int exportFontSize = 0;  // "size of symbol": the unit of the layout
    int exportLineWidth = 0;
    bool exportInColour = true;
    PictureSizeFields sizeFields;
    // The face of the export's labels; a machine without it gets the
    // nearest serif face.
    std::string exportFontName = "Times New Roman";
};

}  // namespace zyt
