// server_bench_websocket_turn [held...]
// What one turn of the live-reload server costs while it holds open
// WebSocket connections, as the window's own server does (plain, on
// 127.0.0.1, the open-file limit raised as at the program's start). For
// each count of held connections (default 0 256 1024 2048; one peer holds
// at most its most, so the clients come from 127.0.0.1, 127.0.0.2, ...)
// it prints:
//   turn-us       one idle turn of the event loop (nothing to do);
//   accept-us     a burst of 128 new clients, from their connects to all
//                 handshakes answered, per client;
//   connect-ms    the longest of those connects (a full kernel queue drops
//                 a client's first try: it comes again after a second);
//   ping-us       a ping on one held connection until its pong is read;
//   free-fd-us    one count of the free descriptors (done for each accept).

#include "fhconnectionbudget.h"
#include "fhhttpserver.h"
#include "fhwebsocket.h"
#include "fhwebsocketserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char handshake[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                         "Origin: http://127.0.0.1\r\n\r\n";

// Connects a client from 127.0.0.(1 + index / per peer most) and sends the
// handshake once connected; the connect's wait in ms goes to waitedMs. The
// server's loop turns meanwhile.
int connectClient(quint16 port, int index, double *waitedMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((127u << 24) + 1 + quint32(index / FhConnectionBudget::maxPerPeer));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QElapsedTimer timer;
    timer.start();
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) == 1)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > 10000) {
            ::close(fd);
            return -1;
        }
    }
    *waitedMs = std::max(*waitedMs, timer.nsecsElapsed() / 1e6);
    (void)::send(fd, handshake, sizeof handshake - 1, MSG_NOSIGNAL);
    return fd;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QByteArray(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {0, 256, 1024, 2048};
    FhHttpServer::raiseOpenFileLimit();
    FhWebSocketServer server(QStringLiteral("bench"), FhWebSocketServer::Mode::Plain);
    server.setOriginCheck([](const QString &) { return true; });
    server.setIdleTimeout(3600 * 1000);
    int opened = 0;
    QObject::connect(&server, &FhWebSocketServer::newConnection, &app, [&] {
        while (server.nextPendingConnection())
            ++opened;
    });
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "listen failed\n");
        return 1;
    }
    const quint16 port = server.serverPort();
    std::vector<int> clients;
    const auto openUntil = [&](int total, double *waitedMs) {
        const int from = int(clients.size());
        for (int i = from; i < total; ++i) {
            const int fd = connectClient(port, i, waitedMs);
            if (fd < 0)
                return false;
            clients.push_back(fd);
        }
        QElapsedTimer timer;
        timer.start();
        while (opened < total && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return opened >= total;
    };
    std::printf("held turn-us accept-us connect-ms ping-us free-fd-us\n");
    constexpr int burst = 128;
    for (const int held : counts) {
        double ignored = 0;
        if (!openUntil(held, &ignored)) {
            std::fprintf(stderr, "could not hold %d connections (%d open)\n", held, opened);
            return 1;
        }
        // Idle turns.
        constexpr int turns = 2000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double turnUs = timer.nsecsElapsed() / 1e3 / turns;
        // A burst of new clients.
        double connectMs = 0;
        timer.restart();
        if (!openUntil(held + burst, &connectMs)) {
            std::fprintf(stderr, "burst not answered at %d held\n", held);
            return 1;
        }
        const double acceptUs = timer.nsecsElapsed() / 1e3 / burst;
        // A ping on a held connection (the last of the burst), masked as a client's.
        const int fd = clients.back();
        char drain[4096];
        while (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
        }
        const unsigned char ping[] = {0x89, 0x80, 1, 2, 3, 4};
        constexpr int pings = 200;
        timer.restart();
        for (int i = 0; i < pings; ++i) {
            (void)::send(fd, ping, sizeof ping, MSG_NOSIGNAL);
            for (;;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0)
                    break;
            }
        }
        const double pingUs = timer.nsecsElapsed() / 1e3 / pings;
        constexpr int counts = 1000;
        timer.restart();
        for (int i = 0; i < counts; ++i)
            (void)FhConnectionBudget::freeDescriptors();
        const double freeUs = timer.nsecsElapsed() / 1e3 / counts;
        std::printf("%d %.1f %.1f %.1f %.1f %.2f\n", held, turnUs, acceptUs, connectMs, pingUs, freeUs);
        std::fflush(stdout);
        // Back to the held count: the burst goes.
        for (int i = 0; i < burst; ++i) {
            ::close(clients.back());
            clients.pop_back();
        }
        timer.restart();
        while (FhConnectionBudget::inUse() > int(clients.size()) && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        opened = int(clients.size());
    }
    for (const int fd : clients)
        ::close(fd);
    return 0;
}
