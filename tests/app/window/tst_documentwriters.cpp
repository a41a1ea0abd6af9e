// Every writer of a user's document as one table, on the real project window
// and skin editor: project Save, Save As and Save with Assets, the project's
// automatic backup and the save of recovered work; skin Save and Save As, the skin's backup,
// a new component and the save of a recovered skin. A file another program
// changed since the writer read it is never overwritten without a question
// (nobody there to answer keeps the other version), and no backup is left
// to win over a newer save.

#include "dialogskin2.h"
#include "applicationtestmain.h"
#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhrecoveryrecords.h"
#include "fhskincontroller.h"
#include "fhstartupchecks.h"
#include "fhwindowseams.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "queueddialoganswers.h"
#include "skincomponentlibrary.h"
#include "skincomponentpackage.h"
#include "uitestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// Plays two programs working on one file: a window or editor reads it, its content is edited, the
// file is rewritten behind its back, and then one road of saving is run. What was asked, what the
// road returned and the bytes on disk decide the outcome. A second test orders a backup before a
// save and then plants the backup's record again by hand. Questions and file dialogs are answered
// from lists shared with the test support; these names are references, so they follow the shared
// objects even when the dialog pointer is set later.
QList<FhAsker::Request> &g_asked = FhTest::askedQuestions;
FhTest::QueuedDialogAnswers *&g_dialogs = FhTest::queuedDialogs;

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so a lost file
// fails a comparison with expected content.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content and is true only if all bytes were taken; the file is closed on
// return, so the next reader finds them.
bool writeAll(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// "Hall" and "Read" each occur once in this text, matched by case, so replacing one of them
// changes just the title or just the author.
const QByteArray projectText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" "
                               "rev=\"20014\"><panorama><id>node1</id><userdata><title>Hall</title><author>Read"
                               "</author></userdata></panorama></halvoraconfig>\n";

} // namespace

