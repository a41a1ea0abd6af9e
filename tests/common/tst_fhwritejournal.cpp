// The write journal's kept files of a run that never decided (killed, a
// power cut): the next run on the folder puts back what it replaced and
// removes what it made, and no kept file stays in the output.

#include "fhwritejournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every entry below the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

} // namespace

class tst_FhWriteJournal : public QObject
{
    Q_OBJECT
private slots:
    void leftoverOfAKilledRun_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("restored"); // else the files stay as the run left them
        QTest::addColumn<bool>("keepGoes");
        QTest::newRow("killed-while-writing-is-put-back") << "killed" << true << true;
        QTest::newRow("killed-while-rolling-back-is-finished") << "killed-in-roll-back" << true << true;
        QTest::newRow("killed-while-committing-stays-committed") << "killed-in-commit" << false << true;
        QTest::newRow("kept-files-without-their-list-are-removed") << "no-list" << false << true;
        QTest::newRow("run-still-going-is-left-alone") << "running" << false << false;
    }
    void leftoverOfAKilledRun()
    {
        QFETCH(QString, end);
        QFETCH(bool, restored);
        QFETCH(bool, keepGoes);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old configuration"));
        QVERIFY(writeAll(out + QStringLiteral("/tiles/n1/0_0.jpg"), "old tile"));
        const QMap<QString, QByteArray> before = contents(out);

        // The run, in a process of its own that ends without deciding.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FhWriteJournal journal;
            journal.addFolder(out);
            FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
            QFile::remove(out + QStringLiteral("/pano.xml"));
            writeAll(out + QStringLiteral("/pano.xml"), "new configuration");
            FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/n1/0_0.jpg"), FhWriteJournal::Change::Rewrite);
            writeAll(out + QStringLiteral("/tiles/n1/0_0.jpg"), "new tile");
            FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/n2/0_0.jpg"));
            writeAll(out + QStringLiteral("/tiles/n2/0_0.jpg"), "tile of a new node");
            const QString keep = out + QStringLiteral("/.halvora-previous-%1").arg(getpid());
            if (end == QLatin1String("killed-in-roll-back")) {
                // The configuration is back, the rest is not.
                QFile::remove(out + QStringLiteral("/pano.xml"));
                QFile::rename(keep + QStringLiteral("/0"), out + QStringLiteral("/pano.xml"));
            } else if (end == QLatin1String("killed-in-commit")) {
                QFile::remove(keep + QStringLiteral("/journal"));
            } else if (end == QLatin1String("no-list")) {
                QFile::remove(keep + QStringLiteral("/journal"));
                QFile::rename(keep, out + QStringLiteral("/.halvora-previous-999999999"));
            }
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        const QString keep = out + QStringLiteral("/.halvora-previous-%1").arg(child);
        if (end != QLatin1String("no-list"))
            QVERIFY(QFileInfo(keep).isDir());
        QString still;
        if (end == QLatin1String("running")) {
            // Named as a process that is running: this one's parent.
            still = out + QStringLiteral("/.halvora-previous-%1").arg(getppid());
            QVERIFY(QDir().rename(keep, still));
        }
        const QMap<QString, QByteArray> left = contents(out);

        FhWriteJournal next;
        next.addFolder(out);
        next.commit();
        QMap<QString, QByteArray> after = contents(out);
        if (!keepGoes) {
            QCOMPARE(after, left);
            return;
        }
        for (const QString &name : after.keys())
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-previous-")), qPrintable(name));
        if (restored) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after.value(QStringLiteral("pano.xml")), QByteArray("new configuration"));
            QCOMPARE(after.value(QStringLiteral("tiles/n1/0_0.jpg")), QByteArray("new tile"));
            QCOMPARE(after.value(QStringLiteral("tiles/n2/0_0.jpg")), QByteArray("tile of a new node"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhWriteJournal)
#include "tst_fhwritejournal.moc"
