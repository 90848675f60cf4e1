/*
 * Keeps one fixed table that pairs menu-item designer names with key text, and looks it up in both
 * directions. dispatchKey offers each key to the front end's menu runner first and passes it to
 * the hot-key table only when no menu item takes it.
 */
#include "edit/MenuShortcuts.h"

namespace zyt {

const std::vector<MenuShortcut>& menuShortcuts() {
    // clang-format off
    static const std::vector<MenuShortcut> table = {
        // File menu.
        {"N10", "Ctrl+N"},
        {"savedate1", "F2"},
        {"SaveVisibleDataAs1", "Shift+F2"},
        {"N7", "F10"},
        {"N4", "Ctrl+S"},
        {"N12", "Ctrl+P"},
        // Form menu.
        {"N25", "Ctrl+I"},
        {"N26", "Ctrl+U"},
        {"N27", "Ctrl+D"},
        {"N30", "Ctrl+O"},
        // Options menu.
        {"N22", "Ctrl+Shift+P"},
        // View menu.
        {"mag1", "Ctrl+M"},
        {"InverseYaxisforcurrentchannel1", "Ctrl+Alt+M"},
        {"MarkAl1", "Ctrl+A"},
        {"MarkAl2", "Ctrl+Alt+A"},
        // Reduction menu.
        {"run1", "Ctrl+R"},
        {"Run2", "F9"},
    };
    // clang-format on
    return table;
}

std::string shortcutOf(const std::string& designerName) {
    for (const MenuShortcut& m : menuShortcuts())
        if (designerName == m.name) return m.keys;
    return "";
}

std::string menuItemOfKey(const KeyPress& k) {
    for (const MenuShortcut& m : menuShortcuts()) {
        // The key text is parsed again on every lookup. An entry whose text parseKeyName rejects,
        // giving an empty result, never matches any key.
        const auto p = parseKeyName(m.keys);
        if (p && p->key == k.key && p->mods == k.mods) return m.name;
    }
    return "";
}

Effects dispatchKey(const KeyTable& keys, KeyContext& ctx, const KeyPress& k,
                    const MenuItemRunner& runMenuItem) {
    const std::string item = menuItemOfKey(k);
    // The hot-key table sees the key when no entry matches, when no runner is set, or when the
    // runner returns false. For example, Ctrl+D reaches keys.press while its menu item is
    // disabled.
    if (!item.empty() && runMenuItem && runMenuItem(item)) return kNothing;
    return keys.press(ctx, k);
}

}  // namespace zyt
