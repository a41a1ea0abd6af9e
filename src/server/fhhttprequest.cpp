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

qint64 numberOrZero(const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : 0;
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
    } else if (first == "Range:" && parts.size() > 1 && parts.at(1).startsWith("bytes=")) {
        const QStringList pieces = QString::fromLatin1(parts.at(1).mid(6)).split(QLatin1Char('-'));
        if (pieces.size() >= 2) {
            rangeStart = numberOrZero(pieces.at(0));
            rangeEnd = numberOrZero(pieces.at(1));
        }
    } else if (first.compare("Host:", Qt::CaseInsensitive) == 0 && parts.size() > 1) {
        host = QString::fromLatin1(parts.at(1));
    }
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
