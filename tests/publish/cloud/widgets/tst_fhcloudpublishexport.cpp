// Publishing end to end: the sample tour is exported the way the console
// export does it, then published to the stand-in cloud on 127.0.0.1, which
// keeps every byte it receives. Faults are played per file: a file that
// fails twice, a dropped connection, a refused upload, a reply held for half
// the stall, and a file that fails three times. Later runs send only what
// changed, and a changed tile set is sent whole with its last file last.

#include "../../../controller/controllertestfixture.h"
#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudpublish.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoramaexport.h"
#include "fhpanoramanode.h"
#include "fhpublishdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "publishstandin.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>

using namespace CloudTest;

namespace {

// The warnings the run's progress window asked the asker, which answers
// them without a box: text, then details.
QStringList warningsAsked()
{
    QStringList texts;
    for (const FhAsker::Request &r : FhAsker::recorded())
        if (r.icon == FhAsker::Warning)
            texts << r.text << r.details;
    return texts;
}

QImage busyPattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            quint32 k = quint32(x + seed) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
            k ^= k >> 15;
            const int grain = int(k % 17u) - 8;
            image.setPixel(x, y, qRgb(std::clamp(128 + int(90 * std::sin((x + seed) * 0.05)) + grain, 0, 255),
                                      std::clamp((((x >> 4) ^ (y >> 4)) & 1 ? 200 : 50) + grain, 0, 255),
                                      (x * 255 / width + seed) & 255));
        }
    return image;
}

void setTime(const QString &path, const QDateTime &when)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void clickTick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

class tst_FhcloudPublishExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ControllerFixture::initEnvironment(m_settingsDir);
        // Real pixels: the export writes the tiles from the photos.
        FhPanoramaImageBackend::setInstance(nullptr);
        FhNodeImageBackend::install();
        // The address opens this long after a run, not the program's second:
        // the wait after the failing run is still well past it.
        FhcloudPublish::setAddressDelay(100);
        m_log.reset(new LogCatcher);
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
        QVERIFY(m_work.isValid());
    }

    void publishSampleTour();

private:
    QString work(const QString &name) const { return m_work.path() + QLatin1Char('/') + name; }
    QString out(const QString &name) const { return work(QStringLiteral("out/") + name); }
    bool exportTour();
    // Runs one publish request to its end; false when it did not end in time.
    bool publish(bool throughDialog);
    QStringList registryFiles(const QString &category) const;
    QStringList relative(const QStringList &files) const;

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_work;
    Standin m_standin;
    ProjectStore m_store;
    QScopedPointer<LogCatcher> m_log;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
    QSharedPointer<FhPanoProjectController> m_controller;
    HlvConfigPanoramaOutputItem *m_output = nullptr;
};

bool tst_FhcloudPublishExport::exportTour()
{
    HlvPanoramaProjectSPtr project = m_controller->project();
    if (FhNodeImageLoader::loadNodeImages(*project, true, FhProgressSPtr(), true) != 0)
        return false;
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr(), true);
    FhPanoramaExport driver(project, m_output);
    driver.setReporting(FhExportReporting::CallerReports);
    const int result = driver.exportOutput(FhProgressSPtr(), QString());
    if (result != 0)
        qWarning() << "export" << result << driver.errors();
    return result == 0;
}

QStringList tst_FhcloudPublishExport::registryFiles(const QString &category) const
{
    return m_output->fileRegistry().files(category);
}

QStringList tst_FhcloudPublishExport::relative(const QStringList &files) const
{
    QStringList list;
    for (const QString &f : files)
        list.append(QDir(work(QStringLiteral("out"))).relativeFilePath(f));
    return list;
}

bool tst_FhcloudPublishExport::publish(bool throughDialog)
{
    QPointer<FhcloudPublish> run = FhcloudPublish::request(m_controller, nullptr, m_output, m_api.data(), [] { return true; });
    if (!run)
        return false;
    if (throughDialog) {
        if (!QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000))
            return false;
        FhPublishDialog *dialog = run->publishDialog();
        QTest::keyClicks(dialog->folderEdit, QStringLiteral("tour-one"));
        clickTick(dialog->termsCheck);
        if (!QTest::qWaitFor([&] { return dialog->uploadButton->isEnabled(); }, 10000))
            return false;
        FhTest::saveScreenshot(dialog, QStringLiteral("fhcloudpublish-dialog"));
        QTest::mouseClick(dialog->uploadButton, Qt::LeftButton);
    }
    bool shot = false;
    Poller look([&] {
        if (!shot && run && run->progressDialog() && run->progressDialog()->isVisible()) {
            shot = true;
            FhTest::saveScreenshot(run->progressDialog(), QStringLiteral("fhcloudpublish-export-progress"));
        }
    });
    return QTest::qWaitFor([&] { return !run; }, 90000);
}

