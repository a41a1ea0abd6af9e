#pragma once
// What the map tests share: a stand-in tile server on 127.0.0.1 that answers
// each path with a coloured PNG tile, an error status, an error page, or a
// late answer, and records every path, User-Agent and count; a private
// temporary folder per test (the tile cache lives in it); the tile
// configuration pointed at the stand-in; coloured tiles and small tours.

#include "fhenumtables.h"
#include "maptileconfig.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace MapsFixture {

inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QImage solidTile(const QColor &colour, int size = 256)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
inline QImage quadrantTile(int size = 256)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    const int h = size / 2;
    p.fillRect(0, 0, h, h, Qt::red);
    p.fillRect(h, 0, h, h, Qt::green);
    p.fillRect(0, h, h, h, Qt::blue);
    p.fillRect(h, h, h, h, Qt::yellow);
    return image;
}

class TileServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "image/png";
        int delayMs = 0;
    };

    TileServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QList<QByteArray> lines = buffer->split('\n');
                    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
                    const QByteArray target = request.value(1);
                    QByteArray agent;
                    for (const QByteArray &line : lines)
                        if (line.toLower().startsWith("user-agent:"))
                            agent = line.mid(11).trimmed();
                    buffer->clear();
                    paths.append(QString::fromLatin1(target));
                    userAgents.append(agent);
                    const Answer answer = answerFor(QString::fromLatin1(target));
                    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\n";
                    reply += "Content-Type: " + answer.contentType + "\r\n";
                    reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
                    reply += answer.body;
                    QPointer<QTcpSocket> guard(socket);
                    QTimer::singleShot(answer.delayMs, socket, [guard, reply] {
                        if (!guard)
                            return;
                        guard->write(reply);
                        guard->disconnectFromHost();
                    });
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }
    int count(const QString &path) const { return int(paths.count(path)); }

    // An exact path; anything not set answers the fallback (a grey tile).
    void answer(const QString &path, const Answer &a) { m_answers.insert(path, a); }
    void answerTile(const QString &path, const QImage &image) { m_answers.insert(path, Answer{200, pngBytes(image)}); }
    Answer fallback{200, pngBytes(solidTile(QColor(90, 90, 90)))};

    QStringList paths;
    QList<QByteArray> userAgents;

private:
    Answer answerFor(const QString &target) const
    {
        const QString path = target.left(target.indexOf(QLatin1Char('?')) < 0 ? target.size()
                                                                                : target.indexOf(QLatin1Char('?')));
        return m_answers.value(target, m_answers.value(path, fallback));
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
inline quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The tile configuration: every provider's server and the two built-in maps on the given base.
inline void pointTileConfigAt(const QString &base)
{
    MapTileConfig::setSource([base](const QString &setting) -> QJsonValue {
        if (setting == QLatin1String("map-tile-servers"))
            return QJsonObject{{"openstreetmap", base + "/osm"}, {"opentopomap", base + "/topo"}, {"mapbox", base + "/mapbox"}};
        if (setting == QLatin1String("default-maps"))
            return QJsonArray{QJsonObject{{"title", "World Map"}, {"id", "default/roadmap"},
                                          {"url", base + "/world/{z}/{x}/{y}.png"},
                                          {"url_hidpi", base + "/world2x/{z}/{x}/{y}.png"}},
                              QJsonObject{{"title", "World Map Topo"}, {"id", "default/topo"},
                                          {"url", base + "/topo/{z}/{x}/{y}.png"}, {"url_hidpi", ""}}};
        return QJsonValue(QJsonValue::Undefined);
    });
}

// Points TMPDIR at a fresh folder for one test (the tile cache follows it).
class PrivateTemp
{
public:
    PrivateTemp()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateTemp() { qputenv("TMPDIR", m_old); }
    QString path() const { return m_dir.path(); }
    QString cachePath() const { return m_dir.path() + QStringLiteral("/fhsw_maptiles"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace MapsFixture
