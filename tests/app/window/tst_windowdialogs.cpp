// The application object's project windows and dialogs on the real
// HalvoraApplication, each case in a process of its own with a private home,
// configuration and temporary folder: the test runs itself with
// "--child <case>", the child builds the application object and runs that one
// case; the parent checks that it passed. Feeds and the documentation site
// are small servers on 127.0.0.1; opened addresses are recorded, not opened.

#include "dialogcreatedroplet.h"
#include "dialogwelcome.h"
#include "dlgsupportpackage.h"
#include "dlgpanomainwindow.h"
#include "fhasker.h"
#include "fhsettingkeys.h"
#include "fhautoupdater.h"
#include "fhcloudauth.h"
#include "fhcredentialstore.h"
#include "fhhttpserver.h"
#include "fhlibrarysettings.h"
#include "fhwebserverdialog.h"
#include "halvoraapplication.h"
#include "halvorahelpredirect.h"
#include "fhpanoramanode.h"
#include "fhpanoramaelementpatch.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstring>
#include <memory>

namespace {

// Questions that record() has received in this child process, oldest first. Cases clear it before
// a step they want to judge alone; otherwise an earlier question could satisfy askedText() or
// break an isEmpty() check.
QList<FhAsker::Request> g_asked;

// Stands in for the user: main() installs it as the FhAsker handler of the child. The buttons are
// flags tested in a fixed order, so a request offering both Discard and No gets Discard, and one
// offering neither gets its default answer. The request is stored before it is answered.
FhAsker::Button record(const FhAsker::Request &request)
{
    g_asked.append(request);
    if (request.buttons & FhAsker::Discard)
        return FhAsker::Discard;
    if (request.buttons & FhAsker::No)
        return FhAsker::No;
    return FhAsker::defaultAnswer(request);
}

// Case-sensitive substring search over what was recorded since the last clear(), so a fragment of
// a longer message is enough. std::as_const keeps the loop from detaching the shared list.
bool askedText(const QString &text)
{
    for (const FhAsker::Request &r : std::as_const(g_asked))
        if (r.text.contains(text))
            return true;
    return false;
}

// Answers every request with one body and keeps the request lines.
class TinyServer : public QTcpServer
{
public:
    // Read when a request arrives, not when the server is made, so a case may replace it between
    // steps; updateCheck() publishes a new feed at the same address this way.
    QByteArray body;
    QByteArray contentType = "application/rss+xml";
    // First line of what each request sent, such as "GET /rss.xml HTTP/1.1". Cases check the
    // number of requests and the start of the line.
    QStringList requests;

    TinyServer()
    {
        // Port 0 lets the system pick a free port, so child processes cannot collide. The choice
        // is known only after listen(), which is why url() asks serverPort().
        listen(QHostAddress::LocalHost, 0);
        // The answers are given from this thread's event loop. A case that waits for one has to
        // keep the loop running, with QTRY_ macros or a modal dialog, or the request is never
        // served.
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // emptied until it returns null.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    const QByteArray data = socket->readAll();
                    requests << QString::fromLatin1(data.left(data.indexOf("\r\n")));
                    // Content-Length counts the bytes of the body. Since the header promises to
                    // close, a client has to open a new connection for its next request.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                                  "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\n\r\n" + body);
                    // disconnectFromHost() sends what is still in the write buffer before it
                    // closes, so the answer is not cut short. The socket is deleted later, not at
                    // once, because it is still inside its own signal at that point.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // The path is appended as it stands and needs its leading slash. An empty path gives the bare
    // address of the server, which helpOpensLocalAddressAndReachesSite() uses as the documentation
    // site.
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
};

// Sends the path byte for byte, so escapes such as %0d%0a reach the server unchanged, and follows
// no redirect, so the caller sees the 307 answer itself. An empty result means no connection or no
// answer.
QByteArray rawGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // This blocking wait works although the server shares the thread: the system completes the
    // connection for a listening socket before the server accepts it.
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray answer;
    // The event loop must run: the server lives on this thread's application.
    for (int i = 0; i < 200 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        // 200 rounds of 20 ms give the server about four seconds; the loop ends sooner when the
        // server closes the connection.
        QTest::qWait(20);
        answer += socket.readAll();
    }
    // The last bytes can arrive together with the close, which ends the loop. They are still in
    // the socket's buffer and are fetched here.
    answer += socket.readAll();
    return answer;
}

// Builds an update feed from tuples of build number, system and download address. The number also
// ends the short version: 20020 becomes "7.0.20020", the text updateCheck() looks for in the
// dialog. The strings go into attributes unescaped, so they must be free of quotes and ampersands.
QByteArray appcast(const QList<std::tuple<int, QString, QString>> &items)
{
    QByteArray xml = "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
                     "<channel><title>Updates</title>";
    // The first arg() call fills every %1 with the number; the second then fills %2 and %3
    // together, so a percent sign inside an address is not taken for a place marker.
    for (const auto &[version, os, url] : items)
        xml += QStringLiteral("<item><title>Build %1</title><description>Notes %1</description>"
                              "<enclosure sparkle:os=\"%2\" sparkle:version=\"%1\" "
                              "sparkle:shortVersionString=\"7.0.%1\" url=\"%3\"/></item>")
                   .arg(version)
                   .arg(os, url)
                   .toUtf8();
    return xml + "</channel></rss>";
}

class ChildCases : public QObject
{
    Q_OBJECT
    HalvoraApplication *app() { return HalvoraApplication::instance(); }

