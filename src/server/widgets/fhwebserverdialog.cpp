/*
 * Runs the preview web server behind a window: an HTTP server, a TLS one if the settings ask for
 * it, and a WebSocket server beside each for live reload. restartWebserver replaces them all and
 * calls startWebSockets last, which takes over the addresses and the certificate of the HTTP
 * servers and publishes its ports in m_livePorts. Pages that connect are taken into m_clients; a
 * text message naming a folder enters them in m_registered, from where sendText picks the
 * receivers of a reload. The window owns these connections, so they outlast a restart.
 */
#include "fhwebserverdialog.h"

#include "fhasker.h"
#include "fhdroppedfiles.h"
#include "fhhttpserver.h"
#include "fhlivereload.h"
#include "fhservedorigin.h"
#include "fhsettings.h"
#include "fhstaticserving.h"
#include "fhwebsocket.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString wsServerName = QStringLiteral("Fernhollow Preview Server");
} // namespace

FhWebServerDialog::FhWebServerDialog(QWidget *parent)
    : FhDialog(parent)
    , m_livePorts(std::make_shared<FhLiveReloadPorts>())
{
    setAcceptDrops(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::RichText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                      | Qt::LinksAccessibleByKeyboard);
    m_status->setOpenExternalLinks(true);
    top->addWidget(m_status, 1);

    auto *frame = new QFrame(this);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(new QLabel(tr("Speed Limit:"), frame));
    m_speedBox = new QSpinBox(frame);
    // The lowest value, 0, is shown as the special text "None".
    m_speedBox->setRange(0, 100000);
    m_speedBox->setSingleStep(10);
    m_speedBox->setSpecialValueText(tr("None"));
    // Set before valueChanged is connected, so filling the box does not write the setting back.
    m_speedBox->setValue(FhSettings::value(FhSettingKeys::webserver::speedlimit));
    frameLayout->addWidget(m_speedBox);
    frameLayout->addWidget(new QLabel(tr("kByte/s"), frame));
    auto *restart = new QPushButton(tr("Restart Server"), frame);
    frameLayout->addWidget(restart);
    top->addWidget(frame, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(top);

    // A plain text view: dropping the oldest line at the bound costs it one
    // line's layout, where a rich text view lays the whole log out again.
    m_log = new QPlainTextEdit(this);
    QFont logFont(QStringLiteral("Courier"));
    logFont.setStyleHint(QFont::TypeWriter);
    m_log->setFont(logFont);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->document()->setMaximumBlockCount(maxLogLines);
    layout->addWidget(m_log, 1);
    const QString tlsVersion = QSslSocket::sslLibraryBuildVersionString();
    // The log view must exist before this first line, and before restartWebserver() below, which
    // logs as well.
    addLogMsg(tlsVersion);
    qDebug().noquote() << tlsVersion;

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(buttons->button(QDialogButtonBox::Close), &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);

    setMinimumWidth(600);
    setWindowTitle(tr("Integrated Web Server"));

    connect(m_speedBox, &QSpinBox::valueChanged, this, &FhWebServerDialog::changeSpeedLimit);
    connect(restart, &QPushButton::clicked, this, &FhWebServerDialog::restartWebserver);
    // Called once the widgets stand: it writes to the log, reads the speed box and fills the
    // status label.
    restartWebserver();
    loadSettings(QStringLiteral("webserver"));
}

FhWebServerDialog::~FhWebServerDialog()
{
    // Each client is cut off from the window before it is deleted, so that none of its signals
    // reaches a slot that changes m_clients during the loop.
    for (FhWebSocket *client : std::as_const(m_clients)) {
        client->disconnect(this);
        delete client;
    }
    m_clients.clear();
    m_registered.clear();
    // Connections still being served keep their server until they end.
    if (m_server)
        m_server->retire();
    if (m_sslServer)
        m_sslServer->retire();
}

void FhWebServerDialog::addLogMsg(QString msg)
{
    // Log lines carry request paths: they are shown as text, never as markup,
    // on one line each and cut short.
    for (QChar &c : msg) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    }
    if (msg.size() > maxLogLineChars) {
        // One place is kept for the ellipsis, so a shortened line has exactly maxLogLineChars
        // characters.
        msg.truncate(maxLogLineChars - 1);
        msg += QChar(0x2026);
    }
    // One edit: the line goes in and the oldest one out together.
    QTextCursor cursor(m_log->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block. The first line goes into it; a new block would
    // leave an empty line above.
    if (!m_log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(msg);
    cursor.endEditBlock();
}

// Tries the given port and, if that fails, reports the error and lets the system pick a free one.
// okLine takes the address as %1 and the port as %2, errorLine the error as %1. False means that
// the server does not listen at all.
bool FhWebServerDialog::listen(FhHttpServer *server, quint16 port, const char *okLine, const char *errorLine)
{
    const bool localOnly = FhSettings::value(FhSettingKeys::webserver::localonly);
    // Local only means the loopback address, which other devices cannot reach; otherwise the
    // server listens on all IPv4 addresses of the machine.
    const QHostAddress address = localOnly ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    server->setShowQr(!localOnly);
    if (server->listen(address, port)) {
        const QString line =
            QString::fromLatin1(okLine).arg(server->serverAddress().toString()).arg(server->serverPort());
        addLogMsg(line);
        qInfo().noquote() << line;
        return true;
    }
    // Kept before the second attempt, which may set an error of its own.
    const QString error = server->errorString();
    addLogMsg(QString::fromLatin1(errorLine).arg(error));
    FhAsker::critical(tr("Integrated Web Server"), QStringLiteral("Web Server Error: %1").arg(error));
    // Port 0 asks the system for a free port, so a port taken by another program still leaves a
    // working server. Callers must ask serverPort() for the real one.
    if (server->listen(address, 0)) {
        const QString line = QStringLiteral("Listening on %1 auto-port %2")
                                 .arg(server->serverAddress().toString())
                                 .arg(server->serverPort());
        addLogMsg(line);
        qInfo().noquote() << line;
        return true;
    }
    addLogMsg(QStringLiteral("Error: %1").arg(server->errorString()));
    return false;
}

// Also does the first start, when there is nothing to retire. The old servers go before the new
// ones listen, since both may be set to the same ports.
void FhWebServerDialog::restartWebserver()
{
    // Kept because m_server is replaced below, while the handlers still have to be passed on. It
    // is null on the first start.
    FhHttpServer *previous = m_server;
    if (m_server) {
        m_server->retire();
        addLogMsg(QStringLiteral("Restarting Server"));
    }
    if (m_sslServer) {
        m_sslServer->retire();
        m_sslServer = nullptr;
        addLogMsg(QStringLiteral("Restarting Ssl Server"));
    }
    // Open pages keep their connections, which the window owns: the old
    // WebSocket servers only stop listening and go.
    for (FhWebSocketServer *ws : {m_wsServer.data(), m_wssServer.data()}) {
        if (!ws)
            continue;
        ws->close();
        // Connections not yet taken, such as those still in their handshake, are children of the
        // old server and are deleted with it.
        ws->deleteLater();
    }
    m_wsServer = nullptr;
    m_wssServer = nullptr;

    m_server = new FhHttpServer(this);
    // Handlers are registered once by their owners; they stay in force.
    m_server->shareHandlersWith(previous);
    m_server->setLiveReloadPorts(m_livePorts);
    if (FhSettings::value(FhSettingKeys::webserver::enablessl)) {
        m_sslServer = new FhHttpServer(this);
        m_sslServer->setUseSsl(true);
        m_sslServer->setLiveReloadPorts(m_livePorts);
        if (!m_sslServer->tlsWarning().isEmpty())
            addLogMsg(m_sslServer->tlsWarning());
    }

    listen(m_server, quint16(FhSettings::value(FhSettingKeys::webserver::port)), "Listening on %1 port %2", "Error: %1");
    connect(m_server, &FhHttpServer::logMsg, this, &FhWebServerDialog::addLogMsg);
    // The limit comes from the box, so a new server starts with what the user sees there.
    m_server->setSpeedLimit(m_speedBox->value());

    if (m_sslServer) {
        listen(m_sslServer, quint16(FhSettings::value(FhSettingKeys::webserver::portssl)), "Ssl Listening on %1 port %2", "Ssl Error: %1");
        connect(m_sslServer, &FhHttpServer::logMsg, this, &FhWebServerDialog::addLogMsg);
        m_sslServer->setSpeedLimit(m_speedBox->value());
    }
    // Comes after the listening, because the links show the real ports, which may differ from the
    // settings.
    updateStatus();
    // The documentation is served from the program's Qt resources, and only if it was built in.
    if (QFileInfo(QStringLiteral(":/doc")).isDir())
        m_server->setBasePath(QStringLiteral("doc"), QStringLiteral(":/doc"));
    // Last, since it needs the addresses the HTTP servers got and the certificate of the TLS one.
    startWebSockets();
}

void FhWebServerDialog::startWebSockets()
{
    // 0 stands for no live reload. Both ports are cleared first, so a listener that fails does not
    // leave the port of its predecessor behind.
    m_livePorts->plain.store(0);
    m_livePorts->secure.store(0);
    m_wsServer = new FhWebSocketServer(wsServerName, FhWebSocketServer::Mode::Plain, this);
    m_wsServer->setOriginCheck([this](const QString &origin) { return checkOrigin(origin); });
    // Listening on the HTTP server's address applies the local-only setting here too. If the port
    // cannot be had, no other is tried; the failed server stays in m_wsServer, and wsPort() gives
    // 0 for it.
    if (m_wsServer->listen(m_server->serverAddress(), quint16(FhSettings::value(FhSettingKeys::webserver::wsport)))) {
        const QString line = QStringLiteral("WebSocket listening on %1 port %2")
                                 .arg(m_wsServer->serverAddress().toString())
                                 .arg(m_wsServer->serverPort());
        addLogMsg(line);
        qInfo().noquote() << line;
        m_livePorts->plain.store(m_wsServer->serverPort());
        connect(m_wsServer, &FhWebSocketServer::newConnection, this, &FhWebServerDialog::wsNewConnection);
        connect(m_wsServer, &FhWebSocketServer::closed, this, &FhWebServerDialog::wsClosed);
        connect(m_wsServer, &FhWebSocketServer::logMsg, this, &FhWebServerDialog::addLogMsg);
    }
    if (!m_sslServer)
        return;
    // Pages over TLS may only open TLS WebSockets.
    m_wssServer = new FhWebSocketServer(wsServerName, FhWebSocketServer::Mode::Secure, this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The HTTPS server's own certificate and key, so a browser that has accepted them for the page
    // meets the same ones here.
    tls.setLocalCertificate(m_sslServer->certificate());
    tls.setPrivateKey(m_sslServer->privateKey());
    // Clients are not asked for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Must be set before listening, as each accepted socket takes the configuration when it is set
    // up.
    m_wssServer->setSslConfiguration(tls);
    m_wssServer->setOriginCheck([this](const QString &origin) { return checkOrigin(origin); });
    // Port 0 lets the system choose; the HTTP servers learn the port through m_livePorts.
    if (m_wssServer->listen(m_sslServer->serverAddress(), 0)) {
        const QString line = QStringLiteral("Ssl WebSocket listening on %1 port %2")
                                 .arg(m_wssServer->serverAddress().toString())
                                 .arg(m_wssServer->serverPort());
        addLogMsg(line);
        qInfo().noquote() << line;
        m_livePorts->secure.store(m_wssServer->serverPort());
        connect(m_wssServer, &FhWebSocketServer::newConnection, this, &FhWebServerDialog::wsNewConnection);
        connect(m_wssServer, &FhWebSocketServer::closed, this, &FhWebServerDialog::wsClosed);
        connect(m_wssServer, &FhWebSocketServer::logMsg, this, &FhWebServerDialog::addLogMsg);
    }
}

bool FhWebServerDialog::checkOrigin(const QString &origin) const
{
    // Only pages served by this window may register: any other site open in
    // the browser could otherwise steer the reloads.
    // A client without an Origin is no page of ours either: any program on
    // the network could otherwise register.
    // Pages of the served folders have origins of their own below
    // "localhost"; a server that listens on the loopback alone serves no
    // page under this machine's other names.
    const QUrl url(origin);
    const auto servedBy = [&url](const FhHttpServer *server, int defaultPort) {
        if (!server || url.port(defaultPort) != server->serverPort() || !server->isLocalHost(url.host()))
            return false;
        return !server->serverAddress().isLoopback()
            || FhServedOrigin::siteOf(url.host()).kind != FhServedOrigin::SiteKind::Network;
    };
    bool allowed = false;
    // The scheme picks the server to compare with. An empty origin has no scheme and stays
    // refused.
    if (url.scheme() == QLatin1String("http"))
        allowed = servedBy(m_server, 80);
    else if (url.scheme() == QLatin1String("https"))
        allowed = servedBy(m_sslServer, 443);
    if (!allowed)
        qDebug().noquote() << "WebSocket refused for origin" << origin.left(FhLiveReload::loggedChars);
    return allowed;
}

void FhWebServerDialog::updateStatus()
{
    QString text;
    // arg() fills each occurrence of a placeholder, so the address and the port are given once and
    // appear in both the link and its text.
    const QString line = tr("Address: <a href=\"http://%1:%2/\">http://%1:%2/</a><br>\n");
    const QString sslLine = tr("Address (ssl): <a href=\"https://%1:%2/\">https://%1:%2/</a><br>\n");
    if (m_server && m_server->serverAddress().toString() == QLatin1String("0.0.0.0")) {
        const QList<QHostAddress> all = QNetworkInterface::allAddresses();
        // With one address or none, no link is made and the label stays empty.
        if (all.size() > 1) {
            for (const QHostAddress &address : all) {
                if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() == QLatin1String("127.0.0.1"))
                    continue;
                text += line.arg(address.toString()).arg(m_server->serverPort());
                if (m_sslServer)
                    text += sslLine.arg(address.toString()).arg(m_sslServer->serverPort());
            }
        }
    } else if (m_server) {
        text += line.arg(m_server->serverAddress().toString()).arg(m_server->serverPort());
        if (m_sslServer)
            text += sslLine.arg(m_sslServer->serverAddress().toString()).arg(m_sslServer->serverPort());
    }
    m_status->setText(text);
}

void FhWebServerDialog::changeSpeedLimit(int value)
{
    // Saved on each change of the box and applied to the running servers at once; no restart is
    // needed.
    FhSettings::setValue(FhSettingKeys::webserver::speedlimit, value);
    if (m_server)
        m_server->setSpeedLimit(value);
    if (m_sslServer)
        m_sslServer->setSpeedLimit(value);
}

QString FhWebServerDialog::addBasePath(const QString &path)
{
    // A relative path would depend on the program's current directory. It gives an empty prefix,
    // as does a path that is not a folder.
    if (QDir::isRelativePath(path))
        return QString();
    // The canonical path resolves symbolic links: if /tmp/site links to /data/site, both are
    // looked up as /data/site and share one prefix.
    const QString canonical = QFileInfo(path).isDir() ? QFileInfo(path).canonicalFilePath() : QString();
    QString result;
    const QMap<QString, QString> paths = m_server->basePaths();
    // The map goes from prefix to path, so finding the prefix of a path means walking through it.
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        if (!canonical.isEmpty() && it.value() == canonical) {
            result = it.key();
            break;
        }
    }
    // Reached for a folder not served yet. Both servers get the same prefix, so a page has the
    // same path over HTTP and HTTPS.
    if (result.isEmpty() && !canonical.isEmpty()) {
        result = FhStaticServing::prefixForPath(canonical);
        m_server->setBasePath(result, canonical);
        if (m_sslServer)
            m_sslServer->setBasePath(result, canonical);
        addLogMsg(QStringLiteral("New base path: ") + canonical + QStringLiteral(" -> ") + result);
    }
    updateStatus();
    return result;
}

QString FhWebServerDialog::addPackagePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix was lowered above, so "Site.ZIP" passes. Whether the file exists is not checked
    // here.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || (suffix != QLatin1String("fhpkg") && suffix != QLatin1String("zip")))
        return QString();
    QString prefix;
    const QMap<QString, QString> paths = m_server->basePaths();
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        // Compared as given, without resolving links: two spellings of one file's path become two
        // entries.
        if (it.value() == path) {
            prefix = it.key();
            break;
        }
    }
    // A known package keeps its prefix, and with it its address, but unlike a known folder it is
    // set on the servers again below.
    if (!prefix.isEmpty()) {
        addLogMsg(QStringLiteral("Updated package path: ") + path + QStringLiteral(" -> ") + prefix);
    } else {
        prefix = FhStaticServing::prefixForPath(path);
        addLogMsg(QStringLiteral("New package path: ") + path + QStringLiteral(" -> ") + prefix);
    }
    for (FhHttpServer *server : {m_server.data(), m_sslServer.data()}) {
        if (!server)
            continue;
        server->setBasePath(prefix, path);
        server->setPackagePath(prefix, path);
    }
    updateStatus();
    return prefix;
}

