/*
 * Builds the resolver request from a star's name and picks the coordinate text out of the answer.
 * resolveName links the steps: the base address, the fixed path and the encoded query form the
 * URL; the caller's fetch brings the body; findCoordinates searches it. A failed connection and
 * each missing marker map to a fixed failure text.
 */
#include "reduction/NameResolver.h"

#include <cstdlib>

namespace zyt {
namespace {

constexpr std::string_view kMarker = "TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"";
constexpr std::string_view kEndMark = "\" />";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string encodeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reserved for the worst case, where every byte becomes three characters.
    out.reserve(name.size() * 3);
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out.push_back('+');
        } else if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // The high four bits and then the low four bits each pick one digit, so '/' becomes
            // "%2F".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string resolverQuery(std::string_view name) {
    return "Ident=" + encodeName(name) + "&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id";
}

std::string resolverBaseUrl(const std::string& setting) {
    // A non-empty environment value takes precedence over the stored setting.
    const char* env = std::getenv(kResolverUrlVariable);
    std::string base = env && *env ? std::string(env) : setting;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string resolverRequestUrl(const std::string& base, std::string_view name) {
    return base + kResolverPath + "?" + resolverQuery(name);
}

ResolverAnswer findCoordinates(std::string_view body) {
    const std::size_t at = body.find(kMarker);
    if (at == std::string_view::npos) return {false, kNoMarkerText};
    const std::string_view rest = body.substr(at + kMarker.size());
    // The end mark is searched only after the marker, so an earlier end mark in the body does not
    // count.
    const std::size_t end = rest.find(kEndMark);
    if (end == std::string_view::npos) return {false, kNoEndMarkText};
    return {true, std::string(rest.substr(0, end))};
}

ResolverAnswer resolveName(std::string_view name, const std::string& baseUrl,
                           const ResolverFetch& fetch) {
    const FetchResult r = fetch(resolverRequestUrl(baseUrl, name));
    // A default answer: found false and empty text, which the dialog tells apart from the three
    // failure texts.
    if (r.cancelled) return {};
    if (!r.ok) return {false, kNoConnectionText};
    return findCoordinates(r.body);
}

}  // namespace zyt
