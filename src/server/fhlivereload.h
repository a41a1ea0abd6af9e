#pragma once
// Live-reload injection: the script that registers a served page with the
// window's WebSocket server goes in before the page's first "</head>". Also
// what the window reads from and sends to those pages, without sockets.

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace FhLiveReload {
// The script element for a page of the prefix, with the WebSocket port;
// empty when the script resource does not open.
QByteArray scriptFor(const QString &prefix, int wsPort);
// Offset of the first "</head>" in the device's bytes from its current
// position, read in pieces; -1 when there is none. The position is restored.
qint64 findHeadEnd(QIODevice *device);
// The device's bytes with the script before the first "</head>"; unchanged
// without "</head>" or without the script resource.
QByteArray injectLiveReload(const QString &prefix, QIODevice *device, int wsPort);

// Pages only send a short register message: anything larger is refused by
// the socket before it is gathered.
inline constexpr qint64 maxMessageBytes = 64 * 1024;
// Longest part of a received message that goes into a log line.
inline constexpr int loggedChars = 200;
// The folder a page's text message registers it for; nothing for any other
// message (not JSON, not an object, another action).
std::optional<QString> registeredFolder(const QString &message);
// The one log line of a received text message: its start, on one line.
QString textMessageLogLine(const QString &message);
// The one log line of a binary message, which pages never send.
QString binaryMessageLogLine(const QByteArray &message);
// The message that tells the pages of the prefix to do the action (a
// reload, or a redirect to the url when one is given).
QByteArray actionMessage(const QString &prefix, const QString &action, const QString &url);
} // namespace FhLiveReload
