/*
 * Starts the built program as a child process in a temporary home without display variables, then
 * checks its exit code, output and error text against the tables and usage text of FhCommandLine,
 * which is linked into the test as well. One helper does each launch and hands back a small result
 * record. Cases get a new home for each row, so they can check that nothing was written; the
 * option table passes in one shared home instead. The display choices are tested in this process,
 * so that case changes the test's own environment and puts it back before it judges the result.
 */
#include "fhcommandline.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The newcomer's first commands, on the built program with no display at all:
// the usage in either mode, and window mode saying it needs a display.
class tst_Usage : public QObject
{
    Q_OBJECT
    QScopedPointer<QTemporaryDir> home;

    struct Run
    {
        // Negative values never come from the program: -1 stays if it did not start or ran past
        // the time limit, -2 marks a crash. Checks for 0, for 1 and for "greater than 0" therefore
        // fail on both.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // One home for the rows of the option table: its first run installs the
    // built-in content, and the others find it there.
    QTemporaryDir optionHome;

    // Runs the program to its end and collects what it printed. Without a folder in the last
    // argument it uses the current row's home, so init() must have run before.
    Run run(const QStringList &args, bool offscreen = false, QTemporaryDir *in = nullptr)
    {
        QTemporaryDir *const home = in ? in : this->home.data();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->path() + QStringLiteral("/.config"));
        // A developer's desktop would otherwise pass its display on to the child, and the cases
        // without a display would open a real window.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (offscreen)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home->path());
        p.start(QStringLiteral(HALVORA_EXECUTABLE), args);
        Run r;
        if (!p.waitForFinished(60000)) {
            // The second wait lets the killed process end before the QProcess is destroyed. The
            // result goes back with exit code -1 and empty texts.
            p.kill();
            p.waitForFinished();
            return r;
        }
        // After a crash exitCode() has no meaning, so it is not passed on.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The lines of the README's usage block: the one naming "halvora --cli".
    static QStringList readmeUsage()
    {
        QFile readme(QStringLiteral(HALVORA_SOURCE_DIR "/README.md"));
        if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        const QStringList blocks = QString::fromUtf8(readme.readAll()).split(QStringLiteral("```"));
        // Splitting at the fences leaves the fenced text at the odd indexes: "a```b```c" gives a,
        // b, c, and b has index 1. A language word after the opening fence would count as the
        // block's first line, and help() would then look for it in the usage.
        for (int i = 1; i < blocks.size(); i += 2) {
            if (blocks.at(i).contains(QStringLiteral("halvora --cli")))
                return blocks.at(i).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // An unreadable README or one without the block gives an empty list, which help() turns
        // into a failure by asking for at least two lines.
        return {};
    }

    bool homeUntouched() const
    {
        // Hidden entries are listed too, since the settings folder given to the program is .config
        // and would go unnoticed without that flag.
        return QDir(home->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty();
    }

private slots:
    void init()
    {
        // QtTest calls this before each data row, not just each test function. The reset deletes
        // the previous row's folder with its contents.
        home.reset(new QTemporaryDir);
        QVERIFY(home->isValid());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("cli --help") << QStringList{"--cli", "--help"};
        QTest::newRow("cli -h") << QStringList{"--cli", "-h"};
        // Neither project.hlvr here nor t.hlvr in the next row exists in the new home, so help has
        // to be answered before any file is opened.
        QTest::newRow("after an input") << QStringList{"project.hlvr", "--help"};
        QTest::newRow("cli after options") << QStringList{"--cli", "--createtour", "-t", "t.hlvr", "-h"};
    }
    void help()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.out, QString::fromUtf8(FhCommandLine::usage()));
        const QStringList usage = readmeUsage();
        QVERIFY(usage.size() >= 2);
        // The usage must hold each README line whole, indented by two spaces and followed by a
        // line end. Changing one of the two texts alone breaks this test.
        for (const QString &line : usage)
            QVERIFY2(r.out.contains(QStringLiteral("  ") + line + QLatin1Char('\n')), qPrintable(line));
        QVERIFY(homeUntouched());
    }

