#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A front before a web site on a loopback port of its own, as a proxy or a load balancer
// stands before a real one, with threads of its own (the programs it serves may be other
// processes or the test's own event loop). It passes each request to the site and the
// site's reply back, unless the test has it answer in the site's place: the next lobby poll
// with a reply head that never ends, or every request with a web page.
class HostileFront {
public:
    explicit HostileFront(int sitePort) : sitePort_(sitePort) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in a = loopback(0);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(listen_, 64);
        socklen_t len = sizeof(a);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        acceptor_ = std::thread([this] { run(); });
    }
    HostileFront(const HostileFront&) = delete;
    HostileFront& operator=(const HostileFront&) = delete;
    ~HostileFront() {
        stopping_ = true;
        if (::write(wake_[1], "x", 1) < 0) {
        }
        acceptor_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::thread& t : connections_) t.join();
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The site moved (it was started again on another port).
    void SetSitePort(int port) { sitePort_ = port; }
    // The next lobby poll ("req=5&") is answered "HTTP/1.1 200 OK" and a header line that
    // goes on for as long as the program reads it.
    void EndlessHeadForNextPoll() { endlessHead_ = true; }
    // Every request is answered with a maintenance page (status 200) while on.
    void SetPages(bool on) { pages_ = on; }
    int EndlessHeadsServed() const { return endlessServed_; }
    int PagesServed() const { return pagesServed_; }
    // The bytes of endless head sent so far.
    long long EndlessBytesSent() const { return endlessBytes_; }

    // "http://127.0.0.1:<port>/" -> port; 0 when there is none.
    static int PortOf(const std::string& url) {
        const auto colon = url.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }

    // Waits until fd is ready for `events`; false when the front stops or the wait fails.
    bool wait(int fd, short events) {
        for (;;) {
            pollfd p[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (p[1].revents) return false;
            if (p[0].revents) return true;
        }
    }

    bool sendAll(int fd, const char* data, size_t size) {
        while (size > 0) {
            if (!wait(fd, POLLOUT)) return false;
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void run() {
        while (!stopping_) {
            if (!wait(listen_, POLLIN)) return;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    void serve(int client) {
        std::string head;
        char buf[16384];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (head.size() > 65536 || !wait(client, POLLIN)) return;
            const ssize_t n = ::recv(client, buf, sizeof(buf), 0);
            if (n <= 0) return;
            head.append(buf, static_cast<size_t>(n));
        }
        const std::string line = head.substr(0, head.find("\r\n"));
        if (line.find("req=5&") != std::string::npos && endlessHead_.exchange(false)) {
            ++endlessServed_;
            const std::string start = "HTTP/1.1 200 OK\r\nX-Filler: ";
            const std::string more(4096, 'a');
            if (!sendAll(client, start.data(), start.size())) return;
            while (sendAll(client, more.data(), more.size())) endlessBytes_ += static_cast<long long>(more.size());
            return;
        }
        if (pages_) {
            ++pagesServed_;
            const std::string page =
                "<html><head><title>Maintenance</title></head><body>Back in a moment.</body></html>";
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                      std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
            sendAll(client, reply.data(), reply.size());
            return;
        }
        relay(client, head);
    }

    void relay(int client, const std::string& head) {
        const int site = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(sitePort_);
        if (::connect(site, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
            sendAll(site, head.data(), head.size())) {
            char buf[16384];
            for (;;) {
                if (!wait(site, POLLIN)) break;
                const ssize_t n = ::recv(site, buf, sizeof(buf), 0);
                if (n <= 0 || !sendAll(client, buf, static_cast<size_t>(n))) break;
            }
        }
        ::close(site);
    }

    std::atomic<int> sitePort_;
    std::atomic<bool> endlessHead_{false};
    std::atomic<bool> pages_{false};
    std::atomic<int> endlessServed_{0};
    std::atomic<int> pagesServed_{0};
    std::atomic<long long> endlessBytes_{0};
    std::atomic<bool> stopping_{false};
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};
