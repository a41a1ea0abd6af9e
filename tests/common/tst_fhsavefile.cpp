#include "../support/filesizelimit.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class tst_FhSaveFile : public QObject
{
    Q_OBJECT
private slots:
    // The unsynced replacement leaves the new bytes, nothing beside them, and
    // the permissions any new file of the user gets (tiles are served to others).
    void replacesUnsynced_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new-file") << QByteArray() << QByteArray("tile bytes");
        QTest::newRow("over-an-old-file") << QByteArray("an older, longer tile") << QByteArray("new");
        QTest::newRow("empty-content") << QByteArray("old") << QByteArray();
    }
    void replacesUnsynced()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("0_0.jpg"));
        if (!old.isEmpty())
            QVERIFY(fhWriteWholeFile(path, old));
        QVERIFY(fhReplaceFileUnsynced(path, bytes));
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0_0.jpg")});
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(QFile::permissions(path), QFile::permissions(plain.fileName()));
    }

    // A whole-file write: the bytes, a new file's usual permissions (pages
    // and scripts are served to others); on failure the old file or folder
    // stays and the reason is told.
    void writesWholeFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("written");
        QTest::newRow("new-file") << "index.html" << QByteArray() << true;
        QTest::newRow("over-an-old-file") << "skin.js" << QByteArray("an older, longer script") << true;
        QTest::newRow("missing-folder") << "missing/index.html" << QByteArray() << false;
        QTest::newRow("a-folder-in-the-way") << "a-folder" << QByteArray() << false;
    }
    void writesWholeFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a-folder/inside"))));
        const QString path = dir.filePath(name);
        if (!old.isEmpty())
            QVERIFY(fhWriteWholeFile(path, old));
        QString reason;
        QCOMPARE(fhWriteWholeFile(path, "new bytes", &reason), written);
        if (written) {
            QVERIFY2(reason.isEmpty(), qPrintable(reason));
            QCOMPARE(readAll(path), QByteArray("new bytes"));
            QFile plain(dir.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            QCOMPARE(QFile::permissions(path), QFile::permissions(plain.fileName()));
        } else {
            QVERIFY(!reason.isEmpty());
            QCOMPARE(QFileInfo(path).isDir(), name == QLatin1String("a-folder"));
        }
    }

    // A text is written as its UTF-8, block by block, without splitting a
    // character where a block ends.
    void writesWholeText_data()
    {
        QTest::addColumn<QString>("text");
        const QString pair = QString::fromUtf8("\xF0\x9F\x8C\x8D"); // one character, two UTF-16 units
        QTest::newRow("empty") << QString();
        QTest::newRow("non-ascii") << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC ") + pair;
        QTest::newRow("a-pair-across-a-block") << QString(65535, QLatin1Char('x')) + pair + QStringLiteral("end");
        QTest::newRow("many-blocks") << QString(3 * 65536 + 7, QChar(0x00e9));
    }
    void writesWholeText()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pano.xml"));
        QVERIFY(fhWriteWholeFile(path, "an older, longer configuration"));
        QVERIFY(fhWriteWholeText(path, text));
        QCOMPARE(readAll(path), text.toUtf8());
        QString reason;
        QVERIFY(!fhWriteWholeText(dir.filePath(QStringLiteral("missing/pano.xml")), text, &reason));
        QVERIFY(!reason.isEmpty());
    }

    // A save the disk cuts short (a file-size limit) is no save, however its
    // writer wrote: through the buffer or past it, with write()'s count
    // looked at or not. The old file stays, the reason is the disk's.
    void cutShortIsNoSave_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("one-large-write-past-the-buffer") << 100000;
        QTest::newRow("small-writes-through-the-buffer") << 100;
    }
    void cutShortIsNoSave()
    {
        QFETCH(int, chunk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.conf"));
        QVERIFY(fhWriteWholeFile(path, "old"));
        FhSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            const FhTest::FileSizeLimit limit(4096);
            const QByteArray part(chunk, 'x');
            for (int written = 0; written < 100000; written += chunk)
                file.write(part);
            QVERIFY(!file.commit());
        }
        QVERIFY2(file.errorString().contains(QLatin1String("File too large")), qPrintable(file.errorString()));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.conf")});
    }

    // A picture saved whole: the format by name or by suffix, the bytes read
    // back as the picture; an empty picture, a cut write or an unknown format
    // keep the old file and say why; a stopped run puts the old file back.
    void savesImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("sizeLimit");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("saved");
        QTest::newRow("png-by-suffix") << "overlay.png" << QByteArray() << 0 << false << true;
        QTest::newRow("jpeg-by-name") << "overlay.jpg" << QByteArray("jpeg") << 0 << false << true;
        QTest::newRow("empty-picture") << "overlay.png" << QByteArray() << 0 << true << false;
        QTest::newRow("unknown-format") << "overlay.xyz" << QByteArray() << 0 << false << false;
        QTest::newRow("cut-short") << "overlay.png" << QByteArray() << 200 << false << false;
    }
    void savesImage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, sizeLimit);
        QFETCH(bool, empty);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(fhWriteWholeFile(path, "old"));
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        QString reason;
        bool result = false;
        {
            const FhTest::FileSizeLimit limit{rlim_t(sizeLimit)};
            result = fhSaveImage(empty ? QImage() : picture, path, format.isEmpty() ? nullptr : format.constData(), 90, &reason);
        }
        QCOMPARE(result, saved);
        if (!saved) {
            QVERIFY(!reason.isEmpty());
            QCOMPARE(readAll(path), QByteArray("old"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
            return;
        }
        const QImage back(path);
        QCOMPARE(back.size(), picture.size());
        if (format.isEmpty())
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture);

        // Saved during a run that is then rolled back: the old picture returns.
        const QByteArray first = readAll(path);
        {
            FhWriteJournal journal;
            journal.addFolder(dir.path());
            QImage other(picture);
            other.fill(Qt::red);
            QVERIFY(fhSaveImage(other, path, format.isEmpty() ? nullptr : format.constData()));
            QVERIFY(readAll(path) != first);
            QVERIFY(journal.rollBack());
        }
        QCOMPARE(readAll(path), first);
    }

    // A write that cannot be made fails, keeps the old file and leaves no part behind.
    void failureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(!fhReplaceFileUnsynced(dir.filePath(QStringLiteral("missing/0_0.jpg")), "x"));
        const QString folder = dir.filePath(QStringLiteral("a-folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
        QVERIFY(!fhReplaceFileUnsynced(folder, "x"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Under a file-size limit every writer fails, keeps the old file, and
    // tells why in the system's words, which a probe of the folder (a byte
    // still fits) cannot find.
    void fileSizeLimitIsSaidByEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("whole-file") << "file";
        QTest::newRow("whole-text") << "text";
        QTest::newRow("unsynced-replacement") << "unsynced";
    }
    void fileSizeLimitIsSaidByEveryWriter()
    {
        QFETCH(QString, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("skin.js"));
        QVERIFY(fhWriteWholeFile(path, "old"));
        const auto write = [&](const QByteArray &bytes, QString *reason) {
            if (writer == QLatin1String("file"))
                return fhWriteWholeFile(path, bytes, reason);
            if (writer == QLatin1String("text"))
                return fhWriteWholeText(path, QString::fromLatin1(bytes), reason);
            return fhReplaceFileUnsynced(path, bytes);
        };
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        QString reason;
        const bool written = write(QByteArray(200000, 'n'), &reason);
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!written);
        QCOMPARE(readAll(path), QByteArray("old"));
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        QCOMPARE(fhWriteFailureOf(path), tooLarge);
        if (writer != QLatin1String("unsynced"))
            QCOMPARE(reason, tooLarge);
        QCOMPARE(fhWriteFailureOf(dir.filePath(QStringLiteral("other.js"))), QString());
    }
};

QTEST_GUILESS_MAIN(tst_FhSaveFile)
#include "tst_fhsavefile.moc"
