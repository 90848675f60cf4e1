#pragma once
// The action table: every command of the window once, with its designer
// name, caption (the hint for a tool button), place, icon, start state and
// what it runs. Shortcuts come from the table of menu shortcuts
// (edit/MenuShortcuts.h) that zyt-cli's keys go through as well. The menus, the tool bar and the
// rules text are built from it; the key table feeds the application-level key dispatch. A later
// command is one more line here (a row that runs nothing keeps its control hidden until its command
// exists).
#include <Qt>
#include <string>
#include <vector>

#include "core/Effects.h"
#include "core/State.h"

namespace zyt {

class MainWindow;
using Handler = void (MainWindow::*)();
// A command of a lower layer that needs no dialog: it runs on the state
// (only after a file was opened) and the window applies what it asks for.
using StateCommand = Effects (*)(State&);

// The menus in the order of the menu bar; the tool bar first.
enum class Place {
    ToolBar,
    File,
    Approximation,
    Extrema,
    Form,
    Options,
    View,
    Reduction,
    Period,
    Color,
    Help
};

struct ActionSpec {
    const char* name;     // objectName (designer name)
    const char* caption;  // menu caption with '&', or the tool button's hint
    Place place;
    int icon;      // QStyle::StandardPixmap, -1 for a text button
    bool enabled;  // at start
    bool checkable;
    bool checked;                    // at start
    Handler handler;                 // the window's handler, or
    StateCommand command = nullptr;  // a state command without a dialog
    const char* hint = nullptr;      // shown when the pointer rests on the item
    bool built() const { return handler != nullptr || command != nullptr; }
};

const std::vector<ActionSpec>& actionTable();
// The row of a designer name, nullptr when the table has none.
const ActionSpec* findAction(const std::string& designerName);

// The menus of the menu bar: Place, objectName, caption.
struct MenuSpec {
    Place place;
    const char* name;
    const char* caption;
};
const std::vector<MenuSpec>& menuTable();

// Keys the window handles before its controls see them.
struct KeySpec {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* description;  // for the rules text
    Handler handler;
};

const std::vector<KeySpec>& keyTable();

}  // namespace zyt
