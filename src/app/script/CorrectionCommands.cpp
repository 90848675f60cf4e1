// Batch commands of the corrections: the barycentric correction and the
// name resolver, the airmass and the extinction fit, and the prediction of
// extrema.
#include "app/script/ScriptRunner.h"
#include "fit/PredictionDialog.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "net/ResolverRequest.h"
#include "plot/PlotCanvas.h"
#include "reduction/Airmass.h"
#include "reduction/BarycentricCorrection.h"
#include "reduction/Extinction.h"

namespace zyt {
namespace {

// Fills the barycentric dialog's fields from the named arguments, then runs its Ok check. The
// dialog's message is reported either way, but the correction is applied only when Ok accepts.
void baryCommand(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    BaryDialog d(s);
    BaryFields& f = d.fields();
    // coord= sets the combined coordinate text, and split() spreads it into the separate fields. A
    // later ra= or dec= then writes over the parts that split produced.
    if (a.has("coord")) {
        f.coorded = a.get("coord");
        d.split();
    }
    // ra= fills edit[1..3] and dec= fills edit[4..6] from colon-separated parts; for example,
    // ra=19:13:54.6 gives "19", "13" and "54.6".
    if (a.has("ra")) sexagesimalArg(a.get("ra"), &f.edit[1]);
    if (a.has("dec")) sexagesimalArg(a.get("dec"), &f.edit[4]);
    // back= sets the direction box, which otherwise keeps its current state. The same box value is
    // passed on to baryCorrectionCommand.
    f.checkBox1 = a.getFlag("back", f.checkBox1);
    const BaryDialog::OkResult ok = d.ok();
    x.reporter().message(ok.message);
    if (!ok.accepted) return;
    x.applyEffects(baryCorrectionCommand(s, x.reporter(), f.checkBox1));
}

void resolveCommand(ScriptRunner& x, const ScriptArgs& a) {
    std::string name;
    // The plain words are joined with single spaces, so `resolve V1234 Cyg` asks for "V1234 Cyg".
    // Without any word the command fails before any request is made.
    for (const std::string& w : a.words) name += (name.empty() ? "" : " ") + w;
    if (name.empty()) throw ScriptError("missing star name");
    // A drawing later in the run needs the window system's application
    // object; the request must not make a plainer one first.
    ensureGuiApplication();
    State& s = x.state();
    BaryDialog d(s);
    d.fields().edObj = name;
    Reporter& rep = x.reporter();
    // Every URL the dialog builds is fetched through fetchResolverAnswer with the runner's
    // reporter. The resolved coordinate text is then written to the memo.
    d.resolve([&](const std::string& url) { return fetchResolverAnswer(url, &rep); });
    rep.memo(d.fields().coorded);
}

void airmassCommandLine(ScriptRunner& x, const ScriptArgs& a) {
    // Slot 0 is unused, so that field number e matches kArgs[e]: 1 is ra, 2 is dec, 3 is lon and 4
    // is lat.
    static const char* const kArgs[5] = {nullptr, "ra", "dec", "lon", "lat"};
    State& s = x.state();
    AirmassDialog d(s);
    // prepare runs first, and only the arguments that are given are then written over its fields.
    d.prepare();
    for (int e = 1; e <= 4; ++e)
        if (a.has(kArgs[e])) d.setField(e, a.get(kArgs[e]));
    // ok returns an empty optional when it refuses the fields. That case becomes a script error,
    // and no airmass is computed.
    const auto in = d.ok();
    if (!in)
        throw ScriptError(
            "the airmass dialog refused its fields: ra, dec, lon and lat must be numbers");
    x.applyEffects(airmassCommand(s, x.reporter(), *in));
}

void extinctionCommandLine(ScriptRunner& x, const ScriptArgs& a) {
    // Word 0 names the catalogue file read here, and word 1 names the file that extinctionCommand
    // writes.
    const ExtinctionCatalogue cat = readExtinctionCatalogue(a.word(0, "catalogue file"));
    x.applyEffects(extinctionCommand(x.state(), cat, a.word(1, "result file")));
}

// Creates the prediction dialog on first use and activates it with today's date. It then writes
// the given arguments over its fields and runs Ok. On success each memo line of the dialog goes to
// the reporter.
void predictCommand(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    PredictionDialog d(s);
    PredictionFields& f = d.fields();
    if (!f.created) d.create(PredictionDialog::today());
    d.activate(PredictionDialog::today());
    // start= and end= go through setJdField into JD fields 1 and 5.
    if (a.has("start")) d.setJdField(1, a.get("start"));
    if (a.has("end")) d.setJdField(5, a.get("end"));
    const std::pair<const char*, std::string*> texts[] = {
        {"t0", &f.edit2}, {"p", &f.edit3}, {"q", &f.edit4}, {"phase", &f.edit8}, {"ra", &f.edit6}};
    for (const auto& [arg, field] : texts)
        if (a.has(arg)) *field = a.get(arg);
    // The sign of dec= goes to comboBox1 (1 for minus, 0 otherwise), and the text without the sign
    // goes to edit7. For example, dec=-05:12 gives 1 and "05:12", and dec=+05 gives 0 and "05".
    if (a.has("dec")) {
        std::string dec = a.get("dec");
        f.comboBox1 = !dec.empty() && dec[0] == '-' ? 1 : 0;
        if (!dec.empty() && (dec[0] == '-' || dec[0] == '+')) dec.erase(0, 1);
        f.edit7 = dec;
    }
    d.setGeocentric(a.getFlag("geo", f.checkBox1));
    if (a.has("precise")) {
        // The elements' standard for the precise correction: 0 keeps the light time.
        const std::string m = a.get("precise");
        if (m != "0" && m != "bjd" && m != "hjd")
            throw ScriptError("precise must be 0, bjd or hjd");
        // "bjd" maps to 1, "hjd" to 2 and "0" to 0.
        f.comboBox3 = m == "bjd" ? 1 : m == "hjd" ? 2 : 0;
    }
    // ut= defaults to the stored comboBox2 value, and it is stored back only after the 0..23 check
    // passes.
    const long k = a.getInt("ut", f.comboBox2);
    if (k < 0 || k > 23) throw ScriptError("ut must be 0..23");
    f.comboBox2 = int(k);
    // A refused Ok ends the command quietly, without a script error and without copying any memo
    // lines.
    if (!d.ok(x.reporter())) return;
    for (const std::string& line : f.memo1) x.reporter().memo(line);
}

void correctionsInfo(ScriptRunner& r) {
    const State& s = r.state();
    const BaryFields& f = s.corrections.bary;
    // Prints the stored barycentric coordinates and every text field, label and box of the
    // barycentric dialog, followed by the airmass row count.
    r.infoLine("baryRA", fmtG21(s.corrections.baryRA));
    r.infoLine("baryDec", fmtG21(s.corrections.baryDec));
    r.infoLine("Tbary.Caption", f.caption);
    r.infoLine("Tbary.edObj", f.edObj);
    r.infoLine("Tbary.coorded", f.coorded);
    for (int i = 1; i <= 6; ++i)
        r.infoLine("Tbary.Edit" + std::to_string(i), f.edit[std::size_t(i)]);
    r.infoLine("Tbary.Label3", f.label3);
    r.infoLine("Tbary.Label4", f.label4);
    r.infoLine("Tbary.CheckBox1", std::to_string(f.checkBox1));
    const std::size_t rows = s.corrections.airmass.size();
    // The first airmass entry is not counted, so 11 entries report 10. An empty table reports 0
    // instead of wrapping below zero.
    r.infoLine("airmass.rows", std::to_string(rows > 0 ? rows - 1 : 0));
}

}  // namespace

// Splits the text at colons into at most three parts, written to out[0..2]; out must have room for
// three strings. Parts that are missing default to "0", so "19:13" gives "19", "13" and "0". A
// colon after the third part throws, as in "1:2:3:4".
void sexagesimalArg(const std::string& text, std::string* out) {
    std::string parts[3] = {"", "0", "0"};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = text.find(':', at);
        parts[i] = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (colon == std::string::npos) break;
        if (i == 2) throw ScriptError("more than three parts in " + text);
        at = colon + 1;
    }
    for (int i = 0; i < 3; ++i) out[i] = parts[i];
}

void registerCorrectionCommands(ScriptRunner& r) {
    r.addCommand("bary", baryCommand);
    r.addCommand("resolve", resolveCommand);
    r.addCommand("airmass", airmassCommandLine);
    r.addCommand("extinction", extinctionCommandLine);
    r.addCommand("predict", predictCommand);
    r.addInfo(correctionsInfo);
}

}  // namespace zyt
