#pragma once
// Looking up a star's coordinates by its name at an astronomical name
// resolver: the request's address, and the search of the answer for the
// coordinate line. The request itself is the caller's (it needs a network
// library); nothing of the answer is used beyond the marker search.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zyt {

inline constexpr const char* kResolverPath = "/simbad/sim-id";
inline constexpr const char* kResolverUrlVariable = "ZYT_RESOLVER_URL";
inline constexpr int kResolverTimeoutMs = 10000;
// Answers are read up to this size; the rest is cut.
inline constexpr std::size_t kMaxResolverAnswer = std::size_t(1) << 20;

// The texts that replace the coordinate line when the look-up fails.
inline constexpr const char* kNoConnectionText = "check internet connection";
inline constexpr const char* kNoMarkerText = "Not found 1";
inline constexpr const char* kNoEndMarkText = "Not found 2";

// The name as it goes into the query: every blank becomes '+', letters,
// digits and "-._~" stay, every other byte (the name is UTF-8) becomes %XX.
std::string encodeName(std::string_view name);

// "Ident=" + encoded name + "&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id".
std::string resolverQuery(std::string_view name);

// The resolver's base address: ZYT_RESOLVER_URL when it is set and not
// empty, else `setting`. A trailing '/' is dropped.
std::string resolverBaseUrl(const std::string& setting);

// base + "/simbad/sim-id?" + query.
std::string resolverRequestUrl(const std::string& base, std::string_view name);

// The text between the first TYPE="hidden" NAME="Coord" VALUE=" and the
// first "\" />" after it. `found` is false when either is missing; the
// text is then "Not found 1" or "Not found 2".
struct ResolverAnswer {
    bool found = false;
    std::string text;
};
ResolverAnswer findCoordinates(std::string_view body);

// What a request brought: the body when it succeeded.
struct FetchResult {
    bool ok = false;
    bool cancelled = false;  // the person stopped it
    std::string body;
};
using ResolverFetch = std::function<FetchResult(const std::string& url)>;

// The whole look-up for the dialog: the coordinate line, or one of the
// three failure texts. A cancelled request gives nothing (empty text).
ResolverAnswer resolveName(std::string_view name, const std::string& baseUrl,
                           const ResolverFetch& fetch);

}  // namespace zyt
