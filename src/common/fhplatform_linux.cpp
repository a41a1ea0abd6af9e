#include "fhplatform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <sys/resource.h>
#include <unistd.h>

namespace {
std::atomic<int> g_awakeRequests{0};

// The user's folder of a kind: the one the XDG variable names, else one
// below HOME. A HOME that is unset or empty (which Qt reads as "/"),
// relative or not there (which the callers' mkpath would make) is no home:
// nothing of the user's may land at "/" or make a home up.
bool hasUserFolder(const char *xdgVariable)
{
    const QString named = qEnvironmentVariable(xdgVariable);
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return true;
    const QString home = qEnvironmentVariable("HOME");
    return !home.isEmpty() && QDir::isAbsolutePath(home) && QFileInfo(home).isDir();
}
} // namespace

namespace FhPlatform {

void requestSystemAwake()
{
    // Linux desktops have no one-shot "reset the idle timer" request; their
    // inhibitors are held locks, which would outlive the work that asked.
    // Counting keeps the throttle observable.
    g_awakeRequests.fetch_add(1, std::memory_order_relaxed);
}

int systemAwakeRequests()
{
    return g_awakeRequests.load(std::memory_order_relaxed);
}

bool hasUserConfigFolder()
{
    return hasUserFolder("XDG_CONFIG_HOME");
}

QString applicationDataPath()
{
    if (!hasUserFolder("XDG_DATA_HOME"))
        return QString();
    // The per-user data folder (XDG data home) plays the part of the roaming
    // application data; it is not created here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

quint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize);
}

void openFolder(const QString &folder)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QDesktopServices::openUrl(url);
        return;
    }
    // Console runs have no GUI services; the desktop's opener is the
    // equivalent. The path is one argument, never a shell text.
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

int usableThreadCount(int reported)
{
    const int count = reported < 1 ? 1 : reported;
    // Every worker thread holds descriptors of its own (its event
    // dispatcher's wakeup, the files it reads and writes): under a low limit
    // on open files the process runs as many as its descriptors carry, so
    // that no thread fails to start half way through a run.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return count;
    const qint64 carried = (qint64(limit.rlim_cur) - descriptorsOfTheProcess) / descriptorsPerThread;
    return int(std::clamp<qint64>(carried, 1, count));
}

} // namespace FhPlatform
