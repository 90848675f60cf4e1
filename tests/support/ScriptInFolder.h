#pragma once
// Runs a batch script as zyt-cli would, with the working directory in a
// fresh folder (where the commands write their result files).
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"
#include "support/TempDir.h"

namespace zyt::test {

struct ScriptInFolder {
    TempDir dir;
    int code = 0;
    std::string out, err;
    void run(const std::string& script) {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        auto s = std::make_unique<State>();
        initialiseState(*s);
        std::ostringstream o, e;
        ScriptRunner r(*s, o, e);
        code = r.run(script);
        std::filesystem::current_path(old);
        out = o.str();
        err = e.str();
    }
    // A whole line of the output (not the first one).
    bool has(const std::string& line) const {
        return out.find("\n" + line + "\n") != std::string::npos;
    }
    // The value of the last "name=" info line, "" when there is none.
    std::string info(const std::string& name) const {
        const std::size_t p = out.rfind("\n" + name + "=");
        if (p == std::string::npos) return "";
        const std::size_t b = p + name.size() + 2;
        return out.substr(b, out.find('\n', b) - b);
    }
};

}  // namespace zyt::test
