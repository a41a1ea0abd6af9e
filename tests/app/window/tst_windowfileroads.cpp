// Files opened from the project window's File menu that are no project, with
// the application's real window seams: an output package is served by the
// application's web server and opened in the browser, and a browser that
// does not start is reported with the address to copy. The desktop is a
// stand-in; the package is fetched back from the server on 127.0.0.1.

#include "applicationtestmain.h"
#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhexternallink.h"
#include "fhwindowseams.h"
#include "halvoraapplication.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <quazip.h>
#include <quazipfile.h>

namespace {

QList<FhAsker::Request> &g_asked = FhTest::askedQuestions;
FhTest::QueuedDialogAnswers *&g_dialogs = FhTest::queuedDialogs;

bool writePackage(const QString &path, const QByteArray &page)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("index.html"))))
        return false;
    file.write(page);
    file.close();
    zip.close();
    return true;
}

} // namespace

class TestWindowFileRoads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void packageFromFileOpenIsServedAndBrowsed();
    void browserThatDoesNotStartIsReported();

private:
    QTemporaryDir m_dir;
    QPointer<DlgPanoMainWindow> m_window;
    QList<QUrl> m_browsed;
    bool m_browserStarts = true;
};

void TestWindowFileRoads::init()
{
    g_asked.clear();
    g_dialogs->answers.clear();
    g_dialogs->requests.clear();
    m_browsed.clear();
    m_browserStarts = true;
    setBrowserStarter([this](const QUrl &url) {
        m_browsed << url;
        return m_browserStarts;
    });
    m_window = new DlgPanoMainWindow(0, nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWindowFileRoads::cleanup()
{
    delete m_window.data();
    setBrowserStarter({});
}

void TestWindowFileRoads::packageFromFileOpenIsServedAndBrowsed()
{
    const QString package = m_dir.filePath(QStringLiteral("tour.fhpkg"));
    QVERIFY(writePackage(package, "<html>the packed tour</html>"));
    g_dialogs->answers << package;
    m_window->action("Main_OpenProject")->trigger();
    QCOMPARE(g_dialogs->requests.size(), 1);
    QTRY_COMPARE(m_browsed.size(), 1);
    const QUrl address = m_browsed.first();
    QCOMPARE(address.scheme(), QStringLiteral("http"));
    QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(address.port() > 0);
    QVERIFY2(address.path().endsWith(QLatin1Char('/')) && address.path().size() > 2, qPrintable(address.path()));
    QVERIFY(g_asked.isEmpty());
    // The window's project is untouched: a package is no project.
    QVERIFY(m_window->project()->fileName().isEmpty());

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(address.resolved(QUrl("index.html")))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("<html>the packed tour</html>"));
}

void TestWindowFileRoads::browserThatDoesNotStartIsReported()
{
    const QString package = m_dir.filePath(QStringLiteral("refused.fhpkg"));
    QVERIFY(writePackage(package, "<html>refused</html>"));
    m_browserStarts = false;
    m_window->openFileByType(package, QString());
    QTRY_COMPARE(m_browsed.size(), 1);
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.first().title, QStringLiteral("Open in Browser"));
    QCOMPARE(g_asked.first().icon, FhAsker::Warning);
    // The address, to copy into a browser by hand.
    QVERIFY2(g_asked.first().text.endsWith(m_browsed.first().toString()), qPrintable(g_asked.first().text));
    QCOMPARE(g_asked.first().text, browserFailedText(m_browsed.first()));
}

int main(int argc, char **argv)
{
    return FhTest::runWithApplication<TestWindowFileRoads>(argc, argv, "fileroads");
}

#include "tst_windowfileroads.moc"
