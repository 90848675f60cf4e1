#pragma once
// An HTTP server on the loopback interface for the name resolver's tests.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zyt::test {

// An HTTP server on the loopback interface, in this thread: the request's
// own event loop serves it. `respond` gets the path of each request and
// gives the whole answer, or nothing to keep silent.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::function<QByteArray(const QByteArray& path)> respond)
        : respond_(std::move(respond)) {
        listening = server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* sock = server_.nextPendingConnection()) {
                QObject::connect(sock, &QTcpSocket::readyRead, sock, [this, sock] { read(sock); });
            }
        });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    std::vector<QByteArray> requests;  // whole request heads
    bool listening = false;

  private:
    void read(QTcpSocket* sock) {
        QByteArray& buf = buffers_[sock];
        buf += sock->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buf.left(end);
        buf.clear();
        requests.push_back(head);
        const QByteArray path = head.split(' ').value(1);
        const QByteArray answer = respond_(path);
        if (answer.isEmpty()) return;  // a server that never answers
        sock->write(answer);
        sock->disconnectFromHost();
    }
    QTcpServer server_;
    std::function<QByteArray(const QByteArray&)> respond_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

inline QByteArray http(int status, const QByteArray& body, const QByteArray& extra = "") {
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: text/html\r\n" +
           extra + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

inline QByteArray savedResolverAnswer() {
    return QByteArray::fromStdString(
        readFile(std::string(ZYT_TEST_DATA) + "/resolver/sim-id-answer.html"));
}

}  // namespace zyt::test
