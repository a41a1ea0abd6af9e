#pragma once
// Shared set-up of the console tests: the built program run in a sandbox of
// its own per case, and the pictures, templates and files its runs read.

#include "../skin/model/skintestsupport.h"
#include "../support/foldercontents.h"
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
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline // A skin of one 64 x 32 node image of the first node, written to path.
bool writeNodeImageSkin(const QString &path)
{
    const SkinSPtr skin = SkinTest::newSkin();
    auto picture = SkinTest::add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage,
                                                       QStringLiteral("thumbnail_image"));
    picture->width = 64;
    picture->height = 32;
    picture->nodeImageNodeId = QStringLiteral("{node1}");
    picture->nodeImageThumbnailType = 7;
    SkinZipArchive archive;
    archive.addFile(skin->toXml(nullptr), QString::fromLatin1(SkinFileTexts::documentEntry));
    return archive.write(path) == 0;
}

// Runs the built program in console mode as a batch caller would: each case in
// its own home, config, temporary and working folder, with no display at all.
class ConsoleTest : public QObject
{
protected:
    // The set-up and clean-up every part of the suite runs alike.
    void setUpTest()
    {
        sandbox.reset(new QTemporaryDir);
        QVERIFY(sandbox->isValid());
        for (const char *sub : {"home", "config", "tmp", "work"})
            QVERIFY(QDir(sandbox->path()).mkpath(QString::fromLatin1(sub)));
    }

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

    // A run and what it cost, by the kernel's account of the child.
    struct MeasuredRun : Run
    {
        double cpuSeconds = 0; // user and system
        qint64 peakKiB = 0;    // of resident memory
        qint64 peakMiB() const { return peakKiB / 1024; }
    };

    // As run, measured: forked, not spawned by a road that shares this
    // process's memory until it runs the program, as the kernel counts the
    // memory an exec leaves as the new program's peak, and this process's
    // pictures are not its.
    MeasuredRun runMeasured(const QStringList &args)
    {
        QProcess environment;
        prepare(environment, QString());
        std::vector<QByteArray> envBytes, argBytes{QByteArrayLiteral(HALVORA_EXECUTABLE)};
        for (const QString &entry : environment.processEnvironment().toStringList())
            envBytes.push_back(entry.toLocal8Bit());
        for (const QString &arg : args)
            argBytes.push_back(arg.toLocal8Bit());
        std::vector<char *> envp, argv;
        for (QByteArray &e : envBytes)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        for (QByteArray &a : argBytes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const QByteArray outFile = sandbox->filePath(QStringLiteral("stdout.txt")).toLocal8Bit();
        const QByteArray errFile = sandbox->filePath(QStringLiteral("stderr.txt")).toLocal8Bit();
        const QByteArray workDir = work().toLocal8Bit();
        MeasuredRun m;
        const pid_t pid = fork();
        if (pid < 0)
            return m;
        if (pid == 0) {
            const int out = ::open(outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(workDir.constData()) != 0)
                _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        m.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                       + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        m.peakKiB = usage.ru_maxrss;
        QFile out(QString::fromLocal8Bit(outFile));
        if (out.open(QIODevice::ReadOnly))
            m.out = QString::fromUtf8(out.readAll());
        QFile err(QString::fromLocal8Bit(errFile));
        if (err.open(QIODevice::ReadOnly))
            m.err = QString::fromUtf8(err.readAll());
        return m;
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
        QStringList missing, extra;
        for (const QString &name : before.keys())
            if (!after.contains(name))
                missing.append(name);
        for (const QString &name : after.keys())
            if (!before.contains(name))
                extra.append(name);
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("missing: %1; extra: %2")
                                .arg(missing.mid(0, 8).join(QLatin1String(", ")), extra.mid(0, 8).join(QLatin1String(", ")))));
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

    // A large photo of busy pixels, seeded, so that its tiles take a while.
    // Its bytes are encoded once per seed in a program and written anew at
    // each call: the encoding costs more than the file's write.
    void makeLargePhoto(const QString &name, int seed, int width = 6000)
    {
        static QHash<QPair<int, int>, QByteArray> encoded;
        const QPair<int, int> key(seed, width);
        if (!encoded.contains(key)) {
            QImage pixels(width, width / 2, QImage::Format_RGB32);
            for (int y = 0; y < pixels.height(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    line[x] = qRgb((x * 7 + y * 13 + seed * 50) & 255, (x * y + seed) & 255, (x ^ y ^ seed) & 255);
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && pixels.save(&buffer, "JPEG", 90));
            encoded.insert(key, bytes);
        }
        QFile file(work(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(encoded.value(key)), qint64(encoded.value(key).size()));
    }

    // Every file below from, hidden ones too, copied below to.
    static bool copyTree(const QString &from, const QString &to) { return FhTest::copyTree(from, to); }

    // The lines of the running run's lists of kept files in the folder so far.
    QByteArray journalLines(const QString &folder = QStringLiteral("output")) const
    {
        QByteArray lines;
        for (const QString &keep : keptFolders(folder)) {
            QFile list(work(QStringLiteral("%1/%2/%3").arg(folder, keep, QLatin1String(FhWriteJournal::listName))));
            if (list.open(QIODevice::ReadOnly))
                lines += list.readAll();
        }
        return lines;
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

    void setFileTime(const QString &name, const QDateTime &time)
    {
        QFile file(work(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
};
