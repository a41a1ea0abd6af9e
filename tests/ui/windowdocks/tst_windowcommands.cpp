// Commands of the real project window on a real saved tour that must leave the
// author's work as it was or show it whole: the skin editor closed without an
// edit, a corrupt project opened over the open one, the frame overlays, the
// viewer's right-click menu, the Window menu's lists, and Tab in a multi-line
// text. Boxes are answered through the asker, project file dialogs through the
// controller's seam; home, settings and temporary folder are the process's own.

#include "dockwidgetoverview.h"
#include "dockwidgettourbrowser.h"
#include "fhelementedits.h"
#include "panothumbnail.h"
#include "fhfilelabel.h"
#include "fhoutputskinwidget.h"
#include "fhpanoramaviewer.h"
#include "fhskineditorwindow.h"
#include "panothumbnailview.h"
#include "projectwindowfixture.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QUndoCommand>
#include <QUndoStack>

using namespace ProjectWindowFixture;

namespace {

QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

QStringList checkedEntries(const QMenu *menu)
{
    QStringList checked;
    for (const QAction *a : menu->actions())
        if (a->isChecked())
            checked << a->text();
    return checked;
}

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void skinEditorClosedWithoutAnEditChangesNothing();
    void unsavedSkinIsAskedBeforeAnotherProjectOpens_data();
    void unsavedSkinIsAskedBeforeAnotherProjectOpens();
    void corruptProjectLeavesTheOpenOneShown();
    void refusedOpenKeepsTheNodesMarks();
    void openNoticesAreNotFailures_data();
    void openNoticesAreNotFailures();
    void frameOverlayNoneGivesTheViewBack();
    void viewerMenuOffersRedo();
    void windowAndCloudMenusOfferWhatApplies();
    void batchProcessingFromTheWindowMenu();
    void reloadImageUpdatesTheTotalPixels();
    void tabInADescriptionMovesOn();
    void webOutputPanelFollowsAnEditElsewhere();

private:
    QTemporaryDir m_files;
    Windows m_windows;
};

void TestWindowCommands::init()
{
    QSettings().clear();
    asked().clear();
    saveAnswers().clear();
}

void TestWindowCommands::cleanup()
{
    m_windows.clear();
}

// A built-in skin opens as an untitled copy; closing the editor without
// saving the copy leaves the output, the undo stack and the stored skin alone.
void TestWindowCommands::skinEditorClosedWithoutAnEditChangesNothing()
{
    const QString folder = m_files.filePath(QStringLiteral("skin-editor"));
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    QVERIFY(setOutputSkin(w, QStringLiteral("venis")));
    QVERIFY(w->saveFile());
    const int steps = w->dockController()->undoStack()->count();
    QVERIFY(!w->isWindowModified());
    const QString skin = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).at(0))->skinFile();
    QCOMPARE(skin, QStringLiteral("venis.fhsk")); // as saved

    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    FhOutputSkinWidget *skinWidget = dock->skinWidget();
    QVERIFY(skinWidget);
    QTest::mouseClick(skinWidget->editorButton(), Qt::LeftButton);
    QPointer<FhSkinEditorWindow> editor = dock->skinEditorWindows().value(w->project()->fileName());
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QVERIFY(editor->currentSkinFile().isEmpty()); // the untitled copy
    editor->close();
    QTRY_VERIFY(!editor || !editor->isVisible());

    QCOMPARE(w->dockController()->undoStack()->count(), steps);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).at(0))->skinFile(), skin);
    QVERIFY(w->saveFile());
    QCOMPARE(storedText(folder + "/tour.hlvr", QStringLiteral("skinfile")), QStringLiteral("venis.fhsk"));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-skin-editor-closed")).isEmpty());
}

// Opening another project while the output skin editor holds an unsaved
// change asks about the skin first, once: Cancel keeps the project and the
// editor as they are, Discard closes the editor and opens the other project.
void TestWindowCommands::unsavedSkinIsAskedBeforeAnotherProjectOpens_data()
{
    QTest::addColumn<int>("reply"); // to "Save changes in the skin?"
    QTest::addColumn<bool>("opened");
    QTest::newRow("cancel-keeps-the-project") << int(FhAsker::Cancel) << false;
    QTest::newRow("discard-opens-the-other") << int(FhAsker::Discard) << true;
}

