/*
 * Feeds argument lists to FhCommandLine::parse and compares the fields of the object it returns:
 * mode, batch flags, template, inputs, error and notices. The set-up fills a scratch folder and
 * makes it the current directory, so relative names in a row come back as paths under that folder.
 * Tables of rows pin the exact wording of errors and notices. Two further tests take their rows
 * from the parser's own option and conflict tables, so an entry added there is tested with no new
 * row here.
 */
#include "fhcommandline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

// The option grammar, walked in both modes on a scratch folder.
class tst_FhCommandLine : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Lower case and without a dot, yet the rows expect C.PNG and x.JPG to count as images, so the
    // match must ignore case.
    const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("tif")};

    // Joins the names without looking at the disk, so a row may expect an input such as x.jpg that
    // was never created.
    QString path(const QString &name) const { return dir.filePath(name); }

    // Must return void, because QVERIFY leaves the function with a plain return. A failure is
    // recorded against the running test, but the caller carries on after the call.
    void touch(const QString &name)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // One call makes both levels. The empty sub folder is there so that expanding "folder"
        // meets a directory, which must not turn up among the inputs.
        QDir(dir.path()).mkpath(QStringLiteral("folder/sub"));
        touch(QStringLiteral("folder/a.jpg"));
        // Has an image suffix, yet the folder row below expects it to be left out when "folder" is
        // expanded.
        touch(QStringLiteral("folder/b.preview.jpg"));
        touch(QStringLiteral("folder/notes.txt"));
        touch(QStringLiteral("folder/C.PNG"));
        // Needed by the rows that give relative names: the expected inputs are built with path(),
        // so they match only while the process stands in the scratch folder.
        QDir::setCurrent(dir.path());
    }

    void options_data()
    {
        // The column names and types must match the QFETCH lines of options(). Errors are not a
        // column here, so a row may hold a refused argument and still check what was read around
        // it.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QStringList>("inputs");

        const int console = FhCommandLine::ConsoleMode, window = FhCommandLine::WindowMode;
        // Only the options that apply set their bits: --nogui, --askvp and
        // --askud do nothing in the console.
        QTest::newRow("long-options-any-case")
            << QStringList{"--CreateTour", "--NOGUI", "--autolink", "--createprojectfile", "--askvp", "--askud"}
            << console << (16 | 32 | 4) << QString() << QStringList();
        // The parser is started in window mode and -x turns it into an export. Here --NOGUI
        // applies, which is why 8 joins the 16, 32 and 4 of the console row: 52 becomes 60.
        QTest::newRow("export-long-options-any-case")
            << QStringList{"-x", "--CreateTour", "--NOGUI", "--AutoLink", "--createprojectfile"} << window
            << (16 | 8 | 32 | 4) << QString() << QStringList();
        // The word starts with a dash, so it must not land among the inputs, although it is not
        // the long option's spelling.
        QTest::newRow("single-dash-nogui-is-short-n") << QStringList{"-nogui"} << console << 0 << QString()
                                                      << QStringList();
        // section('/', -1) cuts the path back to "tpl.hlvr": the template is kept as it was typed,
        // while an input such as x.jpg is made absolute.
        QTest::newRow("template-takes-next") << QStringList{"-t", "tpl.hlvr", "x.jpg"} << console << 0
                                             << path("tpl.hlvr").section('/', -1) << QStringList{path("x.jpg")};
        // With no word left to take, the template stays empty. The error this causes is checked in
        // the fault rows.
        QTest::newRow("template-last-is-empty") << QStringList{"-t"} << console << 0 << QString() << QStringList();
        // The word after --swf is its value even when it looks like a photo: one.jpg is dropped
        // and two.jpg is the one input.
        QTest::newRow("swf-skips-its-value") << QStringList{"--swf", "one.jpg", "two.jpg"} << console << 0
                                             << QString() << QStringList{path("two.jpg")};
        QTest::newRow("empty-argument-ignored") << QStringList{"", "x.jpg"} << console << 0 << QString()
                                                << QStringList{path("x.jpg")};
        // An option that does nothing still takes its value.
        QTest::newRow("console-serve-folder-is-consumed") << QStringList{"-s", "folder", "x.jpg"} << console << 0
                                                          << QString() << QStringList{path("x.jpg")};
        QTest::newRow("export-serve-folder-is-consumed") << QStringList{"-x", "-s", "folder", "x.jpg"} << window << 0
                                                         << QString() << QStringList{path("x.jpg")};
        QTest::newRow("console-platform-value-is-consumed")
            << QStringList{"-platform", "offscreen", "x.jpg"} << console << 0 << QString() << QStringList{path("x.jpg")};
        // The -t before the "--" still takes its file. Behind it, "--cli" and "-t" are file names,
        // so neither sets a mode nor asks for a template.
        QTest::newRow("double-dash-ends-options")
            << QStringList{"-t", "t.hlvr", "--", "-hall.jpg", "--cli", "-t"} << console << 0 << "t.hlvr"
            << QStringList{path("-hall.jpg"), path("--cli"), path("-t")};
        QTest::newRow("window-double-dash-ends-options") << QStringList{"--", "-x"} << window << 0 << QString()
                                                         << QStringList{path("-x")};
        QTest::newRow("console-ignores-nows-foreground-x") << QStringList{"--nows", "--foreground", "-x"}
                                                           << console << 0 << QString() << QStringList();
        // An option the parser does not know must not fall through to the inputs as a file name.
        QTest::newRow("unknown-long-option-named") << QStringList{"--whatever", "--cli"} << console << 0
                                                   << QString() << QStringList();
        // A dash alone has no option letter, so it is taken as a file called "-" in the current
        // folder.
        QTest::newRow("lone-dash-is-input") << QStringList{"-"} << console << 0 << QString()
                                            << QStringList{path("-")};
        // The order is part of the check: "C.PNG" comes before "a.jpg", as capital letters have
        // lower codes than small ones. The text file, the preview and the sub folder are left out.
        QTest::newRow("window-folder-expands-images-only")
            << QStringList{"folder"} << window << 0 << QString()
            << QStringList{path("folder/C.PNG"), path("folder/a.jpg")};
        // The suffix filter belongs to folder expansion. The same text file that "folder" leaves
        // out is kept when it is named directly.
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
        // The mode travels through the table as an int, so it is cast back to the enum here.
        const FhCommandLine line = FhCommandLine::parse(args, FhCommandLine::Mode(mode), suffixes);
        QCOMPARE(line.batchFlags, flags);
        QCOMPARE(line.templateFile, templateFile);
        QCOMPARE(line.inputs, inputs);
    }

    // A folder unpacked from an old archive: the photo whose name is not
    // valid UTF-8 is named by its bytes, the others open.
    void windowFolderNamesWhatIsNoUtf8()
    {
        // A folder of its own, so that the photos made here do not change what expanding "folder"
        // gives.
        QDir(dir.path()).mkpath(QStringLiteral("old"));
        touch(QStringLiteral("old/Küche.jpg"));
        // A QString cannot carry the lone byte 0xfc, so the name is built as bytes. The literal is
        // split after \xfc because a hex escape runs on over every hex digit, and the "c" of "che"
        // is one.
        const QByteArray raw = QFile::encodeName(path("old")) + "/K\xfc" "che 2.jpg";
        // Plain open() passes the bytes to the file system unchanged, where QFile would encode a
        // QString. With O_EXCL an existing file of that name gives -1, and the test stops at the
        // next check.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        const FhCommandLine line = FhCommandLine::parse({QStringLiteral("old")}, FhCommandLine::WindowMode, suffixes);
        // The photo with the undecodable name must be missing here, not listed under a mangled
        // name that could not be opened.
        QCOMPARE(line.inputs, QStringList{path("old/Küche.jpg")});
        // The doubled backslash stands for one: the byte is shown as the four characters \xfc, so
        // the user can tell which file is meant.
        QCOMPARE(line.unrepresentable, QStringList{path("old") + QStringLiteral("/K\\xfcche 2.jpg")});
    }

    // What console mode refuses, named for its one line; the window's own
    // switches and Qt's options are not its to refuse.
    void consoleFaults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        // An empty error means the arguments are accepted.
        QTest::addColumn<QString>("error");
        const int console = FhCommandLine::ConsoleMode;
        const int window = FhCommandLine::WindowMode;
        QTest::newRow("unknown-long-option") << QStringList{"--whatever", "--cli"} << console
                                             << "unknown option '--whatever'";
        QTest::newRow("unknown-short-option") << QStringList{"-q", "a.hlvr"} << console << "unknown option '-q'";
        // One error is reported, and it is the first in the order given, so "--two" is not
        // mentioned.
        QTest::newRow("first-of-two-is-named") << QStringList{"--one", "--two"} << console << "unknown option '--one'";
        QTest::newRow("template-without-file") << QStringList{"-t"} << console << "option -t needs a template file";
        QTest::newRow("window-switches-pass") << QStringList{"--cli", "--nows", "--foreground", "-x", "a.hlvr"}
                                              << console << QString();
        // Every mode reads the one table.
        QTest::newRow("window-unknown-option") << QStringList{"--whatever", "a.hlvr"} << window
                                               << "unknown option '--whatever'";
        QTest::newRow("export-unknown-option") << QStringList{"-x", "--bogus", "a.hlvr"} << window
                                               << "unknown option '--bogus'";
        // Qt's options are known with one dash or two, as -platform and --style show.
        QTest::newRow("window-qt-options-pass") << QStringList{"-platform", "offscreen", "--style", "fusion", "a.hlvr"}
                                                << window << QString();
        QTest::newRow("qt-option-without-value") << QStringList{"a.hlvr", "-platform"} << window
                                                 << "option -platform needs a value";
        // Recognised by the whole word, not by its second letter.
        QTest::newRow("x-with-letters") << QStringList{"-xyz", "a.hlvr"} << window << "unknown option '-xyz'";
        // A value cannot be glued to its option: "-tx" is an unknown word, not -t with the file
        // "x".
        QTest::newRow("t-with-letters") << QStringList{"-tx", "a.hlvr"} << console << "unknown option '-tx'";
        // Neither the first nor the last value wins. The message quotes both, so the user sees
        // which words were read as templates.
        QTest::newRow("template-twice") << QStringList{"-t", "a.hlvr", "-t", "b.hlvr", "x.jpg"} << window
                                        << "option -t is given twice ('a.hlvr', 'b.hlvr'); it takes one template file";
        QTest::newRow("serve-twice") << QStringList{"-s", "one", "-s", "two"} << window
                                     << "option -s is given twice ('one', 'two'); it takes one folder";
        // The repeat is refused even in console mode, where -s itself does nothing.
        QTest::newRow("ignored-value-twice") << QStringList{"--cli", "-s", "one", "-s", "two", "a.hlvr"} << console
                                             << "option -s is given twice ('one', 'two'); it takes one folder";
        // A value that is present but empty gets its own message, apart from the one for -t as the
        // last word.
        QTest::newRow("empty-template") << QStringList{"--cli", "-t", "", "x.jpg"} << console
                                        << "option -t needs a template file, and the one given is empty";
        // No hall.jpg exists in the scratch folder, so the template is known as a photo by its
        // name alone.
        QTest::newRow("template-is-a-photo")
            << QStringList{"--cli", "-t", "hall.jpg", "kitchen.jpg"} << console
            << "the template 'hall.jpg' is a photo; -t takes a project (.hlvr) whose settings the photos get";
        // The two-argument arg() fills both places in one pass, so a "%2" inside the first path
        // would not be replaced by mistake.
        QTest::newRow("console-photos-without-template")
            << QStringList{"--cli", "a.jpg", "b.jpg"} << console
            << QStringLiteral("a photo needs a template (-t template.hlvr): '%1', '%2'").arg(path("a.jpg"), path("b.jpg"));
        QTest::newRow("export-photos-without-template")
            << QStringList{"-x", "--nogui", "a.jpg"} << window
            << QStringLiteral("a photo needs a template (-t template.hlvr): '%1'").arg(path("a.jpg"));
        QTest::newRow("export-nothing") << QStringList{"-x"} << window
                                        << "nothing to export: name a project, or photos with a template (-t)";
        // Photos without a template have a message of their own, as the rows above show. With
        // --createtour the message about the tour must come in its place.
        QTest::newRow("export-tour-without-template") << QStringList{"-x", "--createtour", "a.jpg", "b.jpg"} << window
                                                      << "--createtour needs a template (-t template.hlvr)";
        // A project among the inputs lifts the need for a template, although a.jpg is a photo.
        QTest::newRow("photo-beside-a-project") << QStringList{"--cli", "a.jpg", "tour.hlvr"} << console << QString();
        QTest::newRow("window-takes-photos-alone") << QStringList{"a.jpg"} << window << QString();
        // With -V there is nothing to export, and this must not raise the "nothing to export"
        // error.
        QTest::newRow("version-exports-nothing") << QStringList{"--cli", "-V"} << console << QString();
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
        // The whole list is compared, so an extra notice or a changed order fails a row as surely
        // as a missing one.
        QTest::addColumn<QStringList>("notices");
        const QString ignored = QStringLiteral("%1 is ignored with --cli: %2");
        // This notice and the next depend on the inputs, not on the mode alone: they are expected
        // beside a lone project and absent as soon as one photo is given.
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
        QTest::newRow("serve") << QStringList{"--cli", "-s", "site", "tour.hlvr"}
                               << QStringList{ignored.arg("-s", "the built-in web server opens with the window only")};
        QTest::newRow("nows") << QStringList{"--cli", "--nows", "tour.hlvr"}
                              << QStringList{ignored.arg("--nows", "there is no welcome screen")};
        QTest::newRow("askvp") << QStringList{"--cli", "--askvp", "-t", "t.hlvr", "a.jpg"}
                               << QStringList{ignored.arg("--askvp", "nobody is asked in the console; each photo "
                                                                     "keeps the template's viewing parameters")};
        // Notices are said once per option, not once per occurrence.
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
        // A null and an empty QString compare equal, so this asks for no error text, whichever of
        // the two parse() leaves.
        QCOMPARE(line.error, QString());
        QCOMPARE(line.notices, notices);
        // The window program given --cli runs the console, and says the same.
        QCOMPARE(FhCommandLine::parse(args, FhCommandLine::WindowMode, suffixes).notices, notices);
    }

    void windowSwitches()
    {
        // Here -s is the last word. Unlike -t, it may stand without a value: serving is on and the
        // folder stays empty.
        FhCommandLine line = FhCommandLine::parse({"--nows", "--Foreground", "-s"}, FhCommandLine::WindowMode, suffixes);
        QVERIFY(line.noWelcome);
        QVERIFY(!line.exportMode);
        QVERIFY(line.serve);
        QVERIFY(line.serveFolder.isEmpty());
        QCOMPARE(line.notices, QStringList{"--foreground is ignored without -x: there is no progress window to bring "
                                           "to the front"});
        line = FhCommandLine::parse({"--Foreground", "-x", "a.hlvr"}, FhCommandLine::WindowMode, suffixes);
        QVERIFY(line.foreground);
        QVERIFY(line.exportMode);
        // The caller passed WindowMode; the resulting mode is the one the switches lead to.
        QCOMPARE(line.mode, FhCommandLine::ExportMode);

        line = FhCommandLine::parse({"-s", "folder", "folder/notes.txt", "x.JPG"}, FhCommandLine::WindowMode,
                                    suffixes);
        // The folder after -s is kept as typed and is not expanded, so its photos are absent from
        // the inputs checked next.
        QCOMPARE(line.serveFolder, QStringLiteral("folder"));
        QCOMPARE(line.inputs, (QStringList{path("folder/notes.txt"), path("x.JPG")}));
        // The images are the inputs with a photo suffix: the text file is an input but not an
        // image.
        QCOMPARE(line.images, QStringList{path("x.JPG")});
    }

    // Each option of the table in each mode, beside photos and a template:
    // where it applies it says nothing and does what it does; elsewhere it
    // is said once with why, sets nothing, and its value is no input. The
    // help lists it.
    void everyOptionInEveryMode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        const QList<QPair<int, const char *>> modes{
            {FhCommandLine::WindowMode, "window"}, {FhCommandLine::ExportMode, "x"}, {FhCommandLine::ConsoleMode, "cli"}};
        // One row for each option in each mode. The mode's short name goes into the row's tag,
        // which keeps the three rows of an option apart.
        for (const FhOption &option : FhCommandLine::options())
            for (const auto &mode : modes)
                QTest::newRow(qPrintable(QStringLiteral("%1-in-%2").arg(QLatin1String(option.name),
                                                                        QLatin1String(mode.second))))
                    << QString::fromLatin1(option.name) << mode.first;
    }
    void everyOptionInEveryMode()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        const FhOption *option = FhCommandLine::find(name);
        // Must come before the pointer is used, as a null result would crash the steps below.
        QVERIFY(option);
        QStringList args;
        if (mode == FhCommandLine::ConsoleMode)
            args << "--cli";
        else if (mode == FhCommandLine::ExportMode)
            args << "-x";
        // The template gets the name that is expected for every option further down. Other options
        // get a word that would show up among the inputs if it were not consumed.
        const QString value = option->id == FhOption::Template ? QStringLiteral("t.hlvr") : QStringLiteral("its-value");
        args << name;
        if (option->takesValue())
            args << value;
        // The template option already brought its file, and a second -t would be refused. For -s
        // in console mode the list becomes: --cli -s its-value -t t.hlvr a.jpg b.jpg.
        if (option->id != FhOption::Template)
            args << "-t" << "t.hlvr";
        args << "a.jpg" << "b.jpg";
        // The starting mode is the window's in every row; the mode under test comes from the --cli
        // or -x put at the front.
        const FhCommandLine line = FhCommandLine::parse(args, FhCommandLine::WindowMode, suffixes);
        QCOMPARE(line.error, QString());
        // The mode switches: --cli wins over -x, -x makes the window export.
        int expectedMode = mode;
        if (option->id == FhOption::Cli)
            expectedMode = FhCommandLine::ConsoleMode;
        else if (option->id == FhOption::Export && mode == FhCommandLine::WindowMode)
            expectedMode = FhCommandLine::ExportMode;
        QCOMPARE(int(line.mode), expectedMode);
        QCOMPARE(line.inputs, (QStringList{path("a.jpg"), path("b.jpg")}));
        QCOMPARE(line.templateFile, QStringLiteral("t.hlvr"));
        const QString ignored = name + QStringLiteral(" is ignored");
        // Other options may have notices too, as -x has beside --cli. The filter looks for a
        // substring, and the leading dash keeps "-s is ignored" from matching "--nows is ignored".
        const QStringList said = line.notices.filter(ignored);
        if (option->appliesIn(expectedMode)) {
            QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
            // An option without a bit of its own has zero here, and testing for it would fail.
            if (option->batchFlag)
                QVERIFY(line.batchFlags & option->batchFlag);
            if (option->id == FhOption::Serve)
                QCOMPARE(line.serveFolder, value);
            if (option->id == FhOption::Version)
                QVERIFY(line.version);
            if (option->id == FhOption::Help)
                QVERIFY(line.help);
        } else {
            QCOMPARE(said.size(), 1);
            // The reason begins right after "is ignored". For --nows in the console it is " with
            // --cli: there is no welcome screen".
            QCOMPARE(said.first(), ignored + option->ignoredWhy(expectedMode));
            QVERIFY2(option->ignoredWhy(expectedMode).size() > 3, "every mode an option skips says why");
            if (option->batchFlag)
                QVERIFY(!(line.batchFlags & option->batchFlag));
            QVERIFY(!line.serve && !line.version && !line.help);
        }
        // Given twice, an option that takes a value is refused; one that
        // takes none is read once.
        QStringList twice = args;
        // Prepended before the name, so that the name ends up in front of it: the list starts with
        // the option and "other", and the first value stays behind.
        if (option->takesValue())
            twice.prepend(QStringLiteral("other"));
        twice.prepend(name);
        const FhCommandLine again = FhCommandLine::parse(twice, FhCommandLine::WindowMode, suffixes);
        if (option->takesValue()) {
            // The message goes on with both values and what the option takes, which differs by
            // option, so the start alone is compared.
            QVERIFY2(again.error.startsWith(QStringLiteral("option %1 is given twice").arg(option->name)),
                     qPrintable(again.error));
            QVERIFY(again.errorShowsUsage);
        } else {
            QCOMPARE(again.error, QString());
            // Equal lists show that the repeat did not add a second notice.
            QCOMPARE(again.notices, line.notices);
        }
        // After "--" it is an input like any other word.
        const FhCommandLine after = FhCommandLine::parse(QStringList{"--cli", "-t", "t.hlvr", "--", name},
                                                         FhCommandLine::WindowMode, suffixes);
        QCOMPARE(after.inputs, QStringList{path(name)});
        // The help lists it, with its value.
        const QString help = QString::fromUtf8(FhCommandLine::usage()).section(QStringLiteral("\nOptions"), 1);
        // The name must stand as a whole word: white space before it, and a blank, comma, full
        // stop or line end after it. So "-s" is not found inside "--swf".
        const QRegularExpression listed(QStringLiteral("\\s%1[ ,.\\n]").arg(QRegularExpression::escape(name)));
        QVERIFY2(listed.match(help).hasMatch(), qPrintable(name));
    }

    // The pairs where one option does nothing beside the other: said once,
    // and the second's effect is gone.
    void conflictingPairs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("why");
        for (const FhOptionConflict &conflict : FhCommandLine::conflicts())
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(conflict.first, conflict.second)))
                << QString::fromLatin1(conflict.first) << QString::fromLatin1(conflict.second)
                << QString::fromLatin1(conflict.why);
        // --cli beside each option of the window or of -x.
        for (const FhOption &option : FhCommandLine::options())
            if (!option.appliesIn(FhCommandLine::ConsoleMode) && option.appliesIn(FhCommandLine::ExportMode))
                QTest::newRow(qPrintable(QStringLiteral("--cli-%1").arg(option.name)))
                    << "--cli" << QString::fromLatin1(option.name)
                    << option.ignoredWhy(FhCommandLine::ConsoleMode).section(QStringLiteral(": "), 1);
    }
    void conflictingPairs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, why);
        const FhOption *option = FhCommandLine::find(second);
        QVERIFY(option);
        // Both orders are tried, since which option wins must not depend on which was typed first.
        for (const bool swapped : {false, true}) {
            QStringList args{"-x", first, second};
            if (swapped)
                args = QStringList{"-x", second, first};
            // The value goes right behind its option in either order; appended at the end it would
            // become an input or the other option's value.
            if (option->takesValue())
                args.insert(args.indexOf(second) + 1, QStringLiteral("its-value"));
            args << "-t" << "t.hlvr" << "a.jpg";
            const FhCommandLine line = FhCommandLine::parse(args, FhCommandLine::WindowMode, suffixes);
            QCOMPARE(line.error, QString());
            const QStringList said = line.notices.filter(second + QStringLiteral(" is ignored"));
            QCOMPARE(said.size(), 1);
            // The notice has to name the winning option, so swapping the words on the command line
            // must not swap their roles in the text.
            QVERIFY2(said.first().startsWith(second + QStringLiteral(" is ignored with ") + first + QStringLiteral(": ")),
                     qPrintable(said.first()));
            QVERIFY2(said.first().endsWith(QStringLiteral(": ") + why), qPrintable(said.first()));
            if (option->batchFlag)
                QVERIFY(!(line.batchFlags & option->batchFlag));
            // Checked for every pair, so no pair may leave the progress window set to come to the
            // front.
            QVERIFY(!line.foreground);
            QCOMPARE(line.inputs, QStringList{path("a.jpg")});
        }
    }

    void debugHookRunsWhenRead()
    {
        // Static, so the lambda can count without a capture. It keeps its value between calls,
        // hence the reset on the next line.
        static int calls;
        calls = 0;
        // The option comes last and in capitals, and the photo has no template. The hook must
        // still run, and exactly once.
        const FhCommandLine line =
            FhCommandLine::parse({"x.jpg", "--DEBUG"}, FhCommandLine::ConsoleMode, suffixes, [] { ++calls; });
        QCOMPARE(calls, 1);
        QVERIFY(line.debugLog);
    }
};

// Starts a QCoreApplication without the GUI part, so the tests need no display.
QTEST_GUILESS_MAIN(tst_FhCommandLine)
#include "tst_fhcommandline.moc"
