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

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Every file below from, hidden ones too, copied below to with its
// permissions. Each folder is made once, and each file is copied by the
// system in place (QFile::copy writes a temporary file and renames it, which
// for a tour of hundreds of files was most of a console case's set-up).
inline bool copyTree(const QString &from, const QString &to)
{
    QString made;
    for (const QString &name : filesBelow(from)) {
        const QString target = to + QLatin1Char('/') + name;
        const QString folder = QFileInfo(target).absolutePath();
        if (folder != made) {
            if (!QDir().mkpath(folder))
                return false;
            made = folder;
        }
        const int in = ::open(QFile::encodeName(from + QLatin1Char('/') + name).constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return false;
        struct stat st {};
        bool copied = ::fstat(in, &st) == 0;
        const int out = copied ? ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                        st.st_mode & 07777)
                               : -1;
        copied = out >= 0 && ::fchmod(out, st.st_mode & 07777) == 0;
        // (Read and written where the system copies no range between these
        // two file systems.)
        bool inKernel = true;
        for (off_t left = st.st_size; copied && left > 0;) {
            ssize_t n = inKernel ? ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0) : -1;
            if (n < 0 && inKernel && left == st.st_size
                && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                inKernel = false;
            if (!inKernel) {
                char buffer[65536];
                n = ::read(in, buffer, sizeof buffer);
                copied = n > 0 && ::write(out, buffer, size_t(n)) == n;
            }
            copied = copied && n > 0;
            left -= n;
        }
        if (out >= 0)
            copied = ::close(out) == 0 && copied;
        ::close(in);
        if (!copied)
            return false;
    }
    return true;
}

} // namespace FhTest
