// Batch commands of the pictures: the all-in-one view, the appearance
// settings, the picture export (JPEG, PNG, PDF) and the plt file.
#include <map>
#include <memory>

#include "app/script/ScriptRunner.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "plot/Appearance.h"
#include "plot/ChannelRenderer.h"
#include "plot/ExportImage.h"
#include "plot/PlotFile.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

std::string num(long v) {
    return std::to_string(v);
}

// Accepts the same four words as ScriptArgs::onOff. "yes" is refused here, although getFlag takes
// it.
bool switchWord(const ScriptArgs& a) {
    static const std::map<std::string, bool> words = {
        {"on", true}, {"1", true}, {"off", false}, {"0", false}};
    const std::string& w = a.word(0, "on or off");
    const auto it = words.find(w);
    if (it == words.end()) throw ScriptError("expected on or off, not " + w);
    return it->second;
}

void requireData(const State& s) {
    if (!s.table.fileList) throw ScriptError("no data file is open");
}

// The named fields of `export` and the dialog field each one fills.
struct SizeArg {
    // The argument name; "font" fills the symbol field.
    const char* name;
    // A pointer to member, so one loop in confirmSize can write any of the five fields.
    std::string PictureSizeFields::*field;
};
constexpr SizeArg kSizeArgs[] = {
    {"width", &PictureSizeFields::width},   {"height", &PictureSizeFields::height},
    {"radius", &PictureSizeFields::radius}, {"pen", &PictureSizeFields::pen},
    {"font", &PictureSizeFields::symbol},
};

// The picture-size dialog as `export` fills it: the list item, the fields
// (the five of the item only with "User value"), "size of lines", "color",
// then "OK".
void confirmSize(State& s, const ScriptArgs& a) {
    // Works on a copy of the last confirmed sizes, so arguments left out keep their current
    // values. The state changes only through confirmPictureSize.
    PictureSizeFields f = s.pictures.sizeFields;
    // preset= defaults to the current preset. It must index picturePresets, for example 0..7 when
    // there are eight.
    const long preset = a.getInt("preset", f.preset);
    if (preset < 0 || preset >= long(picturePresets().size()))
        throw ScriptError("preset must be 0.." + num(long(picturePresets().size()) - 1));
    // The preset is applied before the typed fields, so width= and the rest override its values.
    applyPreset(f, int(preset));
    for (const SizeArg& arg : kSizeArgs) {
        if (!a.has(arg.name)) continue;
        // Any of the five size arguments fails while the chosen preset's fields are not editable.
        if (!presetEditable(f.preset))
            throw ScriptError(std::string(arg.name) + "= needs preset=7 (User value)");
        f.*arg.field = a.get(arg.name);
    }
    if (a.has("lines")) f.lines = a.get("lines");
    // color= is a flag that defaults to the current colour setting.
    f.colour = a.getFlag("color", f.colour);
    // On refusal, the texts are checked in the order height, width, radius, pen, font, lines. The
    // first that is not a whole number names the error.
    if (!confirmPictureSize(s, f)) {
        // The dialog stays open; here the command fails and names the field.
        for (const auto& [text, what] : {std::pair{f.height, "height"},
                                         {f.width, "width"},
                                         {f.radius, "radius"},
                                         {f.pen, "pen"},
                                         {f.symbol, "font"},
                                         {f.lines, "lines"}})
            if (!parseInteger(text))
                throw ScriptError(std::string(what) + "=" + text + " is not a whole number");
    }
}

// The info lines of the picture settings, printed by printInfo after the other subsystems' lines
// that were registered earlier.
void pictureInfo(ScriptRunner& r) {
    const State& s = r.state();
    const PictureState& p = s.pictures;
    r.infoLine("Allinone1", num(s.view.allInOne));
    r.infoLine("allMax", fmtG21(p.allMax));
    r.infoLine("allMin", fmtG21(p.allMin));
    r.infoLine("lineForNonVariable", num(p.lineForNonVariable));
    r.infoLine("errorbar1", num(s.menu.errorbar1));
    // Masks off the top byte, which the color command sets to 0xff, so only the RGB value is
    // printed. For example, 255 0 0 prints 16711680.
    r.infoLine("fgColor", num(long(s.view.fgColor & 0xffffffu)));
    r.infoLine("phaseColourMode", num(s.view.phaseColourMode));
    r.infoLine("phaseColourPeriod", s.view.phaseColourPeriodText);
    r.infoLine("exportWidth", num(p.exportWidth));
    r.infoLine("exportHeight", num(p.exportHeight));
    r.infoLine("exportRadius", num(p.exportRadius));
    r.infoLine("exportPenWidth", num(p.exportPenWidth));
    r.infoLine("exportFontSize", num(p.exportFontSize));
    r.infoLine("exportLineWidth", num(p.exportLineWidth));
}

}  // namespace

