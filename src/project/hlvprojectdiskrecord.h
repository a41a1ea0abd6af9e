#pragma once
// HlvProjectDiskRecord: what a project's file held when the project last
// read it or wrote it there: the file and a digest of its bytes. A save over
// a file that holds something else by then (another window's or program's
// save) asks first; and what the last write had to change for the file to
// read back. Kept by the project, private to it: only the project hands it
// to its reader and writer.

#include <QByteArray>
#include <QString>

class HlvProjectDiskRecord
{
public:
    // The digest compared, of a file's bytes; empty for a file that cannot be read.
    static QByteArray digest(const QByteArray &bytes);
    static QByteArray digest(const QString &fileName);

    // The file now holds what has the digest; an empty name forgets it.
    void note(const QString &fileName, const QByteArray &digest);
    // The digest noted for the file; empty for another file or none.
    QByteArray digestOf(const QString &fileName) const;
    // Whether the file at fileName holds something else than was noted
    // (false for a file that was never noted).
    bool changed(const QString &fileName) const;

    // The sentence for the characters the last write's file cannot hold;
    // empty for none.
    QString lastWriteChanges() const { return m_lastWriteChanges; }
    void setLastWriteChanges(const QString &changes) { m_lastWriteChanges = changes; }

private:
    QString m_file;
    QString m_lastWriteChanges;
    QByteArray m_digest;
};
