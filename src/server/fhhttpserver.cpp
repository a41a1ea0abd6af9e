#include "fhhttpserver.h"

#include "fhsystem.h"
#include "fhhttphandlerlist.h"
#include "fhhttprequest.h"
#include "fhinputfile.h"
#include "fhlistenerwatch.h"
#include "fhhttpserverhandler.h"
#include "fhwebclientthread.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

FhHttpServer::FhHttpServer(QObject *parent)
    : QTcpServer(parent)
    , m_handlers(std::make_shared<FhHttpHandlerList>())
    , m_livePorts(std::make_shared<FhLiveReloadPorts>())
{
    m_watch = new FhListenerWatch(
        this, [this](qintptr descriptor) { incomingConnection(descriptor); },
        [this](const QString &line) { emit logMsg(line); });
    loadTlsPair();
    m_localHosts = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    const QString hostName = QHostInfo::localHostName().toLower();
    if (!hostName.isEmpty()) {
        m_localHosts.insert(hostName);
        m_localHosts.insert(hostName + QStringLiteral(".local"));
    }
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        QHostAddress plain = address;
        plain.setScopeId(QString());
        m_localHosts.insert(plain.toString().toLower());
    }
}

FhHttpServer::~FhHttpServer()
{
    {
        QMutexLocker lock(&m_work.lock);
        m_work.stop = true;
        m_work.ready.wakeAll();
    }
    // Waiting threads leave at once; a thread still serving ends within its
    // timeouts. Connections no thread took are closed unanswered.
    for (FhWebClientThread *thread : std::as_const(m_threads)) {
        thread->disconnect(this);
        thread->wait();
        delete thread;
    }
    for (qintptr descriptor : std::as_const(m_work.descriptors)) {
        releaseConnection(m_work.peers.take(descriptor));
        ::close(int(descriptor));
    }
    for (qintptr descriptor : std::as_const(m_waiting)) {
        releaseConnection(m_work.peers.take(descriptor));
        ::close(int(descriptor));
    }
}

bool FhHttpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!QTcpServer::listen(address, port))
        return false;
    m_watch->listening();
    return true;
}

void FhHttpServer::close()
{
    m_watch->closing();
    QTcpServer::close();
}

int FhHttpServer::connectionCapFor(qint64 openFileLimit)
{
    return FhConnectionBudget::capFor(openFileLimit);
}

int FhHttpServer::processConnectionCap()
{
    return FhConnectionBudget::cap();
}

int FhHttpServer::processConnections()
{
    return FhConnectionBudget::inUse();
}

void FhHttpServer::releaseConnection(const QByteArray &peer)
{
    FhConnectionBudget::release(m_watch->account(), peer);
}

qint64 FhHttpServer::raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? rlim_t(maxOpenFileLimit)
                                                          : qMin(limit.rlim_max, rlim_t(maxOpenFileLimit));
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return FhConnectionBudget::softOpenFileLimit();
}

void FhHttpServer::addHandler(FhHttpServerHandler *handler)
{
    QWriteLocker lock(&m_handlers->lock);
    if (handler && !m_handlers->list.contains(handler)) {
        m_handlers->list.append(handler);
        handler->joinChain();
    }
}

void FhHttpServer::removeHandler(FhHttpServerHandler *handler)
{
    QWriteLocker lock(&m_handlers->lock);
    if (handler && m_handlers->list.removeAll(handler) > 0)
        handler->leaveChain();
}

QList<FhHttpServerHandler *> FhHttpServer::handlers() const
{
    QReadLocker lock(&m_handlers->lock);
    return m_handlers->list;
}

void FhHttpServer::shareHandlersWith(const FhHttpServer *other)
{
    if (other)
        m_handlers = other->m_handlers;
}

QMap<QString, QString> FhHttpServer::basePaths() const
{
    QReadLocker lock(&m_mapLock);
    return m_basePaths;
}

QMap<QString, QString> FhHttpServer::packagePaths() const
{
    QReadLocker lock(&m_mapLock);
    return m_packagePaths;
}

void FhHttpServer::setBasePath(const QString &prefix, const QString &path)
{
    QWriteLocker lock(&m_mapLock);
    m_basePaths.insert(prefix, path);
}

void FhHttpServer::setPackagePath(const QString &prefix, const QString &path)
{
    QWriteLocker lock(&m_mapLock);
    m_packagePaths.insert(prefix, path);
}

void FhHttpServer::clearPaths()
{
    QWriteLocker lock(&m_mapLock);
    m_basePaths.clear();
    m_packagePaths.clear();
}

QString FhHttpServer::sslFolder()
{
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
        const QString candidate = QDir(dir).filePath(QStringLiteral("sslserver"));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QString();
}

