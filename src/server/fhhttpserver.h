#pragma once
// FhHttpServer: one listening socket of the built-in preview server, plain or
// TLS. Accepted connections are served by FhWebClientThreads, which wait for
// the next connection instead of ending after one: starting a thread costs a
// scheduler wait on a busy machine that a waiting thread does not pay.
// The server keeps the prefix maps, the speed limit and its clock; connection
// threads read them through the locked accessors below. The request handlers
// live in a list that a restarted server takes over from its predecessor, so
// handlers stay registered for the life of the program. A retired server
// stops listening at once and deletes itself after its last connection.
// Every accepted connection costs descriptors (its socket, its thread's
// wake-up pipe), and the process has only so many: the servers of the
// process together take no more connections than the open-file limit
// allows beside a reserve for the windows and the exporter, and answer the
// ones past that at once with 503 (plain) or by closing them (TLS).

#include "fhconnectionbudget.h"
#include "fhspeedclock.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMimeDatabase>
#include <QMutex>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QWaitCondition>

#include <atomic>
#include <memory>

struct FhHttpHandlerList;
class FhHttpServerHandler;
class FhListenerWatch;
class FhWebClientThread;

// Ports of the live-reload WebSocket servers, shared by every web server the
// window has created so that a page is injected with the current port even
// while an older server finishes its last connections.
struct FhLiveReloadPorts
{
    std::atomic<int> plain{0};
    std::atomic<int> secure{0};
};

class FhHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit FhHttpServer(QObject *parent = nullptr);
    ~FhHttpServer() override;

    // Handlers, asked in the order they were added.
    void addHandler(FhHttpServerHandler *handler);
    // Waits until no connection is inside the handler any more.
    void removeHandler(FhHttpServerHandler *handler);
    QList<FhHttpServerHandler *> handlers() const;
    // This server takes over the handler list of another (a restart).
    void shareHandlersWith(const FhHttpServer *other);

    QMap<QString, QString> basePaths() const;
    QMap<QString, QString> packagePaths() const;
    void setBasePath(const QString &prefix, const QString &path);
    void setPackagePath(const QString &prefix, const QString &path);
    void clearPaths();

    const QMimeDatabase &mimeDatabase() const { return m_mime; }

    QSslCertificate certificate() const { return m_certificate; }
    QSslKey privateKey() const { return m_key; }
    // Why the TLS files are doubtful (a key others may read), or empty.
    QString tlsWarning() const { return m_tlsWarning; }
    // Folder the TLS pair is read from: "sslserver" in the first data folder.
    static QString sslFolder();

    void setLiveReloadPorts(std::shared_ptr<FhLiveReloadPorts> ports) { m_livePorts = std::move(ports); }
    int liveReloadPort() const;

    // Host names and addresses by which a browser may address this machine.
    bool isLocalHost(const QString &hostHeaderValue) const;

    // Throttle: under the clock's lock, how many bytes may go out now.
    qint64 takeAllowance(qint64 available);

    // Limits of a connection. Head: time and size for the request head;
    // io: how long a write may make no progress; maxConnections: threads at
    // most, further connections wait in the listen queue.
    int headTimeoutMs() const { return m_headTimeoutMs.load(); }
    int ioTimeoutMs() const { return m_ioTimeoutMs.load(); }
    void setTimeouts(int headMs, int ioMs);
    static constexpr qint64 maxHeadBytes = 64 * 1024;
    int maxConnections() const { return m_maxConnections.load(); }
    void setMaxConnections(int count);
    int activeConnections() const { return m_active.load(); }
    // Index pages carry the QR code of their address when the server is
    // reachable from other devices; whoever starts the server says so.
    bool showQr() const { return m_showQr.load(); }
    void setShowQr(bool show) { m_showQr.store(show); }
    // Descriptors a connection may cost, and those kept for the rest of the
    // program whatever the limit.
    static constexpr int descriptorsPerConnection = FhConnectionBudget::descriptorsPerConnection;
    static constexpr int reservedDescriptors = FhConnectionBudget::reservedDescriptors;
    // Connections all servers of the process (WebSocket ones too, see
    // FhConnectionBudget) may hold at once (served or
    // waiting for a thread) under an open-file limit: what the limit leaves
    // beside the reserve (a quarter of the limit when that is more), at
    // least 1.
    static int connectionCapFor(qint64 openFileLimit);
    // The same for the process's soft limit now.
    static int processConnectionCap();
    // Connections all servers of the process hold now.
    static int processConnections();
    // Raises the soft open-file limit to the hard one (at most
    // maxOpenFileLimit, since some children close every descriptor up to
    // the limit); returns the soft limit after, -1 when unknown.
    static constexpr qint64 maxOpenFileLimit = FhConnectionBudget::maxOpenFileLimit;
    static qint64 raiseOpenFileLimit();
    // Near the thread limit or the process's cap, a connection that has not
    // sent its head (or finished its TLS handshake) within crowdedHeadMs
    // gives its thread up, so that slow or idle peers cannot keep others
    // waiting.
    static constexpr int crowdedHeadMs = FhConnectionBudget::crowdedHeadMs;
    bool crowded() const;

    // QTcpServer's, with the connections then taken by the server's
    // FhListenerWatch (see there why not by the base).
    bool listen(const QHostAddress &address = QHostAddress::Any, quint16 port = 0);
    void close();
    // Stops listening and deletes the server once no connection is served.
    void retire();

    void emitLog(const QString &msg) { emit logMsg(msg); }

