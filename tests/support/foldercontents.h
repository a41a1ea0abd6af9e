#pragma once
// Every file below a folder (hidden ones too) with its bytes, by its path
// relative to the folder: what a test compares to show an output was left
// byte for byte as it was.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace FhTest {

inline QMap<QString, QByteArray> contentsBelow(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            contents.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return contents;
}

} // namespace FhTest
