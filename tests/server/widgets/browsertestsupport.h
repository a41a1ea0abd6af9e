#pragma once
// What the browser tests of the server window share: a handler through which
// their scripts steer the window, whether a prefix's pages are registered
// (/test/open), how many get an action (/test/count) and a reload
// (/test/reload), the window's slots run on its thread; and the files beside
// the tests (HALVORA_SOURCE_DIR), written into the served folders.

#include "fhhttpserverhandler.h"
#include "fhwebserverdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class BrowserControlHandler : public FhHttpServerHandler
{
public:
    explicit BrowserControlHandler(FhWebServerDialog *dialog)
        : m_dialog(dialog)
    {
    }
    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override
    {
        if (!path.startsWith(QLatin1String("/test/")))
            return false;
        const QString prefix = params.value(QStringLiteral("prefix"));
        int answer = 0;
        if (path == QLatin1String("/test/open"))
            QMetaObject::invokeMethod(m_dialog, [&] { answer = m_dialog->wsIsPrefixOpen(prefix) ? 1 : 0; },
                                      Qt::BlockingQueuedConnection);
        else if (path == QLatin1String("/test/count"))
            QMetaObject::invokeMethod(m_dialog, [&] { answer = m_dialog->wsSendAction(prefix, QStringLiteral("count")); },
                                      Qt::BlockingQueuedConnection);
        else if (path == QLatin1String("/test/reload"))
            QMetaObject::invokeMethod(m_dialog, [&] { answer = m_dialog->wsSendAction(prefix, QStringLiteral("reload")); },
                                      Qt::BlockingQueuedConnection);
        socket->write(statusHeader(200, QStringLiteral("text/plain")) + QByteArray::number(answer));
        socket->flush();
        return true;
    }

private:
    FhWebServerDialog *m_dialog;
};

namespace BrowserTest {

// The folder of playwright-core that the player's build tools install;
// empty when they are not there.
inline QString playwrightModules()
{
    const QString modules = QStringLiteral(HALVORA_BINARY_DIR "/resources/player-npm/node_modules");
    return QFileInfo::exists(modules + "/playwright-core") ? modules : QString();
}

// The test program's names and its data folder in the temporary folder,
// where the servers look for their TLS pair.
inline void useDataFolderIn(const QTemporaryDir &dir, const char *application)
{
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QString::fromLatin1(application));
}

inline QByteArray sourceFile(const char *name)
{
    QFile file(QStringLiteral(HALVORA_SOURCE_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace BrowserTest
