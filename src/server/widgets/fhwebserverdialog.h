#pragma once
// FhWebServerDialog: the "Integrated Web Server" window and the owner of the
// running servers: the plain HTTP server, the optional TLS server and the
// live-reload WebSocket servers (plain, and TLS beside a TLS web server).
// It starts them from the "webserver" settings, restarts them, shows their
// log and addresses, holds the speed limit and registers served folders and
// packages. Closing only hides it. Handlers added to the plain server stay
// registered across restarts. Old servers retire: they delete themselves
// after their last connection.

#include "fhdialog.h"
#include "fhhttpserver.h"
#include "fhwebsocketserver.h"

#include <QJsonDocument>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>

class QLabel;
class QSpinBox;
class QPlainTextEdit;
class FhWebSocket;

class FhWebServerDialog : public FhDialog
{
    Q_OBJECT
public:
    explicit FhWebServerDialog(QWidget *parent = nullptr);
    ~FhWebServerDialog() override;

    // The log keeps its last maxLogLines lines, each cut to maxLogLineChars
    // characters: a busy or hostile client cannot make it grow without end.
    static constexpr int maxLogLines = 5000;
    static constexpr int maxLogLineChars = 400;

    FhHttpServer *server() const { return m_server; }
    FhHttpServer *sslServer() const { return m_sslServer; }
    FhWebSocketServer *webSocketServer() const { return m_wsServer; }
    FhWebSocketServer *secureWebSocketServer() const { return m_wssServer; }
    QPlainTextEdit *logView() const { return m_log; }
    QSpinBox *speedBox() const { return m_speedBox; }
    QLabel *statusLabel() const { return m_status; }

    QString addBasePath(const QString &path);
    QString addPackagePath(const QString &path);
    quint16 serverPort() const;
    QString localServerUrl(const QString &path) const;

public slots:
    void addLogMsg(QString msg);
    void updateStatus();
    void restartWebserver();
    void changeSpeedLimit(int value);

    int wsPort() const;
    bool wsIsPrefixOpen(QString prefix) const;
    int wsSendAction(QString prefix, QString action, QString url);
    int wsSendAction(QString prefix, QString action);
    int wsSendJsonMessage(QString prefix, QJsonDocument json);

protected slots:
    void wsNewConnection();
    void wsProcessTextMessage(QString message);
    void wsProcessBinaryMessage(QByteArray message);
    void wsSocketDisconnected();
    void wsClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool listen(FhHttpServer *server, quint16 port, const char *okLine, const char *errorLine);
    void startWebSockets();
    bool checkOrigin(const QString &origin) const;
    int sendText(const QString &prefix, const QString &text);

    QPointer<FhHttpServer> m_server;
    QPointer<FhHttpServer> m_sslServer;
    QPointer<FhWebSocketServer> m_wsServer;
    QPointer<FhWebSocketServer> m_wssServer;
    std::shared_ptr<FhLiveReloadPorts> m_livePorts;
    QPlainTextEdit *m_log;
    QSpinBox *m_speedBox;
    QLabel *m_status;
    // Each open page's connection, owned by the window so that it outlives
    // a restart of the server that accepted it.
    QList<FhWebSocket *> m_clients;
    QMap<FhWebSocket *, QString> m_registered;
};
