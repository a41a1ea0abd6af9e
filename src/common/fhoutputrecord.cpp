#include "fhoutputrecord.h"

#include "fhsavefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr char recordSuffix[] = ".record";

// A digest of the first and last 64 KiB of a file: together with its size
// and time it tells two photos apart without reading either whole.
QByteArray sampledDigest(const QString &path)
{
    constexpr qint64 sample = 64 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.read(sample));
    const qint64 size = file.size();
    if (size > sample) {
        file.seek(std::max(sample, size - sample));
        hash.addData(file.read(sample));
    }
    return hash.result().toHex();
}

QByteArray wholeDigest(const QByteArray &bytes)
{
    return "output " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + '\n';
}

} // namespace

namespace FhOutputRecord {

QByteArray sourceLine(const QString &file, const QDir &from)
{
    const QFileInfo info(file);
    // Relative, so that an output and its sources moved together keep their files.
    QByteArray line = "source " + QDir::fromNativeSeparators(from.relativeFilePath(info.absoluteFilePath())).toUtf8();
    if (!info.isFile())
        return line + " missing\n";
    return line + ' ' + QByteArray::number(info.size()) + ' '
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' + sampledDigest(info.absoluteFilePath())
           + '\n';
}

QByteArray record(const QStringList &sourceFiles, const QStringList &settings, const QDir &from)
{
    QByteArray text;
    for (const QString &file : sourceFiles)
        text += sourceLine(file, from);
    for (const QString &line : settings)
        text += line.simplified().toUtf8() + '\n';
    return text;
}

QString recordFileName(const QString &output)
{
    const QFileInfo info(output);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(recordSuffix);
}

bool isCurrent(const QString &output, const QByteArray &record)
{
    if (record.isEmpty())
        return false;
    QFile kept(recordFileName(output));
    QFile file(output);
    if (!kept.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    return kept.readAll() == record + wholeDigest(file.readAll());
}

bool keep(const QString &output, const QByteArray &record)
{
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return keep(output, record, file.readAll());
}

bool keep(const QString &output, const QByteArray &record, const QByteArray &bytes)
{
    if (record.isEmpty())
        return false;
    const QString name = recordFileName(output);
    QDir().mkpath(QFileInfo(name).absolutePath());
    return fhWriteWholeFile(name, record + wholeDigest(bytes));
}

bool isSameContent(const QString &copy, const QString &source)
{
    const QFileInfo a(copy);
    const QFileInfo b(source);
    return a.isFile() && b.isFile() && a.size() == b.size() && sampledDigest(copy) == sampledDigest(source);
}

} // namespace FhOutputRecord
