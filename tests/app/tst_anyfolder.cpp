// A tour in any folder: the console's roads run on projects, photos and
// outputs whose folders and names carry accented Latin, CJK, an emoji,
// spaces, '#', '%', ''' and '&', under a UTF-8 locale and under the bare C
// locale, and what they write is checked by its content.
#include <QDirIterator>
#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

// Two levels deep, so the accented and CJK folder is a parent of the project folder as well as
// part of every absolute path.
const char projectFolder[] = "Büro Tour 日本/proj 2";
// Plain text here. outputs() escapes it for XML, while checkOutputs() uses it raw to find the
// folder on disk.
const char outputFolder[] = "Ausgabe #1 50% & 'x'";
// The order matters: it numbers the nodes of the stored project, and the saved tour is compared
// with this list entry by entry.
const QStringList photos{QStringLiteral("Küche 台所.jpg"), QStringLiteral("Garten 🌳.jpg"),
                         QStringLiteral("Flur #2 50% & 'a'.jpg")};

// A file that can't be opened gives an empty document, whose root element is null; callers test
// for that instead of an error code.
QDomDocument readXml(const QString &path)
{
    QDomDocument doc;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        doc.setContent(&f);
    return doc;
}

// Paths are relative to the folder and sorted, so callers can match prefixes such as "tiles/" and
// failure messages read the same each time. A folder that doesn't exist gives an empty list.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// Each row gets a fresh sandbox from init(), writes a project or template into work(), starts the
// program there through run() and judges the result by exit code, error text and the files left
// behind.
class tst_AnyFolder : public QObject
{
    Q_OBJECT

    struct Run
    {
        // -1 stands for a program that didn't start or didn't finish in time, -2 for one that
        // crashed; other values are the program's own exit code.
        int exitCode = -1;
        QString err;
    };

    // Replaced for every row; resetting it deletes the previous temporary folder with all its
    // contents.
    QScopedPointer<QTemporaryDir> m_sandbox;

    // With no name this is the project folder itself, without a trailing slash.
    QString work(const QString &name = QString()) const
    {
        const QString base = m_sandbox->path() + QStringLiteral("/work/") + QString::fromUtf8(projectFolder);
        return name.isEmpty() ? base : base + QLatin1Char('/') + name;
    }

