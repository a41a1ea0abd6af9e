/*
 * Serves two small folders, and the skin tour where the build has one, from a single web server
 * dialog, and lets a Node script check in Chromium what pages from one folder can reach. The
 * folders are registered first, since their prefixes and host names are then written into the
 * probe pages and into the JSON configuration of the script. An exit code of 0 together with the
 * output "OK" is the only success.
 */
#include "fhhttpserverhandler.h"
#include "fhservedorigin.h"
#include "fhwebserverdialog.h"
#include "browsertestsupport.h"
#include "../servertestsupport.h"
#include "uitestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace FhServerTest;
using namespace BrowserTest;

namespace {

// Copies file by file and creates the folders as files need them, so an empty subfolder is not
// carried over: "from/x/y.png" makes "to/x" and then "to/x/y.png". QFile::copy does not overwrite,
// so an existing target ends the copy with false and leaves the files copied so far. A source
// folder that does not exist has no files and gives true, which is why the caller looks for
// tour.xml first.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

class TestServedOriginsBrowser : public QObject
{
    Q_OBJECT
private slots:
    void originsInChromium();
};

void TestServedOriginsBrowser::originsInChromium()
{
    const QString modules = playwrightModules();
    if (modules.isEmpty())
        QSKIP("playwright-core is installed with the player build tools (target halvora_player_js)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useDataFolderIn(dir, "tst_servedoriginsbrowser");
    // The user's defaults: the local-only server, as a fresh home has it.
    FhTest::IsolatedSettings settings;
    FhWebServerDialog dialog;
    BrowserControlHandler control(&dialog);
    dialog.server()->addHandler(&control);
    // A failing QVERIFY returns from the function at once; the guard takes the handler off the
    // server on that path too. Being declared after the handler and the dialog, it runs before
    // either is destroyed.
    const auto removeControl = qScopeGuard([&] { dialog.server()->removeHandler(&control); });

    const QString a = dialog.addBasePath([&] {
        writeFile(dir.filePath("a/own.txt"), "OWN-A");
        return dir.filePath("a");
    }());
    const QString b = dialog.addBasePath([&] {
        writeFile(dir.filePath("b/secret.txt"), "SECRET-B");
        writeFile(dir.filePath("b/index.html"), "<html><head></head><body>SECRET-B page</body></html>");
        return dir.filePath("b");
    }());
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const QString shared = QStringLiteral("http://127.0.0.1:%1").arg(dialog.serverPort());
    const auto originOf = [&](const QString &prefix) {
        return QString::fromLatin1(FhServedOrigin::hostOf(prefix)) + QLatin1Char(':') + QString::number(dialog.serverPort());
    };
    // Works on its own copy of the text. The placeholders do not clash: "@B@" is not found within
    // "@BORIGIN@", so the order of the replacements does not matter.
    const auto fill = [&](QByteArray text) {
        text.replace("@A@", a.toLatin1());
        text.replace("@B@", b.toLatin1());
        text.replace("@SHARED@", shared.toLatin1());
        text.replace("@BORIGIN@", "http://" + originOf(b).toLatin1());
        text.replace("@WSPORT@", QByteArray::number(dialog.wsPort()));
        return text;
    };
    // Written only now, although the folder is registered already: the text needs the prefixes of
    // both folders.
    writeFile(dir.filePath("a/probe.html"), fill(sourceFile("origin_probe.html")));
    writeFile(dir.filePath("a/evil.svg"), fill(sourceFile("origin_evil.svg")));

    // The generated skin tour of the player fixtures, with its own page.
    QString tourDir;
    // Stays empty in a build without the player tours, and tHost in the configuration is then
    // empty as well.
    QString t;
#ifdef HALVORA_PLAYER_TOURS
    const QString tours = QStringLiteral(HALVORA_PLAYER_TOURS "/skin");
    QVERIFY2(QFileInfo::exists(tours + "/tour.xml"), "the player fixtures write the skin tour first");
    tourDir = dir.filePath("tour");
    QVERIFY(copyFolder(tours, tourDir));
    t = dialog.addBasePath(tourDir);
#endif

    const QJsonObject config{
        {"root", QStringLiteral(HALVORA_REPO_DIR)},
        {"shared", shared},
        {"a", a},
        {"b", b},
        {"t", t},
        {"aHost", originOf(a)},
        {"tHost", t.isEmpty() ? QString() : originOf(t)},
        {"tourDir", tourDir},
        {"localRoot", QDir(dir.path()).canonicalPath()},
        {"artifacts", QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts/server")},
    };
    qputenv("HALVORA_NODE_MODULES", modules.toLocal8Bit());
    int code = -1;
    QByteArray errors;
    const QByteArray out = runProgram("node", {QStringLiteral(HALVORA_SOURCE_DIR "/served_origins_browser.mjs"),
                                               QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))},
                                      240000, &code, &errors);
    // The browser's own lines first, one by one (a failure's message alone is cut short).
    if (code != 0)
        for (const QByteArray &line : errors.split('\n'))
            qWarning("%s", line.left(600).constData());
    QVERIFY2(code == 0 && out.trimmed() == "OK", (out + errors).right(2000).constData());
}

QTEST_MAIN(TestServedOriginsBrowser)
#include "tst_servedoriginsbrowser.moc"
