#include "skinlibraryitems.h"

QString skinBuiltInComponentsFolder()
{
    return QStringLiteral("Built-in_%1").arg(QStringLiteral("Halvora7"));
}

void skinIconStateFiles(const QFileInfo &icon, QString &normal, QString &over, QString &active)
{
    normal = icon.absoluteFilePath();
    const QString base = icon.absolutePath() + QLatin1Char('/') + icon.completeBaseName();
    const QString suffix = icon.suffix();
    auto variant = [&](const char *a, const char *b) {
        for (const char *tag : {a, b}) {
            const QString path = base + QLatin1String(tag) + suffix;
            if (QFileInfo::exists(path))
                return path;
        }
        return QString();
    };
    over = variant("_o.", "_over.");
    active = variant("_a.", "_active.");
}

bool isIconVariantName(const QString &fileName)
{
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    return base.endsWith(QLatin1String("_o")) || base.endsWith(QLatin1String("_a"));
}