    // A welcome due for this window would have opened by the end: it waits
    // for the window on screen, then its delay and a few retries.
    static void waitOutWelcome(DlgPanoMainWindow *window)
    {
        // A failed check in this helper leaves only the helper. Qt Test has noted the failure, but
        // the calling case runs on.
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(HalvoraApplication::welcomeDelayMs + 3 * HalvoraApplication::welcomeRetryMs);
    }

private slots:
    void cascadeAndReopen()
    {
        DlgPanoMainWindow *first = app()->newPanoramaWindow();
        DlgPanoMainWindow *second = app()->newPanoramaWindow();
        QVERIFY(first && second && first != second);
        // Position and number are compared with those of the first window, so the case does not
        // depend on where the desktop puts that one.
        QCOMPARE(second->pos(), first->pos() + QPoint(30, 30));
        QCOMPARE(second->windowNumber(), first->windowNumber() + 1);

        const QString file = QDir::currentPath() + "/template.hlvr";
        DlgPanoMainWindow *third = app()->newPanoramaWindow(file);
        QCOMPARE(third->project()->fileName(), file);
        // Two untouched windows are open, yet the project gets a third. newPanoramaWindow()
        // differs here from handleFileOpen(), which fills an untouched window first, as
        // fileOpenIntoRealWindows() checks.
        QCOMPARE(app()->windows().size(), 3);
        // Opened again: the same window comes to the front, no second copy.
        QCOMPARE(app()->newPanoramaWindow(file), third);
        QCOMPARE(app()->windows().size(), 3);
        FhTest::saveScreenshot(third, "windows_reopened");

        // Deleted outright, not closed: the next line expects the list to have dropped the window
        // already, without a turn of the event loop.
        delete second;
        QCOMPARE(app()->windows().size(), 2);
        QCOMPARE(app()->firstMainWindow(), first);
        // The third window is still open at this point. That firstMainWindow() is null afterwards
        // shows that its role does not pass to a window that already exists, but to the next one
        // made.
        delete first;
        QVERIFY(!app()->firstMainWindow());
        // A window made after the first one is gone takes its place.
        DlgPanoMainWindow *fourth = app()->newPanoramaWindow();
        QCOMPARE(app()->firstMainWindow(), fourth);
        QVERIFY(g_asked.isEmpty());
    }

    void componentFilesAndLastWindow()
    {
        // The relative name lands in the private work folder, which the parent sets as the child's
        // working directory.
        QFile component("button.fhskc");
        QVERIFY(component.open(QIODevice::WriteOnly));
        component.write("<skincomponent/>");
        component.close();
        const QString file = QDir::currentPath() + "/button.fhskc";

        // Without a window the component gets a new one, and no welcome.
        QVERIFY(!app()->noWelcome());
        // main() has already switched the welcome setting off for this case, and noWelcome() was
        // still false. It is therefore a state of its own, which opening a component without a
        // window turns on.
        DlgPanoMainWindow *first = app()->newPanoramaWindow(file);
        QVERIFY(first);
        QVERIFY(app()->noWelcome());
        DlgPanoMainWindow *second = app()->newPanoramaWindow();
        QCOMPARE(app()->windows().size(), 2);
        // With windows open, none active: the first in the list takes it.
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(app()->newPanoramaWindow(file), first);
        QCOMPARE(app()->windows().size(), 2);

        // The web server window goes with the last project window.
        app()->ensureHelpServer();
        QWidget *server = HalvoraApplication::webServerWindow();
        QVERIFY(server);
        // ensureHelpServer() leaves its window hidden, as helpRedirect() checks. It has to be
        // shown here, or its being hidden at the end would prove nothing.
        server->show();
        QVERIFY(first->close());
        // One project window of two is gone, so the server window must still be there; closing it
        // with the first one would be too early.
        QVERIFY(server->isVisible());
        QVERIFY(second->close());
        // Polled because close() may return before the window has left the list; the event loop
        // has to run in between.
        QTRY_VERIFY(app()->windows().isEmpty());
        QVERIFY(!server->isVisible());
    }

    void fileOpenIntoRealWindows()
    {
        // A project file the desktop hands the program goes into the untouched
        // first window; once that holds a project, the next gets a window of
        // its own. Every real window is in the file routing's list until it goes.
        DlgPanoMainWindow *first = app()->newPanoramaWindow();
        QVERIFY(first);
        QCOMPARE(app()->windowHandles().size(), 1);
        QVERIFY(app()->mainWindow());
        QCOMPARE(app()->mainWindow()->windowWidget(), first);
        const QString project = QDir::currentPath() + "/template.hlvr";
        app()->handleFileOpen({QStringList{"jpg"}, "hlvr", project});
        QCOMPARE(app()->windows().size(), 1);
        QVERIFY(first->project());
        QCOMPARE(first->project()->fileName(), project);

        // A copy under another path is needed: a path that is already open can lead back to its
        // window, as cascadeAndReopen() shows for newPanoramaWindow(), and no second window would
        // appear.
        QVERIFY(QFile::copy(project, "other.hlvr"));
        const QString other = QDir::currentPath() + "/other.hlvr";
        app()->handleFileOpen({QStringList{"jpg"}, "hlvr", other});
        QCOMPARE(app()->windows().size(), 2);
        QCOMPARE(app()->windowHandles().size(), 2);
        DlgPanoMainWindow *second = app()->windows().at(1);
        QVERIFY(second && second != first);
        QCOMPARE(second->project()->fileName(), other);
        // The second file must not have replaced the project of the first window on its way into
        // its own.
        QCOMPARE(first->project()->fileName(), project);

        QVERIFY(second->close());
        // The file routing's list shrinks with some delay after close(), hence the polling. With
        // both windows gone, mainWindow() has to be null and must not point at a dead window.
        QTRY_COMPARE(app()->windowHandles().size(), 1);
        QVERIFY(first->close());
        QTRY_VERIFY(app()->windowHandles().isEmpty());
        QVERIFY(!app()->mainWindow());
    }

