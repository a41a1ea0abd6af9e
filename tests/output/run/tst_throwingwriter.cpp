// A writer that throws, in each road of an export and in the save: the run
// ends at its edge, the previous files stay as they were, the user gets one
// sentence that names the file and the cause, and the project stays open
// with its edits.

#include "../../support/foldercontents.h"
#include "fhasker.h"
#include "fhnativepath.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoramaexport.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"
#include "../fhxmltestsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramauserdata.h"

#include <QDirIterator>
#include <QImage>
#include <QMutex>
#include <QTest>
#include <filesystem>
#include <stdexcept>

using namespace FhXmlTest;

namespace {

// The folder a new user moved the project into.
const char projectFolder[] = "Büro Tour 日本/proj 2";

// What a writer throws, by kind.
[[noreturn]] void throwKind(const QString &kind, const QString &path)
{
    // This kind carries a path and an error code of its own, so the message shown to the user can
    // name the very file that failed.
    if (kind == QLatin1String("file-system"))
        throw std::filesystem::filesystem_error("rename", FhNativePath::path(path),
                                                std::make_error_code(std::errc::illegal_byte_sequence));
    if (kind == QLatin1String("library"))
        throw std::runtime_error("the encoder gave up");
    // An int does not derive from std::exception, so it gets past every handler except catch
    // (...).
    throw 7;
}

// The counterpart of throwKind: for the same kind it returns the cause the user must read. The two
// functions have to be changed together.
QString causeOf(const QString &kind)
{
    // Asks the same error code for its text instead of spelling it out, since the wording depends
    // on the platform's standard library.
    if (kind == QLatin1String("file-system"))
        return QString::fromStdString(std::make_error_code(std::errc::illegal_byte_sequence).message());
    if (kind == QLatin1String("library"))
        return QStringLiteral("the encoder gave up");
    return QStringLiteral("an unknown error");
}

} // namespace

// Each row builds a fresh project with earlier results on disk, installs a probe that throws on a
// chosen write, runs an export or a save, and compares the folder with a snapshot taken before.
// The run is then repeated without the probe to show that nothing stayed blocked.
class tst_ThrowingWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    // Replaced before each row, so no row sees files of another. The project that works in it is
    // released first, in cleanup().
    QScopedPointer<QTemporaryDir> m_dir;
    HlvPanoramaProjectSPtr m_project;

    QString folder() const { return m_dir->filePath(QString::fromUtf8(projectFolder)); }

    // A project of one node in that folder with a web output and an image
    // output, both generated once; then edited and not saved.
    bool makeProject()
    {
        QDir().mkpath(folder());
        QImage pixels(512, 256, QImage::Format_RGB32);
        // Gives neighbouring pixels different colours, for instance (5, 33, 6) at x=1, y=2. The
        // second picture below uses another formula, so output made from it can be told from the
        // first.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 5) & 255, (x * 7 + y * 13) & 255, (y * 3) & 255));
        if (!pixels.save(folder() + QStringLiteral("/Küche 台所.jpg"), "JPEG"))
            return false;
        // The names are chosen to be awkward: non-ASCII letters, blanks, "#", "%" and an escaped
        // ampersand, which the XML reader turns into "bilder & 50%". The text goes through no
        // arg() call, so the percent sign stays as written.
        const QByteArray text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>"
                           "<id>node1</id><input><type>auto</type><filename>Küche 台所.jpg</filename></input>"
                           "<viewingparameter/><userdata><title>Kitchen</title></userdata><output>"
                           "<htmlcss><filename>output #1/pano.xml</filename></htmlcss>"
                           "<thumb><type>equirectangular</type><width>128</width>"
                           "<filename>bilder &amp; 50%/equi.jpg</filename></thumb>"
                           "</output></panorama></halvoraconfig>\n")
                .toUtf8();
        QFile file(folder() + QStringLiteral("/tour.hlvr"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        // Closing flushes the buffered text, which must be on disk before the project opens the
        // file by name.
        file.close();
        m_project.reset(new HlvPanoramaProject);
        if (m_project->open(file.fileName(), {}, QString()) != 0 || !m_project->masterNode())
            return false;
        FhNodeImageLoader::loadNodeImages(*m_project, false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*m_project, FhProgressSPtr());
        // Index 0 is the web output and index 1 the image output, in the order of the XML. Both
        // must succeed here, or the tests would have no previous files to protect.
        for (int i = 0; i < 2; ++i)
            if (export_(i) != 0)
                return false;
        // A new photo over the old one: the next run makes every tile anew.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((y * 5) & 255, (x * 3) & 255, (x + y) & 255));
        if (!pixels.save(folder() + QStringLiteral("/Küche 台所.jpg"), "JPEG"))
            return false;
        // The nodes already hold the first picture, so they are marked before the second load; the
        // wait afterwards keeps the tests from starting with a load still running.
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*m_project, false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*m_project, FhProgressSPtr());
        m_project->masterNode()->config()->userdata()->setTitle(QStringLiteral("Küche, edited"));
        // An unsaved edit is a precondition of the tests, which check later that the project still
        // counts as modified.
        return m_project->isModified();
    }

    HlvConfigPanoramaOutputItem *output(int index) const
    {
        return m_project->masterNode()->config()->output()->items().value(index);
    }

    // Returns the driver's result, 0 for success. The errors are copied out because the driver
    // ends with this call. The underscore is there because export is a C++ keyword.
    int export_(int index, QStringList *errors = nullptr)
    {
        FhPanoramaExport driver(m_project, output(index));
        driver.setReporting(FhExportReporting::CallerReports);
        const int result = driver.exportOutput(FhProgressSPtr(), QString());
        if (errors)
            *errors = driver.errors();
        return result;
    }

