#pragma once
// The stamp of a folder of tours that a test tool writes for the browser programs: a key of the
// tool (its executable and every file of code mapped into it, by content, so a library rebuilt
// with a mend changes it) and of its inputs (its arguments and every file below the folders it
// reads). While the stamp holds the key, the tours are the ones this build would write, and
// the tool need not write them again; the stamp goes before a write and comes back only after
// one that succeeded.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace FhTest {

class TourStamp
{
public:
    // Call once the tool has loaded what it writes with (its libraries and resources).
    TourStamp(const QString &folder, const QStringList &arguments, const QStringList &inputFolders = {},
              const QStringList &inputFiles = {})
        : m_file(QDir(folder).filePath(QStringLiteral(".tours-key")))
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString &file : codeFiles())
            addFile(hash, file);
        for (const QString &argument : arguments)
            hash.addData(QStringLiteral("argument %1\n").arg(argument).toUtf8());
        for (const QString &folderIn : inputFolders) {
            QStringList files;
            QDirIterator it(folderIn, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
            files.sort();
            for (const QString &file : files)
                addFile(hash, file);
        }
        for (const QString &file : inputFiles)
            addFile(hash, file);
        m_key = hash.result().toHex();
    }

    bool current() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) && file.readAll() == m_key;
    }

    // Before writing: a write stopped half way leaves no stamp.
    void clear() const { QFile::remove(m_file); }

    bool store() const
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile file(m_file);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_key) == m_key.size();
    }

private:
    // The executable and the shared libraries mapped into this process as code.
    static QStringList codeFiles()
    {
        QSet<QString> files;
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : maps.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() >= 6 && fields.at(1).contains('x') && fields.at(5).startsWith('/'))
                    files.insert(QString::fromLocal8Bit(fields.mid(5).join(' ')));
            }
        }
        QStringList sorted(files.begin(), files.end());
        sorted.sort();
        return sorted;
    }

    static void addFile(QCryptographicHash &hash, const QString &path)
    {
        hash.addData(QStringLiteral("file %1\n").arg(path).toUtf8());
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
    }

    QString m_file;
    QByteArray m_key;
};

// Starts a tour from the pictures an earlier tour of the folder wrote: the files of its images/
// whose names match (faces with their hidden records), which the HTML5 writer takes over only
// where a record is the one this tour's pictures and settings give, as on a rerun.
inline void startFromWrittenImages(const QString &earlierTour, const QString &tour, const QRegularExpression &names)
{
    const QDir from(earlierTour + QStringLiteral("/images"));
    QDir().mkpath(tour + QStringLiteral("/images"));
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden))
        if (names.match(name).hasMatch())
            QFile::copy(from.filePath(name), tour + QStringLiteral("/images/") + name);
}

} // namespace FhTest
