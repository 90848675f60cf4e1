#pragma once
// Settings that the positional "zyt.ini" has no line for live beside it in
// "zyt-keys.ini": one "key=value" a line, CR LF. Readers of zyt.ini never
// see this file, and a rewrite keeps the keys it does not change, so that
// settings of later versions survive an older writer.
//
// Keys end at the first '='; '%', '=', CR and LF inside a key are written
// %25, %3D, %0D, %0A. Values are the rest of the line as they stand (a CR
// or LF in a value would end it, and is refused by the callers' checks).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

inline constexpr const char* kKeyedSettingsName = "zyt-keys.ini";

using KeyedSettings = std::map<std::string, std::string>;

// The file beside `dataOrSettingsFile` (in its folder).
std::string keyedSettingsPathBeside(const std::string& dataOrSettingsFile);

std::string escapeKey(std::string_view key);
KeyedSettings parseKeyedSettings(std::string_view text);
std::string keyedSettingsText(const KeyedSettings& settings);

// The file's settings; none when it does not exist. Throws IoError when it
// exists but cannot be read.
KeyedSettings readKeyedSettings(const std::string& path);
// Sets the keys to the values given (nothing removes the key) and rewrites
// the file safely. Throws IoError naming the file.
using KeyedChange = std::pair<std::string, std::optional<std::string>>;
void updateKeyedSettings(const std::string& path, const std::vector<KeyedChange>& changes);

// The key of a data file's time standard: "timeStandard:" + its bare name.
std::string timeStandardKey(const std::string& dataFile);
// After Open: the standard stored beside every file of the file list when
// they all agree, else Unknown. A keyed file that cannot be read counts as
// none.
void loadTimeStandard(State& s);
// After a data file was written: the table's standard is stored for it
// (Unknown removes what was stored). A failure is reported as a message;
// the data file stays written.
void recordTimeStandard(const State& s, Reporter& rep, const std::string& writtenFile);

}  // namespace zyt
