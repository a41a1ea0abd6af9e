/*
 * Drives real project windows through saving, opening, dropping, backup, recovery and closing, and
 * checks the title, the undo stack, the settings and the files on disk afterwards. A test queues
 * its answers in g_answers, g_saveAnswers or g_dialogs before it triggers the command that will
 * ask, then reads g_asked or the recorded requests to see what was asked. Windows come from
 * makeWindow, and input files are written below the test's own folder before a window opens them.
 * Rows named by a "road" or "source" send one body through several commands that must end in the
 * same kind of result.
 */
#include "fhlibrarysettings.h"
#include "mainwindowtestsupport.h"
#include "fhenumtables.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhrecoveryrecords.h"
#include <QKeySequence>
#include <QLockFile>

namespace {

// A file that can't be opened and an empty file both give an empty array, so a caller has to look
// at the content to notice a failed read. savedAgainChangesOnlyTheFieldEdited does so by searching
// the second text for the new author.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Project panel of the window's Properties dock, shown; null without one.
ProjectPropertiesWidget *projectPanel(DlgPanoMainWindow *w)
{
    // qobject_cast gives null for a null pointer as well as for a dock of another class, so one
    // check covers both cases. Callers verify the result before they use it.
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    if (!properties)
        return nullptr;
    // The panel is made the active one before it is handed out, because a field on a hidden panel
    // can't take the keyboard focus that typeOver waits for.
    properties->setActivePanel(PropertiesPanelProject);
    return qobject_cast<ProjectPropertiesWidget *>(properties->panel(PropertiesPanelProject));
}

// Types text over what the field holds, as a user does.
void typeOver(QLineEdit *field, const QString &text)
{
    // A widget has focus only while its window is the active one, so callers wait for the window
    // to become active first. On failure QTRY_VERIFY returns from this helper alone: the test is
    // marked failed, yet the caller runs on.
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // With everything selected, the first key replaces the old text instead of adding to it. No
    // Enter or Tab follows, so the field still has the focus and its edit is not finished when the
    // caller goes on.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// This process's project entries in the crash-recovery records.
QList<FhRecoveryEntry> projectRecords()
{
    // Only entries of the Project kind are kept, so a test's count of records is a count of
    // projects, whatever else this process has recorded.
    QList<FhRecoveryEntry> found;
    for (const FhRecoveryEntry &e : FhRecoveryRecords::own())
        if (e.kind == FhRecoveryEntry::Project)
            found << e;
    return found;
}

} // namespace

// The project window's files: saving, opening, dropping, backups and
// recovery, closing, and a whole session from start to end.
class TestDlgPanoMainWindowFiles : public MainWindowTest
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each function, so what
    // one row queues or sets should not be relied on by the next. It finds tests as private slots
    // and pairs a test with its rows by the "_data" ending, so a new test has to be declared here
    // under a matching name.
    void init();
    void cleanup();
    void titleFollowsSaveAndUndo();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void recentProjectsMenu();
    void recentProjectsShowNamesAsTheyAre_data();
    void recentProjectsShowNamesAsTheyAre();
    void filesByType_data();
    void filesByType();
    void dropsSkipPreviewFilesCaseSensitively();
    void skipImagesWarnsOnOpen();
    void changedInputsReloadOneNodePerTick();
    void defaultProject();
    void backupsPruneOnlyTheirOwnFiles();
    void failedBackupWriteKeepsOlderBackups();
    void closingKeepsOtherProcessesRecovery();
    void backupIsOfUnsavedWorkAlone_data();
    void backupIsOfUnsavedWorkAlone();
    void recoveredSaveAsksOverALaterSave_data();
    void recoveredSaveAsksOverALaterSave();
    void backupTimerFollowsTheInterval_data();
    void backupTimerFollowsTheInterval();
    void posterFramesOfThisProcessOnly();
    void videoNodeWithoutStillOpensAsPanorama();
    void restoredBackupCountsAsUnsaved();
    void refusedCloseKeepsTheWindow();
    void saveAsIntoAnyFolder_data();
    void saveAsIntoAnyFolder();
    void refusedSaveAsSaysWhy_data();
    void refusedSaveAsSaysWhy();
    void typedTextReachesEverySave_data();
    void typedTextReachesEverySave();
    void whiteSpaceTextReopensAsTyped_data();
    void whiteSpaceTextReopensAsTyped();
    void savedAgainChangesOnlyTheFieldEdited_data();
    void savedAgainChangesOnlyTheFieldEdited();
    void closingOneWindowLeavesTheOther();
    void endToEnd();
};

void TestDlgPanoMainWindowFiles::init() { setUpTest(); }

void TestDlgPanoMainWindowFiles::cleanup() { tearDownTest(); }

// The asterisk follows the distance from the last save, not the number of edits. Undoing the one
// edit made since the save returns to the saved state and removes it, redoing brings it back, and
// saving again moves the saved state to where the stack now stands.
void TestDlgPanoMainWindowFiles::titleFollowsSaveAndUndo()
{
    const QString image = tempPath("title-a.jpg");
    QVERIFY(writeImage(image, Qt::red));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({image});
    // Never saved: no asterisk even after an edit.
    QCOMPARE(titleShown(*w), QStringLiteral("Halvora 7.0.7 - x64"));
    const QString file = tempPath("tour.hlvr");
    // The file name is queued before the command is triggered, since the command asks for it while
    // trigger() is still running.
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QCOMPARE(w->windowFilePath(), file);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    w->loadDroppedFile({image});
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    w->undoAction()->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    w->redoAction()->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    QVERIFY(w->saveFile());
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
}

// Text typed into a field and not yet left is part of every save: by the
// save command, by the close question and by the automatic backup.
void TestDlgPanoMainWindowFiles::saveAsIntoAnyFolder_data()
{
    // The "C" locale knows plain ASCII alone, while the folders and photos of this test are named
    // with umlauts, Japanese letters and emoji. Paths that went through the locale's encoding
    // would survive the first row and break in the second.
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("C") << QByteArray("C");
}

