#include "fhconnectionbudget.h"

#include <QTcpServer>

#include <atomic>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FhConnectionBudget {

namespace {
std::atomic<int> g_inUse{0};
} // namespace

qint64 softOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}

int capFor(qint64 openFileLimit)
{
    if (openFileLimit < 0)
        openFileLimit = maxOpenFileLimit;
    const qint64 reserve = qMax<qint64>(reservedDescriptors, openFileLimit / 4);
    return int(qBound(qint64(1), (openFileLimit - reserve) / descriptorsPerConnection, qint64(1) << 20));
}

int cap()
{
    return capFor(softOpenFileLimit());
}

int inUse()
{
    return g_inUse.load();
}

bool take()
{
    if (++g_inUse > cap()) {
        --g_inUse;
        return false;
    }
    return true;
}

void release()
{
    --g_inUse;
}

qint64 freeDescriptors()
{
    const qint64 limit = softOpenFileLimit();
    if (limit < 0)
        return -1;
    // Every entry counts, sockets too (their links lead nowhere on disk);
    // the listing's own descriptor is one of them.
    DIR *open = ::opendir("/proc/self/fd");
    if (!open)
        return -1;
    qint64 count = 0;
    while (const dirent *entry = ::readdir(open)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(open);
    return limit - (count - 1);
}

} // namespace FhConnectionBudget

FhListenerWatch::FhListenerWatch(QTcpServer *listener, std::function<void(const QString &)> log,
                                 std::function<bool()> mayResume, QObject *parent)
    : QObject(parent ? parent : listener)
    , m_listener(listener)
    , m_log(std::move(log))
    , m_mayResume(std::move(mayResume))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &FhListenerWatch::retry);
    // The base stops accepting when accept() fails for want of descriptors
    // and never starts again by itself.
    connect(listener, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        // A connection its client gave up before it was taken, or the like,
        // with descriptors to spare: the next one is taken as ever.
        const qint64 free = FhConnectionBudget::freeDescriptors();
        if (error == QAbstractSocket::SocketResourceError && (free < 0 || free < resumeMargin))
            outOfDescriptors();
        else
            m_listener->resumeAccepting();
    });
}

void FhListenerWatch::outOfDescriptors()
{
    m_listener->pauseAccepting();
    if (!m_paused) {
        m_paused = true;
        m_log(QStringLiteral("No file descriptor is free: new connections on port %1 wait until one is")
                  .arg(m_listener->serverPort()));
    }
    m_retry.start();
}

void FhListenerWatch::retry()
{
    const qint64 free = FhConnectionBudget::freeDescriptors();
    if (free >= 0 && free < resumeMargin) {
        m_retry.start();
        return;
    }
    if (m_paused) {
        m_paused = false;
        m_log(QStringLiteral("File descriptors are free again: connections on port %1 are taken")
                  .arg(m_listener->serverPort()));
    }
    if (!m_mayResume || m_mayResume())
        m_listener->resumeAccepting();
}

void FhListenerWatch::refuse(qintptr descriptor, bool plain, bool overBudget)
{
    if (overBudget && !m_refusing) {
        m_refusing = true;
        m_log(QStringLiteral("Connections refused: the program serves %1 at once, the most its open-file limit "
                             "allows")
                  .arg(FhConnectionBudget::cap()));
    }
    // A plain client learns to come back later; a TLS client could not read
    // the answer. The socket's buffer takes it at once or not at all.
    if (plain) {
        static const char answer[] = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\n"
                                     "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Length: 24\r\n\r\n"
                                     "503 Service Unavailable\n";
        (void)::send(int(descriptor), answer, sizeof answer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    ::close(int(descriptor));
}

void FhListenerWatch::accepted()
{
    if (m_refusing) {
        m_refusing = false;
        m_log(QStringLiteral("Connections are taken again"));
    }
}
