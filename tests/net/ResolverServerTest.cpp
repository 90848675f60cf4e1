/*
 * Tests the name look-up against a LoopbackServer on the local machine that answers each request
 * through a callback, so no outside network is used. lookUp points the resolver at that server
 * through the environment variable read by resolverBaseUrl, then calls resolveName with
 * fetchResolverAnswer as its fetcher; other tests call httpGet directly with HttpOptions. The
 * cases cover the coordinate text taken from a saved answer page, the failure texts, redirects,
 * the one-megabyte read limit, timeouts, cancelling and malformed addresses.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "net/HttpGet.h"
#include "net/ResolverRequest.h"
#include "reduction/NameResolver.h"
#include "support/LoopbackServer.h"

namespace zyt {
namespace {

using test::http;
using test::LoopbackServer;

// Qt's network classes need one QCoreApplication per process. It is made on the first call and
// never deleted, so every test reuses it. argc and argv are static because Qt requires them to
// stay valid while the application object lives.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_net";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return *a;
}

// Every test runs with the application object that serves the sockets.
struct ResolverServer : ::testing::Test {
    void SetUp() override { app(); }
};

QByteArray savedAnswer() {
    return test::savedResolverAnswer();
}

// The look-up as the window and zyt-cli run it, with the host from the
// environment.
ResolverAnswer lookUp(const LoopbackServer& server, const char* name) {
    // The variable is set with overwrite and removed right after, so later tests see no override.
    // The fallback host is under the reserved .invalid domain, so it never reaches a real server.
    setenv(kResolverUrlVariable, server.base().c_str(), 1);
    const std::string base = resolverBaseUrl("https://unused.invalid");
    unsetenv(kResolverUrlVariable);
    // No reporter is passed, so nothing can cancel this fetch.
    return resolveName(name, base,
                       [](const std::string& url) { return fetchResolverAnswer(url, nullptr); });
}

TEST_F(ResolverServer, SavedAnswerGivesTheCoordinateLine) {
    const QByteArray page = savedAnswer();
    ASSERT_FALSE(page.isEmpty()) << "fixture missing";
    LoopbackServer server([&](const QByteArray&) { return http(200, page); });
    const ResolverAnswer a = lookUp(server, "V1500 Cyg");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.text, "21 11 36.5731 +48 09 01.898");
    ASSERT_EQ(server.requests.size(), 1u);
    const QByteArray& head = server.requests[0];
    // The request line must carry the name with its blank as '+' and the fixed search options.
    EXPECT_TRUE(
        head.startsWith("GET /simbad/sim-id?Ident=V1500+Cyg&NbIdent=1&Radius=2&"
                        "Radius.unit=arcmin&submit=submit+id HTTP/1.1\r\n"))
        << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nAccept: text/html, */*")) << head.toStdString();
}

TEST_F(ResolverServer, FailuresAndTheirTexts) {
    struct Case {
        const char* what;
        QByteArray answer;
        const char* shown;
    };
    // A page without the marker gives "Not found 1", a marker without its end gives "Not found 2",
    // and any status other than 200 gives the connection text even when the body holds a valid
    // answer.
    const Case cases[] = {
        {"no marker", http(200, "<html>Identifier not found</html>"), "Not found 1"},
        {"no end mark", http(200, "TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"1 2 3+4 5 6\">"),
         "Not found 2"},
        {"error status", http(500, savedAnswer()), "check internet connection"},
        {"not found status", http(404, savedAnswer()), "check internet connection"},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&](const QByteArray&) { return c.answer; });
        const ResolverAnswer a = lookUp(server, "V1500 Cyg");
        EXPECT_FALSE(a.found) << c.what;
        EXPECT_EQ(a.text, c.shown) << c.what;
    }
}