    void welcomeOnceWithFeed()
    {
        TinyServer feed;
        QByteArray rss = "<?xml version=\"1.0\"?><rss><channel><title>Channel title</title>";
        // Five items of which three are expected on the page. The second one has both a script
        // address and a title with markup, so leaving out the link and escaping the text are
        // checked on the same item.
        const char *links[] = {"https://news.test/1", "javascript:alert(1)", "http://news.test/3",
                               "https://news.test/4", "https://news.test/5"};
        const char *titles[] = {"First", "<b>bold</b>", "Third", "Fourth", "Fifth"};
        // toHtmlEscaped() here serves the XML only: the feed reader gets "<b>bold</b>" back. The
        // dialog has to escape it once more, which gives the "&lt;b&gt;bold&lt;/b&gt;" expected
        // below.
        for (int i = 0; i < 5; ++i)
            rss += QStringLiteral("<item><title>%1</title><link>%2</link><pubDate>Tue, 10 Oct 2023 12:00:00 "
                                  "+0000</pubDate></item>")
                       .arg(QString::fromLatin1(titles[i]).toHtmlEscaped(), QString::fromLatin1(links[i]))
                       .toUtf8();
        feed.body = rss + "</channel></rss>";
        // Stored before the window is made, because the welcome dialog opens by itself later and
        // fetches whatever address is set by then.
        QSettings().setValue(FhSettingKeys::welcome::newsfeed.name, feed.url("/rss.xml"));

        QElapsedTimer clock;
        QStringList fragments;
        QString screenshot;
        bool sawDialog = false;
        qint64 openedAfter = -1;
        // Set up before the window exists so that the dialog cannot be missed. The handler runs
        // while the dialog is open, so it copies what it sees into the locals above, and the
        // checks follow once it is closed. The locals are captured by reference and must outlive
        // the watcher.
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<DialogWelcome *>(modal);
            if (!dialog)
                return;
            sawDialog = true;
            openedAfter = clock.elapsed();
            QTRY_VERIFY_WITH_TIMEOUT(dialog->newsDone(), 10000);
            fragments = dialog->newsFragments;
            screenshot = FhTest::saveScreenshot(dialog, "welcome_dialog");
            QTest::keyClick(dialog, Qt::Key_Escape);
        }, 20000);
        DlgPanoMainWindow *window = app()->newPanoramaWindow();
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.fired(), 20000);
        QVERIFY(sawDialog);
        // A lower bound only: a slow machine may open the dialog later, but it must not come up
        // together with the window.
        QVERIFY2(openedAfter >= 450, qPrintable(QString::number(openedAfter)));
        QCOMPARE(feed.requests.size(), 1);
        QVERIFY(feed.requests.first().startsWith("GET /rss.xml"));

        const QString page = fragments.join(QString());
        QVERIFY(page.contains("First"));
        QVERIFY(page.contains("Third"));
        QVERIFY(!page.contains("Fourth"));
        QVERIFY(!page.contains("Channel title"));
        // One date for each of the three items shown. "Tue, 10 Oct 2023 12:00:00 +0000" is cut to
        // its day, and the line break after it makes sure that nothing follows the year.
        QCOMPARE(page.count("Tue, 10 Oct 2023<br>"), 3);
        QVERIFY(!page.contains("12:00:00"));
        // Outside texts are escaped; only web addresses become links.
        QVERIFY(page.contains("&lt;b&gt;bold&lt;/b&gt;"));
        QVERIFY(!page.contains("<b>bold"));
        QVERIFY(!page.contains("javascript:"));
        QVERIFY(page.contains("<a href=\"https://news.test/1\">First</a>"));
        QVERIFY(page.contains("<a href=\"http://news.test/3\">Third</a>"));
        // Escape stores nothing.
        QVERIFY(!QSettings().contains("general/welcomescreen"));

        // Once per process: a second window opens no second welcome.
        bool again = false;
        FhTest::ModalWatcher second = FhTest::onNextModal([&](QWidget *modal) {
            again = qobject_cast<DialogWelcome *>(modal) != nullptr;
            // Closing whatever opens keeps an unexpected dialog from holding the case in its modal
            // loop; the failure is then reported by the check on the flag.
            modal->close();
        }, 1500);
        waitOutWelcome(app()->newPanoramaWindow());
        QVERIFY(!again);
        Q_UNUSED(window);
    }

    void welcomeCloseStoresChoice()
    {
        // Nothing is expected to listen on port 1 of this machine, so the connection is refused
        // quickly and the dialog has to show its error text without any outside network.
        QSettings().setValue(FhSettingKeys::welcome::newsfeed.name, "http://127.0.0.1:1/rss.xml");
        bool networkError = false;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<DialogWelcome *>(modal);
            if (!dialog)
                return;
            QTRY_VERIFY_WITH_TIMEOUT(dialog->newsDone(), 10000);
            networkError = dialog->newsFragments.join(QString()).contains("<h4>Network error</h4>");
            dialog->showOnStartup()->setChecked(false);
            FhTest::clickButton(dialog, "Close");
        }, 20000);
        app()->newPanoramaWindow();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.fired(), 20000);
        QVERIFY(networkError);
        QCOMPARE(QSettings().value("general/welcomescreen").toBool(), false);
    }

    void recentProjectsAndLinksOfWelcome()
    {
        QSettings settings;
        // The news page takes its text colour from the theme. Fixing the light one makes the
        // "small {color: black}" check below predictable.
        settings.setValue("general/darktheme", false);
        settings.setValue(FhSettingKeys::welcome::newsfeed.name, "http://127.0.0.1:1/rss.xml");
        settings.setValue(FhSettingKeys::welcome::webhost.name, "www.halvora.test");
        QStringList recent;
        for (int i = 0; i < 7; ++i) {
            const QString file = QDir::currentPath() + QStringLiteral("/recent%1.hlvr").arg(i);
            recent << file;
            // Files 1 and 4 are put in the list but never created; they are the missing ones that
            // the dialog has to leave out.
            if (i != 1 && i != 4)
                QVERIFY(QFile::copy("template.hlvr", file));
        }
        // Two of the same name, from two folders.
        for (const char *folder : {"north", "south"}) {
            QVERIFY(QDir().mkpath(QDir::currentPath() + '/' + folder));
            const QString file = QDir::currentPath() + QStringLiteral("/%1/recent5.hlvr").arg(QLatin1String(folder));
            QVERIFY(QFile::copy("template.hlvr", file));
            // Inserts before the last two entries. With seven entries north goes to index 5; with
            // eight, south goes to index 6. The list then reads 0, 1, 2, 3, 4, north, south, 5, 6,
            // so the five files that exist first are 0, 2, 3, north and south, and the plain
            // recent5 falls off the end.
            recent.insert(recent.size() - 2, file);
        }
        settings.setValue("general/recentfiles", recent);
        DlgPanoMainWindow *window = app()->newPanoramaWindow();
        // This case's name does not start with "welcome", so main() has switched the automatic
        // dialog off. Here it is built by hand, after the settings it reads, and shown without
        // blocking, so the case can act on it step by step.
        DialogWelcome dialog(window);
        dialog.show();
        // Missing files are left out; five are listed, in stored order.
        QStringList listed;
        // The row's text is a short name; the full path is kept under the status tip role, and
        // that is what tells two files of one name apart.
        for (int i = 0; i < dialog.recentList()->count(); ++i)
            listed << dialog.recentList()->item(i)->data(Qt::StatusTipRole).toString();
        QCOMPARE(listed, (QStringList{recent[0], recent[2], recent[3], recent[5], recent[6]}));
        QCOMPARE(dialog.recentList()->item(0)->text(), QStringLiteral("recent0.hlvr"));
        // Names that repeat show their folders.
        QCOMPARE(dialog.recentList()->item(3)->text(), QStringLiteral("recent5.hlvr - north"));
        QCOMPARE(dialog.recentList()->item(4)->text(), QStringLiteral("recent5.hlvr - south"));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.newsDone(), 10000);
        QVERIFY(dialog.newsFragments.join(QString()).contains("small {color: black}"));

        // Until release() the sink receives http and https addresses that the program opens and
        // lists them in order, so both clicks can be compared in one go.
        FhTest::LinkSink sink({"http", "https"});
        QVERIFY(FhTest::clickButton(&dialog, " Getting Started"));
        QVERIFY(FhTest::clickButton(&dialog, " Documentation"));
        // Fetched after the click on the documentation button, because the server and its port are
        // needed to write down the expected local address.
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        QVERIFY(server);
        QCOMPARE(sink.opened,
                 (QList<QUrl>{QUrl("http://www.halvora.test/tutorial/7/7_0_7"),
                              QUrl(QStringLiteral("http://localhost:%1/doc_redir/").arg(server->serverPort()))}));
        sink.release();
        QVERIFY(dialog.isVisible());

        // A recent project opens in the window and closes the dialog.
        QListWidgetItem *item = dialog.recentList()->item(2);
        QTest::mouseClick(dialog.recentList()->viewport(), Qt::LeftButton, {},
                          dialog.recentList()->visualItemRect(item).center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(window->project()->fileName(), recent[3]);
        // main() stored false before the case began, so a true value can only have been written
        // since then: opening a project stores the check box as well.
        QCOMPARE(settings.value("general/welcomescreen").toBool(), true);
    }

    void noWelcomeWhenSwitchedOff()
    {
        QSettings().setValue("general/welcomescreen", false);
        bool seen = false;
        // Reacts to whichever modal window appears, not just the welcome dialog, so a different
        // dialog at startup fails the case too.
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            seen = true;
            modal->close();
        }, 1500);
        waitOutWelcome(app()->newPanoramaWindow());
        QVERIFY(!seen);
    }

    // SITE is replaced by the documentation address in helpRedirect(). An empty location means
    // that the path must not be redirected.
    void helpRedirect_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("start-page") << QByteArray("/doc_redir/") << QByteArray("SITE/doc/halvora/7/");
        // Empty path parts are dropped and a closing slash is added: "//a//b/" ends up as "a/b/".
        QTest::newRow("empty-parts") << QByteArray("/doc_redir//a//b/") << QByteArray("SITE/doc/halvora/7/a/b/");
        QTest::newRow("topic-anchor") << QByteArray("/doc_redir/skin_editor/elements")
                                      << QByteArray("SITE/doc/halvora/7/skin_editor/elements/");
        // The path is decoded and each part encoded again, which is why the escapes come back in
        // capitals and ":" and "=" as %3A and %3D. A bare line break in the Location header would
        // start a new header line, here a Set-Cookie.
        QTest::newRow("line-break") << QByteArray("/doc_redir/x%0d%0aSet-Cookie:%20a=b/")
                                    << QByteArray("SITE/doc/halvora/7/x%0D%0ASet-Cookie%3A%20a%3Db/");
        // The answer's page puts the address between single quotes, so %27 has to stay encoded or
        // it would end the attribute.
        QTest::newRow("markup") << QByteArray("/doc_redir/%27%3E%3Cscript%3E/")
                                << QByteArray("SITE/doc/halvora/7/%27%3E%3Cscript%3E/");
        QTest::newRow("other-case") << QByteArray("/DOC_REDIR/a") << QByteArray();
    }
    void helpRedirect()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, location);
        // This address is never contacted: rawGet() stops at the redirect, so the site need not
        // exist.
        const QByteArray site = "http://127.0.0.1:9";
        QSettings().setValue(FhSettingKeys::help::documentationsite.name, QString::fromLatin1(site));
        app()->ensureHelpServer();
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        QVERIFY(server);
        QVERIFY(!server->isVisible());
        const QByteArray answer = rawGet(server->serverPort(), path);
        QVERIFY(!answer.isEmpty());
        if (location.isEmpty()) {
            // Only a redirect is ruled out; which other answer the server gives for such a path is
            // left open.
            QVERIFY2(!answer.startsWith("HTTP/1.1 307"), answer.constData());
            return;
        }
        location.replace("SITE", site);
        const QByteArray head = answer.left(answer.indexOf("\r\n\r\n"));
        QVERIFY2(head.startsWith("HTTP/1.1 307 Temporary Redirect\r\n"), answer.constData());
        // The line breaks on both sides make this a match of the whole header line, so an address
        // with something added to its end fails.
        QVERIFY2(head.contains("\r\nLocation: " + location + "\r\n"), answer.constData());
        QVERIFY(head.contains("\r\nConnection: close\r\n"));
        QVERIFY(head.contains("\r\nContent-Type: text/html; charset=\"utf-8\""));
        // The encoded name does appear inside Location; what must not exist is a header line that
        // begins with it.
        QVERIFY(!head.contains("\r\nSet-Cookie"));
        const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        QVERIFY2(body.contains("<a href='" + location + "'>" + location + "</a>"), body.constData());
        QVERIFY(!body.contains("<script>"));
    }

    void helpOpensLocalAddressAndReachesSite()
    {
        TinyServer site;
        site.contentType = "text/html";
        site.body = "<html>docs</html>";
        QSettings().setValue(FhSettingKeys::help::documentationsite.name, site.url(QString()));
        FhTest::LinkSink sink({"http", "https"});
        app()->openHelp("skin_editor", "elements");
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        QVERIFY(server);
        QCOMPARE(sink.opened.size(), 1);
        const QUrl opened = sink.opened.first();
        QCOMPARE(opened.toString(),
                 QStringLiteral("http://localhost:%1/doc_redir/skin_editor/elements").arg(server->serverPort()));
        sink.release();
        // A browser following the address lands on the documentation site.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/doc_redir/skin_editor/elements")
                                         .arg(server->serverPort())));
        // Lets the request follow the redirect from one http address to the next, as a browser
        // would, while refusing a step from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = network.get(request);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        QCOMPARE(reply->readAll(), QByteArray("<html>docs</html>"));
        QCOMPARE(site.requests.size(), 1);
        // The space at the end of the expected text is the one before the HTTP version, so the
        // path has to stop exactly after the closing slash. The opened address had none; the
        // redirect adds it.
        QVERIFY2(site.requests.first().startsWith("GET /doc/halvora/7/skin_editor/elements/ "),
                 qPrintable(site.requests.first()));
        delete reply;
    }

    void updateCheck()
    {
        TinyServer feed;
        // The installed build is 20014, as supportPackage() checks. 20010 is older, 20015 newer
        // but not the newest, 20030 is offered over plain http and 20040 is for another system,
        // which leaves 20020.
        feed.body = appcast({{20010, "windows64", "https://dl.test/10"},
                             {20020, "windows64", "https://dl.test/20"},
                             {20015, "windows64", "https://dl.test/15"},
                             {20030, "windows64", "http://dl.test/30"},
                             {20040, "macos", "https://dl.test/40"}});
        QSettings().setValue("versioncheck/url_v7", feed.url("/feed.xml"));
        QCOMPARE(app()->updateFeedUrl(), QUrl(feed.url("/feed.xml")));

        // Asked for: the newest https build above the installed one.
        app()->versionCheckManual();
        // Fetched again after every check in this case, because the pointer belongs to the latest
        // check and an older one should not be relied on.
        FhAutoUpdater *updater = app()->lastUpdater();
        QVERIFY(updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->dialog() && updater->dialog()->isVisible(), 10000);
        QCOMPARE(updater->offer().version, 20020);
        QCOMPARE(updater->offer().downloadUrl, QStringLiteral("https://dl.test/20"));
        QVERIFY(FhTest::labelTexts(updater->dialog()).contains("Halvora Version 7.0.20020 is now available."));
        FhTest::saveScreenshot(updater->dialog(), "update_dialog");
        QVERIFY(FhTest::clickButton(updater->dialog(), "Skip This Version"));
        QCOMPARE(QSettings().value("versioncheck/skipversion").toInt(), 20020);

        // Skipped: an automatic check stays silent ...
        g_asked.clear();
        app()->versionCheck(true);
        updater = app()->lastUpdater();
        // Attached after the check has begun. That works as long as finished() comes from the
        // event loop; if it were emitted inside versionCheck(), the spy would miss it and the wait
        // would time out.
        QSignalSpy done(updater, &FhAutoUpdater::finished);
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 10000);
        QVERIFY(!updater->dialog());
        QVERIFY(g_asked.isEmpty());

        // ... until a newer build appears.
        feed.body = appcast({{20020, "windows64", "https://dl.test/20"}, {20021, "windows64", "https://dl.test/21"}});
        // The skip is tied to a number: 20020 is still stored as skipped and still in the feed,
        // but 20021 lies above it and is offered even by an automatic check.
        app()->versionCheck(true);
        updater = app()->lastUpdater();
        QTRY_VERIFY_WITH_TIMEOUT(updater->dialog() && updater->dialog()->isVisible(), 10000);
        QCOMPARE(updater->offer().version, 20021);
        FhTest::LinkSink sink({"http", "https"});
        QVERIFY(FhTest::clickButton(updater->dialog(), "Download Update"));
        QCOMPARE(sink.opened, (QList<QUrl>{QUrl("https://dl.test/21")}));
        sink.release();

        // Nothing new (a plain-http build does not count): said only when asked.
        feed.body = appcast({{20030, "windows64", "http://dl.test/30"}});
        g_asked.clear();
        app()->versionCheckManual();
        updater = app()->lastUpdater();
        QSignalSpy none(updater, &FhAutoUpdater::finished);
        QTRY_COMPARE_WITH_TIMEOUT(none.size(), 1, 10000);
        QVERIFY(askedText("No updates available."));
        g_asked.clear();
        app()->versionCheck(true);
        QSignalSpy silent(app()->lastUpdater(), &FhAutoUpdater::finished);
        QTRY_COMPARE_WITH_TIMEOUT(silent.size(), 1, 10000);
        QVERIFY(g_asked.isEmpty());

        // No server: "Connection Error", again only when asked.
        QSettings().setValue("versioncheck/url_v7", "http://127.0.0.1:1/feed.xml");
        app()->versionCheckManual();
        QSignalSpy failed(app()->lastUpdater(), &FhAutoUpdater::finished);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        // The list of questions was found empty just before this check, so the text must come from
        // it and not from an earlier step.
        QVERIFY(askedText("Connection Error"));
    }

    void cloudTokens()
    {
        // Chosen before the first entry is written, so the tokens of this case stay in memory and
        // do not reach the credential store of the machine.
        FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
        FhHttpServer server;
        auto auth = QSharedPointer<FhcloudAuth>::create(&server);
        // cloudAuth() hands out a reference, so the assignment replaces the client that the
        // application's own methods use from here on.
        HalvoraApplication::cloudAuth() = auth;
        FhCredentialStore store;

        auth->setRefreshToken("cloud-1", true);
        app()->fhcloudConnected();
        QCOMPARE(store.readEntry("fhcloud/refresh_token_fhcloud"), QStringLiteral("cloud-1"));
        auth->setRefreshToken("cloud-2", true);
        app()->fhcloudConnected();
        QCOMPARE(store.readEntry("fhcloud/refresh_token_fhcloud"), QStringLiteral("cloud-2"));
        // The flag picks the token: true belongs to the entry "refresh_token_fhcloud", false to
        // "refresh_token". Each has its own method that stores it, and neither may touch the
        // other's entry.
        auth->setRefreshToken("maker-1", false);
        app()->fernhollowConnected();
        QCOMPARE(store.readEntry("fhcloud/refresh_token"), QStringLiteral("maker-1"));
        // An empty token leaves the stored one.
        auth->setRefreshToken(QString(), true);
        app()->fhcloudConnected();
        QCOMPARE(store.readEntry("fhcloud/refresh_token_fhcloud"), QStringLiteral("cloud-2"));

        auth->setRefreshToken("cloud-3", true);
        // An access token is set as well, so that revoking has stored entries, refresh tokens and
        // an access token to clear, and each is checked afterwards.
        auth->setAccessToken("access", true);
        app()->revokeFhcloudAccess();
        QVERIFY(!store.hasEntry("fhcloud/refresh_token_fhcloud"));
        QVERIFY(!store.hasEntry("fhcloud/refresh_token"));
        // The client forgot the cloud tokens too, so a refresh stores nothing.
        QVERIFY(auth->refreshToken(true).isEmpty());
        QVERIFY(auth->refreshToken(false).isEmpty());
        QVERIFY(!auth->hasAccessToken(true));
        app()->fhcloudConnected();
        QVERIFY(!store.hasEntry("fhcloud/refresh_token_fhcloud"));
        // The client was built on the local server object. Without this reset the application
        // would keep the client alive after that server is destroyed at the end of the case.
        HalvoraApplication::cloudAuth().reset();
    }

    // The name becomes part of two file names, and the launcher wraps the template's path in
    // double quotes. A separator would point into another folder and a quote would end the path
    // early, so these names must be refused.
    void droplet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "My Droplet" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("quote") << "a\"b" << false;
    }
    void droplet()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        DlgPanoMainWindow *window = app()->newPanoramaWindow(QDir::currentPath() + "/hall.jpg");
        QVERIFY(window);
        DialogCreateDroplet dialog(window->project(), window);
        dialog.show();
        // Automatic linking can be chosen only once a tour is to be made, so the tour box has to
        // be clicked before the loop below clicks the others.
        QVERIFY(!dialog.autoLink()->isEnabled());
        QTest::mouseClick(dialog.createTour(), Qt::LeftButton);
        QVERIFY(dialog.autoLink()->isEnabled());
        for (QCheckBox *box : {dialog.saveValues(), dialog.foreground(), dialog.autoLink()})
            QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(dialog.nameEdit(), name);
        FhTest::saveScreenshot(&dialog, "droplet_dialog");
        // The options come in a fixed order whatever the order of the clicks: the tour box was
        // clicked first, yet --autolink leads. The template's path follows after "-t " and is
        // compared further down.
        QVERIFY(dialog.arguments("/t.hlvr").startsWith("--autolink --createtour --foreground --createprojectfile -t "));
        g_asked.clear();
        QVERIFY(FhTest::clickButton(&dialog, "Create"));
        // Worked out for refused names too, so that the checks below look at the very place where
        // a launcher would have been written.
        const QString launcher = DialogCreateDroplet::launcherPath(name);
        if (!accepted) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(g_asked.size(), 1);
            QCOMPARE(g_asked.first().icon, FhAsker::Critical);
            QVERIFY(!QFileInfo::exists(launcher));
            QVERIFY(!QFileInfo::exists(DialogCreateDroplet::templatePath(name)));
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo::exists(DialogCreateDroplet::templatePath(name)));
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nName=My Droplet\n"));
        // Takes the text after "Exec=" up to the end of that line, without the line break, so the
        // whole command can be compared.
        const QString exec = text.section("\nExec=", 1).section('\n', 0, 0);
        const QString expected = QStringLiteral("\"%1\" --autolink --createtour --foreground --createprojectfile -t \"%2\" -x %F")
                                     .arg(QCoreApplication::applicationFilePath(),
                                          DialogCreateDroplet::templatePath(name));
        QCOMPARE(exec, expected);

        // Files dropped on the launcher: its command line, with the program
        // in place of this test, builds the tour from the droplet's template.
        QStringList words = QProcess::splitCommand(exec);
        // splitCommand() has removed the quotes, so the first word is the plain program path. Once
        // it and the closing %F, which a desktop replaces with the dropped files, are taken off,
        // just the options and the template remain, and the two images are added in place of %F.
        QCOMPARE(words.takeFirst(), QCoreApplication::applicationFilePath());
        QCOMPARE(words.takeLast(), QStringLiteral("%F"));
        QDir().mkpath("dropped");
        QVERIFY(QFile::copy("hall.jpg", "dropped/one.jpg"));
        QVERIFY(QFile::copy("hall.jpg", "dropped/two.jpg"));
        words << QDir::currentPath() + "/dropped/one.jpg" << QDir::currentPath() + "/dropped/two.jpg";
        QProcess droplet;
        // Its own settings folder: when a second instance writes the shared
        // file, this process would read the "general" group back wrongly
        // until its next start, and could meet the welcome dialog.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString config = QDir::currentPath() + "/droplet-config";
        QDir().mkpath(config);
        env.insert("XDG_CONFIG_HOME", config);
        droplet.setProcessEnvironment(env);
        // A folder other than that of the images, so that finding the tour in "dropped" shows that
        // it is placed beside the images and not in the current folder.
        droplet.setWorkingDirectory(QDir::tempPath());
        droplet.setProcessChannelMode(QProcess::MergedChannels);
        droplet.start(QStringLiteral(HALVORA_EXECUTABLE), words);
        // Four minutes, less than the five the parent allows this child, so a hanging program
        // fails here with its own output before the parent kills the whole case.
        QVERIFY(droplet.waitForFinished(240000));
        QVERIFY2(droplet.exitCode() == 0, droplet.readAll().constData());
        QFile tour("dropped/tour.hlvr");
        QVERIFY(tour.open(QIODevice::ReadOnly));
        const QByteArray xml = tour.readAll();
        QVERIFY(xml.contains("one.jpg"));
        QVERIFY(xml.contains("two.jpg"));
    }

    void supportPackage()
    {
        // One secret is planted in the environment and one in the settings; both have to come out
        // as "<redacted>" in the two files written below.
        qputenv("HALVORA_TEST_API_TOKEN", "token-value-1");
        QSettings().setValue("fhcloud/clientsecret", "secret-value-2");
        // Makes the save dialog a Qt widget, which the watcher can find and fill in; a native one
        // would be out of its reach. apply() has to follow for the stored value to take effect.
        QSettings().setValue("general/nativedialogs", false);
        FhLibrarySettings::apply();
        DlgPanoMainWindow *window = app()->newPanoramaWindow(QDir::currentPath() + "/template.hlvr");
        QVERIFY(window);
        auto dialog = std::make_unique<DlgSupportPackage>(window, window->project());
        const QString folder = dialog->workingFolder();
        // A private folder of its own in this run's temporary folder.
        QVERIFY(folder.startsWith(QDir::tempPath() + "/fhsw_supportpackage_"));
        // Masks the read flags of the group and of others; an empty result means that neither can
        // read the folder.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        DlgSupportPackage other(window, window->project());
        QVERIFY(other.workingFolder() != folder);

        dialog->writeSystemInfo();
        QFile info(folder + "/systeminfo.txt");
        QVERIFY(info.open(QIODevice::ReadOnly));
        const QByteArray infoText = info.readAll();
        QVERIFY(infoText.startsWith("Software Version: 7.0.7 64bit\nBuild Revision: 20014/"));
        QVERIFY(infoText.contains("\nHALVORA_TEST_API_TOKEN=<redacted>"));
        QVERIFY(!infoText.contains("token-value-1"));
        // An ordinary variable must still be listed: redaction replaces single values and does not
        // drop the environment as a whole. The dialog setting checked below plays the same part
        // for the settings copy.
        QVERIFY(infoText.contains("\nHOME="));
        dialog->writeSettingsCopy();
        QSettings copy(folder + "/settings.ini", QSettings::IniFormat);
        QCOMPARE(copy.value("fhcloud/clientsecret").toString(), QStringLiteral("<redacted>"));
        QCOMPARE(copy.value("general/nativedialogs").toBool(), false);

        // One byte over the limit takes two pieces; the limit itself one.
        for (const auto &[name, size] : {std::pair<const char *, qint64>{"exact.bin", 10000000},
                                         std::pair<const char *, qint64>{"over.bin", 10000001}}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sets the length without writing ten million bytes one by one; the size is all that
            // matters for the number of pieces.
            QVERIFY(f.resize(size));
        }
        const QString zipFile = QDir::currentPath() + "/chunks.zip";
        QVERIFY(dialog->writeZipFile(zipFile, {}));
        QCOMPARE(dialog->chunks().value("exact.bin"), 1);
        QCOMPARE(dialog->chunks().value("over.bin"), 2);
        QProcess unzip;
        unzip.start("unzip", {"-l", zipFile});
        QVERIFY(unzip.waitForFinished(60000));
        const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
        // The archive lists over.bin once with its full size, so the two pieces are steps in
        // writing a single entry and not two files.
        QVERIFY2(listing.contains(QRegularExpression("10000001\\s+\\S+\\s+\\S+\\s+over.bin")), qPrintable(listing));
        QVERIFY(listing.contains("exact.bin"));
        // Both files have to go, or the real package made below would take them in from the
        // working folder.
        QFile::remove(folder + "/exact.bin");
        QFile::remove(folder + "/over.bin");

        // The HTML5 output's skin goes in too.
        QFile skin(QDir::currentPath() + "/myskin.fhsk");
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.write("<skin/>");
        skin.close();
        bool html5 = false;
        // A project can have several outputs, and the skin is set on those of the HTML5 kind. The
        // flag makes the case fail if there is none, where the loop alone would pass without doing
        // anything.
        for (HlvConfigPanoramaOutputItem *item : window->project()->masterNode()->config()->output()->items())
            if (auto *player = dynamic_cast<HlvConfigPanoramaOutputHtmlCss *>(item)) {
                player->setSkinFile(skin.fileName());
                html5 = true;
            }
        QVERIFY(html5);
        // Two patch images of one name: the first one copied is packed.
        QDir().mkpath("other");
        const FhPanoramaNodeSPtr node = window->project()->nodeList().first();
        for (const char *name : {"patch.png", "other/patch.png"}) {
            QImage image(4, 4, QImage::Format_RGB32);
            // Same file name but different colours, so the two images are different files that
            // compete for one name in the package.
            image.fill(QString::fromLatin1(name).startsWith("other") ? Qt::red : Qt::blue);
            QVERIFY(image.save(name));
            auto *patch = new FhPanoramaElementPatch;
            patch->setFilename(QDir::currentPath() + "/" + name);
            // The node's list never deletes an element; as its child the
            // patch goes with the node, as the node's own elements do.
            patch->setParent(node.data());
            patch->setNodeId(node->nodeId());
            node->elements().append(patch);
        }
        dialog->item(DlgSupportPackage::PatchImages)->setChecked(true);
        dialog->item(DlgSupportPackage::InputImages)->setChecked(true);

        // The whole road: the user names the file, the folder goes afterwards.
        const QString chosen = QDir::currentPath() + "/package.zip";
        FhTest::LinkSink sink({"file"});
        // Prepared before the click on "Create Package", because that click opens the save dialog
        // and does not return until it is closed. That is also why fired() can be checked right
        // after it without waiting.
        FhTest::ModalWatcher save = FhTest::onNextModal([&](QWidget *modal) {
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                QCOMPARE(files->windowTitle(), QStringLiteral("Save Support Package File"));
                files->selectFile(chosen);
                // The dialog's own accept, which QFileDialog overrides.
                QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);
            }
        }, 30000);
        dialog->show();
        FhTest::saveScreenshot(dialog.get(), "support_package_dialog");
        QVERIFY(FhTest::clickButton(dialog.get(), "Create Package"));
        QVERIFY(save.fired());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The working folder has to be gone once the package is written, while the dialog object
        // still exists; its destructor alone would come too late.
        QVERIFY(!QFileInfo::exists(folder));
        unzip.start("unzip", {"-l", chosen});
        QVERIFY(unzip.waitForFinished(60000));
        const QString packed = QString::fromUtf8(unzip.readAllStandardOutput());
        for (const char *entry : {"template.hlvr", "systeminfo.txt", "settings.ini", "screenshot.png", "myskin.fhsk"})
            QVERIFY2(packed.contains(entry), qPrintable(packed));
        QVERIFY(!packed.contains("exact.bin"));
        QCOMPARE(packed.count("patch.png"), 1);
    }
};

