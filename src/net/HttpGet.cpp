/*
 * Runs one GET through QNetworkAccessManager while a local QEventLoop turns. readyRead appends the
 * body up to maxBytes. A 50 ms timer reports progress and enforces Cancel and the total time-out.
 * finished quits the loop. The flags, HTTP status and network error are then combined into ok and
 * an error text.
 */
#include "net/HttpGet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace zyt {
namespace {

// The statics keep argc and argv alive as long as the application, which Qt requires. The
// application is never deleted, so it stays for the rest of the run.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "zyt";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

QNetworkRequest makeRequest(const QUrl& url, const HttpOptions& o) {
    QNetworkRequest req(url);
    // With maxRedirects 0 the policy is manual, so a redirect answer is returned as it stands.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     o.maxRedirects > 0 ? QNetworkRequest::NoLessSafeRedirectPolicy
                                        : QNetworkRequest::ManualRedirectPolicy);
    req.setMaximumRedirectsAllowed(o.maxRedirects);
    req.setTransferTimeout(o.readTimeoutMs);
    req.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(o.userAgent));
    req.setRawHeader("Accept", QByteArray::fromStdString(o.accept));
    return req;
}

}  // namespace

HttpAnswer httpGet(const std::string& url, const HttpOptions& o, Reporter* rep,
                   std::string_view what) {
    ensureApplication();
    HttpAnswer answer;
    const QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    // A scheme and a host are both required, so a bare relative path is refused before any
    // request.
    if (!qurl.isValid() || qurl.scheme().isEmpty() || qurl.host().isEmpty()) {
        answer.error = "not a valid address: " + url;
        return answer;
    }
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(makeRequest(qurl, o));
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    // These flags tell the size cut and our own aborts apart from Qt's transfer time-out, which
    // ends with the same OperationCanceledError.
    bool cutByUs = false, stoppedByUs = false;

    // The progress shows the wait since the last byte against the read
    // time-out, so that "left" is the time until the request gives up.
    QElapsedTimer quiet;
    quiet.start();
    // Appends what arrived, up to maxBytes; true when there was more.
    auto take = [&] {
        // The body never exceeds maxBytes, so room cannot wrap. Reading one byte past room shows
        // whether more was sent: with maxBytes 10 and 8 held, room is 2 and 3 bytes are asked for;
        // if 3 come, 2 are kept and true is returned.
        const std::size_t room = o.maxBytes - answer.body.size();
        const QByteArray chunk = reply->read(qint64(room) + 1);
        answer.body.append(chunk.constData(),
                           std::min<std::size_t>(std::size_t(chunk.size()), room));
        return std::size_t(chunk.size()) > room;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        quiet.restart();
        if (take()) {
            answer.truncated = cutByUs = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    std::optional<ProgressScope> scope;
    if (rep) scope.emplace(*rep, what, o.readTimeoutMs);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The value is capped at the read time-out, the scope's total.
        if (scope && scope->step(std::min<qint64>(quiet.elapsed(), o.readTimeoutMs))) {
            answer.cancelled = stoppedByUs = true;
            reply->abort();
        } else if (clock.elapsed() >= o.totalTimeoutMs) {
            answer.timedOut = stoppedByUs = true;
            reply->abort();
        }
    });
    poll.start();
    // A reply that has already finished will not emit finished again, so the loop would never
    // quit.
    if (!reply->isFinished()) loop.exec(QEventLoop::AllEvents);
    poll.stop();

    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError err = reply->error();
    if (err == QNetworkReply::OperationCanceledError && !cutByUs && !stoppedByUs)
        answer.timedOut = true;  // the read time-out aborts the same way
    if (!cutByUs && !answer.cancelled && !answer.timedOut && err == QNetworkReply::NoError) {
        answer.truncated = take();  // what arrived after the last readyRead
    }
    // A body cut by us still counts as ok for a 2xx status, although the abort set an error.
    answer.ok = !answer.cancelled && !answer.timedOut &&
                (err == QNetworkReply::NoError || cutByUs) && answer.status >= 200 &&
                answer.status < 300;
    if (!answer.ok) {
        answer.error = answer.cancelled  ? "cancelled"
                       : answer.timedOut ? "no answer in time"
                                         : reply->errorString().toStdString();
        // On failure the body is dropped, so callers see only the error text.
        answer.body.clear();
    }
    // The reply from get() belongs to the caller, so it is deleted here.
    delete reply;
    return answer;
}

}  // namespace zyt
