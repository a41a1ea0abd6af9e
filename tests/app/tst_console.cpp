#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QtTest>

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

    Run run(const QStringList &args)
    {
        QProcess p;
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
        p.setWorkingDirectory(work());
        p.start(QStringLiteral(HALVORA_EXECUTABLE), args);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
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

    void writeTemplate(const QString &name = QStringLiteral("template.hlvr"), const QString &inputType = "auto")
    {
        writeFile(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                       "  <panorama><id>node1</id><input><type>%1</type></input>\n"
                                       "    <userdata><title>Template</title></userdata>\n"
                                       "    <output><htmlcss><filename></filename></htmlcss></output>\n"
                                       "  </panorama>\n</halvoraconfig>\n")
                            .arg(inputType)
                            .toUtf8());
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

    void nothingToExport_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no-inputs") << QStringList{"--cli"};
        QTest::newRow("images-without-template") << QStringList{"--cli", "a.jpg", "b.jpg"};
        QTest::newRow("tour-without-template") << QStringList{"--cli", "--createtour", "--createprojectfile",
                                                              "a.jpg", "b.jpg"};
        QTest::newRow("ignored-window-options") << QStringList{"--cli", "--nows", "--foreground", "-x"};
    }
    void nothingToExport()
    {
        QFETCH(QStringList, args);
        makeImage(QStringLiteral("a.jpg"), qRgb(200, 0, 0));
        makeImage(QStringLiteral("b.jpg"), qRgb(0, 200, 0));
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(QDir(work()).entryList(QDir::Files, QDir::Name), (QStringList{"a.jpg", "b.jpg"}));
    }

    void oneImageWithTemplate()
    {
        writeTemplate(QStringLiteral("template.hlvr"), QStringLiteral("unknown"));
        QDir(work()).mkpath(QStringLiteral("shots"));
        makeImage(QStringLiteral("shots/room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "--CreateProjectFile", "-t", "template.hlvr", "shots/room.jpg"});
        QCOMPARE(r.exitCode, 0);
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

    void oneImageWithoutSaving()
    {
        writeTemplate();
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 0);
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
        QCOMPARE(r.exitCode, 0);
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
        QCOMPARE(r.exitCode, 0);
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
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(inputFileNames(readXml(work(QStringLiteral("tour.hlvr")))),
                 (QStringList{"a.jpg", "b.jpg", "a.jpg"}));
    }

    void brokenProjectBesideGoodOne()
    {
        writeFile(QStringLiteral("broken.hlvr"), "<halvoraconfig><panorama>");
        writeTemplate(QStringLiteral("good.hlvr"));
        const Run r = run({"--cli", "broken.hlvr", "good.hlvr"});
        QVERIFY2(r.exitCode != 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("broken.hlvr")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("good.hlvr")), qPrintable(r.err));
    }

    void debugLog()
    {
        writeTemplate();
        const Run r = run({"--cli", "--Debug", "-t", "template.hlvr"});
        QCOMPARE(r.exitCode, 0);
        QFile log(work(QStringLiteral("halvora.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.startsWith(QStringLiteral("Debug: ")), qPrintable(text));
        // What was said before the option was read stays out of the log.
        QVERIFY2(!text.contains(QStringLiteral("--Debug")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Debug: arg \"-t\"")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(tst_Console)
#include "tst_console.moc"
