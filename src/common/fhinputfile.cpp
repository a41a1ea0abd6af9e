#include "fhinputfile.h"

#include "fhnativepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FhInputFile {

QString refusal(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
        return QString(); // a resource is no file of the disk
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isFile())
        return QString();
    const char *kind = "it is not a regular file";
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(FhNativePath::bytes(path).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            kind = "it is a named pipe, not a regular file";
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            kind = "it is a device, not a regular file";
        else if (S_ISSOCK(status.st_mode))
            kind = "it is a socket, not a regular file";
    }
#endif
    return QCoreApplication::translate("FhInputFile", kind);
}

} // namespace FhInputFile