quint16 FhWebServerDialog::serverPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString FhWebServerDialog::localServerUrl(const QString &path) const
{
    return QStringLiteral("http://%1:%2%3").arg(QStringLiteral("localhost")).arg(serverPort()).arg(path);
}

void FhWebServerDialog::showEvent(QShowEvent *event)
{
    FhDialog::showEvent(event);
    // Each showing starts the log afresh, so lines written before it, those from the start of the
    // servers included, are dropped.
    m_log->clear();
    addLogMsg(QStringLiteral("Web server log"));
}

void FhWebServerDialog::closeEvent(QCloseEvent *event)
{
    FhDialog::closeEvent(event);
    qDebug() << "close server window";
}

void FhWebServerDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // Only folders and packages on this computer are served; an address names none.
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FhWebServerDialog::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again while the pointer moves, so the same test is repeated.
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FhWebServerDialog::dropEvent(QDropEvent *event)
{
    // At most 32 paths of one drop are taken; the rest are ignored.
    const QStringList paths = droppedLocalFiles(event->mimeData()).mid(0, 32);
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A package is recognised by this suffix alone, in lower case. A dropped file of another
        // kind, a .zip included, has the folder it lies in served.
        if (info.suffix() == QLatin1String("fhpkg"))
            addPackagePath(info.absoluteFilePath());
        else if (info.isDir())
            addBasePath(info.absoluteFilePath());
        else
            addBasePath(info.absolutePath());
    }
    event->acceptProposedAction();
}

