#pragma once
// State of the corrections of times and of the atmosphere: the fields of
// the barycentric-correction dialog (kept for the run), the coordinates of
// its last use, the name resolver's address and the airmass of every row
// from the last "z(m)". Plain data.
#include <array>
#include <string>
#include <vector>

#include "core/Extended.h"

namespace zyt {

// The dialog Tbary's texts; edit[1..6] are Edit1..Edit6 (index 0 unused).
struct BaryFields {
    std::string caption = "Barycentric correction";
    std::string edObj;
    std::string coorded = "05 57 59.30+53 53 44.9";
    std::array<std::string, 7> edit = {"", "00", "00", "00", "+00", "00", "00"};
    std::string label3 = "0";  // right ascension, decimal hours
    std::string label4 = "0";  // declination, decimal degrees
    bool checkBox1 = false;    // "Bary => Geocentric"
};

struct CorrectionsState {
    BaryFields bary;
    Extended baryRA = 0;   // hours, set by the command after OK
    Extended baryDec = 0;  // degrees
    // Scheme, host and port of the name resolver; the environment variable
    // ZYT_RESOLVER_URL overrides it.
    std::string resolverUrl = "https://simbad.cds.unistra.fr";
    // airmass[r] of row r from the last "z(m)"; rows beyond its size read 0.
    std::vector<Extended> airmass;
    Extended airmassAt(int r) const {
        return r >= 0 && std::size_t(r) < airmass.size() ? airmass[std::size_t(r)] : 0;
    }
};

}  // namespace zyt
