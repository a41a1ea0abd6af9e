// Every road that loads a project beside the author's open, on the real
// project window with an unsaved project (four edits, a picture shown, a
// title with its mark, a list of recent projects): a droplet's template, the
// default project and a droplet's run work on a project of their own, whose
// names find the author's files, and leave all of that as it was; a recent
// project of the welcome dialog is the author's open and asks about the
// changes first, and Cancel keeps them.

#include "authorsproject.h"
#include "dialogcreatedroplet.h"
#include "dialogwelcome.h"
#include "dlgpanomainwindow.h"
#include "fhasker.h"
#include "fhbatchexport.h"
#include "fhcommandline.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhsettingkeys.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {
QList<FhAsker::Request> g_asked;
} // namespace

class TstAuthorsProjectRoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void authorsUnsavedProjectIsUntouched_data();
    void authorsUnsavedProjectIsUntouched();

private:
    // A project file of one node showing that image, with a web output
    // writing into output.
    QString writeProject(const QString &name, const QString &image, const QString &output);

    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    DlgPanoMainWindow *m_window = nullptr;
};

void TstAuthorsProjectRoads::initTestCase()
{
    // The droplet's launcher goes to a desktop of the test's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TstAuthorsProjectRoads::init()
{
    m_settings.clear();
    g_asked.clear();
    // The welcome dialog's news come from nowhere.
    QSettings().setValue(FhSettingKeys::welcome::newsfeed.name, QStringLiteral("http://127.0.0.1:1/rss.xml"));
    // "Save changes?" is answered Cancel; anything else as it would be.
    FhAsker::setHandler([](const FhAsker::Request &r) {
        g_asked << r;
        return r.buttons & FhAsker::Cancel ? FhAsker::Cancel : FhAsker::defaultAnswer(r);
    });
    m_window = new DlgPanoMainWindow(0, nullptr);
}

void TstAuthorsProjectRoads::cleanup()
{
    delete m_window;
    m_window = nullptr;
    FhAsker::setHandler({});
    QFile::remove(DlgPanoMainWindow::defaultProjectFile());
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

QString TstAuthorsProjectRoads::writeProject(const QString &name, const QString &image, const QString &output)
{
    const QString file = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    if (!img.save(QFileInfo(file).absoluteDir().filePath(image)))
        return QString();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                             "<input><type>equirectangular</type><filename>%1</filename></input>"
                             "<output><htmlcss><filename>%2</filename></htmlcss></output></panorama>"
                             "</halvoraconfig>")
                  .arg(image, output)
                  .toUtf8());
    return out.fileName();
}

void TstAuthorsProjectRoads::authorsUnsavedProjectIsUntouched_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("authorsOpen"); // the road replaces the project: it asks first
    QTest::addColumn<bool>("relativeOutput"); // the author's output named relative to the project
    QTest::newRow("welcome-recent-project") << "welcome-recent" << true << true;
    // A file of an older major version, migrated as it loads.
    QTest::newRow("older-project-from-recent-projects") << "older-recent" << true << true;
    QTest::newRow("droplet-template") << "droplet-template" << false << true;
    QTest::newRow("save-as-default") << "save-as-default" << false << true;
    QTest::newRow("droplet-run") << "droplet-run" << false << false;
}

void TstAuthorsProjectRoads::authorsUnsavedProjectIsUntouched()
{
    QFETCH(QString, road);
    QFETCH(bool, authorsOpen);
    QFETCH(bool, relativeOutput);
    // The author's photo lies beside the project, named relative to it.
    const QString author =
        writeProject(QStringLiteral("work/author.hlvr"), QStringLiteral("author.jpg"),
                     relativeOutput ? QStringLiteral("out/pano.js") : m_dir.filePath(QStringLiteral("out/pano.js")));
    const QString other = writeProject(QStringLiteral("other/other.hlvr"), QStringLiteral("other.jpg"),
                                       m_dir.filePath(QStringLiteral("o/pano.js")));
    QVERIFY(!author.isEmpty() && !other.isEmpty());
    QSettings().setValue(QStringLiteral("general/recentfiles"), QStringList{other});
    FhTest::AuthorsUnsavedProject authors;
    authors.open(m_window, author);
    if (QTest::currentTestFailed())
        return;
    const HlvPanoramaProjectSPtr project = authors.project;
    const QStringList &recent = authors.recent;
    QCOMPARE(recent, (QStringList{author, other}));
    g_asked.clear();

    if (road == QLatin1String("welcome-recent")) {
        DialogWelcome dialog(m_window);
        dialog.show();
        QListWidget *list = dialog.recentList();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->data(Qt::StatusTipRole).toString(), other);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    } else if (road == QLatin1String("older-recent")) {
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll().replace("version=\"7.0.7\" rev=\"20014\"", "version=\"5.2\" rev=\"12000\"");
        file.close();
        QVERIFY(text.contains("version=\"5.2\""));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        m_window->openRecentFile(other);
    } else if (road == QLatin1String("droplet-template")) {
        DialogCreateDroplet dialog(m_window->project(), m_window);
        dialog.show();
        QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Drop"));
        QVERIFY(FhTest::clickButton(&dialog, "Create"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The template names the author's photo wherever it is kept.
        const QString templateFile = DialogCreateDroplet::templatePath(QStringLiteral("Drop"));
        QVERIFY(QFileInfo(templateFile).absolutePath() != QFileInfo(author).absolutePath());
        HlvPanoramaProject copy;
        QCOMPARE(copy.open(templateFile, FhProgressSPtr(), QString()), 0);
        QCOMPARE(copy.nodeCount(), 1);
        QCOMPARE(copy.nodeAt(0)->inputFilename(false), m_dir.filePath(QStringLiteral("work/author.jpg")));
        QFile text(templateFile);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(text.readAll().contains(m_dir.filePath(QStringLiteral("work/out/pano.js")).toUtf8()));
    } else if (road == QLatin1String("save-as-default")) {
        m_window->saveAsDefault();
        // The default has no panorama, and its output is the author's.
        QFile text(DlgPanoMainWindow::defaultProjectFile());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray stored = text.readAll();
        QVERIFY2(stored.contains(m_dir.filePath(QStringLiteral("work/out/pano.js")).toUtf8()), stored.constData());
        QVERIFY2(!stored.contains("author.jpg"), stored.constData());
    } else if (road == QLatin1String("droplet-run")) {
        // What the droplet's launcher runs, with the author's project as template.
        QImage img(64, 32, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("drop"))));
        QVERIFY(img.save(m_dir.filePath(QStringLiteral("drop/pano.jpg"))));
        QString why;
        QCOMPARE(runBatchExport(author, FhProgressSPtr(), {m_dir.filePath(QStringLiteral("drop/pano.jpg"))},
                                BatchNoGui, FhProgressSPtr(), &why),
                 int(BatchExportOk));
        QVERIFY2(QFileInfo::exists(m_dir.filePath(QStringLiteral("out/pano.js"))), qPrintable(why));
    }
    QCoreApplication::processEvents();

    QStringList said;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        said << r.text;
    if (authorsOpen)
        QCOMPARE(said, QStringList{QStringLiteral("Save changes?")});
    else
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
    authors.verifyUntouched(m_window);
    if (QTest::currentTestFailed())
        return;

    // Quit still asks about the four edits.
    g_asked.clear();
    QVERIFY(!m_window->close());
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.first().text, QStringLiteral("Save changes?"));
}

QTEST_MAIN(TstAuthorsProjectRoads)
#include "tst_authorsprojectroads.moc"