// A project in a folder of any letters, saved through the File menu's Save
// As into another such folder: the new file names the same photos and the
// window works on it, under either locale.
void TestDlgPanoMainWindowFiles::saveAsIntoAnyFolder()
{
    QFETCH(QByteArray, locale);
    std::setlocale(LC_ALL, locale.constData());
    // The locale belongs to the whole process, and a failing check returns from the function at
    // once. The guard sets "C" again on each way out, so later tests don't inherit this row's
    // locale.
    const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
    QTemporaryDir root;
    // These names gather characters that have a meaning elsewhere: "#" and "%" in URLs, "&" in XML
    // and in menu texts, the quote in attributes. The emoji take two QChar units each, so code
    // that cuts or counts single units would damage them.
    const QString from = root.filePath(QStringLiteral("Büro Tour 日本/proj 2"));
    const QString to = root.filePath(QStringLiteral("Ziel 目的 🎯 #2 50% & 'z'/neu 3"));
    QVERIFY(QDir().mkpath(from));
    QVERIFY(QDir().mkpath(to));
    const QStringList photos{QStringLiteral("Küche 台所 🏠 #1 50% & 'k'.jpg"), QStringLiteral("Garten 🌳.jpg")};
    QVERIFY(writeImage(from + QLatin1Char('/') + photos.at(0), Qt::red));
    QVERIFY(writeImage(from + QLatin1Char('/') + photos.at(1), Qt::blue));
    const QString file = from + QStringLiteral("/tour 1.hlvr");
    {
        QString nodes;
        // The first arg call puts the number in both places marked %1, and the photo's name goes
        // in last, so the "%" inside it is not searched for further markers. The ampersand has to
        // be written as "&amp;" here because the XML is put together by hand; the photo on disk
        // keeps the plain "&".
        for (int i = 0; i < photos.size(); ++i)
            nodes += QStringLiteral("<panorama><id>node%1</id><input><type>equirectangular</type><filename>%2"
                                    "</filename></input><viewingparameter/><userdata><title>Raum %1 部屋</title>"
                                    "</userdata></panorama>")
                         .arg(i + 1)
                         .arg(QString(photos.at(i)).replace(QLatin1Char('&'), QStringLiteral("&amp;")));
        // The file object ends with this block, which closes it and writes out what is still
        // buffered. Without that the window could open a project that is only partly on disk.
        QFile project(file);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" "
                                     "rev=\"20014\"><tour>%1</tour><panorama><id>master</id></panorama>"
                                     "</halvoraconfig>\n")
                          .arg(nodes)
                          .toUtf8());
    }
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->openProjectFile(file), 0);
    QCOMPARE(w->project()->nodeCount(), 2);

    QMenu *fileMenu = nullptr;
    // The menu is found by its text with the accelerator mark, "&File". Checking that it holds the
    // very action that is triggered below shows that the test takes the road a user has through
    // the menu.
    for (QAction *a : w->menuBar()->actions())
        if (a->text() == QStringLiteral("&File"))
            fileMenu = a->menu();
    QVERIFY(fileMenu);
    QAction *saveAs = w->action("Main_SaveProjectAs");
    QVERIFY(fileMenu->actions().contains(saveAs));
    const QString written = to + QStringLiteral("/Tour #3 50% & 'neu' 新.hlvr");
    g_saveAnswers << written;
    saveAs->trigger();
    // value(0) gives a default entry when the list is empty, where at(0) would assert, so the
    // message can be built even when nothing was asked.
    QVERIFY2(g_asked.isEmpty(), qPrintable(g_asked.value(0).text));
    QCOMPARE(w->project()->fileName(), written);
    QVERIFY(w->dockController()->undoStack()->isClean());
    QVERIFY(titleShown(*w).contains(QStringLiteral("Tour #3 50% & 'neu' 新")));

    // The new file holds both nodes, each naming its photo from its own folder.
    const QDomDocument doc = readXml(written);
    // The search begins at the "tour" element because the master, which is a "panorama" element
    // too, stands beside it. Searched from the root, the count would include the master.
    const QDomNodeList panoramas = doc.documentElement().firstChildElement("tour").elementsByTagName("panorama");
    QCOMPARE(panoramas.size(), 2);
    for (int i = 0; i < panoramas.size(); ++i) {
        const QDomElement node = panoramas.at(i).toElement();
        QCOMPARE(node.firstChildElement("userdata").firstChildElement("title").text(),
                 QStringLiteral("Raum %1 部屋").arg(i + 1));
        const QString stored = node.firstChildElement("input").firstChildElement("filename").text();
        // A relative name is resolved against the new project's folder, and an absolute one is
        // taken as it is, so the test allows either form. Comparing the bytes with the original
        // then shows that each node still names its own photo: one is red and one blue, so swapped
        // names would not pass.
        QFile photo(QFileInfo(QDir(to), stored).absoluteFilePath());
        QVERIFY2(photo.open(QIODevice::ReadOnly), qPrintable(stored));
        QFile original(from + QLatin1Char('/') + photos.at(i));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(photo.readAll(), original.readAll());
    }
    // The old file is as it was.
    QVERIFY(readXml(file).documentElement().firstChildElement("tour").elementsByTagName("panorama").size() == 2);
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-save-as-any-folder-%1").arg(QTest::currentDataTag()));
}

void TestDlgPanoMainWindowFiles::typedTextReachesEverySave_data()
{
    // Each value picks a branch in the test below, and "backup" is the one that falls through to
    // the last else. A new road needs a branch there too, or it would run as a backup.
    QTest::addColumn<QString>("road");
    QTest::newRow("save") << "save";
    QTest::newRow("save-as") << "save-as";
    QTest::newRow("close-question") << "close";
    QTest::newRow("backup") << "backup";
}

void TestDlgPanoMainWindowFiles::typedTextReachesEverySave()
{
    QFETCH(QString, road);
    const QString image = tempPath("typed.jpg");
    QVERIFY(writeImage(image, Qt::green));
    const QString file = tempPath("typed.hlvr");
    // What an earlier run left behind is removed, so the later checks that the file exists and
    // that the folder holds exactly one backup speak of this run.
    QFile::remove(file);
    const QString backups = tempPath("typed-backups");
    QDir(backups).removeRecursively();
    QSettings().setValue("general/autobackupfolder", backups);
    // The registered panels are shared by the whole process, so the guard takes them out again
    // however the test ends. They are registered before the window is made, so that its Properties
    // dock has a Project panel to offer.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    const auto forget = qScopeGuard([] { DockFixture::forgetPropertyPanels(); });
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({image});
    // This first save gives the project its name. The "save" and "close" roads can then write
    // without asking for a file, which is why neither queues one.
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QVERIFY(QFileInfo::exists(file));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ProjectPropertiesWidget *panel = projectPanel(w);
    QVERIFY(panel);
    // From here until the save the author field keeps the focus, so the text is in the file only
    // if the save itself collects what the field holds.
    typeOver(panel->authorEdit(), QStringLiteral("Typed Author"));

    // This names the file that the chosen road should have written: the project's own file for
    // "save" and "close", the new one for "save-as", and the only file in the backup folder for
    // "backup". One check at the end then serves them all.
    QString written = file;
    if (road == "save") {
        w->action("Main_SaveProject")->trigger();
    } else if (road == "save-as") {
        written = tempPath("typed-as.hlvr");
        QFile::remove(written);
        g_saveAnswers << written;
        w->action("Main_SaveProjectAs")->trigger();
    } else if (road == "close") {
        // One question is expected and one answer is queued for it. A second question, say for a
        // file name, would show in the count below.
        g_answers << FhAsker::Save;
        QVERIFY(w->close());
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked.constFirst().text, QStringLiteral("Save changes?"));
    } else {
        w->autobackup();
        const QFileInfoList made = QDir(backups).entryInfoList({"*.hlvr"}, QDir::Files);
        QCOMPARE(made.size(), 1);
        written = made.constFirst().absoluteFilePath();
    }
    QFile saved(written);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll().contains("Typed Author"), qPrintable(road));
}

// A title or author of white space alone, typed in the Project panel,
// saved and opened again, shows as typed: a one-space title used to come
// back empty.
void TestDlgPanoMainWindowFiles::whiteSpaceTextReopensAsTyped_data()
{
    // The rows tell two kinds of loss apart. QDomDocument by default drops a text node of white
    // space alone, which would empty " " but leave "  Hall  " whole; trimming would harm both.
    // Three spaces beside one also show a run of spaces being folded into a single space.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("one-space-title") << "title" << " ";
    QTest::newRow("three-spaces-title") << "title" << "   ";
    QTest::newRow("spaces-around-a-title") << "title" << "  Hall  ";
    QTest::newRow("one-space-author") << "author" << " ";
}

void TestDlgPanoMainWindowFiles::whiteSpaceTextReopensAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    const QString image = tempPath("spaces.jpg");
    QVERIFY(writeImage(image, Qt::green));
    const QString file = tempPath("spaces.hlvr");
    QFile::remove(file);
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    const auto forget = qScopeGuard([] { DockFixture::forgetPropertyPanels(); });
    // The same lambda picks the field in both windows, so what is typed and what is read back
    // can't come from different fields. The title's widget wraps a line edit, which has to be
    // fetched from it, while the author's is one already.
    const auto edit = [&field](ProjectPropertiesWidget *panel) {
        return field == QLatin1String("title") ? panel->titleEdit()->lineEdit() : panel->authorEdit();
    };
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({image});
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ProjectPropertiesWidget *panel = projectPanel(w);
    QVERIFY(panel);
    typeOver(edit(panel), typed);
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QVERIFY(QFileInfo::exists(file));

    // A second window reads the project from disk, so the value compared at the end can't come
    // from widgets of the first window that still hold the typed text.
    DlgPanoMainWindow *again = makeWindow();
    QCOMPARE(again->openProjectFile(file), 0);
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    ProjectPropertiesWidget *reopened = projectPanel(again);
    QVERIFY(reopened);
    FhTest::saveScreenshot(again, QStringLiteral("mainwindow-white-space-%1").arg(QTest::currentDataTag()));
    QCOMPARE(edit(reopened)->text(), typed);
}

// A project this program saved, opened and saved again with one field
// typed differs in that field alone: the bundled sample, a tour made from
// photos on the window's new-project road, and one with an animation clip
// made in the window. Every view of an animation used to add an empty
// "sequence" to it, so the master's moved into the first node's.
void TestDlgPanoMainWindowFiles::savedAgainChangesOnlyTheFieldEdited_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("bundled-sample") << "sample";
    QTest::newRow("new-project-tour") << "tour";
    QTest::newRow("tour-with-an-animation-clip") << "animation";
}