private slots:
    void initTestCase()
    {
        initEnvironment(m_settings);
        FhNodeImageBackend::install();
    }

    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        FhAsker::clearRecorded();
    }

    void cleanup()
    {
        // A failed QVERIFY leaves the test function early, while the installed probe still refers
        // to that function's local variables. Removing it here, which also happens after a
        // failure, keeps the next row from calling into a dead stack frame.
        fhSetWriteProbe({});
        m_project.reset();
    }

    void exportRoads_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("failing"); // the end of the path whose write throws
        QTest::addColumn<QString>("kind");
        // Three kinds times three places give nine rows: a tile and the configuration file of
        // output 0, and the picture of output 1.
        for (const char *kind : {"file-system", "library", "anything"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::newRow(qPrintable(QStringLiteral("tile-%1").arg(k))) << 0 << QStringLiteral(".jpg") << k;
            QTest::newRow(qPrintable(QStringLiteral("configuration-%1").arg(k))) << 0 << QStringLiteral("pano.xml") << k;
            QTest::newRow(qPrintable(QStringLiteral("transformation-%1").arg(k))) << 1 << QStringLiteral("equi.jpg") << k;
        }
    }
    void exportRoads()
    {
        QFETCH(int, output);
        QFETCH(QString, failing);
        QFETCH(QString, kind);
        QVERIFY(makeProject());
        const QMap<QString, QByteArray> before = FhTest::contentsBelow(folder());
        const QString title = m_project->masterNode()->config()->userdata()->title();
        QString thrownAt;
        QStringList written;
        QMutex mutex;
        // The mutex guards both local lists should writes come from several threads. When
        // throwKind throws, unwinding releases the lock, so later writes do not block.
        fhSetWriteProbe([&](const QString &path) {
            QMutexLocker lock(&mutex);
            written.append(path);
            // Throws for the first matching path and lets later ones through. thrownAt is set
            // before the throw, since nothing after it would run.
            if (!path.endsWith(failing) || !thrownAt.isEmpty())
                return;
            thrownAt = path;
            throwKind(kind, path);
        });
        QStringList errors;
        const int result = export_(output, &errors);
        fhSetWriteProbe({});
        // Without this check a row whose path ending matches no write would test nothing. On
        // failure it prints the paths that were written.
        QVERIFY2(!thrownAt.isEmpty(), qPrintable(written.join('\n')));
        QVERIFY(result != 0);
        // The file the sentence names: the one the error names, else the output's.
        const QString outputFile = m_project->absoluteFilename(
            m_project->expandFilename(this->output(output)->filename(), true), true);
        // In the row tile-library the throw happens at some .jpg, yet the exception holds no path,
        // so the sentence has to name pano.xml, the file of the output. In tile-file-system it
        // names the tile itself.
        const QString named = kind == QLatin1String("file-system") ? thrownAt : outputFile;
        // The form of arg() with two arguments fills both places in one pass, so a "%" inside the
        // file name, as in "50%/equi.jpg", cannot be taken for a place marker.
        const QString sentence = QStringLiteral("could not write '%1': %2").arg(named, causeOf(kind));
        QVERIFY2(errors.contains(sentence), qPrintable(sentence + QStringLiteral("\n-- said:\n") + errors.join('\n')));
        // The previous output, byte for byte, and nothing beside it.
        const QMap<QString, QByteArray> after = FhTest::contentsBelow(folder());
        // Comparing the names first catches a leftover temporary file as well as a lost one; the
        // loop after it then compares contents.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // The project is still open, edited and not saved.
        QVERIFY(m_project->masterNode());
        QVERIFY(m_project->isModified());
        QCOMPARE(m_project->masterNode()->config()->userdata()->title(), title);
        // And the next run, without the fault, writes.
        QCOMPARE(export_(output), 0);
    }

    void saveRoads_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"file-system", "library", "anything"}) {
            QTest::newRow(qPrintable(QStringLiteral("save-%1").arg(QLatin1String(kind)))) << false << QString::fromLatin1(kind);
            QTest::newRow(qPrintable(QStringLiteral("save-as-%1").arg(QLatin1String(kind)))) << true << QString::fromLatin1(kind);
        }
    }
    void saveRoads()
    {
        QFETCH(bool, saveAs);
        QFETCH(QString, kind);
        QVERIFY(makeProject());
        const QString oldName = m_project->fileName();
        const QString target = saveAs ? m_dir->filePath(QStringLiteral("Ablage 🗂/tour 2.hlvr")) : oldName;
        // For a save under a new name the target lies in a folder beside the project's, which does
        // not exist yet. It is made before the snapshot, so it is the same in both listings.
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QMap<QString, QByteArray> before = FhTest::contentsBelow(m_dir->path());
        QStringList said;
        connect(m_project.data(), &HlvPanoramaProject::showErrorMessage, this,
                [&said](const QString &message, bool) { said.append(message); });
        // Unlike the export probe, this one throws on every matching write, so a second attempt
        // within the same save would fail as well.
        fhSetWriteProbe([&](const QString &path) {
            if (path.endsWith(QLatin1String(".hlvr")))
                throwKind(kind, path);
        });
        QCOMPARE(m_project->save(saveAs ? target : QString(), FhProgressSPtr()), -1);
        fhSetWriteProbe({});
        // The path thrown for this kind is not recorded, so the full target is not demanded. The
        // check of the bare file name further down holds for all kinds.
        const QString named = kind == QLatin1String("file-system") ? QString() : target;
        // Exactly one message: the same failure must not be reported again by an outer layer.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("could not write '")), qPrintable(said.first()));
        QVERIFY2(said.first().endsWith(QStringLiteral("': ") + causeOf(kind)), qPrintable(said.first()));
        if (!named.isEmpty())
            QVERIFY2(said.first().contains(named), qPrintable(said.first()));
        QVERIFY2(said.first().contains(QFileInfo(target).fileName()), qPrintable(said.first()));
        const QMap<QString, QByteArray> after = FhTest::contentsBelow(m_dir->path());
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // A failed save under a new name must not make the project adopt that name, or the next
        // plain save would go to the wrong file.
        QCOMPARE(m_project->fileName(), oldName);
        QVERIFY(m_project->isModified());
        // Without the fault the save goes through, into that folder too.
        QCOMPARE(m_project->save(saveAs ? target : QString(), FhProgressSPtr()), 0);
        QVERIFY(!m_project->isModified());
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Looks for the edited title as UTF-8 bytes in the file, which shows that the edit was
        // written and not just that the modified mark was cleared.
        QVERIFY(saved.readAll().contains("Küche, edited"));
    }
};

QTEST_GUILESS_MAIN(tst_ThrowingWriter)
#include "tst_throwingwriter.moc"