    // Every option the command line takes is in the help, with what it
    // needs, and so is how the built-in web server's port and HTTPS are set.
    void helpNamesEveryOption_data()
    {
        QTest::addColumn<QString>("text");
        // The pattern built below ties an option to the start of a help line: "-x" becomes a line
        // end, two spaces, "-x" and a space. A mention in the middle of a sentence does not count.
        for (const char *option : {"--cli", "--createtour", "--createprojectfile", "--autolink", "--debug",
                                   "-t template.hlvr", "-V", "-h, --help", "-s [folder]", "-x", "--nows", "--nogui",
                                   "--foreground", "--askvp", "--askud", "--swf file"})
            QTest::newRow(option) << QStringLiteral("\n  %1 ").arg(QLatin1String(option));
        QTest::newRow("server-port") << QStringLiteral("port=");
        QTest::newRow("server-addresses") << QStringLiteral("localonly=false");
        QTest::newRow("server-https") << QStringLiteral("enablessl=true");
        QTest::newRow("server-https-port") << QStringLiteral("portssl=");
        QTest::newRow("server-certificate") << QStringLiteral("sslserver/");
    }
    void helpNamesEveryOption()
    {
        QFETCH(QString, text);
        QVERIFY2(QString::fromUtf8(FhCommandLine::usage()).contains(text), qPrintable(text));
    }
    // Every option of the table through the program itself, in the console
    // and in -x (without its window), beside a template and a project that
    // is not there: the version and the usage end the run at once; any other
    // option leaves the run to fail on the missing project (exit 1, never the
    // usage error's 2), and the options that do nothing there are said, once.
    void everyOptionThroughTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        // Rows come from the program's own table, so an option added there is tested without a
        // change here. "--debug", for instance, gives "--debug-in-cli" and "--debug-in-x".
        for (const FhOption &option : FhCommandLine::options())
            for (const int mode : {int(FhCommandLine::ConsoleMode), int(FhCommandLine::ExportMode)})
                QTest::newRow(qPrintable(QStringLiteral("%1-in-%2").arg(QLatin1String(option.name),
                                                                        mode == FhCommandLine::ConsoleMode ? "cli" : "x")))
                    << QString::fromLatin1(option.name) << mode;
    }
    void everyOptionThroughTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        const FhOption *option = FhCommandLine::find(name);
        QVERIFY(option);
        // The home outlives the row, so the template is written anew each time and no row depends
        // on what an earlier one left.
        QFile project(optionHome.filePath(QStringLiteral("tpl.hlvr")));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                      "<panorama><id>node1</id><input/></panorama></halvoraconfig>\n");
        project.close();
        QStringList args = mode == FhCommandLine::ConsoleMode ? QStringList{"--cli"} : QStringList{"-x", "--nogui"};
        args << name;
        // Each option gets a value it can be parsed with. For -platform it has to be a platform Qt
        // can load, as any other word would stop the program before it reaches the missing file.
        if (option->id == FhOption::Template)
            args << "tpl.hlvr";
        else if (option->id == FhOption::QtWindow && name == QLatin1String("-platform"))
            args << "offscreen";
        else if (option->takesValue())
            args << "its-value";
        // The template option has brought its own file already, and a second -t would blur what
        // the row tests.
        if (option->id != FhOption::Template)
            args << "-t" << "tpl.hlvr";
        args << "missing.jpg";
        // Export mode gets the offscreen platform because run() has taken the display away;
        // console mode has to do without one.
        const Run r = run(args, mode == FhCommandLine::ExportMode, &optionHome);
        const bool ends = option->id == FhOption::Version || option->id == FhOption::Help;
        QVERIFY2(r.exitCode == (ends ? 0 : 1), qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        // The mode that counts is the one the program ends up in. For --cli in the -x row the
        // arguments are "-x --nogui --cli ...", and the message is judged as for the console.
        int runsIn = mode;
        if (option->id == FhOption::Cli)
            runsIn = FhCommandLine::ConsoleMode;
        // Whole lines are kept, and the comparisons below expect a list of exactly one, so a
        // message printed twice fails as surely as a missing one.
        const QStringList said = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("halvora: ") + name + QStringLiteral(" is ignored"));
        if (option->id == FhOption::Foreground && runsIn == FhCommandLine::ExportMode)
            QCOMPARE(said, QStringList{"halvora: --foreground is ignored with --nogui: there is no progress window to "
                                       "bring to the front"});
        else if (ends || option->appliesIn(runsIn))
            QVERIFY2(said.isEmpty(), qPrintable(r.err));
        else
            QCOMPARE(said, QStringList{QStringLiteral("halvora: ") + name + QStringLiteral(" is ignored")
                                       + option->ignoredWhy(runsIn)});
        // Exit code 1 alone could have another cause; the file name shows that the run got as far
        // as its input.
        if (!ends)
            QVERIFY2(r.err.contains(QStringLiteral("missing.jpg")), qPrintable(r.err));
    }

    // The version still wins, as it always did.
    void versionBeforeHelp()
    {
        // Help stands first here, so the order on the command line does not decide.
        const Run r = run({"--help", "-V"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("Halvora 7.0.7")), qPrintable(r.out));
    }

    void windowWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("a project") << QStringList{"project.hlvr"};
    }
    void windowWithoutDisplay()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        // A program aborted by Qt for want of a platform counts as a crash, thus -2, and fails
        // here; it has to leave by itself with an error code.
        QVERIFY2(r.exitCode > 0, qPrintable(QString::number(r.exitCode) + r.err));
        QCOMPARE(r.out, QString());
        // One line, naming the way out; none of Qt's page about plugins.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        // Together with the count of one, this proves a single complete line with nothing after
        // it.
        QVERIFY(r.err.endsWith(QLatin1Char('\n')));
        QVERIFY2(r.err.contains(QStringLiteral("display")) && r.err.contains(QStringLiteral("--cli")),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("plugin"), Qt::CaseInsensitive), qPrintable(r.err));
        QVERIFY(homeUntouched());
    }

    // What counts as a display, as main() asks before any Qt object exists.
    void displayChoices_data()
    {
        // An empty value in the first three columns stands for a variable that is not set.
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("available");
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << QStringList{} << false;
        QTest::newRow("X") << QByteArray(":3") << QByteArray() << QByteArray() << QStringList{} << true;
        QTest::newRow("Wayland") << QByteArray() << QByteArray("wayland-0") << QByteArray() << QStringList{} << true;
        QTest::newRow("platform variable") << QByteArray() << QByteArray() << QByteArray("offscreen") << QStringList{}
                                           << true;
        QTest::newRow("platform argument") << QByteArray() << QByteArray() << QByteArray()
                                           << QStringList{"-platform", "offscreen"} << true;
    }
    void displayChoices()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, platform);
        QFETCH(QStringList, args);
        QFETCH(bool, available);
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing; the restoring loop relies on that difference.
        const QByteArray saved[] = {qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
        const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        const QByteArray values[] = {display, wayland, platform};
        for (int i = 0; i < 3; ++i) {
            if (values[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], values[i]);
        }
        // The list owns the bytes that argv points to, so it must outlive the call and stay
        // unchanged once the pointers are taken. The last row gives three words: halvora,
        // -platform, offscreen.
        QList<QByteArray> words{"halvora"};
        for (const QString &arg : args)
            words.append(arg.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &w : words)
            argv.push_back(w.constData());
        const bool result = FhCommandLine::windowDisplayAvailable(int(argv.size()), argv.data());
        // Restoring comes before the comparison because a failing QCOMPARE returns at once and
        // would leave the changed variables to later rows.
        for (int i = 0; i < 3; ++i) {
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
        QCOMPARE(result, available);
    }
};

// This main makes a QCoreApplication, so the test itself runs on a machine without a display too.
QTEST_GUILESS_MAIN(tst_Usage)
#include "tst_usage.moc"
