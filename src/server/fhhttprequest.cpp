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

qint64 FhHttpRequest::parsePosition(const QByteArray &text)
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
