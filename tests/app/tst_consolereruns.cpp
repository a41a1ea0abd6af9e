#include "consoletestsupport.h"
#include "fhcommandline.h"
#include "fhconsolestop.h"

// Runs after runs: what a failed, stopped or killed run leaves, and what a
// run rewrites of an earlier tour.
class tst_ConsoleReruns : public ConsoleTest
{
    Q_OBJECT

private slots:
    void init() { setUpTest(); }

    // A panorama cut short after its tour was built: the header still reads,
    // the pixels fail only while the tiles are written. The run fails, says
    // so, and the tour that worked is still there byte for byte (into a
    // fresh folder nothing is left).
    void failedRunKeepsThePreviousTour_data()
    {
        QTest::addColumn<bool>("builtBefore");
        QTest::newRow("over-a-good-tour") << true;
        QTest::newRow("into-a-fresh-folder") << false;
    }

    void failedRunKeepsThePreviousTour()
    {
        QFETCH(bool, builtBefore);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QByteArray jpeg = patternJpeg();
        QMap<QString, QByteArray> before;
        if (builtBefore) {
            writeFile(QStringLiteral("room.jpg"), jpeg);
            const Run good = run({"--cli", "-t", "template.hlvr", "room.jpg"});
            QVERIFY2(good.exitCode == 0, qPrintable(good.err));
            before = contentsBelow(QStringLiteral("output"));
            QVERIFY(before.contains(QStringLiteral("preview.jpg")));
        }
        writeFile(QStringLiteral("room.jpg"), jpeg.left(jpeg.size() / 3));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("room.jpg' could not be loaded"))
                     && lines.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(r.err));
        const QMap<QString, QByteArray> after = contentsBelow(QStringLiteral("output"));
        sameContents(after, before);
        if (!builtBefore)
            QVERIFY(!QFileInfo::exists(work(QStringLiteral("output"))));
    }

    // A tour that worked, run again with one of its photos cut short or
    // damaged: the run fails naming the photo, says that the output was
    // left as it was, and every file of the tour that worked is still there
    // byte for byte, the good node's configuration, page and skin included.
    void failedTourRunKeepsThePreviousTour_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("storedProject");
        const QByteArray jpeg = patternJpeg();
        QTest::newRow("createtour-photo-cut-short") << jpeg.left(jpeg.size() / 3) << false;
        QTest::newRow("createtour-photo-damaged") << QByteArray("\xff\xd8\xff\xe0 not really a jpeg") << false;
        QTest::newRow("stored-tour-photo-cut-short") << jpeg.left(jpeg.size() / 3) << true;
    }

    void failedTourRunKeepsThePreviousTour()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, storedProject);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("hall.jpg"), qRgb(90, 120, 150));
        writeFile(QStringLiteral("room.jpg"), patternJpeg());
        const QStringList tour{"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr", "hall.jpg",
                               "room.jpg"};
        Run r = run(tour);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        QVERIFY(before.contains(QStringLiteral("pano.xml")) && before.contains(QStringLiteral("index.html")));
        const auto projects = [&] {
            QMap<QString, QByteArray> files;
            for (const QString &name : QDir(work()).entryList({QStringLiteral("*.hlvr")}, QDir::Files)) {
                QFile file(work(name));
                if (file.open(QIODevice::ReadOnly))
                    files.insert(name, file.readAll());
            }
            return files;
        };
        const QMap<QString, QByteArray> projectsBefore = projects();
        writeFile(QStringLiteral("room.jpg"), bytes);
        r = run(storedProject ? QStringList{"--cli", "tour.hlvr"} : tour);
        // No project file of the failed run (one naming the unreadable photo).
        QCOMPARE(projects().keys(), projectsBefore.keys());
        QVERIFY(projects() == projectsBefore);
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("room.jpg"))
                     && lines.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(r.err));
        const QMap<QString, QByteArray> after = contentsBelow(QStringLiteral("output"));
        sameContents(after, before);
    }

    // A run stopped while it writes its tiles (a terminal's Ctrl-C, a
    // closed terminal, a scheduler's time limit) puts back what it
    // replaced, removes what it made, says so on standard error and exits
    // as a process ended by that signal: the tour before it is there byte
    // for byte, and no kept file is left in it.
    void stoppedRunKeepsThePreviousTour_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("sigint") << int(SIGINT) << "SIGINT";
        QTest::newRow("sigterm") << int(SIGTERM) << "SIGTERM";
        QTest::newRow("sighup") << int(SIGHUP) << "SIGHUP";
    }

    void stoppedRunKeepsThePreviousTour()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeLargePhoto(QStringLiteral("room.jpg"), 1);
        const QStringList args{"--cli", "-t", "template.hlvr", "room.jpg"};
        const Run good = run(args);
        QVERIFY2(good.exitCode == 0, qPrintable(good.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        makeLargePhoto(QStringLiteral("room.jpg"), 2);
        QProcess p;
        QVERIFY(startReplacingRun(p, args));
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(runWaitMs));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
        QVERIFY2(lines.last().contains(QStringLiteral("stopped by ") + name)
                     && lines.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(err));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        const QMap<QString, QByteArray> after = contentsBelow(QStringLiteral("output"));
        sameContents(after, before);
    }

    // The README's table of exit codes, code by code: each is what a run of
    // that kind exits with, and the help lists the same codes.
    static QMap<QString, QString> readmeExitCodes()
    {
        QFile readme(QStringLiteral(HALVORA_SOURCE_DIR "/README.md"));
        if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QMap<QString, QString> codes;
        bool inTable = false;
        for (const QString &line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("| Exit code |"))) {
                inTable = true;
                continue;
            }
            if (!inTable || line.startsWith(QLatin1String("|---")))
                continue;
            if (!line.startsWith(QLatin1Char('|')))
                break;
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.size() >= 3)
                codes.insert(cells.at(1).trimmed(), cells.at(2).trimmed());
        }
        return codes;
    }

    void exitCodesAreTheReadmes_data()
    {
        QTest::addColumn<QString>("code"); // as the README's table writes it
        QTest::addColumn<QString>("kind");
        QTest::newRow("exported") << "0" << "exported";
        QTest::newRow("not-exported") << "1" << "missing-project";
        QTest::newRow("usage-error") << "2" << "unknown-option";
        QTest::newRow("stopped") << "128 + n" << "sigterm";
    }
    void exitCodesAreTheReadmes()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        const QMap<QString, QString> table = readmeExitCodes();
        QCOMPARE(table.keys(), (QStringList{"0", "1", "128 + n", "2"}));
        QVERIFY2(!table.value(code).isEmpty(), qPrintable(code));
        // The help says each code too.
        const QString help = QString::fromUtf8(FhCommandLine::usage()).section(QStringLiteral("Exit codes:\n"), 1);
        QVERIFY2((QLatin1Char('\n') + help).contains(QStringLiteral("\n  ") + code + QLatin1Char(' ')), qPrintable(help));

        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        int exitCode = -1;
        int expected = code.toInt();
        if (kind == QLatin1String("sigterm")) {
            makeLargePhoto(QStringLiteral("room.jpg"), 1);
            const QStringList args{"--cli", "-t", "template.hlvr", "room.jpg"};
            const Run good = run(args);
            QVERIFY2(good.exitCode == 0, qPrintable(good.err));
            makeLargePhoto(QStringLiteral("room.jpg"), 2);
            QProcess p;
            QVERIFY(startReplacingRun(p, args));
            QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
            QVERIFY(p.waitForFinished(runWaitMs));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            exitCode = p.exitCode();
            expected = 128 + SIGTERM;
        } else {
            makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
            QStringList args{"--cli", "--bogus", "room.jpg"};
            if (kind == QLatin1String("exported"))
                args = QStringList{"--cli", "-t", "template.hlvr", "room.jpg"};
            else if (kind == QLatin1String("missing-project"))
                args = QStringList{"--cli", "missing.hlvr"};
            exitCode = run(args).exitCode;
        }
        QCOMPARE(exitCode, expected);
    }

    // Each kind of exit 1 has its line, and the README's table and the help
    // say each with the start of its line, so a script tells them apart: an
    // input not exported, a tour written without the links --autolink asked
    // for (photos without GPS data). Each kind's run ends in that line.
    void everyKindOfOneIsNamedWithItsLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line"); // as the table quotes it, then the run's own
        QTest::newRow("not-exported") << "missing-project" << "cannot export 'input': why";
        QTest::newRow("not-linked") << "autolink-without-gps" << "'input' exported, not linked: why";
    }
    void everyKindOfOneIsNamedWithItsLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        const QString quoted = QLatin1Char('"') + line + QLatin1Char('"');
        QVERIFY2(readmeExitCodes().value(QStringLiteral("1")).contains(quoted), qPrintable(readmeExitCodes().value("1")));
        const QString help = QString::fromUtf8(FhCommandLine::usage()).section(QStringLiteral("Exit codes:\n"), 1).simplified();
        QVERIFY2(help.contains(quoted), qPrintable(help));
        Run r;
        if (kind == QLatin1String("missing-project")) {
            r = run({"--cli", "missing.hlvr"});
        } else {
            writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
            makeImage(QStringLiteral("a.jpg"), qRgb(10, 20, 30));
            makeImage(QStringLiteral("b.jpg"), qRgb(30, 20, 10));
            r = run({"--cli", "--createtour", "--autolink", "-t", "template.hlvr", "a.jpg", "b.jpg"});
        }
        QCOMPARE(r.exitCode, 1);
        // The line as quoted, with the input and the reason in their places.
        const QString pattern = QRegularExpression::escape(QStringLiteral("halvora: ") + line)
                                    .replace(QStringLiteral("input"), QStringLiteral(".+"))
                                    .replace(QStringLiteral("why"), QStringLiteral(".+"));
        QVERIFY2(QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(stderrLines(r).last()).hasMatch(),
                 qPrintable(r.err));
    }

    // Every signal whose default would end the program (but those by which
    // the system says the program itself faulted, and SIGXFSZ, which a
    // failed write reports instead) stops a run as SIGTERM does: the
    // README's table and the help name each.
    void everyStopSignalIsNamed()
    {
        const QString row = readmeExitCodes().value(QStringLiteral("128 + n"));
        const QString help = QString::fromUtf8(FhCommandLine::usage()).section(QStringLiteral("Exit codes:\n"), 1).simplified();
        QVERIFY(!row.isEmpty());
        for (int signal : FhConsoleStopSignals::handled()) {
            if (signal >= SIGRTMIN)
                continue;
            const QString name = fhSignalName(signal);
            QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)).match(row).hasMatch(), qPrintable(name + ": " + row));
            QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)).match(help).hasMatch(), qPrintable(name + ": " + help));
        }
        QVERIFY(row.contains(QStringLiteral("real-time signals")) && help.contains(QStringLiteral("real-time signals")));
    }

    // A run killed outright (SIGKILL, a power cut) leaves its kept files;
    // the next run on the folder puts them back before it writes, and its
    // own good tour holds none of them.
    void killedRunIsPutBackByTheNext()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeLargePhoto(QStringLiteral("room.jpg"), 1);
        const QStringList args{"--cli", "-t", "template.hlvr", "room.jpg"};
        Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        makeLargePhoto(QStringLiteral("room.jpg"), 2);
        QProcess p;
        QVERIFY(startReplacingRun(p, args));
        p.kill();
        QVERIFY(p.waitForFinished(runWaitMs));
        QCOMPARE(keptFolders(QStringLiteral("output")).size(), 1);
        r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        QCOMPARE(contentsBelow(QStringLiteral("output")).keys(), before.keys());
    }

    // A writer that fails half way through a run over a tour that worked
    // (its file is a folder now), one row per writer: the run fails naming
    // the file, and every other file of the earlier tour is there as it was.
    void failingWriterKeepsThePreviousTour_data()
    {
        QTest::addColumn<QString>("blocked"); // below output/
        QTest::addColumn<bool>("package");    // the page is a package a template of its own makes
        QTest::newRow("page") << "index.html" << false;
        QTest::newRow("configuration") << "pano.xml" << false;
        QTest::newRow("player") << "halvora_player.js" << false;
        QTest::newRow("skin-script") << "skin.js" << false;
        QTest::newRow("tour-information") << "fhinfo.json" << false;
        QTest::newRow("skin-document") << "skin.xml" << false;
        QTest::newRow("preview") << "preview.jpg" << false;
        QTest::newRow("tiles") << "tiles/node1/cf_3/l_0/c_0/tile_0.jpg" << false;
        QTest::newRow("thumbnails") << "images/thumbnail_image_node1.png" << false;
        QTest::newRow("transformation-image") << "still.jpg" << false;
        QTest::newRow("script-library") << "3rdparty/pdfjs/LICENSE" << false;
        // Written last, once the rest of the tour is there; then put back
        // when the output after it fails.
        QTest::newRow("package") << "tour.zip" << true;
        QTest::newRow("package-before-a-failing-output") << "still.jpg" << true;
    }

    void failingWriterKeepsThePreviousTour()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, package);
        QString page;
        if (package) {
            writeFile(QStringLiteral("package.fht"),
                      "<?fhs document.zipoutput(\"index.html\"); document.createfile(\"about.txt\", \"A tour\"); ?>\n"
                      "<html><body>Tour</body></html>\n");
            page = QStringLiteral("<html><filename>output/tour.zip</filename><template>%1</template></html>")
                       .arg(work(QStringLiteral("package.fht")));
        }
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile>"
                                                "<skinExportXml>1</skinExportXml>%1</htmlcss>"
                                                "<thumb><type>equirectangular</type><width>64</width>"
                                                "<filename>output/still.jpg</filename></thumb>")
                                     .arg(page));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        QVERIFY2(before.contains(blocked), qPrintable(before.keys().join(' ')));
        before.remove(blocked);
        QVERIFY(QFile::remove(work(QStringLiteral("output/") + blocked)));
        QVERIFY(QDir(work(QStringLiteral("output"))).mkpath(blocked + QStringLiteral("/inside")));
        makeImage(QStringLiteral("a.jpg"), qRgb(150, 120, 90));
        r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QFileInfo(blocked).fileName())
                     && lines.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(r.err));
        QMap<QString, QByteArray> after = contentsBelow(QStringLiteral("output"));
        after.remove(blocked + QStringLiteral("/inside"));
        sameContents(after, before);
    }

    // A photo (or patch picture) with a pattern of its own, at the given
    // size, with the given file time, as a copy from a card keeps it.
    void makePatternPicture(const QString &name, QSize size, int seed, const QDateTime &time)
    {
        QImage pixels(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 3 + seed * 70) & 255, (y * 5 + seed * 40) & 255, ((x + y) * seed) & 255));
        QVERIFY(pixels.save(work(name), name.endsWith(QLatin1String(".png")) ? "PNG" : "JPEG", 95));
        setFileTime(name, time);
    }

    // A stored project of one node whose HTML5 output goes to `folder`.
    void writeOneNodeProject(const QString &name, const QString &folder, const QString &inputExtra,
                             const QString &outputExtra)
    {
        writeFile(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                       "  <panorama><id>node1</id><input><type>auto</type><filename>room.jpg</filename>%1</input>\n"
                                       "    <userdata><title>Room</title></userdata>\n"
                                       "    <output><htmlcss><filename>%2/pano.xml</filename>%3</htmlcss></output>\n"
                                       "  </panorama>\n</halvoraconfig>\n")
                            .arg(inputExtra, folder, outputExtra)
                            .toUtf8());
    }

    // Every picture below the folder (tiles, preview strip, faces, node
    // images) decoded, by its name there; hidden files left out.
    QMap<QString, QImage> picturesBelow(const QString &folder) const
    {
        QMap<QString, QImage> pictures;
        for (const QString &file : filesBelow(folder))
            if (file.endsWith(QLatin1String(".jpg")) || file.endsWith(QLatin1String(".png")))
                pictures.insert(file, QImage(work(folder + QLatin1Char('/') + file)).convertToFormat(QImage::Format_ARGB32));
        return pictures;
    }

    // The output's pictures are, name for name and pixel for pixel, those of
    // a clean run of the same project into a fresh folder.
    void sameAsCleanRun(const QString &inputExtra, const QString &outputExtra, const QString &step)
    {
        QDir(work(QStringLiteral("clean"))).removeRecursively();
        writeOneNodeProject(QStringLiteral("clean.hlvr"), QStringLiteral("clean"), inputExtra, outputExtra);
        const Run r = run({"--cli", "clean.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QImage> clean = picturesBelow(QStringLiteral("clean"));
        const QMap<QString, QImage> kept = picturesBelow(QStringLiteral("output"));
        QVERIFY2(!clean.isEmpty(), qPrintable(step));
        // No file of an earlier layout is left beside them.
        QCOMPARE(kept.keys(), clean.keys());
        for (auto it = clean.cbegin(); it != clean.cend(); ++it)
            QVERIFY2(kept.value(it.key()) == it.value(), qPrintable(step + QStringLiteral(": ") + it.key()));
        const auto levels = [&](const QString &folder) {
            QFile file(work(folder + QStringLiteral("/pano.xml")));
            if (!file.open(QIODevice::ReadOnly))
                return QStringList();
            return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("<level "));
        };
        QCOMPARE(levels(QStringLiteral("output")), levels(QStringLiteral("clean")));
    }

    // Every kind of file an output derives from a picture is reused only
    // through the record of the run that wrote it: its source replaced by
    // another file whose time is older (for tiles: another size, so another
    // level count and layout, then the first photo put back with its own
    // time), the output holds exactly what a clean run of the new source
    // writes, and nothing of an earlier layout.
    void everyOutputFileIsItsSources_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tiles-and-preview-strip") << "tiles";
        QTest::newRow("tiles-of-a-patch-picture") << "patch";
        QTest::newRow("single-resolution-cube-faces") << "faces";
        QTest::newRow("skin-node-image") << "nodeimage";
    }

    void everyOutputFileIsItsSources()
    {
        QFETCH(QString, kind);
        const QDateTime old = QDateTime::currentDateTime().addDays(-2).addMSecs(-123);
        QString inputExtra;
        QString outputExtra = QStringLiteral("<leveltilesize>64</leveltilesize>");
        QString source = QStringLiteral("room.jpg");
        if (kind == QLatin1String("patch")) {
            source = QStringLiteral("nadir.png");
            inputExtra = QStringLiteral("<patch><imagepatch><type>image</type><filename>nadir.png</filename>"
                                        "<pan>0</pan><tilt>-90</tilt><fov>60</fov></imagepatch></patch>");
        } else if (kind == QLatin1String("faces")) {
            outputExtra += QStringLiteral("<leveltileenabled>0</leveltileenabled>");
        } else if (kind == QLatin1String("nodeimage")) {
            QVERIFY(writeNodeImageSkin(work(QStringLiteral("thumbs.fhsk"))));
            outputExtra += QStringLiteral("<skinfile>%1</skinfile>").arg(work(QStringLiteral("thumbs.fhsk")));
        }
        makePatternPicture(QStringLiteral("room.jpg"), QSize(512, 256), 1, old);
        if (source != QLatin1String("room.jpg"))
            makePatternPicture(source, QSize(128, 128), 1, old);
        writeOneNodeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), inputExtra, outputExtra);
        Run r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile first(work(source));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray firstBytes = first.readAll();
        first.close();
        if (kind == QLatin1String("nodeimage"))
            QVERIFY(QFileInfo::exists(work(QStringLiteral("output/images/thumbnail_image.png"))));

        // Another picture, older than the first and than every file written.
        const QSize second = kind == QLatin1String("tiles") ? QSize(1024, 512)
                             : source == QLatin1String("room.jpg") ? QSize(512, 256)
                                                                   : QSize(128, 128);
        makePatternPicture(source, second, 2, old.addDays(-1));
        r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        sameAsCleanRun(inputExtra, outputExtra, QStringLiteral("replaced by an older picture"));
        if (kind != QLatin1String("tiles"))
            return;

        // The first photo back as it was, time and all (a copy with cp -p):
        // the tiles of the second layout are not taken for it.
        writeFile(source, firstBytes);
        setFileTime(source, old);
        r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        sameAsCleanRun(inputExtra, outputExtra, QStringLiteral("first photo put back"));
    }

    // A change of one setting rewrites only the files it shapes: the
    // preview strip's quality leaves every tile as it was, and an unchanged
    // project rewrites nothing.
    void oneSettingRewritesItsFilesAlone()
    {
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        makePatternPicture(QStringLiteral("room.jpg"), QSize(512, 256), 1, old.addDays(-1));
        const QString tiles = QStringLiteral("<leveltilesize>64</leveltilesize>");
        writeOneNodeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), QString(), tiles);
        Run r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        setFileTimes(QStringLiteral("output/tiles"), old);
        r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!anyNewerThan(QStringLiteral("output/tiles"), old));

        const QString quality = tiles + QStringLiteral("<previewquality>60</previewquality>");
        writeOneNodeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), QString(), quality);
        r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList rewritten;
        for (const QString &file : filesBelow(QStringLiteral("output/tiles")))
            if (QFileInfo(work(QStringLiteral("output/tiles/") + file)).lastModified() > old.addSecs(1))
                rewritten.append(file);
        // The strip alone: the one file of the sixth face set ("cf_6").
        QVERIFY2(rewritten.size() == 1, qPrintable(rewritten.join(QLatin1Char(' '))));
        QVERIFY2(rewritten.constFirst().contains(QStringLiteral("cf_6")), qPrintable(rewritten.join(' ')));
        sameAsCleanRun(QString(), quality, QStringLiteral("preview quality changed"));
    }

    // A photo a pixel short of 2:1 follows the exact rule (a cylinder), but
    // not without a word: the console says which projection was chosen and
    // why, and at what size it would be a sphere.
    void nearlyTwoToOneIsSaid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("said"); // empty: nothing
        QTest::addColumn<int>("outputs");  // said once for the photo however many show it
        const QString text = QStringLiteral("is %1 x %2 pixels, not exactly 2:1: it is shown as a cylinder, not as a "
                                            "full sphere (at 512 x 256 pixels it would be one)");
        QTest::newRow("a-row-short") << QSize(512, 255) << text.arg(512).arg(255) << 1;
        QTest::newRow("a-column-short") << QSize(511, 256) << text.arg(511).arg(256) << 1;
        QTest::newRow("a-row-short-two-outputs") << QSize(512, 255) << text.arg(512).arg(255) << 2;
        QTest::newRow("exactly-2-to-1") << QSize(512, 256) << QString() << 1;
        QTest::newRow("a-cylinder-of-its-own") << QSize(512, 200) << QString() << 1;
    }

    void nearlyTwoToOneIsSaid()
    {
        QFETCH(QSize, size);
        QFETCH(QString, said);
        QFETCH(int, outputs);
        QString outputXml = QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>");
        if (outputs == 2)
            outputXml += QStringLiteral("<htmlcss><filename>second/pano.xml</filename></htmlcss>");
        writeTemplateWithOutputs(outputXml);
        makePatternPicture(QStringLiteral("room.jpg"), size, 1, QDateTime::currentDateTime());
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        if (said.isEmpty()) {
            QVERIFY2(!r.err.contains(QStringLiteral("not exactly 2:1")), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.err.contains(said) && r.err.contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("not exactly 2:1")), 1);
        if (outputs == 2)
            QVERIFY(QFileInfo::exists(work(QStringLiteral("second/pano.xml"))));
    }

    // A picture within 1 % of a shape the exact rule gives another
    // projection (2:1, a strip of six or twelve faces) is taken as a
    // cylinder with a word, once, whichever road reads it (pictures that
    // are rendered from their files band by band are never loaded whole);
    // told to be a strip, one that is not is refused saying why.
    void nearShapesAreSaid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("said"); // empty: nothing
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("budget"); // MiB; 0: the default
        const QString sphere = QStringLiteral("is %1 x %2 pixels, not exactly 2:1: it is shown as a cylinder, not "
                                              "as a full sphere (at %3 x %4 pixels it would be one)");
        const QString strip = QStringLiteral("is %1 x %2 pixels, not exactly a strip of %5 cube faces: it is shown "
                                             "as a cylinder, not as a cube (at %3 x %4 pixels it would be one)");
        QTest::newRow("two-rows-over-2-to-1") << QSize(2048, 1026) << "auto"
                                              << sphere.arg(2048).arg(1026).arg(2048).arg(1024) << 0 << 0;
        // Large enough that its faces and preview come of its bands: the
        // picture is never loaded whole.
        QTest::newRow("two-rows-over-read-in-bands") << QSize(8192, 4098) << "auto"
                                                     << sphere.arg(8192).arg(4098).arg(8192).arg(4096) << 0 << 0;
        QTest::newRow("two-columns-short-of-2-to-1") << QSize(2046, 1024) << "auto"
                                                     << sphere.arg(2046).arg(1024).arg(2046).arg(1023) << 0 << 0;
        QTest::newRow("six-columns-short-of-a-strip") << QSize(1530, 256) << "auto"
                                                      << strip.arg(1530).arg(256).arg(1536).arg(256).arg(6) << 0 << 0;
        QTest::newRow("four-rows-over-a-column-strip") << QSize(256, 1540) << "auto"
                                                       << strip.arg(256).arg(1540).arg(256).arg(1536).arg(6) << 0 << 0;
        QTest::newRow("short-of-a-strip-of-twelve") << QSize(3070, 256) << "auto"
                                                    << strip.arg(3070).arg(256).arg(3072).arg(256).arg(12) << 0 << 0;
        QTest::newRow("exactly-a-strip") << QSize(1536, 256) << "auto" << QString() << 0 << 0;
        QTest::newRow("a-cylinder-of-its-own") << QSize(2048, 700) << "auto" << QString() << 0 << 0;
        QTest::newRow("told-a-strip-six-columns-short")
            << QSize(1530, 256) << "strip"
            << QStringLiteral("a picture of 1530 x 256 pixels cannot be cut into the square faces of a strip of cube "
                              "faces (at 1536 x 256 pixels it could be)")
            << 1 << 0;
    }

    void nearShapesAreSaid()
    {
        QFETCH(QSize, size);
        QFETCH(QString, type);
        QFETCH(QString, said);
        QFETCH(int, exitCode);
        QFETCH(int, budget);
        if (budget > 0) {
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), budget);
        }
        writeTemplate(QStringLiteral("template.hlvr"), type,
                      QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makePatternPicture(QStringLiteral("room.jpg"), size, 1, QDateTime::currentDateTime());
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        if (said.isEmpty()) {
            QVERIFY2(!r.err.contains(QStringLiteral("not exactly")), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.err.contains(said) && r.err.contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        QCOMPARE(r.err.count(said), 1);
        QCOMPARE(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))), exitCode == 0);
    }

    // Every output picture takes the one colour road: from an Adobe RGB
    // photo, tiles, preview strip, single-resolution faces and node images
    // all show its colour in sRGB.
    void everyOutputPictureIsInSrgb_data()
    {
        QTest::addColumn<QString>("outputExtra");
        QTest::addColumn<QString>("file");
        QTest::newRow("tile") << QString() << "output/tiles/node1/cf_0/l_0/c_0/tile_0.jpg";
        QTest::newRow("preview-strip") << QString() << "output/tiles/node1/cf_6/l_0/c_0/tile_0.jpg";
        QTest::newRow("single-resolution-face")
            << QStringLiteral("<leveltileenabled>0</leveltileenabled>") << "output/images/room_o_0.jpg";
        QTest::newRow("node-image") << QStringLiteral("skin") << "output/images/thumbnail_image.png";
    }

    void everyOutputPictureIsInSrgb()
    {
        QFETCH(QString, outputExtra);
        QFETCH(QString, file);
        const QRgb stored = qRgb(40, 180, 60);
        const QRgb expected =
            QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(stored);
        QImage photo(512, 256, QImage::Format_RGB32);
        photo.fill(stored);
        photo.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        QVERIFY(photo.save(work(QStringLiteral("room.jpg")), "JPEG", 95));
        if (outputExtra == QLatin1String("skin")) {
            QVERIFY(writeNodeImageSkin(work(QStringLiteral("thumbs.fhsk"))));
            outputExtra = QStringLiteral("<skinfile>%1</skinfile>").arg(work(QStringLiteral("thumbs.fhsk")));
        }
        writeOneNodeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), QString(), outputExtra);
        const Run r = run({"--cli", "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QImage written(work(file));
        QVERIFY2(!written.isNull(), qPrintable(file));
        const QRgb p = written.pixel(written.width() / 2, written.height() / 2);
        QVERIFY2(std::abs(qRed(p) - qRed(expected)) <= 8 && std::abs(qGreen(p) - qGreen(expected)) <= 8
                     && std::abs(qBlue(p) - qBlue(expected)) <= 8,
                 qPrintable(QStringLiteral("%1 for %2").arg(QColor(p).name(), QColor(expected).name())));
    }

    // A disk that fills up (a file-size limit here): the run says which
    // output failed, fails, and leaves no cut-off file behind.
    void fullDiskFailsTheRun()
    {
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit.isEmpty())
            QSKIP("prlimit is not installed");
        writeTemplateWithOutputs(QStringLiteral("<thumb><type>equirectangular</type><width>2048</width>"
                                                "<filename>out/pano.png</filename></thumb>"));
        QImage pixels(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QVERIFY(pixels.save(work(QStringLiteral("room.jpg")), "JPEG", 95));
        const Run r = run({QStringLiteral("--fsize=65536"), QStringLiteral("--"), QStringLiteral(HALVORA_EXECUTABLE),
                           QStringLiteral("--cli"), QStringLiteral("-t"), QStringLiteral("template.hlvr"),
                           QStringLiteral("room.jpg")},
                          prlimit);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(stderrLines(r).last().contains(QStringLiteral("out/pano.png")), qPrintable(r.err));
        QVERIFY(!QFile::exists(work(QStringLiteral("out/pano.png"))));
        QCOMPARE(filesBelow(QStringLiteral("out")), QStringList());
    }

    // A file-size limit over a tour that worked: the one line names the
    // file that did not fit and the system's reason, then that the tour was
    // left as it was, which it is.
    void fileSizeLimitIsSaidWithItsReason_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("named");
        QTest::newRow("skin-script") << "--fsize=30000" << "skin.js";
    }

    void fileSizeLimitIsSaidWithItsReason()
    {
        QFETCH(QString, limit);
        QFETCH(QString, named);
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit.isEmpty())
            QSKIP("prlimit is not installed");
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const QStringList args{"--cli", "-t", "template.hlvr", "a.jpg"};
        Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        makeImage(QStringLiteral("a.jpg"), qRgb(150, 120, 90));
        r = run(QStringList{limit, QStringLiteral("--"), QStringLiteral(HALVORA_EXECUTABLE)} + args, prlimit);
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.last().contains(named + QStringLiteral("': ") + QString::fromLocal8Bit(std::strerror(EFBIG)))
                     && lines.last().endsWith(QStringLiteral("was left as it was before this run")),
                 qPrintable(r.err));
        sameContents(contentsBelow(QStringLiteral("output")), before);
    }

    // The HTML5 writer lists files it could not write instead of failing
    // the build; the run must still fail and name them.
    void unwritableTourConfigurationFailsTheRun()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        QVERIFY(QDir(work(QString())).mkpath(QStringLiteral("output/pano.xml")));
        const Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.last().contains(QStringLiteral("output/pano.xml")), qPrintable(r.err));
        // The writer's error reaches standard error once, in the failure line.
        QCOMPARE(lines.filter(QStringLiteral("pano.xml")).size(), 1);
    }

    // A tour with one picture that exists but cannot be read: the tour is
    // built from the other nodes, the bad one without tiles, and the run
    // fails naming the file on standard error.
    void unreadablePictureLeavesTheTour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray jpeg = patternJpeg();
        QTest::newRow("jpeg-truncated") << "cut.jpg" << jpeg.left(jpeg.size() / 3);
        QTest::newRow("jpeg-garbage") << "noise.jpg" << QByteArray("\xff\xd8\xff\xe0 not really a jpeg");
    }

    void unreadablePictureLeavesTheTour()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        makeImage(QStringLiteral("b.jpg"), qRgb(150, 120, 90));
        writeFile(name, bytes);
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg", name, "b.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        // The line names every input, then why: only the bad picture.
        const QString why = lines.last().mid(lines.last().indexOf(QLatin1String("': ")) + 3);
        QVERIFY2(why.contains(name) && !why.contains(QStringLiteral("a.jpg")) && !why.contains(QStringLiteral("b.jpg")), qPrintable(r.err));
        QVERIFY2(QFile::exists(work(QStringLiteral("output/index.html"))), qPrintable(r.err));
        const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
        const QDomNodeList panoramas = config.documentElement().elementsByTagName(QStringLiteral("panorama"));
        QCOMPARE(panoramas.size(), 3);
        // Each node's tiles have a folder of its own: the two good ones have
        // theirs, the bad one none (only the marker of an unfinished run).
        QMap<QString, int> tilesOf;
        for (const QString &file : filesBelow(QStringLiteral("output"))) {
            if (file.startsWith(QStringLiteral("tiles/")) && file.endsWith(QStringLiteral(".jpg")))
                ++tilesOf[file.section(QLatin1Char('/'), 1, 1)];
        }
        QCOMPARE(tilesOf.size(), 2);
        for (int n : std::as_const(tilesOf))
            QVERIFY(n >= 6);
    }

    // One export per input: an input that cannot be read fails the run, the
    // inputs after it are still exported.
    void unreadableInputDoesNotStopTheOthers()
    {
        writeTemplateWithOutputs(QStringLiteral("<thumb><type>equirectangular</type><width>64</width>"
                                                "<filename>out/$n.jpg</filename></thumb>"));
        writeFile(QStringLiteral("bad.jpg"), "not an image");
        makeImage(QStringLiteral("good.jpg"), qRgb(5, 6, 7));
        const Run r = run({"--cli", "-t", "template.hlvr", "bad.jpg", "good.jpg"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("bad.jpg")), qPrintable(r.err));
        QVERIFY2(QFile::exists(work(QStringLiteral("out/good.jpg"))), qPrintable(r.err));
    }

    // The bundled sample, built twice as ./run.sh builds it: apart from the
    // creation times in the files' leading comments and the package record,
    // every file of the two tours is the same byte for byte.
    void sampleTourIsTheSameOnEveryRun()
    {
        const QDir samples(QStringLiteral(HALVORA_SOURCE_DIR "/samples"));
        QStringList outputs;
        for (const QString &folder : {QStringLiteral("first"), QStringLiteral("second")}) {
            QVERIFY(QDir(work()).mkpath(folder));
            for (const QString &name : samples.entryList({QStringLiteral("*.jpg"), QStringLiteral("template.hlvr")}))
                QVERIFY(QFile::copy(samples.filePath(name), work(folder + QLatin1Char('/') + name)));
            const Run r = runIn(folder, {"--cli", "--createtour", "--createprojectfile", "--autolink", "-t",
                                         "template.hlvr", "hall.jpg", "kitchen.jpg", "garden.jpg"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            outputs << folder + QStringLiteral("/output");
        }
        const QStringList files = filesBelow(outputs.at(0));
        QCOMPARE(filesBelow(outputs.at(1)), files);
        for (const char *name : {"index.html", "pano.xml", "skin.js", "preview.jpg", "fhinfo.json"})
            QVERIFY2(files.contains(QString::fromLatin1(name)), name);
        static const QRegularExpression creationLine(
            QStringLiteral("^(\\s*<!--.*created .*-->|// Generated .*|\\s*\"created\": .*)$"),
            QRegularExpression::MultilineOption);
        for (const QString &file : files) {
            QByteArray texts[2];
            for (int k = 0; k < 2; ++k) {
                QFile f(work(outputs.at(k) + QLatin1Char('/') + file));
                QVERIFY(f.open(QIODevice::ReadOnly));
                texts[k] = f.readAll();
                if (!file.endsWith(QLatin1String(".jpg")) && !file.endsWith(QLatin1String(".png")))
                    texts[k] = QString::fromUtf8(texts[k]).remove(creationLine).toUtf8();
            }
            QVERIFY2(texts[0] == texts[1], qPrintable(file));
        }
        // The project file too, for version control.
        QByteArray projects[2];
        for (int k = 0; k < 2; ++k) {
            QFile f(work(outputs.at(k).section(QLatin1Char('/'), 0, 0) + QStringLiteral("/tour.hlvr")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            projects[k] = f.readAll();
        }
        QVERIFY(!projects[0].isEmpty());
        QCOMPARE(projects[0], projects[1]);
        // The cache-busting token is the tour's, not the clock's.
        QFile page(work(outputs.at(0) + QStringLiteral("/index.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QRegularExpression(QStringLiteral("skin\\.js\\?ts=[0-9a-f]{12}\"")).match(QString::fromUtf8(page.readAll())).hasMatch());
    }

    // The tour opens at the first picture named, and its preview picture shows
    // that picture in its start view: a view straight ahead at the middle of
    // an image whose quarters have four colours shows those four colours in
    // its own quarters.
    void tourStartsAtTheFirstPictureAndPreviewsIt()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QRgb quarters[4] = {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 60, 220), qRgb(230, 210, 40)};
        QImage first(1024, 512, QImage::Format_RGB32);
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                first.setPixel(x, y, quarters[(y < 256 ? 0 : 2) + (x < 512 ? 0 : 1)]);
        QVERIFY(first.save(work(QStringLiteral("first.jpg")), "JPEG", 95));
        makeImage(QStringLiteral("second.jpg"), qRgb(128, 128, 128));
        makeImage(QStringLiteral("third.jpg"), qRgb(20, 20, 20));
        const Run r = run({"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr", "first.jpg",
                           "second.jpg", "third.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomDocument project = readXml(work(QStringLiteral("tour.hlvr")));
        const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
        QString firstId;
        const QDomNodeList panoramas = project.documentElement().firstChildElement(QStringLiteral("tour"))
                                           .elementsByTagName(QStringLiteral("panorama"));
        for (int i = 0; i < panoramas.size() && firstId.isEmpty(); ++i)
            if (panoramas.at(i).firstChildElement(QStringLiteral("input")).firstChildElement(QStringLiteral("filename")).text()
                == QLatin1String("first.jpg"))
                firstId = panoramas.at(i).firstChildElement(QStringLiteral("id")).text();
        QVERIFY(!firstId.isEmpty());
        QCOMPARE(config.documentElement().attribute(QStringLiteral("start")), firstId);

        const QImage preview(work(QStringLiteral("output/preview.jpg")));
        QCOMPARE(preview.size(), QSize(640, 480));
        const QPoint places[4] = {{160, 120}, {480, 120}, {160, 360}, {480, 360}};
        for (int k = 0; k < 4; ++k) {
            const QRgb seen = preview.pixel(places[k]);
            const int off = std::max({std::abs(qRed(seen) - qRed(quarters[k])), std::abs(qGreen(seen) - qGreen(quarters[k])),
                                      std::abs(qBlue(seen) - qBlue(quarters[k]))});
            QVERIFY2(off <= 40, qPrintable(QStringLiteral("quarter %1 shows %2").arg(k).arg(QColor(seen).name())));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleReruns)
#include "tst_consolereruns.moc"
