#pragma once
// The parts of one request head that the server acts on, and the parsers that
// fill them line by line. Kept apart from the socket so the rules can be
// checked without a connection.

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

// A head is read as RFC 9112 says: lines end in CR LF, every line after the
// request line is a field "name: value" with nothing between name and colon.
// A head that breaks the rules is refused as a whole, so that no part of it
// (a second Host, a request line inside it) can be read one way here and
// another way by whatever stands between the browser and this server.
struct FhHttpRequestHead
{
    QString method;          // "GET", "HEAD" or "POST"; empty for anything else
    QByteArray otherMethod;  // the request line's method when it is none of those
    QByteArray target;       // request target as sent
    QString path;            // target's path, every escape decoded
    QByteArray pathBytes;    // the same path as bytes: a name that is no UTF-8 keeps its own
    QMap<QString, QString> params; // query items; a repeated name keeps its last value
    FhByteRange range;       // the Range line's range
    QString host;            // the host the request names (absolute target, else Host), empty when none
    QByteArray ifRange;      // the If-Range value, empty when none was sent
    qint64 contentLength = -1; // the Content-Length value, -1 when none was sent
    int refusal = 0;         // 400 (bad head) or 431 (too large): the status to answer instead
    bool ended = false;      // the empty line has been read
    bool seenLine = false;   // the request line has been read

    // Takes one line of the head, line end included.
    void addLine(const QByteArray &line);
    // The head has ended or has been refused: no more lines are read.
    bool complete() const { return ended || refusal != 0; }

private:
    void addRequestLine(const QByteArray &line);
    void addFieldLine(const QByteArray &text);
    bool m_seenHost = false;
    bool m_hostFromTarget = false;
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

// The host of a Host value, without port and brackets, in lower case.
QString hostOfHostHeader(const QString &value);
} // namespace FhHttpRequest
