#pragma once
// Committing a QSaveFile only when every byte reached the disk. QSaveFile's
// commit() flushes its write buffer while closing but ignores a failure of
// that flush (a full disk, a file-size limit): the cut-off file would replace
// the target and count as written. Every writer of the program commits here.

#include <QSaveFile>

class QImage;
#include <QStringView>
#include <functional>

// The program's one save file. commit() flushes first and, on any write
// error or any write the disk took only in part (Qt reports a short write
// without an error), drops the temporary file: the target stays as it was
// and the result is false, with errorString() keeping the disk's reason.
class FhSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;
    // As QSaveFile's, but a target that may not be replaced is refused with
    // the system's reason ("Operation not permitted" for an immutable file),
    // not only as "not writable".
    bool open(OpenMode mode) override;
    bool commit();

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    QString m_shortWrite; // the reason of the first write cut short
};

// Writes bytes as the whole new content of path through a QSaveFile: true
// only when every byte reached the disk; otherwise the old file stays.
bool fhWriteWholeFile(const QString &path, const QByteArray &bytes);
// The same, telling why on failure (the file's error, or the write
// journal's when it could not keep the old file).
bool fhWriteWholeFile(const QString &path, const QByteArray &bytes, QString *reason);
// The same for a text, written as UTF-8 a block at a time: a large text is
// not held a second time, converted whole.
bool fhWriteWholeText(const QString &path, QStringView text, QString *reason = nullptr);

// An image encoded in format (null: by path's suffix) at quality (-1: the
// format's default) and written whole the same way: a failed encoding or
// write keeps the old file, with the reason told. QImage::save() writes the
// target in place, so a cut write leaves a broken picture under its name.
bool fhSaveImage(const QImage &image, const QString &path, const char *format = nullptr, int quality = -1,
                 QString *reason = nullptr);

// The same for a file that a run rewrites whenever it did not end (tiles of
// an output whose folder is marked incomplete until the last is in): written
// beside path and renamed over it, so a failed write still keeps the old
// file, but without waiting for the disk to hold it, which for thousands of
// small files costs more than writing them.
bool fhReplaceFileUnsynced(const QString &path, const QByteArray &bytes);

// Why the last write of path on this thread through the writers above
// failed, in the system's words ("File too large" under a file-size limit,
// which a probe of the folder does not find); empty when it did not fail.
QString fhWriteFailureOf(const QString &path);

// A seam for tests: called with each path just before a writer above puts
// its bytes there, so that a test can stand in for a writer that throws.
// Unset, nothing is called. Set it while no run is going.
void fhSetWriteProbe(std::function<void(const QString &path)> probe);
