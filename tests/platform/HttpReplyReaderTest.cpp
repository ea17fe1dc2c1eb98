/*
 * Tests the HTTP reply reader on a table of replies, each fed whole and then one byte at a time,
 * and checks that both feeds reach the same state, status and body. Each Case gives a reply,
 * whether the connection ends after it, the expected outcome and the body bound passed to the
 * reader. Read feeds the bytes and then asks End or Now. Every refused reply must report an error
 * and hold no body bytes.
 */
#include "platform/HttpReplyReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::HttpReplyReader;
using State = HttpReplyReader::State;

namespace {

// A reply and its expected outcome. Status and body are checked only when the state is not Failed.
// maxBody is the reader's body bound: 1 MiB unless a case sets it, as the bound cases do with 5.
struct Case {
    const char* name;
    std::string reply;
    bool closed;  // the connection ends after the reply
    State state;
    int status = 0;
    std::string body = {};
    qint64 maxBody = 1 << 20;
};

// Returns End after feeding when the connection closes after the reply, so that a reply framed by
// the close can finish or be found cut short; otherwise it returns Now.
State Read(HttpReplyReader& reader, const Case& c, bool byteByByte) {
    if (byteByByte) {
        // Byte by byte, feeding stops at the first Failed, so no bytes are fed after a refusal.
        for (char ch : c.reply)
            if (reader.Feed(&ch, 1) == State::Failed) break;
    } else {
        reader.Feed(c.reply.data(), static_cast<qint64>(c.reply.size()));
    }
    return c.closed ? reader.End() : reader.Now();
}

} // namespace

// Every framing a site may use, whole and a byte at a time: the same reply either way.
TEST(HttpReplyReader, ReadsEachFramingAndRefusesWhatIsNoReplyWhateverTheSteps) {
    // 24 bytes around the filler.
    const auto head = [](size_t length) {
        // The status line (17 bytes), "X: " (3) and the two line ends (4) make 24, so the head is
        // exactly length bytes; head(MaxHeadLength + 1) is one byte past the bound.
        return "HTTP/1.1 200 OK\r\nX: " + std::string(length - 24, 'a') + "\r\n\r\n";
    };
    // With a bound of 5, "abcde" ended by the close is taken and "abcdef" is refused. A
    // Content-Length of 6 is refused before any body byte arrives.
    const std::vector<Case> cases = {
        {"a length, and bytes after the reply", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloMORE", false,
         State::Done, 200, "hello"},
        {"chunks with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nT: x\r\n\r\n", false,
         State::Done, 200, "hello world"},
        {"the end of the connection", "HTTP/1.0 200 OK\r\n\r\nabc", true, State::Done, 200, "abc"},
        {"an interim reply first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
         State::Done, 200, "ok"},
        {"line feeds only", "HTTP/1.1 404 Not Found\nContent-Length: 2\n\nno", false, State::Done, 404, "no"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, 204},
        {"a head as long as allowed", head(HttpReplyReader::MaxHeadLength) + "x", true, State::Done, 200, "x"},
        {"a body as long as allowed", "HTTP/1.1 200 OK\r\n\r\nabcde", true, State::Done, 200, "abcde", 5},
        {"a head one byte too long", head(HttpReplyReader::MaxHeadLength + 1), false, State::Failed},
        {"a body one byte too long", "HTTP/1.1 200 OK\r\n\r\nabcdef", true, State::Failed, 0, "", 5},
        {"a length past the bound", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n", false, State::Failed, 0, "", 5},
        {"chunks past the bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n3\r\n", false,
         State::Failed, 0, "", 5},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, State::Failed},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true, State::Failed},
        {"a page, not a reply", "<html><body>Maintenance</body></html>\r\n\r\n", false, State::Failed},
        {"a head the connection ends", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", true, State::Failed},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", false, State::Failed},
        {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         State::Failed},
        {"a chunk longer than it said", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n", false,
         State::Failed},
        {"a chunk size line without end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(HttpReplyReader::MaxLineLength + 10, '0'),
         false, State::Failed},
    };
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ", at once"));
            // A fresh reader for each feed, so the whole feed's state cannot carry into the
            // byte-at-a-time one.
            HttpReplyReader reader(c.maxBody);
            ASSERT_EQ(Read(reader, c, byteByByte), c.state) << reader.Error().toStdString();
            if (c.state == State::Failed) {
                EXPECT_FALSE(reader.Error().isEmpty());
                // A refused reply keeps no body bytes, even those read before the refusal.
                EXPECT_EQ(reader.BodySize(), 0);
                continue;
            }
            EXPECT_EQ(reader.Head().Status, c.status);
            EXPECT_EQ(reader.TakeBody().toStdString(), c.body);
        }
    }
}
