// Damaged pictures on the export road: every refusal names the file and
// carries the reader's reason, loaded whole or read band by band while the
// tiles are written. The committed fuzz inputs of the TIFF and PSD readers,
// and damaged PNG and JPEG files made here, each in a tour beside a good
// node.

#include "fhenumtables.h"
#include "fhnodeimagetexts.h"
#include "htmltestsupport.h"

#include <QBuffer>
#include <QDirIterator>
#include <QTest>

using namespace FhHtmlTest;

namespace {

// The file suffix a reader takes the bytes under; empty for none of ours.
QString suffixOf(const QByteArray &bytes)
{
    if (bytes.startsWith("II*") || bytes.startsWith("MM\0*") || bytes.startsWith("II+") || bytes.startsWith("MM\0+"))
        return QStringLiteral("tif");
    if (bytes.startsWith("8BPS"))
        return bytes.size() > 5 && bytes.at(5) == 2 ? QStringLiteral("psb") : QStringLiteral("psd");
    return QString();
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The PNG with one byte of its first IDAT's data changed, its checksum kept.
QByteArray badIdatChecksum(QByteArray png)
{
    const qsizetype idat = png.indexOf("IDAT");
    if (idat > 0)
        png[idat + 4 + 10] = char(png[idat + 4 + 10] ^ 0x5a);
    return png;
}

} // namespace

class TestDamagedInputReasons : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        initEnumTables();
        FhXmlTest::initEnvironment(m_settings);
    }

    void refusalCarriesTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("streamed");
        QDirIterator files(QStringLiteral(HALVORA_TEST_DATA "/image/fuzz"), QDir::Files);
        QStringList paths;
        while (files.hasNext())
            paths << files.next();
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QString suffix = suffixOf(bytes);
            if (suffix.isEmpty())
                continue;
            const QString name = QFileInfo(path).completeBaseName() + QLatin1Char('.') + suffix;
            for (const bool streamed : {false, true})
                QTest::newRow(qPrintable(name + (streamed ? QStringLiteral("-streamed") : QString())))
                    << name << bytes << streamed;
        }
        QImage picture(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        const QByteArray png = pngOf(picture);
        QTest::newRow("png-bad-idat-checksum") << "crc.png" << badIdatChecksum(png) << false;
        QTest::newRow("png-bad-idat-checksum-streamed") << "crc.png" << badIdatChecksum(png) << true;
        QTest::newRow("png-cut-off") << "cut.png" << png.left(png.size() / 2) << false;
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            picture.scaled(2048, 1024).save(&buffer, "JPEG", 90);
        }
        QTest::newRow("jpeg-cut-late-streamed") << "cut.jpg" << jpeg.left(jpeg.size() * 9 / 10) << true;
        QTest::newRow("jpeg-cut-early-streamed") << "cut.jpg" << jpeg.left(jpeg.size() / 3) << true;
        QTest::newRow("jpeg-cut-early") << "cut.jpg" << jpeg.left(jpeg.size() / 3) << false;
    }
    void refusalCarriesTheReason()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, streamed);
        HtmlRun run;
        const QString good = run.makeImage(QStringLiteral("good.png"), pattern(512, 256));
        const QString bad = run.makeFile(name, bytes);
        run.open(FhXmlTest::tourXml({nodeBody("n1", good), nodeBody("n2", bad)}),
                 QStringLiteral("<leveltilesize>64</leveltilesize>"));
        FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), streamed);
        FhNodeImageLoader::waitForAllImages(*run.project, FhProgressSPtr());
        run.write();
        const QString file = QFileInfo(bad).absoluteFilePath();
        const QString bare = FhNodeImageTexts::tr(FhNodeImageTexts::fileUnreadable).arg(file);
        const QString because = FhNodeImageTexts::tr(FhNodeImageTexts::fileUnreadableBecause).arg(file, QString());
        for (const QString &error : run.writer->errors()) {
            if (!error.contains(file))
                continue;
            QVERIFY2(error != bare, qPrintable(error));
            if (error.startsWith(because))
                QVERIFY2(error.size() > because.size(), qPrintable(error));
        }
    }

    // A picture cut short says so, whichever road reads it: loaded whole,
    // or read band by band by a build that never loaded it.
    void cutOffPictureSaysSo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded"); // by the project before the build
        QTest::addColumn<bool>("streamed");
        QTest::newRow("png-loaded-whole") << "cut.png" << true << false;
        QTest::newRow("png-loaded-for-the-band-road") << "cut.png" << true << true;
        QTest::newRow("png-never-loaded") << "cut.png" << false << true;
    }
    void cutOffPictureSaysSo()
    {
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        QFETCH(bool, streamed);
        HtmlRun run;
        const QString good = run.makeImage(QStringLiteral("good.png"), pattern(512, 256));
        const QByteArray png = pngOf(pattern(512, 256));
        const QString bad = run.makeFile(name, png.left(png.size() / 2));
        run.open(FhXmlTest::tourXml({nodeBody("n1", good), nodeBody("n2", bad)}),
                 QStringLiteral("<leveltilesize>64</leveltilesize>"));
        if (loaded) {
            FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), streamed);
            FhNodeImageLoader::waitForAllImages(*run.project, FhProgressSPtr());
        }
        run.write();
        const QStringList said = run.writer->errors().filter(QFileInfo(bad).absoluteFilePath());
        QVERIFY2(!said.isEmpty(), qPrintable(run.writer->errors().join('\n')));
        for (const QString &error : said)
            QVERIFY2(error.contains(QStringLiteral("cut off")), qPrintable(error));
    }

    // A photo replaced on disk after the project read it (another size,
    // another picture) is read again by the build, as a fresh start reads
    // it: no refusal, and the tour shows the new picture.
    void replacedPhotoIsReadAgain_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::newRow("loaded-whole") << false;
        QTest::newRow("read-band-by-band") << true;
    }
    void replacedPhotoIsReadAgain()
    {
        QFETCH(bool, streamed);
        HtmlRun run;
        QImage red(512, 256, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString photo = run.makeImage(QStringLiteral("m00.jpg"), red);
        // Written an hour ago: the copy over it below has a new modification time.
        backdate(photo, QDateTime::currentDateTime().addSecs(-3600));
        run.open(FhXmlTest::singleXml(nodeBody("n1", photo)), QStringLiteral("<leveltilesize>64</leveltilesize>"));
        FhNodeImageLoader::loadNodeImages(*run.project, false, FhProgressSPtr(), streamed);
        FhNodeImageLoader::waitForAllImages(*run.project, FhProgressSPtr());
        QImage blue(1024, 512, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(photo, "JPG"));
        run.write();
        QCOMPARE(run.writer->errors(), QStringList());
        // As a project that reads the new photo from the start writes it.
        HtmlRun fresh;
        const QString same = fresh.makeImage(QStringLiteral("m00.jpg"), QImage(photo));
        fresh.open(FhXmlTest::singleXml(nodeBody("n1", same)), QStringLiteral("<leveltilesize>64</leveltilesize>"));
        FhNodeImageLoader::loadNodeImages(*fresh.project, false, FhProgressSPtr(), streamed);
        FhNodeImageLoader::waitForAllImages(*fresh.project, FhProgressSPtr());
        fresh.write();
        const auto inputOf = [](HtmlRun &r) {
            const QDomElement input = r.root().elementsByTagName(QStringLiteral("input")).at(0).toElement();
            return input.attribute(QStringLiteral("width")) + QLatin1Char('x') + input.attribute(QStringLiteral("height"));
        };
        QCOMPARE(inputOf(run), inputOf(fresh));
        QCOMPARE(filesBelow(run.outputFolder()).size(), filesBelow(fresh.outputFolder()).size());
    }
};

QTEST_GUILESS_MAIN(TestDamagedInputReasons)
#include "tst_damagedinputreasons.moc"
