#include "consoletestsupport.h"
#include "../support/inputcostkinds.h"

#include <QFile>

#include <algorithm>

// A sanitized program's peaks and times are the sanitizer's: there the table
// holds what the runs say and how they end.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool costsCount = false;
#else
constexpr bool costsCount = true;
#endif

// What each kind of input costs the program, run as a user runs it: the
// console, a fresh home and the bundled template (with its skin). A row
// makes its input at a modest size, runs it, and holds the peak memory and
// the processor time above the bundled template's own run of one photo to
// stated factors of the input's bytes (or of what the input's text costs
// read as UTF-8). A run's peak varies by a few tens of megabytes from run to
// run (the allocator's arenas of its threads), which the slack and the least
// of up to three runs hold; the inputs are as large as makes a cost past its
// rule stand well above it. The large inputs are the benchmarks'.
class tst_InputCost : public ConsoleTest
{
    Q_OBJECT

    // What one run took: its processor time, peak resident memory, exit
    // code and what it wrote to either stream.
    struct Cost
    {
        double cpuSeconds = 0;
        qint64 peakKiB = 0;
        int exitCode = -1;
        QString output;
    };

    // The program run in the case's sandbox as a user's first run of it: a
    // fresh home, config and temporary folder and no output yet (a rerun
    // finds its tiles made and the built-in content installed, and costs
    // less). Its resources are read from the kernel's account of the child:
    // no tool between them.
    Cost measured(const QStringList &args)
    {
        for (const char *sub : {"home", "config", "tmp", "work/output"}) {
            QDir dir(sandbox->filePath(QString::fromLatin1(sub)));
            if (!dir.removeRecursively() || !dir.mkpath(QStringLiteral(".")))
                return {};
        }
        const MeasuredRun run = runMeasured(args);
        return {run.cpuSeconds, run.peakKiB, run.exitCode, run.out + run.err};
    }

    // The lesser figures of two runs, each taken on its own.
    static Cost least(const Cost &a, const Cost &b)
    {
        Cost c = a;
        c.peakKiB = std::min(a.peakKiB, b.peakKiB);
        c.cpuSeconds = std::min(a.cpuSeconds, b.cpuSeconds);
        return c;
    }

    QByteArray project(const QByteArray &userdata = QByteArray(), const QByteArray &settings = QByteArray(),
                       const QString &skin = QString())
    {
        return InputCostKinds::project(QStringLiteral(HALVORA_SOURCE_DIR), userdata, settings, skin);
    }

    void makePhoto(const QString &name) { QVERIFY(InputCostKinds::writePhoto(work(name))); }

    // The bundled template's own run of one photo.
    Cost m_exportBase;

private slots:
    void initTestCase()
    {
        setUpTest();
        makePhoto(QStringLiteral("photo.jpg"));
        writeFile(QStringLiteral("project.hlvr"), project());
        // The least of two runs: the bounds are then the stricter.
        for (int i = 0; i < 2; ++i) {
            const Cost run = measured({QStringLiteral("--cli"), QStringLiteral("project.hlvr")});
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
            m_exportBase = i == 0 ? run : least(m_exportBase, run);
        }
    }

    void init() { setUpTest(); }

    void costWithinItsBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("memoryPerByte"); // KiB of peak above the base for each KiB of input
        QTest::addColumn<int>("memorySlackMiB");
        QTest::addColumn<double>("secondsPerMiB"); // processor time above the base for each MiB of input
        QTest::addColumn<double>("secondsSlack");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // in the run's output; empty: anything

