// A batch run on the real project window: a tour is refused before anything
// changes; a single-panorama template runs a real HTML5 output per dropped
// image and gets its project back afterwards, with the Output dock showing
// its outputs; what could not be written is said once, at the end; a backup
// due while the batch runs is of the author's project; the author's unsaved
// project, its undo stack, title, pictures and recent files stay as they
// were, as every file of the run is exported in a project of its own.

#include "fhrecoveryrecords.h"
#include "authorsproject.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetbatch.h"
#include "dockwidgetoutput.h"
#include "../../mainwindow/windowmodepanels.h"
#include "fhdockfactory.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"
#include "fhwritejournal.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// What the run asked, answered Yes.
QList<FhAsker::Request> g_asked;
} // namespace

class TstDockWidgetBatchRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tourIsRefused();
    void runWritesOneOutputPerImage_data();
    void runWritesOneOutputPerImage();
    void whatWasNotWrittenIsSaidOnce_data();
    void whatWasNotWrittenIsSaidOnce();
    void everyFailureIsListedWithItsReason();
    void authorsProjectComesBackToTheDocks();
    void backupDuringTheRunIsTheAuthorsProject();
    void authorsUnsavedProjectIsUntouched_data();
    void authorsUnsavedProjectIsUntouched();
    void folderAnotherRunHoldsIsSaidForItsFile();

private:
    void run();
    // A project file of one node (the image) with these output elements.
    QString writeProject(const QString &name, const QString &image, const QString &outputs);
    // The template: one node (of that image, if any) and one web output
    // writing out/pano.js.
    void loadTemplate(const QString &image = QString());

    std::unique_ptr<DockFixture::WindowModePanels> m_panels;
    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    DlgPanoMainWindow *m_window = nullptr;
    DockWidgetBatch *m_dock = nullptr;
};

void TstDockWidgetBatchRun::initTestCase()
{
    // The window makes the real Output dock and panels, as window mode registers them.
    m_panels = std::make_unique<DockFixture::WindowModePanels>();
}

void TstDockWidgetBatchRun::cleanupTestCase()
{
    m_panels.reset();
}

void TstDockWidgetBatchRun::init()
{
    m_settings.clear();
    g_asked.clear();
    FhAsker::setHandler([](const FhAsker::Request &r) {
        g_asked << r;
        return FhAsker::Yes;
    });
    m_window = new DlgPanoMainWindow(0, nullptr);
    m_dock = new DockWidgetBatch(m_window, nullptr);
    m_window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
}

void TstDockWidgetBatchRun::cleanup()
{
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    delete m_window;
    m_window = nullptr;
    m_dock = nullptr;
    FhAsker::setHandler({});
}

void TstDockWidgetBatchRun::run()
{
    for (QPushButton *b : m_dock->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Run..."))
            QTest::mouseClick(b, Qt::LeftButton);
}

void TstDockWidgetBatchRun::tourIsRefused()
{
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>a</id>"
                                       "</panorama><panorama><id>b</id></panorama></tour><panorama><id>master</id>"
                                       "</panorama></halvoraconfig>");
    QCOMPARE(m_window->project()->loadProjectXml(xml, FhProgressSPtr()), 0);
    QVERIFY(m_window->project()->isTour());
    m_dock->fileList()->addFile(m_dir.filePath(QStringLiteral("x.jpg")));
    run();
    const QList<FhAsker::Request> asked = g_asked;
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("You cannot batch process a tour! Please create just a single node project!"));
    QCOMPARE(m_window->project()->nodeCount(), 2);
}

void TstDockWidgetBatchRun::runWritesOneOutputPerImage_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("noOutput");
    QTest::addColumn<bool>("outputWritten");
    QTest::newRow("output only") << false << false << true;
    QTest::newRow("saved and output") << true << false << true;
    QTest::newRow("saved, no output") << true << true << false;
    // The option is off while values are not saved: a check left behind
    // does not stop the output.
    QTest::newRow("leftover no output") << false << true << true;
}

