#include "fhsavefile.h"

#include "fhnativepath.h"
#include "fhutf8blocks.h"
#include "fhwritejournal.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<void(const QString &)> &writeProbe()
{
    static std::function<void(const QString &)> probe;
    return probe;
}

void probeWrite(const QString &path)
{
    if (const std::function<void(const QString &)> &probe = writeProbe())
        probe(path);
}

// The last failed write of this thread: its path and the system's reason.
thread_local QString t_failedPath;
thread_local QString t_failedReason;

bool noteFailure(const QString &path, const QString &reason)
{
    t_failedPath = QFileInfo(path).absoluteFilePath();
    t_failedReason = reason;
    return false;
}

} // namespace

void fhSetWriteProbe(std::function<void(const QString &path)> probe)
{
    writeProbe() = std::move(probe);
}

qint64 FhSaveFile::writeData(const char *data, qint64 len)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len && m_shortWrite.isEmpty()) {
        // Qt's write loop stops at the call the disk refused; its reason is
        // that call's.
        const int code = errno;
        m_shortWrite = code != 0 ? qt_error_string(code) : QSaveFile::errorString();
    }
    return written;
}

bool FhSaveFile::open(OpenMode mode)
{
    if (QSaveFile::open(mode))
        return true;
    // Qt's "not writable" of an existing file carries no reason (a folder
    // in its place is said as such): the file is opened for writing, not
    // truncated (nothing of it changes), and the system says why it may not
    // be written.
    errno = 0;
    if (QFileInfo(fileName()).isFile()) {
        const int fd = ::open(FhNativePath::bytes(fileName()).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        else if (errno != 0)
            setErrorString(QStringLiteral("%1 (%2)").arg(errorString(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    return false;
}

bool FhSaveFile::commit()
{
    if (!isOpen())
        return false;
    probeWrite(fileName());
    // The flush must see the buffer before QSaveFile::commit() does: its own
    // flush result is lost inside close().
    if (!flush() || error() != QFileDevice::NoError || !m_shortWrite.isEmpty()) {
        const QString reason = m_shortWrite.isEmpty() ? errorString() : m_shortWrite;
        cancelWriting();
        QSaveFile::commit(); // drops the temporary file, returns false
        setErrorString(reason);
        return false;
    }
    return QSaveFile::commit();
}

bool fhWriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return fhWriteWholeFile(path, bytes, nullptr);
}

namespace {

// The one road of a whole new file: the journal keeps the old one first,
// put writes the content, and any failure leaves the target as it was.
bool writeWhole(const QString &path, QString *reason, const std::function<bool(QSaveFile &)> &put)
{
    if (!FhWriteJournal::aboutToChange(path)) {
        if (reason) {
            const FhWriteJournal *journal = FhWriteJournal::active();
            *reason = journal ? journal->failure() : QString();
        }
        return false;
    }
    FhSaveFile file(path);
    // The file's own reason is taken before cancelling replaces it; where
    // Qt lost the system's (a write cut short by a file-size limit), the
    // system's own.
    int systemError = 0;
    const auto failed = [&] {
        const QString why = systemError != 0
                                ? QString::fromLocal8Bit(std::strerror(systemError))
                                : file.errorString();
        if (reason)
            *reason = why;
        return noteFailure(path, why);
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    errno = 0;
    if (!put(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        systemError = errno;
        failed();
        file.cancelWriting();
        file.QSaveFile::commit(); // drops the temporary file
        return false;
    }
    return file.commit() || failed();
}

} // namespace

bool fhWriteWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    return writeWhole(path, reason, [&](QSaveFile &file) { return file.write(bytes) == bytes.size(); });
}

bool fhWriteWholeText(const QString &path, QStringView text, QString *reason)
{
    return writeWhole(path, reason, [&](QSaveFile &file) {
        return fhForEachUtf8Block(text, [&](const QByteArray &bytes) { return file.write(bytes) == bytes.size(); });
    });
}

bool fhSaveImage(const QImage &image, const QString &path, const char *format, int quality, QString *reason)
{
    const QByteArray suffix = format ? QByteArray(format) : QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, suffix);
    writer.setQuality(quality);
    if (image.isNull() || !writer.write(image)) {
        if (reason)
            *reason = image.isNull() ? QStringLiteral("The picture is empty.") : writer.errorString();
        return false;
    }
    return fhWriteWholeFile(path, bytes, reason);
}

bool fhReplaceFileUnsynced(const QString &path, const QByteArray &bytes)
{
    if (!FhWriteJournal::aboutToChange(path))
        return false;
    probeWrite(path);
    // A name of this process's own beside the target; a stale one left by an
    // earlier crash is passed over. (A plain new file, so it gets the
    // permissions any new file of the user gets.)
    static std::atomic<quint64> counter{0};
    QFile file;
    QString openError;
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        file.setFileName(QStringLiteral("%1.%2.part").arg(path).arg(counter.fetch_add(1)));
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a name taken is worth another: the disk's reason (out of
            // room, out of inodes) is the one to say.
            const bool taken = errno == EEXIST;
            openError = file.errorString();
            file.unsetError();
            if (!taken)
                break;
        }
    }
    if (!file.isOpen())
        return noteFailure(path, openError);
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    // Qt's own text loses the system's reason of a write cut short.
    const QString why = !written && errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    file.close();
    std::error_code error;
    if (written && file.error() == QFileDevice::NoError)
        std::filesystem::rename(FhNativePath::path(file.fileName()), FhNativePath::path(path), error);
    if (!written || file.error() != QFileDevice::NoError || error) {
        file.remove();
        return noteFailure(path, error ? QString::fromLocal8Bit(error.message()) : why);
    }
    return true;
}

QString fhWriteFailureOf(const QString &path)
{
    return t_failedPath == QFileInfo(path).absoluteFilePath() ? t_failedReason : QString();
}