void TestDlgPanoMainWindowFiles::savedAgainChangesOnlyTheFieldEdited()
{
    QFETCH(QString, source);
    QStringList images;
    for (int i = 0; i < 3; ++i) {
        // The red part runs 0, 60, 120, which makes three different pictures, so the nodes made
        // from them don't share the same image content.
        images << tempPath(QStringLiteral("again-%1.jpg").arg(i));
        QVERIFY(writeImage(images.last(), QColor(60 * i, 90, 0)));
    }
    const QString file = tempPath(QStringLiteral("again-%1.hlvr").arg(source));
    QFile::remove(file);
    const DockFixture::WindowModePanels panels;
    DlgPanoMainWindow *w = makeWindow();
    // The sample is opened from its own place but saved under a new name further down, so the
    // bundled file itself is not rewritten by the test.
    if (source == QLatin1String("sample")) {
        QCOMPARE(w->openProjectFile(QStringLiteral(HALVORA_TEST_DATA "/../../samples/template.hlvr")), 0);
    } else {
        w->action("Main_NewProject")->trigger();
        w->loadDroppedFile(images);
        // Three photos give three nodes, not four: the empty node a new project starts with takes
        // the first photo instead of staying beside them.
        QCOMPARE(w->project()->nodeCount(), 3);
    }
    // The clip needs a node's id, so it is made after the photos have become nodes. The count
    // checked above also guarantees that value(0) is a real node here and not a null pointer.
    if (source == QLatin1String("animation"))
        w->dockController()->slotAnimationCreateClip(w->project()->nodeList().value(0)->nodeId(),
                                                     QStringLiteral("Sweep"), AnimationKeyframe,
                                                     QStringLiteral("Animation01"));
    g_saveAnswers << file;
    // The text to compare with is one this program has just written, not the source file.
    // Differences between the sample's own layout and the writer's therefore stay out of the
    // comparison.
    QCOMPARE(w->saveAsFile(), 0);
    const QString first = QString::fromUtf8(readAll(file));
    if (source == QLatin1String("animation"))
        QVERIFY(first.contains(QLatin1String("<title>Sweep</title>")));

    DlgPanoMainWindow *again = makeWindow();
    QCOMPARE(again->openProjectFile(file), 0);
    again->show();
    QVERIFY(QTest::qWaitForWindowActive(again));
    ProjectPropertiesWidget *panel = projectPanel(again);
    QVERIFY(panel);
    typeOver(panel->authorEdit(), QStringLiteral("Edited Author"));
    // Both standard docks show their panels on the reopened project.
    QTRY_VERIFY(DockFixture::showsItsPanel(qobject_cast<DockWidgetProperties *>(again->dock(QStringLiteral("properties")))));
    // Both waits have to come before the save. The output panel adds lines to the document when it
    // shows, so a save that ran ahead of it could write the file with or without them and the
    // comparison would depend on timing.
    QTRY_VERIFY(DockFixture::showsItsPanel(qobject_cast<DockWidgetOutput *>(again->dock(QStringLiteral("output")))));
    FhTest::saveScreenshot(again, QStringLiteral("mainwindow-saved-again-%1").arg(QTest::currentDataTag()));
    QVERIFY(again->saveFile());
    const QString second = QString::fromUtf8(readAll(file));
    QVERIFY(second.contains(QLatin1String("<author>Edited Author</author>")));
    // Author lines are taken out of both texts, since that is the one difference allowed. The
    // remaining lines keep their indentation, so a changed nesting or order counts as a difference
    // too.
    const auto withoutAuthor = [](const QString &text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.trimmed().startsWith(QLatin1String("<author>")); });
        return lines;
    };
    QStringList secondLines = withoutAuthor(second);
    // A file that names no language shows the system's, and any edit stores
    // the language shown: that one line more, nothing else.
    if (!first.contains(QLatin1String("<language>"))) {
        // QLocale writes an underscore where the file has a hyphen: on a system named "de_DE" the
        // expected line is "<language>de-DE</language>". Exactly one such line has to be removed,
        // so a language stored twice or not at all fails here.
        const QString shown = QStringLiteral("<language>%1</language>")
                                  .arg(QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')));
        QCOMPARE(secondLines.removeIf([&shown](const QString &line) { return line.trimmed() == shown; }), 1);
    }
    // The output panel fills a transition's missing zoom starts into the
    // document when it shows the output (from the zoom target of 20 degrees:
    // 100 more for the diagonal field of view, and the target itself): those
    // lines for an empty transition, nothing else.
    QStringList firstLines = withoutAuthor(first);
    // The walk goes from the end to the start, so lines inserted at i only move those already
    // visited. An empty transition turns into four lines.
    for (int i = firstLines.size(); i-- > 0;) {
        if (firstLines.at(i).trimmed() != QLatin1String("<transition/>"))
            continue;
        // The indentation is all that stands before the first "<". The line is replaced by the
        // closing tag, and then three lines are inserted at the same index in reverse order. Read
        // from the top this gives the opening tag, 120 (20 + 100), 20 and the closing tag.
        const QString indent = firstLines.at(i).left(firstLines.at(i).indexOf(QLatin1Char('<')));
        firstLines.replace(i, indent + QStringLiteral("</transition>"));
        firstLines.insert(i, indent + QStringLiteral("  <zoomafteroutfov>20</zoomafteroutfov>"));
        firstLines.insert(i, indent + QStringLiteral("  <zoomafterinfov>120</zoomafterinfov>"));
        firstLines.insert(i, indent + QStringLiteral("<transition>"));
    }
    QCOMPARE(secondLines, firstLines);
}

void TestDlgPanoMainWindowFiles::unsavedChangesQuestion_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("cancel-keeps-the-project") << int(FhAsker::Cancel) << "" << false;
    QTest::newRow("discard-replaces-it") << int(FhAsker::Discard) << "" << true;
    // Save is chosen but no file name is queued, and the project has never been saved, so it has
    // nowhere to go. The row checks that giving up in the file dialog counts as a cancel of the
    // whole command and doesn't lose the work.
    QTest::newRow("save-with-cancelled-dialog-keeps-it") << int(FhAsker::Save) << "" << false;
    QTest::newRow("save-writes-then-replaces") << int(FhAsker::Save) << "asked.hlvr" << true;
}

void TestDlgPanoMainWindowFiles::unsavedChangesQuestion()
{
    QFETCH(int, button);
    QFETCH(QString, saveAs);
    QFETCH(bool, replaced);
    // The file is removed first, so the one read at the end must have been written by this run.
    // With an empty name nothing is queued, which stands for a dialog that is closed without a
    // choice.
    if (!saveAs.isEmpty()) {
        QFile::remove(tempPath(saveAs));
        g_saveAnswers << tempPath(saveAs);
    }
    const QString image = tempPath("question.jpg");
    QVERIFY(writeImage(image, Qt::blue));
    DlgPanoMainWindow *w = makeWindow();
    // Clean: no question.
    w->action("Main_NewProject")->trigger();
    QVERIFY(g_asked.isEmpty());
    w->loadDroppedFile({image, image});
    const int nodes = w->project()->nodeCount();
    // At least two nodes are needed for the later comparison to mean something. A new project has
    // a single node, so after a drop that left only one the count would be the same whether the
    // project was replaced or kept.
    QVERIFY(nodes >= 2);
    g_answers << FhAsker::Button(button);
    w->action("Main_NewProject")->trigger();
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Unsaved changes"));
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Save changes?"));
    QCOMPARE(g_asked.at(0).buttons, FhAsker::Buttons(FhAsker::Save) | FhAsker::Discard | FhAsker::Cancel);
    QCOMPARE(w->project()->nodeCount() != nodes, replaced);
    // A replaced project has to start with an empty undo stack. Steps left over from the old
    // project would let Undo act on nodes that are no longer there.
    if (replaced) {
        QVERIFY(w->dockController()->undoStack()->isClean());
        QCOMPARE(w->dockController()->undoStack()->count(), 0);
    }
    // The written file holds the old project's nodes, while the window already shows a new
    // project. That one must have no name, or the next save would put it over the file just
    // written.
    if (!saveAs.isEmpty()) {
        const QDomDocument written = readXml(tempPath(saveAs));
        QCOMPARE(written.documentElement().firstChildElement("tour").elementsByTagName("panorama").size(), nodes);
        QVERIFY(w->project()->fileName().isEmpty());
    }
}

