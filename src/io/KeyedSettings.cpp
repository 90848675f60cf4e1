/*
 * Keeps the "key=value" file beside data files and stores each data file's time standard in it.
 * parseKeyedSettings splits the text at LF, drops a trailing CR and takes the key up to the first
 * '='. keyedSettingsText writes every pair back with CR LF. updateKeyedSettings reads the whole
 * file, applies the changes to the map and rewrites it through SafeFile only when the map changed.
 * loadTimeStandard and recordTimeStandard address a data file by timeStandardKey, its escaped bare
 * name.
 */
#include "io/KeyedSettings.h"

#include "core/Errors.h"
#include "io/TextFile.h"

namespace zyt {

std::string keyedSettingsPathBeside(const std::string& dataOrSettingsFile) {
    return folderOf(dataOrSettingsFile) + kKeyedSettingsName;
}

// '%' is escaped as well, so a literal "%3D" in a name becomes "%253D" and stays distinct from an
// escaped '='; for example "a=b" gives "a%3Db".
std::string escapeKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '=':
                out += "%3D";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return out;
}

KeyedSettings parseKeyedSettings(std::string_view text) {
    KeyedSettings out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further LF the rest is the last line, and the emptied view ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        // A duplicate key later in the text overwrites the earlier value in the map.
        if (eq == std::string_view::npos || eq == 0) continue;  // no setting: skipped
        // The value keeps everything after the first '=', so "a=b=c" gives key "a" and value
        // "b=c".
        out[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    }
    return out;
}

std::string keyedSettingsText(const KeyedSettings& settings) {
    std::string t;
    // The map iterates in key order, so the file is written sorted by key, whatever order it was
    // read in.
    for (const auto& [key, value] : settings) t += key + "=" + value + "\r\n";
    return t;
}

KeyedSettings readKeyedSettings(const std::string& path) {
    if (!fileExists(path)) return {};
    return parseKeyedSettings(readWholeFile(path));
}

void updateKeyedSettings(const std::string& path, const std::vector<KeyedChange>& changes) {
    KeyedSettings all = readKeyedSettings(path);
    const KeyedSettings before = all;
    for (const auto& [key, value] : changes) {
        if (value)
            all[key] = *value;
        else
            all.erase(key);
    }
    // An absent file with only removals compares equal and so is not created.
    if (all == before) return;  // nothing to write
    SafeFile out(path);
    out.write(keyedSettingsText(all));
    out.commit();
}

std::string timeStandardKey(const std::string& dataFile) {
    return "timeStandard:" + escapeKey(bareName(dataFile));
}

void loadTimeStandard(State& s) {
    // This is reset first, so every early return below leaves Unknown.
    s.timing.standard = TimeStandard::Unknown;
    const Table& t = s.table;
    if (!t.fileList || t.fileList->empty()) return;
    std::optional<TimeStandard> common;
    for (const std::string& file : *t.fileList) {
        KeyedSettings keys;
        try {
            keys = readKeyedSettings(keyedSettingsPathBeside(file));
        } catch (const IoError&) {
            // One unreadable file makes the whole list unknown, not just that file.
            return;  // unreadable: nothing is known
        }
        const auto it = keys.find(timeStandardKey(file));
        const std::optional<TimeStandard> st =
            it == keys.end() ? std::nullopt : parseTimeStandard(it->second);
        // A file with no key, an unparsable value or a standard that differs from the earlier
        // files all give Unknown.
        if (!st || (common && *common != *st)) return;
        common = st;
    }
    // The list is non-empty and each pass either returns or sets common, so it holds a value here.
    s.timing.standard = *common;
}

void recordTimeStandard(const State& s, Reporter& rep, const std::string& writtenFile) {
    const TimeStandard st = s.timing.standard;
    std::optional<std::string> value;
    // Unknown leaves value empty, which makes updateKeyedSettings erase the key.
    if (st != TimeStandard::Unknown) value = timeStandardName(st);
    try {
        updateKeyedSettings(keyedSettingsPathBeside(writtenFile),
                            {{timeStandardKey(writtenFile), value}});
    } catch (const IoError& e) {
        rep.message(std::string("The time standard of ") + writtenFile + " could not be stored:\n" +
                    e.what());
    }
}

}  // namespace zyt
