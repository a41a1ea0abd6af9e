#pragma once
// TileRecordFile: the one small hidden file that says what made a tile set
// (a node's tiles or a floor plan's), and the only reader and writer of its
// sections. Its place does not depend on the layout: the folder where the
// tile names stop being fixed, named after the rest of the pattern, so that
// sets that share a folder never share a record. The record is never
// registered, so never published. The tiler says what goes in (the lines of
// each section); this file keeps the format and the files on disk.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TileRecordFile
{
public:
    // The sections of a record, as the tiler gives their lines.
    struct Content
    {
        // What cuts the tiles: levels, tile size and the plan's tile settings.
        QByteArray tiles;
        // What shapes every file of the set: sources, colour road, panorama,
        // the caller's lines.
        QByteArray common;
        // What shapes the preview strip; empty when none is written.
        QByteArray preview;
        QStringList files;
        // Empty when no preview strip is written.
        QString previewFile;
    };

    // Empty name (and nothing kept or written) for a pattern without a placeholder.
    explicit TileRecordFile(const QString &fileNamePattern);

    QString name() const { return m_name; }
    // The record of the content; empty without a name.
    QByteArray compose(const Content &content) const;
    // The record on disk; empty when there is none.
    QByteArray kept() const;
    // The whole kept record is `record`.
    bool isCurrent(const QByteArray &record) const;
    // Whether the two records agree in the named sections ("tiles", "files",
    // "preview", "preview file").
    static bool sameSections(const QByteArray &a, const QByteArray &b, const QList<QByteArray> &sections);
    // Written once every file of a run is on disk; false when it could not be.
    bool write(const QByteArray &record) const;
    // Removes the record (through the write journal) before a run rewrites
    // the files, so that a run that does not finish leaves none.
    void drop() const;
    // Removes, through the write journal, the files `kept` names that
    // `record` no longer has, and the folders they leave empty. Returns how
    // many files were removed.
    int removeStale(const QByteArray &kept, const QByteArray &record) const;

private:
    QString m_name;
};
