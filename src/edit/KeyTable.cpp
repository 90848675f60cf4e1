/*
 * Maps key names to numeric key codes, turns text such as "Ctrl+Shift+Left" into a KeyPress, and
 * dispatches presses to bound handlers that change the shared State and report which redraws are
 * needed. The constructor and bindViewKeys fill one flat list of bindings. find picks, among the
 * bindings whose modifiers are all held, the one that needs the most of them. press runs a binding
 * only once a file list exists (after the first Open), always rewrites the caption with the key's
 * code, and then lets a typing key also act through typeCharacter, OR-ing its effects in.
 */
#include "edit/KeyTable.h"

#include <map>

#include "edit/Mouse.h"
#include "edit/PhaseCurveCommands.h"
#include "edit/PointEdits.h"
#include "edit/Transforms.h"
#include "fit/ApproximationCommands.h"
#include "io/DataReader.h"
#include "plot/ViewModel.h"

namespace zyt {

namespace {

// Built once, on the first call. Digits and capital letters map to their ASCII codes,
// Numpad0..Numpad9 to 96..105, and F1..F12 to 112..123.
const std::map<std::string, int>& vkCodes() {
    static const std::map<std::string, int> m = [] {
        std::map<std::string, int> v = {
            {"Backspace", 8}, {"Tab", 9},       {"Enter", 13},    {"Shift", 16},
            {"Ctrl", 17},     {"Alt", 18},      {"Esc", 27},
            {"Space", 32},    {"PageUp", 33},   {"PageDown", 34}, {"End", 35},
            {"Home", 36},     {"Left", 37},     {"Up", 38},       {"Right", 39},
            {"Down", 40},     {"Insert", 45},   {"Delete", 46},   {"Numpad*", 106},
            {"Numpad+", 107}, {"Numpad-", 109}, {"Numpad.", 110}, {"Numpad/", 111},
            {";", 186},       {"=", 187},       {",", 188},       {"-", 189},
            {".", 190},       {"/", 191},       {"`", 192},       {"[", 219},
            {"\\", 220},      {"]", 221},       {"'", 222},
        };
        for (char c = '0'; c <= '9'; ++c) v[std::string(1, c)] = c;
        for (char c = 'A'; c <= 'Z'; ++c) v[std::string(1, c)] = c;
        for (int i = 0; i <= 9; ++i) v["Numpad" + std::to_string(i)] = 96 + i;
        for (int i = 1; i <= 12; ++i) v["F" + std::to_string(i)] = 111 + i;
        return v;
    }();
    return m;
}

// A single lowercase letter is uppercased ("q" becomes "Q") and alternative spellings become the
// names vkCodes knows. Anything else passes through unchanged, so an unknown name later gets code
// 0.
std::string canonicalKey(std::string k) {
    if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') k[0] = char(k[0] - 'a' + 'A');
    static const std::map<std::string, std::string> aliases = {
        {"Escape", "Esc"},         {"Del", "Delete"},          {"Ins", "Insert"},
        {"space", "Space"},        {"Backslash", "\\"},        {"NumpadMultiply", "Numpad*"},
        {"NumpadPlus", "Numpad+"}, {"NumpadMinus", "Numpad-"}, {"NumpadDivide", "Numpad/"},
        {"Return", "Enter"},
    };
    auto it = aliases.find(k);
    return it == aliases.end() ? k : it->second;
}

}  // namespace

// Leading "Ctrl", "Alt" and "Shift" segments are ORed into mods, and the first other segment ends
// the scan. For "Ctrl+Numpad+", the first '+' gives mod "Ctrl" and start 5; the next '+' is the
// last character, so the key is "Numpad+". A repeated modifier is simply ORed again.
std::optional<KeyPress> parseKeyName(const std::string& text) {
    KeyPress k;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        if (plus == std::string::npos || plus + 1 >= text.size()) break;  // "Numpad+" keeps its '+'
        const std::string mod = text.substr(start, plus - start);
        if (mod == "Ctrl")
            k.mods |= ModCtrl;
        else if (mod == "Alt")
            k.mods |= ModAlt;
        else if (mod == "Shift")
            k.mods |= ModShift;
        else
            break;
        start = plus + 1;
    }
    k.key = canonicalKey(text.substr(start));
    // Code 0 marks a name that vkCodes lacks, so such text yields no KeyPress.
    if (virtualKeyCode(k.key) == 0) return std::nullopt;
    return k;
}

int virtualKeyCode(const std::string& key) {
    auto it = vkCodes().find(key);
    return it == vkCodes().end() ? 0 : it->second;
}

