#pragma once
// The parsers of a request's parts (a Range value, a form body, a Host value)
// and the byte range they give; FhHttpRequestHead (fhhttprequesthead.h) reads
// a head line by line with them. Kept apart from the socket so the rules can
// be checked without a connection.

#include <QByteArray>
#include <QMap>
#include <QString>

class QHostAddress;

// One byte range of a Range line (RFC 9110, 14.1.2). Kind None: no Range
// line, or one that is ignored (another unit, several ranges, a range that
// does not parse or whose last byte comes before its first).
struct FhByteRange
{
    enum class Kind { None, FromTo, From, Suffix };
    Kind kind = Kind::None;
    qint64 first = 0; // FromTo, From: first byte; Suffix: how many last bytes
    qint64 last = 0;  // FromTo: last byte, inclusive

    bool operator==(const FhByteRange &other) const = default;
};

namespace FhHttpRequest {
// Url-encoded form body: "+" is a blank, pieces split at "&", names and
// values at the first "="; a piece without "=" is a value with an empty name.
QMap<QString, QString> parseFormBody(const QByteArray &body);

// The range of a Range value ("bytes=0-99"); Kind None for anything the
// server ignores.
FhByteRange parseRange(const QByteArray &value);

// Whether a peer counts as this machine (IPv4 and IPv6 loopback, also mapped).
bool isLoopbackPeer(const QHostAddress &peer);

// A Host value as RFC 9110, 7.2 writes one: uri-host [ ":" port ]. host is
// without brackets and a final dot, in lower case; port -1 when none is
// given. A value that is no such thing (no host, a port of anything but
// digits, letters no host name holds) is invalid.
struct HostValue {
    bool valid = false;
    QString host;
    int port = -1;
};
HostValue parseHostValue(const QByteArray &value);

// The host of a Host value, without port and brackets, in lower case; empty
// when the value is invalid.
QString hostOfHostHeader(const QString &value);

// A byte position or length: digits only (no sign, no blanks), within 63
// bits; -1 otherwise.
qint64 parsePosition(const QByteArray &text);
} // namespace FhHttpRequest