void TestWindowCommands::unsavedSkinIsAskedBeforeAnotherProjectOpens()
{
    QFETCH(int, reply);
    QFETCH(bool, opened);
    const QString folder = m_files.filePath(QStringLiteral("skin-unsaved-") + QTest::currentDataTag());
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    const QString mine = w->project()->fileName();
    const QString other = folder + "/other.hlvr";
    QVERIFY(QFile::copy(mine, other));
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    QTest::mouseClick(dock->skinWidget()->editorButton(), Qt::LeftButton);
    QPointer<FhSkinEditorWindow> editor = dock->skinEditorWindows().value(mine);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    auto *skinWindow = qobject_cast<DialogSkin2 *>(editor.data());
    QVERIFY(skinWindow);
    skinWindow->views().undoStack->push(new QUndoCommand(QStringLiteral("an edit")));
    QVERIFY(!skinWindow->views().undoStack->isClean());

    asked().clear();
    FhAsker::setHandler([reply](const FhAsker::Request &r) {
        asked() << r;
        return r.text == QLatin1String("Save changes in the skin?") ? FhAsker::Button(reply)
                                                                     : FhAsker::defaultAnswer(r);
    });
    const auto restore = qScopeGuard([] { FhAsker::setHandler(&ProjectWindowFixture::answer); });
    w->openHlvrFile(other);
    QCOMPARE(askedTexts().count(QStringLiteral("Save changes in the skin?")), 1);
    QCOMPARE(w->project()->fileName(), opened ? other : mine);
    if (opened) {
        QTRY_VERIFY(!editor || !editor->isVisible());
    } else {
        QVERIFY(editor && editor->isVisible());
        QVERIFY(!skinWindow->views().undoStack->isClean());
    }
}

// File › Open of a file that is no project: the box names the file and why,
// and the open project stays shown whole.
void TestWindowCommands::corruptProjectLeavesTheOpenOneShown()
{
    const QString folder = m_files.filePath(QStringLiteral("corrupt"));
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    const QString title = w->windowTitle();
    const QString bad = folder + "/broken.hlvr";
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<halvoraconfig><panorama><id>node1</panorama>");
    }
    asked().clear();
    QVERIFY(w->openProjectFile(bad) != 0);

    QCOMPARE(asked().size(), 1);
    const QString text = asked().first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The project '%1' could not be opened.\n").arg(QDir::toNativeSeparators(bad))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Line 1")), qPrintable(text));
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->project()->fileName(), folder + "/tour.hlvr");
    QCOMPARE(w->project()->nodeCount(), 2);
    QVERIFY(!w->isWindowModified());
    auto *browser = qobject_cast<DockWidgetTourBrowser *>(w->dock(QStringLiteral("tourbrowser")));
    QVERIFY(browser);
    QTRY_COMPARE(browser->thumbnailView->visibleThumbnails.size(), 2);
    QVERIFY(w->dockViewer()->boundPanorama());
    QVERIFY(w->dockViewer()->boundPanorama() == w->project()->currentNode()->panorama());
    // The picture once the tour browser and the view have drawn again.
    QTest::qWait(800);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-corrupt-project")).isEmpty());
}

