#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The build installed as a user installs it, into a prefix outside the build
// folder, and the installed program run there on the bundled sample, in a
// home of its own and with the build folder out of its reach by name.
class tst_Install : public QObject
{
    Q_OBJECT
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/halvora-install-XXXXXX")};

    static QProcessEnvironment environment(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    QString prefix() const { return root.path() + QStringLiteral("/usr/local"); }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(!root.path().startsWith(QStringLiteral(HALVORA_BUILD_DIR)));
        QProcess install;
        install.start(QStringLiteral(HALVORA_CMAKE), {"--install", QStringLiteral(HALVORA_BUILD_DIR), "--prefix",
                                                      prefix(), "--component", "halvora"});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    }

    // What the install leaves: the two programs, side by side, and nothing else.
    void installsBothPrograms()
    {
        QStringList files;
        QDirIterator it(prefix(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(prefix()).relativeFilePath(it.next()));
        files.sort();
        QCOMPARE(files, (QStringList{"bin/halvora", "bin/halvora-window"}));
        for (const QString &file : files)
            QVERIFY(QFileInfo(prefix() + QLatin1Char('/') + file).isExecutable());
    }

    // Each run of the installed program: its version, its usage error, and
    // the bundled sample exported by the console, as the README shows.
    void installedProgramRuns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("written"); // a file the run writes, relative to the working folder
        QTest::newRow("version") << QStringList{"-V"} << 0 << QString();
        QTest::newRow("usage-error") << QStringList{"--cli", "--bogus"} << 2 << QString();
        QTest::newRow("sample-tour") << QStringList{"--cli", "--createtour", "--createprojectfile", "--autolink", "-t",
                                                    "template.hlvr", "hall.jpg", "kitchen.jpg", "garden.jpg"}
                                     << 0 << "output/index.html";
    }
    void installedProgramRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, written);
        QTemporaryDir work(root.path() + QStringLiteral("/work-XXXXXX"));
        QTemporaryDir home(root.path() + QStringLiteral("/home-XXXXXX"));
        for (const char *name : {"hall.jpg", "kitchen.jpg", "garden.jpg", "template.hlvr"})
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_SOURCE_DIR "/samples/") + QLatin1String(name),
                                work.filePath(QLatin1String(name))));
        QProcess p;
        p.setProcessEnvironment(environment(home.path()));
        p.setWorkingDirectory(work.path());
        p.start(prefix() + QStringLiteral("/bin/halvora"), args);
        QVERIFY(p.waitForFinished(300000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == exitCode, err.constData());
        if (!written.isEmpty()) {
            QVERIFY2(QFileInfo(work.filePath(written)).size() > 0, qPrintable(written));
            QVERIFY(QFileInfo(work.filePath(QStringLiteral("tour.hlvr"))).isFile());
        }
    }
};

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
