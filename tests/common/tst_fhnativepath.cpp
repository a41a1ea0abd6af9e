// The one conversion of a Qt path into the system's name: it holds for any
// letters whatever the process's locale, and names that are no UTF-8 are
// told by their bytes.
#include "fhnativepath.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <fcntl.h>
#include <locale>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The folder and file names the roads meet in users' folders.
void addNames()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("accented-latin") << QStringLiteral("Büro Tour") << QStringLiteral("Küche.jpg");
    QTest::newRow("cjk") << QStringLiteral("日本/proj 2") << QStringLiteral("台所.jpg");
    QTest::newRow("emoji") << QStringLiteral("Haus 🏠") << QStringLiteral("🏠.jpg");
    QTest::newRow("punctuation") << QStringLiteral("a #1 50% 'x' & y") << QStringLiteral("tile_0 #%'&.jpg");
    QTest::newRow("ascii") << QStringLiteral("plain") << QStringLiteral("tile_0.jpg");
}

} // namespace

class tst_FhNativePath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program runs with the classic C++ locale under any LC_ALL; the
        // C locale as well is what a scheduler's bare environment gives.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }

    void bytesAreQtsOwn_data() { addNames(); }
    void bytesAreQtsOwn()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        const QString path = QStringLiteral("/x/") + folder + QLatin1Char('/') + file;
        QCOMPARE(FhNativePath::bytes(path), path.toUtf8());
        QCOMPARE(QByteArray::fromStdString(FhNativePath::path(path).native()), path.toUtf8());
        QCOMPARE(FhNativePath::fromNative(FhNativePath::path(path)), path);
    }

    // The two writes that met the first such folder: the unsynced
    // replacement of tiles and the journal's link to the file it keeps.
    void writesInAnyFolder_data() { addNames(); }
    void writesInAnyFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString where = dir.filePath(folder);
        QVERIFY(QDir().mkpath(where));
        const QString path = where + QLatin1Char('/') + file;
        QVERIFY(fhWriteWholeFile(path, "old tile"));
        {
            FhWriteJournal journal;
            journal.addFolder(where);
            QVERIFY(fhReplaceFileUnsynced(path, "new tile"));
            QCOMPARE(readAll(path), QByteArray("new tile"));
            QCOMPARE(journal.changedFiles(), 1);
            QVERIFY(journal.rollBack());
        }
        QCOMPARE(readAll(path), QByteArray("old tile"));
        QCOMPARE(QDir(where).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }

    void escapesWhatIsNoUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("representable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("room.jpg") << true << QStringLiteral("room.jpg");
        QTest::newRow("utf-8") << QStringLiteral("Küche 日本 🏠.jpg").toUtf8() << true
                               << QStringLiteral("Küche 日本 🏠.jpg");
        QTest::newRow("latin-1-letter") << QByteArray("K\xfc" "che.jpg") << false << QStringLiteral("K\\xfcche.jpg");
        QTest::newRow("cp437-letters") << QByteArray("\x81\x84.jpg") << false << QStringLiteral("\\x81\\x84.jpg");
        QTest::newRow("cut-sequence") << QByteArray("a\xe6\x97.jpg") << false << QStringLiteral("a\\xe6\\x97.jpg");
        QTest::newRow("overlong-slash") << QByteArray("a\xc0\xaf" "b") << false << QStringLiteral("a\\xc0\\xafb");
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false << QStringLiteral("\\xed\\xa0\\x80");
    }
    void escapesWhatIsNoUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, representable);
        QFETCH(QString, shown);
        QCOMPARE(FhNativePath::isRepresentable(bytes), representable);
        QCOMPARE(FhNativePath::escaped(bytes), shown);
    }

    // A folder unpacked from an old archive: its good names are Qt's, the
    // others are listed by their bytes.
    void listsNamesThatAreNoUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(fhWriteWholeFile(dir.filePath(QStringLiteral("Küche.jpg")), "x"));
        const QByteArray raw = FhNativePath::bytes(dir.path()) + "/K\xfc" "che 2.jpg";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(FhNativePath::unrepresentableNames(dir.path()), QStringList{QStringLiteral("K\\xfcche 2.jpg")});
    }
};

QTEST_GUILESS_MAIN(tst_FhNativePath)
#include "tst_fhnativepath.moc"
