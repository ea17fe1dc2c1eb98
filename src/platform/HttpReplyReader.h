#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <utility>
#include <string>

// Reads one HTTP/1.x reply as its bytes arrive, without a socket: the status line and head
// (at most MaxHeadLength bytes, interim 1xx replies skipped), then the body framed by its
// Content-Length, by chunks or by the end of the connection. The body is kept whole up to
// a bound, and a reply that announces or sends more fails as soon as it passes it, so a
// site can never make it hold more than the bound.
namespace platform {

// Text of heads: ASCII letters in lower case; blanks, tabs and line ends trimmed.
std::string AsciiLower(std::string text);
std::string TrimBlanks(const std::string& text);

// What a reply head says. Length is -1 when the head gives none.
struct HttpReplyHead {
    int Status = 0;
    long long Length = -1;
    bool Chunked = false;
    std::string Location;
};
// Reads a head: the status line and the header lines, each ending with LF or CR LF, without
// the empty line that ends it. False when it is not the head of an HTTP reply.
bool ParseHttpReplyHead(const std::string& head, HttpReplyHead& out);

class HttpReplyReader {
public:
    static constexpr size_t MaxHeadLength = 16 * 1024;
    // A chunk's size line or a trailer line.
    static constexpr size_t MaxLineLength = 1024;
    // The most room taken at once for a body of unknown length.
    static constexpr qint64 MaxReserve = 64 << 20;
    enum class State { Head, Body, Done, Failed };

    explicit HttpReplyReader(qint64 maxBody) : maxBody_(maxBody) {}

    // Takes the bytes that arrived; bytes after the end of the reply are ignored.
    State Feed(const char* data, qint64 size);
    // The connection has ended: a body framed by the end is whole, any other unfinished
    // reply fails.
    State End();

    State Now() const { return state_; }
    const HttpReplyHead& Head() const { return head_; }
    qint64 BodySize() const { return body_.size(); }
    QByteArray TakeBody() { return std::exchange(body_, QByteArray()); }
    // Why the reply failed ("" while it has not).
    const QString& Error() const { return error_; }

private:
    enum class Part { SizeLine, Data, DataEnd, Trailer };

    void fail(const QString& reason);
    qint64 feedHead(const char* data, qint64 size);
    qint64 feedBody(const char* data, qint64 size);
    bool addBody(const char* data, qint64 size);
    // Collects a line of the chunk framing; true once it is whole (in line_, without its end).
    bool collectLine(const char*& data, qint64& size);

    qint64 maxBody_;
    State state_ = State::Head;
    std::string headText_;
    HttpReplyHead head_;
    size_t headLength_ = 0;  // all heads so far, interim ones included
    QByteArray body_;
    long long left_ = 0;  // of the body (Length) or of the chunk (Data)
    Part part_ = Part::SizeLine;
    std::string line_;
    QString error_;
};

} // namespace platform
