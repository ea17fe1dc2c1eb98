#include "platform/HttpReplyReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string AsciiLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

namespace {

bool allOf(const std::string& s, const char* set) { return !s.empty() && s.find_first_not_of(set) == std::string::npos; }

// The end of a head in text: the index after its empty line, or npos.
size_t headEnd(const std::string& text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (i >= 1 && text[i - 1] == '\n') return i + 1;
        if (i >= 2 && text[i - 1] == '\r' && text[i - 2] == '\n') return i + 1;
    }
    return std::string::npos;
}

} // namespace

bool ParseHttpReplyHead(const std::string& head, HttpReplyHead& out) {
    out = HttpReplyHead{};
    size_t at = 0;
    bool first = true;
    while (at < head.size()) {
        size_t eol = head.find('\n', at);
        if (eol == std::string::npos) eol = head.size();
        std::string line = head.substr(at, eol - at);
        at = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            const auto blank = line.find(' ');
            if (line.compare(0, 5, "HTTP/") != 0 || blank == std::string::npos || line.size() < blank + 4)
                return false;
            const std::string code = line.substr(blank + 1, 3);
            if (!allOf(code, "0123456789") || (line.size() > blank + 4 && line[blank + 4] != ' '))
                return false;
            out.Status = std::atoi(code.c_str());
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = AsciiLower(TrimBlanks(line.substr(0, colon)));
        const std::string value = TrimBlanks(line.substr(colon + 1));
        if (name == "content-length") {
            // Two different lengths leave the body's end unknown.
            if (value.size() > 15 || !allOf(value, "0123456789")) return false;
            const long long length = std::atoll(value.c_str());
            if (out.Length >= 0 && out.Length != length) return false;
            out.Length = length;
        } else if (name == "transfer-encoding") {
            out.Chunked = AsciiLower(value).find("chunked") != std::string::npos;
        } else if (name == "location") {
            out.Location = value;
        }
    }
    return !first;
}

void HttpReplyReader::fail(const QString& reason) {
    state_ = State::Failed;
    error_ = reason;
    body_ = QByteArray();
    headText_ = std::string();
    line_ = std::string();
}

HttpReplyReader::State HttpReplyReader::Feed(const char* data, qint64 size) {
    while (size > 0 && (state_ == State::Head || state_ == State::Body)) {
        const qint64 used = state_ == State::Head ? feedHead(data, size) : feedBody(data, size);
        data += used;
        size -= used;
    }
    return state_;
}

qint64 HttpReplyReader::feedHead(const char* data, qint64 size) {
    const size_t had = headText_.size();
    // Never more than the bound is kept, whatever arrives at once.
    const size_t room = MaxHeadLength - headLength_;
    const size_t take = std::min<size_t>(static_cast<size_t>(size), room + 1 - had);
    headText_.append(data, take);
    const size_t end = headEnd(headText_, had >= 2 ? had - 2 : 0);
    if (end == std::string::npos) {
        if (headText_.size() > room) fail(QStringLiteral("reply head too long"));
        return static_cast<qint64>(take);
    }
    if (end > room) {
        fail(QStringLiteral("reply head too long"));
        return static_cast<qint64>(take);
    }
    headLength_ += end;
    const std::string text = headText_.substr(0, end);
    headText_ = std::string();
    const qint64 used = static_cast<qint64>(end - had);
    if (!ParseHttpReplyHead(text, head_)) {
        fail(QStringLiteral("not an HTTP reply"));
        return used;
    }
    if (head_.Status >= 100 && head_.Status < 200) return used;  // the real reply follows
    if (head_.Status == 204 || head_.Status == 304) {
        state_ = State::Done;
        return used;
    }
    if (!head_.Chunked && head_.Length > maxBody_) {
        fail(QStringLiteral("reply too long"));
        return used;
    }
    state_ = State::Body;
    // The body's room is taken once: grown step by step, a body up to the bound would leave
    // the pieces it outgrew with the allocator, kept by the process after it has failed.
    // Only the pages written take memory.
    body_.reserve(static_cast<qsizetype>(head_.Length >= 0 && !head_.Chunked ? head_.Length
                                                                          : std::min(maxBody_, MaxReserve)));
    if (head_.Chunked) {
        part_ = Part::SizeLine;
    } else if (head_.Length >= 0) {
        left_ = head_.Length;
        if (left_ == 0) state_ = State::Done;
    }
    return used;
}

bool HttpReplyReader::addBody(const char* data, qint64 size) {
    if (body_.size() + size > maxBody_) {
        fail(QStringLiteral("reply too long"));
        return false;
    }
    body_.append(data, static_cast<qsizetype>(size));
    return true;
}

bool HttpReplyReader::collectLine(const char*& data, qint64& size) {
    const char* eol = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(size)));
    const qint64 n = eol ? eol - data + 1 : size;
    line_.append(data, static_cast<size_t>(n));
    data += n;
    size -= n;
    if (line_.size() > MaxLineLength + 2) {
        fail(QStringLiteral("bad chunk"));
        return false;
    }
    if (!eol) return false;
    line_.pop_back();
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
}

qint64 HttpReplyReader::feedBody(const char* data, qint64 size) {
    const qint64 given = size;
    if (!head_.Chunked) {
        const qint64 n = head_.Length >= 0 ? std::min<qint64>(size, left_) : size;
        if (!addBody(data, n)) return given;
        if (head_.Length >= 0) {
            left_ -= n;
            if (left_ == 0) state_ = State::Done;
        }
        return n;
    }
    switch (part_) {
    case Part::Data: {
        const qint64 n = std::min<qint64>(size, left_);
        if (!addBody(data, n)) return given;
        left_ -= n;
        if (left_ == 0) part_ = Part::DataEnd;
        return n;
    }
    case Part::DataEnd:
    case Part::SizeLine:
    case Part::Trailer:
        if (!collectLine(data, size)) return given - size;
        break;
    }
    const std::string line = std::exchange(line_, std::string());
    if (part_ == Part::DataEnd) {
        if (!line.empty()) fail(QStringLiteral("bad chunk"));
        part_ = Part::SizeLine;
    } else if (part_ == Part::Trailer) {
        if (line.empty()) state_ = State::Done;
    } else {
        const std::string sizeText = TrimBlanks(line.substr(0, line.find(';')));
        if (sizeText.size() > 12 || !allOf(sizeText, "0123456789abcdefABCDEF")) {
            fail(QStringLiteral("bad chunk"));
        } else {
            left_ = std::strtoll(sizeText.c_str(), nullptr, 16);
            if (left_ > maxBody_ - body_.size()) fail(QStringLiteral("reply too long"));
            else part_ = left_ == 0 ? Part::Trailer : Part::Data;
        }
    }
    return given - size;
}

HttpReplyReader::State HttpReplyReader::End() {
    if (state_ == State::Head) fail(QStringLiteral("connection closed before the reply"));
    if (state_ == State::Body) {
        if (head_.Chunked || head_.Length >= 0) fail(QStringLiteral("reply cut short"));
        else state_ = State::Done;
    }
    return state_;
}

} // namespace platform
