#pragma once
// One fuzz input through the live-reload window's handling of what a page
// sends over its WebSocket: the bytes are one message (the socket refuses
// larger ones), taken as a text message (as UTF-8, as the socket decodes it)
// and as a binary one. Each gives one log line, on one line and cut short; a
// register message names a folder, and the reload and redirect messages sent
// back to that folder carry it (and the address) unchanged. The same bytes
// are also read as a stream of client frames. Shared by the libFuzzer target
// and the corpus replay test.

#include "fhlivereload.h"
#include "fhwebsocketframes.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>

namespace FuzzWebSocketMessage {

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_websocketmessage: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void checkLogLine(const QString &line, qsizetype longest)
{
    if (line.size() > longest)
        fail("a log line is not cut short", line);
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
        fail("a log line spans lines", line);
}

// What a page reads from an action message: its prefix, action and url.
inline void checkAction(const QString &prefix, const QString &action, const QString &url)
{
    const QByteArray sent = FhLiveReload::actionMessage(prefix, action, url);
    // The socket sends it as text: what the page decodes is that text.
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(sent).toUtf8());
    const QJsonObject object = doc.object();
    if (!doc.isObject() || object.value(QLatin1String("prefix")).toString() != prefix
        || object.value(QLatin1String("action")).toString() != action
        || object.value(QLatin1String("url")).toString() != url)
        fail("an action message does not carry its prefix, action and address", QString::fromUtf8(sent));
}

// Every frame taken moves past its header, mask and payload and no further
// than the bytes; a refusal moves nothing and closes with a protocol code.
inline void checkFrames(const QByteArray &bytes)
{
    constexpr qint64 limit = 1024;
    qsizetype offset = 0;
    for (;;) {
        FhWebSocketFrames::Frame frame;
        quint16 code = 0;
        const qsizetype before = offset;
        const auto result = FhWebSocketFrames::takeClientFrame(bytes, offset, limit, frame, code);
        if (result != FhWebSocketFrames::Result::Frame) {
            if (offset != before)
                fail("a frame not taken moved the reader", QString::number(offset - before));
            if (result == FhWebSocketFrames::Result::Refused && code != FhWebSocketFrames::ProtocolError
                && code != FhWebSocketFrames::TooMuchData)
                fail("a refused frame closes with another code", QString::number(code));
            return;
        }
        if (offset - before < 6 + frame.payload.size() || offset > bytes.size() || frame.payload.size() > limit)
            fail("a frame taken does not match the bytes it moved past", QString::number(offset - before));
    }
}

inline void run(const QByteArray &bytes)
{
    checkFrames(bytes);
    if (bytes.size() > FhLiveReload::maxMessageBytes)
        return;
    const QString text = QString::fromUtf8(bytes);
    checkLogLine(FhLiveReload::textMessageLogLine(text), 18 + FhLiveReload::loggedChars);
    checkLogLine(FhLiveReload::binaryMessageLogLine(bytes), 64);
    const std::optional<QString> folder = FhLiveReload::registeredFolder(text);
    if (!folder)
        return;
    // Text the socket could not send as it is (a lone surrogate) is no
    // folder a page can name again.
    if (QString::fromUtf8(folder->toUtf8()) != *folder)
        return;
    checkAction(*folder, QStringLiteral("reload"), QString());
    checkAction(*folder, QStringLiteral("redirect"), text.left(FhLiveReload::loggedChars));
}

} // namespace FuzzWebSocketMessage
