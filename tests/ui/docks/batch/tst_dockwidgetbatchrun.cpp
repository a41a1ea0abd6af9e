// A batch run on the real project window: a tour is refused before anything
// changes; a single-panorama template runs a real HTML5 output per dropped
// image and gets its project back afterwards.

#include "dlgpanomainwindow.h"
#include "dockwidgetbatch.h"
#include "fhasker.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// What the run asked, answered Yes.
QList<FhAsker::Request> g_asked;
} // namespace

class TstDockWidgetBatchRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tourIsRefused();
    void runWritesOneOutputPerImage_data();
    void runWritesOneOutputPerImage();

private:
    void run();

    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    DlgPanoMainWindow *m_window = nullptr;
    DockWidgetBatch *m_dock = nullptr;
};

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

// Counts the progress windows shown while it lives.
struct ProgressWindowSpy : QObject
{
    ProgressWindowSpy() { qApp->installEventFilter(this); }
    ~ProgressWindowSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->windowTitle() == QLatin1String("Progress"))
                ++shown;
        }
        return false;
    }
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

QTEST_MAIN(TstDockWidgetBatchRun)
#include "tst_dockwidgetbatchrun.moc"
