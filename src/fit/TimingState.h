#pragma once
// The time standard of the table's time column and the choices of the
// precise time conversions in the barycentric dialog. Plain data.
#include <cstdint>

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

}  // namespace zyt
