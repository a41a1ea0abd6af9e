// Every kind of picture a panorama comes in, exported by the console at the
// budgets a user meets below a picture's floor: far below it, just below
// the floor it said, and at it. The run says the floor once, the same
// figure at every budget below it and nothing at it; its process stays
// within 5 % of the budget or of what it said; its faces have the picture's
// pixels per degree. Small pictures made cheaply stand for the large ones
// of the budget benchmark (bench/app/bench_budget_kinds.py).

#include "consoletestsupport.h"

#include <ImfRgbaFile.h>
#include <QImageWriter>
#include <QtEndian>

namespace {

// A photograph-like pattern: smooth shapes and a fine grain, so a JPEG of it
// is as large as a photograph's (its bands then decode side by side).
QImage grainy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27);
            line[x] = qRgb((x / 16 + grain) & 255, (y / 8 + 3 * grain) & 255, ((x + y) / 32 + grain) & 255);
        }
    }
    return image;
}

// An OpenEXR file of float channels in scan lines, written a strip at a time.
bool writeExr(const QString &path, int width, int height)
{
    try {
        Imf::RgbaOutputFile out(path.toLocal8Bit().constData(), width, height, Imf::WRITE_RGB, 1.0f,
                                Imath::V2f(0, 0), 1.0f, Imf::INCREASING_Y, Imf::NO_COMPRESSION);
        std::vector<Imf::Rgba> strip(size_t(width) * 64);
        for (int y0 = 0; y0 < height; y0 += 64) {
            const int rows = std::min(64, height - y0);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < width; ++x)
                    strip[size_t(y) * width + x] = Imf::Rgba(x / float(width), (y0 + y) / float(height), 0.5f, 1.0f);
            out.setFrameBuffer(strip.data() - size_t(y0) * width, 1, size_t(width));
            out.writePixels(rows);
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// A Photoshop large document of three 8-bit planes, raw or in run-length
// rows (each row a few runs): a stream written as it is made.
bool writePsb(const QString &path, int width, int height, bool runLengths)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray head("8BPS", 4);
    const auto be = [](QByteArray &out, quint64 v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xff));
    };
    for (const auto &[v, n] : std::initializer_list<std::pair<quint64, int>>{
             {2, 2}, {0, 6}, {3, 2}, {quint64(height), 4}, {quint64(width), 4}, {8, 2}, {3, 2}, {0, 4}, {0, 4}, {0, 8},
             {runLengths ? 1 : 0, 2}})
        be(head, v, n);
    // A row of runs of 128 of one value each, the value changing along it.
    QByteArray packed;
    for (int x = 0; x < width; x += 128) {
        const int n = std::min(128, width - x);
        packed.append(char(n == 1 ? 0 : 257 - n)).append(char((x / 128 * 37) & 255));
    }
    if (runLengths)
        for (int i = 0; i < 3 * height; ++i)
            be(head, quint64(packed.size()), 4);
    f.write(head);
    QByteArray row(width, Qt::Uninitialized);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < height; ++y) {
            if (runLengths) {
                f.write(packed);
                continue;
            }
            for (int x = 0; x < width; ++x)
                row[x] = char((x / 64 + y / 32 + c * 80) & 255);
            f.write(row);
        }
    return f.error() == QFile::NoError;
}

// A sanitized program's memory is the sanitizer's many times over: its peak
// says nothing of the budget (what the runs say still counts).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool peaksCount = false;
#else
constexpr bool peaksCount = true;
#endif

} // namespace

class tst_ConsoleBudgets : public ConsoleTest
{
    Q_OBJECT

