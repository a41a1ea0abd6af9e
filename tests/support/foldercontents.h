#pragma once
// Every file below a folder (hidden ones too) with its bytes, by its path
// relative to the folder: what a test compares to show an output was left
// byte for byte as it was; and the folder's names alone, and a copy of it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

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

// The paths of every file below the folder, hidden ones too, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Every file below from, hidden ones too, copied below to.
inline bool copyTree(const QString &from, const QString &to)
{
    for (const QString &name : filesBelow(from)) {
        const QString target = to + QLatin1Char('/') + name;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(from + QLatin1Char('/') + name, target))
            return false;
    }
    return true;
}

} // namespace FhTest
