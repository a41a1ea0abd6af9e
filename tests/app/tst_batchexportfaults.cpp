// The console's export with a writer that throws, in a project folder named
// with letters of any kind: the run fails with one sentence that names the
// file and the cause (the console then exits 1), and the previous output and
// project file stay as they were.
#include "../support/foldercontents.h"
#include "fhbatchexport.h"
#include "fhcommandline.h"
#include "fhenumtables.h"
#include "fhnativepath.h"
#include "fhsavefile.h"

#include <QDirIterator>
#include <QImage>
#include <QMutex>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>
#include <stdexcept>

namespace {

// Fills a 2:1 photo with a pattern that depends on the seed, so two seeds give photos of the same
// size with different contents. At x = 0, y = 0 the red value is 0 with seed 0 and 90 with seed
// 90. Returns false when the file cannot be saved.
bool savePhoto(const QString &path, int seed)
{
    QImage pixels(512, 256, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb((x * 5 + seed) & 255, (x * 7 + y * 13 + seed) & 255, (y * 3) & 255));
    return pixels.save(path, "JPEG");
}

} // namespace

class tst_BatchExportFaults : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;

    // Reads m_dir, so it may be called only after throwingWriter() has set it; each row gets
    // another temporary folder and so another path.
    QString folder() const { return m_dir->filePath(QStringLiteral("Büro Tour 日本/proj 2")); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        initEnumTables();
    }

    // Qt Test calls this after each row, also when a check has returned early. The probe captures
    // locals of throwingWriter() by reference and must not outlive them.
    void cleanup() { fhSetWriteProbe({}); }

    void throwingWriter_data()
    {
        QTest::addColumn<QString>("failing"); // the end of the path whose write throws
        QTest::addColumn<bool>("fileSystemError");
        QTest::newRow("tile-file-system") << QStringLiteral("tile_0.jpg") << true;
        QTest::newRow("tile-library") << QStringLiteral("tile_0.jpg") << false;
        QTest::newRow("configuration") << QStringLiteral("pano.xml") << true;
        QTest::newRow("transformation-image") << QStringLiteral("equi.jpg") << false;
    }
    // Exports once for good, changes the photo, then exports again with a probe that throws at one
    // path, and compares the folder before and after.
    void throwingWriter()
    {
        QFETCH(QString, failing);
        QFETCH(bool, fileSystemError);
        m_dir.reset(new QTemporaryDir);
        QVERIFY(QDir().mkpath(folder()));
        const QString photo = folder() + QStringLiteral("/Küche 台所.jpg");
        QVERIFY(savePhoto(photo, 0));
        const QString project = folder() + QStringLiteral("/tour.hlvr");
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                                  "<input><type>auto</type><filename>Küche 台所.jpg</filename></input>"
                                  "<output><htmlcss><filename>Ausgabe #1 50% &amp; 'x'/pano.xml</filename></htmlcss>"
                                  "<thumb><type>equirectangular</type><width>128</width>"
                                  "<filename>bilder/equi.jpg</filename></thumb></output>"
                                  "</panorama></halvoraconfig>\n")
                       .toUtf8());
        file.close();
        QString why;
        // This run must succeed: its files are the previous output that the failing run has to
        // leave alone.
        QCOMPARE(runBatchExport(project, {}, {}, BatchNoGui, {}, &why), int(BatchExportOk));
        // A new photo: the next run writes every file anew.
        QTest::qWait(1100);
        QVERIFY(savePhoto(photo, 90));
        // Taken after the photo was replaced, so the new photo counts as unchanged and any other
        // difference comes from the failing run.
        const QMap<QString, QByteArray> before = FhTest::contentsBelow(folder());

        QMutex mutex;
        QString thrownAt;
        fhSetWriteProbe([&](const QString &path) {
            QMutexLocker lock(&mutex);
            // Only the first matching path throws. A later one finds thrownAt filled and returns,
            // and the lock keeps this check and the assignment together when writers run on
            // several threads.
            if (!path.endsWith(failing) || !thrownAt.isEmpty())
                return;
            thrownAt = path;
            if (fileSystemError)
                throw std::filesystem::filesystem_error("rename", FhNativePath::path(path),
                                                        std::make_error_code(std::errc::no_space_on_device));
            throw std::runtime_error("the encoder gave up");
        });
        why.clear();
        const int result = runBatchExport(project, {}, {}, BatchNoGui, {}, &why);
        // Removed before the checks, which may return from the function.
        fhSetWriteProbe({});
        QVERIFY2(!thrownAt.isEmpty(), qPrintable(why));
        QCOMPARE(result, int(BatchExportOutputFailed));
        // The expected text comes from the same error code that was thrown, so it fits the
        // platform's wording.
        const QString cause = fileSystemError
                                  ? QString::fromStdString(std::make_error_code(std::errc::no_space_on_device).message())
                                  : QStringLiteral("the encoder gave up");
        // An empty name leaves just the opening words to be matched; the full path is compared in
        // the file system rows.
        const QString named = fileSystemError ? thrownAt : QString();
        QVERIFY2(why.contains(QStringLiteral("could not write '") + named) && why.contains(QStringLiteral("': ") + cause),
                 qPrintable(why));
        const QMap<QString, QByteArray> after = FhTest::contentsBelow(folder());
        // The names are compared first, which catches files left over or gone; the loop then
        // compares the bytes.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(tst_BatchExportFaults)
#include "tst_batchexportfaults.moc"