namespace {

// Counts the progress windows shown while it lives, and does what it is
// given at each.
struct ProgressWindowSpy : QObject
{
    explicit ProgressWindowSpy(std::function<void()> atShow = {}) : atShow(std::move(atShow))
    {
        qApp->installEventFilter(this);
    }
    ~ProgressWindowSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->windowTitle() == QLatin1String("Progress")) {
                ++shown;
                if (atShow)
                    atShow();
            }
        }
        return false;
    }
    std::function<void()> atShow;
    int shown = 0;
};

} // namespace

void TstDockWidgetBatchRun::runWritesOneOutputPerImage()
{
    QFETCH(bool, save);
    QFETCH(bool, noOutput);
    QFETCH(bool, outputWritten);
    QCheckBox *saveBox = nullptr, *noOutputBox = nullptr;
    for (QCheckBox *c : m_dock->findChildren<QCheckBox *>()) {
        if (c->text() == QStringLiteral("Save values in project files"))
            saveBox = c;
        if (c->text() == QStringLiteral("Don't generate output"))
            noOutputBox = c;
    }
    QVERIFY(saveBox && noOutputBox);
    saveBox->setChecked(true);
    noOutputBox->setChecked(noOutput);
    saveBox->setChecked(save);
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(m_dir.filePath(QStringLiteral("pano.jpg"))));
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                                       "<output><htmlcss><filename>%1</filename></htmlcss></output></panorama>"
                                       "</halvoraconfig>")
                            .arg(m_dir.filePath(QStringLiteral("out/pano.js")));
    QCOMPARE(m_window->project()->loadProjectXml(xml, FhProgressSPtr()), 0);
    QVERIFY(!m_window->project()->isTour());
    m_window->project()->setFileName(m_dir.filePath(QStringLiteral("template.hlvr")));
    m_dock->fileList()->addFile(m_dir.filePath(QStringLiteral("pano.jpg")));
    ProgressWindowSpy progress;
    run();
    // Generating shows its progress as a single output does.
    QCOMPARE(progress.shown, outputWritten ? 1 : 0);
    QCOMPARE(g_asked.size(), 1);
    QVERIFY(g_asked.first().text.startsWith(QStringLiteral("This will recreate and overwrite all output files")));
    QVERIFY(!m_dock->isRunning());
    QStringList written;
    for (const QFileInfo &fi : QDir(m_dir.filePath(QStringLiteral("out"))).entryInfoList(QDir::Files))
        written << fi.fileName();
    QCOMPARE(written.contains(QStringLiteral("pano.js")), outputWritten);
    QStringList projects = QDir(m_dir.path()).entryList({QStringLiteral("*.hlvr")}, QDir::Files);
    QCOMPARE(projects, save ? QStringList{QStringLiteral("pano.hlvr")} : QStringList());
    // The template and its name come back.
    QCOMPARE(m_window->project()->fileName(), m_dir.filePath(QStringLiteral("template.hlvr")));
}

QString TstDockWidgetBatchRun::writeProject(const QString &name, const QString &image, const QString &outputs)
{
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    img.save(m_dir.filePath(image));
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                              "<input><type>equirectangular</type><filename>%1</filename></input>"
                              "<output>%2</output></panorama></halvoraconfig>")
                   .arg(image, outputs)
                   .toUtf8());
    return file.fileName();
}

void TstDockWidgetBatchRun::loadTemplate(const QString &image)
{
    const QString input =
        image.isEmpty() ? QString()
                        : QStringLiteral("<input><type>equirectangular</type><filename>%1</filename></input>").arg(image);
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>%2"
                                       "<output><htmlcss><filename>%1</filename></htmlcss></output></panorama>"
                                       "</halvoraconfig>")
                            .arg(m_dir.filePath(QStringLiteral("out/pano.js")), input);
    QCOMPARE(m_window->project()->loadProjectXml(xml, FhProgressSPtr()), 0);
    m_window->project()->setFileName(m_dir.filePath(QStringLiteral("template.hlvr")));
}

// Every tile of an output whose folder cannot be made fails alike: the run
// says what was and was not written for each file in one summary at its
// end, not a box per tile or per file.
void TstDockWidgetBatchRun::whatWasNotWrittenIsSaidOnce_data()
{
    QTest::addColumn<bool>("firstBlocked"); // the image run through the template
    QTest::addColumn<QString>("summary");
    QTest::newRow("one-file-of-two-not-written") << false << "1 of 2 files were generated completely.";
    QTest::newRow("no-file-written") << true << "0 of 2 files were generated completely.";
}

