#pragma once
// Display names of tour languages, as the translations table and the project
// settings command show them.

#include <QString>

// The language's own name from the locale database ("English" for "en");
// when the database has none, the English name of the language, with the
// region as "%1/%2" for a code with a region part.
QString languageDisplayName(const QString &code);