    // The console run with the budget stored as the Settings window stores
    // it, measured by the kernel's peak of its resident memory.
    MeasuredRun runAt(int budget, const QStringList &args)
    {
        {
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), budget);
        }
        QDir(work(QStringLiteral("output"))).removeRecursively();
        return runMeasured(args);
    }

    // The floor the run said for the picture (the highest, where a later
    // road of the run said a higher one), 0 when it said none.
    static int saidFloor(const QString &err, const QString &file)
    {
        const QRegularExpression sentence(QStringLiteral("The picture '%1' needs a memory budget of at least (\\d+) MiB")
                                              .arg(QRegularExpression::escape(file)));
        int floor = 0;
        for (QRegularExpressionMatchIterator it = sentence.globalMatch(err); it.hasNext();)
            floor = std::max(floor, it.next().captured(1).toInt());
        return floor;
    }

    int faceSize()
    {
        QFile xml(work(QStringLiteral("output/pano.xml")));
        if (!xml.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("<input [^>]*\\bwidth=\"(\\d+)\"")).match(QString::fromUtf8(xml.readAll()));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

private slots:
    void init() { setUpTest(); }

    void kindsKeepToTheirFloor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        // The faces' edge the picture's pixels per degree give (a quarter turn).
        QTest::addColumn<int>("face");
        QTest::newRow("jpeg-baseline") << "jpeg" << "pano.jpg" << QSize(8192, 4096) << 2048;
        QTest::newRow("png") << "png" << "pano.png" << QSize(4096, 2048) << 1024;
        QTest::newRow("exr-float") << "exr" << "pano.exr" << QSize(4096, 2048) << 1024;
        QTest::newRow("psb-raw") << "psb" << "pano.psb" << QSize(8192, 4096) << 2048;
        QTest::newRow("psb-run-lengths") << "psb-rle" << "pano.psb" << QSize(8192, 4096) << 2048;
        QTest::newRow("webp") << "webp" << "pano.webp" << QSize(4096, 2048) << 1024;
        // Half the turn of a panorama twice as wide: its faces are the full one's.
        QTest::newRow("gpano-partial") << "gpano" << "pano.jpg" << QSize(4096, 2048) << 2048;
        // Taken as cylinders of the full turn: a quarter of their width.
        QTest::newRow("two-rows-over-2-to-1") << "jpeg" << "pano.jpg" << QSize(8192, 4098) << 2048;
        QTest::newRow("six-columns-short-of-a-strip") << "jpeg" << "pano.jpg" << QSize(6138, 1024) << 1534;
    }

    void kindsKeepToTheirFloor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(int, face);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QString path = work(file);
        if (kind == QLatin1String("exr")) {
            QVERIFY(writeExr(path, size.width(), size.height()));
        } else if (kind.startsWith(QLatin1String("psb"))) {
            QVERIFY(writePsb(path, size.width(), size.height(), kind.endsWith(QLatin1String("rle"))));
        } else if (kind == QLatin1String("gpano")) {
            FhTiledImageSPtr tiled(new FhTiledImage());
            tiled->fromQImage(grainy(size.width(), size.height()), 1);
            const FhImageMetadataSPtr m = tiled->metadata();
            m->writePanoramaTags = true;
            m->fullPanoramaSize = size * 2;
            m->croppedAreaSize = size;
            m->croppedAreaOffset = QPoint(size.width() / 2, size.height() / 2);
            QVERIFY(tiled->save(path));
        } else {
            const QImage picture = grainy(size.width(), size.height());
            if (kind == QLatin1String("webp") && !QImageWriter::supportedImageFormats().contains("webp"))
                QSKIP("Qt here writes no WebP");
            QVERIFY(picture.save(path, nullptr, 90));
        }
        const QStringList args{"--cli", "-t", "template.hlvr", file};

        const MeasuredRun below = runAt(64, args);
        QVERIFY2(below.exitCode == 0, qPrintable(below.err));
        const int floor = saidFloor(below.err, file);
        QVERIFY2(floor > 64, qPrintable(below.err));
        // Said once (or once more for a higher floor of a later road).
        QVERIFY2(below.err.count(QStringLiteral("needs a memory budget")) <= 2, qPrintable(below.err));
        QVERIFY2(!peaksCount || below.peakMiB() <= floor * 105 / 100, qPrintable(QStringLiteral("%1 MiB at the floor of %2 MiB said")
                                                                    .arg(below.peakMiB())
                                                                    .arg(floor)));
        // Just below it the same floor is said: it does not follow the budget.
        const MeasuredRun justBelow = runAt(floor - 1, args);
        QVERIFY2(justBelow.exitCode == 0, qPrintable(justBelow.err));
        QCOMPARE(saidFloor(justBelow.err, file), floor);
        // At it nothing is said, and the run keeps to it. (The peak of one
        // run moves by a few MiB with the threads' timing on a busy machine:
        // the lesser of two runs.)
        MeasuredRun at = runAt(floor, args);
        for (int again = 0; peaksCount && again < 2 && at.exitCode == 0 && at.peakMiB() > floor * 105 / 100; ++again) {
            const MeasuredRun next = runAt(floor, args);
            if (next.peakMiB() < at.peakMiB() || next.exitCode != 0)
                at = next;
        }
        QVERIFY2(at.exitCode == 0, qPrintable(at.err));
        QVERIFY2(!at.err.contains(QStringLiteral("needs a memory budget")), qPrintable(at.err));
        QVERIFY2(!peaksCount || at.peakMiB() <= floor * 105 / 100,
                 qPrintable(QStringLiteral("%1 MiB at a budget of %2 MiB").arg(at.peakMiB()).arg(floor)));
        QCOMPARE(faceSize(), face);
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleBudgets)
#include "tst_consolebudgets.moc"
