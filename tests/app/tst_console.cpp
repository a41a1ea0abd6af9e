/*
 * Runs the console export as a separate process on templates, photos and projects written into a
 * working folder, then checks the exit code, the lines on standard error and the files left
 * behind. Most tests pair a _data function, whose rows hold arguments or output settings, with a
 * function that sets up the inputs, starts the program and compares. Where a run must write
 * nothing, the list of files is taken after the inputs exist and compared after the run. Tests
 * that need another environment, a file size limit or two runs at once start their own QProcess
 * after prepare().
 */
#include "consoletestsupport.h"
#include "filesizelimit.h"

#include <QImageWriter>
#include <cerrno>
#include <cstring>

// Command lines, tours, logs, skins and outputs of console runs.
class tst_Console : public ConsoleTest
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so every row
    // begins with its own setup and does not see the files of the row before.
    void init() { setUpTest(); }

    // The help promises exit 0 only when every input was exported: a command
    // line that exports nothing, or not what it names, fails with one line
    // that says why (the usage follows an unknown option), and writes nothing.
    void refusedCommandLines_data()
    {
        // "lines" holds the whole of standard error that is expected, in order. With "usage" set,
        // the lines come first and the usage text follows them. "%w" is replaced by the working
        // folder when the row runs, since the folder is not known here.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("usage");
        QTest::addColumn<int>("exitCode");
        // The %1 is filled by arg() in the rows that use it. The "%w" inside the argument is no
        // place marker of QString, so it comes through arg() unchanged and is replaced later.
        const QString neither = QStringLiteral("halvora: cannot export '%1': it is neither a project (.hlvr) nor a photo");
        const QString nothing = QStringLiteral("halvora: nothing to export: name a project, or photos with a template (-t)");
        // A usage error exits 2; an input that cannot be exported, 1.
        QTest::newRow("no-inputs") << QStringList{"--cli"} << QStringList{nothing} << false << 2;
        // Each option that does nothing in the console is said, with why.
        QTest::newRow("window-options-only")
            << QStringList{"--cli", "--nows", "--foreground", "-x"}
            << QStringList{"halvora: --nows is ignored with --cli: there is no welcome screen",
                           "halvora: --foreground is ignored with --cli: there is no progress window to bring to the "
                           "front",
                           "halvora: -x is ignored with --cli: the console export runs without a window", nothing}
            << false << 2;
        // Its value goes with the ignored option: "empty" is no input.
        QTest::newRow("ignored-option-takes-its-value")
            << QStringList{"--cli", "-s", "empty"}
            << QStringList{"halvora: -s is ignored with --cli: the built-in web server opens with the window only",
                           nothing}
            << false << 2;
        // Both photos are named in the one line, each with its full path, so a user sees every
        // input that lacks a template.
        QTest::newRow("images-without-template")
            << QStringList{"--cli", "a.jpg", "b.jpg"}
            << QStringList{"halvora: a photo needs a template (-t template.hlvr): '%w/a.jpg', '%w/b.jpg'"} << false << 2;
        // With --createtour the same two photos get the sentence about the option instead of the
        // one about photos. This row fixes which of the two reasons is told when both would apply.
        QTest::newRow("tour-without-template")
            << QStringList{"--cli", "--createtour", "--createprojectfile", "a.jpg", "b.jpg"}
            << QStringList{"halvora: --createtour needs a template (-t template.hlvr)"} << false << 2;
        QTest::newRow("tour-without-photos") << QStringList{"--cli", "--createtour", "-t", "template.hlvr"}
                                             << QStringList{"halvora: --createtour needs the photos of the tour"}
                                             << false << 2;
        // The photo does not exist, yet the answer is about the template. The command line is
        // judged as a whole before the file is looked for, so the exit code is 2 and not 1.
        QTest::newRow("missing-photo")
            << QStringList{"--cli", "nonexist.jpg"}
            << QStringList{"halvora: a photo needs a template (-t template.hlvr): '%w/nonexist.jpg'"} << false << 2;
        // Here -t is the last argument, so there is no value to take. The usage follows because
        // the option itself is used wrongly.
        QTest::newRow("template-option-alone") << QStringList{"--cli", "-t"}
                                               << QStringList{"halvora: option -t needs a template file"} << true << 2;
        // Both names are quoted in the order given. The rest of the command line is complete, so
        // the repeated option is the only reason to refuse it.
        QTest::newRow("template-twice")
            << QStringList{"--cli", "-t", "template.hlvr", "-t", "tour.hlvr", "a.jpg"}
            << QStringList{"halvora: option -t is given twice ('template.hlvr', 'tour.hlvr'); it takes one template file"}
            << true << 2;
        QTest::newRow("template-is-a-photo")
            << QStringList{"--cli", "-t", "a.jpg", "b.jpg"}
            << QStringList{"halvora: the template 'a.jpg' is a photo; -t takes a project (.hlvr) whose settings the "
                           "photos get"}
            << false << 2;
        // The template does not exist either, but the missing photos are told first and the exit
        // code is 2. With a photo added, as in the missing-template row, the same name is looked
        // up and the run exits 1.
        QTest::newRow("template-alone") << QStringList{"--cli", "-t", "nonexist.hlvr"}
                                        << QStringList{"halvora: no photos given for the template 'nonexist.hlvr'"}
                                        << false << 2;
        // The command line is well formed and the failure comes from opening the file, so the exit
        // code is 1 and the system's reason stands at the end of the line.
        QTest::newRow("missing-project")
            << QStringList{"--cli", "nothere.hlvr"}
            << QStringList{"halvora: cannot export '%w/nothere.hlvr': File can't be opened: No such file or directory"}
            << false << 1;
        QTest::newRow("missing-template") << QStringList{"--cli", "-t", "nonexist.hlvr", "a.jpg"}
                                          << QStringList{"halvora: the template 'nonexist.hlvr' does not exist"}
                                          << false << 1;
        QTest::newRow("unknown-option") << QStringList{"--cli", "--bogus", "template.hlvr"}
                                        << QStringList{"halvora: unknown option '--bogus'"} << true << 2;
        // A mistyped --createtour must stop the run. Were it skipped, the remaining arguments
        // would still form a valid command line and the photos would be exported one by one
        // instead of as a tour.
        QTest::newRow("mistyped-option") << QStringList{"--cli", "--createtuor", "-t", "template.hlvr", "a.jpg", "b.jpg"}
                                         << QStringList{"halvora: unknown option '--createtuor'"} << true << 2;
        // After "--" the argument is taken as a file name and made absolute in the working folder.
        // The expected line holds "%w" twice, and replaceInStrings() replaces both.
        QTest::newRow("option-after-double-dash-is-an-input")
            << QStringList{"--cli", "--", "--createtour"}
            << QStringList{"halvora: cannot export '%w/--createtour': File '%w/--createtour' does not exist!"} << false
            << 1;
        // The template exists and can be read, but it holds a <tour> element. The refusal is about
        // the photo that would have used it, so the photo's path comes first and the template is
        // named in the reason.
        QTest::newRow("tour-as-template")
            << QStringList{"--cli", "-t", "tour.hlvr", "a.jpg"}
            << QStringList{QStringLiteral("halvora: cannot export '%1': the template 'tour.hlvr' is a tour; photos take "
                                          "a template of one panorama")
                               .arg("%w/a.jpg")}
            << false << 1;
        // A text file and an empty folder get the same sentence as each other, with exit code 1,
        // because the arguments are in order and only the input cannot be exported.
        QTest::newRow("text-file") << QStringList{"--cli", "notes.txt"} << QStringList{neither.arg("%w/notes.txt")}
                                   << false << 1;
        QTest::newRow("empty-folder") << QStringList{"--cli", "empty"} << QStringList{neither.arg("%w/empty")}
                                      << false << 1;
    }

    // Writes the same set of inputs for every row, whether the row uses them or not, so a refusal
    // cannot come from a file that the test forgot to make. Then it runs the program once and
    // compares exit code, standard error and file list.
    void refusedCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        QFETCH(bool, usage);
        QFETCH(int, exitCode);
        // The rows name the working folder as %w.
        lines.replaceInStrings(QStringLiteral("%w"), work());
        makeImage(QStringLiteral("a.jpg"), qRgb(200, 0, 0));
        makeImage(QStringLiteral("b.jpg"), qRgb(0, 200, 0));
        writeTemplate();
        // A stored tour of two nodes with a master panorama that carries the output. The rows that
        // give tour.hlvr to -t need it.
        writeFile(QStringLiteral("tour.hlvr"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                  "  <tour>\n"
                  "    <panorama><id>node1</id><input><filename>a.jpg</filename></input></panorama>\n"
                  "    <panorama><id>node2</id><input><filename>b.jpg</filename></input></panorama>\n"
                  "  </tour>\n"
                  "  <panorama><id>master</id><input/>"
                  "<output><htmlcss><filename>out/index.html</filename></htmlcss></output></panorama>\n"
                  "</halvoraconfig>\n");
        writeFile(QStringLiteral("notes.txt"), "not a picture\n");
        QVERIFY(QDir(work()).mkpath(QStringLiteral("empty")));
        // Taken after all inputs are written, so the comparison at the end finds any file the
        // refused run added or removed.
        const QStringList before = filesBelow(QString());
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        const QStringList err = stderrLines(r);
        if (usage) {
            // The usage must add at least one line. The check also guards err.at() below: with one
            // expected line, index 1 has to exist and must be "Usage:".
            QVERIFY2(err.size() > lines.size(), qPrintable(r.err));
            QCOMPARE(err.mid(0, lines.size()), lines);
            QCOMPARE(err.at(lines.size()), QStringLiteral("Usage:"));
        } else {
            // The whole list is compared, so an additional warning fails the row as much as a
            // wrong sentence does.
            QCOMPARE(err, lines);
        }
        QCOMPARE(filesBelow(QString()), before);
    }

    // Nothing to write (no output with a file name, no project file asked
    // for) is refused with a sentence naming the template or project, and
    // exits 1 instead of 0 without a word.
    void nothingToWriteIsRefused_data()
    {
        // "project" is the file the refusal has to name. In the first two rows it is the template
        // of the photos, in the last one template.hlvr is itself the input.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("project");
        QTest::newRow("photo-with-template") << QStringList{"--cli", "-t", "template.hlvr", "a.jpg"}
                                             << "template.hlvr";
        QTest::newRow("tour-with-template") << QStringList{"--cli", "--createtour", "-t", "template.hlvr", "a.jpg",
                                                           "b.jpg"}
                                            << "template.hlvr";
        QTest::newRow("stored-project") << QStringList{"--cli", "template.hlvr"} << "template.hlvr";
    }

    // Uses writeTemplate() without any output settings, and none of the rows asks for a project
    // file. The photos are sound, so the lack of an output is the one thing that can stop the run.
    void nothingToWriteIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, project);
        writeTemplate();
        makeImage(QStringLiteral("a.jpg"), qRgb(200, 0, 0));
        makeImage(QStringLiteral("b.jpg"), qRgb(0, 200, 0));
        const QStringList before = filesBelow(QString());
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        // Exactly one line is allowed: the reason may not be spread over several lines or come
        // with a second general message.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("nothing to write")) && lines.first().contains(project),
                 qPrintable(r.err));
        QCOMPARE(filesBelow(QString()), before);
    }

    // A template whose output is not in output/: the page, the player, the
    // skin and every other file of the tour go beside its configuration,
    // and nothing outside that folder is touched.
    void tourIsWrittenWhereItsConfigurationGoes_data()
    {
        QTest::addColumn<QString>("folder"); // %w: the working folder
        QTest::newRow("relative") << "outX";
        QTest::newRow("nested") << "site/tours/hall";
        QTest::newRow("absolute") << "%w/abs";
    }

    // Exports one photo with the configuration placed in the row's folder, then splits the files
    // of the working folder in two: those below that folder must hold the whole tour, and the
    // others must be the inputs as they were.
    void tourIsWrittenWhereItsConfigurationGoes()
    {
        QFETCH(QString, folder);
        folder.replace(QStringLiteral("%w"), work());
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>%1/pano.xml</filename></htmlcss>").arg(folder));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        // Brings the three forms of folder to one. "outX" stays "outX", and the absolute "%w/abs",
        // once replaced, becomes "abs", so it can serve as a prefix of the names filesBelow()
        // gives.
        const QString relative = QDir(work()).relativeFilePath(QDir(work()).absoluteFilePath(folder));
        const QStringList before = filesBelow(QString());
        const Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList tour = filesBelow(relative);
        for (const char *name : {"pano.xml", "index.html", "halvora_player.js", "preview.jpg"})
            QVERIFY2(tour.contains(QString::fromLatin1(name)), qPrintable(tour.join(' ')));
        // The names of the tiles are not fixed here; at least one JPEG somewhere below tiles/ is
        // enough to show that they went beside the configuration too.
        QVERIFY2(!tour.filter(QRegularExpression(QStringLiteral("^tiles/.*\\.jpg$"))).isEmpty(), qPrintable(tour.join(' ')));
        // The tour's own files are taken out of the list before it is compared. The slash after
        // the folder matters: without it a file such as "outX2/page" would be taken for part of
        // "outX" and not be noticed.
        QStringList outside = filesBelow(QString());
        outside.removeIf([&](const QString &file) { return file.startsWith(relative + QLatin1Char('/')); });
        QCOMPARE(outside, before);
    }

    // A picture whose size gives cube faces of no pixel, or whose aspect
    // fits no projection, is refused from its header with a sentence and
    // nothing is written; small but sound pictures still export.
    void unsoundPictureSizeIsRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("reason"); // empty: exported
        // Two pixels wide and a million tall: the picture takes only about 8 million bytes in
        // memory here, at four bytes a pixel, yet its shape is far beyond what a panorama can
        // have.
        QTest::newRow("tall-png-2x1000000") << QSize(2, 1000000) << "png" << "too tall for any panorama";
        QTest::newRow("tall-tiff-2x1000000") << QSize(2, 1000000) << "tif" << "too tall for any panorama";
        QTest::newRow("narrow-3x2-gives-no-face") << QSize(3, 2) << "png" << "its cube faces would have no pixel";
        QTest::newRow("small-16x8-exports") << QSize(16, 8) << "png" << "";
        QTest::newRow("small-20x10-jpeg-exports") << QSize(20, 10) << "jpg" << "";
    }

    // Saves a plain picture of the row's size and format and exports it. The rows with a reason
    // expect a refusal that names file, size and cause; the rows without one show that the limit
    // does not catch small pictures of 2:1.
    void unsoundPictureSizeIsRefused()
    {
        QFETCH(QSize, size);
        QFETCH(QString, format);
        QFETCH(QString, reason);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(qRgb(90, 120, 150));
        const QString name = QStringLiteral("pano.") + format;
        QVERIFY(pixels.save(work(name)));
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        if (reason.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
            // The first <input> of the written configuration is read back. A missing or unreadable
            // width attribute gives 0 from toInt(), so the check needs a real number and not just
            // an element.
            const QDomElement input = config.documentElement().elementsByTagName(QStringLiteral("input")).at(0).toElement();
            QVERIFY2(input.attribute(QStringLiteral("width")).toInt() > 0, qPrintable(config.toString()));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        // Only the last line is examined, so lines before it do not disturb the check. For the
        // narrow row it has to hold "3 x 2 pixels" beside the reason and the name pano.png.
        QVERIFY2(!lines.isEmpty() && lines.last().contains(reason) && lines.last().contains(name)
                     && lines.last().contains(QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height())),
                 qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
    }

    // The photo lies in a subfolder to show where the project goes: it is saved beside the photo
    // as shots/room.hlvr and names the photo relative to itself, as "room.jpg". The option is
    // written in mixed case, which must be accepted too.
    void oneImageWithTemplate()
    {
        // The template is written with "unknown", so the "auto" that the saved project must have
        // further down cannot be a plain copy of it.
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("unknown"));
        QDir(work()).mkpath(QStringLiteral("shots"));
        makeImage(QStringLiteral("shots/room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "--CreateProjectFile", "-t", "template.hlvr", "shots/room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomDocument doc = readXml(work(QStringLiteral("shots/room.hlvr")));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("halvoraconfig"));
        QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("7.0.7"));
        QCOMPARE(root.attribute(QStringLiteral("rev")), QStringLiteral("20014"));
        QCOMPARE(inputFileNames(doc), QStringList{"room.jpg"});
        QCOMPARE(doc.elementsByTagName(QStringLiteral("input")).at(0).firstChildElement("type").text(),
                 QStringLiteral("auto"));
        // The template itself is left alone.
        QVERIFY(!readXml(work("template.hlvr")).toString().contains(QStringLiteral("room.jpg")));
    }

    // A photo option given with a stored project does nothing: the export
    // runs and exits 0 as before, and a line on standard error says the
    // option was ignored and why; no project file is saved.
    void photoOptionsWithAProjectAreSaid_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("line");
        QTest::newRow("createprojectfile")
            << "--createprojectfile"
            << "halvora: --createprojectfile is ignored: it saves the project made from photos, and a stored project "
               "is exported as it is, not saved again";
        QTest::newRow("autolink") << "--autolink"
                                  << "halvora: --autolink is ignored: it links the nodes of a tour made from photos, "
                                     "and a stored project keeps its own links";
    }

    // Exports a stored project together with an option meant for photos. The project has an output
    // of its own, so the run has something to write and must exit 0, and the only line on standard
    // error is the notice.
    void photoOptionsWithAProjectAreSaid()
    {
        QFETCH(QString, option);
        QFETCH(QString, line);
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        writeFile(QStringLiteral("tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>room.jpg</filename></input>\n"
                                 "    <output>%1</output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(smallImageOutput())
                      .toUtf8());
        const auto bytesOf = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The bytes of the project before the run. They are compared afterwards, because a project
        // saved again could differ in layout while still meaning the same.
        const QByteArray before = bytesOf(work(QStringLiteral("tour.hlvr")));
        const Run r = run({"--cli", option, "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(stderrLines(r), QStringList{line});
        QCOMPARE(bytesOf(work(QStringLiteral("tour.hlvr"))), before);
        // The export itself ran.
        QCOMPARE(QDir(work(QStringLiteral("out"))).entryList(QDir::Files).size(), 1);
    }

    // The counterpart to the run with --CreateProjectFile: without the option no room.hlvr may
    // appear beside the photo. The template has an output here, since a run with neither output
    // nor project file would be refused.
    void oneImageWithoutSaving()
    {
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("auto"), smallImageOutput());
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!QFile::exists(work(QStringLiteral("room.hlvr"))));
    }

    // The template has no output, but the run is asked for a project file, and that is enough to
    // count as something to write. The tour must list the photos in the order of the command line.
    void tourOfThree()
    {
        writeTemplate();
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            makeImage(QString::fromLatin1(name), qRgb(90, 90, 90));
        const QStringList args{"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr",
                               "a.jpg", "b.jpg", "c.jpg"};
        Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomDocument doc = readXml(work(QStringLiteral("tour.hlvr")));
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("halvoraconfig"));
        QVERIFY(!doc.documentElement().firstChildElement(QStringLiteral("tour")).isNull());
        QCOMPARE(inputFileNames(doc), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

        // A second run leaves the first tour byte for byte and takes the next free name.
        QFile first(work(QStringLiteral("tour.hlvr")));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray before = first.readAll();
        // Closed before the second run and opened again after it. A handle kept open could go on
        // showing the old contents if the file were replaced by another of the same name.
        first.close();
        r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), before);
        QVERIFY(QFile::exists(work(QStringLiteral("tour_1.hlvr"))));
    }

    // The same photo is given first and last. The saved tour must have three nodes in the given
    // order; inputs treated as a set would give two.
    void repeatedInputGetsItsOwnNode()
    {
        writeTemplate();
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        makeImage(QStringLiteral("b.jpg"), qRgb(3, 2, 1));
        const Run r = run({"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr", "a.jpg", "b.jpg",
                           "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(inputFileNames(readXml(work(QStringLiteral("tour.hlvr")))),
                 (QStringList{"a.jpg", "b.jpg", "a.jpg"}));
    }

    // The broken project comes first on the command line and the good one second. The exit code
    // must show the failure although one input is sound, and the errors may name only the input
    // that failed.
    void brokenProjectBesideGoodOne()
    {
        writeFile(QStringLiteral("broken.hlvr"), "<halvoraconfig><panorama>");
        makeImage(QStringLiteral("a.jpg"), qRgb(10, 20, 30));
        writeFile(QStringLiteral("good.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>a.jpg</filename></input>\n"
                                 "    <output>%1</output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(smallImageOutput())
                      .toUtf8());
        const Run r = run({"--cli", "broken.hlvr", "good.hlvr"});
        QVERIFY2(r.exitCode != 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("broken.hlvr")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("good.hlvr")), qPrintable(r.err));
    }

    // A project's parse error keeps its line break as a blank: one line,
    // with no '?' where the break was.
    void projectErrorKeepsItsLineBreakAsABlank()
    {
        writeFile(QStringLiteral("entity.hlvr"), "<halvoraconfig>\n<panorama>&nbsp;</panorama>\n</halvoraconfig>\n");
        const Run r = run({"--cli", "entity.hlvr"});
        QVERIFY2(r.exitCode == 1, qPrintable(r.err));
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.first().contains(QStringLiteral("entity.hlvr")), qPrintable(r.err));
        QVERIFY2(lines.first().contains(QRegularExpression(QStringLiteral("\\S Line 2, Column \\d+$"))), qPrintable(r.err));
        QVERIFY2(!lines.first().contains(QLatin1Char('?')), qPrintable(r.err));
    }

    // Runs one export with --Debug, again in mixed case, and reads halvora.log from the working
    // folder.
    void debugLog()
    {
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("auto"), smallImageOutput());
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--Debug", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile log(work(QStringLiteral("halvora.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // section() from index 2 skips the first two fields, the time and the process number in
        // brackets. What remains of the text must begin with the kind of the message.
        QVERIFY2(text.section(QLatin1Char(' '), 2).startsWith(QStringLiteral("Debug: ")), qPrintable(text));
        // What was said before the option was read stays out of the log.
        QVERIFY2(!text.contains(QStringLiteral("--Debug")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Debug: arg \"-t\"")), qPrintable(text));
    }

    // Runs that share a working folder share its log: every line says when
    // and which process, and no line holds parts of two.
    void debugLogOfRunsAtOnce()
    {
        // Each run gets a template, a photo and an output folder of its own: "out/" in the
        // settings becomes "out1/" or "out2/". The log is then the one file that both write.
        for (const char *n : {"1", "2"}) {
            writeTemplate(QStringLiteral("template%1.hlvr").arg(QLatin1String(n)), QStringLiteral("auto"),
                          smallImageOutput().replace(QStringLiteral("out/"), QStringLiteral("out%1/").arg(QLatin1String(n))));
            makeImage(QStringLiteral("a%1.jpg").arg(QLatin1String(n)), qRgb(90, 120, 150));
        }
        QProcess runs[2];
        // Both processes are started before either is waited for, so they can overlap. Waiting
        // inside this loop would run them one after the other.
        for (int i = 0; i < 2; ++i) {
            prepare(runs[i], QString());
            runs[i].start(QStringLiteral(HALVORA_EXECUTABLE),
                          {"--cli", "--debug", "-t", QStringLiteral("template%1.hlvr").arg(i + 1),
                           QStringLiteral("a%1.jpg").arg(i + 1)});
        }
        QSet<QString> pids;
        for (QProcess &p : runs) {
            // processId() has a value only once the process runs, so the start is awaited first.
            // The numbers are kept as text because they are later compared with text captured from
            // the log.
            QVERIFY(p.waitForStarted());
            pids.insert(QString::number(p.processId()));
        }
        for (QProcess &p : runs) {
            QVERIFY(p.waitForFinished(runWaitMs));
            QCOMPARE(p.exitCode(), 0);
        }
        QFile log(work(QStringLiteral("halvora.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every line must match from its first character: time with milliseconds, process number
        // in brackets, then the kind. A line that begins in the middle of another one fails here.
        // The first group gives the process number.
        const QRegularExpression line(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\[(\\d+)\\] (Debug|Info|Warning|Critical|Fatal): "));
        QSet<QString> seen;
        for (const QString &text : lines) {
            const QRegularExpressionMatch match = line.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            seen.insert(match.captured(1));
        }
        // Equality works both ways: each run must have left at least one line, and no line may
        // carry a number that is not one of the two.
        QCOMPARE(seen, pids);
    }

    // A second tour over a first on a disk that takes files only up to a
    // size (each row stops at another kind of file: tiles, the page, the
    // configuration, the skin script, the player): a run that fails leaves
    // the first tour byte for byte and with its times, never two mixed.
    // A photo of 3000 pixels has tiles on two levels, the larger above the
    // highest limit, so every row still stops at tiles too.
    void fullDiskKeepsTheEarlierTour_data()
    {
        QTest::addColumn<int>("limit");
        for (const int limit : {2000, 6000, 20000, 60000, 200000})
            QTest::newRow(qPrintable(QStringLiteral("files-up-to-%1-bytes").arg(limit))) << limit;
    }

    // Writes a complete tour, remembers its bytes and times, changes the photo and exports again
    // with the size limit set in the child. The second run must fail, say that the earlier tour
    // was left, and leave it exactly so.
    void fullDiskKeepsTheEarlierTour()
    {
        QFETCH(int, limit);
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeLargePhoto(QStringLiteral("room.jpg"), 1, 3000);
        Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        // The times are kept beside the contents. A file rewritten with equal bytes would pass the
        // comparison of contents, but its time would show it.
        QMap<QString, QDateTime> times;
        for (const QString &file : before.keys())
            times.insert(file, QFileInfo(work(QStringLiteral("output/") + file)).lastModified());
        makeLargePhoto(QStringLiteral("room.jpg"), 2, 3000);
        QProcess p;
        prepare(p, QString());
        // The modifier runs in the child after the fork and before the program starts, so the
        // limit binds the exported run alone. The test process can go on writing files of any
        // size.
        p.setChildProcessModifier([limit] { FhTest::FileSizeLimit::setInChild(rlim_t(limit)); });
        p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 1, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("was left as it was before this run")), qPrintable(err));
        sameContents(contentsBelow(QStringLiteral("output")), before);
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            QCOMPARE(QFileInfo(work(QStringLiteral("output/") + it.key())).lastModified(), it.value());
        // QDir::Hidden is needed, as entries that begin with a dot are left out of the list
        // without it. The working files or folders of the failed run, named .halvora-, must be
        // gone.
        for (const QString &name : QDir(work(QStringLiteral("output"))).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-")), qPrintable(name));
    }

    // At a small memory budget the tiles of a picture and a progressive
    // JPEG's coefficients go to the swap file in the temporary folder. When
    // that file cannot grow (a full disk, a file size limit) the run fails
    // with the file and the system's reason and leaves the earlier tour byte
    // for byte, instead of holding everything in memory and calling it done.
    void fullSwapDiskKeepsTheEarlierTour_data()
    {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("limit"); // on every file the run writes; 0 for none
        // Where the picture's read stopped, said before the swap file's sentence.
        QTest::addColumn<QString>("read");
        // The limit 3 << 20 is 3145728 bytes. It holds for each file of the run, the swap file
        // among them.
        QTest::newRow("tiles-paged-out") << false << (3 << 20) << QString();
        QTest::newRow("progressive-jpeg-coefficients-paged-out")
            << true << (3 << 20) << QStringLiteral("room.jpg' could not be loaded: ");
        QTest::newRow("room-for-the-swap-file") << false << 0 << QString();
    }

    // Makes an earlier tour from a small picture under a small memory setting, then exports a
    // picture of 3000 by 1500 pixels over it. Two rows limit the file size and must fail on the
    // swap file; the third has no limit and shows that the same setup succeeds when there is room.
    void fullSwapDiskKeepsTheEarlierTour()
    {
        QFETCH(bool, progressive);
        QFETCH(int, limit);
        QFETCH(QString, read);
        {
            // The braces end the life of the settings object before the program starts. QSettings
            // writes its pending changes when it is destroyed, so the child finds the value in the
            // file.
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), 32);
        }
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("room.jpg"), qRgb(40, 80, 120));
        Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        // A picture of 4.5 million pixels takes the place of the small one. It is written through
        // QImageWriter because QImage::save() has no way to ask for a progressive JPEG.
        QImage pixels = QImage::fromData(patternJpeg(QSize(3000, 1500)));
        QImageWriter writer(work(QStringLiteral("room.jpg")), "JPEG");
        writer.setProgressiveScanWrite(progressive);
        QVERIFY(writer.write(pixels));
        QProcess p;
        prepare(p, QString());
        // A limit of 0 stands for no limit. Passing it on would forbid the child to write even one
        // byte to a file.
        if (limit > 0) {
            p.setChildProcessModifier([limit] { FhTest::FileSizeLimit::setInChild(rlim_t(limit)); });
        }
        p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY(p.waitForFinished(runWaitMs));
        // Writing beyond the limit raises a signal that by default ends the process. A normal exit
        // shows that the program got the failure as a write error and could report it.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (limit == 0) {
            QVERIFY2(p.exitCode() == 0, qPrintable(err));
            // The output must differ from the first tour; otherwise this row would also pass if
            // the second run had written nothing at all.
            QVERIFY(contentsBelow(QStringLiteral("output")) != before);
            return;
        }
        QVERIFY2(p.exitCode() == 1, qPrintable(err));
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), qPrintable(err));
        // The folder and the system's text are escaped, since dots or brackets in them would act
        // as pattern signs. Both go in with one call of arg(), so a "%2" within the path would not
        // be replaced by mistake. EFBIG is the error for a file that grows beyond its limit.
        const QRegularExpression sentence(
            QStringLiteral("The temporary file '%1/fhimage_temp\\.\\d+_\\w+' cannot be written \\(%2\\).*"
                           "was left as it was before this run")
                .arg(QRegularExpression::escape(sandbox->path() + QStringLiteral("/tmp")),
                     QRegularExpression::escape(QString::fromLocal8Bit(strerror(EFBIG)))));
        QVERIFY2(sentence.match(lines.last()).hasMatch(), qPrintable(err));
        // One comparison serves both kinds of row. With "read" empty, the line must not hold
        // "could not be loaded"; with "read" set, it must hold that text. The result of contains()
        // therefore has to equal whether "read" has a value.
        QCOMPARE(lines.last().contains(read.isEmpty() ? QStringLiteral("could not be loaded") : read), !read.isEmpty());
        sameContents(contentsBelow(QStringLiteral("output")), before);
        for (const QString &name : QDir(work(QStringLiteral("output"))).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-")), qPrintable(name));
        // The swap file goes with the run.
        QVERIFY(QDir(sandbox->path() + QStringLiteral("/tmp")).entryList({QStringLiteral("fhimage_temp.*")}, QDir::Files).isEmpty());
    }

    // An output folder is held by one run at a time: a run that finds it
    // held waits, says so once, and writes only once the folder is free.
    void secondRunWaitsForTheOutputFolder()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        QProcess p;
        {
            // Another run, holding the folder.
            FhWriteJournal other;
            other.addFolder(work(QStringLiteral("output")));
            prepare(p, QString());
            // waitForReadyRead() watches the current read channel, which is standard output unless
            // changed. The notice comes on standard error, so the channel has to be switched
            // before the start.
            p.setReadChannel(QProcess::StandardError);
            p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "-t", "template.hlvr", "a.jpg"});
            QString err;
            // Output may arrive in pieces, so the text is gathered until a line is complete. If
            // nothing more comes in time, the check fails with what was read so far.
            while (!err.contains(QLatin1Char('\n'))) {
                QVERIFY2(p.waitForReadyRead(runWaitMs), qPrintable(err));
                err += QString::fromUtf8(p.readAllStandardError());
            }
            QVERIFY2(err.contains(QString::fromLatin1(FhWriteJournal::waitingText).arg(work(QStringLiteral("output")))),
                     qPrintable(err));
            // waitForFinished() gives false when the time runs out, so this passes only if the
            // program is still running after one and a half seconds. The configuration must not be
            // there yet either.
            QVERIFY(!p.waitForFinished(1500));
            QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
            other.commit();
        }
        QVERIFY(p.waitForFinished(runWaitMs));
        QCOMPARE(p.exitCode(), 0);
        // The notice was already read in the loop above, so this holds only what came later. A
        // second notice would show up here.
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(!err.contains(QStringLiteral("Waiting for")), qPrintable(err)); // said once
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
        for (const QString &name : QDir(work(QStringLiteral("output"))).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-")), qPrintable(name));
    }

    // The README's line for running many tours, run as written on three
    // projects of their own folders, with the program on the PATH.
    void readmeFarmLineExportsEachTour()
    {
        QFile readme(QStringLiteral(HALVORA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype section = text.indexOf(QStringLiteral("\n## Running many tours\n"));
        QVERIFY(section >= 0);
        QString line;
        // Searching starts at the heading, so a line beginning with "parallel " earlier in the
        // README is not picked up. The first one after the heading is used.
        for (const QString &l : text.mid(section).split(QLatin1Char('\n'))) {
            if (l.startsWith(QStringLiteral("parallel "))) {
                line = l;
                break;
            }
        }
        QVERIFY2(!line.isEmpty(), "no parallel line in the README's section");
        // The skip comes after the README has been checked, so a missing section or line fails the
        // test even on a machine without the tool.
        if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
            QSKIP("GNU parallel is not installed");
        for (int i = 1; i <= 3; ++i) {
            const QString folder = QStringLiteral("tours/t%1").arg(i);
            QVERIFY(QDir().mkpath(work(folder)));
            makeImage(folder + QStringLiteral("/a.jpg"), qRgb(40 * i, 90, 150));
            writeFile(folder + QStringLiteral("/tour.hlvr"),
                      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                     "  <panorama><id>node1</id><input><filename>a.jpg</filename></input>\n"
                                     "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>\n"
                                     "  </panorama>\n</halvoraconfig>\n")
                          .toUtf8());
        }
        QVERIFY(QDir().mkpath(work(QStringLiteral("bin"))));
        // The command calls the program by its plain name, while the built file may be called
        // otherwise. The link gives it the name "halvora" in a folder of its own.
        QVERIFY(QFile::link(QStringLiteral(HALVORA_EXECUTABLE), work(QStringLiteral("bin/halvora"))));
        QProcess p;
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        // The folder with the link goes in front, so this build is found before a halvora that may
        // be installed on the machine. The old PATH stays behind it because parallel itself must
        // be found.
        env.insert(QStringLiteral("PATH"), work(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        // The line goes through a shell, as it would when typed, so patterns, quotes and
        // redirections in it work.
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        QVERIFY(p.waitForFinished(runWaitMs));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QFileInfo::exists(work(QStringLiteral("tours/t%1/output/pano.xml").arg(i))));
        QFile log(work(QStringLiteral("halvora-jobs.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n')).size(), 4); // a heading, three jobs
    }

    // Exports three photos as one tour and checks its parts: a configuration with <tour> as its
    // root and three panoramas, the player, the page that refers to it, and the tiles. Standard
    // error must be empty, so a warning fails the test too.
    void html5TourOfThree()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            makeImage(QString::fromLatin1(name), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg", "b.jpg", "c.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
        QCOMPARE(config.documentElement().tagName(), QStringLiteral("tour"));
        QCOMPARE(config.documentElement().elementsByTagName(QStringLiteral("panorama")).size(), 3);
        const QStringList files = filesBelow(QStringLiteral("output"));
        QVERIFY2(files.contains(QStringLiteral("halvora_player.js")), qPrintable(files.join(' ')));
        QVERIFY2(files.contains(QStringLiteral("index.html")), qPrintable(files.join(' ')));
        int tiles = 0;
        for (const QString &file : files)
            tiles += file.startsWith(QStringLiteral("tiles/")) && file.endsWith(QStringLiteral(".jpg")) ? 1 : 0;
        // Three panoramas with six cube faces each need 18 tiles at the least, if every face is a
        // single tile. More are allowed, since the number of levels and columns is not fixed here.
        QVERIFY2(tiles >= 3 * 6, qPrintable(files.join(' ')));
        QFile page(work(QStringLiteral("output/index.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("halvora_player.js"));
    }

    // A template may name a built-in skin by its file name alone: the first
    // run without a window installs the skins, and the tour wears it.
    // Without a home that can be written (a read-only container, HOME
    // elsewhere) the program's own skins are read.
    void builtinSkinByName_data()
    {
        QTest::addColumn<bool>("writableHome");
        QTest::newRow("writable-home") << true;
        QTest::newRow("no-writable-home") << false;
    }

    // Both branches leave their result in r, so the checks below are the same for a home that can
    // be written and one that cannot. The tour must get the same kind of skin script, without a
    // warning.
    void builtinSkinByName()
    {
        QFETCH(bool, writableHome);
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        Run r;
        if (writableHome) {
            r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        } else {
            // A home below a plain file: nothing can be made in it, even by root.
            writeFile(QStringLiteral("plain-file"), "no folder");
            // The process is started by hand because its environment differs from that of run().
            // Exit code and standard error are then copied into r.
            QProcess p;
            prepare(p, QString());
            QProcessEnvironment env = p.processEnvironment();
            env.insert(QStringLiteral("HOME"), work(QStringLiteral("plain-file/home")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), work(QStringLiteral("plain-file/config")));
            // Were XDG_DATA_HOME still set, the program could install the skins there, and the row
            // would not test a home that cannot be written.
            env.remove(QStringLiteral("XDG_DATA_HOME"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
            QVERIFY(p.waitForFinished(runWaitMs));
            r.exitCode = p.exitCode();
            r.err = QString::fromUtf8(p.readAllStandardError());
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QFile script(work(QStringLiteral("output/skin.js")));
        QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(filesBelow(QStringLiteral("output")).join(' ')));
        // Opening shows only that the file exists. The size keeps an empty or nearly empty script
        // from passing.
        QVERIFY(script.size() > 1000);
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("node is not installed");
        QProcess check;
        // With --check node parses the script without running it, so this finds broken syntax and
        // needs no browser. The skip above comes after the program's own results have been
        // checked.
        check.start(node, {QStringLiteral("--check"), script.fileName()});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    }

    // Without a usable home (HOME unset, empty, relative, or naming a
    // folder that is not there, and no XDG folders) the program reads its
    // own built-in content where it is and writes nothing but the output:
    // no content at "/", no home made up, nothing in the working folder.
    void noUsableHomeWritesOnlyTheOutput_data()
    {
        QTest::addColumn<QString>("home"); // "<unset>" for none
        QTest::newRow("home-unset") << "<unset>";
        QTest::newRow("home-empty") << "";
        QTest::newRow("home-relative") << "home";
        QTest::newRow("home-not-there") << "<missing>";
    }

    // Takes every variable away that could lead to a home, puts back HOME as the row says, and
    // exports with a built-in skin. Afterwards the working folder may hold one entry more, the
    // output, and neither the named home nor folders at the root may have been made.
    void noUsableHomeWritesOnlyTheOutput()
    {
        QFETCH(QString, home);
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        // Hidden entries are listed too, because a home made up in the working folder would
        // probably hold names with a dot. In the home-relative row a new folder "home" would
        // appear here.
        const QStringList inputs = QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString missing = sandbox->path() + QStringLiteral("/no-such-home");
        // With HOME unset or empty Qt takes the root folder for the home, so these are the places
        // where data and settings would land. A run by root could really make them.
        const QStringList atRoot{QStringLiteral("/.local/share/FernhollowSoftware"), QStringLiteral("/.config/FernhollowSoftware")};
        // Notes what existed before the run, so folders that were already on the machine are
        // neither blamed on the program nor removed below.
        QList<bool> thereBefore;
        for (const QString &path : atRoot)
            thereBefore.append(QFileInfo::exists(path));
        QProcess p;
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        // The empty row still sets HOME, to an empty string, while the unset row leaves it out
        // altogether. The program can tell these two apart, so both are tried.
        if (home == QLatin1String("<missing>"))
            env.insert(QStringLiteral("HOME"), missing);
        else if (home != QLatin1String("<unset>"))
            env.insert(QStringLiteral("HOME"), home);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QFile script(work(QStringLiteral("output/skin.js")));
        QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(filesBelow(QStringLiteral("output")).join(' ')));
        QVERIFY(script.size() > 1000);
        QStringList after = QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        after.removeOne(QStringLiteral("output"));
        QCOMPARE(after, inputs);
        QVERIFY(!QFileInfo::exists(missing));
        for (qsizetype i = 0; i < atRoot.size(); ++i) {
            // Folders that the run made are removed before the check can return. Left in place,
            // they would count as existing before in the next row and hide the same failure there.
            const bool made = !thereBefore.at(i) && QFileInfo::exists(atRoot.at(i));
            if (made)
                QDir(atRoot.at(i)).removeRecursively();
            QVERIFY2(!made, qPrintable(atRoot.at(i)));
        }
    }

    // A skin that cannot be opened rewrote the page, the configuration and
    // the tiles of an earlier tour while its old skin script stayed; the run
    // failed, but the folder held a mixed tour.
    void unreadableSkinLeavesEarlierTour()
    {
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList files = filesBelow(QStringLiteral("output"));
        QVERIFY(files.contains(QStringLiteral("index.html")) && files.contains(QStringLiteral("skin.js")));
        // A date 400 days back cannot be mistaken for that of a file written now, so comparing the
        // day is enough to notice a rewrite.
        const QDateTime old = QDateTime::currentDateTime().addDays(-400);
        QMap<QString, QByteArray> before;
        for (const QString &file : files) {
            // Opened for writing as well, since the time is set through the open handle. Only
            // reading follows, so the old time stays.
            QFile f(work(QStringLiteral("output/") + file));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            before.insert(file, f.readAll());
        }
        writeFile(QStringLiteral("broken.fhsk"), "this is no skin");
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile>"
                                                "</htmlcss>")
                                     .arg(work(QStringLiteral("broken.fhsk"))));
        // The photo gets another colour, so tiles written by the second run would differ from
        // those kept in "before".
        makeImage(QStringLiteral("a.jpg"), qRgb(10, 20, 30));
        r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("broken.fhsk")), qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), files);
        for (const QString &file : files) {
            QFile f(work(QStringLiteral("output/") + file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.readAll() == before.value(file), qPrintable(file));
            QCOMPARE(QFileInfo(f).lastModified().date(), old.date());
        }
    }

    // A skin that could not be read was told as its own line and, joined to
    // it, "An error occurred (Error code -4)!"; a missing and a cut-off skin
    // both said only "Unable to open skin".
    void unreadableSkinIsOneSentence_data()
    {
        QTest::addColumn<QByteArray>("document"); // empty: no skin file
        QTest::addColumn<QString>("reason");      // %1: the skin file
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Skin error: '%1' does not exist.");
        QTest::newRow("cut-off-document") << QByteArray("<skin>\n<width>5</width>\n<elements>")
                                          << QStringLiteral("'%1': the skin.xml in it is broken. Skin error: ");
    }

    // Exports with a skin that does not exist or whose document breaks off. The failure must give
    // the row's reason with the path of the skin, and without a bare error code.
    void unreadableSkinIsOneSentence()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);
        const QString skin = work(QStringLiteral("design.fhsk"));
        // An empty document means that no skin file is made at all. Otherwise the archive is a
        // proper one with a single entry, so the fault lies in the document inside and not in the
        // archive.
        if (!document.isEmpty()) {
            SkinZipArchive archive;
            archive.addFile(document, QString::fromLatin1(SkinFileTexts::documentEntry));
            QCOMPARE(archive.write(skin), 0);
        }
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile></htmlcss>").arg(skin));
        makeImage(QStringLiteral("a.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(!r.err.contains(QStringLiteral("Error code")), qPrintable(r.err));
        QVERIFY2(r.err.contains(reason.arg(skin)), qPrintable(r.err));
        // The path may appear once in all of standard error. A reason that is told on its own line
        // and then repeated in the final sentence would give 2.
        QCOMPARE(r.err.count(skin), 1);
    }

    // A skin from a newer version, with an element of a kind this one does
    // not know, is exported with the elements inside it: the run succeeds,
    // the tour stays, and standard error says once which kind was not
    // understood, however many outputs wear the skin.
    void unknownSkinKindIsExportedAndSaidOnce_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("one-output") << QStringList{"output"};
        QTest::newRow("two-outputs-one-skin") << QStringList{"output", "second"};
    }

    // Writes a skin with an element of an unknown kind, gives it to one or two outputs, and
    // exports. The number of notices must be one in both rows, while each folder must hold a
    // complete set of files.
    void unknownSkinKindIsExportedAndSaidOnce()
    {
        QFETCH(QStringList, folders);
        const QString skinPath = work(QStringLiteral("newer.fhsk"));
        QCOMPARE(SkinTest::writeSkinOfAnUnknownKind(skinPath), 0);
        QString outputs;
        // Each output has its own folder but the same skin path. The %1 appears twice in the text,
        // for configuration and page, and one arg() fills both.
        for (const QString &folder : folders)
            outputs += QStringLiteral("<htmlcss><filename>%1/pano.xml</filename><skinfile>%2</skinfile>"
                                      "<html><filename>%1/index.html</filename></html></htmlcss>")
                           .arg(folder, skinPath);
        writeTemplateWithOutputs(outputs);
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The notice is put together by the same function the program's texts come from, so a new
        // wording needs no change here. simplified() turns line breaks into blanks, as the notice
        // stands on one line of standard error.
        const QString notice = SkinFileTexts::unknownKinds(skinPath, {QStringLiteral("hologram")}).simplified();
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.first().startsWith(QStringLiteral("Warning: "))
                     && lines.first().contains(notice),
                 qPrintable(r.err));
        for (const QString &folder : folders) {
            const QStringList files = filesBelow(folder);
            QVERIFY2(files.contains(QStringLiteral("pano.xml")) && files.contains(QStringLiteral("index.html")),
                     qPrintable(files.join(' ')));
            QFile script(work(folder + QStringLiteral("/skin.js")));
            QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(files.join(' ')));
            // The script must still speak of the unknown element and of the label inside it. That
            // shows the elements were exported and not dropped along with the unknown kind.
            const QByteArray text = script.readAll();
            QVERIFY(text.contains("holo"));
            QVERIFY(text.contains("inner label"));
        }
    }

    // A first run without a window installs the script libraries a VR skin
    // needs as a window start does: the tour with a VR skin is written whole.
    void builtinVrSkinOnAFreshHome()
    {
        // Names a skin for the page and another for VR, and switches webvr on, so that the export
        // needs the VR script and the library it is built on.
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile>"
                                                "<vrskinfile>venis_vr</vrskinfile><webvr><enabled>1</enabled></webvr></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList files = filesBelow(QStringLiteral("output"));
        QVERIFY2(files.contains(QStringLiteral("skin_vr.js")), qPrintable(files.join(' ')));
        const QStringList libraries = files.filter(QStringLiteral("three.min.js"));
        QVERIFY2(!libraries.isEmpty(), qPrintable(files.join(' ')));
        QVERIFY(QFileInfo(work(QStringLiteral("output/") + libraries.first())).size() > 100000);
    }

    // Photos exported one by one with one template: each gets the output
    // the template's name gives a project beside it; where two would write
    // one place, the run refuses before writing, naming both.
    void onePhotoOneOutput_data()
    {
        // "clash" names the first photo, the second photo and the shared place, separated by bars.
        // When it is empty, the run must succeed and "files" lists what it writes; otherwise
        // "files" stays empty.
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<QString>("clash"); // "first|second|place", empty when the run exports
        QTest::addColumn<QStringList>("files");
        const QString thumb = QStringLiteral("<thumb><type>equirectangular</type><width>64</width>"
                                             "<filename>%1</filename></thumb>");
        const QString page = QStringLiteral("<htmlcss><filename>%1</filename></htmlcss>");
        // $n stands for the name of the photo without its ending, so a.jpg gives out/a.jpg and the
        // three photos do not meet.
        QTest::newRow("image-named-after-each-photo") << thumb.arg("out/$n.jpg") << QStringList{"a.jpg", "b.jpg", "c.jpg"}
                                                      << QString() << QStringList{"out/a.jpg", "out/b.jpg", "out/c.jpg"};
        QTest::newRow("one-image-for-all") << thumb.arg("out/pano.jpg") << QStringList{"a.jpg", "b.jpg"}
                                           << "a.jpg|b.jpg|out/pano.jpg" << QStringList{};
        // The first output keeps the photos apart and only the second one is shared. One clash
        // among several outputs is enough to refuse the whole run, so out/a.jpg must not be
        // written either.
        QTest::newRow("a-second-output-shared")
            << thumb.arg("out/$n.jpg") + thumb.arg("out/shared.jpg") << QStringList{"a.jpg", "b.jpg"}
            << "a.jpg|b.jpg|out/shared.jpg" << QStringList{};
        // A page's tour fills its folder: two pages in one folder share it.
        QTest::newRow("pages-in-one-folder") << page.arg("output/$n.html") << QStringList{"a.jpg", "b.jpg"}
                                             << "a.jpg|b.jpg|output" << QStringList{};
        // The same fixed name as in the clashing row is fine for a single photo, because nothing
        // else is written there.
        QTest::newRow("one-photo-alone") << thumb.arg("out/pano.jpg") << QStringList{"a.jpg"} << QString()
                                         << QStringList{"out/pano.jpg"};
        // The same photo twice is the same export.
        QTest::newRow("a-photo-given-twice") << thumb.arg("out/pano.jpg") << QStringList{"a.jpg", "a.jpg"}
                                             << QString() << QStringList{"out/pano.jpg"};
    }
    // Exports the photos of the row without --createtour, so each is a project of its own made
    // from the template. All three pictures are made for every row; only the ones named in
    // "photos" take part.
    void onePhotoOneOutput()
    {
        QFETCH(QString, outputs);
        QFETCH(QStringList, photos);
        QFETCH(QString, clash);
        QFETCH(QStringList, files);
        writeTemplateWithOutputs(outputs);
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            makeImage(QString::fromLatin1(name), qRgb(200, 100, 50));
        const QStringList before = filesBelow(QString());
        const Run r = run(QStringList{"--cli", "-t", "template.hlvr"} + photos);
        if (clash.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // The rows give the paths from the working folder, while filesBelow() gives them from
            // the folder it is asked for. Taking "out/" away turns "out/a.jpg" into "a.jpg".
            QCOMPARE(filesBelow(QStringLiteral("out")), QStringList(files.replaceInStrings("out/", "")));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList named = clash.split('|');
        // The line is compared as a whole, with full paths for both photos and the place. For
        // pages the place is the folder, "output", and not a file.
        QCOMPARE(stderrLines(r),
                 QStringList{QStringLiteral("halvora: '%1' and '%2' would both be exported into '%3' by the template "
                                            "'template.hlvr'; nothing was written: give its output a name with $n "
                                            "(the photo's name), or export the photos in separate runs")
                                 .arg(work(named.at(0)), work(named.at(1)), work(named.at(2)))});
        QCOMPARE(filesBelow(QString()), before);
    }

    void transformationWritesImages_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("files");
        // One output setting serves all nodes of the tour: $n becomes the name of each node's
        // photo, which gives three files.
        QTest::newRow("one-image-per-node") << QStringList{"--createtour", "a.jpg", "b.jpg", "c.jpg"}
                                            << QStringLiteral("out/$n.jpg")
                                            << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        // The first and the last node share the photo a.jpg, so $n alone would give both the same
        // file. The later one gets "_1". In the expected list "a.jpg" stands before "a_1.jpg",
        // since a dot sorts before an underscore.
        QTest::newRow("repeated-input-gets-distinct-name")
            << QStringList{"--createtour", "a.jpg", "b.jpg", "a.jpg"} << QStringLiteral("out/$n.jpg")
            << QStringList{"a.jpg", "a_1.jpg", "b.jpg"};
        QTest::newRow("single-panorama") << QStringList{"a.jpg"} << QStringLiteral("out/equi.png")
                                         << QStringList{"equi.png"};
    }

    // Exports an equirectangular image for each node and compares the full list of files, so an
    // image too many or one overwritten by another is noticed.
    void transformationWritesImages()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, fileName);
        QFETCH(QStringList, files);
        writeTemplateWithOutputs(QStringLiteral("<thumb><type>equirectangular</type><width>128</width>"
                                                "<filename>%1</filename></thumb>")
                                     .arg(fileName));
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            makeImage(QString::fromLatin1(name), qRgb(200, 100, 50));
        const Run r = run(QStringList{"--cli", "-t", "template.hlvr"} + inputs);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("out")), files);
        // Only the width of 128 is set in the template. The height of 64 follows from the 2:1
        // shape of an equirectangular image.
        for (const QString &file : files)
            QCOMPARE(QImage(work(QStringLiteral("out/") + file)).size(), QSize(128, 64));
    }

    void failingOutputFailsTheRun_data()
    {
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("named"); // the file the line names
        QTest::addColumn<QByteArray>("page"); // the page template broken.fht
        const QByteArray broken("<?fhs throw new Error('broken page template'); ?>");
        // "blocker" is a plain file, so no folder of that name can be made and the image below it
        // cannot be saved, whatever rights the user has.
        QTest::newRow("image-cannot-be-saved")
            << QStringLiteral("<thumb><type>equirectangular</type><width>64</width>"
                              "<filename>blocker/pano.jpg</filename></thumb>")
            << QStringLiteral("Cannot save the image '") << QStringLiteral("blocker/pano.jpg") << broken;
        // The template's path replaces %1 when the row runs. The script throws at once, so the
        // reason must be the text of its error, and the name of the template must stand in the
        // same line.
        QTest::newRow("page-template-fails")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename>"
                              "<html><template>%1</template></html></htmlcss>")
            << QStringLiteral("broken page template") << QStringLiteral("broken.fht' failed") << broken;
        // The line is the template's own, where its script has more lines
        // before the failing one than the template has.
        QTest::newRow("page-template-fails-on-its-fifth-line")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename>"
                              "<html><template>%1</template></html></htmlcss>")
            << QStringLiteral("no room here") << QStringLiteral("broken.fht' failed on line 5: ")
            << QByteArray("<html>\n"
                          "<head><title><?fhs document.write('Tour'); ?></title></head>\n"
                          "<body>\n"
                          "<?fhs var rooms = 3;\n"
                          "throw new Error('no room here'); ?>\n"
                          "</body>\n"
                          "</html>\n");
    }

    // Both obstacles are written for every row: the file in place of a folder and the page
    // template. The outputs of the row decide which of them the export runs into.
    void failingOutputFailsTheRun()
    {
        QFETCH(QString, outputs);
        QFETCH(QString, reason);
        QFETCH(QString, named);
        QFETCH(QByteArray, page);
        writeFile(QStringLiteral("blocker"), "not a folder");
        writeFile(QStringLiteral("broken.fht"), page);
        writeTemplateWithOutputs(outputs.arg(work(QStringLiteral("broken.fht"))));
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        // One failed output is enough for exit code 1.
        QCOMPARE(r.exitCode, 1);
        // The failure line comes last; before it, what the core told the
        // user through the asker, one line each.
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        QVERIFY2(lines.last().contains(reason), qPrintable(r.err));
        QVERIFY2(lines.last().contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        // The sentence says why and names the file; no bare code stands beside it.
        QVERIFY2(lines.last().contains(named), qPrintable(r.err));
        QVERIFY2(!lines.last().contains(QStringLiteral("(Error code")), qPrintable(r.err));
        // Looks at all lines but the last. With a single line the condition 0 + 1 < 1 is false and
        // nothing is checked, so earlier lines are allowed but not required.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(QLatin1String("Warning: ")) || lines[i].startsWith(QLatin1String("Error: ")),
                     qPrintable(r.err));
    }

    // A file name pattern that cannot give every node, face, level and tile a
    // file of its own, or a level too small to write, fails the run before a
    // file is written, naming the output and what is missing; a pattern that
    // tells them apart still exports.
    void unwritableTileSettingsAreRefused_data()
    {
        // "settings" goes into the <htmlcss> element and "reason" is the text the refusal must
        // hold, for the file name rows the placeholder that is lacking. An empty reason marks the
        // row that must export.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("reason");
        // The tour has two nodes, but the pattern has only face, level, column and row. The tiles
        // of both nodes would get the same names, so $n is asked for.
        QTest::newRow("tiles-without-node")
            << QStringLiteral("<leveltilefilename>tiles/cf_%c/l_%l/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("$n");
        // Here every placeholder is lacking, $n among them. The row expects the message to speak
        // of %c, so naming the node alone would not be enough.
        QTest::newRow("tiles-without-any-placeholder")
            << QStringLiteral("<leveltilefilename>tiles/tile.jpg</leveltilefilename>") << QStringLiteral("%c");
        QTest::newRow("tiles-without-face")
            << QStringLiteral("<leveltilefilename>tiles/$n/l_%l/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%c");
        // Tiles of 32 pixels make the faces large enough, against the tile size, to need more than
        // one level. Only then does a pattern without %l give two tiles one name.
        QTest::newRow("tiles-without-level")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/cf_%c/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%l");
        // The same small tile size splits a face into several columns, which need %x to differ.
        // The row number alone would let tiles of one row overwrite each other.
        QTest::newRow("tiles-without-column")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/cf_%c/l_%l/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%x");
        // With level tiles switched off the faces are written as whole images, and their file name
        // must tell the nodes apart in the same way.
        QTest::newRow("faces-without-node")
            << QStringLiteral("<leveltileenabled>0</leveltileenabled><cubefilename>images/pano_o.jpg</cubefilename>")
            << QStringLiteral("$n");
        // The resized copies have a pattern of their own. It tells nodes and faces apart but not
        // the sizes, so $x is what the refusal must name.
        QTest::newRow("copies-without-size")
            << QStringLiteral("<leveltileenabled>0</leveltileenabled>"
                              "<resize><screensize>800</screensize><tilesize>32</tilesize>"
                              "<cubefilename>images/$n_o.jpg</cubefilename></resize>")
            << QStringLiteral("$x");
        // The second level is only 2 pixels wide. Here the file names are not the trouble: the
        // level itself is refused, and the message has to give its width.
        QTest::newRow("level-below-its-preview")
            << QStringLiteral("<leveltile><width>64</width></leveltile><leveltile><width>2</width></leveltile>")
            << QStringLiteral("level 2 pixels wide");
        // Shows that the check looks at what a pattern can tell apart and not at its layout: all
        // parts stand in one file name, and %r is used where the other rows have %l.
        QTest::newRow("patterns-that-tell-them-apart-export")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/c%c_l%r_%y_%x.jpg</leveltilefilename>")
            << QString();
    }

    // Exports two photos as a tour, so that a pattern without the node does lead to a clash. The
    // refused rows must leave the output folder without any file, which shows that the settings
    // are checked before writing starts.
    void unwritableTileSettingsAreRefused()
    {
        QFETCH(QString, settings);
        QFETCH(QString, reason);
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename>%1</htmlcss>").arg(settings));
        makeImage(QStringLiteral("hall.jpg"), qRgb(200, 40, 40));
        makeImage(QStringLiteral("kitchen.jpg"), qRgb(40, 40, 200));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "hall.jpg", "kitchen.jpg"});
        if (reason.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QVERIFY(QFile::exists(work(QStringLiteral("output/pano.xml"))));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        // The refusal must come last and name the output by its configuration file, since a
        // template can have several outputs with settings of their own.
        QVERIFY2(lines.last().contains(QStringLiteral("output/pano.xml")), qPrintable(r.err));
        QVERIFY2(lines.last().contains(reason), qPrintable(r.err));
        // The sentence alone: no line of a code beside it.
        QVERIFY2(!r.err.contains(QStringLiteral("Error code")), qPrintable(r.err));
        const QStringList written = filesBelow(QStringLiteral("output"));
        QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
    }
};

// This main function makes a QCoreApplication, so the tests themselves need no display.
QTEST_GUILESS_MAIN(tst_Console)
#include "tst_console.moc"
