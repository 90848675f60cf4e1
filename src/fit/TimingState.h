#pragma once
// The time standard of the table's time column and the choices of the
// precise time conversions in the barycentric dialog. Plain data, with the
// standards' names, which the settings files store.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zyt {

// What the times of the table are. Unknown until a conversion or a stored
// setting says otherwise: nothing is assumed about times read from a file.
enum class TimeStandard : std::uint8_t { Unknown = 0, JdUtc, HjdUtc, BjdTdb };

// The barycentric dialog's choice of correction (its ComboBox1): the
// light-time correction of the short series, or a precise conversion into
// one of the standards.
enum class BaryMode : std::uint8_t { LightTime = 0, ToBjdTdb, ToHjdUtc, ToJdUtc };

struct TimingState {
    TimeStandard standard = TimeStandard::Unknown;  // of the time column in memory
    BaryMode baryMode = BaryMode::LightTime;        // Tbary.ComboBox1
    TimeStandard baryInput = TimeStandard::JdUtc;   // Tbary.ComboBox2: the times as they are
};

// "JD_UTC", "HJD_UTC", "BJD_TDB", or "" for Unknown.
inline const char* timeStandardName(TimeStandard s) {
    static const char* const names[] = {"", "JD_UTC", "HJD_UTC", "BJD_TDB"};
    return names[static_cast<int>(s)];
}

// The word of the exchange formats: "JD", "HJD", "BJD" ("" for Unknown).
inline const char* timeStandardWord(TimeStandard s) {
    static const char* const words[] = {"", "JD", "HJD", "BJD"};
    return words[static_cast<int>(s)];
}

// jd, jd_utc, hjd, hjd_utc, bjd, bjd_tdb in any case (so also the names
// above); nothing for any other text.
inline std::optional<TimeStandard> parseTimeStandard(std::string_view text) {
    std::string low;
    for (char c : text) low += char(std::tolower(static_cast<unsigned char>(c)));
    if (low == "jd" || low == "jd_utc") return TimeStandard::JdUtc;
    if (low == "hjd" || low == "hjd_utc") return TimeStandard::HjdUtc;
    if (low == "bjd" || low == "bjd_tdb") return TimeStandard::BjdTdb;
    return std::nullopt;
}

}  // namespace zyt
