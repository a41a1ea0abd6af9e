#include "fhlistenerwatch.h"

#include "fhconnectionbudget.h"

#include <QTcpServer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

FhListenerWatch::FhListenerWatch(QTcpServer *listener, std::function<void(qintptr)> take,
                                 std::function<void(const QString &)> log, QObject *parent)
    : QObject(parent ? parent : listener)
    , m_listener(listener)
    , m_take(std::move(take))
    , m_log(std::move(log))
{
    // Set before the listener listens (each server makes its watch first).
    m_listener->setListenBacklogSize(listenBacklog);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &FhListenerWatch::retry);
}

void FhListenerWatch::listening()
{
    closing();
    m_listener->pauseAccepting();
    m_ready = new QSocketNotifier(m_listener->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_ready, &QSocketNotifier::activated, this, &FhListenerWatch::acceptReady);
    updateReadiness();
}

void FhListenerWatch::closing()
{
    delete m_ready;
    m_retry.stop();
}

void FhListenerWatch::hold()
{
    m_held = true;
    updateReadiness();
}

void FhListenerWatch::release()
{
    m_held = false;
    updateReadiness();
}

void FhListenerWatch::updateReadiness()
{
    if (m_ready)
        m_ready->setEnabled(!m_held && !m_paused);
}

void FhListenerWatch::acceptReady()
{
    const QPointer<QSocketNotifier> ready = m_ready;
    const int listening = ready ? int(ready->socket()) : -1;
    // Every connection the kernel holds now, held or not (the owner queues
    // them), until the descriptors run short.
    while (ready && !m_paused) {
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            m_take(descriptor);
            continue;
        }
        switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return; // none waits
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            outOfDescriptors();
            return;
        case EBADF:
        case EINVAL:
        case ENOTSOCK:
        case EOPNOTSUPP:
        case EFAULT:
            // No listening socket any more: nothing to wait for.
            ready->setEnabled(false);
            return;
        default:
            continue; // a client gone before it was taken, or the like
        }
    }
}

bool FhListenerWatch::admit(qintptr descriptor, bool plain, QByteArray *peer)
{
    // What a connection needs beside its socket (a thread and its event
    // loop's wake-up pipe, a served file) would take the descriptors the
    // program's own files need, or make the C library behind an event loop
    // abort the whole program: with too few to spare, the listener stops
    // as when the kernel had none for the accept.
    if (const qint64 free = FhConnectionBudget::freeDescriptors(); free >= 0 && free < resumeMargin) {
        refuse(descriptor, plain, false);
        outOfDescriptors();
        return false;
    }
    // Asked once: a peer gone meanwhile would not be told again.
    const QByteArray address = FhConnectionBudget::peerOf(descriptor);
    if (!FhConnectionBudget::take(m_account, address)) {
        refuse(descriptor, plain);
        return false;
    }
    if (peer)
        *peer = address;
    accepted();
    return true;
}

void FhListenerWatch::outOfDescriptors()
{
    if (!m_paused) {
        m_paused = true;
        m_log(QStringLiteral("No file descriptor is free: new connections on port %1 wait until one is")
                  .arg(m_listener->serverPort()));
    }
    updateReadiness();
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
    updateReadiness();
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