void TestDlgPanoMainWindowFiles::recentProjectsMenu()
{
    const QString a = tempPath("recent-a.hlvr");
    const QString b = tempPath("recent-b.hlvr");
    const QString gone = tempPath("recent-gone.hlvr");
    // QFile::copy doesn't overwrite, so it returns false when the file is already there. An
    // existing copy serves as well, which is what the second half of the condition allows.
    for (const QString &f : {a, b})
        QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), f) || QFileInfo::exists(f));
    QStringList stored;
    for (int i = 0; i < 25; ++i)
        stored << tempPath(QStringLiteral("old%1.hlvr").arg(i));
    // The stored list starts full, with 20 entries: the one that is gone and old0 to old18.
    // Opening a and then b pushes two in at the front, so old17 and old18 fall off the end and the
    // order is b, a, gone, old0 and so on.
    QSettings().setValue("general/recentfiles", QStringList{gone} + stored.mid(0, 19));
    DlgPanoMainWindow *w = makeWindow();
    w->openProjectFile(a);
    w->openProjectFile(b);
    // The template is opened last and must leave no trace: it is not in the list, and the last
    // used folder is still the one of the two real projects.
    w->openProjectFile(HlvPanoramaProject::newProjectTemplatePath());
    const QStringList recent = QSettings().value("general/recentfiles").toStringList();
    QCOMPARE(recent.size(), 20);
    QCOMPARE(recent.mid(0, 3), (QStringList{b, a, gone}));
    for (const QString &entry : recent)
        QVERIFY(!entry.startsWith(":/"));
    QCOMPARE(QSettings().value("general/lastpath").toString(), QFileInfo(a).absolutePath());
    // Files no longer there stay, marked missing, then "Clear Menu"; every
    // entry has its whole path as its tool tip.
    QStringList shown = texts(FhTest::menuAt(w, QStringLiteral("File/Recent Projects")));
    // The 22 texts are the 20 files followed by the separator at index 20 and "Clear Menu" at
    // index 21.
    QCOMPARE(shown.size(), 22);
    QCOMPARE(shown.mid(0, 3), (QStringList{"recent-b.hlvr", "recent-a.hlvr", "recent-gone.hlvr (missing)"}));
    QCOMPARE(shown.mid(20), (QStringList{"---", "Clear Menu"}));
    QCOMPARE(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(0)->statusTip(),
             QDir::toNativeSeparators(b));
    QCOMPARE(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(0)->toolTip(),
             QDir::toNativeSeparators(b));
    QCOMPARE(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(2)->toolTip(),
             QDir::toNativeSeparators(gone));
    // A missing file's Remove takes it off the list.
    QMenu *missing = FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(2)->menu();
    QVERIFY(missing);
    QCOMPARE(texts(missing), (QStringList{"Locate...", "Remove"}));
    missing->actions().at(1)->trigger();
    QVERIFY(!QSettings().value("general/recentfiles").toStringList().contains(gone));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))).at(2),
             QStringLiteral("old0.hlvr (missing)"));
    // Choosing an entry opens it.
    FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(1)->trigger();
    QCOMPARE(w->project()->fileName(), a);
    FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().last()->trigger();
    QVERIFY(QSettings().value("general/recentfiles").toStringList().isEmpty());
    QVERIFY(!FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->isEnabled());

    // Two projects of the same name show their folders.
    QStringList tours;
    // The list was emptied just above, so these two are its only entries. North is opened first
    // and south second, which puts south on top and leaves north, the first of the tours, at index
    // 1.
    for (const char *folder : {"north", "south"}) {
        QVERIFY(QDir().mkpath(tempPath(QLatin1String(folder))));
        tours << tempPath(QStringLiteral("%1/tour.hlvr").arg(QLatin1String(folder)));
        QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), tours.last()));
        w->openProjectFile(tours.last());
    }
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))),
             (QStringList{"tour.hlvr - south", "tour.hlvr - north", "---", "Clear Menu"}));
    QCOMPARE(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().at(1)->toolTip(),
             QDir::toNativeSeparators(tours.first()));
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-recent-projects"));
}

// The Recent Projects menu shows each name as it is, tells names that look
// alike apart, and shows a file moved since as missing when it opens.
void TestDlgPanoMainWindowFiles::recentProjectsShowNamesAsTheyAre_data()
{
    // The two spellings look the same on screen but are different strings: one has the single
    // letter U+00E9, the other a plain "e" followed by the combining accent U+0301. They can
    // therefore name two folders side by side.
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    QTest::addColumn<QStringList>("files");   // made, then listed in this order
    QTest::addColumn<QString>("movedAway");   // renamed once the menu was built
    QTest::addColumn<QStringList>("shown");   // as the menu shows them (compared as they look)
    // In a Qt menu a single "&" marks the next letter as the accelerator and is not drawn, so a
    // real ampersand has to be written "&&" to be seen.
    QTest::newRow("ampersand-is-no-accelerator")
        << QStringList{"a#b?c%20d&e.hlvr"} << QString() << QStringList{"a#b?c%20d&&e.hlvr"};
    QTest::newRow("composed-beside-decomposed-folder")
        << QStringList{composed + "/tour.hlvr", decomposed + "/tour.hlvr"} << QString()
        << QStringList{"tour.hlvr - " + composed, "tour.hlvr - " + composed + " (decomposed letters)"};
    QTest::newRow("moved-while-the-program-runs")
        << QStringList{"moved.hlvr", "stays.hlvr"} << "moved.hlvr"
        << QStringList{"moved.hlvr (missing)", "stays.hlvr"};
}

void TestDlgPanoMainWindowFiles::recentProjectsShowNamesAsTheyAre()
{
    QFETCH(QStringList, files);
    QFETCH(QString, movedAway);
    QFETCH(QStringList, shown);
    QStringList listed;
    for (const QString &name : files) {
        const QString path = tempPath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), path));
        listed << path;
    }
    // The list is stored before the window is made and no file is opened afterwards, so the menu
    // shows the files in exactly the order of the row.
    QSettings().setValue("general/recentfiles", listed);
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (!movedAway.isEmpty()) {
        // The entry has to be there without its mark before the file is moved. The mark seen
        // afterwards can then only come from the menu looking at the disk again when it opens.
        QVERIFY(!texts(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))).contains(movedAway + " (missing)"));
        QVERIFY(QFile::rename(tempPath(movedAway), tempPath("elsewhere.hlvr")));
    }
    // popup() returns at once, unlike exec(), so the test can read the menu while it is open.
    // Opening it for real matters, as merely asking for its texts would not show that the entries
    // are brought up to date on opening.
    FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->popup(w->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->isVisible());
    QStringList seen;
    // Only as many texts are taken as there are files, which leaves out the separator and "Clear
    // Menu". They are brought to composed form because the rows give their expected names that
    // way; the words in brackets are what still tells the two folders apart.
    for (const QString &text : texts(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))).mid(0, shown.size()))
        seen << text.normalized(QString::NormalizationForm_C);
    FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->hide();
    QCOMPARE(seen, shown);
    // No entry takes a letter of its name for an accelerator.
    for (QAction *entry : FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions())
        if (!entry->isSeparator() && entry->data().toString() != QLatin1String("#"))
            QVERIFY2(QKeySequence::mnemonic(entry->text()).isEmpty(), qPrintable(entry->text()));
}

void TestDlgPanoMainWindowFiles::filesByType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    // The message has to match the program's output letter for letter, spelling included, because
    // ignoreMessage compares whole texts.
    QTest::newRow("unknown-suffix") << "notes.xyz" << false << "unknown extention 'xyz'";
    QTest::newRow("old-generation-project") << "old.xkd" << false << "";
    QTest::newRow("skin-component") << "part.fhskc" << false << "";
    QTest::newRow("image-added") << "pano.jpg" << true << "";
}

void TestDlgPanoMainWindowFiles::filesByType()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, message);
    const QString path = tempPath(name);
    // Only the image is really written. The other rows name files that don't exist, so they are
    // decided by the suffix or by the failed opening.
    if (name.endsWith(".jpg"))
        QVERIFY(writeImage(path, Qt::green));
    DlgPanoMainWindow *w = makeWindow();
    // Diagnostic lines are debug output, which the test environment mutes;
    // the category is switched on directly, as rules from the environment
    // would win over rules set here.
    QLoggingCategory *category = QLoggingCategory::defaultCategory();
    category->setEnabled(QtDebugMsg, true);
    // ignoreMessage does more than silence the line: the test fails if the announced message never
    // comes. It has to be called before the file is opened.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    // The result is kept and checked only after the category is switched off again. A failing
    // check returns at once and would leave debug output on for the tests that follow.
    const bool opened = w->openFileByType(path);
    category->setEnabled(QtDebugMsg, false);
    QCOMPARE(opened, result);
    if (name.endsWith(".jpg")) {
        // The only node had no image: it takes this one.
        QCOMPARE(w->project()->nodeCount(), 1);
        QVERIFY(w->project()->currentNode());
        QCOMPARE(QFileInfo(w->project()->currentNode()->config()->input()->getString("filename", QString()))
                     .fileName(),
                 name);
    }
}

