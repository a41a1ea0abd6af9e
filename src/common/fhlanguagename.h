#pragma once
// Display names of tour languages, as the translations table, the project
// settings command and the tour's language menu show them.

#include <QString>
#include <QStringList>
#include <functional>

// The language's own name from the locale database ("English" for "en");
// when the database has none, the English name of the language, with the
// region as "%1/%2" for a code with a region part.
QString languageDisplayName(const QString &code);

// One locale of the database as the language tools list it.
struct FhLanguageLocale
{
    QString mainCode;     // the code up to its first hyphen
    QString code;         // "de-AT": the locale's name with hyphens
    QString languageName; // English name of the language
    QString regionName;   // English name of the territory
    bool firstOfLanguage; // the language differs from the previous locale's
};

// Walks the locale database in its own order, without the two entries that
// are no real languages (C and the last pseudo language).
void forEachLanguageLocale(const std::function<void(const FhLanguageLocale &)> &visit);

// Every main code and code with its display text: "German (de)", then
// "German Austria (de-AT)" and so on, in walk order, the lists parallel.
void listAllLanguages(QStringList &codes, QStringList &names);
