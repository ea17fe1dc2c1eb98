#include "platform/HttpComponent.h"

#include "platform/Latin1.h"

#include "platform/HttpReplyReader.h"
#include "platform/WireUrl.h"

#include <algorithm>
#include <iterator>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

namespace platform {

HttpComponent::HttpComponent(const QString& name, QObject* parent)
    : QObject(parent), deadline_(new QTimer(this)), silence_(new QTimer(this)) {
    setObjectName(name);
    deadline_->setSingleShot(true);
    silence_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (socket_) fail(QStringLiteral("Operation timed out"));
    });
    connect(silence_, &QTimer::timeout, this, [this] {
        if (socket_) fail(QStringLiteral("Operation timed out"));
    });
}

HttpComponent::~HttpComponent() { Abort(); }

void HttpComponent::SetProxy(const std::string& host, int port) {
    proxyHost_ = host;
    proxyPort_ = host.empty() ? 0 : port;
}

namespace {

bool webAddress(const QUrl& address) {
    return address.isValid() && (address.scheme() == "http" || address.scheme() == "https") &&
           !address.host().isEmpty();
}

// "Host:" of a request: the host, in brackets when it is an IPv6 address, and the port
// when the address gives one.
QByteArray hostHeader(const QUrl& address) {
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = "[" + host + "]";
    if (address.port() != -1) host += ":" + QByteArray::number(address.port());
    return host;
}

} // namespace

bool HttpComponent::Get(const std::string& url) {
    Abort();
    // The address travels as given, except for the bytes no request line may carry raw.
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(WireUrl(url)), QUrl::StrictMode);
    if (!webAddress(address)) return false;
    lastUrl_ = url;
    localAddress_ = LocalAddressFor(url);
    redirects_ = 0;
    if (!open(address)) return false;
    deadline_->start(deadlineMs_);
    return true;
}

bool HttpComponent::open(const QUrl& address) {
    const bool tls = address.scheme() == "https";
    const bool viaProxy = !proxyHost_.empty();
    QTcpSocket* socket = nullptr;
#if QT_CONFIG(ssl)
    if (tls && QSslSocket::supportsSsl()) socket = new QSslSocket(this);
#endif
    if (tls && !socket) return false;
    if (!socket) socket = new QTcpSocket(this);
    address_ = address;
    socket_ = socket;
    reader_ = std::make_unique<HttpReplyReader>(maxBody_);
    socket->setReadBufferSize(ReadChunk);
    socket->setProxy(QNetworkProxy::NoProxy);

    // Through an HTTP proxy a plain request names the whole address; an encrypted one goes
    // through the proxy's tunnel and names its path only.
    QByteArray target = viaProxy && !tls
                            ? address.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                            : address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty() || target.startsWith('?')) target.prepend('/');
    request_ = "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader(address) +
               "\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\nConnection: close\r\n\r\n";

    auto send = [this, socket] {
        if (socket != socket_) return;
        socket->write(request_);
        silence_->start(timeoutMs_);
    };
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == socket_) readSome();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == socket_) ended();
    });
    // Queued: a connection that fails at once must not report before Get has returned.
    const quint64 serial = ++serial_;
    connect(
        socket, &QTcpSocket::errorOccurred, this,
        [this, socket, serial](QAbstractSocket::SocketError error) {
            if (serial != serial_ || socket != socket_) return;
            if (error == QAbstractSocket::RemoteHostClosedError) ended();
            else fail(socket->errorString());
        },
        Qt::QueuedConnection);
    silence_->start(timeoutMs_);
    const quint16 port = static_cast<quint16>(address.port(tls ? 443 : 80));
#if QT_CONFIG(ssl)
    if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
        if (viaProxy)
            secure->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, Q(proxyHost_),
                                           static_cast<quint16>(proxyPort_)));
        connect(secure, &QSslSocket::encrypted, this, send);
        secure->connectToHostEncrypted(address.host(), port);
        return true;
    }
#endif
    connect(socket, &QTcpSocket::connected, this, send);
    if (viaProxy) socket->connectToHost(Q(proxyHost_), static_cast<quint16>(proxyPort_));
    else socket->connectToHost(address.host(), port);
    return true;
}

void HttpComponent::readSome() {
    QTcpSocket* socket = socket_;
    while (socket && socket == socket_ && socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(ReadChunk);
        silence_->start(timeoutMs_);
        const qint64 had = reader_->BodySize();
        const HttpReplyReader::State state = reader_->Feed(chunk.constData(), chunk.size());
        if (state == HttpReplyReader::State::Failed) return fail(reader_->Error());
        if (reader_->BodySize() > had) {
            const HttpReplyHead& head = reader_->Head();
            emit Progress(reader_->BodySize(), head.Chunked ? -1 : head.Length);
            if (socket != socket_) return;  // aborted or replaced from the signal
        }
        if (state == HttpReplyReader::State::Done) return finish();
    }
}

void HttpComponent::ended() {
    QTcpSocket* socket = socket_;
    readSome();
    if (!socket_ || socket != socket_) return;
    const HttpReplyReader::State state = reader_->End();
    if (state == HttpReplyReader::State::Failed) return fail(reader_->Error());
    finish();
}

void HttpComponent::finish() {
    const HttpReplyHead head = reader_->Head();
    static constexpr int redirections[] = {301, 302, 303, 307, 308};
    if (std::find(std::begin(redirections), std::end(redirections), head.Status) != std::end(redirections) &&
        !head.Location.empty()) {
        const QUrl next = address_.resolved(
            QUrl::fromEncoded(QByteArray::fromStdString(WireUrl(head.Location)), QUrl::StrictMode));
        drop();
        // Never from an encrypted address to a plain one, and only so many times.
        if (!webAddress(next) || (address_.scheme() == "https" && next.scheme() != "https") ||
            ++redirects_ > MaxRedirects || !open(next))
            return fail(QStringLiteral("HTTP %1").arg(head.Status));
        return;
    }
    if (head.Status < 200 || head.Status > 299) return fail(QStringLiteral("HTTP %1").arg(head.Status));
    body_ = reader_->TakeBody();
    deadline_->stop();
    drop();
    emit Success(body_);
}

void HttpComponent::fail(const QString& reason) {
    deadline_->stop();
    drop();
    emit Failure(reason);
}

void HttpComponent::drop() {
    silence_->stop();
    reader_.reset();
    if (QTcpSocket* socket = socket_) {
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void HttpComponent::Abort() {
    deadline_->stop();
    drop();
}

std::string HttpComponent::LocalAddressFor(const std::string& url) const {
    if (!proxyHost_.empty()) return LocalAddressToward(proxyHost_, proxyPort_);
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(WireUrl(url)), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) return "";
    return LocalAddressToward(S(address.host()), address.port(80));
}

std::string LocalAddressToward(const std::string& host, int port) {
    QHostAddress target;
    if (!target.setAddress(Q(host))) {
        // A name: "localhost" and the like resolve to loopback; others go the default way.
        if (host == "localhost") target = QHostAddress::LocalHost;
        else target = QHostAddress(QStringLiteral("192.0.2.1"));
    }
    QUdpSocket probe;
    probe.connectToHost(target, static_cast<quint16>(port > 0 ? port : 80));
    if (!probe.waitForConnected(0) && probe.state() != QAbstractSocket::ConnectedState)
        return target.isLoopback() ? "127.0.0.1" : "";
    QHostAddress local = probe.localAddress();
    bool ok = false;
    const quint32 v4 = local.toIPv4Address(&ok);
    return S(ok ? QHostAddress(v4).toString() : local.toString());
}

} // namespace platform