// Returns the character the press would type, or 0. Letters are lowercase unless Shift is held,
// while digits and punctuation ignore Shift. A seven-character Numpad name yields its last
// character: "Numpad5" gives '5' and "Numpad*" gives '*'.
char typedChar(const KeyPress& k) {
    if (k.mods & (ModCtrl | ModAlt)) return 0;
    const std::string& n = k.key;
    const bool shift = k.mods & ModShift;
    if (n.size() == 1) {
        const char c = n[0];
        if (c >= 'A' && c <= 'Z') return shift ? c : char(c - 'A' + 'a');
        if (c >= '0' && c <= '9') return c;
        if (std::string("[]\\;=,-./`'").find(c) != std::string::npos) return c;
        return 0;
    }
    if (n == "Space") return ' ';
    if (n.rfind("Numpad", 0) == 0 && n.size() == 7) return n[6];
    return 0;
}

Effects typeCharacter(State& s, char c) {
    Table& t = s.table;
    // Replaces the caption that press has just written; this one has no program title and no
    // separating spaces.
    s.caption = t.dataFileName + t.viewModeName + t.unitName + std::string(1, c);
    // Before the first Open, only the caption changes.
    if (!t.fileList) return kNothing;
    if (c == ' ') {
        // The channel spin edit is set to 2 (within its range).
        const int v = std::clamp(2, 1, std::max(s.view.spinMax, 1));
        // The clamp caps the value at spinMax, so a spinMax of 1 gives 1; spinMax values below 1
        // are treated as 1.
        t.nChan = s.view.spinValue = v;
        return kRangesAndPicture;
    }
    return kPictureOnly;
}

// Binding the same key and modifier set again replaces the handler in place, so a later bind
// overrides an earlier one.
void KeyTable::bind(const std::string& key, unsigned mods, KeyHandler h) {
    for (Binding& b : bindings_) {
        if (b.key == key && b.mods == mods) {
            b.handler = std::move(h);
            return;
        }
    }
    bindings_.push_back({key, mods, std::move(h)});
}

// Answers whether a press would reach any handler, including one that needs fewer modifiers. For
// example, Shift+Delete finds the plain Delete binding.
bool KeyTable::has(const std::string& key, unsigned mods) const {
    return find(KeyPress{key, mods}) != nullptr;
}

const KeyTable::Binding* KeyTable::find(const KeyPress& k) const {
    // The binding that needs the most of the held modifiers wins; one that
    // needs none acts when no other applies.
    const Binding* best = nullptr;
    int bestBits = -1;
    for (const Binding& b : bindings_) {
        // Extra held modifiers do not prevent a match. When Ctrl+Delete is pressed, Delete/none (0
        // bits) and Delete/Ctrl (1 bit) both match, and Ctrl wins. Because the comparison is
        // strict, the earlier binding keeps a tie.
        if (b.key != k.key || (k.mods & b.mods) != b.mods) continue;
        const int bits = __builtin_popcount(b.mods);
        if (bits > bestBits) {
            best = &b;
            bestBits = bits;
        }
    }
    return best;
}

