#pragma once
// TileCacheFolder: the on-disk store of downloaded map tiles, a folder in the
// system's temporary folder that other users of the machine can also reach.
// The folder is used only when it is a real folder owned by this user (it is
// made owner-only); a link or someone else's folder is refused and tiles then
// live in memory only. Inside it no link is followed: reads, writes, the
// start-up sweep and folder removal skip or refuse links, and every path part
// must be a plain name (no "..", no separators).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TileCacheFolder
{
public:
    // Opens the folder, creating it owner-only when it is missing.
    explicit TileCacheFolder(const QString &path);

    bool isUsable() const { return m_usable; }
    QString path() const { return m_path; }
    // Why the folder is not used; empty when it is.
    QString refusal() const { return m_refusal; }

    // A path part that may be used: not empty, not "." or "..", no "/" or "\".
    static bool isPlainName(const QString &name);
    // The file's bytes; empty when it is missing, unreadable, a link, or a part is not plain.
    QByteArray read(const QStringList &parts) const;
    // Creates the missing folders (owner-only) and replaces the file whole:
    // the bytes go to a new owner-only file in the same folder, which then
    // takes the name. False when a part is not plain, a link stands in the
    // way or the write is cut (a full disk): then the old file, if any, stays
    // as it was and no part of the new one is left.
    bool write(const QStringList &parts, const QByteArray &bytes) const;
    // Deletes "*.png" files directly inside the folders two levels down whose
    // creation lies more than maxAgeDays whole days before now; returns how many.
    int sweep(int maxAgeDays, const QDateTime &now) const;
    // Removes the folder of that plain name with everything in it; links in
    // it are removed, never followed.
    bool removeFolder(const QString &name) const;

private:
    QString m_path;
    QString m_refusal;
    bool m_usable = false;
};
