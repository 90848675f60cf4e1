/*
 * Reads named text fields as integers, reals or words for the frequency commands. Each read
 * records its name as asked, so unknownName() can then report a given field that no read asked
 * for. A field that fails to convert keeps its default and only the first failure is kept as the
 * problem, so a caller does all its reads first and then checks problem() and unknownName().
 */
#include "fit/FrequencyFields.h"

#include <cmath>

#include "io/DialogNumber.h"
#include "io/NumberParse.h"

namespace zyt {

const std::string* FieldReader::text(const std::string& name) {
    // The name counts as asked before the lookup, so a read of an absent field still marks it
    // known.
    asked_.insert(name);
    auto it = f_.find(name);
    // A field holding only spaces or tabs is treated as absent and yields the default.
    if (it == f_.end() || it->second.find_first_not_of(" \t") == std::string::npos) return nullptr;
    return &it->second;
}

long long FieldReader::integer(const std::string& name, long long dflt) {
    const std::string* t = text(name);
    if (!t) return dflt;
    const auto v = parseInteger(*t);
    if (!v) {
        fail(name + "=" + *t + " is not a whole number");
        return dflt;
    }
    return *v;
}

Extended FieldReader::real(const std::string& name, Extended dflt) {
    const std::string* t = text(name);
    if (!t) return dflt;
    const auto v = dialogNumber(*t, sep_);
    if (!v) {
        fail(name + "=" + *t + " is not a number");
        return dflt;
    }
    return *v;
}

std::string FieldReader::word(const std::string& name, const std::string& dflt,
                              std::initializer_list<const char*> allowed) {
    const std::string* t = text(name);
    if (!t) return dflt;
    std::string list;
    for (const char* a : allowed) {
        if (*t == a) return *t;
        // The '|'-joined list is only needed for the failure message; a match returns before it is
        // used.
        list += (list.empty() ? "" : "|") + std::string(a);
    }
    fail(name + "=" + *t + " is not one of " + list);
    return dflt;
}

std::string FieldReader::unknownName() const {
    // The map iterates in key order, so the name reported is the alphabetically first one not
    // asked for.
    for (const auto& [name, value] : f_)
        if (!asked_.count(name)) return name;
    return "";
}

}  // namespace zyt