// ---- parent -------------------------------------------------------------------

class TstWindowDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Builds one row for each slot of ChildCases from its meta-object, so a new case needs no
    // entry here. methodOffset() skips the methods inherited from QObject, and the _data slots are
    // left out because Qt Test calls them together with their case.
    void inOwnProcess_data()
    {
        QTest::addColumn<QString>("which");
        const QMetaObject &mo = ChildCases::staticMetaObject;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            if (m.methodType() != QMetaMethod::Slot || m.name().endsWith("_data"))
                continue;
            QTest::newRow(m.name().constData()) << QString::fromLatin1(m.name());
        }
    }
    void inOwnProcess()
    {
        QFETCH(QString, which);
        // Removes its whole tree when the row ends, by which time the child has finished or has
        // been killed.
        QTemporaryDir root;
        for (const char *sub : {"home", "config", "data", "tmp", "work"})
            QDir(root.path()).mkpath(sub);
        for (const char *f : {"hall.jpg", "template.hlvr"})
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_SAMPLES "/") + f, root.path() + "/work/" + f));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // On Linux these variables decide where Qt looks for the home, settings, data and
        // temporary folders. They go into the child's environment only; the parent's own stays as
        // it is.
        env.insert("HOME", root.path() + "/home");
        env.insert("XDG_CONFIG_HOME", root.path() + "/config");
        env.insert("XDG_DATA_HOME", root.path() + "/data");
        env.insert("TMPDIR", root.path() + "/tmp");
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(root.path() + "/work");
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--child", which});
        const bool finished = child.waitForFinished(300000);
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        // The child's exit code is its number of failed tests, so zero means passed. A crash shows
        // in the exit status and a hang in the timeout; in each case the child's whole output
        // becomes the failure message.
        QVERIFY2(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
    }
};

} // namespace