void registerPictureCommands(ScriptRunner& r) {
    // One canvas for this file's commands. It is shared by the redraw lambda and by export, and
    // make_shared keeps it alive in the lambdas the runner stores.
    auto canvas = std::make_shared<PlotCanvas>();
    auto redraw = [canvas](State& s) {
        // Draws only when a data file is open, so appearance commands can be given before any data
        // is loaded.
        if (s.table.fileList) Pictures(s, *canvas);
    };
    r.addCommand("all-in-one", [redraw](ScriptRunner& x, const ScriptArgs& a) {
        setAllInOne(x.state(), switchWord(a));
        redraw(x.state());
    });
    r.addCommand("symbol", [redraw](ScriptRunner& x, const ScriptArgs& a) {
        const std::string& shape = a.word(0, "point, circle or line");
        if (shape != "point" && shape != "circle" && shape != "line")
            throw ScriptError("symbol must be point, circle or line, not " + shape);
        // size= defaults to the symbol dialog's current radius field and must lie in 2..15.
        const long size = a.getInt("size", x.state().pictures.symbolRadiusField);
        if (size < 2 || size > 15) throw ScriptError("size must be 2..15");
        // The picture is redrawn only when closeSymbolDialog reports success.
        if (closeSymbolDialog(x.state(), shape, int(size), true)) redraw(x.state());
    });
    r.addCommand("color", [](ScriptRunner& x, const ScriptArgs& a) {
        int rgb[3];
        // Exactly three positional words are read; fewer fail as missing. Each must parse as a
        // whole number in 0..255.
        for (std::size_t i = 0; i < 3; ++i) {
            const auto v = parseInteger(a.word(i, "red, green and blue"));
            if (!v || *v < 0 || *v > 255)
                throw ScriptError("a colour is three whole numbers 0..255, not " + a.words[i]);
            rgb[i] = int(*v);
        }
        // The next drawing uses it.
        x.state().view.fgColor = 0xff000000u | uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    });
    r.addCommand("phase-colors", [redraw](ScriptRunner& x, const ScriptArgs& a) {
        State& s = x.state();
        // mode= and period= default to the current mode and period text. The period text is handed
        // over unparsed, and setPhaseColours returns false when it is not a number.
        const long mode = a.getInt("mode", s.view.phaseColourMode);
        const std::string period = a.get("period", s.view.phaseColourPeriodText);
        if (mode < 0 || mode > 4) throw ScriptError("mode must be 0..4");
        if (!setPhaseColours(s, int(mode), period))
            throw ScriptError("period=" + period + " is not a number");
        redraw(s);
    });
    r.addCommand("lines-nonvariable", [redraw](ScriptRunner& x, const ScriptArgs& a) {
        x.state().pictures.lineForNonVariable = switchWord(a);
        redraw(x.state());
    });
    r.addCommand("error-bars", [redraw](ScriptRunner& x, const ScriptArgs& a) {
        // setErrorBars returns false when the table lacks the value/error layout.
        if (!setErrorBars(x.state(), switchWord(a)))
            throw ScriptError("error bars need the value/error layout (errors on)");
        redraw(x.state());
    });
    r.addCommand("export", [canvas](ScriptRunner& x, const ScriptArgs& a) {
        State& s = x.state();
        // The file name is checked first, then the open data, then the size dialog. The image is
        // written only after all three pass.
        const std::string& name = a.word(0, "file name");
        requireData(s);
        confirmSize(s, a);
        // finishExport draws on the shared canvas only when exportImage reports success.
        if (exportImage(s, x.reporter(), name)) finishExport(s, *canvas);
    });
    r.addCommand("plt", [](ScriptRunner& x, const ScriptArgs& a) {
        const std::string& name = a.word(0, "file name");
        requireData(x.state());
        // Needs an open data file, like export, but uses no size dialog.
        savePlotFile(x.state(), x.reporter(), name);
    });
    r.addInfo(pictureInfo);
}

}  // namespace zyt
