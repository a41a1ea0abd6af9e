/*
 * Starts the web server dialog with its plain and its TLS server, adds a second server on another
 * port, and hands their addresses to a Node script that does the work in Chromium. The script gets
 * everything as one compact JSON argument, and the path of the node modules through the
 * environment. The test passes only when the script exits with 0 and prints nothing but "OK" on
 * its standard output.
 */
#include "fhhttpserver.h"
#include "fhhttpserverhandler.h"
#include "fhstaticserving.h"
#include "fhwebserverdialog.h"
#include "browsertestsupport.h"
#include "../servertestsupport.h"
#include "uitestsupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace FhServerTest;
using namespace BrowserTest;

class TestLiveReloadBrowser : public QObject
{
    Q_OBJECT
private slots:
    void reloadInChromium();
};

void TestLiveReloadBrowser::reloadInChromium()
{
    const QString modules = playwrightModules();
    if (modules.isEmpty())
        QSKIP("playwright-core is installed with the player build tools (target halvora_player_js)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useDataFolderIn(dir, "tst_livereloadbrowser");
    FhTest::IsolatedSettings settings;
    const QString ssl = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/sslserver";
    QVERIFY(makeTlsPair(ssl, QFile::ReadOwner | QFile::WriteOwner));
    // Set before the dialog is constructed, because the check right after the construction already
    // expects its TLS server to listen. The key pair has to be in the data folder by then too.
    QSettings().setValue("webserver/enablessl", true);

    int code = -1;
    FhWebServerDialog dialog;
    QVERIFY(dialog.sslServer() && dialog.sslServer()->isListening());
    BrowserControlHandler control(&dialog);
    dialog.server()->addHandler(&control);
    writeFile(dir.filePath("tour/index.html"), sourceFile("stub_tour.html"));
    const QString prefix = dialog.addBasePath(dir.filePath("tour"));
    QVERIFY(!prefix.isEmpty());

    // Another origin: a second server on another port.
    FhHttpServer other;
    writeFile(dir.filePath("other/evil.html"), QString::fromLatin1(sourceFile("foreign_origin.html")).arg(dialog.wsPort()).toLatin1());
    other.setBasePath("site", dir.filePath("other"));
    // Port 0 lets the system choose a free port, so other.serverPort() has a usable value only
    // after this call; the configuration below relies on that order.
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));

    const QJsonObject config{
        {"page", QStringLiteral("http://127.0.0.1:%1/%2~k3j/index.html").arg(dialog.serverPort()).arg(prefix)},
        {"securePage", QStringLiteral("https://localhost:%1/%2~k3k/index.html").arg(dialog.sslServer()->serverPort()).arg(prefix)},
        {"control", QStringLiteral("http://127.0.0.1:%1").arg(dialog.serverPort())},
        {"index", QStringLiteral("http://127.0.0.1:%1/").arg(dialog.serverPort())},
        {"foreignPage", QStringLiteral("http://127.0.0.1:%1/site/evil.html").arg(other.serverPort())},
        {"prefix", prefix},
        {"artifacts", QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts/server")},
    };
    qputenv("HALVORA_NODE_MODULES", modules.toLocal8Bit());
    QByteArray errors;
    const QByteArray out = runProgram("node", {QStringLiteral(HALVORA_SOURCE_DIR "/livereload_browser.mjs"),
                                               QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))},
                                      180000, &code, &errors);
    QVERIFY2(code == 0 && out.trimmed() == "OK", (out + errors).right(4000).constData());
    dialog.server()->removeHandler(&control);
    // Closing connections takes event loop turns: the macro keeps processing events and compares
    // again until the count is 0 or its time runs out.
    QTRY_COMPARE(other.activeConnections(), 0);
}

QTEST_MAIN(TestLiveReloadBrowser)
#include "tst_livereloadbrowser.moc"