// Plays both roles: with "--child" and a case name it runs that case on the real application
// object, otherwise it is the parent that starts the children.
int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        // Installed before the application object is built, so a question asked during its
        // construction is answered as well.
        FhAsker::setHandler(&record);
        // The application sees just the program name and not "--child" and the case, which are
        // meant for this function. Qt keeps a reference to the count, so the variable has to live
        // as long as the application.
        int appArgc = 1;
        HalvoraApplication app(appArgc, argv);
        const QByteArray function = argv[2];
        // Made after the application object, since a QSettings without arguments finds its file
        // through the application's names.
        QSettings settings;
        // Only the welcome cases meet the welcome dialog; no case reaches
        // the maker's sites (the automatic update check among them).
        if (function.startsWith("welcome"))
            settings.remove("general/welcomescreen");
        else
            settings.setValue("general/welcomescreen", false);
        // Starting values that lead nowhere; a case that needs a feed puts the address of its own
        // server over them.
        settings.setValue("versioncheck/url_v7", "http://127.0.0.1:1/feed.xml");
        settings.setValue("fhcloud/makersiteurl", "http://127.0.0.1:1");
        settings.setValue("fhcloud/apibaseurl", "http://127.0.0.1:1");
        settings.sync();
        ChildCases cases;
        // Qt Test reads the second argument as the name of the one function to run. The pointer
        // leads into the byte array above, which must stay alive and unchanged during the run.
        char *testArgs[] = {argv[0], const_cast<char *>(function.constData()), nullptr};
        const int result = QTest::qExec(&cases, 2, testArgs);
        FhAsker::setHandler({});
        return result;
    }
    // The parent opens no windows, so the plain core application is enough, and the command line
    // goes to Qt Test unchanged.
    QCoreApplication app(argc, argv);
    TstWindowDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowdialogs.moc"
