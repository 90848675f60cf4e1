#pragma once
// The shortcuts of the menu items, by designer name, and the way of a key:
// a key that is the shortcut of a menu item runs that item and never reaches
// the hot-key table (Ctrl+D toggles the bottom panel and does not delete the
// channel; Ctrl+M flips the value axes and does not convert the values).
// The window gives its actions these shortcuts and zyt-cli dispatches its
// `key` command through the same function, so both take a key the same way.
#include <functional>
#include <string>
#include <vector>

#include "edit/KeyTable.h"

namespace zyt {

struct MenuShortcut {
    const char* name;  // designer name of the menu item
    const char* keys;  // "Ctrl+Alt+M", "Shift+F2", "F10"
};

const std::vector<MenuShortcut>& menuShortcuts();

// The shortcut text of a menu item, "" when it has none.
std::string shortcutOf(const std::string& designerName);
// The menu item whose shortcut this key is, "" when none.
std::string menuItemOfKey(const KeyPress& k);

// Runs a menu item by designer name; false when the front end has no such
// item or it is disabled (the key then goes on to the hot-key table, as a
// disabled item's shortcut does).
using MenuItemRunner = std::function<bool(const std::string& designerName)>;

// One key: its menu item when `runMenuItem` takes it, else the hot-key table.
Effects dispatchKey(const KeyTable& keys, KeyContext& ctx, const KeyPress& k,
                    const MenuItemRunner& runMenuItem);

}  // namespace zyt
