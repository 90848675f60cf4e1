#include "net/ResolverRequest.h"

#include "net/HttpGet.h"

namespace zyt {

FetchResult fetchResolverAnswer(const std::string& url, Reporter* rep) {
    HttpOptions o;
    o.readTimeoutMs = kResolverTimeoutMs;
    o.maxRedirects = 1;
    o.maxBytes = kMaxResolverAnswer;
    const HttpAnswer a = httpGet(url, o, rep, "Asking the name resolver (ms)");
    return {a.ok, a.cancelled, a.body};
}

}  // namespace zyt