void TestDlgPanoMainWindowFiles::dropsSkipPreviewFilesCaseSensitively()
{
    const QString skipped = tempPath("room.preview.jpg");
    const QString kept = tempPath("room.Preview.jpg");
    const QString plain = tempPath("room.jpg");
    for (const QString &f : {skipped, kept, plain})
        QVERIFY(writeImage(f, Qt::gray));
    DlgPanoMainWindow *w = makeWindow();
    QSignalSpy macro(w->dockController()->undoStack(), &QUndoStack::indexChanged);
    // Two nodes come out of four paths. The name with ".preview." in small letters is skipped, the
    // one with ".Preview." is kept, and the text file is no image; it was never written either.
    w->loadDroppedFile({skipped, kept, plain, tempPath("readme.txt")});
    QCOMPARE(w->project()->nodeCount(), 2);
    // One undo step for the whole drop.
    QCOMPARE(w->dockController()->undoStack()->count(), 1);
    QCOMPARE(w->dockController()->undoStack()->text(0), QStringLiteral("Adding Nodes"));
    // The first drop left the placeholder view.
    QCOMPARE(w->project()->currentPan(), 0.0);
    QCOMPARE(w->project()->currentFov(), 100.0);
    // An empty drop changes nothing.
    w->loadDroppedFile({});
    QCOMPARE(w->dockController()->undoStack()->count(), 1);
}

void TestDlgPanoMainWindowFiles::skipImagesWarnsOnOpen()
{
    const QString file = tempPath("skip.hlvr");
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), file) || QFileInfo::exists(file));
    DlgPanoMainWindow *w = makeWindow();
    // The project is copied and its path queued before the window is shown, so that nothing but
    // the key press and the command happens while Alt is down.
    g_dialogs->answers << file;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Through the window system, so the application's modifier state follows.
    QTest::keyPress(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    w->action("Main_OpenProject")->trigger();
    // Alt is released before the first check, because a failing check would return with the key
    // still held and change how later tests run.
    QTest::keyRelease(w->windowHandle(), Qt::Key_Alt);
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.at(0).caption, QStringLiteral("Open File"));
    QCOMPARE(g_dialogs->requests.at(0).filter,
             QStringLiteral("Halvora project file (*.hlvr);;Fernhollow Package (*.fhpkg)"));
    QCOMPARE(w->project()->fileName(), file);
    // What comes before holds with or without Alt. The warning depends on the platform telling the
    // program that the key is down, so without that the rest is skipped rather than failed.
    if (!w->project()->isImageLoadingSuspended())
        QSKIP("the platform reports no Alt key state");
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Node images"));
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Loading node images is disabled!"));
}

void TestDlgPanoMainWindowFiles::changedInputsReloadOneNodePerTick()
{
    QStringList images;
    for (int i = 0; i < 3; ++i) {
        images << tempPath(QStringLiteral("tick%1.jpg").arg(i));
        QVERIFY(writeImage(images.last(), QColor(40 * i, 0, 0)));
    }
    DlgPanoMainWindow *w = makeWindow();
    // The window's own timer is stopped, so the only ticks are the calls to onTimer below.
    // Otherwise one could fall between two checks and take a node more than counted.
    w->findChild<QTimer *>(QStringLiteral("refresh"))->stop();
    w->loadDroppedFile(images);
    const HlvPanoramaProjectSPtr p = w->project();
    QCOMPARE(p->nodeCount(), 3);
    // The drop itself may have marked nodes as changed, so the list is emptied and filled by hand
    // to a known size.
    p->clearChangedInputNodeIds();
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        p->addChangedInputNodeId(node->nodeId());
    // An id that belongs to no node makes four entries. The sizes after the ticks are 3, 2, 1 and
    // then 0, so the unknown id has to be used up like the others and must not stay in the list
    // for good.
    p->addChangedInputNodeId(QStringLiteral("gone"));
    for (int tick = 0; tick < 3; ++tick) {
        w->onTimer();
        QCOMPARE(p->changedInputNodeIds().size(), 3 - tick);
    }
    w->onTimer();
    QVERIFY(p->changedInputNodeIds().isEmpty());
    QVERIFY(!w->progressBar().barWidget()->isVisible());
}

void TestDlgPanoMainWindowFiles::defaultProject()
{
    const QString image = tempPath("default.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    DlgPanoMainWindow *w = makeWindow();
    // A tour is refused.
    w->loadDroppedFile({image, image});
    QVERIFY(w->project()->isTour());
    w->action("Main_SaveDefault")->trigger();
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).icon, FhAsker::Critical);
    QCOMPARE(g_asked.at(0).text,
             QStringLiteral("A tour cannot be saved as a default. Please create a single-node project."));
    QVERIFY(!QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));

    // A single node is written without its input image, and new windows start from it.
    g_answers << FhAsker::Discard;
    w->action("Main_NewProject")->trigger();
    w->openFileByType(image);
    const QString input = w->project()->masterNode()->config()->input()->getString("filename", QString());
    // The name must not be empty before the default is saved, or finding it empty in the stored
    // file would prove nothing. It is read again afterwards because leaving the image out must
    // concern the stored copy alone, not the project in the window.
    QVERIFY(!input.isEmpty());
    w->action("Main_SaveDefault")->trigger();
    QVERIFY(QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));
    QCOMPARE(w->project()->masterNode()->config()->input()->getString("filename", QString()), input);
    const QDomDocument stored = readXml(DlgPanoMainWindow::defaultProjectFile());
    QVERIFY(stored.documentElement().firstChildElement("panorama").firstChildElement("input")
                .firstChildElement("filename").text().isEmpty());

    // Reset asks for a confirmation, and the file is expected to go only on this Yes.
    g_answers << FhAsker::Yes;
    w->action("Main_ResetDefault")->trigger();
    QCOMPARE(g_asked.last().title, QStringLiteral("Reset Default Settings"));
    QVERIFY(!QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));
}

