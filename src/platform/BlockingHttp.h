#pragma once
#include <chrono>
#include <cstddef>
#include <string>

// A blocking HTTP GET over a plain POSIX socket. It waits with poll() and never runs an
// event loop, so no timer, socket or window handler can run while it waits; every step
// (name lookup, connect, request, reply head, body) ends by one overall deadline.
// Plain http only; redirects are not followed.
namespace platform {

// An HTTP proxy: host and port, and the user and password of its basic authentication.
struct HttpProxyAddress {
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;
    bool Empty() const { return Host.empty(); }
};

// The system's HTTP proxy for requests to `host`, as a Linux desktop sets it: the
// http_proxy variable (HTTP_PROXY when unset) unless no_proxy (NO_PROXY) names the host or
// a domain it ends with, or is "*". Empty when there is none or it is not an http proxy.
HttpProxyAddress SystemHttpProxy(const std::string& host);
// Reads one proxy setting ("http://user:pass@host:port/", "host:port"; port 8080 when none).
HttpProxyAddress ParseHttpProxy(const std::string& setting);

// The parts of an http address that a request needs.
struct HttpAddress {
    std::string Host;        // without brackets for IPv6
    int Port = 80;
    std::string HostHeader;  // as it travels in "Host:" (brackets, and ":port" when not 80)
    std::string Target;      // path and query, "/" at least
};
// False for anything but a well-formed "http://host[:port][/path][?query]".
bool ParseHttpAddress(const std::string& url, HttpAddress& out);

class BlockingHttpGet {
public:
    using Clock = std::chrono::steady_clock;
    // The longest reply head accepted.
    static constexpr size_t MaxHeadLength = 16 * 1024;

    BlockingHttpGet() = default;
    BlockingHttpGet(const BlockingHttpGet&) = delete;
    BlockingHttpGet& operator=(const BlockingHttpGet&) = delete;
    ~BlockingHttpGet() { Close(); }

    // Connects (to the proxy when one is given), sends the GET and reads the reply's status
    // and head, all before the deadline. False on any failure.
    bool Open(const std::string& url, const HttpProxyAddress& proxy, const std::string& agent,
              Clock::time_point deadline);
    // The reply's status code (0 before a successful Open).
    int Status() const { return status_; }
    // Reads up to `size` bytes of the body (never the head) into `buffer`: waits until the
    // buffer is full, the body has ended, or a failure or the deadline stops it. Returns the
    // count written; 0 when nothing more comes (see Ended and Failed).
    size_t Read(char* buffer, size_t size);
    // The body has been read to its end.
    bool Ended() const { return ended_; }
    // The connection failed, was cut short or ran out of time.
    bool Failed() const { return failed_; }
    void Close();

private:
    enum class Framing { Length, Chunked, UntilClose };

    bool connectTo(const std::string& host, int port);
    bool sendAll(const std::string& data);
    bool fill();  // appends what arrives to in_; false at the end of the stream or a failure
    bool readLine(std::string& line);
    bool readHead();
    size_t take(char* buffer, size_t size);
    int remainingMs() const;

    int fd_ = -1;
    Clock::time_point deadline_{};
    std::string in_;       // bytes received and not yet used
    int status_ = 0;
    Framing framing_ = Framing::UntilClose;
    unsigned long long left_ = 0;  // bytes left of the body (Length) or of the chunk
    bool chunkDataEnded_ = false;  // a chunk's data is read, its line end not yet
    bool streamEnded_ = false;     // the peer closed its side
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace platform