// A refused open leaves the open tour's nodes marked as they were: linked
// both ways, neither shows the warning triangle before or after.
void TestWindowCommands::refusedOpenKeepsTheNodesMarks()
{
    const QString folder = m_files.filePath(QStringLiteral("refused-marks"));
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    auto *browser = qobject_cast<DockWidgetTourBrowser *>(w->dock(QStringLiteral("tourbrowser")));
    QVERIFY(browser);
    auto warned = [browser] {
        QStringList ids;
        for (const PanoThumbnail *tile : std::as_const(browser->thumbnailView->allThumbnails))
            if (tile->showWarning)
                ids << tile->node.toStrongRef()->nodeId();
        return ids;
    };
    // Each node links to the other, as the author's hotspots do.
    for (int i = 0; i < 2; ++i) {
        auto *hotspot = new FhPanoramaElementPointHotspot;
        hotspot->setLinkType(HotspotLinkNode);
        hotspot->setUrl(QStringLiteral("{%1}").arg(w->project()->nodeAt(1 - i)->nodeId()), nullptr);
        w->dockController()->slotCreatePanoramaElement(w->project()->nodeAt(i), QStringLiteral("Add"), hotspot, false);
    }
    QTRY_COMPARE(w->project()->nodeAt(0)->inLinkCount(), 1);
    QTRY_COMPARE(w->project()->nodeAt(1)->inLinkCount(), 1);
    QTRY_COMPARE(warned(), QStringList());

    const QString bad = folder + "/broken.hlvr";
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<halvoraconfig><panorama><id>node1</panorama>");
    }
    QVERIFY(w->openProjectFile(bad) != 0);
    QCOMPARE(browser->thumbnailView->allThumbnails.size(), 2);
    QCOMPARE(warned(), QStringList());
    QTRY_COMPARE(browser->thumbnailView->visibleThumbnails.size(), 2);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-refused-open-marks")).isEmpty());
    QCOMPARE(warned(), QStringList());
}

// An old project with a retired output opens, and its notice says so as a
// notice: nothing about a project that could not be opened.
void TestWindowCommands::openNoticesAreNotFailures_data()
{
    QTest::addColumn<QString>("retired");
    QTest::addColumn<QString>("notice");
    QTest::newRow("flash-output") << QStringLiteral("<flash/>")
                                  << QStringLiteral("This project contains a flash output.\nFlash output is no longer "
                                                    "supported and will be removed from the project when you save it.");
    QTest::newRow("quicktime-vr-output")
        << QStringLiteral("<qtvr/>")
        << QStringLiteral("This project contains a QuicktimeVR output.\nQuicktimeVR output is no longer supported "
                          "and will be removed from the project when you save it.");
}

void TestWindowCommands::openNoticesAreNotFailures()
{
    QFETCH(QString, retired);
    QFETCH(QString, notice);
    const QString folder = m_files.filePath(QStringLiteral("notice-") + QLatin1String(QTest::currentDataTag()));
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    QFile saved(folder + "/tour.hlvr");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(saved.readAll());
    QVERIFY(text.contains(QStringLiteral("</output>")));
    text.replace(QStringLiteral("</output>"), retired + QStringLiteral("</output>"));
    const QString old = folder + "/old.hlvr";
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    asked().clear();
    QCOMPARE(w->openProjectFile(old), 0);
    QCOMPARE(askedTexts(), QStringList{notice});
    QCOMPARE(w->project()->fileName(), old);
    QCOMPARE(w->project()->nodeCount(), 2);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-opened-with-notice-")
                                           + QLatin1String(QTest::currentDataTag()))
                 .isEmpty());
}

// 16:9, then None: the view fills its frame again, and the menu marks the
// overlay shown.
void TestWindowCommands::frameOverlayNoneGivesTheViewBack()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("overlays")));
    QVERIFY(w);
    QMenu *menu = FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays"));
    QVERIFY(menu);
    emit menu->aboutToShow();
    QCOMPARE(checkedEntries(menu), QStringList{"None"});
    entry(menu, QStringLiteral("16 : 9"))->trigger();
    QTRY_VERIFY(w->dockViewer()->width() < w->findChild<FhPanoramaViewerFrame *>()->width() ||
                w->dockViewer()->height() < w->findChild<FhPanoramaViewerFrame *>()->height());
    emit menu->aboutToShow();
    QCOMPARE(checkedEntries(menu), QStringList{"16 : 9"});
    entry(menu, QStringLiteral("None"))->trigger();
    QTRY_COMPARE(w->dockViewer()->size(), w->findChild<FhPanoramaViewerFrame *>()->size());
    emit menu->aboutToShow();
    QCOMPARE(checkedEntries(menu), QStringList{"None"});
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-frame-overlay-none")).isEmpty());
}