namespace {

// Adapts the bool-returning view helpers: true requests a redraw of the picture only.
Effects redrawIf(bool changed) {
    return changed ? kPictureOnly : kNothing;
}

// Without rows there is nothing to frame. Otherwise the time window is reset to the table and the
// ranges cover all rows.
Effects showEverything(State& s) {
    Table& t = s.table;
    if (t.nRows < 1) return kNothing;
    setTimeWindowToTable(s);
    s.view.rangesVisibleOnly = false;
    return kRangesAndPicture;
}

Effects rangesOfVisibleRows(State& s) {
    s.view.rangesVisibleOnly = true;
    return kRangesAndPicture;
}

// The selection's x ends may lie in either order. Clearing selectionReady consumes the selection,
// so pressing 8 again does nothing until a new selection is made.
Effects zoomToSelection(State& s) {
    MouseState& m = s.mouse;
    if (!m.selectionReady) return kNothing;
    s.view.xLeft = std::min(m.selX1, m.selX2);
    s.view.xRight = std::max(m.selX1, m.selX2);
    s.view.xSpan = s.view.xRight - s.view.xLeft;
    computeVisibleWindow(s);
    s.view.rangesVisibleOnly = true;
    m.selectionReady = false;
    m.bandShown = false;
    return kRangesAndPicture;
}

// A zero y scale would divide by zero in the span, so nothing happens then. The x span is derived
// from the plot width at the new scale.
Effects equalScales(State& s) {
    ViewState& v = s.view;
    if (v.yScale == 0) return kNothing;
    v.xScale = v.yScale;
    v.xSpan = (v.plotRight - v.plotLeft) / v.xScale;
    return kPictureOnly;
}

// Ctrl+Up / Ctrl+Down: the previous / next channel; in the single-channel
// view the shown channel is swapped through the backup table.
Effects changeChannel(State& s, bool up) {
    // The single-channel view keeps the shown channel in column 1. That column is first written
    // back to aux column sc, then channel next is copied in. With lastChan 3, going up from 1
    // gives 0, which wraps to 3.
    Table& t = s.table;
    if (t.viewModeName == "single chanel") {
        const int sc = std::clamp(s.view.singleChan, 1, kMaxChannels);
        for (int r = 1; r <= t.nRows; ++r) {
            t.obsAux(r, sc) = t.obs(r, 1);
            t.presentAux(r, sc) = t.present(r, 1);
        }
        const int last = std::clamp(t.lastChan, 1, kMaxChannels);
        int next = up ? sc - 1 : sc + 1;
        if (next < 1) next = last;
        if (next > last) next = 1;
        s.view.singleChan = next;
        for (int r = 1; r <= t.nRows; ++r) {
            t.obs(r, 1) = t.obsAux(r, next);
            t.present(r, 1) = t.presentAux(r, next);
        }
    } else {
        // Outside that view only curChan moves, wrapping within 1..nChan.
        const int n = std::clamp(t.nChan, 1, kMaxChannels);
        int next = up ? t.curChan - 1 : t.curChan + 1;
        if (next < 1) next = n;
        if (next > n) next = 1;
        t.curChan = next;
    }
    // Moves the cursor down to the first row where the current channel is present, stopping at
    // viewLast or nRows, whichever comes first.
    if (t.nRows >= 1 && t.curChan >= 1 && t.curChan <= kMaxChannels) {
        t.curRow = std::clamp(t.curRow, 1, t.nRows);
        while (!t.present(t.curRow, t.curChan) && t.curRow < s.view.viewLast && t.curRow < t.nRows)
            ++t.curRow;
    }
    return kRangesAndPicture;
}

}  // namespace

void KeyTable::bindViewKeys() {
    auto on = [this](const char* key, unsigned mods, Effects (*f)(State&)) {
        bind(key, mods, [f](KeyContext& c) { return f(c.state); });
    };
    on("[", ModNone, [](State& s) { return redrawIf(leftEdgeOnCursor(s)); });
    on("]", ModNone, [](State& s) { return redrawIf(rightEdgeOnCursor(s)); });
    on("E", ModNone, [](State& s) { return redrawIf(centerOnCursor(s)); });
    on("Numpad+", ModNone, [](State& s) { return redrawIf(zoomKey(s, true)); });
    on("Numpad-", ModNone, [](State& s) { return redrawIf(zoomKey(s, false)); });
    on("R", ModNone, showEverything);
    on("7", ModNone, rangesOfVisibleRows);
    on("8", ModNone, zoomToSelection);
    on("N", ModNone, equalScales);
    on("Numpad/", ModCtrl, [](State& s) { return redrawIf(invertCurrentChannel(s)); });
    on("Numpad/", ModNone, [](State& s) { return redrawIf(toggleMag1(s)); });
    on("Up", ModCtrl, [](State& s) { return changeChannel(s, true); });
    on("Down", ModCtrl, [](State& s) { return changeChannel(s, false); });
    struct Arrow {
        const char* name;
        Effects (*plain)(State&);
    };
    const Arrow arrows[] = {{"Left", cursorLeft},
                            {"Right", cursorRight},
                            {"Up", [](State& s) { return cursorHighest(s, true); }},
                            {"Down", [](State& s) { return cursorHighest(s, false); }}};
    for (const Arrow& a : arrows) {
        for (bool shift : {false, true}) {
            // Alt and Alt+Shift are bound for each arrow. Because Alt bindings outrank the plain
            // ones, the fallback inside the handler is what keeps the arrows working while Alt is
            // held.
            bind(a.name, ModAlt | (shift ? ModShift : 0u), [a, shift](KeyContext& c) {
                // Without a selection the arrow acts as it does without Alt.
                if (!c.state.mouse.selectionReady) return a.plain(c.state);
                return moveSelectionEdge(c.state, a.name, shift);
            });
        }
    }
    // Needs a ready selection and a line chooser. A declined choice returns nothing and changes
    // nothing.
    bind("S", ModAlt, [](KeyContext& c) {
        if (!c.state.mouse.selectionReady || !c.chooseLine) return kNothing;
        const auto line = c.chooseLine();
        if (!line) return kNothing;
        return lineListEntry(c.state, *line, c.resultFolder);
    });
}

