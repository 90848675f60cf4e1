/*
 * Sets the resolver's read time-out, redirect and size limits for httpGet and returns only ok,
 * cancelled and body.
 */
#include "net/ResolverRequest.h"

#include "net/HttpGet.h"

namespace zyt {

FetchResult fetchResolverAnswer(const std::string& url, Reporter* rep) {
    HttpOptions o;
    o.readTimeoutMs = kResolverTimeoutMs;
    o.maxRedirects = 1;
    o.maxBytes = kMaxResolverAnswer;
    const HttpAnswer a = httpGet(url, o, rep, "Waiting for the name resolver, ms of the time-out");
    return {a.ok, a.cancelled, a.body};
}

}  // namespace zyt
