#pragma once
// One HTTP GET that never blocks the event loop: the request runs while a
// local event loop turns, so a window keeps repainting; the reporter's
// progress is called several times a second with the milliseconds waited
// since the last byte (of the read time-out), and its Cancel stops the
// request.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Reporter.h"

namespace zyt {

struct HttpOptions {
    int readTimeoutMs = 10000;   // no byte for this long ends the request
    int totalTimeoutMs = 60000;  // nor may the whole request take longer
    int maxRedirects = 1;        // redirects followed (never to a less safe scheme)
    std::size_t maxBytes = std::size_t(1) << 20;  // the body is cut here
    std::string userAgent = "Mozilla/3.0 (compatible; Zyt)";
    std::string accept = "text/html, */*";
};

struct HttpAnswer {
    bool ok = false;         // a 2xx answer (its body, cut at maxBytes)
    bool cancelled = false;  // the person stopped it
    bool truncated = false;  // the body was longer than maxBytes
    bool timedOut = false;
    int status = 0;  // HTTP status, 0 without an answer
    std::string body;
    std::string error;  // why it failed, in words
};

// GETs `url`. Without an application object (the batch runner before it
// drew anything) a QCoreApplication is made for the rest of the run.
// `what` names the work for the progress display.
HttpAnswer httpGet(const std::string& url, const HttpOptions& options, Reporter* rep = nullptr,
                   std::string_view what = "Waiting for the answer, ms of the time-out");

}  // namespace zyt
