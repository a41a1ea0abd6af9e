#include "consoletestsupport.h"

// The program a script runs answers its console commands without mapping a
// window library: those come only with the window, from the window program
// it hands window mode to. The dynamic loader's own report says what it
// mapped, so nothing in the program has to tell.
class tst_ConsoleLibraries : public ConsoleTest
{
    Q_OBJECT

    // The libraries only the window needs, by the start of their file names.
    static QStringList windowLibraries()
    {
        return {QStringLiteral("libQt6Widgets"), QStringLiteral("libQt6WebEngine"), QStringLiteral("libQt6Quick"),
                QStringLiteral("libQt6Multimedia"), QStringLiteral("libQt6OpenGLWidgets")};
    }

private slots:
    void init() { setUpTest(); }

    void mapsNoWindowLibrary_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("version") << QStringList{"-V"} << QString() << 0;
        QTest::newRow("usage") << QStringList{"--help"} << QString() << 0;
        QTest::newRow("image export") << QStringList{"--cli", "-t", "template.hlvr", "room.jpg"}
                                      << smallImageOutput() << 0;
        QTest::newRow("tour export") << QStringList{"--cli", "-t", "template.hlvr", "room.jpg"}
                                     << QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>") << 0;
        QTest::newRow("missing project") << QStringList{"--cli", "missing.hlvr"} << QString() << 1;
    }
    void mapsNoWindowLibrary()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, outputs);
        QFETCH(int, exitCode);
        if (!outputs.isEmpty()) {
            writeTemplateWithOutputs(outputs);
            makeImage(QStringLiteral("room.jpg"), qRgb(40, 80, 120));
        }
        QProcess p;
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HALVORA_EXECUTABLE), args);
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, qPrintable(err.right(4000)));
        // The report is there: the program's own Qt library is in it.
        QVERIFY2(err.contains(QStringLiteral("libQt6Core.so")), qPrintable(err.left(2000)));
        for (const QString &library : windowLibraries()) {
            const qsizetype at = err.indexOf(library);
            QVERIFY2(at < 0, qPrintable(library + QStringLiteral(": ") + err.mid(qMax<qsizetype>(0, at - 200), 400)));
        }
    }

    // Window mode is handed to the window program beside the one started,
    // found by the folder's own bytes (here not ASCII), with the same
    // arguments; a copy moved away from it says so and fails.
    void handsTheWindowToItsProgram_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("window program beside it") << true;
        QTest::newRow("moved away from it") << false;
    }
    void handsTheWindowToItsProgram()
    {
        QFETCH(bool, beside);
        const QString folder = work(QStringLiteral("Fenêtre ü"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/halvora");
        QVERIFY(QFile::copy(QStringLiteral(HALVORA_EXECUTABLE), program));
        const QString window = folder + QStringLiteral("/halvora-window");
        if (beside) {
            // A stand-in that tells how it was started.
            QFile script(window);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"window: $*\"\n");
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        }
        const Run r = run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("tour.hlvr")},
                          program);
        if (beside) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QCOMPARE(r.out.trimmed(), QStringLiteral("window: -platform offscreen tour.hlvr"));
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("cannot start the window program ") + window), qPrintable(r.err));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleLibraries)
#include "tst_consolelibraries.moc"