// After an undo the viewer's right-click menu offers the window's Redo.
void TestWindowCommands::viewerMenuOffersRedo()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("redo")));
    QVERIFY(w);
    w->dockViewer()->setPanUnwrapped(20.0);
    w->action("Main_SetDefaultView")->trigger();
    w->undoAction()->trigger();
    QVERIFY(w->redoAction()->isEnabled());
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    std::unique_ptr<QMenu> menu(w->dockViewer()->buildContextMenu(copy, paste));
    QVERIFY(menu->actions().contains(w->undoAction()));
    QVERIFY(menu->actions().contains(w->redoAction()));
    // The window's own actions, handed to the view by their registry ids.
    for (const char *id : {"Main_GoDefaultView", "Main_SetDefaultView", "Main_UpdateImage", "Main_ReloadImage"}) {
        QAction *action = w->action(QLatin1String(id));
        QVERIFY2(action && menu->actions().contains(action), id);
    }
    menu->actions().at(menu->actions().indexOf(w->redoAction()))->trigger();
    QCOMPARE(w->dockController()->undoStack()->index(), 1);
}

// Open Windows shows titles as the title bar does; Delete of the window
// arrangements is offered only when there is one to delete, Cloud › Log Out
// only when someone is signed in (no one is, in a fresh home).
void TestWindowCommands::windowAndCloudMenusOfferWhatApplies()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("window-menu")));
    QVERIFY(w);
    w->dockViewer()->setPanUnwrapped(20.0);
    w->action("Main_SetDefaultView")->trigger();
    QVERIFY(w->isWindowModified());
    emit FhTest::menuAt(w, QStringLiteral("Window/Open Windows"))->aboutToShow();
    QStringList titles;
    for (const QAction *a : FhTest::menuAt(w, QStringLiteral("Window/Open Windows"))->actions())
        titles << a->text();
    QVERIFY2(titles.contains(QStringLiteral("tour.hlvr* - Halvora")), qPrintable(titles.join(" | ")));
    for (const QString &t : std::as_const(titles))
        QVERIFY2(!t.contains(QStringLiteral("[*]")), qPrintable(t));

    QAction *remove = w->action("Main_WindowStateDelete");
    emit FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements"))->aboutToShow();
    QVERIFY(!remove->isEnabled());
    QSettings().setValue(QStringLiteral("mainwindow/savedWindowStates/Mine"), w->saveState());
    emit FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements"))->aboutToShow();
    QVERIFY(remove->isEnabled());

    emit FhTest::menuAt(w, QStringLiteral("Cloud"))->aboutToShow();
    QVERIFY(!w->action("Main_CloudLogout")->isEnabled());
    QVERIFY(w->action("Main_CloudLogin")->isEnabled());
}

// The Window menu's Batch Processing entry, beside the other docks, opens the
// batch dock with its list and Run button, and hides it again.
void TestWindowCommands::batchProcessingFromTheWindowMenu()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("batch")));
    QVERIFY(w);
    QVERIFY(!w->dock(QStringLiteral("batchprocessing")));
    const QStringList texts = [w] {
        QStringList list;
        for (const QAction *a : FhTest::menuAt(w, QStringLiteral("Window"))->actions())
            list << a->text();
        return list;
    }();
    QCOMPARE(texts.indexOf(QStringLiteral("Batch Processing")), texts.indexOf(QStringLiteral("Animation")) + 1);
    QAction *batchEntry = entry(FhTest::menuAt(w, QStringLiteral("Window")), QStringLiteral("Batch Processing"));
    QVERIFY(batchEntry);
    QVERIFY(batchEntry->isCheckable());
    QVERIFY(!batchEntry->isChecked());

    batchEntry->trigger();
    FhDockWidget *batch = w->dock(QStringLiteral("batchprocessing"));
    QVERIFY(batch);
    QCOMPARE(batch->windowTitle(), QStringLiteral("Batch Processing"));
    QCOMPARE(w->dockWidgetArea(batch), Qt::LeftDockWidgetArea);
    QTRY_VERIFY(batch->isVisible());
    QVERIFY(batchEntry->isChecked());
    QStringList buttons;
    for (const QPushButton *button : batch->findChildren<QPushButton *>())
        buttons << button->text();
    QVERIFY2(buttons.contains(QStringLiteral("Run...")), qPrintable(buttons.join(", ")));
    QVERIFY(buttons.contains(QStringLiteral("Add Files...")));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-batch-processing")).isEmpty());

    batchEntry->trigger();
    QVERIFY(!batch->isVisible());
    QVERIFY(!batchEntry->isChecked());
}

