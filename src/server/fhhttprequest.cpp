/*
 * Turns the raw text of a request's parts into checked values: a byte range, form fields, a host
 * with its port. The functions keep no state between calls, so connection threads can use them at
 * the same time. Numbers in ranges and ports go through parsePosition, whose -1 makes the caller
 * reject the value. A failed parse shows in the result itself, as Kind None or valid false.
 */
#include "fhhttprequest.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

FhByteRange FhHttpRequest::parseRange(const QByteArray &value)
{
    const QByteArray text = value.trimmed();
    const qsizetype eq = text.indexOf('=');
    if (eq < 0 || text.left(eq).trimmed().compare("bytes", Qt::CaseInsensitive) != 0)
        return {};
    const QByteArray spec = text.mid(eq + 1).trimmed();
    // Several ranges are served as the whole file, which the RFC allows.
    const qsizetype dash = spec.indexOf('-');
    if (spec.contains(',') || dash < 0)
        return {};
    const QByteArray before = spec.left(dash).trimmed();
    const QByteArray after = spec.mid(dash + 1).trimmed();
    FhByteRange range;
    // Nothing before the dash counts from the end: "bytes=-500" gives Suffix with first 500. A
    // lone "-" fails here, since parsePosition gives -1 for empty text.
    if (before.isEmpty()) {
        range.first = parsePosition(after);
        if (range.first < 0)
            return {};
        range.kind = FhByteRange::Kind::Suffix;
        return range;
    }
    range.first = parsePosition(before);
    if (range.first < 0)
        return {};
    if (after.isEmpty()) {
        range.kind = FhByteRange::Kind::From;
        return range;
    }
    range.last = parsePosition(after);
    // Also catches a last position that did not parse: first is at least 0 here, so -1 is always
    // below it. Both "9-5" and "9-x" end as None.
    if (range.last < range.first)
        return {};
    range.kind = FhByteRange::Kind::FromTo;
    return range;
}

QMap<QString, QString> FhHttpRequest::parseFormBody(const QByteArray &body)
{
    QMap<QString, QString> fields;
    QByteArray text = body;
    // Must come before the decoding, so that an escaped plus survives: "a%2Bb+c" becomes "a+b c".
    text.replace('+', "%20");
    for (const QByteArray &piece : text.split('&')) {
        const int eq = piece.indexOf('=');
        if (eq < 0) {
            fields.insert(QString(), QUrl::fromPercentEncoding(piece));
            continue;
        }
        fields.insert(QUrl::fromPercentEncoding(piece.left(eq)), QUrl::fromPercentEncoding(piece.mid(eq + 1)));
    }
    return fields;
}

bool FhHttpRequest::isLoopbackPeer(const QHostAddress &peer)
{
    if (peer.isLoopback())
        return true;
    bool ok = false;
    const QHostAddress v4(peer.toIPv4Address(&ok));
    return ok && v4.isLoopback();
}

FhHttpRequest::HostValue FhHttpRequest::parseHostValue(const QByteArray &value)
{
    HostValue result;
    QByteArray text = value.trimmed().toLower();
    QByteArray port;
    if (text.startsWith('[')) {
        // IP-literal: hex digits, colons and dots (an IPv4 tail, a scope
        // is not part of a URI's literal).
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return result;
        const QByteArray literal = text.mid(1, close - 1);
        for (char c : literal)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.'))
                return result;
        if (!literal.contains(':'))
            return result;
        const QByteArray after = text.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(':'))
            return result;
        port = after.mid(1);
        result.host = QString::fromLatin1(literal);
    } else {
        // An IPv6 address without brackets fails: "::1" splits at its first colon into an empty
        // name.
        const qsizetype colon = text.indexOf(':');
        QByteArray name = colon < 0 ? text : text.left(colon);
        if (colon >= 0)
            port = text.mid(colon + 1);
        // reg-name: unreserved letters, escapes and sub-delims, nothing a
        // URI would end the authority at.
        static const QByteArray marks("-._~%!$&'()*+,;=");
        for (char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || marks.contains(c)))
                return result;
        if (name.endsWith('.'))
            name.chop(1);
        result.host = QString::fromLatin1(name);
    }
    if (result.host.isEmpty())
        return result;
    // An empty port ("localhost:") is as good as none (RFC 3986, 3.2.3).
    if (!port.isEmpty()) {
        const qint64 number = parsePosition(port);
        // host is already filled in when the port is refused, as with "localhost:70000", so
        // callers must look at valid first.
        if (number < 0 || number > 65535)
            return result;
        result.port = int(number);
    }
    result.valid = true;
    return result;
}

QString FhHttpRequest::hostOfHostHeader(const QString &value)
{
    const HostValue parsed = parseHostValue(value.toLatin1());
    return parsed.valid ? parsed.host : QString();
}

qint64 FhHttpRequest::parsePosition(const QByteArray &text)
{
    // Eighteen digits reach at most 999999999999999999, below the qint64 limit of about 9.22e18,
    // so the sum below cannot overflow. Leading zeros count towards the length.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}
