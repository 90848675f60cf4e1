/*
 * Both functions cut at the last '.' of the whole name: nameWithSuffix puts the suffix before that
 * point and keeps the extension, while nameWithoutExtension drops everything from the point on.
 */
#include "reduction/ResultNames.h"

namespace zyt {

std::string nameWithSuffix(const std::string& fullName, const std::string& suffix) {
    const std::size_t dot = fullName.rfind('.');
    if (dot == std::string::npos) return fullName + suffix;
    return fullName.substr(0, dot) + suffix + fullName.substr(dot);
}

std::string nameWithoutExtension(const std::string& fullName, const std::string& suffix) {
    const std::size_t dot = fullName.rfind('.');
    return fullName.substr(0, dot) + suffix;  // npos keeps the whole name
}

}  // namespace zyt