void TstDockWidgetBatchRun::whatWasNotWrittenIsSaidOnce()
{
    QFETCH(bool, firstBlocked);
    QFETCH(QString, summary);
    // A file where the output folder of the project goes.
    {
        QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    const QString blockedOutput = QStringLiteral("<htmlcss><filename>%1</filename></htmlcss>")
                                      .arg(m_dir.filePath(QStringLiteral("blocked/out/pano.js")));
    const QString project = writeProject(QStringLiteral("other.hlvr"), QStringLiteral("other.jpg"), blockedOutput);
    QVERIFY(!project.isEmpty());
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(m_dir.filePath(QStringLiteral("pano.jpg"))));
    loadTemplate();
    if (firstBlocked) {
        auto *web = m_window->project()->masterNode()->config()->output()->items().at(0);
        web->setFilename(m_dir.filePath(QStringLiteral("blocked/out/pano.js")));
    }
    m_dock->fileList()->addFile(m_dir.filePath(QStringLiteral("pano.jpg")));
    m_dock->fileList()->addFile(project);
    run();
    QVERIFY(!m_dock->isRunning());
    QStringList said;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        said << r.text;
    QVERIFY2(g_asked.size() == 2, qPrintable(said.join(QStringLiteral("\n---\n"))));
    QVERIFY(said.first().startsWith(QStringLiteral("This will recreate and overwrite all output files")));
    const FhAsker::Request &report = g_asked.last();
    QCOMPARE(report.icon, FhAsker::Warning);
    QVERIFY2(report.text.startsWith(summary), qPrintable(report.text));
    const QString image = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("pano.jpg")));
    const QString other = QDir::toNativeSeparators(project);
    QVERIFY2(report.text.contains(QStringLiteral("'%1'").arg(other)), qPrintable(report.text));
    QVERIFY2(report.text.contains(QStringLiteral("'%1'").arg(image)), qPrintable(report.text));
    QVERIFY2(report.text.contains(QStringLiteral("was not written completely")), qPrintable(report.text));
    QCOMPARE(report.text.contains(QStringLiteral("'%1' was generated.").arg(image)), !firstBlocked);
    QCOMPARE(QFileInfo::exists(m_dir.filePath(QStringLiteral("out/pano.js"))), !firstBlocked);
}

