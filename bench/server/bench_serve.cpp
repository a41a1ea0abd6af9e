// server_bench_serve <folder> <port> [speedLimit kByte/s] [--tls]
// Serves the folder under the prefix "b" on 127.0.0.1 with the built-in
// server until killed; prints "ready" once listening. On SIGTERM prints
// "peak-rss-kib N" and leaves. --tls: serves over TLS with the pair in
// "sslserver" of the data folder ($XDG_DATA_HOME/HalvoraBench/server_bench_serve).

#include "fhhttpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

static int signalPipe[2];

static void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("server_bench_serve"));
    QStringList args = app.arguments();
    const bool tls = args.removeAll(QStringLiteral("--tls")) > 0;
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: server_bench_serve <folder> <port> [speedLimit] [--tls]\n");
        return 2;
    }
    // As the program does at its start.
    FhHttpServer::raiseOpenFileLimit();
    FhHttpServer server;
    server.setUseSsl(tls);
    if (tls && server.certificate().isNull()) {
        std::fprintf(stderr, "no TLS pair in %s\n", qPrintable(FhHttpServer::sslFolder()));
        return 1;
    }
    server.setBasePath(QStringLiteral("b"), QDir(args.at(1)).canonicalPath());
    if (args.size() > 3)
        server.setSpeedLimit(args.at(3).toInt());
    if (!server.listen(QHostAddress::LocalHost, quint16(args.at(2).toInt()))) {
        std::fprintf(stderr, "listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    if (::pipe(signalPipe) != 0)
        return 1;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak-rss-kib %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
