/*
 * Makes raw account-built addresses requestable by percent-encoding only the bytes a URL cannot
 * carry. FromSite runs the site's own address through that same conversion before it compares
 * origins.
 */
#include "client/PageAddress.h"

#include <cctype>
#include <cstring>

namespace client {

QUrl PageRequestUrl(const std::string& address) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        // A "%" followed by two hex digits counts as an escape already made and is kept, so "%41"
        // passes unchanged, while "%zz", or a "%" among the last two bytes, becomes "%25".
        const bool escape = i + 2 < address.size() &&
                            std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(address[i + 2]));
        const bool unsafe = c <= 32 || c >= 127 || std::strchr("\"<>\\^`{|}", c) != nullptr ||
                            (c == '%' && !escape);
        if (unsafe) {
            encoded += '%';
            // The high and low nibbles pick the digits: 0xE9 gives "%E9", and a blank (0x20) gives
            // "%20".
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        } else {
            encoded += char(c);
        }
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool FromSite(const QUrl& page, const std::string& siteAddress) {
    const QUrl site = PageRequestUrl(siteAddress);
    if (!page.isValid() || !site.isValid() || site.host().isEmpty()) return false;
    const auto defaultPort = [](const QUrl& u) { return u.scheme() == "https" ? 443 : u.scheme() == "http" ? 80 : -1; };
    return page.scheme().compare(site.scheme(), Qt::CaseInsensitive) == 0 &&
           page.host().compare(site.host(), Qt::CaseInsensitive) == 0 &&
           page.port(defaultPort(page)) == site.port(defaultPort(site));
}

} // namespace client
