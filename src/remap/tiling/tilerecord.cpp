#include "tilerecord.h"

#include "fhoutputrecord.h"
#include "fhsavefile.h"
#include "fhtext.h"
#include "fhwritejournal.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString recordNameOf(const QString &fileNamePattern)
{
    const qsizetype placeholder = fileNamePattern.indexOf(QLatin1Char('%'));
    if (fileNamePattern.isEmpty() || placeholder < 0)
        return QString();
    const qsizetype slash = fileNamePattern.left(placeholder).lastIndexOf(QLatin1Char('/'));
    // The folder's own '%' are letters of its name (filePatternLiteral).
    QString folder = slash < 0 ? QStringLiteral(".") : fileNamePattern.left(slash);
    folder.replace(QChar(filePatternPercent), QLatin1Char('%'));
    const QByteArray rest = fileNamePattern.mid(slash + 1).toUtf8();
    return folder + QStringLiteral("/.halvora-tiles-")
           + QString::fromLatin1(QCryptographicHash::hash(rest, QCryptographicHash::Sha1).toHex().left(12))
           + QStringLiteral(".record");
}

// The lines of one section ("== name") of a tile record, empty when the
// record has none.
QByteArray recordSection(const QByteArray &record, const QByteArray &name)
{
    const QByteArray head = "== " + name + '\n';
    const qsizetype from = record.startsWith(head) ? 0 : record.indexOf('\n' + head);
    if (from < 0)
        return QByteArray();
    const qsizetype begin = from + (from == 0 ? head.size() : head.size() + 1);
    const qsizetype next = record.indexOf("\n== ", begin - 1);
    return record.mid(begin, next < 0 ? -1 : next + 1 - begin);
}

// The files a record names, as paths below its folder.
QStringList recordFiles(const QByteArray &record, const QDir &here)
{
    QStringList files;
    const QList<QByteArray> lines =
        (recordSection(record, "files") + recordSection(record, "preview file")).split('\n');
    for (const QByteArray &line : lines)
        if (!line.isEmpty())
            files.append(QDir::cleanPath(here.filePath(QString::fromUtf8(line))));
    return files;
}

} // namespace

TileRecordFile::TileRecordFile(const QString &fileNamePattern)
    : m_name(recordNameOf(fileNamePattern))
{
}

QByteArray TileRecordFile::compose(const Content &content) const
{
    if (m_name.isEmpty())
        return QByteArray();
    const QDir here = QFileInfo(m_name).absoluteDir();
    const auto relative = [&here](const QString &file) {
        return QDir::fromNativeSeparators(here.relativeFilePath(QFileInfo(file).absoluteFilePath())).toUtf8() + '\n';
    };
    QByteArray record("halvora tile record 2\n== tiles\n");
    record += content.tiles + content.common;
    // The preview strip: only what shapes it, so that a change of its
    // quality leaves the tiles alone and one of the tiles' leaves it.
    record += "== preview\n";
    record += content.preview.isEmpty() ? QByteArray("none\n") : content.preview + content.common;
    record += "== files\n";
    for (const QString &file : content.files)
        record += relative(file);
    if (!content.previewFile.isEmpty())
        record += "== preview file\n" + relative(content.previewFile);
    return record;
}

QByteArray TileRecordFile::kept() const
{
    QFile file(m_name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TileRecordFile::isCurrent(const QByteArray &record) const
{
    QFile file(m_name);
    if (record.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "Tile record missing: " << m_name;
        return false;
    }
    if (file.readAll() != record) {
        qDebug() << "Tiles made from other sources or settings: " << m_name;
        return false;
    }
    return true;
}

bool TileRecordFile::sameSections(const QByteArray &a, const QByteArray &b, const QList<QByteArray> &sections)
{
    return std::all_of(sections.cbegin(), sections.cend(), [&](const QByteArray &section) {
        return recordSection(a, section) == recordSection(b, section);
    });
}

bool TileRecordFile::write(const QByteArray &record) const
{
    if (m_name.isEmpty() || record.isEmpty())
        return false;
    if (kept() == record)
        return true;
    QDir().mkpath(QFileInfo(m_name).absolutePath());
    return fhWriteWholeFile(m_name, record);
}

void TileRecordFile::drop() const
{
    if (m_name.isEmpty() || !QFileInfo::exists(m_name))
        return;
    // An old record that cannot be kept stays: the run then stops on the journal's failure.
    if (FhWriteJournal::aboutToChange(m_name))
        QFile::remove(m_name);
}

int TileRecordFile::removeStale(const QByteArray &kept, const QByteArray &record) const
{
    if (m_name.isEmpty() || kept.isEmpty())
        return 0;
    const QDir here = QFileInfo(m_name).absoluteDir();
    QStringList current = recordFiles(record, here);
    std::sort(current.begin(), current.end());
    int removed = 0;
    for (const QString &file : recordFiles(kept, here)) {
        // Only what a run of this set wrote below the record's folder.
        if (std::binary_search(current.cbegin(), current.cend(), file) || !file.startsWith(here.absolutePath() + '/')
            || !QFileInfo(file).isFile())
            continue;
        // Once the journal cannot keep a file, no later change is let through
        // either. A level's folders go with its last tile.
        if (!FhOutputRecord::removeMade(file, here.absolutePath()))
            break;
        ++removed;
    }
    if (removed)
        qDebug("Tiles of an earlier layout removed: %d", removed);
    return removed;
}