void tst_FhcloudPublishExport::publishSampleTour()
{
    // The sample tour: two nodes from generated photos, small tiles so that
    // each node's set holds many files.
    QDir().mkpath(work(QStringLiteral("src")));
    const QString hall = work(QStringLiteral("src/hall.jpg"));
    const QString yard = work(QStringLiteral("src/yard.jpg"));
    QVERIFY(busyPattern(800, 400, 0).save(hall, "JPEG", 90));
    QVERIFY(busyPattern(800, 400, 7).save(yard, "JPEG", 90));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    setTime(hall, earlier);
    setTime(yard, earlier);
    const QString projectFile = work(QStringLiteral("sample.hlvr"));
    {
        QFile file(projectFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ControllerFixture::tourXml(
                       {QStringLiteral("<id>n1</id><input><type>auto</type><filename>%1</filename></input>").arg(hall),
                        QStringLiteral("<id>n2</id><input><type>auto</type><filename>%1</filename></input>").arg(yard)},
                       QStringLiteral("<userdata><title>Sample Tour</title></userdata>"
                                      "<output><htmlcss><filename>%1</filename><leveltilesize>128</leveltilesize>"
                                      "<html><filename>%2</filename></html></htmlcss></output>")
                           .arg(out(QStringLiteral("tour.xml")), out(QStringLiteral("index.html"))))
                       .toUtf8());
    }
    m_controller.reset(new FhPanoProjectController);
    QCOMPARE(m_controller->project()->open(projectFile, FhProgressSPtr(), projectFile), 0);
    m_controller->clearUndoStack();
    QVERIFY(m_controller->project()->masterNode()->config()->output()->items().size() == 1);
    m_output = m_controller->project()->masterNode()->config()->output()->items().first();
    QVERIFY(exportTour());
    QVERIFY(registryFiles(QStringLiteral("tiles_n1")).size() >= 6);
    QVERIFY(registryFiles(QStringLiteral("tiles_n2")).size() >= 6);
    // The player configuration is written last of the writer's files and
    // is listed all the same, beside the page.
    QVERIFY(registryFiles(QString()).contains(out(QStringLiteral("tour.xml"))));
    QVERIFY(registryFiles(QString()).contains(out(QStringLiteral("index.html"))));
    // Every file older than the service's copies will be.
    // Every file newer than its photo (so a rebuild keeps it) and older than
    // the service's copies will be.
    for (const QString &f : m_output->fileRegistry().allFiles())
        setTime(f, earlier.addSecs(1800));

    m_auth.reset(new FhcloudAuth(nullptr));
    m_api.reset(new FhcloudApi);
    m_auth->setCloudApi(m_api.data());
    m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-1"), true);
    FhcloudAccountSPtr account(new FhcloudAccount);
    account->id = QStringLiteral("acc1");
    account->accountLabel = QStringLiteral("Studio");
    account->storageLimit = -1; // unlimited
    m_api->accounts << account;
    m_api->setCurrentAccount(account);
    m_standin.route("GET /cloud/api/user/me", Answer::json(200, R"({"username":"ann"})"));
    m_standin.route("GET /cloud/api/account/acc1/limits",
                    Answer::json(200, R"({"storage":{"usage":1000,"limit":-1},"projects":{"usage":1,"limit":-1}})"));
    const QByteArray projectAnswer = R"({"_id":"p1","name":"Sample Tour","folder":"tour-one","publicUrl":"https://tours.example/p1/"})";
    m_standin.route("POST /cloud/api/account/acc1/addproject", Answer::json(200, projectAnswer));
    m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(200, projectAnswer));
    m_standin.route("POST /cloud/api/project/p1/invalidate", Answer::json(200, "{}"));
    m_standin.route("POST /cloud/api/project/p1/update_stats", Answer::json(200, "{}"));
    m_standin.route("GET /cloud/api/account/acc1/projects", Answer::json(200, QByteArray("[") + projectAnswer + "]"));
    m_store.attach(m_standin, QStringLiteral("p1"));
    FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("https")});

    // ---- first run: through the dialog, with faults on four files
    const QStringList plain = relative(registryFiles(QString()));
    const QStringList n1 = relative(registryFiles(QStringLiteral("tiles_n1")));
    const QStringList n2 = relative(registryFiles(QStringLiteral("tiles_n2")));
    QVERIFY(plain.contains(QStringLiteral("index.html")));
    const QString twice = QStringLiteral("index.html");
    const QString dropped = n1.first();
    const QString refused = n2.at(1);
    const QString held = plain.last();
    Answer fail500 = Answer::error(500, "busy");
    Answer refuse401 = Answer::error(401, "token");
    // A reply held for half the stall is waited for, not sent again: the
    // stall made 4 s (the ordinary deadline and retry waits stay), the hold
    // 2 s.
    const FhServiceClientSettings usual;
    ShortDeadlines deadlines(4000, usual.answerMs, usual.retryAfterMsPerSecond);
    Answer slow = Answer::json(200, "{}");
    slow.delayMs = 2000;
    m_store.faults.insert(twice, {fail500, fail500});
    m_store.faults.insert(dropped, {Answer::drop()});
    m_store.faults.insert(refused, {refuse401});
    m_store.faults.insert(held, {slow});
    FhAsker::clearRecorded();
    QVERIFY(publish(true));
    QCOMPARE(warningsAsked(), QStringList());

    // The create request named the tour and the folder.
    const QList<Request> created = m_standin.requestsTo(QStringLiteral("/cloud/api/account/acc1/addproject"));
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().json().value("name").toString(), QStringLiteral("Sample Tour"));
    QCOMPARE(created.first().json().value("folder").toString(), QStringLiteral("tour-one"));
    // The query named one file per tile set: its last.
    QVERIFY(m_store.queried.contains(n1.last()));
    QVERIFY(!m_store.queried.contains(n1.first()));
    // Every file arrived byte for byte; the faults took their attempts.
    for (const QString &f : m_output->fileRegistry().allFiles()) {
        const QString rel = relative({f}).first();
        QVERIFY2(m_store.files.contains(rel), qPrintable(rel));
        QVERIFY2(m_store.files.value(rel).bytes == bytesOf(f), qPrintable(rel));
    }
    QCOMPARE(m_store.files.value(QStringLiteral("tour.xml")).bytes, bytesOf(out(QStringLiteral("tour.xml"))));
    QCOMPARE(m_store.attemptsOf(twice), 3);
    QCOMPARE(m_store.attemptsOf(dropped), 2);
    QCOMPARE(m_store.attemptsOf(refused), 2);
    QCOMPARE(m_store.attemptsOf(held), 1);
    QVERIFY(m_store.maxOpenUploads >= 2);
    QVERIFY(m_store.maxOpenUploads <= 8);
    // Each set's last file went after the rest of its set.
    for (const QStringList &set : {n1, n2})
        for (const QString &tile : set)
            QVERIFY2(m_store.uploads.lastIndexOf(tile) <= m_store.uploads.lastIndexOf(set.last()), qPrintable(tile));
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo(QStringLiteral("/cloud/api/project/p1/invalidate")).size(), 1, 5000);
    QVERIFY(QTest::qWaitFor([&] { return !m_standin.requestsTo(QStringLiteral("/cloud/api/account/acc1/projects")).isEmpty(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return links.opened.size() == 1; }, 5000));
    QVERIFY2(QRegularExpression(QStringLiteral("^https://tours\\.example/p1/index\\.html\\?ts=\\d+$"))
                 .match(links.opened.first().toString())
                 .hasMatch(),
             qPrintable(links.opened.first().toString()));
    // The tour is linked, undoably marked, and the link is saved with it.
    QCOMPARE(ControllerFixture::history(*m_controller), QStringList{QStringLiteral("Set Cloud ID")});
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
    QCOMPARE(m_controller->project()->fhcloudAccountId(), QStringLiteral("acc1"));
    QCOMPARE(m_controller->project()->writeProjectFile(projectFile), 0);
    {
        QDomDocument saved;
        QFile file(projectFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(saved.setContent(&file));
        // The master node (the root's own panorama) carries the link.
        const QDomElement link = saved.documentElement()
                                     .firstChildElement(QStringLiteral("panorama"))
                                     .firstChildElement(QStringLiteral("fhcloudproject"));
        QCOMPARE(link.firstChildElement(QStringLiteral("id")).text(), QStringLiteral("p1"));
        QCOMPARE(link.firstChildElement(QStringLiteral("accountid")).text(), QStringLiteral("acc1"));
    }

    // ---- second run: the yard photo changed; the linked tour goes straight up
    QVERIFY(busyPattern(800, 400, 99).save(yard, "JPEG", 90));
    QVERIFY(exportTour());
    const QStringList n2after = relative(registryFiles(QStringLiteral("tiles_n2")));
    QCOMPARE(relative(registryFiles(QStringLiteral("tiles_n1"))), n1);
    m_store.uploads.clear();
    m_store.faults.clear();
    links.opened.clear();
    QVERIFY(publish(false));
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/cloud/api/account/acc1/addproject")).size(), 1);
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/cloud/api/project/p1/update")).size(), 1);
    for (const QString &tile : n1)
        QVERIFY2(!m_store.uploads.contains(tile), qPrintable(tile));
    // The configuration written anew goes up again, so edits reach the service.
    QVERIFY(m_store.uploads.contains(QStringLiteral("tour.xml")));
    // The changed set went whole, its last file last.
    for (const QString &tile : n2after) {
        QVERIFY2(m_store.uploads.contains(tile), qPrintable(tile));
        QVERIFY(m_store.uploads.indexOf(tile) <= m_store.uploads.indexOf(n2after.last()));
    }
    for (const QString &f : m_output->fileRegistry().allFiles()) {
        const QString rel = relative({f}).first();
        QVERIFY2(m_store.files.value(rel).bytes == bytesOf(f), qPrintable(rel));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo(QStringLiteral("/cloud/api/project/p1/invalidate")).size(), 2, 5000);
    QVERIFY(QTest::qWaitFor([&] { return links.opened.size() == 1; }, 5000));
    QCOMPARE(ControllerFixture::history(*m_controller), QStringList{QStringLiteral("Set Cloud ID")});

    // ---- third run: the hall photo changed and one of its tiles fails three times
    QVERIFY(busyPattern(800, 400, 55).save(hall, "JPEG", 90));
    QVERIFY(exportTour());
    const QStringList n1after = relative(registryFiles(QStringLiteral("tiles_n1")));
    const QString broken = n1after.at(1);
    m_store.uploads.clear();
    m_store.faults.insert(broken, {fail500, fail500, fail500});
    links.opened.clear();
    FhAsker::clearRecorded();
    QVERIFY(publish(false));
    const QStringList boxes = warningsAsked();
    QCOMPARE(boxes.size(), 2);
    // The file and the service's reason are the headline, the count after it.
    QCOMPARE(boxes.first(), QStringLiteral("%1 could not be sent: busy\n\n1 error occurred.").arg(broken));
    // The details list it, then the network layer's words.
    QVERIFY2(boxes.at(1).startsWith(QStringLiteral("%1 could not be sent: busy\n\n").arg(broken)), qPrintable(boxes.at(1)));
    QVERIFY2(boxes.at(1).contains(QStringLiteral("HTTP status 500")), qPrintable(boxes.at(1)));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_store.attemptsOf(broken), 3);
    // The set's last file stays the old one on the service, so the set is
    // compared again next time; no invalidation, no link.
    QVERIFY(!m_store.uploads.contains(n1after.last()));
    QTest::qWait(1500);
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/cloud/api/project/p1/invalidate")).size(), 2);
    QVERIFY(links.opened.isEmpty());

    // ---- fourth run: nothing fails; the set that failed is sent again
    m_store.uploads.clear();
    QVERIFY(publish(false));
    QVERIFY(m_store.uploads.contains(broken));
    QVERIFY(m_store.uploads.contains(n1after.last()));
    QVERIFY(!m_store.uploads.contains(n2after.last()));
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo(QStringLiteral("/cloud/api/project/p1/invalidate")).size(), 3, 5000);
    QVERIFY(QTest::qWaitFor([&] { return links.opened.size() == 1; }, 5000));
}

QTEST_MAIN(tst_FhcloudPublishExport)
#include "tst_fhcloudpublishexport.moc"