// A tour whose photos are all cut short fails each node: the run's report
// lists every one of them with the reader's reason, however many, in a box
// that offers to copy it.
void TstDockWidgetBatchRun::everyFailureIsListedWithItsReason()
{
    QImage pixels(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(pixels.save(&buffer, "PNG"));
    constexpr int nodes = 9;
    QString tour;
    for (int i = 0; i < nodes; ++i) {
        const QString name = QStringLiteral("m%1.png").arg(i, 2, 10, QLatin1Char('0'));
        QFile photo(m_dir.filePath(name));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(png.left(png.size() / 2));
        tour += QStringLiteral("<panorama><id>node%1</id><input><type>equirectangular</type><filename>%2</filename>"
                               "</input><viewingparameter/></panorama>")
                    .arg(i + 1)
                    .arg(name);
    }
    QFile file(m_dir.filePath(QStringLiteral("damaged.hlvr")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>%1</tour><panorama><id>master</id>"
                              "<output><htmlcss><filename>%2</filename></htmlcss></output></panorama></halvoraconfig>")
                   .arg(tour, m_dir.filePath(QStringLiteral("tour/pano.js")))
                   .toUtf8());
    file.close();
    loadTemplate();
    m_dock->fileList()->addFile(file.fileName());
    run();
    QVERIFY(!m_dock->isRunning());
    QVERIFY(!g_asked.isEmpty());
    const FhAsker::Request &report = g_asked.last();
    QCOMPARE(report.icon, FhAsker::Warning);
    QVERIFY(report.offersCopy);
    for (int i = 0; i < nodes; ++i) {
        const QString photo = QStringLiteral("m%1.png").arg(i, 2, 10, QLatin1Char('0'));
        const QString line = report.text.split(QLatin1Char('\n')).filter(photo).value(0);
        QVERIFY2(line.contains(QStringLiteral("cut off")), qPrintable(photo + QStringLiteral(": ") + report.text));
    }
    QVERIFY2(!report.text.contains(QStringLiteral("more.")), qPrintable(report.text));
}

// After the run the Output dock shows the author's outputs, not those of
// the last file, and its Generate writes them.
void TstDockWidgetBatchRun::authorsProjectComesBackToTheDocks()
{
    const QString project = writeProject(
        QStringLiteral("other.hlvr"), QStringLiteral("other.jpg"),
        QStringLiteral("<htmlcss><filename>%1</filename></htmlcss><htmlcss><filename>%2</filename></htmlcss>")
            .arg(m_dir.filePath(QStringLiteral("t/pano.js")), m_dir.filePath(QStringLiteral("u/pano.js"))));
    loadTemplate(m_dir.filePath(QStringLiteral("other.jpg")));
    auto *output = qobject_cast<DockWidgetOutput *>(m_window->dock(QStringLiteral("output")));
    QVERIFY(output);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    output->projectChanged();
    m_dock->fileList()->addFile(project);
    run();
    QStringList said;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        said << r.text;
    QVERIFY2(QFileInfo::exists(m_dir.filePath(QStringLiteral("u/pano.js"))), qPrintable(said.join('\n')));
    QCOMPARE(m_window->project()->fileName(), m_dir.filePath(QStringLiteral("template.hlvr")));
    const QList<HlvConfigPanoramaOutputItem *> items = m_window->project()->masterNode()->config()->output()->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(output->activeOutput(), items.first());
    QCOMPARE(output->outputList()->count(), 1);
    // The Properties dock shows the author's output in its panel, as its title says.
    auto *properties = qobject_cast<DockWidgetProperties *>(m_window->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    QCOMPARE(properties->effectivePanel(), PropertiesPanelWebOutput);
    QTRY_VERIFY(DockFixture::showsItsPanel(properties));
    QVERIFY(DockFixture::showsItsPanel(output));
    QVERIFY(!FhTest::saveScreenshot(m_window, QStringLiteral("batch-after-run-output-dock")).isEmpty());
    QFile::remove(m_dir.filePath(QStringLiteral("out/pano.js")));
    QTest::mouseClick(output->generateButton(), Qt::LeftButton);
    QTRY_VERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("out/pano.js"))));
}

// A backup due while the batch runs (here when its file's output is
// generated) is of the author's project: the run's file never goes through
// the window's open.
void TstDockWidgetBatchRun::backupDuringTheRunIsTheAuthorsProject()
{
    const QString project = writeProject(
        QStringLiteral("other.hlvr"), QStringLiteral("other.jpg"),
        QStringLiteral("<htmlcss><filename>%1</filename></htmlcss>").arg(m_dir.filePath(QStringLiteral("o/pano.js"))));
    loadTemplate();
    // The author's project holds unsaved work: only such work is backed up.
    m_window->dockController()->setUnsavedChanges(true);
    QSettings().setValue(QStringLiteral("general/autobackupfolder"), m_dir.filePath(QStringLiteral("backups")));
    int opened = 0;
    DlgPanoMainWindow::setOpenedProjectHook([&opened](DlgPanoMainWindow &w) {
        ++opened;
        w.autobackup();
    });
    const auto unhook = qScopeGuard([] { DlgPanoMainWindow::setOpenedProjectHook({}); });
    m_dock->fileList()->addFile(project);
    ProgressWindowSpy backups([this] { m_window->autobackup(); });
    run();
    QCOMPARE(backups.shown, 1);
    QCOMPARE(opened, 0);
    const QList<FhRecoveryEntry> records = FhRecoveryRecords::own();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().document, m_dir.filePath(QStringLiteral("template.hlvr")));
    QFile backup(records.first().backup);
    QVERIFY(backup.open(QIODevice::ReadOnly));
    const QByteArray text = backup.readAll();
    QVERIFY2(text.contains("out/pano.js") && !text.contains("o/pano.js"), text.constData());
}