// Reload Image of a photo replaced by a larger one: the Overview's Total
// Pixels counts the new size at once, as its Pixels row does.
void TestWindowCommands::reloadImageUpdatesTheTotalPixels()
{
    const QString folder = m_files.filePath(QStringLiteral("reload-pixels"));
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(folder);
    QVERIFY(w);
    w->openOverview();
    auto *overview = qobject_cast<DockWidgetOverview *>(w->dock(QStringLiteral("overview")));
    QVERIFY(overview);
    QTRY_VERIFY(overview->isVisible());
    // Two photos of 256 x 128.
    QTRY_COMPARE(overview->valueText(QStringLiteral("Total Pixels:")), QStringLiteral("65,536 Pixels"));

    w->project()->setCurrentNodeIndex(0);
    QImage larger(1024, 512, QImage::Format_RGB32);
    larger.fill(Qt::darkGreen);
    QVERIFY(larger.save(folder + "/pics/room1.jpg", "JPG"));
    w->action("Main_ReloadImage")->trigger();
    QTRY_COMPARE(overview->valueText(QStringLiteral("Total Pixels:")), QStringLiteral("557,056 Pixels"));
    QTRY_COMPARE(overview->valueText(QStringLiteral("Pixels:")), QStringLiteral("524,288 Pixels"));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-reload-image-pixels")).isEmpty());
}

// Tab in a hotspot's multi-line description moves on; no tab character is typed.
void TestWindowCommands::tabInADescriptionMovesOn()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("tab")));
    QVERIFY(w);
    HotspotPropertiesWidget *panel = showNewHotspot(w);
    QVERIFY(panel);
    auto *description = panel->findChild<QPlainTextEdit *>();
    QVERIFY(description);
    description->setFocus();
    QTRY_VERIFY(description->hasFocus());
    QTest::keyClicks(description, QStringLiteral("Hall"));
    QTest::keyClick(description, Qt::Key_Tab);
    QCOMPARE(description->toPlainText(), QStringLiteral("Hall"));
    QVERIFY(!description->hasFocus());
}

// Without an Output dock, an edit that replaces the output (here its file
// name, then undone) is shown by the web output panel once the edit is done.
void TestWindowCommands::webOutputPanelFollowsAnEditElsewhere()
{
    DlgPanoMainWindow *w = m_windows.openTourWithOutput(m_files.filePath(QStringLiteral("web-panel")));
    QVERIFY(w);
    delete outputDock(w);
    QVERIFY(!outputDock(w));
    w->project()->setActiveOutput(outputs(w).at(0), true);
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    QWidget *panel = properties->panel(PropertiesPanelWebOutput);
    QVERIFY(panel);
    auto shownFiles = [panel] {
        QStringList files;
        for (const FhFileLabelEdit *label : panel->findChildren<FhFileLabelEdit *>())
            if (label->filePath.endsWith(QStringLiteral(".xml")))
                files << QDir::fromNativeSeparators(label->filePath);
        return files;
    };
    QCOMPARE(shownFiles(), QStringList{"output/pano.xml"});

    HlvConfigPanoramaOutputItem *item = outputs(w).at(0);
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(item->element().cloneNode(true));
    copy->setFilename(QStringLiteral("elsewhere/pano.xml"));
    w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                         QStringLiteral("Modify Web Output"));
    QTRY_COMPARE(shownFiles(), QStringList{"elsewhere/pano.xml"});
    w->undoAction()->trigger();
    QTRY_COMPARE(shownFiles(), QStringList{"output/pano.xml"});
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowcommands-web-output-panel")).isEmpty());
}

int main(int argc, char **argv)
{
    return runInWindowMode<TestWindowCommands>("windowcommands", argc, argv);
}

#include "tst_windowcommands.moc"
