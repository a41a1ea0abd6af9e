/*
 * Remembers one file as an absolute path with the SHA-1 digest of its bytes, and answers later
 * questions from that pair. note() replaces the pair, and the queries match on the absolute path.
 */
#include "hlvprojectdiskrecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

QByteArray HlvProjectDiskRecord::digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray HlvProjectDiskRecord::digest(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

void HlvProjectDiskRecord::note(const QString &fileName, const QByteArray &digest)
{
    m_file = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    m_digest = fileName.isEmpty() ? QByteArray() : digest;
}

QByteArray HlvProjectDiskRecord::digestOf(const QString &fileName) const
{
    if (m_file.isEmpty() || fileName.isEmpty() || QFileInfo(fileName).absoluteFilePath() != m_file)
        return QByteArray();
    return m_digest;
}

bool HlvProjectDiskRecord::changed(const QString &fileName) const
{
    if (m_file.isEmpty() || QFileInfo(fileName).absoluteFilePath() != m_file || !QFileInfo::exists(fileName))
        return false;
    // A file that exists but cannot be opened gives an empty digest, which differs from a noted
    // SHA-1, so it counts as changed.
    return digest(fileName) != m_digest;
}