void TestDlgPanoMainWindowFiles::backupsPruneOnlyTheirOwnFiles()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    // Ten backups stand one minute apart, three days back. The name and the file's time tell the
    // same moment, so the oldest one is the same whichever of them the pruning goes by.
    for (int i = 0; i < 10; ++i) {
        const QString name = folder.filePath(DlgPanoMainWindow::backupFileName(start.addSecs(i * 60)));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<halvoraconfig/>");
        // The text is flushed before the time is set. If it were still buffered, it would be
        // written when the file closes and would move the modification time back to now.
        f.flush();
        QVERIFY(f.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime));
    }
    // A file of the user's that only looks like a backup.
    QFile user(folder.filePath("project-notes.hlvr"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    // This file is a day older than the oldest backup, so pruning that went by age and a loose
    // name pattern would take it first.
    QVERIFY(user.setFileTime(start.addDays(-1), QFileDevice::FileModificationTime));
    user.close();

    DlgPanoMainWindow *w = makeWindow();
    // Only unsaved work is backed up.
    const QString image = tempPath("backup-prune.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    w->loadDroppedFile({image});
    w->autobackup();
    QStringList backups;
    // The pattern "project*.hlvr" also matches the user's "project-notes.hlvr", so
    // isBackupFileName decides which names count. Ten old ones and a new one make eleven, and one
    // is pruned, which brings it back to ten.
    for (const QString &name : QDir(folder.path()).entryList({"project*.hlvr"}, QDir::Files))
        if (DlgPanoMainWindow::isBackupFileName(name))
            backups << name;
    QCOMPARE(backups.size(), 10);
    QVERIFY(QFileInfo::exists(folder.filePath("project-notes.hlvr")));
    QVERIFY(!backups.contains(DlgPanoMainWindow::backupFileName(start))); // the oldest went
    // The project was never saved, so its record has an empty document name and only the path of
    // the backup. That file is then parsed to show that it holds a whole project.
    const QList<FhRecoveryEntry> records = projectRecords();
    QCOMPARE(records.size(), 1);
    const QStringList entry{records.first().document, records.first().backup};
    QVERIFY(entry.at(0).isEmpty());
    QVERIFY(DlgPanoMainWindow::isBackupFileName(QFileInfo(entry.at(1)).fileName()));
    QVERIFY(readXml(entry.at(1)).documentElement().tagName() == QLatin1String("halvoraconfig"));
    // The project itself is untouched by the backup: still unnamed, its one
    // edit still unsaved.
    QVERIFY(w->project()->fileName().isEmpty());
    QCOMPARE(w->dockController()->undoStack()->count(), 1);
    QVERIFY(!w->dockController()->undoStack()->isClean());
}

void TestDlgPanoMainWindowFiles::failedBackupWriteKeepsOlderBackups()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    for (int i = 0; i < 10; ++i) {
        QFile f(folder.filePath(DlgPanoMainWindow::backupFileName(start.addSecs(i * 60))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<halvoraconfig/>");
    }
    // Folders where the next backups would go: their write fails.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s)
        QVERIFY(QDir(folder.path()).mkpath(DlgPanoMainWindow::backupFileName(now.addSecs(s))));
    DlgPanoMainWindow *w = makeWindow();
    const QString image = tempPath("backup-failed.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    w->loadDroppedFile({image});
    // Anything asked up to here is dropped, so the single entry checked at the end must come from
    // the backup that fails.
    g_asked.clear();
    w->autobackup();
    int backups = 0;
    // QDir::Files leaves out the folders made above, although their names are backup names. The
    // ten old files are all still there, the oldest included: older backups may go only once a new
    // one has been written.
    for (const QFileInfo &info : QDir(folder.path()).entryInfoList({"project*.hlvr"}, QDir::Files))
        backups += DlgPanoMainWindow::isBackupFileName(info.fileName()) ? 1 : 0;
    QCOMPARE(backups, 10);
    QVERIFY(QFileInfo::exists(folder.filePath(DlgPanoMainWindow::backupFileName(start))));
    QVERIFY(projectRecords().isEmpty());
    // The project's own error reached the user.
    QCOMPARE(g_asked.size(), 1);
    QVERIFY(g_asked.at(0).text.startsWith("Error creating file '"));
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Halvora"));
}

// A Save As the system refuses says the system's reason, and the project
// keeps its name.
void TestDlgPanoMainWindowFiles::refusedSaveAsSaysWhy_data()
{
    QTest::addColumn<QString>("name"); // below the test's folder
    QTest::addColumn<QString>("reason");
    // The name is 300 letters plus the suffix, 305 in all, which is more than the 255 bytes that
    // common file systems allow for one name. The second row fails for another reason: Save As
    // doesn't create the folder.
    QTest::newRow("file-name-too-long") << QString(300, QLatin1Char('n')) + ".hlvr" << "File name too long";
    QTest::newRow("folder-missing") << "no such folder/tour.hlvr" << "No such file or directory";
}

void TestDlgPanoMainWindowFiles::refusedSaveAsSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString file = tempPath(QStringLiteral("refused-%1.hlvr").arg(QTest::currentDataTag()));
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), file));
    // QFile::copy takes over the permissions of its source, so a copy of a read-only template
    // would be read-only as well. Owner write access makes the target the only thing that can
    // refuse the save.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(file), 0);
    g_asked.clear();
    const QString target = tempPath(name);
    g_saveAnswers << target;
    QCOMPARE(w->saveAsFile(), 1);
    QCOMPARE(w->project()->fileName(), file);
    QCOMPARE(g_asked.size(), 1);
    // The message has two parts split at the first line break: the program's own sentence with the
    // path, and then the system's reason. Comparing all that follows the break also shows that
    // nothing else was added.
    QCOMPARE(g_asked.at(0).text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Error creating file '%1'!").arg(target));
    QCOMPARE(g_asked.at(0).text.section(QLatin1Char('\n'), 1), reason);
}

// Each process keeps its recovery record in a file of its own: a window's
// backup and its clean close touch only this process's, and another running
// process's record stays as it wrote it (its work is there to recover).
void TestDlgPanoMainWindowFiles::closingKeepsOtherProcessesRecovery()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    QVERIFY(QDir().mkpath(FhRecoveryRecords::folder()));
    // The record of another process is made by hand, under a process number that stands for one
    // running beside this one.
    const QString theirs = FhRecoveryRecords::folder() + "/999999-1.json";
    const QByteArray theirRecord = "{\"entries\":[{\"kind\":\"project\",\"owner\":\"window-1\","
                                   "\"document\":\"/elsewhere/a.hlvr\",\"backup\":\"/backups/b.hlvr\"}]}";
    {
        QFile f(theirs);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(theirRecord);
    }
    // The lock has the same base name as the record and is held until the test returns, so the
    // record looks like that of a process still running. A wait of 0 makes tryLock answer at once
    // instead of blocking.
    QLockFile running(FhRecoveryRecords::folder() + "/999999-1.lock");
    QVERIFY(running.tryLock(0));
    const QString image = tempPath("closing-keeps.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    // The window is deleted after it has closed, and QPointer turns null when that happens. Since
    // the deletion comes through the event loop, the test waits for the null instead of checking
    // it straight after close().
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->show();
    w->loadDroppedFile({image});
    w->autobackup();
    QCOMPARE(projectRecords().size(), 1);
    QCOMPARE(QDir(FhRecoveryRecords::folder()).entryList({"*.json"}, QDir::Files).size(), 2);
    g_answers << FhAsker::Discard;
    QVERIFY(w->close());
    QTRY_VERIFY(!w);
    QVERIFY(projectRecords().isEmpty());
    // This process's own record file is gone altogether, not just emptied, and the other one is
    // the same byte for byte.
    QCOMPARE(QDir(FhRecoveryRecords::folder()).entryList({"*.json"}, QDir::Files), QStringList{"999999-1.json"});
    QFile f(theirs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), theirRecord);
}

// A backup is of unsaved work alone and lives only while the work is
// unsaved: a window with nothing unsaved used to write a copy at every
// tick, and a save left the older copy recorded for a crash to offer over it.
void TestDlgPanoMainWindowFiles::backupIsOfUnsavedWorkAlone_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("opened-untouched") << "open" << false;
    QTest::newRow("edited") << "edit" << true;
    QTest::newRow("edited-then-saved") << "save" << false;
    QTest::newRow("edited-then-saved-as") << "save-as" << false;
    QTest::newRow("edited-then-undone") << "undo" << false;
    QTest::newRow("edited-then-another-project-opened") << "open-other" << false;
}