signals:
    void logMsg(QString msg);

public slots:
    void setUseSsl(bool v) { m_useSsl = v; }
    bool useSsl() const { return m_useSsl; }
    int speedLimit() const { return m_speedLimit.load(); }
    void setSpeedLimit(int v) { m_speedLimit.store(v); }

protected:
    void incomingConnection(qintptr descriptor) override;

private slots:
    void connectionEnded();

private:
    // Accepted connections on their way to a thread. idle: threads waiting
    // for one; stop: the server is being deleted.
    struct WorkQueue {
        QMutex lock;
        QWaitCondition ready;
        QList<qintptr> descriptors;
        // The peer each taken connection is counted under, until its
        // thread takes it (or the server goes), while it is still open.
        QHash<qintptr, QByteArray> peers;
        int idle = 0;
        bool stop = false;
    };
    // A thread waiting this long for a connection ends.
    static constexpr int idleThreadMs = 2000;
    friend class FhWebClientThread;

    void loadTlsPair();
    // Once no connection is left: returns the freed memory to the system.
    static void giveMemoryBack();
    void startThread(qintptr descriptor);
    // The connection's share of the process's cap is given back.
    // peer: as FhConnectionBudget::peerOf told it when it was taken.
    void releaseConnection(const QByteArray &peer);
    FhListenerWatch *m_watch = nullptr;
    QList<qintptr> m_waiting;
    WorkQueue m_work;
    QList<FhWebClientThread *> m_threads;
    std::shared_ptr<FhHttpHandlerList> m_handlers;

    mutable QReadWriteLock m_mapLock;
    QMap<QString, QString> m_basePaths;
    QMap<QString, QString> m_packagePaths;

    QMimeDatabase m_mime;
    QMutex m_clockLock;
    FhSpeedClock m_clock;
    std::atomic<int> m_speedLimit{0};
    bool m_useSsl = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QString m_tlsWarning;
    std::shared_ptr<FhLiveReloadPorts> m_livePorts;
    QSet<QString> m_localHosts;

    std::atomic<int> m_headTimeoutMs{30000};
    std::atomic<int> m_ioTimeoutMs{30000};
    std::atomic<int> m_maxConnections{1000};
    std::atomic<int> m_active{0};
    std::atomic<bool> m_showQr{false};
    std::atomic<int> m_waitingCount{0}; // m_waiting's size, for connection threads
    bool m_retired = false;
};
