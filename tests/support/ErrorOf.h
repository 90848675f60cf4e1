#pragma once
// The text of the error a piece of work ends with, "" when it ends well.
#include <exception>
#include <functional>
#include <string>

namespace zyt::test {

inline std::string errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace zyt::test
