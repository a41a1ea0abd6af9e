#include "../skin/model/skintestsupport.h"
#include "../support/handmadeexr.h"
#include "fhimagemetadata.h"
#include "fhtiledimage.h"
#include "fhwritejournal.h"
#include "fuzzmadeinputs.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinfiletexts.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileSystemWatcher>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>

// Runs the built program in console mode as a batch caller would: each case in
// its own home, config, temporary and working folder, with no display at all.
class tst_Console : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QScopedPointer<QTemporaryDir> sandbox;

    QString work(const QString &name = QString()) const
    {
        return sandbox->path() + QStringLiteral("/work") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    Run run(const QStringList &args, const QString &program = QStringLiteral(HALVORA_EXECUTABLE))
    {
        return runIn(QString(), args, program);
    }

    // As run, killed after waitMs: for a run that must not wait for anything.
    Run runWithin(int waitMs, const QStringList &args)
    {
        return runIn(QString(), args, QStringLiteral(HALVORA_EXECUTABLE), waitMs);
    }

    // The wait only guards against a hang: under ThreadSanitizer a run of
    // the bundled sample takes several times the two minutes.
#if defined(__SANITIZE_THREAD__)
    static constexpr int runWaitMs = 1800000;
#else
    static constexpr int runWaitMs = 120000;
#endif

    // As run, in a folder below the working folder.
    Run runIn(const QString &folder, const QStringList &args,
              const QString &program = QStringLiteral(HALVORA_EXECUTABLE), int waitMs = runWaitMs)
    {
        QProcess p;
        prepare(p, folder);
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(waitMs)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The case's own home, config, temporary and working folder, no display.
    void prepare(QProcess &p, const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = sandbox->path();
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work(folder));
    }

    void makeImage(const QString &name, QRgb color)
    {
        QImage image(256, 128, QImage::Format_RGB32);
        image.fill(color);
        QVERIFY(image.save(work(name), "JPEG"));
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(work(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A template whose output has no file name unless outputs are given.
    void writeTemplate(const QString &name = QStringLiteral("template.hlvr"), const QString &inputType = "auto",
                       const QString &outputs = QStringLiteral("<htmlcss><filename></filename></htmlcss>"))
    {
        writeFile(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                       "  <panorama><id>node1</id><input><type>%1</type></input>\n"
                                       "    <userdata><title>Template</title></userdata>\n"
                                       "    <output>%2</output>\n"
                                       "  </panorama>\n</halvoraconfig>\n")
                            .arg(inputType, outputs)
                            .toUtf8());
    }

    // An output that writes one small image per node.
    static QString smallImageOutput()
    {
        return QStringLiteral("<thumb><type>equirectangular</type><width>64</width>"
                              "<filename>out/$n.jpg</filename></thumb>");
    }

    // A template whose master node holds the given output elements.
    void writeTemplateWithOutputs(const QString &outputs)
    {
        writeFile(QStringLiteral("template.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><type>auto</type></input>\n"
                                 "    <userdata><title>Template</title></userdata>\n"
                                 "    <output>%1</output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(outputs)
                      .toUtf8());
    }

    // A JPEG panorama that carries a GPS position in its metadata.
    void makeGeoImage(const QString &name, double latitude, double longitude)
    {
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(120, 130, 140));
        FhTiledImageSPtr image(new FhTiledImage());
        image->fromQImage(pixels, 1);
        image->setMetadata(FhImageMetadataSPtr::create());
        image->metadata()->latitude = latitude;
        image->metadata()->longitude = longitude;
        QVERIFY(image->save(work(name)));
    }

    QStringList filesBelow(const QString &folder) const
    {
        QStringList files;
        QDirIterator it(work(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(work(folder)).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    // Every file below the folder with its bytes.
    QMap<QString, QByteArray> contentsBelow(const QString &folder) const
    {
        QMap<QString, QByteArray> contents;
        for (const QString &name : filesBelow(folder)) {
            QFile f(work(folder + QLatin1Char('/') + name));
            if (f.open(QIODevice::ReadOnly))
                contents.insert(name, f.readAll());
        }
        return contents;
    }

    // The same files with the same bytes, each file named where it differs.
    static void sameContents(const QMap<QString, QByteArray> &after, const QMap<QString, QByteArray> &before)
    {
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A JPEG of busy pixels (1024 x 512 unless told): cut short, its header still reads.
    static QByteArray patternJpeg(const QSize &size = QSize(1024, 512))
    {
        QImage pixels(size, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        pixels.save(&buffer, "JPEG");
        return jpeg;
    }

    // A small CMYK JPEG, as print workflows leave them.
    static QByteArray cmykJpeg()
    {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = 256;
        cinfo.image_height = 128;
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&cinfo);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<JSAMPLE> row(256 * 4, JSAMPLE(100));
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
        std::free(buffer);
        return bytes;
    }

    static QStringList stderrLines(const Run &r)
    {
        return r.err.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QDomDocument readXml(const QString &path)
    {
        QDomDocument doc;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            doc.setContent(&f);
        return doc;
    }

    static QStringList inputFileNames(const QDomDocument &doc)
    {
        QStringList names;
        const QDomNodeList inputs = doc.elementsByTagName(QStringLiteral("input"));
        for (int i = 0; i < inputs.size(); ++i) {
            const QDomElement name = inputs.at(i).firstChildElement(QStringLiteral("filename"));
            if (!name.isNull())
                names.append(name.text());
        }
        return names;
    }

private slots:
    void init()
    {
        sandbox.reset(new QTemporaryDir);
        QVERIFY(sandbox->isValid());
        for (const char *sub : {"home", "config", "tmp", "work"})
            QVERIFY(QDir(sandbox->path()).mkpath(QString::fromLatin1(sub)));
    }

    // The help promises exit 0 only when every input was exported: a command
    // line that exports nothing, or not what it names, fails with one line
    // that says why (the usage follows an unknown option), and writes nothing.
    void refusedCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("usage");
        const QString photo = QStringLiteral("halvora: cannot export '%1': a photo needs a template (-t template.hlvr)");
        const QString neither = QStringLiteral("halvora: cannot export '%1': it is neither a project (.hlvr) nor a photo");
        const QString nothing = QStringLiteral("halvora: nothing to export: name a project, or photos with a template (-t)");
        QTest::newRow("no-inputs") << QStringList{"--cli"} << QStringList{nothing} << false;
        // Each option that does nothing in the console is said, with why.
        QTest::newRow("window-options-only")
            << QStringList{"--cli", "--nows", "--foreground", "-x"}
            << QStringList{"halvora: --nows is ignored with --cli: there is no welcome screen",
                           "halvora: --foreground is ignored with --cli: there is no progress window to bring to the "
                           "front",
                           "halvora: -x is ignored with --cli: the console export runs without a window", nothing}
            << false;
        QTest::newRow("images-without-template") << QStringList{"--cli", "a.jpg", "b.jpg"}
                                                 << QStringList{photo.arg("%w/a.jpg"), photo.arg("%w/b.jpg")}
                                                 << false;
        QTest::newRow("tour-without-template")
            << QStringList{"--cli", "--createtour", "--createprojectfile", "a.jpg", "b.jpg"}
            << QStringList{"halvora: --createtour needs a template (-t template.hlvr)"} << false;
        QTest::newRow("tour-without-photos") << QStringList{"--cli", "--createtour", "-t", "template.hlvr"}
                                             << QStringList{"halvora: --createtour needs the photos of the tour"}
                                             << false;
        QTest::newRow("missing-photo")
            << QStringList{"--cli", "nonexist.jpg"}
            << QStringList{QStringLiteral("halvora: cannot export '%1': File '%1' does not exist!").arg("%w/nonexist.jpg")}
            << false;
        QTest::newRow("template-option-alone") << QStringList{"--cli", "-t"}
                                               << QStringList{"halvora: option -t needs a template file"} << true;
        QTest::newRow("template-alone") << QStringList{"--cli", "-t", "nonexist.hlvr"}
                                        << QStringList{"halvora: no photos given for the template 'nonexist.hlvr'"}
                                        << false;
        QTest::newRow("missing-template") << QStringList{"--cli", "-t", "nonexist.hlvr", "a.jpg"}
                                          << QStringList{"halvora: the template 'nonexist.hlvr' does not exist"}
                                          << false;
        QTest::newRow("unknown-option") << QStringList{"--cli", "--bogus", "template.hlvr"}
                                        << QStringList{"halvora: unknown option '--bogus'"} << true;
        QTest::newRow("mistyped-option") << QStringList{"--cli", "--createtuor", "-t", "template.hlvr", "a.jpg", "b.jpg"}
                                         << QStringList{"halvora: unknown option '--createtuor'"} << true;
        QTest::newRow("tour-as-template")
            << QStringList{"--cli", "-t", "tour.hlvr", "a.jpg"}
            << QStringList{QStringLiteral("halvora: cannot export '%1': the template 'tour.hlvr' is a tour; photos take "
                                          "a template of one panorama")
                               .arg("%w/a.jpg")}
            << false;
        QTest::newRow("text-file") << QStringList{"--cli", "notes.txt"} << QStringList{neither.arg("%w/notes.txt")}
                                   << false;
        QTest::newRow("empty-folder") << QStringList{"--cli", "empty"} << QStringList{neither.arg("%w/empty")}
                                      << false;
    }
    void refusedCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        QFETCH(bool, usage);
        // The rows name the working folder as %w.
        lines.replaceInStrings(QStringLiteral("%w"), work());
        makeImage(QStringLiteral("a.jpg"), qRgb(200, 0, 0));
        makeImage(QStringLiteral("b.jpg"), qRgb(0, 200, 0));
        writeTemplate();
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
        const QStringList before = filesBelow(QString());
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        const QStringList err = stderrLines(r);
        if (usage) {
            QVERIFY2(err.size() > lines.size(), qPrintable(r.err));
            QCOMPARE(err.mid(0, lines.size()), lines);
            QCOMPARE(err.at(lines.size()), QStringLiteral("Usage:"));
        } else {
            QCOMPARE(err, lines);
        }
        QCOMPARE(filesBelow(QString()), before);
    }

    // Nothing to write (no output with a file name, no project file asked
    // for) is refused with a sentence naming the template or project, and
    // exits 1 instead of 0 without a word.
    void nothingToWriteIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("project");
        QTest::newRow("photo-with-template") << QStringList{"--cli", "-t", "template.hlvr", "a.jpg"}
                                             << "template.hlvr";
        QTest::newRow("tour-with-template") << QStringList{"--cli", "--createtour", "-t", "template.hlvr", "a.jpg",
                                                           "b.jpg"}
                                            << "template.hlvr";
        QTest::newRow("stored-project") << QStringList{"--cli", "template.hlvr"} << "template.hlvr";
    }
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
    void tourIsWrittenWhereItsConfigurationGoes()
    {
        QFETCH(QString, folder);
        folder.replace(QStringLiteral("%w"), work());
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>%1/pano.xml</filename></htmlcss>").arg(folder));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const QString relative = QDir(work()).relativeFilePath(QDir(work()).absoluteFilePath(folder));
        const QStringList before = filesBelow(QString());
        const Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList tour = filesBelow(relative);
        for (const char *name : {"pano.xml", "index.html", "halvora_player.js", "preview.jpg"})
            QVERIFY2(tour.contains(QString::fromLatin1(name)), qPrintable(tour.join(' ')));
        QVERIFY2(!tour.filter(QRegularExpression(QStringLiteral("^tiles/.*\\.jpg$"))).isEmpty(), qPrintable(tour.join(' ')));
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
        QTest::newRow("tall-png-2x1000000") << QSize(2, 1000000) << "png" << "too tall for any panorama";
        QTest::newRow("tall-tiff-2x1000000") << QSize(2, 1000000) << "tif" << "too tall for any panorama";
        QTest::newRow("narrow-3x2-gives-no-face") << QSize(3, 2) << "png" << "its cube faces would have no pixel";
        QTest::newRow("small-16x8-exports") << QSize(16, 8) << "png" << "";
        QTest::newRow("small-20x10-jpeg-exports") << QSize(20, 10) << "jpg" << "";
    }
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
            const QDomElement input = config.documentElement().elementsByTagName(QStringLiteral("input")).at(0).toElement();
            QVERIFY2(input.attribute(QStringLiteral("width")).toInt() > 0, qPrintable(config.toString()));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(reason) && lines.last().contains(name)
                     && lines.last().contains(QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height())),
                 qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
    }

    void oneImageWithTemplate()
    {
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
        const QByteArray before = bytesOf(work(QStringLiteral("tour.hlvr")));
        const Run r = run({"--cli", option, "tour.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(stderrLines(r), QStringList{line});
        QCOMPARE(bytesOf(work(QStringLiteral("tour.hlvr"))), before);
        // The export itself ran.
        QCOMPARE(QDir(work(QStringLiteral("out"))).entryList(QDir::Files).size(), 1);
    }

    void oneImageWithoutSaving()
    {
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("auto"), smallImageOutput());
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!QFile::exists(work(QStringLiteral("room.hlvr"))));
    }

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
        first.close();
        r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), before);
        QVERIFY(QFile::exists(work(QStringLiteral("tour_1.hlvr"))));
    }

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

    void debugLog()
    {
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("auto"), smallImageOutput());
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--Debug", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile log(work(QStringLiteral("halvora.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.section(QLatin1Char(' '), 2).startsWith(QStringLiteral("Debug: ")), qPrintable(text));
        // What was said before the option was read stays out of the log.
        QVERIFY2(!text.contains(QStringLiteral("--Debug")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Debug: arg \"-t\"")), qPrintable(text));
    }

    // Runs that share a working folder share its log: every line says when
    // and which process, and no line holds parts of two.
    void debugLogOfRunsAtOnce()
    {
        for (const char *n : {"1", "2"}) {
            writeTemplate(QStringLiteral("template%1.hlvr").arg(QLatin1String(n)), QStringLiteral("auto"),
                          smallImageOutput().replace(QStringLiteral("out/"), QStringLiteral("out%1/").arg(QLatin1String(n))));
            makeImage(QStringLiteral("a%1.jpg").arg(QLatin1String(n)), qRgb(90, 120, 150));
        }
        QProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            prepare(runs[i], QString());
            runs[i].start(QStringLiteral(HALVORA_EXECUTABLE),
                          {"--cli", "--debug", "-t", QStringLiteral("template%1.hlvr").arg(i + 1),
                           QStringLiteral("a%1.jpg").arg(i + 1)});
        }
        QSet<QString> pids;
        for (QProcess &p : runs) {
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
        const QRegularExpression line(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\[(\\d+)\\] (Debug|Info|Warning|Critical|Fatal): "));
        QSet<QString> seen;
        for (const QString &text : lines) {
            const QRegularExpressionMatch match = line.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            seen.insert(match.captured(1));
        }
        QCOMPARE(seen, pids);
    }

    // A second tour over a first on a disk that takes files only up to a
    // size (each row stops at another kind of file: tiles, the page, the
    // configuration, the skin script, the player): a run that fails leaves
    // the first tour byte for byte and with its times, never two mixed.
    void fullDiskKeepsTheEarlierTour_data()
    {
        QTest::addColumn<int>("limit");
        for (const int limit : {2000, 6000, 20000, 60000, 200000})
            QTest::newRow(qPrintable(QStringLiteral("files-up-to-%1-bytes").arg(limit))) << limit;
    }
    void fullDiskKeepsTheEarlierTour()
    {
        QFETCH(int, limit);
        writeTemplateWithOutputs(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>"));
        makeLargePhoto(QStringLiteral("room.jpg"), 1);
        Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> before = contentsBelow(QStringLiteral("output"));
        QMap<QString, QDateTime> times;
        for (const QString &file : before.keys())
            times.insert(file, QFileInfo(work(QStringLiteral("output/") + file)).lastModified());
        makeLargePhoto(QStringLiteral("room.jpg"), 2);
        QProcess p;
        prepare(p, QString());
        p.setChildProcessModifier([limit] {
            rlimit size{};
            getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = rlim_t(limit);
            setrlimit(RLIMIT_FSIZE, &size);
        });
        p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 1, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("was left as it was before this run")), qPrintable(err));
        sameContents(contentsBelow(QStringLiteral("output")), before);
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            QCOMPARE(QFileInfo(work(QStringLiteral("output/") + it.key())).lastModified(), it.value());
        for (const QString &name : QDir(work(QStringLiteral("output"))).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-")), qPrintable(name));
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
            p.setReadChannel(QProcess::StandardError);
            p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "-t", "template.hlvr", "a.jpg"});
            QString err;
            while (!err.contains(QLatin1Char('\n'))) {
                QVERIFY2(p.waitForReadyRead(runWaitMs), qPrintable(err));
                err += QString::fromUtf8(p.readAllStandardError());
            }
            QVERIFY2(err.contains(QString::fromLatin1(FhWriteJournal::waitingText).arg(work(QStringLiteral("output")))),
                     qPrintable(err));
            QVERIFY(!p.waitForFinished(1500));
            QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
            other.commit();
        }
        QVERIFY(p.waitForFinished(runWaitMs));
        QCOMPARE(p.exitCode(), 0);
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
        for (const QString &l : text.mid(section).split(QLatin1Char('\n'))) {
            if (l.startsWith(QStringLiteral("parallel "))) {
                line = l;
                break;
            }
        }
        QVERIFY2(!line.isEmpty(), "no parallel line in the README's section");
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
        QVERIFY(QFile::link(QStringLiteral(HALVORA_EXECUTABLE), work(QStringLiteral("bin/halvora"))));
        QProcess p;
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("PATH"), work(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        QVERIFY(p.waitForFinished(runWaitMs));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QFileInfo::exists(work(QStringLiteral("tours/t%1/output/pano.xml").arg(i))));
        QFile log(work(QStringLiteral("halvora-jobs.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n')).size(), 4); // a heading, three jobs
    }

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
            QProcess p;
            prepare(p, QString());
            QProcessEnvironment env = p.processEnvironment();
            env.insert(QStringLiteral("HOME"), work(QStringLiteral("plain-file/home")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), work(QStringLiteral("plain-file/config")));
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
        QVERIFY(script.size() > 1000);
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("node is not installed");
        QProcess check;
        check.start(node, {QStringLiteral("--check"), script.fileName()});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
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
        const QDateTime old = QDateTime::currentDateTime().addDays(-400);
        QMap<QString, QByteArray> before;
        for (const QString &file : files) {
            QFile f(work(QStringLiteral("output/") + file));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            before.insert(file, f.readAll());
        }
        writeFile(QStringLiteral("broken.fhsk"), "this is no skin");
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile>"
                                                "</htmlcss>")
                                     .arg(work(QStringLiteral("broken.fhsk"))));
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
    void unreadableSkinIsOneSentence()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);
        const QString skin = work(QStringLiteral("design.fhsk"));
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
    void unknownSkinKindIsExportedAndSaidOnce()
    {
        QFETCH(QStringList, folders);
        const QString skinPath = work(QStringLiteral("newer.fhsk"));
        QCOMPARE(SkinTest::writeSkinOfAnUnknownKind(skinPath), 0);
        QString outputs;
        for (const QString &folder : folders)
            outputs += QStringLiteral("<htmlcss><filename>%1/pano.xml</filename><skinfile>%2</skinfile>"
                                      "<html><filename>%1/index.html</filename></html></htmlcss>")
                           .arg(folder, skinPath);
        writeTemplateWithOutputs(outputs);
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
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
            const QByteArray text = script.readAll();
            QVERIFY(text.contains("holo"));
            QVERIFY(text.contains("inner label"));
        }
    }

    // A first run without a window installs the script libraries a VR skin
    // needs as a window start does: the tour with a VR skin is written whole.
    void builtinVrSkinOnAFreshHome()
    {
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

    void transformationWritesImages_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one-image-per-node") << QStringList{"--createtour", "a.jpg", "b.jpg", "c.jpg"}
                                            << QStringLiteral("out/$n.jpg")
                                            << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        QTest::newRow("repeated-input-gets-distinct-name")
            << QStringList{"--createtour", "a.jpg", "b.jpg", "a.jpg"} << QStringLiteral("out/$n.jpg")
            << QStringList{"a.jpg", "a_1.jpg", "b.jpg"};
        QTest::newRow("single-panorama") << QStringList{"a.jpg"} << QStringLiteral("out/equi.png")
                                         << QStringList{"equi.png"};
    }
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
        QTest::newRow("image-cannot-be-saved")
            << QStringLiteral("<thumb><type>equirectangular</type><width>64</width>"
                              "<filename>blocker/pano.jpg</filename></thumb>")
            << QStringLiteral("Cannot save the image '") << QStringLiteral("blocker/pano.jpg") << broken;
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
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tiles-without-node")
            << QStringLiteral("<leveltilefilename>tiles/cf_%c/l_%l/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("$n");
        QTest::newRow("tiles-without-any-placeholder")
            << QStringLiteral("<leveltilefilename>tiles/tile.jpg</leveltilefilename>") << QStringLiteral("%c");
        QTest::newRow("tiles-without-face")
            << QStringLiteral("<leveltilefilename>tiles/$n/l_%l/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%c");
        QTest::newRow("tiles-without-level")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/cf_%c/c_%x/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%l");
        QTest::newRow("tiles-without-column")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/cf_%c/l_%l/tile_%y.jpg</leveltilefilename>")
            << QStringLiteral("%x");
        QTest::newRow("faces-without-node")
            << QStringLiteral("<leveltileenabled>0</leveltileenabled><cubefilename>images/pano_o.jpg</cubefilename>")
            << QStringLiteral("$n");
        QTest::newRow("copies-without-size")
            << QStringLiteral("<leveltileenabled>0</leveltileenabled>"
                              "<resize><screensize>800</screensize><tilesize>32</tilesize>"
                              "<cubefilename>images/$n_o.jpg</cubefilename></resize>")
            << QStringLiteral("$x");
        QTest::newRow("level-below-its-preview")
            << QStringLiteral("<leveltile><width>64</width></leveltile><leveltile><width>2</width></leveltile>")
            << QStringLiteral("level 2 pixels wide");
        QTest::newRow("patterns-that-tell-them-apart-export")
            << QStringLiteral("<leveltilesize>32</leveltilesize>"
                              "<leveltilefilename>tiles/$n/c%c_l%r_%y_%x.jpg</leveltilefilename>")
            << QString();
    }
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
        QVERIFY2(lines.last().contains(QStringLiteral("output/pano.xml")), qPrintable(r.err));
        QVERIFY2(lines.last().contains(reason), qPrintable(r.err));
        // The sentence alone: no line of a code beside it.
        QVERIFY2(!r.err.contains(QStringLiteral("Error code")), qPrintable(r.err));
        const QStringList written = filesBelow(QStringLiteral("output"));
        QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
    }

    void missingImageIsNamed()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg", "gone.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("gone.jpg")), qPrintable(r.err));
        QVERIFY(!QFile::exists(work(QStringLiteral("output/index.html"))));
    }

    // Two outputs that write one file: the run is refused before anything is
    // written, naming both outputs and the file.
    void outputsWritingOneFileAreRefused_data()
    {
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QString>("refusal"); // %1: the working folder
        QTest::newRow("same-configuration")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"
                              "<htmlcss><filename>output/pano.xml</filename>"
                              "<html><filename>output/other.html</filename></html></htmlcss>")
            << QStringLiteral("Web output 1 (output/pano.xml) and Web output 2 (output/pano.xml) both write the "
                              "file '%1/output/pano.xml'.");
        // A page whose name is not stored goes beside its configuration: the
        // second output names the first one's page itself.
        QTest::newRow("same-page")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"
                              "<htmlcss><filename>output2/pano.xml</filename>"
                              "<html><filename>output/index.html</filename></html></htmlcss>")
            << QStringLiteral("Web output 1 (output/pano.xml) and Web output 2 (output2/pano.xml) both write the "
                              "file '%1/output/index.html'.");
    }
    void outputsWritingOneFileAreRefused()
    {
        QFETCH(QString, outputs);
        QFETCH(QString, refusal);
        writeTemplateWithOutputs(outputs);
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(refusal.arg(work())), qPrintable(r.err));
        QVERIFY2(lines.first().contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
        QCOMPARE(filesBelow(QStringLiteral("output2")), QStringList());
    }

    // An animation output with nothing to render, or a video with no FFmpeg
    // to encode it, is refused before any picture is read: one line, no frame.
    void animationThatCannotBeMadeIsRefused_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty-sequence") << QStringLiteral("<animation><title>A</title></animation>") << false
                                        << QStringLiteral("The sequence for this animation output is empty. First, add "
                                                          "a clip to the animation sequence.");
        QTest::newRow("video-without-ffmpeg")
            << QStringLiteral("<animation><title>A</title><sequenceelement><nodeid>node1</nodeid>"
                              "<cliptitle>P</cliptitle></sequenceelement></animation>")
            << true
            << QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's settings in order "
                              "to generate a video.");
    }
    void animationThatCannotBeMadeIsRefused()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, movie);
        QFETCH(QString, refusal);
        writeFile(QStringLiteral("template.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><type>auto</type></input>\n"
                                 "    <clip><title>P</title><length>10</length></clip>%1\n"
                                 "    <output><animation><animation>A</animation><filename>anim/frame.jpg</filename>"
                                 "<framerate>10</framerate><generatemovie>%2</generatemovie>"
                                 "<html><enabled>0</enabled></html></animation></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(sequence)
                      .arg(movie ? 1 : 0)
                      .toUtf8());
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(refusal), qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("anim")), QStringList());
    }

    void autolinkLinksTheNodes()
    {
        writeTemplate();
        makeGeoImage(QStringLiteral("a.jpg"), 47.0000, 8.0000);
        makeGeoImage(QStringLiteral("b.jpg"), 47.0001, 8.0000);
        makeGeoImage(QStringLiteral("c.jpg"), 47.0002, 8.0001);
        const Run r = run({"--cli", "--createtour", "--createprojectfile", "--autolink", "-t", "template.hlvr",
                           "a.jpg", "b.jpg", "c.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomDocument doc = readXml(work(QStringLiteral("tour.hlvr")));
        const QDomElement tour = doc.documentElement().firstChildElement(QStringLiteral("tour"));
        QVERIFY(!tour.isNull());
        QSet<QString> linked;
        int links = 0;
        for (QDomElement pano = tour.firstChildElement(QStringLiteral("panorama")); !pano.isNull();
             pano = pano.nextSiblingElement(QStringLiteral("panorama"))) {
            const QString id = pano.firstChildElement(QStringLiteral("id")).text();
            const QDomNodeList urls = pano.elementsByTagName(QStringLiteral("url"));
            for (int i = 0; i < urls.size(); ++i) {
                const QString url = urls.at(i).toElement().text();
                if (url.startsWith(QLatin1Char('{'))) {
                    ++links;
                    linked.insert(id);
                    linked.insert(url.mid(1, url.size() - 2));
                }
            }
        }
        QVERIFY2(links >= 2, qPrintable(doc.toString()));
        QCOMPARE(linked.size(), 3);
    }

    // A stored project and the same text as a template: refused by the
    // reader's depth limit within moments, one line naming the line.
    void depthBombIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("project") << QStringList{"--cli", "bomb.hlvr"};
        QTest::newRow("template") << QStringList{"--cli", "-t", "bomb.hlvr", "a.jpg"};
        QTest::newRow("tour-template") << QStringList{"--cli", "--createtour", "-t", "bomb.hlvr", "a.jpg", "b.jpg"};
    }
    void depthBombIsRefused()
    {
        QFETCH(QStringList, args);
        writeFile(QStringLiteral("bomb.hlvr"),
                  "<halvoraconfig>\n<panorama>\n" + QByteArray("<userdata>").repeated(200000));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        makeImage(QStringLiteral("b.jpg"), qRgb(3, 2, 1));
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("nested too deeply (line 3)")), qPrintable(r.err));
    }

    // The core's warning reaches standard error, and the run that could not
    // link as asked fails with the reason, not as an export that failed.
    void autolinkWithoutGpsSaysWhy()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        makeImage(QStringLiteral("b.jpg"), qRgb(3, 2, 1));
        const Run r = run({"--cli", "--createtour", "--autolink", "-t", "template.hlvr", "a.jpg", "b.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.contains(QStringLiteral("Warning: Your tour nodes need GPS data for automatic linking to work!")),
                 qPrintable(r.err));
        // The tour is written, unlinked, and the last line says so.
        QVERIFY2(lines.last().endsWith(QStringLiteral("exported, not linked: no GPS data")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("cannot export")), qPrintable(r.err));
        QVERIFY(QFile::exists(work(QStringLiteral("output/index.html"))));
    }

    // Files a stranger could hand over: each fails its node in a line that
    // names it, quickly and without filling memory.
    void hostileImageIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(90, 80, 70));
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, "JPEG");
        }
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, "PNG");
        }
        QByteArray huge = jpeg;
        const qsizetype sof = huge.indexOf(QByteArray("\xff\xc0", 2));
        for (int i : {5, 7}) {
            huge[sof + i] = char(0xfd); // 65000 = 0xfde8
            huge[sof + i + 1] = char(0xe8);
        }
        // A TIFF header whose only directory claims 10^6 x 10^6 pixels.
        auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
        auto le32 = [&](quint32 v) { return le16(quint16(v & 0xffff)) + le16(quint16(v >> 16)); };
        auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
            return le16(tag) + le16(type) + le32(count) + (type == 3 ? le16(quint16(value)) + le16(0) : le32(value));
        };
        QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(8);
        tiff += entry(256, 4, 1, 1000000) + entry(257, 4, 1, 1000000) + entry(258, 3, 1, 8) + entry(259, 3, 1, 1)
            + entry(262, 3, 1, 1) + entry(273, 4, 1, 200) + entry(278, 4, 1, 1000000) + entry(279, 4, 1, 16);
        tiff += le32(0) + QByteArray(64, '\0');
        // A PSD header with 56 channels of 300000 x 300000.
        auto be16 = [](quint16 v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
        auto be32 = [&](quint32 v) { return be16(quint16(v >> 16)) + be16(quint16(v & 0xffff)); };
        const QByteArray psd = QByteArray("8BPS") + be16(2) + QByteArray(6, '\0') + be16(56) + be32(300000)
            + be32(300000) + be16(8) + be16(3) + be32(0) + be32(0) + be32(0) + be16(0) + QByteArray(32, '\0');
        QTest::newRow("jpeg-truncated") << "cut.jpg" << jpeg.left(jpeg.size() / 2);
        QTest::newRow("jpeg-claims-65000-square") << "huge.jpg" << huge;
        QTest::newRow("jpeg-garbage") << "noise.jpg" << QByteArray("\xff\xd8\xff\xe0 not really a jpeg");
        QTest::newRow("png-truncated") << "cut.png" << png.left(png.size() / 2);
        QTest::newRow("tiff-million-square") << "huge.tif" << tiff;
        QTest::newRow("psd-56-channels") << "huge.psd" << psd;
        QTest::newRow("exr-garbage") << "noise.exr" << QByteArray("v/1\x01\x02\0\0\0 garbage");
        // 409 bytes whose header claims 48132 x 4 uncompressed pixels (1.1 MB).
        QTest::newRow("exr-claims-more-than-its-bytes") << "claims.exr" << HandMadeExr::bytes(48132, 4, 0, 1, 0);
        QTest::newRow("empty-file") << "empty.jpg" << QByteArray();
    }
    void hostileImageIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("good.jpg"), qRgb(1, 2, 3));
        writeFile(name, bytes);
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "good.jpg", name});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(name), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("Corrupt JPEG data")), qPrintable(r.err));
    }

    // A JPEG panorama whose header reads but whose data is cut off is read
    // only while its tiles are written; the run still fails as a failed load,
    // with the same line.
    void cutPanoramaFailsAsALoad()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QByteArray jpeg = patternJpeg();
        writeFile(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 3));
        const Run r = run({"--cli", "-t", "template.hlvr", "cut.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("the image '"))
                     && lines.last().contains(QStringLiteral("cut.jpg' could not be loaded")),
                 qPrintable(r.err));
    }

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

    // A large photo of busy pixels, seeded, so that its tiles take a while.
    void makeLargePhoto(const QString &name, int seed)
    {
        QImage pixels(6000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                line[x] = qRgb((x * 7 + y * 13 + seed * 50) & 255, (x * y + seed) & 255, (x ^ y ^ seed) & 255);
        }
        QVERIFY(pixels.save(work(name), "JPEG", 90));
    }

    // The kept-files folders of runs in the output folder.
    QStringList keptFolders(const QString &folder) const
    {
        return QDir(work(folder)).entryList({QStringLiteral(".halvora-previous-*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Starts the export of a second photo over the tour of a first and
    // returns once the run has begun to replace files (its kept-files
    // folder is there), or false when it ended before that.
    bool startReplacingRun(QProcess &p, const QStringList &args)
    {
        QFileSystemWatcher watcher({work(QStringLiteral("output"))});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        QSignalSpy finished(&p, &QProcess::finished);
        prepare(p, QString());
        p.start(QStringLiteral(HALVORA_EXECUTABLE), args);
        if (!p.waitForStarted())
            return false;
        while (keptFolders(QStringLiteral("output")).isEmpty()) {
            if (!finished.isEmpty() || !changed.wait(runWaitMs))
                return false;
        }
        return true;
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

    // A project written before version 7 is migrated on the console as in
    // the window: its user data goes to the project, its field of view
    // mode to the project settings, and views without a start or maximum
    // field of view get those of that version. As the window's Generate
    // does, a hotspot without a link type takes the one its address gives,
    // and with it its skin id, and a transition without a start of the zoom
    // after it gets the one the output panel fills in.
    void olderProjectIsMigratedAsInTheWindow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fovMode");
        QTest::addColumn<QString>("startFov");
        QTest::addColumn<QString>("maxFov");
        QTest::addColumn<QString>("skinId");
        QTest::addColumn<QString>("zoomAfterIn");
        QTest::newRow("version-6-is-migrated") << "6.2.1" << "Old Tour" << "1" << "70" << "120" << "ht_info" << "120";
        QTest::newRow("version-7-is-read-as-it-is") << "7.0.7" << "" << "2" << "100" << "140" << "ht_info" << "120";
    }
    void olderProjectIsMigratedAsInTheWindow()
    {
        QFETCH(QString, version);
        QFETCH(QString, title);
        QFETCH(QString, fovMode);
        QFETCH(QString, startFov);
        QFETCH(QString, maxFov);
        QFETCH(QString, skinId);
        QFETCH(QString, zoomAfterIn);
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        writeFile(QStringLiteral("old.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"%1\" rev=\"17000\">\n"
                                 "  <panorama><id>node1</id><input><filename>a.jpg</filename></input>\n"
                                 "    <userdata><title>Old Tour</title><author>Me</author></userdata>\n"
                                 "    <viewingparameter><fov><start></start></fov></viewingparameter>\n"
                                 "    <hotspots><hotspot><type>point</type><id>Point01</id><title>Look</title>"
                                 "</hotspot></hotspots>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename>"
                                 "<fovmode>horizontal</fovmode><transition><zoomfov>20</zoomfov></transition>"
                                 "</htmlcss></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(version)
                      .toUtf8());
        const Run r = run({"--cli", "old.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomElement root = readXml(work(QStringLiteral("output/pano.xml"))).documentElement();
        const QDomElement view = root.firstChildElement(QStringLiteral("view"));
        QCOMPARE(root.firstChildElement(QStringLiteral("projectuserdata")).attribute(QStringLiteral("title")), title);
        QCOMPARE(view.attribute(QStringLiteral("fovmode")), fovMode);
        QCOMPARE(view.firstChildElement(QStringLiteral("start")).attribute(QStringLiteral("fov")), startFov);
        QCOMPARE(view.firstChildElement(QStringLiteral("max")).attribute(QStringLiteral("fov")), maxFov);
        const QDomElement hotspot =
            root.firstChildElement(QStringLiteral("hotspots")).firstChildElement(QStringLiteral("hotspot"));
        QCOMPARE(hotspot.attribute(QStringLiteral("id")), QStringLiteral("Point01"));
        QCOMPARE(hotspot.attribute(QStringLiteral("skinid")), skinId);
        const QDomElement transition = root.firstChildElement(QStringLiteral("transition"));
        QCOMPARE(transition.attribute(QStringLiteral("zoomafterinfov")), zoomAfterIn);
        QCOMPARE(transition.attribute(QStringLiteral("zoomafteroutfov")), QStringLiteral("20"));
    }

    // A panorama of blue at half alpha, straight or premultiplied: composed
    // once over the tiles' black, it comes out as half its blue.
    void halfTransparentPixelsKeepTheirWeight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("imageFormat");
        QTest::newRow("png-straight") << "half.png" << QByteArray("PNG") << int(QImage::Format_ARGB32);
        QTest::newRow("tiff-straight") << "half.tif" << QByteArray("TIFF") << int(QImage::Format_ARGB32);
        QTest::newRow("tiff-premultiplied") << "half.tif" << QByteArray("TIFF")
                                            << int(QImage::Format_ARGB32_Premultiplied);
    }
    void halfTransparentPixelsKeepTheirWeight()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, imageFormat);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QImage pixels(512, 256, QImage::Format_ARGB32);
        pixels.fill(qRgba(0, 0, 255, 128));
        QVERIFY(pixels.convertToFormat(QImage::Format(imageFormat)).save(work(name), format.constData()));
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        int tiles = 0;
        for (const QString &file : filesBelow(QStringLiteral("output/tiles"))) {
            const QImage tile(work(QStringLiteral("output/tiles/") + file));
            if (tile.isNull())
                continue;
            ++tiles;
            const QRgb seen = tile.pixel(tile.width() / 2, tile.height() / 2);
            QVERIFY2(std::abs(qBlue(seen) - 128) <= 8 && qRed(seen) <= 8 && qGreen(seen) <= 8,
                     qPrintable(QStringLiteral("%1 shows %2").arg(file, QColor(seen).name())));
        }
        QVERIFY(tiles >= 6);
    }

    // A cube-faces node whose top face is not square is refused, naming the
    // face and its size, rather than tiled in its own shape.
    void nonSquareCubeFaceIsRefused()
    {
        static const char *const keys[6] = {"front", "right", "back", "left", "top", "bottom"};
        QString input = QStringLiteral("<type>cubefaces</type>");
        for (int i = 0; i < 6; ++i) {
            QImage face(512, i == 4 ? 300 : 512, QImage::Format_RGB32);
            face.fill(qRgb(40 * i, 100, 200));
            const QString name = QStringLiteral("%1.jpg").arg(QLatin1String(keys[i]));
            QVERIFY(face.save(work(name), "JPEG"));
            input += QStringLiteral("<filename%1>%2</filename%1>").arg(QLatin1String(keys[i]), name);
        }
        writeFile(QStringLiteral("cube.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input>%1</input>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(input)
                      .toUtf8());
        const Run r = run({"--cli", "cube.hlvr"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("top cube face"))
                     && lines.last().contains(QStringLiteral("top.jpg")) && lines.last().contains(QStringLiteral("512 x 300")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // A wide-gamut picture: the page's preview picture is converted to sRGB
    // as the tiles are, not left in the input's values.
    void previewIsConvertedLikeTheTiles_data()
    {
        QTest::addColumn<int>("space");
        QTest::newRow("adobe-rgb") << int(QColorSpace::AdobeRgb);
        QTest::newRow("prophoto-rgb") << int(QColorSpace::ProPhotoRgb);
    }
    void previewIsConvertedLikeTheTiles()
    {
        QFETCH(int, space);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QColor raw(120, 200, 60);
        QImage pixels(1024, 512, QImage::Format_RGB32);
        pixels.fill(raw);
        pixels.setColorSpace(QColorSpace(QColorSpace::NamedColorSpace(space)));
        QVERIFY(pixels.save(work(QStringLiteral("wide.jpg")), "JPEG", 95));
        const QColor expected =
            pixels.colorSpace().transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(raw);
        const auto off = [](const QColor &a, const QColor &b) {
            return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        };
        QVERIFY(off(raw, expected) >= 20);
        const Run r = run({"--cli", "-t", "template.hlvr", "wide.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QImage preview(work(QStringLiteral("output/preview.jpg")));
        QVERIFY(!preview.isNull());
        const QColor seen = preview.pixelColor(preview.width() / 2, preview.height() / 2);
        QVERIFY2(off(seen, expected) <= 12,
                 qPrintable(QStringLiteral("preview %1, sRGB %2").arg(seen.name(), expected.name())));
        const QImage tile(work(QStringLiteral("output/tiles/node1/cf_0/l_0/c_0/tile_0.jpg")));
        QVERIFY(!tile.isNull());
        const QColor tileSeen = tile.pixelColor(tile.width() / 2, tile.height() / 2);
        QVERIFY2(off(seen, tileSeen) <= 12, qPrintable(QStringLiteral("preview %1, tile %2").arg(seen.name(), tileSeen.name())));
    }

    // Each refusal says which kind it is, in the one line that names the file.
    void refusalSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(90, 80, 70));
        const auto encoded = [&](const char *format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, format);
            return bytes;
        };
        QByteArray huge = encoded("JPEG");
        const qsizetype sof = huge.indexOf(QByteArray("\xff\xc0", 2));
        for (int i : {5, 7}) {
            huge[sof + i] = char(0xfd); // 65000 = 0xfde8
            huge[sof + i + 1] = char(0xe8);
        }
        const QByteArray png = encoded("PNG");
        const QByteArray tiff = encoded("TIFF");
        QTest::newRow("empty") << "empty.jpg" << QByteArray() << "the file is empty";
        QTest::newRow("cmyk-jpeg") << "print.jpg" << cmykJpeg() << "CMYK JPEG files are not supported";
        QTest::newRow("folder") << "x.jpg" << QByteArray("<folder>") << "is a folder";
        QTest::newRow("not-readable") << "locked.jpg" << encoded("JPEG") << "the file cannot be read";
        QTest::newRow("random-bytes") << "noise.jpg" << QByteArray("\x13\x37 random bytes, no picture at all")
                                      << "is no JPEG file";
        QTest::newRow("png-named-jpg") << "png.jpg" << png << "is a PNG file";
        QTest::newRow("size-claim") << "huge.jpg" << huge << "65000 x 65000";
        QTest::newRow("png-cut-off") << "cut.png" << png.left(png.size() / 2) << "cut off";
        QTest::newRow("tiff-cut-off") << "cut.tif" << tiff.left(tiff.size() / 2) << "cut off";
        QTest::newRow("video") << "walk.mp4" << (QByteArray("\0\0\0\x18", 4) + "ftypmp42" + QByteArray(64, '\0'))
                               << "video";
    }
    void refusalSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        if (bytes == "<folder>")
            QVERIFY(QDir(work()).mkpath(name));
        else
            writeFile(name, bytes);
        if (name == QLatin1String("locked.jpg")) {
            QVERIFY(QFile::setPermissions(work(name), QFileDevice::Permissions()));
            // Permissions do not hold for the superuser.
            if (QFile(work(name)).open(QIODevice::ReadOnly))
                QSKIP("files without read permission are readable here");
        }
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.last().contains(name) && lines.last().contains(why), qPrintable(r.err));
    }

    // An input that is no regular file is refused by its kind before anything
    // opens it: opening a named pipe waits for a writer that never comes, so
    // a run that is not over in a minute has failed.
    void specialFileIsRefused_data()
    {
        QTest::addColumn<QString>("special"); // made as a named pipe unless it names a device
        QTest::addColumn<QString>("project"); // the project file to write, "" for none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("why");
        const QString pipe = QStringLiteral("it is a named pipe, not a regular file");
        QTest::newRow("photo-with-template") << "pipe.jpg" << "" << QStringList{"-t", "template.hlvr", "pipe.jpg"} << pipe;
        QTest::newRow("photo-of-a-project")
            << "FIFO" << "project.hlvr" << QStringList{"project.hlvr"} << pipe;
        QTest::newRow("tiff-photo") << "pipe.tif" << "" << QStringList{"-t", "template.hlvr", "pipe.tif"} << pipe;
        QTest::newRow("template") << "pipe.hlvr" << "" << QStringList{"-t", "pipe.hlvr", "a.jpg"} << pipe;
        QTest::newRow("project") << "pipe.hlvr" << "" << QStringList{"pipe.hlvr"} << pipe;
        QTest::newRow("skin") << "pipe.fhsk" << "skin.hlvr" << QStringList{"-t", "skin.hlvr", "a.jpg"} << pipe;
        QTest::newRow("device-as-photo")
            << "/dev/zero" << "" << QStringList{"-t", "template.hlvr", "/dev/zero"} << "it is a device, not a regular file";
    }
    void specialFileIsRefused()
    {
        QFETCH(QString, special);
        QFETCH(QString, project);
        QFETCH(QStringList, args);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        if (!special.startsWith(QLatin1Char('/'))) {
            QProcess mkfifo;
            mkfifo.start(QStringLiteral("mkfifo"), {work(special)});
            QVERIFY(mkfifo.waitForFinished(10000) && mkfifo.exitCode() == 0);
        } else if (!QFileInfo::exists(special)) {
            QSKIP("no such device here");
        }
        if (project == QLatin1String("project.hlvr"))
            writeFile(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                               "  <panorama><id>node1</id><input><filename>FIFO</filename></input>\n"
                               "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output></panorama>\n"
                               "</halvoraconfig>\n");
        if (project == QLatin1String("skin.hlvr")) {
            writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile>"
                                                    "</htmlcss>")
                                         .arg(work(special)));
            QVERIFY(QFile::rename(work(QStringLiteral("template.hlvr")), work(project)));
        }
        const Run r = runWithin(60000, QStringList{"--cli"} + args);
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QFileInfo(special).fileName()) && lines.last().contains(why),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // Inputs damaged as a fuzzer damages them: each refusal is one line that
    // names the file and what is wrong with it (no codec's lines of its own,
    // no generic "can't be opened!", no blame on the tile writer); a picture
    // whose only fault is in its metadata exports without a word.
    void damagedInputSaysOneLine_data()
    {
        using namespace FuzzMadeInputs;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("why");
        const QImage equirect = pattern(128, 64);
        const QByteArray psd = photoshop(equirect, 1);
        const QByteArray exr = openExr(32, 16);
        QByteArray exrBadAttribute = exr;
        QtTestMovies::put32(exrBadAttribute, 24, 0xffffffffu); // the size of "channels"
        QByteArray tiffNoDirectory = encoded(equirect, "TIFF");
        QtTestMovies::put32(tiffNoDirectory, 4, 0); // little-endian alike
        const QByteArray movie = cubeMovie();
        const QByteArray brokenXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF></x:xmpmeta>";
        QTest::newRow("photoshop-cut-in-header") << "cut.psd" << psd.left(20) << 1 << "cut off after 20 bytes";
        QTest::newRow("openexr-cut-in-header") << "cut.exr" << exr.left(30) << 1 << "cut off after 30 bytes";
        QTest::newRow("openexr-attribute-size") << "bad.exr" << exrBadAttribute << 1 << "OpenEXR header is damaged";
        QTest::newRow("tiff-without-directory") << "bad.tif" << tiffNoDirectory << 1 << "TIFF file is damaged";
        QTest::newRow("jpeg-with-broken-xmp") << "xmp.jpg" << withXmp(encoded(equirect, "JPEG"), brokenXmp) << 0
                                              << QString();
        QTest::newRow("quicktime-cut") << "cut.mov" << movie.left(movie.size() / 2) << 1 << "The movie is damaged";
        // Faces that are not square would be tiled in their own shape under
        // the cube's square levels.
        QTest::newRow("quicktime-wide-faces") << "wide.mov" << cubeMovie(QSize(1100, 300)) << 1 << "1100 x 300 pixels";
        QTest::newRow("quicktime-tall-faces") << "tall.mov" << cubeMovie(QSize(300, 1100)) << 1 << "300 x 1100 pixels";
        QByteArray kro = QByteArray("KRO\x01", 4) + QtTestMovies::be32(4) + QtTestMovies::be32(2)
                         + QByteArray("\0\0\0\x08\0\0\0\x02", 8) + QByteArray(16, '\x40');
        QTest::newRow("kro-cut-in-header") << "cut.kro" << kro.left(12) << 1 << "cut off after 12 bytes";
        QTest::newRow("kro-two-channels") << "two.kro" << kro << 1 << "neither three nor four channels";
        // A line break in a file name is no second line.
        QTest::newRow("name-with-line-break") << "two\nlines.jpg" << QByteArray() << 1 << "the file is empty";
    }
    void damagedInputSaysOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        writeFile(name, bytes);
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        const QStringList lines = stderrLines(r);
        if (why.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(r.err));
            return;
        }
        const QString shown = QString(name).replace(QLatin1Char('\n'), QLatin1Char('?'));
        QVERIFY2(lines.size() == 1 && lines.first().contains(shown) && lines.first().contains(why), qPrintable(r.err));
        QVERIFY2(!lines.first().contains(QLatin1String("can't be opened!"))
                     && !lines.first().contains(QLatin1String("Could not write")),
                 qPrintable(r.err));
        // Refused before anything is written.
        QVERIFY(exitCode == 0 || !QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // A JPEG whose entropy data the codec reports as damaged still exports,
    // but standard error names the file and the codec's reason.
    void damagedJpegDataIsWarnedAbout()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QByteArray jpeg = patternJpeg();
        // A restart marker the file never announced, in the middle of its scan.
        const qsizetype middle = jpeg.indexOf(QByteArray("\xff\xda", 2)) + (jpeg.size() - jpeg.indexOf(QByteArray("\xff\xda", 2))) / 2;
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        writeFile(QStringLiteral("damaged.jpg"), jpeg);
        const Run r = run({"--cli", "-t", "template.hlvr", "damaged.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("damaged.jpg")) && r.err.contains(QStringLiteral("damaged data"))
                     && r.err.contains(QStringLiteral("Corrupt JPEG data")),
                 qPrintable(r.err));
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // The same of a JPEG of that size.
    static QByteArray damagedJpeg(const QSize &size)
    {
        QByteArray jpeg = patternJpeg(size);
        const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const qsizetype middle = scan + (jpeg.size() - scan) / 2;
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        return jpeg;
    }

    // Every road that decodes a node's file says the damage once, whichever
    // node of a tour it is: the start node (loaded, for the preview too),
    // a node whose faces are rendered straight from the file while its
    // tiles are written, one loaded whole whose faces are held.
    void damagedJpegDataIsWarnedAboutOnEveryRoad_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("nodes");
        const QSize wide(1024, 512);
        QTest::newRow("single-node") << QStringList{"damaged.jpg"} << "damaged.jpg" << wide << 1;
        QTest::newRow("start-node-of-tour") << QStringList{"damaged.jpg", "good.jpg"} << "damaged.jpg" << wide << 2;
        QTest::newRow("second-node-streamed") << QStringList{"good.jpg", "damaged.jpg"} << "damaged.jpg" << wide << 2;
        QTest::newRow("third-node-streamed") << QStringList{"good.jpg", "other.jpg", "damaged.jpg"} << "damaged.jpg"
                                             << wide << 3;
        // Not 2:1: loaded whole, its faces held.
        QTest::newRow("second-node-held") << QStringList{"good.jpg", "damaged.jpg"} << "damaged.jpg"
                                          << QSize(1024, 400) << 2;
        // A face of a cube-face set other than the first.
        QTest::newRow("face-of-a-cube") << QStringList{"good.jpg", "room_0.jpg", "room_1.jpg", "room_2.jpg",
                                                       "room_3.jpg", "room_4.jpg", "room_5.jpg"}
                                        << "room_3.jpg" << QSize(256, 256) << 2;
    }
    void damagedJpegDataIsWarnedAboutOnEveryRoad()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, damaged);
        QFETCH(QSize, size);
        QFETCH(int, nodes);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        for (const QString &input : std::as_const(inputs))
            writeFile(input, patternJpeg(size));
        writeFile(damaged, damagedJpeg(size));
        makeImage(QStringLiteral("good.jpg"), qRgb(90, 100, 110));
        makeImage(QStringLiteral("other.jpg"), qRgb(10, 100, 210));
        const Run r = run(QStringList{"--cli", "--createtour", "-t", "template.hlvr"} + inputs);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("has damaged data")), 1);
        const QStringList lines = stderrLines(r);
        const auto said = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
            return line.contains(QStringLiteral("has damaged data"));
        });
        QVERIFY2(said->contains(damaged) && said->contains(QStringLiteral("Corrupt JPEG data")), qPrintable(r.err));
        // Every node is exported (a single one is no tour).
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
        if (nodes > 1)
            QCOMPARE(readXml(work(QStringLiteral("output/pano.xml")))
                         .documentElement()
                         .elementsByTagName(QStringLiteral("panorama"))
                         .size(),
                     nodes);
    }

    // Six cube-face files of one set given to the tour road make one node
    // of that cube, as when they are dropped on the window.
    void faceSetBecomesOneNode()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QList<QRgb> colours = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220),
                                     qRgb(220, 220, 30), qRgb(30, 220, 220), qRgb(220, 30, 220)};
        QStringList args{"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr"};
        for (int i = 0; i < 6; ++i) {
            QImage face(256, 256, QImage::Format_RGB32);
            face.fill(colours.at(i));
            const QString name = QStringLiteral("room_%1.jpg").arg(i);
            QVERIFY(face.save(work(name), "JPEG", 95));
            args << name;
        }
        makeImage(QStringLiteral("hall.jpg"), qRgb(128, 128, 128));
        args << QStringLiteral("hall.jpg");
        const Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(inputFileNames(readXml(work(QStringLiteral("tour.hlvr")))), (QStringList{"room_0.jpg", "hall.jpg"}));
        const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
        QCOMPARE(config.documentElement().elementsByTagName(QStringLiteral("panorama")).size(), 2);
        // The cube's faces, read back from their tiles, are the six colours.
        QList<QRgb> seen;
        for (const QString &file : filesBelow(QStringLiteral("output/tiles"))) {
            if (!file.endsWith(QStringLiteral("l_0/c_0/tile_0.jpg")))
                continue;
            const QImage tile(work(QStringLiteral("output/tiles/") + file));
            const QRgb c = tile.pixel(tile.width() / 2, tile.height() / 2);
            for (QRgb colour : colours)
                if (std::abs(qRed(c) - qRed(colour)) < 24 && std::abs(qGreen(c) - qGreen(colour)) < 24
                    && std::abs(qBlue(c) - qBlue(colour)) < 24 && !seen.contains(colour))
                    seen.append(colour);
        }
        QCOMPARE(seen.size(), 6);
    }

    // The colour every tile of the output shows in its middle, or an
    // invalid colour when the tiles do not all show one (or there are none).
    QColor tileColour(const QString &folder) const
    {
        QColor seen;
        int tiles = 0;
        for (const QString &file : filesBelow(folder)) {
            if (!file.endsWith(QLatin1String(".jpg")))
                continue;
            ++tiles;
            const QImage tile(work(folder + QLatin1Char('/') + file));
            const QColor c = tile.pixelColor(tile.width() / 2, tile.height() / 2);
            if (!seen.isValid())
                seen = c;
            else if (std::abs(c.red() - seen.red()) > 24 || std::abs(c.green() - seen.green()) > 24
                     || std::abs(c.blue() - seen.blue()) > 24)
                return QColor();
        }
        return tiles ? seen : QColor();
    }

    static bool near(const QColor &a, QRgb b)
    {
        return a.isValid() && std::abs(a.red() - qRed(b)) < 24 && std::abs(a.green() - qGreen(b)) < 24
               && std::abs(a.blue() - qBlue(b)) < 24;
    }

    void setFileTimes(const QString &folder, const QDateTime &time)
    {
        for (const QString &file : filesBelow(folder)) {
            QFile f(work(folder + QLatin1Char('/') + file));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
    }

    // Whether any file below the folder is newer than the time.
    bool anyNewerThan(const QString &folder, const QDateTime &time) const
    {
        for (const QString &file : filesBelow(folder))
            if (QFileInfo(work(folder + QLatin1Char('/') + file)).lastModified() > time.addSecs(1))
                return true;
        return false;
    }

    // Every tile is its photo's own: a photo swapped for another whose file
    // time is older than the tiles (a copy that keeps times, an unpacked
    // archive), or another photo exported into the same folder, rebuilds
    // them; an unchanged photo keeps them untouched, and an output written
    // before tiles carried their record is rebuilt once.
    void tilesAreTheirPhotos_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same-name-other-photo-older-time") << "swap-older";
        QTest::newRow("other-photo-into-the-same-folder") << "other-input";
        QTest::newRow("unchanged-photo-keeps-its-tiles") << "unchanged";
        QTest::newRow("output-without-record-is-rebuilt-once") << "no-record";
    }
    void tilesAreTheirPhotos()
    {
        QFETCH(QString, second);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QRgb red = qRgb(220, 30, 30);
        const QRgb green = qRgb(30, 200, 30);
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        // Photos as old as copies from a card that keep their times.
        const auto makeOldPhoto = [&](const QString &name, QRgb colour) {
            makeImage(name, colour);
            QFile photo(work(name));
            QVERIFY(photo.open(QIODevice::ReadWrite));
            QVERIFY(photo.setFileTime(old.addDays(-1), QFileDevice::FileModificationTime));
        };
        makeOldPhoto(QStringLiteral("a.jpg"), red);
        Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(near(tileColour(QStringLiteral("output/tiles")), red));
        setFileTimes(QStringLiteral("output/tiles"), old);

        QString input = QStringLiteral("a.jpg");
        QRgb expected = red;
        if (second == QLatin1String("swap-older") || second == QLatin1String("other-input")) {
            // Older than the tiles, and as old as the first photo.
            input = second == QLatin1String("swap-older") ? QStringLiteral("a.jpg") : QStringLiteral("b.jpg");
            makeOldPhoto(input, green);
            expected = green;
        } else if (second == QLatin1String("no-record")) {
            QDirIterator it(work(QStringLiteral("output/tiles")), {QStringLiteral("*.record")},
                            QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            int records = 0;
            while (it.hasNext()) {
                QVERIFY(QFile::remove(it.next()));
                ++records;
            }
            QCOMPARE(records, 1);
        }
        r = run({"--cli", "-t", "template.hlvr", input});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(near(tileColour(QStringLiteral("output/tiles")), expected));
        QCOMPARE(anyNewerThan(QStringLiteral("output/tiles"), old), second != QLatin1String("unchanged"));
        if (second != QLatin1String("no-record"))
            return;
        // Once rebuilt, the set is kept again.
        setFileTimes(QStringLiteral("output/tiles"), old);
        r = run({"--cli", "-t", "template.hlvr", input});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!anyNewerThan(QStringLiteral("output/tiles"), old));
    }

    // Five of a cube's six face files: the run is refused naming the face
    // that is missing, as the project road names a missing file, instead of
    // five nodes each read as a panorama of its own; square photos that are
    // no set still export.
    void incompleteFaceSetIsRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("missing"); // empty: exported
        QTest::newRow("named-faces-without-down") << QStringList{"room_ft", "room_rt", "room_bk", "room_lf", "room_up"}
                                                  << "room_dn.jpg";
        QTest::newRow("numbered-faces-without-the-last") << QStringList{"room_0", "room_1", "room_2", "room_3", "room_4"}
                                                         << "room_5.jpg";
        QTest::newRow("square-photos-of-no-set") << QStringList{"square", "other"} << "";
    }
    void incompleteFaceSetIsRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, missing);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QStringList args{"--cli", "--createtour", "-t", "template.hlvr"};
        for (const QString &name : names) {
            QImage face(128, 128, QImage::Format_RGB32);
            face.fill(qRgb(30, 120, 200));
            QVERIFY(face.save(work(name + QStringLiteral(".jpg")), "JPEG"));
            args << name + QStringLiteral(".jpg");
        }
        const Run r = run(args);
        if (missing.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.first().count(QStringLiteral("a cube face is missing")) == 1
                     && lines.first().contains(QStringLiteral("File '%1' does not exist!").arg(work(missing))),
                 qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
    }

    // Tiles that cannot be written (their folder is a file) are said in one
    // clause with their count, not in a sentence for each tile.
    void unwritableTilesAreSaidOnce()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename>"
                                                "<leveltilesize>64</leveltilesize></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        QVERIFY(QDir(work()).mkpath(QStringLiteral("output")));
        writeFile(QStringLiteral("output/tiles"), "a file where the tiles' folder goes");
        const Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        const QString line = lines.last();
        QVERIFY2(line.count(QStringLiteral("Could not write")) == 1
                     && QRegularExpression(QStringLiteral("Could not write \\d+ tile files, the first ")).match(line).hasMatch(),
                 qPrintable(r.err));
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

    void setFileTime(const QString &name, const QDateTime &time)
    {
        QFile file(work(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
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
            const SkinSPtr skin = SkinTest::newSkin();
            auto picture = SkinTest::add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage,
                                                               QStringLiteral("thumbnail_image"));
            picture->width = 64;
            picture->height = 32;
            picture->nodeImageNodeId = QStringLiteral("{node1}");
            picture->nodeImageThumbnailType = 7;
            SkinZipArchive archive;
            archive.addFile(skin->toXml(nullptr), QString::fromLatin1(SkinFileTexts::documentEntry));
            QCOMPARE(archive.write(work(QStringLiteral("thumbs.fhsk"))), 0);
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
        const QString text = QStringLiteral("is %1 x %2 pixels, not exactly 2:1: it is shown as a cylinder, not as a "
                                            "full sphere (at 512 x 256 pixels it would be one)");
        QTest::newRow("a-row-short") << QSize(512, 255) << text.arg(512).arg(255);
        QTest::newRow("a-column-short") << QSize(511, 256) << text.arg(511).arg(256);
        QTest::newRow("exactly-2-to-1") << QSize(512, 256) << QString();
        QTest::newRow("a-cylinder-of-its-own") << QSize(512, 200) << QString();
    }
    void nearlyTwoToOneIsSaid()
    {
        QFETCH(QSize, size);
        QFETCH(QString, said);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makePatternPicture(QStringLiteral("room.jpg"), size, 1, QDateTime::currentDateTime());
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        if (said.isEmpty()) {
            QVERIFY2(!r.err.contains(QStringLiteral("not exactly 2:1")), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.err.contains(said) && r.err.contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("not exactly 2:1")), 1);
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
            const SkinSPtr skin = SkinTest::newSkin();
            auto picture = SkinTest::add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage,
                                                               QStringLiteral("thumbnail_image"));
            picture->width = 64;
            picture->height = 32;
            picture->nodeImageNodeId = QStringLiteral("{node1}");
            picture->nodeImageThumbnailType = 7;
            SkinZipArchive archive;
            archive.addFile(skin->toXml(nullptr), QString::fromLatin1(SkinFileTexts::documentEntry));
            QCOMPARE(archive.write(work(QStringLiteral("thumbs.fhsk"))), 0);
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

QTEST_GUILESS_MAIN(tst_Console)
#include "tst_console.moc"
