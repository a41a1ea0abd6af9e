#pragma once
// FhFolderOptions: the folders the user chose for the program's data (skins,
// skin components, page templates), by their setting key ("general/skin/dir").
// The application installs the value it read from the stored settings; the
// libraries that find those folders take the installed one.

#include <QHash>
#include <QString>

struct FhFolderOptions
{
    // Chosen folders by setting key; a key not in it chose none.
    QHash<QString, QString> chosen;

    QString folder(const QString &settingKey) const { return chosen.value(settingKey); }

    static FhFolderOptions current();
    static void setCurrent(const FhFolderOptions &options);
};