void TestDlgPanoMainWindowFiles::backupIsOfUnsavedWorkAlone()
{
    QFETCH(QString, road);
    QFETCH(bool, recorded);
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    const QString file = tempPath("unsaved-work.hlvr");
    QFile::remove(file);
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QString image = tempPath("unsaved-work.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(file), 0);
    // On these roads a backup is made and recorded first, so there is a record that can go away.
    // The untouched project skips this: it starts with no record and must never get one.
    if (road != QLatin1String("open")) {
        w->loadDroppedFile({image});
        w->autobackup();
        QCOMPARE(projectRecords().size(), 1);
    }
    // The listing is taken after the first backup. That it is unchanged at the end means two
    // things: no further copy was written, and the earlier file still lies in the folder although
    // its record is gone.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    g_asked.clear();
    if (road == QLatin1String("save")) {
        QVERIFY(w->saveFile());
    } else if (road == QLatin1String("save-as")) {
        g_saveAnswers << tempPath("unsaved-work-2.hlvr");
        QCOMPARE(w->saveAsFile(), 0);
    } else if (road == QLatin1String("undo")) {
        w->undoAction()->trigger();
    } else if (road == QLatin1String("open-other")) {
        g_answers << FhAsker::Discard;
        QCOMPARE(w->openProjectFile(file), 0);
    }
    // The record is checked before and after another backup run. The first check shows that the
    // road itself drops it, without waiting for the next tick, and the second that the tick
    // doesn't bring it back.
    QCOMPARE(!projectRecords().isEmpty(), recorded);
    w->autobackup();
    QCOMPARE(!projectRecords().isEmpty(), recorded);
    if (!recorded)
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
}

// The recovered project's save asks before it overwrites a file that holds
// something else than the crashed window had read (a save after the
// backup): a recovered project used to know no file it had read, so its
// save overwrote the later one in silence.
void TestDlgPanoMainWindowFiles::recoveredSaveAsksOverALaterSave_data()
{
    // "same" leaves the file as the crashed window read it, "older" changes it after the digest
    // was taken, and "unknown" changes it too but leaves the digest out of the record. Without a
    // digest the file can't be shown to be the one that was read, so the save has to ask.
    QTest::addColumn<QString>("read"); // "same", "older", "unknown"
    QTest::addColumn<int>("answer");   // 0: nobody there to answer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("file-as-read") << "same" << 0 << false << true;
    QTest::newRow("saved-after-the-backup-cancelled") << "older" << int(FhAsker::Cancel) << true << false;
    QTest::newRow("saved-after-the-backup-overwrite") << "older" << int(FhAsker::Save) << true << true;
    QTest::newRow("older-record-without-digest") << "unknown" << int(FhAsker::Cancel) << true << false;
}

void TestDlgPanoMainWindowFiles::recoveredSaveAsksOverALaterSave()
{
    QFETCH(QString, read);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    const QString file = tempPath("recovered.hlvr");
    QFile::remove(file);
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // The digest is taken before anything touches the file, so it stands for what the crashed
    // window had read.
    const QByteArray readDigest = HlvPanoramaProject::fileContentDigest(file);
    const QString image = tempPath("recovered.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    // The work of the crashed window: its project with a node more.
    const QString backup = tempPath("project-2027-01-01(10-00-00).hlvr");
    {
        DlgPanoMainWindow *crashed = makeWindow();
        QCOMPARE(crashed->openProjectFile(file), 0);
        crashed->loadDroppedFile({image});
        QCOMPARE(crashed->project()->writeProjectFile(backup), 0);
        // The stack is marked clean before the window is deleted, so the node added above doesn't
        // count as unsaved work while the window is taken down. The copy in the backup file has it
        // already.
        crashed->dockController()->undoStack()->setClean();
        delete crashed;
    }
    if (read != QLatin1String("same")) {
        // The later save: another author's name in the file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // A comment before the closing tag changes the file's content but leaves it a valid
        // project.
        text.replace("</halvoraconfig>", "<!-- saved later --></halvoraconfig>");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    const QByteArray later = HlvPanoramaProject::fileContentDigest(file);
    FhRecoveryEntry entry;
    entry.document = file;
    entry.backup = backup;
    if (read != QLatin1String("unknown"))
        entry.readDigest = readDigest;
    DlgPanoMainWindow *w = makeWindow();
    QVERIFY(w->openRecoveredProject(entry));
    QCOMPARE(w->project()->fileName(), file);
    // The window shows the backup under the document's name, so its content is not what that file
    // holds. It counts as unsaved from the start, without any edit.
    QVERIFY(w->projectIsUnsaved());
    g_asked.clear();
    // With 0 no answer is queued. The row that uses it expects no question, and the count below
    // would show one.
    if (answer != 0)
        g_answers << FhAsker::Button(answer);
    const bool saved = w->saveFile();
    QCOMPARE(saved, written);
    QCOMPARE(g_asked.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(g_asked.first().text, HlvPanoramaProject::changedOnDiskText(file));
        // Cancel is the default button, so closing the question or pressing Enter leaves the later
        // file as it is.
        QCOMPARE(g_asked.first().defaultButton, FhAsker::Cancel);
    }
    // The digest is compared with the one taken just before the recovery, so the file must differ
    // exactly when the save was to go through. In the "same" row it differs because the backup has
    // one more node.
    QCOMPARE(HlvPanoramaProject::fileContentDigest(file) != later, written);
    QCOMPARE(w->projectIsUnsaved(), !written);
}

void TestDlgPanoMainWindowFiles::backupTimerFollowsTheInterval_data()
{
    QTest::addColumn<int>("minutes");
    QTest::newRow("never") << 0;
    QTest::newRow("two-minutes") << 2;
    QTest::newRow("default-five") << -1;
}

void TestDlgPanoMainWindowFiles::backupTimerFollowsTheInterval()
{
    QFETCH(int, minutes);
    // A negative value leaves the setting unset, so that row sees the program's own default and
    // not a stored number.
    if (minutes >= 0)
        QSettings().setValue("general/autobackupinterval", minutes);
    DlgPanoMainWindow *w = makeWindow();
    if (minutes == 0) {
        QVERIFY(!w->findChild<QTimer *>(QStringLiteral("autobackup")));
        return;
    }
    QVERIFY(w->findChild<QTimer *>(QStringLiteral("autobackup")));
    // The setting is in minutes and the timer in milliseconds: 2 gives 120000, and an unset value
    // gives 5 * 60000 = 300000. With 0 there is no timer at all, which is why that row has
    // returned before this point.
    QCOMPARE(w->findChild<QTimer *>(QStringLiteral("autobackup"))->interval(), (minutes < 0 ? 5 : minutes) * 60000);
    QVERIFY(!w->findChild<QTimer *>(QStringLiteral("autobackup"))->isSingleShot());
}

void TestDlgPanoMainWindowFiles::posterFramesOfThisProcessOnly()
{
    // Both names begin alike and differ only in their folder: one lies in this process's private
    // folder, the other in the temporary folder shared with other programs. Removing by name
    // across the shared one would take frames that belong to somebody else.
    const QString own = QDir(privateTempFolder()).filePath("halvoratemp_abc.jpg");
    const QString shared = QDir(QDir::tempPath()).filePath("halvoratemp_other.jpg");
    for (const QString &f : {own, shared}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    DlgPanoMainWindow *w = makeWindow();
    Q_UNUSED(w);
    // The new project the window starts with drops the cached frames.
    QVERIFY(!QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(shared));
    // This file lies outside the test's own folder, so the test has to remove it itself.
    QFile::remove(shared);
}

// A project written outside the window whose node holds only its video
// opens as the video opened alone would: the node gets the video's first
// frame as its poster, beside the video, and is shown as a panorama of it;
// the project has that change to save.
void TestDlgPanoMainWindowFiles::videoNodeWithoutStillOpensAsPanorama()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("FFmpeg is not installed");
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), ffmpeg);
    // The setting alone is not enough for code that has read its settings already, so they are
    // applied again before the window needs the program.
    FhLibrarySettings::apply();
    QProcess make;
    // The process runs in the test's folder, so the plain name "v.mp4" lands beside the project
    // that refers to it by that same name. The picture is 256 by 128, the two to one shape of an
    // equirectangular panorama.
    make.setWorkingDirectory(tempPath(QString()));
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(ffmpeg, {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=256x128:r=5:d=2", "-pix_fmt",
                        "yuv420p", "-threads", "1", "v.mp4"});
    QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
    const QString file = tempPath("video.hlvr");
    {
        QFile project(file);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                      "<panorama><id>node1</id><input><type>equirectangular</type><videofile>v.mp4</videofile>"
                      "</input><userdata><title>Lobby</title></userdata></panorama></halvoraconfig>\n");
    }
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->openProjectFile(file), 0);
    const FhPanoramaNodeSPtr node = w->project()->nodeAt(0);
    // Both names are stored without a folder, so the project can be moved together with its video
    // and its poster.
    QCOMPARE(node->config()->input()->filename(), QStringLiteral("v-01.tif"));
    QCOMPARE(node->config()->input()->videoFile(), QStringLiteral("v.mp4"));
    const QImage poster(tempPath("v-01.tif"));
    QCOMPARE(poster.size(), QSize(256, 128));
    // The colour goes through a lossy video format and back, so the middle pixel is not exactly
    // 255, 0, 0. The limits allow for that and still rule out a black or grey frame.
    QVERIFY(qRed(poster.pixel(128, 64)) > 200 && qGreen(poster.pixel(128, 64)) < 60);
    // The image is loaded in the background, so the test waits for it here before it asks for the
    // type of the panorama.
    FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    QCOMPARE(node->panorama()->panoramaType(), int(HlvPanorama::TypeEquirectangular));
    QVERIFY(!w->dockController()->isSaved());
    QTRY_VERIFY(titleShown(*w).contains(QStringLiteral("video.hlvr*")));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("mainwindow-video-node-without-still")).isEmpty());
}

void TestDlgPanoMainWindowFiles::restoredBackupCountsAsUnsaved()
{
    const QString backup = tempPath("project-2026-01-02(03-04-05).hlvr");
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), backup) || QFileInfo::exists(backup));
    const QString original = tempPath("original.hlvr");
    DlgPanoMainWindow *w = makeWindow();
    // The second argument is the name the project is to go by. The content comes from the backup,
    // but the window, the list of recent files and the title all use the original's name, and the
    // asterisk says that this content is not yet in that file.
    QVERIFY(w->openFileByType(backup, original));
    QVERIFY(g_asked.isEmpty()); // a project file by type asks nothing
    QCOMPARE(w->project()->fileName(), original);
    QCOMPARE(QSettings().value("general/recentfiles").toStringList().value(0), original);
    QCOMPARE(titleShown(*w), QStringLiteral("original.hlvr* - Halvora"));
    // Opened under "*" it has no name at all.
    g_answers << FhAsker::Discard;
    // The window still holds the restored, unsaved project, so this opening asks first. Opened
    // under its own name, the same file counts as saved.
    w->openHlvrFile(backup);
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Unsaved changes"));
    QCOMPARE(w->project()->fileName(), backup);
    QVERIFY(w->dockController()->isSaved());
    QVERIFY(w->openFileByType(backup, QStringLiteral("*")));
    QVERIFY(w->project()->fileName().isEmpty());
}