void FhHttpServer::loadTlsPair()
{
    const QString folder = sslFolder();
    if (folder.isEmpty())
        return;
    // The pair is read as files of its kind, whole and within its cap: a
    // pipe or device put in its place would hold the server's start for good.
    // A missing file is no warning: the server then serves plain HTTP only.
    const auto readPem = [this](const QString &path, QByteArray *bytes) {
        QString why;
        if (FhInputFile::read(path, FhInputFile::Kind::Certificate, bytes, &why))
            return true;
        if (QFileInfo::exists(path))
            m_tlsWarning = FhInputFile::sentence(path, why);
        return false;
    };
    const QString certPath = QDir(folder).filePath(QStringLiteral("cert.pem"));
    if (QByteArray pem; readPem(certPath, &pem))
        m_certificate = QSslCertificate(pem, QSsl::Pem);
    const QString keyPath = QDir(folder).filePath(QStringLiteral("key.pem"));
    if (QByteArray pem; readPem(keyPath, &pem)) {
        m_key = QSslKey(pem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
        const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (QFileInfo(keyPath).permissions() & open)
            m_tlsWarning = QStringLiteral("Warning: the private key %1 can be read by other users").arg(keyPath);
    }
}

int FhHttpServer::liveReloadPort() const
{
    return m_useSsl ? m_livePorts->secure.load() : m_livePorts->plain.load();
}

bool FhHttpServer::isLocalHost(const QString &hostHeaderValue) const
{
    const QString host = FhHttpRequest::hostOfHostHeader(hostHeaderValue);
    // Every name below "localhost" is this machine (RFC 6761): the served
    // folders' origins.
    if (m_localHosts.contains(host) || host.endsWith(QLatin1String(".localhost")))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && FhHttpRequest::isLoopbackPeer(address);
}

qint64 FhHttpServer::takeAllowance(qint64 available)
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const qint64 limit = qint64(m_speedLimit.load()) * 1000;
    QMutexLocker lock(&m_clockLock);
    return m_clock.take(clock.nsecsElapsed() / 1000, available, limit);
}

void FhHttpServer::setTimeouts(int headMs, int ioMs)
{
    m_headTimeoutMs.store(headMs);
    m_ioTimeoutMs.store(ioMs);
}

void FhHttpServer::setMaxConnections(int count)
{
    m_maxConnections = qMax(1, count);
}

bool FhHttpServer::crowded() const
{
    const int limit = m_maxConnections.load();
    if (m_active.load() + m_waitingCount.load() >= limit - qMax(1, limit / 10))
        return true;
    // Near the process's cap too: silent peers must not hold all it allows.
    return FhConnectionBudget::crowded();
}

void FhHttpServer::incomingConnection(qintptr descriptor)
{
    // The watch's accept loop takes every connection the kernel holds,
    // held or not: past the process's cap, or with too few descriptors to
    // spare (a new thread needs its event loop's wake-up pipe: without it
    // the C library behind the event loop aborts the whole program), they
    // are refused here, before a thread or a queue costs descriptors the
    // windows need; the latter stops the listener until they are free.
    QByteArray peer;
    if (!m_watch->admit(descriptor, !m_useSsl, &peer))
        return;
    {
        QMutexLocker lock(&m_work.lock);
        m_work.peers.insert(descriptor, peer);
    }
    // Those beyond the thread cap wait here for a free thread.
    if (m_active >= m_maxConnections) {
        m_waiting.append(descriptor);
        m_waitingCount = int(m_waiting.size());
        m_watch->hold();
        return;
    }
    startThread(descriptor);
}

void FhHttpServer::startThread(qintptr descriptor)
{
    ++m_active;
    if (m_active >= m_maxConnections)
        m_watch->hold();
    {
        QMutexLocker lock(&m_work.lock);
        m_work.descriptors.append(descriptor);
        // Every queued connection has a waiting thread to take it, or a new
        // thread comes; threads never outnumber the connections served.
        if (m_work.idle >= m_work.descriptors.size()) {
            m_work.ready.wakeOne();
            return;
        }
    }
    auto *thread = new FhWebClientThread(this);
    m_threads.append(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        m_threads.removeOne(thread);
        thread->deleteLater();
    });
    // Blocking reads of one connection need little stack.
    thread->setStackSize(512 * 1024);
    thread->start(QThread::InheritPriority);
}

void FhHttpServer::connectionEnded()
{
    --m_active;
    if (!m_waiting.isEmpty()) {
        const qintptr next = m_waiting.takeFirst();
        m_waitingCount = int(m_waiting.size());
        startThread(next);
        return;
    }
    if (m_active == 0)
        giveMemoryBack();
    if (m_retired) {
        if (m_active == 0)
            deleteLater();
        return;
    }
    if (m_active < m_maxConnections)
        m_watch->release();
}

void FhHttpServer::giveMemoryBack()
{
    // Connection threads allocate from arenas of their own, which the C
    // library keeps after the threads are gone: hundreds of stalled clients
    // would leave their buffers' worth of memory behind for good.
    giveFreedMemoryBack();
}

void FhHttpServer::retire()
{
    if (m_retired)
        return;
    m_retired = true;
    close();
    setParent(nullptr);
    if (m_active == 0)
        deleteLater();
}
