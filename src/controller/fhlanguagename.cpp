/*
 * Asks QLocale for a name in steps, going on to the next source only while the name is empty.
 */
#include "fhlanguagename.h"

#include <QLocale>

QString languageDisplayName(const QString &code)
{
    const QLocale locale(code);
    QString name = locale.nativeLanguageName();
    // QLocale resolves "en" to the United States and would answer "American English".
    if (code == QLatin1String("en"))
        name = QStringLiteral("English");
    if (name.isEmpty()) {
        if (!code.contains(QLatin1Char('-')))
            name = QLocale::languageToString(locale.language());
        else
            name = QStringLiteral("%1/%2").arg(QLocale::languageToString(locale.language()),
                                               QLocale::territoryToString(locale.territory()));
    }
    return name;
}