void TestDlgPanoMainWindowFiles::refusedCloseKeepsTheWindow()
{
    const QString image = tempPath("refused.jpg");
    QVERIFY(writeImage(image, Qt::magenta));
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->show();
    w->loadDroppedFile({image});
    g_answers << FhAsker::Cancel;
    QVERIFY(!w->close());
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // A refused close has to take back its closing state, or the window would go on as one about
    // to end and the exit below might not be handled as a fresh attempt.
    QVERIFY(!w->isClosing());
    QCOMPARE(w->project()->nodeCount(), 1);
    // A second attempt, from "E&xit", is handled normally and closes this window.
    g_answers << FhAsker::Discard;
    w->action("Main_ExitApplication")->trigger();
    QTRY_VERIFY(!w);
    QCOMPARE(g_asked.size(), 2);
}

void TestDlgPanoMainWindowFiles::closingOneWindowLeavesTheOther()
{
    const QString image = tempPath("two-windows.jpg");
    QVERIFY(writeImage(image, Qt::darkBlue));
    QPointer<DlgPanoMainWindow> first = makeWindow();
    QPointer<DlgPanoMainWindow> second = makeWindow();
    first->show();
    second->show();
    second->loadDroppedFile({image, image});
    const int nodes = second->project()->nodeCount();
    // Each window's commands act on its own project.
    first->action("Add Panorama")->trigger(); // the dialog is cancelled
    // The first window has nothing to undo. If the command reached the other window's stack, the
    // two nodes dropped there would vanish.
    first->undoAction()->trigger();
    QCOMPARE(second->project()->nodeCount(), nodes);
    QCOMPARE(second->dockController()->undoStack()->count(), 1);
    const qsizetype docks = second->dockList().size();
    QVERIFY(first->close());
    QTRY_VERIFY(!first);
    // The other window has unsaved nodes, but they are no reason to ask when this one closes,
    // since only its own project counts.
    QVERIFY(g_asked.isEmpty());
    QVERIFY(second);
    QCOMPARE(second->project()->nodeCount(), nodes);
    QCOMPARE(second->dockController()->undoStack()->count(), 1);
    QCOMPARE(second->dockList().size(), docks);
    // Undo still works in the remaining window, so its actions and its stack did not depend on the
    // one that was deleted.
    second->undoAction()->trigger();
    QVERIFY(second->project()->nodeCount() < nodes);
}

void TestDlgPanoMainWindowFiles::endToEnd()
{
    QTemporaryDir folder;
    // The backup folder is named but not created here. Listing a folder that doesn't exist gives
    // an empty list, so the first check below holds whether or not it has been made by then.
    QSettings().setValue("general/autobackupfolder", folder.path() + "/backups");
    QStringList images;
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        images << folder.filePath(QStringLiteral("room%1.jpg").arg(i + 1));
        QVERIFY(writeImage(images.last(), colours[i]));
    }
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->resize(1280, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The key press that follows is a shortcut, and Qt matches shortcuts against the active
    // window.
    w->activateWindow();

    // New, by its key.
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w->windowTitle(), QStringLiteral("Halvora 7.0.7 - x64"));

    // "Add Panorama(s)..." from the File menu with three images.
    g_dialogs->answers << images.join('\n');
    w->action("Main_AddPanorama")->trigger();
    QCOMPARE(g_dialogs->requests.last().caption, QStringLiteral("Add Panoramas"));
    QVERIFY(g_dialogs->requests.last().filter.startsWith("All ("));
    QCOMPARE(w->project()->nodeCount(), 3);
    QCOMPARE(w->dockController()->undoStack()->count(), 1);

    // Save As into the test folder.
    const QString file = folder.filePath("tour.hlvr");
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    QVERIFY(QFileInfo::exists(file));

    // An edit, then Undo and Redo from the Edit menu.
    w->loadDroppedFile({images.at(0)});
    QCOMPARE(w->project()->nodeCount(), 4);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    QAction *undo = FhTest::menuAt(w, QStringLiteral("Edit"))->actions().at(0);
    QAction *redo = FhTest::menuAt(w, QStringLiteral("Edit"))->actions().at(1);
    QCOMPARE(undo, w->undoAction());
    undo->trigger();
    QCOMPARE(w->project()->nodeCount(), 3);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    redo->trigger();
    QCOMPARE(w->project()->nodeCount(), 4);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));

    // The current node's image arrives through the load queue; then the view
    // shows it and the status bar has nothing running.
    QTRY_VERIFY_WITH_TIMEOUT(!w->project()->currentNode()->isImageNull(), 20000);
    QTRY_VERIFY(w->dockViewer()->currentNode() == w->project()->currentNode());
    QTRY_VERIFY(!w->progressBar().barWidget()->isVisible());
    QTest::qWait(200);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("project-window")).isEmpty());

    // Close, discarding the edit.
    g_answers << FhAsker::Discard;
    QVERIFY(w->close());
    QCOMPARE(g_asked.last().text, QStringLiteral("Save changes?"));
    QTRY_VERIFY(!w);

    // The written project: three nodes with their images.
    const QDomDocument doc = readXml(file);
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("halvoraconfig"));
    const QDomNodeList panoramas = doc.documentElement().firstChildElement("tour").elementsByTagName("panorama");
    QCOMPARE(panoramas.size(), 3);
    // Only the file names are compared, so it doesn't matter whether the paths were stored as
    // relative or absolute. Their order must be the one in which the images were added.
    QStringList names;
    for (int i = 0; i < panoramas.size(); ++i)
        names << QFileInfo(panoramas.at(i).firstChildElement("input").firstChildElement("filename").text())
                     .fileName();
    QCOMPARE(names, (QStringList{"room1.jpg", "room2.jpg", "room3.jpg"}));

    // Reopen from Recent Projects in a new window.
    QPointer<DlgPanoMainWindow> again = makeWindow();
    QCOMPARE(FhTest::menuAt(again, QStringLiteral("File/Recent Projects"))->actions().first()->text(),
             QStringLiteral("tour.hlvr"));
    FhTest::menuAt(again, QStringLiteral("File/Recent Projects"))->actions().first()->trigger();
    QCOMPARE(again->project()->fileName(), file);
    QCOMPARE(again->project()->nodeCount(), 3);
    QCOMPARE(titleShown(*again), QStringLiteral("tour.hlvr - Halvora"));
    QVERIFY(again->dockController()->undoStack()->isClean());

    // A backup tick with nothing unsaved writes nothing; after an edit, one.
    QVERIFY(again->findChild<QTimer *>(QStringLiteral("autobackup")));
    // A tick is the timer's own timeout, due at once; the window's backup
    // runs before the spy, connected after it, sees the signal.
    const auto backupTick = [&again] {
        QTimer *timer = again->findChild<QTimer *>(QStringLiteral("autobackup"));
        // start(0) replaces the timer's interval, so the real one is read first and set again
        // before the result is returned. Otherwise the timer would go on firing at each turn of
        // the event loop and write backups between the checks.
        const int interval = timer->interval();
        QSignalSpy ticked(timer, &QTimer::timeout);
        timer->start(0);
        const bool fired = ticked.wait(5000);
        timer->start(interval);
        return fired;
    };
    QVERIFY(backupTick());
    QVERIFY(QDir(folder.path() + "/backups").entryList({"project*.hlvr"}, QDir::Files).isEmpty());
    // One edit makes the project unsaved, so the next tick writes exactly one backup. Its record
    // names the real project file as the document, and the window keeps that name rather than
    // taking the backup's.
    again->loadDroppedFile({images.at(1)});
    QVERIFY(backupTick());
    const QStringList backups = QDir(folder.path() + "/backups").entryList({"project*.hlvr"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(DlgPanoMainWindow::isBackupFileName(backups.at(0)));
    QCOMPARE(projectRecords().size(), 1);
    QCOMPARE(projectRecords().first().document, file);
    QCOMPARE(QFileInfo(again->project()->fileName()).fileName(), QStringLiteral("tour.hlvr"));
}

int main(int argc, char **argv)
{
    return runMainWindowTest<TestDlgPanoMainWindowFiles>(argc, argv);
}

#include "tst_dlgpanomainwindowfiles.moc"
