#pragma once
// The parts of one request head that the server acts on, and the parsers that
// fill them line by line. Kept apart from the socket so the rules can be
// checked without a connection.

#include <QByteArray>
#include <QMap>
#include <QString>

class QHostAddress;

struct FhHttpRequestHead
{
    QString method;          // "GET", "HEAD" or "POST"; empty for anything else
    QByteArray target;       // request target as sent
    QString path;            // target's path, every escape decoded
    QMap<QString, QString> params; // query items; a repeated name keeps its last value
    qint64 rangeStart = -1;  // -1: no usable Range line
    qint64 rangeEnd = 0;     // 0: the range has no end
    QString host;            // Host line's value, empty when none was sent
    bool ended = false;      // the empty line has been read

    // Takes one line of the head, line end included.
    void addLine(const QByteArray &line);
};

namespace FhHttpRequest {
// Url-encoded form body: "+" is a blank, pieces split at "&", names and
// values at the first "="; a piece without "=" is a value with an empty name.
QMap<QString, QString> parseFormBody(const QByteArray &body);

// Whether a peer counts as this machine (IPv4 and IPv6 loopback, also mapped).
bool isLoopbackPeer(const QHostAddress &peer);

// The host of a Host value, without port and brackets, in lower case.
QString hostOfHostHeader(const QString &value);
} // namespace FhHttpRequest