        // A title holding its own placeholder twice doubles each round: the
        // expansion's output is charged, refused at its budget with the field named.
        QTest::newRow("placeholders-growing-a-title")
            << "placeholders" << 64.0 << 32 << 0.0 << 3.0 << 1
            << "The title of the master node is left unexpanded: its placeholders would put more than 1 MB into it";
        // Text in UTF-8 keeps to the 17 times its size the project cap is set from.
        QTest::newRow("text-of-accented-letters") << "utf8-text" << 17.0 << 32 << 2.0 << 3.0 << 0 << QString();
        QTest::newRow("text-of-plain-letters") << "ascii-text" << 17.0 << 32 << 2.0 << 3.0 << 0 << QString();
        // Latin-1 text is read as the UTF-8 it becomes, and charged as that:
        // the rule's factor is of that text's bytes.
        QTest::newRow("text-not-in-utf8") << "latin1-text" << 17.0 << 32 << 2.0 << 3.0 << 0 << QString();
        // Hard links to one catalogue: the folder's files are charged together.
        QTest::newRow("catalogues-hard-linked-in-a-folder") << "catalogues" << 4.0 << 32 << 1.0 << 3.0 << 0 << QString();
        // A skin archive's entries declare 1.5 GiB: refused before any is inflated.
        QTest::newRow("skin-archive-declaring-past-its-total")
            << "skin-archive" << 64.0 << 32 << 0.0 << 2.0 << 1 << "the archive would inflate to";
        // Two dozen screen-sized pictures in a small skin: each decoded when written.
        QTest::newRow("skin-pictures-held-encoded") << "skin-pictures" << 64.0 << 64 << 20.0 << 5.0 << 0 << QString();
        // Photos made a tour of: 150 KiB a photo past the first forty (which
        // fill the run's pools), whatever the photo's bytes.
        QTest::newRow("createtour-photos") << "createtour" << 0.0 << 32 << 0.0 << 10.0 << 0 << QString();
    }

    void costWithinItsBound()
    {
        QFETCH(QString, kind);
        QFETCH(double, memoryPerByte);
        QFETCH(int, memorySlackMiB);
        QFETCH(double, secondsPerMiB);
        QFETCH(double, secondsSlack);
        QFETCH(int, exitCode);
        QFETCH(QString, said);

        makePhoto(QStringLiteral("photo.jpg"));
        QStringList args{QStringLiteral("--cli"), QStringLiteral("project.hlvr")};
        Cost base = m_exportBase;
        qint64 inputBytes = 0; // what the bound is of
        qint64 allowedKiB = 0; // beside the factor's share
        if (kind == QLatin1String("placeholders")) {
            writeFile(QStringLiteral("project.hlvr"),
                      InputCostKinds::growingTitleProject(QStringLiteral(HALVORA_SOURCE_DIR), 20000));
            inputBytes = QFileInfo(work(QStringLiteral("project.hlvr"))).size();
        } else if (kind.endsWith(QLatin1String("-text"))) {
            // 2 MiB of characters in the node's comment, as each encoding writes them.
            const qint64 characters = qint64(2) << 20;
            QByteArray text;
            if (kind == QLatin1String("utf8-text"))
                text = QString(characters, QChar(0xe9)).toUtf8();
            else if (kind == QLatin1String("ascii-text"))
                text = QByteArray(characters, 'e');
            else
                text = QByteArray(characters, '\xe9');
            writeFile(QStringLiteral("project.hlvr"), project("<comment>" + text + "</comment>"));
            inputBytes = QFileInfo(work(QStringLiteral("project.hlvr"))).size();
            // Each byte that is no UTF-8 reads as U+FFFD, three bytes of it.
            if (kind == QLatin1String("latin1-text"))
                inputBytes += 2 * characters;
        } else if (kind == QLatin1String("catalogues")) {
            inputBytes = InputCostKinds::writeCatalogueFolder(work(QStringLiteral("translations")), 2 << 20, 4);
            QVERIFY(inputBytes > 0);
            writeFile(QStringLiteral("project.hlvr"), project({}, "<translationspath>translations</translationspath>"));
        } else if (kind == QLatin1String("skin-archive")) {
            const QByteArray bytes = InputCostKinds::declaringSkin(3, qint64(512) << 20);
            writeFile(QStringLiteral("declaring.fhsk"), bytes);
            writeFile(QStringLiteral("project.hlvr"), project({}, {}, work(QStringLiteral("declaring.fhsk"))));
            inputBytes = bytes.size();
        } else if (kind == QLatin1String("skin-pictures")) {
            QVERIFY(InputCostKinds::writePictureSkin(work(QStringLiteral("pictures.fhsk")), 24, QSize(1920, 1080)));
            writeFile(QStringLiteral("project.hlvr"), project({}, {}, work(QStringLiteral("pictures.fhsk"))));
            inputBytes = QFileInfo(work(QStringLiteral("pictures.fhsk"))).size();
        } else if (kind == QLatin1String("createtour")) {
            // The tour of the first forty is the base, the same run of 160 the cost.
            constexpr int first = 40;
            constexpr int photos = 160;
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_SOURCE_DIR "/samples/template.hlvr"), work(QStringLiteral("template.hlvr"))));
            args = QStringList{QStringLiteral("--cli"), QStringLiteral("--createtour"), QStringLiteral("-t"),
                               QStringLiteral("template.hlvr")};
            for (int i = 0; i < photos; ++i) {
                const QString name = QStringLiteral("photo_%1.jpg").arg(i);
                QVERIFY(QFile::copy(work(QStringLiteral("photo.jpg")), work(name)));
                args << name;
                if (i + 1 == first) {
                    base = measured(args);
                    QCOMPARE(base.exitCode, 0);
                }
            }
            allowedKiB = 150 * (photos - first);
        }
        QVERIFY(!kind.isEmpty());

        Cost cost = measured(args);
        QCOMPARE(cost.exitCode, exitCode);
        if (!said.isEmpty())
            QVERIFY2(cost.output.contains(said), qPrintable(cost.output.left(2000)));
        const double inputKiB = double(inputBytes) / 1024.0;
        const qint64 boundKiB = qint64(memoryPerByte * inputKiB) + allowedKiB + (qint64(memorySlackMiB) << 10);
        const double secondsBound = secondsPerMiB * inputKiB / 1024.0 + secondsSlack;
        // A run past a bound is taken twice more and the least figures
        // count, as the base's do: the threads' arenas move one run's peak
        // by tens of megabytes either way, a cost past its rule moves every
        // run's.
        const auto within = [&] {
            return cost.peakKiB - base.peakKiB <= boundKiB && cost.cpuSeconds - base.cpuSeconds <= secondsBound;
        };
        for (int again = 0; again < 2 && costsCount && !within(); ++again) {
            const Cost rerun = measured(args);
            QCOMPARE(rerun.exitCode, exitCode);
            cost = least(cost, rerun);
        }
        const qint64 aboveKiB = cost.peakKiB - base.peakKiB;
        const double seconds = cost.cpuSeconds - base.cpuSeconds;
        const QString figures = QStringLiteral("%1: %2 KiB above the base for %3 KiB of input (bound %4), %5 s of "
                                               "processor time above it (bound %6)")
                                    .arg(kind)
                                    .arg(aboveKiB)
                                    .arg(qint64(inputKiB))
                                    .arg(boundKiB)
                                    .arg(seconds, 0, 'f', 2)
                                    .arg(secondsBound, 0, 'f', 2);
        qInfo().noquote() << figures;
        QVERIFY2(!costsCount || aboveKiB <= boundKiB, qPrintable(figures));
        QVERIFY2(!costsCount || seconds <= secondsBound, qPrintable(figures));
    }
};

QTEST_GUILESS_MAIN(tst_InputCost)
#include "tst_inputcost.moc"
