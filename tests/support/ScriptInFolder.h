#pragma once
// Runs a batch script as zyt-cli would, with the working directory in a
// fresh folder (where the commands write their result files).
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/ScriptRunner.h"
#include "support/TempDir.h"

namespace zyt::test {

struct ScriptInFolder {
    TempDir dir;
    std::unique_ptr<State> s;  // the state of the last run
    int code = 0;
    std::string out, err;
    // A script on a fresh program.
    void run(const std::string& script) {
        s.reset();
        more(script);
    }
    // A script on the state the runs before left (a fresh one at first).
    void more(const std::string& script) {
        if (!s) {
            s = std::make_unique<State>();
            initialiseState(*s);
        }
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        std::ostringstream o, e;
        ScriptRunner r(*s, o, e);
        code = r.run(script);
        std::filesystem::current_path(old);
        out = o.str();
        err = e.str();
    }
    // A whole line of the output.
    bool has(const std::string& line) const {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
    // The texts of the "memo: " lines.
    std::vector<std::string> memo() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("memo: ", 0) == 0) lines.push_back(l.substr(6));
        return lines;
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
