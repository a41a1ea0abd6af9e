#include "jsformat.h"

#include "fhtext.h"
#include "jsactionhelpers.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

QString jsNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString cssRgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(jsNumber(color.alphaF()));
}

QColor checkColorValue(const QString &text, bool *ok)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 3) {
        qDebug() << text << " is not a color value!";
        if (ok)
            *ok = false;
        return QColor();
    }
    bool all = true;
    const auto component = [&all](const QString &part) {
        bool read = false;
        const int value = unquotedInteger(part, &read);
        all = all && read;
        return value;
    };
    const int r = component(parts.at(0));
    const int g = component(parts.at(1));
    const int b = component(parts.at(2));
    const int a = parts.size() > 3 ? component(parts.at(3)) : 255;
    if (ok)
        *ok = all;
    return QColor(r, g, b, a);
}

QString scriptValue(const QString &text)
{
    // Numbers and plain (dotted) script names are what skins write here;
    // anything else would end the term or run as code.
    static const QRegularExpression plain(QStringLiteral(
        "^(?:[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?|[A-Za-z_$][\\w$]*(?:\\.[A-Za-z_$][\\w$]*)*)$"));
    if (plain.match(text).hasMatch())
        return text;
    return QLatin1Char('"') + jsLiteralText(text) + QLatin1Char('"');
}

QString jsLiteralText(const QString &text)
{
    // The script is a file of its own, never inline in a page, so the
    // slash needs no escape; ordinary texts stay as the skin has them.
    return escapeJavaScript(text).replace(QStringLiteral("\\/"), QStringLiteral("/"));
}

QString currentHotspotIdExpression()
{
    return QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");
}

QStringList jsNamedLines(const QString &id, std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines)
        out << QString::fromUtf8(line).replace(QStringLiteral("%1"), id);
    return out;
}

QString blankPictureLiteral()
{
    return QStringLiteral("'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7'");
}
