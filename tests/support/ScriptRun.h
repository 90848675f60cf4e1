#pragma once
// Runs a script through a fresh batch runner and keeps what it printed.
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"

namespace zyt::test {

struct RunResult {
    int code;
    std::string out, err;
};

inline RunResult runScript(const std::string& script) {
    auto s = std::make_unique<State>();
    initialiseState(*s);
    std::ostringstream out, err;
    ScriptRunner r(*s, out, err);
    const int code = r.run(script);
    return {code, out.str(), err.str()};
}

}  // namespace zyt::test