// The author has an unsaved project open (four edits, a picture shown, a
// title with its mark, a list of recent projects); a run over an image and
// over a project file writes their outputs and leaves all of that as it
// was: Quit still asks about the changes.
void TstDockWidgetBatchRun::authorsUnsavedProjectIsUntouched_data()
{
    QTest::addColumn<QString>("item");   // the file run through the template
    QTest::addColumn<QString>("output"); // what the run writes for it
    QTest::newRow("image-into-the-template") << "pano.jpg" << "out/pano.js";
    QTest::newRow("project-file") << "other.hlvr" << "o/pano.js";
}

void TstDockWidgetBatchRun::authorsUnsavedProjectIsUntouched()
{
    QFETCH(QString, item);
    QFETCH(QString, output);
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(m_dir.filePath(QStringLiteral("pano.jpg"))));
    QVERIFY(!writeProject(QStringLiteral("other.hlvr"), QStringLiteral("other.jpg"),
                          QStringLiteral("<htmlcss><filename>%1</filename></htmlcss>")
                              .arg(m_dir.filePath(QStringLiteral("o/pano.js"))))
                 .isEmpty());
    const QString author = writeProject(
        QStringLiteral("author.hlvr"), QStringLiteral("author.jpg"),
        QStringLiteral("<htmlcss><filename>%1</filename></htmlcss>").arg(m_dir.filePath(QStringLiteral("out/pano.js"))));
    QVERIFY(!author.isEmpty());
    QSettings().setValue(QStringLiteral("general/recentfiles"), QStringList{m_dir.filePath(QStringLiteral("elsewhere.hlvr"))});
    FhTest::AuthorsUnsavedProject authors;
    authors.open(m_window, author);
    if (QTest::currentTestFailed())
        return;
    const HlvPanoramaProjectSPtr project = authors.project;
    const QStringList &recent = authors.recent;
    QCOMPARE(recent.value(0), author);

    m_dock->fileList()->addFile(m_dir.filePath(item));
    run();
    QStringList said;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        said << r.text;
    QVERIFY2(QFileInfo::exists(m_dir.filePath(output)), qPrintable(said.join('\n')));
    authors.verifyUntouched(m_window);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!FhTest::saveScreenshot(m_window, QStringLiteral("batch-leaves-unsaved-project")).isEmpty());

    // Quit asks about the four edits; Cancel keeps the window.
    g_asked.clear();
    FhAsker::setHandler([](const FhAsker::Request &r) {
        g_asked << r;
        return FhAsker::Cancel;
    });
    QVERIFY(!m_window->close());
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.first().text, QStringLiteral("Save changes?"));
}

// An output folder another run is writing (its lock held through another
// descriptor, as a console run's): the file's output is refused at once
// with the one sentence in the summary, and nothing is written there.
void TstDockWidgetBatchRun::folderAnotherRunHoldsIsSaidForItsFile()
{
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(m_dir.filePath(QStringLiteral("pano.jpg"))));
    loadTemplate();
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const int held = ::open(QFile::encodeName(out + QLatin1Char('/') + QLatin1String(FhWriteJournal::lockName)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    // As the window's start-up has it: a window does not wait for a folder.
    FhWriteJournal::setFolderWaitLimit(0);
    const auto restore = qScopeGuard([held] {
        FhWriteJournal::setFolderWaitLimit(-1);
        ::close(held);
    });
    m_dock->fileList()->addFile(m_dir.filePath(QStringLiteral("pano.jpg")));
    run();
    QVERIFY(!m_dock->isRunning());
    QVERIFY(g_asked.size() == 2);
    const QString report = g_asked.last().text;
    QVERIFY2(report.startsWith(QStringLiteral("0 of 1 files were generated completely.")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral(" was not generated: The folder '%1' is in use by another run")
                                 .arg(QDir::toNativeSeparators(out))),
             qPrintable(report));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QLatin1String(FhWriteJournal::lockName)});
}

QTEST_MAIN(TstDockWidgetBatchRun)
#include "tst_dockwidgetbatchrun.moc"
