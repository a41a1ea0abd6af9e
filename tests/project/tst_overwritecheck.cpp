// No save overwrites what it did not read: every road that writes a project
// over its own file (Save, Save As onto the file read, a save after another
// window's) asks when the file holds something else than this project read
// or wrote there, and keeps the other version when nobody answers; the
// roads that write files of their own (a backup, a copy) leave the
// project's file as it is.

#include "fhasker.h"
#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "projectfiletestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two nodes and a master, with no author anywhere. Any author found in the file later was
// therefore put there by one of the saves, and it tells which project wrote last.
const QString tourText = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
    "<panorama><id>n1</id><userdata><title>Hall</title></userdata></panorama>"
    "<panorama><id>n2</id><userdata><title>Garden</title></userdata></panorama></tour>"
    "<panorama><id>master</id></panorama></halvoraconfig>\n");

// Gives a null pointer when open() returns anything but 0, so a caller has to test the result
// before using it. Image loading is suspended first because open() already starts the reading.
HlvPanoramaProjectSPtr opened(const QString &path)
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->setImageLoadingSuspended(true);
    if (project->open(path, FhProgressSPtr(), path) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

// Needs a loaded project with at least one node. The author goes to the first node, so two
// projects over the same file write to the same place and the last one to save shows.
void setAuthor(const HlvPanoramaProjectSPtr &project, const QString &author)
{
    project->nodeList().value(0)->config()->userdata()->setAuthor(author);
}

// A file that can't be opened reads as an empty text, so a later contains() check fails on it just
// as on a wrong content.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_OverwriteCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ProjectFileTest::initEnvironment(m_settings);
        QVERIFY(m_dir.isValid());
    }
    // Runs before each data row. The handler and the recorded questions belong to FhAsker, not to
    // this object, and would otherwise carry over from one row to the next; the file goes back to
    // the tour without an author.
    void init()
    {
        FhAsker::setHandler({});
        FhAsker::clearRecorded();
        QFile::remove(path());
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tourText.toUtf8());
    }
    void cleanup() { FhAsker::setHandler({}); }

    void saveOverAFileChangedSinceRead_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("changedBetween"); // another window saved the file meanwhile
        QTest::addColumn<int>("answer");          // 0: nobody there, else the button pressed
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("fileHolds");   // whose author the file holds afterwards
        QTest::newRow("save-unchanged-file") << "save" << false << 0 << false << "A";
        QTest::newRow("save-after-another-window-nobody-answers") << "save" << true << 0 << true << "B";
        QTest::newRow("save-after-another-window-cancelled") << "save" << true << int(FhAsker::Cancel) << true << "B";
        QTest::newRow("save-after-another-window-overwritten") << "save" << true << int(FhAsker::Save) << true << "A";
        // Naming the file's own path gets the same question as a plain save, and without an answer
        // B's version stays.
        QTest::newRow("save-as-onto-the-file-read") << "save-as-same" << true << 0 << true << "B";
        // The first save changes the file, but to what this project wrote itself, so the second
        // one has nothing to ask.
        QTest::newRow("second-save-of-its-own-file") << "save-twice" << false << 0 << false << "A2";
        QTest::newRow("backup-leaves-the-file") << "backup" << true << 0 << false << "B";
        QTest::newRow("copy-leaves-the-file") << "copy" << true << 0 << false << "B";
    }

    void saveOverAFileChangedSinceRead()
    {
        QFETCH(QString, road);
        QFETCH(bool, changedBetween);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, fileHolds);
        // Both projects read the file before either writes. When b saves below, what a read no
        // longer matches the file.
        const HlvPanoramaProjectSPtr a = opened(path());
        const HlvPanoramaProjectSPtr b = opened(path());
        QVERIFY(a && b);
        if (changedBetween) {
            b->nodeList().value(1)->config()->userdata()->setTitle(QStringLiteral("Garden B"));
            setAuthor(b, QStringLiteral("B"));
            // Done before a handler is set. A question raised here would be recorded and counted
            // below in the rows with answer 0, so this also shows that b saves without being
            // asked.
            QCOMPARE(b->save(QString(), FhProgressSPtr()), 0);
        }
        QList<FhAsker::Request> questions;
        if (answer != 0)
            FhAsker::setHandler([&questions, answer](const FhAsker::Request &request) {
                questions << request;
                return FhAsker::Button(answer);
            });
        setAuthor(a, QStringLiteral("A"));
        int result = 0;
        if (road == QLatin1String("save")) {
            result = a->save(QString(), FhProgressSPtr());
        } else if (road == QLatin1String("save-as-same")) {
            result = a->save(path(), FhProgressSPtr());
        } else if (road == QLatin1String("save-twice")) {
            // Has to succeed by itself, as result only keeps the outcome of the second save.
            QCOMPARE(a->save(QString(), FhProgressSPtr()), 0);
            setAuthor(a, QStringLiteral("A2"));
            result = a->save(QString(), FhProgressSPtr());
        } else if (road == QLatin1String("backup")) {
            result = a->writeProjectFile(m_dir.filePath(QStringLiteral("project-backup.hlvr")));
        } else {
            result = a->writeCopy(m_dir.filePath(QStringLiteral("copy.hlvr")));
        }
        // With a handler the lambda has gathered the questions; without one they come from
        // FhAsker's own record.
        if (answer == 0)
            questions = FhAsker::recorded();
        QCOMPARE(!questions.isEmpty(), asked);
        if (asked) {
            QCOMPARE(questions.first().text, HlvPanoramaProject::changedOnDiskText(path()));
            QCOMPARE(questions.first().defaultButton, FhAsker::Cancel);
        }
        // Matches both "A" and "A2", the two authors that project a writes.
        const bool overwritten = fileHolds.startsWith(QLatin1Char('A'));
        // A save returns 0 exactly when it wrote the file; a backup or copy returns 0 although B
        // stays there. For "save" with B expected, both sides of the or are false, so result must
        // not be 0.
        QCOMPARE(result == 0, overwritten || road == QLatin1String("backup") || road == QLatin1String("copy"));
        // The closing tag makes the match exact: a file holding "A2" doesn't pass for "A".
        QVERIFY2(fileText(path()).contains(QStringLiteral("<author>%1</author>").arg(fileHolds)), qPrintable(fileText(path())));
        // Kept, the other window's work is all there.
        if (changedBetween && !overwritten)
            QVERIFY(fileText(path()).contains(QStringLiteral("Garden B")));
    }

private:
    QString path() const { return m_dir.filePath(QStringLiteral("tour.hlvr")); }
    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_OverwriteCheck)
#include "tst_overwritecheck.moc"
