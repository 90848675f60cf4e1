#pragma once
// The inputs of the frequency analyses by name: zyt-cli's name=value
// arguments and the fields of the window's dialogs carry the same names
// (channel, k, snr, trend, trig, lock, pmin, pmax, n, bins, covers, method,
// seed). Numbers read as dialog fields do: ',' and '.' both stand for the
// decimal character.
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "core/Extended.h"

namespace zyt {

using FieldMap = std::map<std::string, std::string>;

class FieldReader {
  public:
    FieldReader(const FieldMap& fields, char decimalSep) : f_(fields), sep_(decimalSep) {}
    // The field's value, or dflt when it is absent or empty. A field that
    // does not convert keeps dflt and leaves a problem.
    long long integer(const std::string& name, long long dflt);
    Extended real(const std::string& name, Extended dflt);
    // One of the allowed words.
    std::string word(const std::string& name, const std::string& dflt,
                     std::initializer_list<const char*> allowed);
    // The first field that did not convert, in words; "" when all did.
    const std::string& problem() const { return problem_; }
    // The first given name that no read asked for ("" when none).
    std::string unknownName() const;

  private:
    const std::string* text(const std::string& name);
    void fail(const std::string& why) {
        if (problem_.empty()) problem_ = why;
    }
    const FieldMap& f_;
    char sep_;
    std::set<std::string> asked_;
    std::string problem_;
};

}  // namespace zyt
