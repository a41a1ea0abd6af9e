#pragma once
// The parts of one request head that the server acts on, filled line by line.
// Kept apart from the socket so the rules can be checked without a connection.

#include "fhhttprequest.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// A head is read as RFC 9112 says: lines end in CR LF, every line after the
// request line is a field "name: value" with nothing between name and colon.
// A head that breaks the rules is refused as a whole, so that no part of it
// (a second Host, a request line inside it) can be read one way here and
// another way by whatever stands between the browser and this server. As
// RFC 9112, 3.2 asks, an HTTP/1.1 head without a Host line is refused, and
// so is any Host value that names no host (empty, or with a port that is
// not a number).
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
    QByteArray version;      // the request line's protocol ("HTTP/1.1"), empty when it names none
    QByteArray fetchMode;    // the Sec-Fetch-Mode value ("navigate": a browser loads a document), lower case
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