// Each row makes its own window or editor, while the temporary directory is shared by all rows;
// files are therefore named after their road.
class TestDocumentWriters : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_asked.clear();
        g_dialogs->answers.clear();
        g_dialogs->requests.clear();
        QVERIFY(m_dir.isValid());
        QSettings().setValue("general/autobackupfolder", m_dir.filePath("backups"));
    }
    void cleanup()
    {
        // Cleanup also runs after a failed check, when the editor may still hold edits; a clean
        // undo stack lets it go without unsaved changes.
        if (m_editor)
            m_editor->views().undoStack->setClean();
        // Deleting through the QPointer sets it to null, and deleting null does nothing, so rows
        // that made no window or no editor pass here too.
        delete m_editor.data();
        delete m_window.data();
        // The tests expect exactly one record after a backup; one left from an earlier row would
        // spoil that count.
        FhRecoveryRecords::clearOwn();
    }

    void noWriterOverwritesWhatItDidNotRead_data()
    {
        QTest::addColumn<QString>("road");
        // What the road asks: "changed" the overwrite question, "refused" that
        // the copy cannot go there, "" nothing (it writes a file of its own).
        QTest::addColumn<QString>("asked");
        QTest::newRow("project-save") << "project-save" << "changed";
        QTest::newRow("project-save-as-onto-the-file-read") << "project-save-as" << "changed";
        QTest::newRow("project-save-with-assets-onto-the-file-read") << "project-save-with-assets" << "refused";
        QTest::newRow("project-recovered-work-saved") << "project-recovered" << "changed";
        QTest::newRow("project-backup") << "project-backup" << "";
        QTest::newRow("skin-save") << "skin-save" << "changed";
        QTest::newRow("skin-save-as-onto-the-file-read") << "skin-save-as" << "changed";
        QTest::newRow("skin-recovered-work-saved") << "skin-recovered" << "changed";
        QTest::newRow("skin-backup") << "skin-backup" << "";
        QTest::newRow("skin-new-component-under-a-name-taken-since") << "component" << "";
    }
    // In the row "project-save" the window reads the author "Read" and sets "Mine", while the disk
    // gets "Another program's". The save then returns false after one question, the window stays
    // unsaved and the disk keeps the other author. The other roads differ in how the file is read
    // and which writer runs.
    void noWriterOverwritesWhatItDidNotRead()
    {
        QFETCH(QString, road);
        QFETCH(QString, asked);
        const bool skin = road.startsWith(QLatin1String("skin"));
        QString file;
        QByteArray theirs;
        if (road == QLatin1String("component")) {
            // The library as the editor lists it; then another program saves
            // a component under the name the new one would take.
            SkinComponentLibrary library;
            // The scan comes before the other program's file is written, so the library's list
            // does not know that the name is taken.
            library.scan();
            QDir folder = SkinComponentLibrary::componentsDir();
            QVERIFY(folder.mkpath(QStringLiteral("User Defined")) && folder.cd(QStringLiteral("User Defined")));
            file = folder.filePath(QStringLiteral("Badge.") + QLatin1String(HlvProjectFile::skinComponentSuffix));
            theirs = "another program's component";
            QVERIFY(writeAll(file, theirs));
            // Starts as true so that the check for false below proves that createWidget set it.
            bool replaced = true;
            QString why;
            QImage preview(8, 8, QImage::Format_ARGB32);
            preview.fill(Qt::red);
            SkinWidget *made = library.createWidget(QStringLiteral("Badge"), QStringLiteral("User Defined"),
                                                    "<skin/>", preview, replaced, &why);
            QVERIFY2(made, qPrintable(why));
            QVERIFY(!replaced);
            QVERIFY(QFileInfo(made->filePath) != QFileInfo(file));
        } else if (!skin) {
            file = m_dir.filePath(QStringLiteral("%1.hlvr").arg(road));
            QVERIFY(writeAll(file, projectText));
            m_window = new DlgPanoMainWindow(0, nullptr);
            if (road == QLatin1String("project-recovered")) {
                // The crashed window's work, with the file as it had read it.
                const QString backup = m_dir.filePath(QStringLiteral("project-recovered-backup.hlvr"));
                QByteArray work = projectText;
                work.replace("Hall", "Hall recovered");
                QVERIFY(writeAll(backup, work));
                FhRecoveryEntry entry;
                entry.document = file;
                entry.backup = backup;
                // The digest is of the file as the crashed window had read it, not of the backup.
                // It still matches the disk when the project is opened and stops matching once the
                // other program has written.
                entry.readDigest = HlvPanoramaProject::fileContentDigest(projectText);
                QVERIFY(m_window->openRecoveredProject(entry));
            } else {
                QCOMPARE(m_window->openProjectFile(file), 0);
            }
            m_window->project()->nodeList().value(0)->config()->userdata()->setAuthor(QStringLiteral("Mine"));
            // Set explicitly, so the later check for unsaved work does not depend on whether
            // setting the author marks the project.
            m_window->dockController()->setUnsavedChanges(true);
            // Works on a copy, as replace() changes the array it is called on. The write has to
            // come after the project was opened, or the window would have read this version
            // itself.
            theirs = QByteArray(projectText).replace("Read", "Another program's");
            QVERIFY(writeAll(file, theirs));
            if (road == QLatin1String("project-save")) {
                QVERIFY(!m_window->saveFile());
            } else if (road == QLatin1String("project-save-as")) {
                // The answer is queued before the call that shows the dialog. The result 1 means
                // that nothing was saved; a completed save gives 0.
                g_dialogs->answers << file;
                QCOMPARE(m_window->saveAsFile(), 1);
            } else if (road == QLatin1String("project-recovered")) {
                QVERIFY(!m_window->saveFile());
            } else if (road == QLatin1String("project-save-with-assets")) {
                // The copy's place is asked again after the refusal: none given.
                g_dialogs->answers << file;
                m_window->action(QStringLiteral("Main_SaveProjectAssets"))->trigger();
                QCOMPARE(g_dialogs->requests.size(), 2);
            } else {
                m_window->autobackup();
                QCOMPARE(FhRecoveryRecords::own().size(), 1);
            }
            // Holds for the backup as well: writing one does not count as saving the project.
            QVERIFY(m_window->projectIsUnsaved());
        } else {
            file = m_dir.filePath(QStringLiteral("%1.fhsk").arg(road));
            {
                // This first editor just produces a valid skin file. It is kept in the member so
                // that cleanup deletes it if a check here ends the test early.
                m_editor = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
                m_editor->views().skinModel->setSize(640, 480);
                QCOMPARE(m_editor->views().skinModel->save(file, false), 0);
                delete m_editor.data();
            }
            const QByteArray read = readAll(file);
            m_editor = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
            m_editor->show();
            if (road == QLatin1String("skin-recovered")) {
                const QString backup = m_dir.filePath(QStringLiteral("skin-recovered-backup.fhsk"));
                // QFile::copy does not overwrite and fails if the target exists, so a backup
                // already there is accepted.
                QVERIFY(QFile::copy(file, backup) || QFileInfo::exists(backup));
                FhRecoveryEntry entry;
                entry.kind = FhRecoveryEntry::Skin;
                entry.document = file;
                entry.backup = backup;
                // A skin's record takes SHA-1 over the file's raw bytes, whereas the project's
                // record uses the project's own content digest.
                entry.readDigest = QCryptographicHash::hash(read, QCryptographicHash::Sha1);
                QVERIFY(m_editor->loadRecoveredSkin(entry));
            } else {
                QVERIFY(m_editor->loadSkin(file, QString(), false));
            }
            // The edit gives this editor something to lose, so its window must still be marked
            // modified at the end.
            m_editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
            // Another program's save: the skin at another size.
            {
                auto *other = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
                other->views().skinModel->setSize(1024, 768);
                QCOMPARE(other->views().skinModel->save(file, false), 0);
                delete other;
            }
            theirs = readAll(file);
            // Without a real difference there would be no change to detect, and the road would
            // prove nothing.
            QVERIFY(theirs != read);
            if (road == QLatin1String("skin-save") || road == QLatin1String("skin-recovered")) {
                QVERIFY(!m_editor->saveFile());
            } else if (road == QLatin1String("skin-save-as")) {
                g_dialogs->answers << file;
                QCOMPARE(m_editor->saveAsFile(), 1);
            } else {
                m_editor->autobackup();
                QCOMPARE(FhRecoveryRecords::own().size(), 1);
            }
            QVERIFY(m_editor->isWindowModified());
            FhTest::saveScreenshot(m_editor, QStringLiteral("documentwriters-") + road);
        }
        QCOMPARE(g_asked.size(), asked.isEmpty() ? 0 : 1);
        if (asked == QLatin1String("refused")) {
            QCOMPARE(g_asked.first().text,
                     QStringLiteral("You cannot 'save with assets' to the same folder as your original project "
                                    "(or any of its subfolders).\nPlease choose a different folder."));
        } else if (asked == QLatin1String("changed")) {
            QCOMPARE(g_asked.first().text,
                     skin ? QStringLiteral("The skin file '%1' was changed on disk since this editor read it.\n"
                                           "Do you want to overwrite it with the skin shown here?")
                                .arg(QDir::toNativeSeparators(file))
                          : HlvPanoramaProject::changedOnDiskText(file));
            // With nobody there to answer, the default applies, and Cancel is the answer that
            // keeps the other version.
            QCOMPARE(FhAsker::defaultAnswer(g_asked.first()), FhAsker::Cancel);
        }
        // The other version is all there.
        QCOMPARE(readAll(file), theirs);
    }

    // Edit, back up, edit more and save: the file holds the later work, and
    // no record is left to offer the backup over it (a crash used to bring
    // the backup's state back, and one save put it over the file). A record
    // a crash left before such a save is not offered either: its backup is
    // older than the file.
    void noBackupWinsOverANewerSave_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::newRow("project") << false;
        QTest::newRow("skin") << true;
    }
    // Three states are kept apart. For the skin, the file first holds one rectangle, the backup
    // two and the final save three; for the project, the author goes from "Read" in the file to
    // "First" in the backup and "Later" in the save.
    void noBackupWinsOverANewerSave()
    {
        QFETCH(bool, skin);
        QString file;
        if (skin) {
            file = m_dir.filePath(QStringLiteral("later.fhsk"));
            m_editor = new DialogSkin2(nullptr, QSharedPointer<HlvPanoramaProject>(), false, false);
            m_editor->show();
            m_editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
            // A new skin has no file yet, so it goes through Save As once; the plain save further
            // down then has a file to write to.
            g_dialogs->answers << file;
            QCOMPARE(m_editor->saveAsFile(), 0);
            m_editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 30, 5, 20, 20);
            m_editor->autobackup();
        } else {
            file = m_dir.filePath(QStringLiteral("later.hlvr"));
            QVERIFY(writeAll(file, projectText));
            m_window = new DlgPanoMainWindow(0, nullptr);
            QCOMPARE(m_window->openProjectFile(file), 0);
            m_window->project()->nodeList().value(0)->config()->userdata()->setAuthor(QStringLiteral("First"));
            m_window->dockController()->setUnsavedChanges(true);
            m_window->autobackup();
        }
        const QList<FhRecoveryEntry> records = FhRecoveryRecords::own();
        QCOMPARE(records.size(), 1);
        // Copied out now, because the save below removes the record and its values are needed to
        // write it again.
        const FhRecoveryEntry left = records.first();
        // Sets the save's file time apart from the backup's, since the record is later to be
        // passed over for a backup older than the file.
        QTest::qWait(20);
        if (skin) {
            m_editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 55, 5, 20, 20);
            QVERIFY(m_editor->saveFile());
        } else {
            m_window->project()->nodeList().value(0)->config()->userdata()->setAuthor(QStringLiteral("Later"));
            QVERIFY(m_window->saveFile());
        }
        // Nobody else touched the file here, so the save has nothing to ask about.
        QVERIFY(g_asked.isEmpty());
        QVERIFY(FhRecoveryRecords::own().isEmpty());

        // The record as a crash just before the save would have left it.
        const QString folder = FhRecoveryRecords::folder();
        QVERIFY(QDir().mkpath(folder));
        // Carries the values of the real record; the digest is raw bytes and goes into the JSON as
        // hexadecimal text.
        const QJsonObject entry{{"kind", skin ? "skin" : "project"}, {"owner", "1"}, {"document", left.document},
                                {"backup", left.backup}, {"read", QString::fromLatin1(left.readDigest.toHex())}};
        QVERIFY(writeAll(folder + "/1-1.json", QJsonDocument(QJsonObject{{"entries", QJsonArray{entry}}}).toJson()));
        if (skin)
            QVERIFY(offerSkinBackups().isEmpty());
        else
            QVERIFY(!offerProjectBackupEntry());
        QVERIFY(g_asked.isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QPointer<DlgPanoMainWindow> m_window;
    QPointer<DialogSkin2> m_editor;
};

int main(int argc, char **argv)
{
    return FhTest::runWithApplication<TestDocumentWriters>(argc, argv, "documentwriters");
}

#include "tst_documentwriters.moc"
