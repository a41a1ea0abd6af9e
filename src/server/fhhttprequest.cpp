#include "fhhttprequest.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

QList<QByteArray> splitAtBlanks(const QByteArray &line)
{
    // Runs of blanks, CR and LF separate the parts; empty parts are kept.
    QList<QByteArray> parts;
    QByteArray current;
    bool inRun = false;
    for (char c : line) {
        const bool sep = c == ' ' || c == '\r' || c == '\n';
        if (sep) {
            if (!inRun) {
                parts.append(current);
                current.clear();
                inRun = true;
            }
        } else {
            current.append(c);
            inRun = false;
        }
    }
    if (!inRun || parts.isEmpty())
        parts.append(current);
    else
        parts.append(QByteArray());
    return parts;
}

// A method as the request line may name one: a short run of letters.
bool isMethodName(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

// Digits only (no sign, no blanks), within 63 bits; -1 otherwise.
qint64 position(const QByteArray &text)
{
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

} // namespace

void FhHttpRequestHead::addLine(const QByteArray &line)
{
    if (line == "\r\n") {
        ended = true;
        return;
    }
    const QList<QByteArray> parts = splitAtBlanks(line);
    const QByteArray &first = parts.first();
    const bool requestLine = !seenLine;
    seenLine = true;
    if (first == "GET" || first == "HEAD" || first == "POST") {
        method = QString::fromLatin1(first);
        if (parts.size() > 1) {
            target = parts.at(1);
            const QUrl url(QString::fromLatin1(target), QUrl::TolerantMode);
            path = url.path(QUrl::FullyDecoded);
            params.clear();
            const QUrlQuery query(url);
            for (const auto &item : query.queryItems(QUrl::FullyDecoded))
                params.insert(item.first, item.second);
        }
    } else if (requestLine && parts.size() > 1 && isMethodName(first)) {
        otherMethod = first;
    } else if (line.size() > 6 && line.left(6).compare("Range:", Qt::CaseInsensitive) == 0) {
        range = FhHttpRequest::parseRange(line.mid(6));
    } else if (first.compare("Host:", Qt::CaseInsensitive) == 0 && parts.size() > 1) {
        host = QString::fromLatin1(parts.at(1));
    }
}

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
    if (before.isEmpty()) {
        range.first = position(after);
        if (range.first < 0)
            return {};
        range.kind = FhByteRange::Kind::Suffix;
        return range;
    }
    range.first = position(before);
    if (range.first < 0)
        return {};
    if (after.isEmpty()) {
        range.kind = FhByteRange::Kind::From;
        return range;
    }
    range.last = position(after);
    if (range.last < range.first)
        return {};
    range.kind = FhByteRange::Kind::FromTo;
    return range;
}

QMap<QString, QString> FhHttpRequest::parseFormBody(const QByteArray &body)
{
    QMap<QString, QString> fields;
    QByteArray text = body;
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

QString FhHttpRequest::hostOfHostHeader(const QString &value)
{
    QString host = value.trimmed().toLower();
    if (host.startsWith(QLatin1Char('['))) {
        const int close = host.indexOf(QLatin1Char(']'));
        return close < 0 ? host.mid(1) : host.mid(1, close - 1);
    }
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && host.indexOf(QLatin1Char(':')) == colon)
        host.truncate(colon);
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}
