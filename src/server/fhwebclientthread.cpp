#include "fhwebclientthread.h"

#include "fhhttphandlerlist.h"
#include "fhhttprequest.h"
#include "fhhttprequesthead.h"
#include "fhhttpserver.h"
#include "fhhttpserverhandler.h"
#include "fhservedorigin.h"
#include "fhserverpages.h"
#include "fhstaticserving.h"
#include "fhwaitcondition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <pthread.h>
#include <csignal>
#include <unistd.h>

namespace {

// A complete plain-text answer whose body is the status line's code and reason.
QByteArray textAnswer(int code, const char *reason, const QByteArray &extraLines = QByteArray())
{
    const QByteArray status = QByteArray::number(code) + ' ' + reason;
    const QByteArray body = status + '\n';
    return "HTTP/1.1 " + status + "\r\n" + extraLines + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
         + "Connection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\nContent-Length: "
         + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

FhWebClientThread::FhWebClientThread(FhHttpServer *server)
    : m_server(server)
{
}

FhWebClientThread::~FhWebClientThread() = default;

void FhWebClientThread::run()
{
    // A peer that goes away mid-answer makes sendfile fail with EPIPE
    // instead of ending the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    FhHttpServer::WorkQueue &work = m_server->m_work;
    for (;;) {
        qintptr descriptor = -1;
        QByteArray peer;
        {
            QMutexLocker lock(&work.lock);
            ++work.idle;
            while (work.descriptors.isEmpty() && !work.stop) {
                if (!FhWaitCondition::wait(work.ready, &work.lock, FhHttpServer::idleThreadMs) && work.descriptors.isEmpty())
                    break;
            }
            --work.idle;
            // Idle for long enough, or the server is going (it closes what
            // is still queued).
            if (work.stop || work.descriptors.isEmpty())
                return;
            descriptor = work.descriptors.takeFirst();
            peer = work.peers.take(descriptor);
        }
        try {
            serve(descriptor);
        } catch (...) {
            qWarning("fhwebserver thread: exception");
        }
        // Objects the connection left for later deletion go now: this
        // thread runs no event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Given back here, not in connectionEnded: a server being deleted
        // never sees that call.
        m_server->releaseConnection(peer);
        QMetaObject::invokeMethod(m_server, &FhHttpServer::connectionEnded, Qt::QueuedConnection);
    }
}

bool FhWebClientThread::waitInSlices(QTcpSocket *socket, const QElapsedTimer &started, const std::function<bool()> &done,
                                    const std::function<bool(int)> &wait)
{
    // Waits are cut into slices so that a server that has become crowded
    // meanwhile takes the thread back.
    constexpr int sliceMs = 500;
    const int headTimeout = m_server->headTimeoutMs();
    while (!done()) {
        const qint64 left = headTimeout - started.elapsed();
        if (left <= 0 || socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (m_server->crowded() && started.elapsed() >= FhHttpServer::crowdedHeadMs)
            return false;
        QElapsedTimer slice;
        slice.start();
        const int ms = int(qMin<qint64>(left, sliceMs));
        if (!wait(ms) && !done() && slice.elapsed() < ms / 2)
            return false; // not a timeout: the peer failed or went away
    }
    return true;
}

void FhWebClientThread::serve(qintptr descriptor)
{
    const int ioTimeout = m_server->ioTimeoutMs();
    // The head's time counts from the accepted connection, the TLS
    // handshake included.
    QElapsedTimer started;
    started.start();
    std::unique_ptr<QTcpSocket> socket;
    if (m_server->useSsl()) {
        auto ssl = std::make_unique<QSslSocket>();
        ssl->setLocalCertificate(m_server->certificate());
        ssl->setPrivateKey(m_server->privateKey());
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->ignoreSslErrors({QSslError(QSslError::SelfSignedCertificate, m_server->certificate())});
        QObject::connect(ssl.get(), &QSslSocket::sslErrors, [](const QList<QSslError> &errors) {
            for (const QSslError &error : errors)
                qDebug() << "fhwebserver TLS:" << error.errorString();
        });
        if (!ssl->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(int(descriptor));
            return;
        }
        ssl->startServerEncryption();
        if (!waitInSlices(ssl.get(), started, [&ssl] { return ssl->isEncrypted(); },
                          [&ssl](int ms) { return ssl->waitForEncrypted(ms); })) {
            // Without encryption there is nobody to answer: the connection ends.
            qDebug() << "fhwebserver TLS handshake failed:" << ssl->errorString() << ssl->sslHandshakeErrors();
            ssl->abort();
            return;
        }
        socket = std::move(ssl);
    } else {
        socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(int(descriptor));
            return;
        }
    }
    m_socket = socket.get();
    // Answers are written in a few large pieces after a small head; without
    // this the head's packet would hold the rest back until it is acknowledged.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    // The head: complete within the head timeout and the size limit (or
    // answered 431), or the connection is closed unanswered. A peer that
    // closes ends it at once.
    FhHttpRequestHead head;
    qint64 headBytes = 0;
    bool usable = true;
    // Lines are read into one buffer per connection: the QByteArray form of
    // readLine reserves twice the limit for every line, which is large enough
    // to be mapped and unmapped each time, and every unmapping stops all
    // other threads of the process for a TLB flush.
    QByteArray lineBuffer(FhHttpServer::maxHeadBytes + 2, Qt::Uninitialized);
    while (!head.complete()) {
        while (!head.complete() && socket->canReadLine() && headBytes < FhHttpServer::maxHeadBytes) {
            // A line longer than what is left of the limit comes back cut,
            // without its line end, and fills the limit (readLine reads one
            // byte less than it is given room for).
            const qint64 got = socket->readLine(lineBuffer.data(), FhHttpServer::maxHeadBytes - headBytes + 1);
            const QByteArray line(lineBuffer.constData(), qMax<qint64>(got, 0));
            headBytes += line.size();
            if (!line.endsWith('\n'))
                break;
            head.addLine(line);
        }
        if (head.complete())
            break;
        if (headBytes >= FhHttpServer::maxHeadBytes
            || headBytes + socket->bytesAvailable() > FhHttpServer::maxHeadBytes) {
            head.refusal = 431;
            break;
        }
        const qint64 before = socket->bytesAvailable();
        QTcpSocket *raw = socket.get();
        if (!waitInSlices(raw, started, [raw, before] { return raw->bytesAvailable() > before; },
                          [raw](int ms) { return raw->waitForReadyRead(ms); })) {
            usable = false;
            break;
        }
    }
    const qint64 contentLength = head.contentLength;

    if (usable && head.refusal != 0) {
        const bool tooLarge = head.refusal == 431;
        m_server->emitLog(socket->peerAddress().toString()
                          + (tooLarge ? QLatin1String(" - request head too large") : QLatin1String(" - bad request head")));
        socket->write(tooLarge ? textAnswer(431, "Request Header Fields Too Large") : textAnswer(400, "Bad Request"));
    } else if (usable && head.method.isEmpty() && !head.otherMethod.isEmpty()) {
        m_server->emitLog(socket->peerAddress().toString() + QLatin1String(" - ")
                          + QString::fromLatin1(head.otherMethod) + QLatin1String(" not allowed"));
        socket->write(textAnswer(405, "Method Not Allowed", "Allow: GET, HEAD\r\n"));
    } else if (usable && !head.method.isEmpty()) {
        const bool local = FhHttpRequest::isLoopbackPeer(socket->peerAddress());
        // The handlers (sign-in callbacks, the help's redirect) answer on the
        // server's own host, never on a folder's origin, whose pages would
        // read what they say.
        const bool handlersAnswer =
            FhServedOrigin::siteOf(FhHttpRequest::hostOfHostHeader(head.host)).kind != FhServedOrigin::SiteKind::Folder;
        if (!head.host.isEmpty() && !m_server->isLocalHost(head.host)) {
            // Pages of other sites reach this server through a name that
            // is not this machine's: they get nothing.
            m_server->emitLog(socket->peerAddress().toString() + QLatin1String(" - ") + head.method
                              + QLatin1Char(' ') + head.path + QLatin1String(" refused for host ") + head.host);
            socket->write("HTTP/1.0 403 Forbidden\r\nConnection: close\r\n"
                          + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                          + "Content-Type: text/plain; charset=\"utf-8\"\r\n\r\n403 Forbidden\n");
        } else if (head.method == QLatin1String("POST")) {
            QByteArray body = socket->readAll();
            // Small bodies still on their way are waited for; the head's
            // deadline bounds the wait.
            while (contentLength > body.size() && contentLength <= FhHttpServer::maxHeadBytes
                   && started.elapsed() < m_server->headTimeoutMs()
                   && socket->waitForReadyRead(int(m_server->headTimeoutMs() - started.elapsed())))
                body += socket->readAll();
            const QMap<QString, QString> params = FhHttpRequest::parseFormBody(body);
            bool handled = false;
            if (local && handlersAnswer) {
                QReadLocker lock(&m_server->m_handlers->lock);
                for (FhHttpServerHandler *handler : m_server->m_handlers->list) {
                    if (handler->handlePost(socket.get(), head.path, params)) {
                        handled = true;
                        break;
                    }
                }
            }
            if (!handled) {
                m_server->emitLog(socket->peerAddress().toString() + QLatin1String(" - POST ") + head.path
                                  + QLatin1String(" not found"));
                socket->write("HTTP/1.0 404 Not Found\r\nConnection: close\r\n"
                              + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                              + "Content-Type: text/html; charset=\"utf-8\"\r\n\r\nFile not found: "
                              + FhServerPages::escapeHtml(head.path).toUtf8() + "\n");
            }
        } else {
            bool handled = false;
            if (local && handlersAnswer) {
                QReadLocker lock(&m_server->m_handlers->lock);
                for (FhHttpServerHandler *handler : m_server->m_handlers->list) {
                    if (handler->handleGet(socket.get(), head.path, head.params)) {
                        handled = true;
                        break;
                    }
                }
            }
            if (!handled)
                FhStaticServing(m_server, socket.get()).serveStatic(head, local);
        }
    }

    // Closing: what is still unsent goes out first, within the io timeout.
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState && !socket->waitForDisconnected(ioTimeout))
        socket->abort();
    socket->close();
}
