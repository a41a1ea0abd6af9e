#pragma once
// What the server tests share: raw HTTP exchanges on 127.0.0.1 run on a
// thread of their own while the test's event loop keeps the server
// accepting, and the parts of an answer.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "eventwait.h"

#include <chrono>
#include <future>
#include <limits>
#include <thread>
#include <type_traits>

namespace FhServerTest {

// This process's resident memory now, in KiB (0 when unknown).
inline qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

using FhTest::waitingTurn;

// Runs f on another thread and keeps this thread's event loop turning; the
// loop waits for its events, and f's end is one of them (posted once its
// result is there: a wake-up before it could be missed).
template<class F>
auto offThread(F f)
{
    using Result = decltype(f());
    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    // Of this thread, whichever it is: the wake-up goes to its loop.
    QObject waiting;
    std::thread worker([&f, &promise, &waiting] {
        try {
            if constexpr (std::is_void_v<Result>) {
                f();
                promise.set_value();
            } else {
                promise.set_value(f());
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        QMetaObject::invokeMethod(&waiting, [] {}, Qt::QueuedConnection);
    });
    FhTest::waitUntil([&future] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                      std::numeric_limits<int>::max());
    worker.join();
    return future.get();
}

struct Answer {
    bool answered = false;   // any byte came back
    QByteArray raw;
    QByteArray statusLine;   // without CR LF
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QList<QByteArray> headerLines;
    QByteArray body;
    qint64 msElapsed = 0;

    QByteArray header(const char *name) const { return headers.value(QByteArray(name).toLower()); }
};

inline Answer parseAnswer(const QByteArray &raw)
{
    Answer a;
    a.raw = raw;
    a.answered = !raw.isEmpty();
    const qsizetype end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? raw : raw.left(end);
    a.body = end < 0 ? QByteArray() : raw.mid(end + 4);
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            a.statusLine = line;
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() > 1)
                a.status = parts.at(1).toInt();
            continue;
        }
        a.headerLines.append(line);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            a.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    return a;
}

// Sends the bytes, reads until the server closes (or the timeout).
inline QByteArray exchangeBlocking(quint16 port, const QByteArray &request, int timeoutMs = 20000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray raw;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (socket.waitForReadyRead(200))
            raw += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState)
            break;
    }
    raw += socket.readAll();
    return raw;
}

inline Answer exchange(quint16 port, const QByteArray &request, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    Answer a = parseAnswer(offThread([=] { return exchangeBlocking(port, request, timeoutMs); }));
    a.msElapsed = timer.elapsed();
    return a;
}

inline Answer get(quint16 port, const QByteArray &target, const QByteArray &extraLines = QByteArray(),
                  const QByteArray &method = "GET")
{
    return exchange(port, method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                              + "\r\n" + extraLines + "\r\n");
}

// Runs a program to its end on another thread; standard output, or empty.
inline QByteArray runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
                             int *exitCode = nullptr, QByteArray *errors = nullptr)
{
    struct Result { QByteArray out, err; int code; };
    const Result r = offThread([=] {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(timeoutMs);
        return Result{process.readAllStandardOutput(), process.readAllStandardError(),
                      process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
    });
    if (exitCode)
        *exitCode = r.code;
    if (errors)
        *errors = r.err;
    return r.out;
}

// A self-signed certificate "cert.pem" and RSA key "key.pem" made by openssl
// in the folder, the key with the given permissions.
inline bool makeTlsPair(const QString &folder, QFile::Permissions keyPermissions)
{
    QDir().mkpath(folder);
    int code = -1;
    runProgram(QStringLiteral("openssl"),
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost", "-keyout",
                folder + "/key.pem", "-out", folder + "/cert.pem"},
               60000, &code);
    return code == 0 && QFile::setPermissions(folder + "/key.pem", keyPermissions);
}

// A WebSocket client frame with a fixed mask: first is its first byte (FIN,
// bits and opcode), length what the header claims (-1: the payload's own);
// masked false leaves the mask out, as no client may.
inline QByteArray webSocketClientFrame(quint8 first, const QByteArray &payload, bool masked = true, qint64 length = -1)
{
    const quint64 claimed = length < 0 ? quint64(payload.size()) : quint64(length);
    QByteArray frame(1, char(first));
    const char maskBit = masked ? char(0x80) : char(0);
    if (claimed < 126) {
        frame.append(char(maskBit | char(claimed)));
    } else if (claimed <= 0xffff) {
        frame.append(char(maskBit | 126));
        frame.append(char(claimed >> 8));
        frame.append(char(claimed & 0xff));
    } else {
        frame.append(char(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((claimed >> shift) & 0xff));
    }
    if (!masked)
        return frame + payload;
    const QByteArray mask("\x0a\x0b\x0c\x0d", 4);
    frame += mask;
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload.at(i) ^ mask.at(i & 3)));
    return frame;
}


} // namespace FhServerTest
