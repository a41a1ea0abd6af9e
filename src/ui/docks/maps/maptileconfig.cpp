/*
 * Answers configuration lookups from the first source available: the function set by setSource(),
 * then the application object, then the local document. Both readers, defaultMaps() and server(),
 * go through value(), so replacing the source redirects them together. The source is shared by the
 * whole process.
 */
#include "maptileconfig.h"

#include "fhconfigdocument.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace {
MapTileConfig::Source &currentSource()
{
    static MapTileConfig::Source source;
    return source;
}

// The application object of the window start-up answers through its
// interface; it lives in a library above this one.
bool applicationValue(const QString &setting, QJsonValue *value)
{
    // The cast yields null both without an application object and with one that lacks the
    // interface, and the caller then falls back.
    const auto *app = dynamic_cast<const FhJsonConfigProvider *>(QCoreApplication::instance());
    if (!app)
        return false;
    *value = app->getJsonConfig(setting);
    return true;
}

QJsonValue builtinValue(const QString &setting)
{
    static FhConfigDocument document;
    // The document is read once, at the first lookup that gets this far; a failed read is
    // remembered and not tried again.
    static const bool read = document.readLocal();
    return read ? document.value(setting) : QJsonValue(QJsonValue::Undefined);
}
} // namespace

namespace MapTileConfig {

void setSource(Source source)
{
    currentSource() = std::move(source);
}

QJsonValue value(const QString &setting)
{
    const Source &source = currentSource();
    if (source)
        return source(setting);
    QJsonValue fromApplication;
    // The application's answer is final even when it holds no such setting; the local document is
    // not asked as well.
    if (applicationValue(setting, &fromApplication))
        return fromApplication;
    return builtinValue(setting);
}

QList<DefaultMapEntry> defaultMaps()
{
    QList<DefaultMapEntry> maps;
    const QJsonValue list = value(QStringLiteral("default-maps"));
    if (!list.isArray())
        return maps;
    for (const QJsonValue &item : list.toArray()) {
        const QJsonObject o = item.toObject();
        // Missing fields become empty strings and the entry is still added, so the list keeps the
        // length of the array.
        maps.append({o.value(QLatin1String("url")).toString(), o.value(QLatin1String("url_hidpi")).toString(),
                     o.value(QLatin1String("title")).toString(), o.value(QLatin1String("id")).toString()});
    }
    return maps;
}

QString server(const QString &name)
{
    // A missing setting, a wrong type or an unknown name all end as an empty string.
    QString host = value(QStringLiteral("map-tile-servers")).toObject().value(name).toString();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

} // namespace MapTileConfig
