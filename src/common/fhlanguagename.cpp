/*
 * Names languages through QLocale: one function resolves a single code, the others list the locale
 * database. A single walk fills an entry per locale and hands it to a callback. The parallel code
 * and name lists are built from that walk, so they share its order and its skipped entries.
 */
#include "fhlanguagename.h"

#include <QLocale>

QString languageDisplayName(const QString &code)
{
    const QLocale locale(code);
    QString name = locale.nativeLanguageName();
    // Qt's native name for plain "en" is that of its default region, "American English", so this
    // code gets a fixed name.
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

void forEachLanguageLocale(const std::function<void(const FhLanguageLocale &)> &visit)
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    int previous = -1;
    for (const QLocale &locale : locales) {
        const int language = int(locale.language());
        if (language == 1 || language == 220)
            continue;
        FhLanguageLocale entry;
        entry.code = locale.name();
        // Taken while the name still has its underscore: "de_AT" gives "de" here and "de-AT" after
        // the replacement below.
        entry.mainCode = entry.code.section(QLatin1Char('_'), 0, 0);
        entry.code.replace(QLatin1Char('_'), QLatin1Char('-'));
        entry.languageName = QLocale::languageToString(locale.language());
        entry.regionName = QLocale::territoryToString(locale.territory());
        // Compares neighbours only, so it relies on the locales of one language standing together
        // in the list.
        entry.firstOfLanguage = language != previous;
        previous = language;
        visit(entry);
    }
}

void listAllLanguages(QStringList &codes, QStringList &names)
{
    codes.clear();
    names.clear();
    forEachLanguageLocale([&](const FhLanguageLocale &entry) {
        if (entry.firstOfLanguage) {
            codes.append(entry.mainCode);
            names.append(QStringLiteral("%1 (%2)").arg(entry.languageName, entry.mainCode));
        }
        codes.append(entry.code);
        names.append(QStringLiteral("%1 %2 (%3)").arg(entry.languageName, entry.regionName, entry.code));
    });
}