TEST_F(ResolverServer, NoServerAtAll) {
    quint16 port;
    {
        LoopbackServer gone([](const QByteArray&) { return QByteArray(); });
        // The port is read after the last ':' of the base address; once the server is destroyed,
        // the fetch to it must fail rather than hang.
        port = quint16(std::stoi(gone.base().substr(gone.base().rfind(':') + 1)));
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/simbad/sim-id?x";
    EXPECT_FALSE(fetchResolverAnswer(url, nullptr).ok);
}

// Paths other than the ones handled get 404. A single 302 is followed to /moved; a chain of two
// ends in the connection text.
TEST_F(ResolverServer, OneRedirectIsFollowedTwoAreNot) {
    LoopbackServer server([](const QByteArray& path) {
        if (path.startsWith("/simbad/sim-id")) return http(302, "", "Location: /moved\r\n");
        if (path == "/moved") return http(200, savedAnswer());
        return http(404, "");
    });
    EXPECT_TRUE(lookUp(server, "V1500 Cyg").found);

    LoopbackServer twice([](const QByteArray& path) {
        if (path.startsWith("/simbad/sim-id")) return http(302, "", "Location: /first\r\n");
        if (path == "/first") return http(302, "", "Location: /moved\r\n");
        return http(200, savedAnswer());
    });
    EXPECT_EQ(lookUp(twice, "V1500 Cyg").text, "check internet connection");
}

TEST_F(ResolverServer, AnswersOverOneMegabyteAreCut) {
    // 3 << 20 is 3 MiB of filler. A marker in the first megabyte is found; one after the filler
    // lies beyond what is read.
    const QByteArray filler(3 << 20, 'x');
    const QByteArray marker = "TYPE=\"hidden\" NAME=\"Coord\" VALUE=\"1 2 3+4 5 6\" />";
    LoopbackServer early([&](const QByteArray&) { return http(200, marker + filler); });
    const ResolverAnswer a = lookUp(early, "V1500 Cyg");
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.text, "1 2 3+4 5 6");
    // Past the first megabyte nothing is read.
    LoopbackServer late([&](const QByteArray&) { return http(200, filler + marker); });
    EXPECT_EQ(lookUp(late, "V1500 Cyg").text, "Not found 1");

    LoopbackServer big([&](const QByteArray&) { return http(200, filler); });
    HttpOptions o;
    o.maxBytes = 1 << 20;
    // httpGet still reports ok for a cut body, but sets truncated and returns exactly 1 << 20 =
    // 1048576 bytes.
    const HttpAnswer h = httpGet(big.base() + "/big", o);
    EXPECT_TRUE(h.ok);
    EXPECT_TRUE(h.truncated);
    EXPECT_EQ(h.body.size(), std::size_t(1) << 20);
}

TEST_F(ResolverServer, ServerThatNeverAnswersTimesOut) {
    // The server accepts but never answers. The fetcher turns the HttpAnswer into a FetchResult,
    // and only one request is made, with no retry.
    LoopbackServer silent([](const QByteArray&) { return QByteArray(); });
    HttpOptions o;
    o.readTimeoutMs = 300;  // the program waits 10 s
    const ResolverAnswer a = resolveName("V1500 Cyg", silent.base(), [&](const std::string& url) {
        const HttpAnswer h = httpGet(url, o);
        EXPECT_TRUE(h.timedOut);
        return FetchResult{h.ok, h.cancelled, h.body};
    });
    EXPECT_EQ(a.text, "check internet connection");
    EXPECT_EQ(silent.requests.size(), 1u);
}

// Cancel from the reporter ends the wait at once and is not a failure text.
TEST_F(ResolverServer, CancelStopsTheRequest) {
    LoopbackServer silent([](const QByteArray&) { return QByteArray(); });
    CollectingReporter rep;
    rep.cancelAt = 0;  // the first progress call asks to stop
    // The reporter goes to fetchResolverAnswer, so its progress calls can end the request.
    const ResolverAnswer a = resolveName("V1500 Cyg", silent.base(), [&](const std::string& url) {
        return fetchResolverAnswer(url, &rep);
    });
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.text, "");
}

TEST_F(ResolverServer, BadAddressIsAFailure) {
    // An address without a scheme and an empty one both return not ok instead of throwing.
    EXPECT_FALSE(httpGet("not a url", HttpOptions{}).ok);
    EXPECT_FALSE(httpGet("", HttpOptions{}).ok);
}

}  // namespace
}  // namespace zyt
