#pragma once
// Live-reload injection: the script that registers a served page with the
// window's WebSocket server goes in before the page's first "</head>".

#include <QByteArray>
#include <QString>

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
} // namespace FhLiveReload