// Live reload

int FhWebServerDialog::wsPort() const
{
    // 0 when there is no server or it failed to listen.
    return m_wsServer && m_wsServer->isListening() ? m_wsServer->serverPort() : 0;
}

bool FhWebServerDialog::wsIsPrefixOpen(QString prefix) const
{
    // m_registered goes from connection to folder, so asking for a folder walks through its
    // values.
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it)
        if (it.value() == prefix)
            return true;
    return false;
}

// The count is of the pages registered for the prefix; what sendTextMessage returns is not part of
// it. 0 means that no page of that folder is registered.
int FhWebServerDialog::sendText(const QString &prefix, const QString &text)
{
    int count = 0;
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it) {
        if (it.value() == prefix) {
            it.key()->sendTextMessage(text);
            ++count;
        }
    }
    return count;
}

int FhWebServerDialog::wsSendAction(QString prefix, QString action, QString url)
{
    return sendText(prefix, QString::fromUtf8(FhLiveReload::actionMessage(prefix, action, url)));
}

int FhWebServerDialog::wsSendAction(QString prefix, QString action)
{
    return wsSendAction(prefix, action, QString());
}

int FhWebServerDialog::wsSendJsonMessage(QString prefix, QJsonDocument json)
{
    // The compact form leaves out line breaks and indentation.
    return sendText(prefix, QString::fromUtf8(json.toJson(QJsonDocument::Compact)));
}

