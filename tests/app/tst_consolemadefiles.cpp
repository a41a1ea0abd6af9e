#include "consoletestsupport.h"

namespace {

// The lines of a text file that carry the time it was written.
const QRegularExpression &creationLine()
{
    static const QRegularExpression line(
        QStringLiteral("^(\\s*<!--.*created .*-->|// Generated .*|\\s*\"created\": .*)$"),
        QRegularExpression::MultilineOption);
    return line;
}

// A file's bytes with its times left out: a text without the lines of its
// creation time, a package as its entries' names and contents, a picture
// (whose metadata carry the time it was written) as its pixels, a record
// kept beside one without the digest of its bytes.
QByteArray withoutTimes(const QString &path)
{
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".png"))) {
        const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
        return QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
    }
    if (path.endsWith(QLatin1String(".jpg.record")) || path.endsWith(QLatin1String(".png.record"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<unreadable>");
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeIf([](const QByteArray &line) { return line.startsWith("output "); });
        return lines.join('\n');
    }
    if (path.endsWith(QLatin1String(".zip"))) {
        SkinZipArchive archive;
        if (archive.read(path) != SkinZipArchive::Ok)
            return QByteArrayLiteral("<unreadable package>");
        QByteArray entries;
        for (const SkinZipEntry *entry : std::as_const(archive.entries))
            entries += entry->name.toUtf8() + '\n'
                       + QString::fromUtf8(entry->data).remove(creationLine()).toUtf8() + '\n';
        return entries;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    const QByteArray bytes = file.readAll();
    static const QStringList texts{QStringLiteral("xml"), QStringLiteral("js"), QStringLiteral("json"),
                                   QStringLiteral("html")};
    if (!texts.contains(QFileInfo(path).suffix()))
        return bytes;
    // The page's cache-busting token digests the pictures, times and all.
    static const QRegularExpression token(QStringLiteral("ts=[0-9a-f]{12}"));
    return QString::fromUtf8(bytes).remove(creationLine()).replace(token, QStringLiteral("ts=")).toUtf8();
}

} // namespace

// What a run leaves of the files an earlier run made: every file the new
// run's settings do not make goes, with the folders it leaves empty, and
// what stays is what a clean run of the same settings writes.
class tst_ConsoleMadeFiles : public ConsoleTest
{
    Q_OBJECT

private slots:
    void init() { setUpTest(); }

    // Each setting that changes which files a node has, switched one way
    // and back, the photo replaced each time: the output is, file for file
    // (hidden ones too) and folder for folder, a clean run's of the
    // settings it was last run with.
    void switchedSettingLeavesACleanRunsFiles_data()
    {
        QTest::addColumn<QString>("first");  // the output's settings, %F its folder
        QTest::addColumn<QString>("second");
        const QString faces = QStringLiteral("<leveltileenabled>0</leveltileenabled>");
        QTest::newRow("tiles-and-single-resolution-faces") << QString() << faces;
        QTest::newRow("automatic-and-three-levels")
            << QString()
            << "<leveltile><width>256</width></leveltile><leveltile><width>128</width></leveltile>"
               "<leveltile><width>64</width></leveltile>";
        QTest::newRow("preview-strip-on-and-off") << QString() << "<preview>none</preview>";
        QTest::newRow("preview-faces-on-and-off") << faces << faces + "<preview>none</preview>";
        QTest::newRow("smaller-faces-and-none")
            << faces
            << faces + "<resize><screensize>800</screensize><tilesize>64</tilesize>"
                       "<cubefilename>images/$n_s$x.jpg</cubefilename></resize>";
        QTest::newRow("cube-face-quality-own-and-the-output's")
            << faces << faces + "<facequality><front>40</front><top>30</top></facequality>";
        QTest::newRow("thumbnails-and-none") << QString() << "<skinfile>%S</skinfile>";
        QTest::newRow("page-and-package")
            << QString() << "<html><filename>%F/tour.zip</filename><template>%P</template></html>";
    }

    void switchedSettingLeavesACleanRunsFiles()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(writeNodeImageSkin(work(QStringLiteral("thumbs.fhsk"))));
        writeFile(QStringLiteral("package.fht"),
                  "<?fhs document.zipoutput(\"index.html\"); document.createfile(\"about.txt\", \"A tour\"); ?>\n"
                  "<html><body>Tour</body></html>\n");
        int seed = 0;
        for (const QString &settings : {first, second, first}) {
            makePhoto(++seed);
            writeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), settings);
            const Run r = run({"--cli", "tour.hlvr"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            sameAsCleanRun(settings, QStringLiteral("run %1").arg(seed));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // No folder is left empty, however the run ends: one with fewer levels
    // that counts, one rolled back when the disk fills up, and the one that
    // puts back what a killed run left. Each leaves the folders of a clean
    // run of the tour that stands.
    void noFolderIsLeftEmpty_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("fewer-levels") << "fewer-levels";
        QTest::newRow("rolled-back-on-a-full-disk") << "full-disk";
        QTest::newRow("killed-and-put-back-by-the-next") << "killed";
    }

    void noFolderIsLeftEmpty()
    {
        QFETCH(QString, end);
        writeProject(QStringLiteral("tour.hlvr"), QStringLiteral("output"), QString());
        const QStringList args{"--cli", "tour.hlvr"};
        if (end == QLatin1String("fewer-levels")) {
            // More levels first, then the small photo's.
            makePhoto(1, QSize(1024, 512));
            Run r = run(args);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            makePhoto(1);
            r = run(args);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        } else {
            makePhoto(1);
            Run r = run(args);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // A photo of more levels, whose run does not count; then the
            // first one back as it was, time and all.
            QFile photo(work(QStringLiteral("room.jpg")));
            QVERIFY(photo.open(QIODevice::ReadOnly));
            const QByteArray firstPhoto = photo.readAll();
            photo.close();
            const QDateTime firstTime = QFileInfo(photo).lastModified();
            const auto putBackFirstPhoto = [&] {
                writeFile(QStringLiteral("room.jpg"), firstPhoto);
                setFileTime(QStringLiteral("room.jpg"), firstTime);
            };
            if (end == QLatin1String("full-disk")) {
                const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
                if (prlimit.isEmpty())
                    QSKIP("prlimit is not installed");
                makePhoto(2, QSize(2048, 1024));
                r = run({QStringLiteral("--fsize=8192"), QStringLiteral("--"), QStringLiteral(HALVORA_EXECUTABLE),
                         QStringLiteral("--cli"), QStringLiteral("tour.hlvr")},
                        prlimit);
                QCOMPARE(r.exitCode, 1);
                QVERIFY2(r.err.contains(QStringLiteral("left as it was before this run")), qPrintable(r.err));
                putBackFirstPhoto();
            } else {
                makeLargePhoto(QStringLiteral("room.jpg"), 2);
                QProcess p;
                QVERIFY(startReplacingRun(p, args));
                p.kill();
                QVERIFY(p.waitForFinished(runWaitMs));
                QCOMPARE(keptFolders(QStringLiteral("output")).size(), 1);
                putBackFirstPhoto();
                r = run(args);
                QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            }
        }
        sameAsCleanRun(QString(), end);
    }

private:
    // The photo of the tour, 512 x 256 unless told, and seeded.
    void makePhoto(int seed, QSize size = QSize(512, 256))
    {
        QImage pixels(size, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 3 + seed * 70) & 255, (y * 5 + seed * 40) & 255, ((x + y) * seed) & 255));
        QVERIFY(pixels.save(work(QStringLiteral("room.jpg")), "JPEG", 95));
    }

    // A stored project of one node whose HTML5 output (tiles of 64 pixels,
    // its page) goes to `folder`, with the settings given.
    void writeProject(const QString &name, const QString &folder, QString settings)
    {
        settings.replace(QStringLiteral("%F"), folder)
            .replace(QStringLiteral("%S"), work(QStringLiteral("thumbs.fhsk")))
            .replace(QStringLiteral("%P"), work(QStringLiteral("package.fht")));
        if (!settings.contains(QLatin1String("<html>")))
            settings += QStringLiteral("<html><filename>%1/index.html</filename></html>").arg(folder);
        writeFile(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                       "  <panorama><id>node1</id><input><type>auto</type><filename>room.jpg</filename></input>\n"
                                       "    <userdata><title>Room</title></userdata>\n"
                                       "    <output><htmlcss><filename>%1/pano.xml</filename>"
                                       "<leveltilesize>64</leveltilesize>%2</htmlcss></output>\n"
                                       "  </panorama>\n</halvoraconfig>\n")
                            .arg(folder, settings)
                            .toUtf8());
    }

    // Every file below the folder, hidden ones too, with its bytes less its
    // times; and every folder, empty ones too.
    QMap<QString, QByteArray> filesWithoutTimes(const QString &folder) const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(work(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(work(folder)).relativeFilePath(path), withoutTimes(path));
        }
        return files;
    }
    QStringList foldersBelow(const QString &folder) const
    {
        QStringList folders;
        QDirIterator it(work(folder), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            folders.append(QDir(work(folder)).relativeFilePath(it.next()));
        folders.sort();
        return folders;
    }

    // The output is a clean run's of the same settings into a fresh folder:
    // the same names, the same bytes (times aside), the same folders.
    void sameAsCleanRun(const QString &settings, const QString &step)
    {
        QDir(work(QStringLiteral("clean"))).removeRecursively();
        writeProject(QStringLiteral("clean.hlvr"), QStringLiteral("clean"), settings);
        const Run r = run({"--cli", "clean.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QMap<QString, QByteArray> clean = filesWithoutTimes(QStringLiteral("clean"));
        const QMap<QString, QByteArray> kept = filesWithoutTimes(QStringLiteral("output"));
        QVERIFY2(!clean.isEmpty(), qPrintable(step));
        QStringList extra;
        QStringList missing;
        for (const QString &name : kept.keys())
            if (!clean.contains(name))
                extra.append(name);
        for (const QString &name : clean.keys())
            if (!kept.contains(name))
                missing.append(name);
        QVERIFY2(extra.isEmpty() && missing.isEmpty(),
                 qPrintable(step + QStringLiteral(": left ") + extra.join(QLatin1Char(' ')) + QStringLiteral("; missing ")
                            + missing.join(QLatin1Char(' '))));
        for (auto it = clean.cbegin(); it != clean.cend(); ++it)
            QVERIFY2(kept.value(it.key()) == it.value(), qPrintable(step + QStringLiteral(": ") + it.key()));
        QCOMPARE(foldersBelow(QStringLiteral("output")), foldersBelow(QStringLiteral("clean")));
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleMadeFiles)
#include "tst_consolemadefiles.moc"
