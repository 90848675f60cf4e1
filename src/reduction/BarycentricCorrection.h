#pragma once
// "Barycentric correction": the dialog Tbary without its widgets (the
// coordinate line and its split, the six fields, OK, Resolve) and the
// command that adds the light-time correction to every time of the table,
// or subtracts it ("Bary => Geocentric").
#include <string>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "reduction/NameResolver.h"

namespace zyt {

inline constexpr const char* kInvalidCoordinatesText =
    "Invalid input in coordinates:\nhh mm ss\ndd mm ss";
inline constexpr const char* kBaryErrorText = "Error in Barycentric correction";
inline constexpr const char* kDeprecatedCaption = "deprecated";

class BaryDialog {
  public:
    explicit BaryDialog(State& s) : s_(s), f_(s.corrections.bary) {}

    // ">>": "hh mm ss.ss+dd mm ss.ss" into Edit1..Edit6: up to the first
    // blank, up to the next blank, up to the first '+' (else '-'; the sign
    // stays for Edit4), then up to the next blank twice and the rest. A
    // missing separator gives an empty field and leaves the text whole. The
    // fields are trimmed of blanks around them.
    void split();

    // OK: Label3 := h + (m + s/60)/60 of Edit1..3 and Label4 := |d| +
    // (m + s/60)/60 of Edit4..6, with '-' in front when Edit4 holds one (so
    // minus zero degrees stays south); accepted, with the message
    // "R.A.=..\nDec.=..". A field that is not a number: not accepted, the
    // message "Invalid input in coordinates..." (the dialog stays open,
    // labels unchanged). The caller shows the labels, then the message.
    struct OkResult {
        bool accepted = false;
        std::string message;
    };
    OkResult ok();

    // Resolve: nothing for an empty name (returns false); otherwise the
    // look-up's coordinate line or failure text into coorded, and the split
    // when it succeeded. A cancelled look-up changes nothing.
    bool resolve(const ResolverFetch& fetch);

    // A double click on the background.
    void doubleClick() { f_.caption = kDeprecatedCaption; }

    BaryFields& fields() { return f_; }

  private:
    State& s_;
    BaryFields& f_;
};

// baryRA, baryDec := the numbers of Label3, Label4; labels that are not
// numbers: the message "Error in Barycentric correction" and false.
bool takeBaryCoordinates(State& s, Reporter& rep);

// The command after OK: baryRA, baryDec := the numbers of Label3, Label4;
// then every row's time t (reduced by 2400000 when above it) gets the
// correction D = barycentricDelay(t) - t: the time becomes t + D, or with
// `back` its stored value minus D (a full Julian date stays full). Rows
// whose order the correction changed (full and reduced dates mixed) are
// sorted again; the table's time standard becomes unknown. Labels that are
// not numbers: "Error in Barycentric correction" and no change. Works on both cores with progress
// and Cancel; a cancel restores the times. Asks for a redraw; the time window follows only when the
// times left it (a full date that became reduced).
Effects baryCorrectionCommand(State& s, Reporter& rep, bool back);

}  // namespace zyt
