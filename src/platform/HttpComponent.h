#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <string>

class QTimer;

// The asynchronous HTTP GET component of both programs: one object per named component
// (NMHTTP0, NMHTTP1 ... of the lobby, the downloads, the picture fetches), each with its
// own proxy setting.
//
// Everything runs on the thread's event loop, one connection per request, read by the
// component itself: the reply head is bounded, the body is bounded as it arrives and the
// socket's read buffer too, and a failed or aborted request closes its connection at once,
// so no reply a site gives can grow the program or keep the component from its next
// request. Exactly one of Success or Failure follows every Get that returned true;
// Progress may come before it. A new Get aborts a request of the same component that is
// still running, and the aborted one reports nothing.
namespace platform {

class HttpReplyReader;

class HttpComponent : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DefaultMaxBody = 1 << 20;       // 1 MiB: lobby replies, pages
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr int DefaultDeadlineMs = 60000;
    // Redirections followed for one Get.
    static constexpr int MaxRedirects = 5;
    // The most the socket takes from the system before the component has read it.
    static constexpr qint64 ReadChunk = 64 * 1024;

    explicit HttpComponent(const QString& name, QObject* parent = nullptr);
    ~HttpComponent() override;

    // An HTTP proxy for the next Get; an empty host (or ClearProxy) connects directly.
    void SetProxy(const std::string& host, int port);
    void ClearProxy() { SetProxy("", 0); }
    std::string ProxyHost() const { return proxyHost_; }
    int ProxyPort() const { return proxyPort_; }

    // A body longer than this fails the request (the site is not trusted).
    void SetMaxBody(qint64 bytes) { maxBody_ = bytes; }
    qint64 MaxBody() const { return maxBody_; }
    // No byte for this long fails the request.
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    // A request still running this long after its Get fails as a time-out does, however
    // often bytes trickle in (a site that sends a byte every few seconds holds nothing).
    void SetDeadline(int ms) { deadlineMs_ = ms; }
    int Deadline() const { return deadlineMs_; }

    // Starts a GET of an address that is already encoded as it must travel. False when the
    // address is not a valid http or https address, or https cannot be spoken here (nothing
    // is sent, no event follows).
    bool Get(const std::string& url);
    void Abort();
    bool Busy() const { return !socket_.isNull(); }

    // The local address this machine uses toward the last Get's host, in dotted text
    // ("127.0.0.1"); empty before the first Get.
    std::string LocalAddress() const { return localAddress_; }
    // The local address this machine would use toward the host of `url` (toward the proxy
    // when one is set); nothing is sent. Empty when the address is not a valid http one.
    std::string LocalAddressFor(const std::string& url) const;
    // The body of the last successful request.
    const QByteArray& Body() const { return body_; }
    std::string LastUrl() const { return lastUrl_; }

signals:
    void Success(const QByteArray& body);
    void Failure(const QString& reason);
    void Progress(qint64 bytesDone, qint64 bytesTotal);

private:
    bool open(const QUrl& address);
    void readSome();
    void ended();
    void finish();
    void fail(const QString& reason);
    void drop();

    QPointer<QTcpSocket> socket_;
    std::unique_ptr<HttpReplyReader> reader_;
    QByteArray request_;  // sent once the connection is made
    QUrl address_;
    int redirects_ = 0;
    quint64 serial_ = 0;  // of the connection now open
    std::string proxyHost_;
    int proxyPort_ = 0;
    qint64 maxBody_ = DefaultMaxBody;
    int timeoutMs_ = DefaultTimeoutMs;
    int deadlineMs_ = DefaultDeadlineMs;
    QTimer* deadline_;
    QTimer* silence_;
    std::string localAddress_;
    std::string lastUrl_;
    QByteArray body_;
};

// The local address used to reach host (no packet is sent); empty when there is no route.
std::string LocalAddressToward(const std::string& host, int port);

} // namespace platform