Effects KeyTable::press(KeyContext& ctx, const KeyPress& k) const {
    State& s = ctx.state;
    Table& t = s.table;
    Effects e;
    if (t.fileList) {
        if (!t.fileList->empty()) {
            const std::string& first = t.fileList->front();
            // Drops the last character of the first listed name and appends "!", so "a.dat"
            // becomes "a.da!" and an empty name becomes "!".
            t.bangFileName = (first.empty() ? first : first.substr(0, first.size() - 1)) + "!";
        }
        if (const Binding* b = find(k)) e = b->handler(ctx);
    }
    s.caption = std::string(kProgramTitle) + t.dataFileName + " " + t.viewModeName + " " +
                t.unitName + std::to_string(virtualKeyCode(k.key));
    // A key that both has a binding and types a character acts twice: the handler's effects and
    // typeCharacter's are combined.
    if (const char c = typedChar(k)) e |= typeCharacter(s, c);
    return e;
}

KeyTable::KeyTable() {
    auto on = [this](const char* key, unsigned mods, Effects (*f)(State&)) {
        bind(key, mods, [f](KeyContext& c) { return f(c.state); });
    };
    on("Delete", ModNone, deletePoint);
    on("Delete", ModCtrl, deleteRow);
    on("Z", ModCtrl, undoDeletion);
    on("Z", ModNone, [](State& s) { return addOneFromCursor(s, -1, true); });
    on("Q", ModNone, [](State& s) { return addOneFromCursor(s, +1, true); });
    on("W", ModNone, [](State& s) { return addOneFromCursor(s, +1, false); });
    on("X", ModNone, [](State& s) { return addOneFromCursor(s, -1, false); });
    on("Numpad*", ModNone, dayToCycle);
    on("\\", ModNone, negateTime);
    on("D", ModNone, deleteChannel);
    on("V", ModNone, interpolatePoint);
    on("M", ModNone, [](State& s) { return toggleUnits(s, true); });
    // Ctrl+M belongs to the menu ("Non-Reverse Y Axis"); the conversion
    // never runs with Ctrl held.
    on("M", ModCtrl, [](State&) { return kNothing; });
    on("I", ModNone, [](State& s) { return toggleUnits(s, false); });
    on("A", ModNone, toggleChannelMark);
    on("T", ModNone, spareToChannel2);
    // Ctrl is required here; a plain Numpad0 press finds no binding.
    on("Numpad0", ModCtrl, zeroAtLowerRange);
    on("9", ModNone, [](State& s) { return intervalMark(s, false); });
    on("0", ModNone, [](State& s) { return intervalMark(s, true); });
    on("Left", ModNone, cursorLeft);
    on("Right", ModNone, cursorRight);
    on("Home", ModNone, cursorHome);
    on("End", ModNone, cursorEnd);
    on("Up", ModNone, [](State& s) { return cursorHighest(s, true); });
    on("Down", ModNone, [](State& s) { return cursorHighest(s, false); });
    // The Numpad keys step the cursor to the next (true) or previous extremum: 6 and 4 find any
    // kind, 9 and 7 peaks, 3 and 1 troughs.
    on("Numpad6", ModNone, [](State& s) { return cursorToExtremum(s, ExtremumKind::Any, true); });
    on("Numpad4", ModNone, [](State& s) { return cursorToExtremum(s, ExtremumKind::Any, false); });
    on("Numpad9", ModNone, [](State& s) { return cursorToExtremum(s, ExtremumKind::Peak, true); });
    on("Numpad7", ModNone, [](State& s) { return cursorToExtremum(s, ExtremumKind::Peak, false); });
    on("Numpad3", ModNone,
       [](State& s) { return cursorToExtremum(s, ExtremumKind::Trough, true); });
    on("Numpad1", ModNone,
       [](State& s) { return cursorToExtremum(s, ExtremumKind::Trough, false); });
    bindViewKeys();
    bind("Insert", ModNone,
         [](KeyContext& c) { return parabolicExtremum(c.state, c.rep, c.resultFolder); });
    bind("P", ModNone, [](KeyContext& c) {
        hotKeyP(c.state, c.rep);
        return kPictureOnly;
    });
    bind("F", ModNone, [](KeyContext& c) { return phaseCurveKey(c.state, c.rep); });
    bind("K", ModNone, [](KeyContext& c) {
        hotKeyK(c.state);
        return kNothing;
    });
    // exitQuestion may be empty; Esc then does nothing.
    bind("Esc", ModNone, [](KeyContext& c) {
        if (c.exitQuestion) c.exitQuestion();
        return kNothing;
    });
}

}  // namespace zyt