void FhWebServerDialog::wsNewConnection()
{
    // The plain and the TLS server share this slot; sender() tells which of them has a connection
    // to offer.
    auto *server = qobject_cast<FhWebSocketServer *>(sender());
    if (!server)
        return;
    // Runs directly out of the connection's opened() signal, before it reads its first frame, so
    // the limits and slots set here already hold for a message that arrived together with the
    // handshake. The loop empties the queue, and null ends it.
    while (FhWebSocket *socket = server->nextPendingConnection()) {
        // Open pages keep their connection when the server is replaced.
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(FhLiveReload::maxMessageBytes);
        socket->setMaxAllowedIncomingMessageSize(FhLiveReload::maxMessageBytes);
        connect(socket, &FhWebSocket::textMessageReceived, this, &FhWebServerDialog::wsProcessTextMessage);
        connect(socket, &FhWebSocket::binaryMessageReceived, this, &FhWebServerDialog::wsProcessBinaryMessage);
        connect(socket, &FhWebSocket::disconnected, this, &FhWebServerDialog::wsSocketDisconnected);
        // The window must delete the connection from here on: in wsSocketDisconnected when it
        // ends, or in the destructor.
        m_clients.append(socket);
    }
}

void FhWebServerDialog::wsProcessTextMessage(QString message)
{
    qDebug().noquote() << FhLiveReload::textMessageLogLine(message);
    auto *socket = qobject_cast<FhWebSocket *>(sender());
    if (!socket)
        return;
    // Messages that register no folder are logged and otherwise ignored.
    const std::optional<QString> folder = FhLiveReload::registeredFolder(message);
    if (!folder)
        return;
    // A page registers for its own folder's reloads: one of another
    // folder's origin learns nothing of them and steers none.
    if (!FhServedOrigin::mayRegister(FhServedOrigin::siteOf(QUrl(socket->origin()).host()), *folder)) {
        // Folder and origin both come from the client, so they are cut to the logged length. The
        // connection stays open, but unregistered.
        addLogMsg(QStringLiteral("Live reload of %1 refused for a page of %2")
                      .arg(folder->left(FhLiveReload::loggedChars), socket->origin().left(FhLiveReload::loggedChars)));
        return;
    }
    // From now on sendText reaches this page when called with the folder as prefix.
    m_registered.insert(socket, *folder);
}

void FhWebServerDialog::wsProcessBinaryMessage(QByteArray message)
{
    // Pages send none; it is neither answered nor kept.
    qDebug().noquote() << FhLiveReload::binaryMessageLogLine(message);
}

void FhWebServerDialog::wsSocketDisconnected()
{
    auto *socket = qobject_cast<FhWebSocket *>(sender());
    qDebug() << "socketDisconnected:" << socket;
    if (!socket)
        return;
    // Taken out of both containers before it goes, so sendText and the destructor never meet a
    // deleted connection. deleteLater() is needed because the connection is still emitting the
    // signal that led here.
    m_clients.removeOne(socket);
    m_registered.remove(socket);
    socket->deleteLater();
}

// Runs during each restart too, as closing the old servers emits closed(). The pages already
// connected are not touched.
void FhWebServerDialog::wsClosed()
{
    qDebug() << "WS closed";
}
