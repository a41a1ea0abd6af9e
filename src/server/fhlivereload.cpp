#include "fhlivereload.h"

#include "fhserverpages.h"

#include <QFile>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FhLiveReload::scriptFor(const QString &prefix, int wsPort)
{
    FhServerPages::initResources();
    QFile resource(QString::fromLatin1(FhServerPages::injectScriptResource));
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    QString script = QStringLiteral("<script>\n");
    for (const QString &line : QString::fromUtf8(resource.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("//")))
            continue;
        script += line + QLatin1Char('\n');
    }
    script += QStringLiteral("</script>\n");
    // The prefix ends up inside a string of the script: it is made of
    // characters that need no escaping there, anything else is dropped.
    QString safePrefix;
    for (const QChar c : prefix) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            safePrefix += c;
    }
    script.replace(QLatin1String("${FH_PREFIX}"), safePrefix);
    script.replace(QLatin1String("${FH_WSPORT}"), QString::number(wsPort));
    return script.toUtf8();
}

qint64 FhLiveReload::findHeadEnd(QIODevice *device)
{
    static const QByteArray marker("</head>");
    const qint64 start = device->pos();
    QByteArray carry;
    qint64 carryOffset = 0; // offset of carry's first byte from start
    qint64 found = -1;
    while (found < 0) {
        const QByteArray chunk = device->read(256 * 1024);
        if (chunk.isEmpty())
            break;
        const QByteArray window = carry + chunk;
        const qsizetype at = window.indexOf(marker);
        if (at >= 0) {
            found = carryOffset + at;
            break;
        }
        const qsizetype keep = qMin<qsizetype>(window.size(), marker.size() - 1);
        carryOffset += window.size() - keep;
        carry = window.right(keep);
    }
    device->seek(start);
    return found;
}

QByteArray FhLiveReload::injectLiveReload(const QString &prefix, QIODevice *device, int wsPort)
{
    QByteArray content = device->readAll();
    const QByteArray script = scriptFor(prefix, wsPort);
    if (script.isEmpty())
        return content;
    const qsizetype at = content.indexOf("</head>");
    if (at < 0)
        return content;
    content.insert(at, script);
    return content;
}

std::optional<QString> FhLiveReload::registeredFolder(const QString &message)
{
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    if (object.value(QStringLiteral("action")).toString() != QLatin1String("register"))
        return std::nullopt;
    return object.value(QStringLiteral("folder")).toString();
}

QString FhLiveReload::textMessageLogLine(const QString &message)
{
    return QStringLiteral("Message received: ") + message.left(loggedChars).simplified();
}

QString FhLiveReload::binaryMessageLogLine(const QByteArray &message)
{
    return QStringLiteral("Binary message of %1 bytes ignored").arg(message.size());
}

QByteArray FhLiveReload::actionMessage(const QString &prefix, const QString &action, const QString &url)
{
    QJsonObject object{{QStringLiteral("prefix"), prefix}, {QStringLiteral("action"), action}};
    if (!url.isEmpty())
        object.insert(QStringLiteral("url"), url);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