    Run run(const QString &locale, const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = m_sandbox->path();
        // Home, configuration and temporary files are pointed into the sandbox, so the user's own
        // settings don't affect the result and rows don't affect each other.
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        // keys() returns a copy, so removing entries inside the loop is fine. The loop also drops
        // an inherited LC_ALL, so the row's locale has to be inserted after it.
        for (const QString &name : env.keys())
            if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
                env.remove(name);
        env.insert(QStringLiteral("LC_ALL"), locale);
        // Without a display or platform setting the program has to do its work with no window
        // system to connect to.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        p.setProcessEnvironment(env);
        // Relative arguments, such as the template and photo names, resolve against this folder.
        p.setWorkingDirectory(work());
        p.start(program, args);
        Run r;
        // Three minutes. On a timeout the process is killed and waited for, so it's gone before
        // its QProcess is destroyed.
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        // exitCode() means nothing after a crash, so a crash is mapped to -2 and can't pass for a
        // 0 or a 1.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The picture is twice as wide as high, and the seed shifts red and blue so the photos differ.
    // Values wrap at 256: x = 51 with seed 40 gives 295, stored as 39.
    void makePhoto(const QString &name, int seed)
    {
        QImage pixels(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 5 + seed) & 255, (x * 7 + y * 13) & 255, (y * 3 + seed) & 255));
        QVERIFY(pixels.save(work(name), "JPEG"));
    }

    // Creates the parent folder if needed and replaces an existing file. The file closes on
    // return, so the bytes are on disk before a program is started.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(work(name)).absolutePath());
        QFile f(work(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // The outputs every row writes: a web tour and one image per node.
    static QString outputs()
    {
        // The '&' must become "&amp;" or the project wouldn't be well-formed XML. The "$n" below
        // is left for the program to fill in per node.
        const QString out = QString::fromUtf8(outputFolder).toHtmlEscaped();
        return QStringLiteral("<htmlcss><filename>%1/pano.xml</filename></htmlcss>"
                              "<thumb><type>equirectangular</type><width>128</width>"
                              "<filename>%1/bilder/$n.jpg</filename></thumb>")
            .arg(out);
    }

    void writeProject(const QString &name, const QString &body)
    {
        writeFile(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n%1\n</halvoraconfig>\n")
                            .arg(body)
                            .toUtf8());
    }

    // The web tour of the given node count and its images, by content.
    void checkOutputs(int nodes)
    {
        const QString out = work(QString::fromUtf8(outputFolder));
        // Listed once up front, for the checks below and for the failure messages, which show what
        // was really written.
        const QStringList files = filesBelow(out);
        const QDomDocument config = readXml(out + QStringLiteral("/pano.xml"));
        const QDomElement root = config.documentElement();
        QVERIFY2(!root.isNull(), qPrintable(files.join(QLatin1Char('\n'))));
        // The root's tag name and the panorama count are checked only for several nodes; a single
        // one needs just a readable root.
        if (nodes > 1) {
            QCOMPARE(root.tagName(), QStringLiteral("tour"));
            QCOMPARE(root.elementsByTagName(QStringLiteral("panorama")).size(), nodes);
        }
        QFile page(out + QStringLiteral("/index.html"));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(files.join(QLatin1Char('\n'))));
        QVERIFY(page.readAll().contains("halvora_player.js"));
        int tiles = 0;
        // Each tile must decode as an image, not merely exist. Six per node is the minimum, so
        // three photos need at least 18.
        for (const QString &file : files) {
            if (!file.startsWith(QLatin1String("tiles/")) || !file.endsWith(QLatin1String(".jpg")))
                continue;
            ++tiles;
            QVERIFY2(!QImage(out + QLatin1Char('/') + file).isNull(), qPrintable(file));
        }
        QVERIFY2(tiles >= 6 * nodes, qPrintable(files.join(QLatin1Char('\n'))));
        // One image per node, each of the output's size.
        const QStringList images = filesBelow(out + QStringLiteral("/bilder"));
        QCOMPARE(images.size(), nodes);
        // Only the width of 128 is asked for in outputs(); the height of 64 follows from the 2:1
        // shape.
        for (const QString &image : images)
            QVERIFY2(QImage(out + QStringLiteral("/bilder/") + image).size() == QSize(128, 64), qPrintable(image));
        // No such name may remain anywhere in the output. Hidden files are in the list too, so one
        // with a leading dot is caught.
        for (const QString &file : files)
            QVERIFY2(!file.contains(QLatin1String(".halvora-previous-")), qPrintable(file));
    }

private slots:
    // Qt Test calls this before every data row. The project folder must exist before the photos
    // are saved into it.
    void init()
    {
        m_sandbox.reset(new QTemporaryDir);
        QVERIFY(m_sandbox->isValid());
        for (const char *sub : {"home", "config", "tmp"})
            QVERIFY(QDir(m_sandbox->path()).mkpath(QString::fromLatin1(sub)));
        QVERIFY(QDir().mkpath(work()));
        for (int i = 0; i < photos.size(); ++i)
            makePhoto(photos.at(i), i * 40);
    }

    void roads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("road");
        // Two locales times three roads give six rows, named like "createtour-from-photos C".
        for (const char *locale : {"C.UTF-8", "C"})
            for (const char *road : {"export-stored-project", "createtour-from-photos", "photo-with-template"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(road), QLatin1String(locale))))
                    << QString::fromLatin1(locale) << QString::fromLatin1(road);
    }
    void roads()
    {
        QFETCH(QString, locale);
        QFETCH(QString, road);
        const QString program = QStringLiteral(HALVORA_EXECUTABLE);
        if (road == QLatin1String("export-stored-project")) {
            QString nodes;
            // The two names go in through one arg() call, which fills both places in a single
            // pass, so a '%' inside a file name isn't taken for a placeholder. File names are bare
            // because the photos lie beside the project.
            for (int i = 0; i < photos.size(); ++i)
                nodes += QStringLiteral("<panorama><id>node%1</id><input><type>auto</type><filename>%2</filename>"
                                        "</input><userdata><title>%3</title></userdata></panorama>")
                             .arg(i + 1)
                             .arg(photos.at(i).toHtmlEscaped(), QFileInfo(photos.at(i)).completeBaseName().toHtmlEscaped());
            writeProject(QStringLiteral("tour.hlvr"),
                         QStringLiteral("<tour>%2</tour><panorama><id>master</id><output>%1</output></panorama>")
                             .arg(outputs(), nodes));
            const Run r = run(locale, program, {"--cli", work(QStringLiteral("tour.hlvr"))});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            checkOutputs(int(photos.size()));
        } else if (road == QLatin1String("createtour-from-photos")) {
            // The template's input names no file; the photos come from the command line, and the
            // template supplies the outputs.
            writeProject(QStringLiteral("Vorlage 模板.hlvr"),
                         QStringLiteral("<panorama><id>node1</id><input><type>auto</type></input>"
                                        "<userdata><title>Template</title></userdata><output>%1</output></panorama>")
                             .arg(outputs()));
            const Run r = run(locale, program,
                              QStringList{"--cli", "--createtour", "--createprojectfile", "-t", "Vorlage 模板.hlvr"}
                                  + photos);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // The saved project names every photo by its own name.
            const QDomDocument tour = readXml(work(QStringLiteral("tour.hlvr")));
            QStringList inputs;
            const QDomNodeList elements = tour.elementsByTagName(QStringLiteral("input"));
            // Inputs without a file name are skipped. The comparison then demands the same names
            // in the same order, with none missing or doubled.
            for (int i = 0; i < elements.size(); ++i) {
                const QString name = elements.at(i).firstChildElement(QStringLiteral("filename")).text();
                if (!name.isEmpty())
                    inputs.append(name);
            }
            QCOMPARE(inputs, photos);
            checkOutputs(int(photos.size()));
        } else {
            writeProject(QStringLiteral("Vorlage 模板.hlvr"),
                         QStringLiteral("<panorama><id>node1</id><input><type>auto</type></input>"
                                        "<userdata><title>Template</title></userdata><output>%1</output></panorama>")
                             .arg(outputs()));
            // One photo without the tour options makes a single node, hence checkOutputs(1).
            const Run r = run(locale, program, {"--cli", "-t", "Vorlage 模板.hlvr", photos.first()});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            checkOutputs(1);
        }
    }

    // A photo whose name is no UTF-8 (an old archive unpacked here) is
    // refused by its bytes, under either locale: no crash, no silent skip.
    void nameThatIsNoUtf8IsRefused_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8");
        QTest::newRow("C") << QStringLiteral("C");
    }
    // No such photo is created; the refusal has to come from the argument alone.
    void nameThatIsNoUtf8IsRefused()
    {
        QFETCH(QString, locale);
        writeProject(QStringLiteral("Vorlage 模板.hlvr"),
                     QStringLiteral("<panorama><id>node1</id><input><type>auto</type></input>"
                                    "<output>%1</output></panorama>")
                         .arg(outputs()));
        // The argument is passed as bytes: a shell's printf makes them.
        const Run r = run(locale, QStringLiteral("/bin/sh"),
                          {"-c", "exec \"$0\" --cli -t 'Vorlage 模板.hlvr' \"$(printf 'K\\374che.jpg')\"",
                           QStringLiteral(HALVORA_EXECUTABLE)});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("the name 'K\\xfcche.jpg' is not valid UTF-8")), qPrintable(r.err));
        // The refusal must come before any output is started, so not even the folder may exist.
        QVERIFY(!QFileInfo::exists(work(QString::fromUtf8(outputFolder))));
    }
};

// A guiless main is enough because QImage needs no GUI application. The moc include follows
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_AnyFolder)
#include "tst_anyfolder.moc"
