#include "fhcommandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

// The option grammar, walked in both modes on a scratch folder.
class tst_FhCommandLine : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("tif")};

    QString path(const QString &name) const { return dir.filePath(name); }

    void touch(const QString &name)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("folder/sub"));
        touch(QStringLiteral("folder/a.jpg"));
        touch(QStringLiteral("folder/b.preview.jpg"));
        touch(QStringLiteral("folder/notes.txt"));
        touch(QStringLiteral("folder/C.PNG"));
        QDir::setCurrent(dir.path());
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QStringList>("inputs");

        const int console = FhCommandLine::ConsoleMode, window = FhCommandLine::WindowMode;
        QTest::newRow("long-options-any-case")
            << QStringList{"--CreateTour", "--NOGUI", "--autolink", "--createprojectfile", "--askvp", "--askud"}
            << console << (16 | 8 | 32 | 4 | 1 | 2) << QString() << QStringList();
        QTest::newRow("single-dash-nogui-is-short-n") << QStringList{"-nogui"} << console << 0 << QString()
                                                      << QStringList();
        QTest::newRow("template-takes-next") << QStringList{"-t", "tpl.hlvr", "x.jpg"} << console << 0
                                             << path("tpl.hlvr").section('/', -1) << QStringList{path("x.jpg")};
        QTest::newRow("later-template-wins") << QStringList{"-t", "a.hlvr", "-txyz", "b.hlvr"} << console << 0
                                             << "b.hlvr" << QStringList();
        QTest::newRow("template-last-is-empty") << QStringList{"-t"} << console << 0 << QString() << QStringList();
        QTest::newRow("swf-skips-its-value") << QStringList{"--swf", "one.jpg", "two.jpg"} << console << 0
                                             << QString() << QStringList{path("two.jpg")};
        QTest::newRow("empty-argument-ignored") << QStringList{"", "x.jpg"} << console << 0 << QString()
                                                << QStringList{path("x.jpg")};
        QTest::newRow("console-serve-folder-becomes-input") << QStringList{"-s", "folder"} << console << 0
                                                            << QString() << QStringList{path("folder")};
        QTest::newRow("console-ignores-nows-foreground-x") << QStringList{"--nows", "--foreground", "-x"}
                                                           << console << 0 << QString() << QStringList();
        QTest::newRow("unknown-long-option-named") << QStringList{"--whatever", "--cli"} << console << 0
                                                   << QString() << QStringList();
        QTest::newRow("lone-dash-is-input") << QStringList{"-"} << console << 0 << QString()
                                            << QStringList{path("-")};
        QTest::newRow("window-folder-expands-images-only")
            << QStringList{"folder"} << window << 0 << QString()
            << QStringList{path("folder/C.PNG"), path("folder/a.jpg")};
        QTest::newRow("window-text-file-is-input") << QStringList{"folder/notes.txt"} << window << 0 << QString()
                                                   << QStringList{path("folder/notes.txt")};
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        QFETCH(int, flags);
        QFETCH(QString, templateFile);
        QFETCH(QStringList, inputs);
        const FhCommandLine line = FhCommandLine::parse(args, FhCommandLine::Mode(mode), suffixes);
        QCOMPARE(line.batchFlags, flags);
        QCOMPARE(line.templateFile, templateFile);
        QCOMPARE(line.inputs, inputs);
    }

    // A folder unpacked from an old archive: the photo whose name is not
    // valid UTF-8 is named by its bytes, the others open.
    void windowFolderNamesWhatIsNoUtf8()
    {
        QDir(dir.path()).mkpath(QStringLiteral("old"));
        touch(QStringLiteral("old/Küche.jpg"));
        const QByteArray raw = QFile::encodeName(path("old")) + "/K\xfc" "che 2.jpg";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        const FhCommandLine line = FhCommandLine::parse({QStringLiteral("old")}, FhCommandLine::WindowMode, suffixes);
        QCOMPARE(line.inputs, QStringList{path("old/Küche.jpg")});
        QCOMPARE(line.unrepresentable, QStringList{path("old") + QStringLiteral("/K\\xfcche 2.jpg")});
    }

    // What console mode refuses, named for its one line; the window's own
    // switches and Qt's options are not its to refuse.
    void consoleFaults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        const int console = FhCommandLine::ConsoleMode;
        const int window = FhCommandLine::WindowMode;
        QTest::newRow("unknown-long-option") << QStringList{"--whatever", "--cli"} << console
                                             << "unknown option '--whatever'";
        QTest::newRow("unknown-short-option") << QStringList{"-q", "a.hlvr"} << console << "unknown option '-q'";
        QTest::newRow("first-of-two-is-named") << QStringList{"--one", "--two"} << console << "unknown option '--one'";
        QTest::newRow("template-without-file") << QStringList{"-t"} << console << "option -t needs a template file";
        QTest::newRow("window-switches-pass") << QStringList{"--cli", "--nows", "--foreground", "-x"} << console
                                              << QString();
        QTest::newRow("window-mode-names-nothing") << QStringList{"--whatever", "-platform"} << window << QString();
    }
    void consoleFaults()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        QFETCH(QString, error);
        QCOMPARE(FhCommandLine::parse(args, FhCommandLine::Mode(mode), suffixes).error, error);
    }

    // Console mode says each option that does nothing there, and why; the
    // options that apply say nothing.
    void consoleNotices_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("notices");
        const QString ignored = QStringLiteral("%1 is ignored with --cli: %2");
        const QString projectFile = "--createprojectfile is ignored: it saves the project made from photos, and a "
                                    "stored project is exported as it is, not saved again";
        const QString autolink = "--autolink is ignored: it links the nodes of a tour made from photos, and a "
                                 "stored project keeps its own links";
        QTest::newRow("x") << QStringList{"--cli", "-x", "tour.hlvr"}
                           << QStringList{ignored.arg("-x", "the console export runs without a window")};
        QTest::newRow("nogui") << QStringList{"--cli", "--nogui", "tour.hlvr"}
                               << QStringList{ignored.arg("--nogui", "the console export never opens a window")};
        QTest::newRow("foreground")
            << QStringList{"--cli", "--foreground", "tour.hlvr"}
            << QStringList{ignored.arg("--foreground", "there is no progress window to bring to the front")};
        QTest::newRow("serve") << QStringList{"--cli", "-s", "tour.hlvr"}
                               << QStringList{ignored.arg("-s", "the built-in web server opens with the window only")};
        QTest::newRow("nows") << QStringList{"--cli", "--nows", "tour.hlvr"}
                              << QStringList{ignored.arg("--nows", "there is no welcome screen")};
        QTest::newRow("askvp") << QStringList{"--cli", "--askvp", "-t", "t.hlvr", "a.jpg"}
                               << QStringList{ignored.arg("--askvp", "nobody is asked in the console; each photo "
                                                                     "keeps the template's viewing parameters")};
        QTest::newRow("twice-said-once") << QStringList{"--cli", "-x", "-x", "tour.hlvr"}
                                         << QStringList{ignored.arg("-x", "the console export runs without a window")};
        QTest::newRow("createprojectfile-with-project") << QStringList{"--cli", "--createprojectfile", "tour.hlvr"}
                                                        << QStringList{projectFile};
        QTest::newRow("autolink-with-project") << QStringList{"--cli", "--autolink", "tour.hlvr"}
                                               << QStringList{autolink};
        QTest::newRow("photo-options-with-photos")
            << QStringList{"--cli", "--createprojectfile", "--autolink", "-t", "t.hlvr", "a.jpg"} << QStringList{};
        QTest::newRow("photo-options-with-a-photo-among-projects")
            << QStringList{"--cli", "--autolink", "-t", "t.hlvr", "tour.hlvr", "a.jpg"} << QStringList{};
        QTest::newRow("tour-of-photos") << QStringList{"--cli", "--createtour", "--autolink", "-t", "t.hlvr", "a.jpg",
                                                       "b.jpg"}
                                        << QStringList{};
        QTest::newRow("console-options-say-nothing") << QStringList{"--cli", "--debug", "-V", "tour.hlvr"}
                                                     << QStringList{};
    }
    void consoleNotices()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, notices);
        const FhCommandLine line = FhCommandLine::parse(args, FhCommandLine::ConsoleMode, suffixes);
        QCOMPARE(line.error, QString());
        QCOMPARE(line.notices, notices);
        // The window says nothing of the kind.
        QVERIFY(FhCommandLine::parse(args, FhCommandLine::WindowMode, suffixes).notices.isEmpty());
    }

    void windowSwitches()
    {
        FhCommandLine line = FhCommandLine::parse({"--nows", "--Foreground", "-x", "-s"}, FhCommandLine::WindowMode,
                                                  suffixes);
        QVERIFY(line.noWelcome);
        QVERIFY(line.foreground);
        QVERIFY(line.exportMode);
        QVERIFY(line.serve);
        QVERIFY(line.serveFolder.isEmpty());

        line = FhCommandLine::parse({"-s", "folder", "folder/notes.txt", "x.JPG"}, FhCommandLine::WindowMode,
                                    suffixes);
        QCOMPARE(line.serveFolder, QStringLiteral("folder"));
        QCOMPARE(line.inputs, (QStringList{path("folder/notes.txt"), path("x.JPG")}));
        QCOMPARE(line.images, QStringList{path("x.JPG")});
    }

    void debugHookRunsWhenRead()
    {
        static int calls;
        calls = 0;
        const FhCommandLine line =
            FhCommandLine::parse({"x.jpg", "--DEBUG"}, FhCommandLine::ConsoleMode, suffixes, [] { ++calls; });
        QCOMPARE(calls, 1);
        QVERIFY(line.debugLog);
    }
};

QTEST_GUILESS_MAIN(tst_FhCommandLine)
#include "tst_fhcommandline.moc"
