// Editing in the skin editor window, offscreen, as a designer does it: every
// command that adds, changes or removes elements leaves the tree's marks and
// Find Warnings up to date; a step over a large selection is one undo step
// that refreshes the views once; the canvas, tree and properties follow one
// Tab order and the canvas's keys work when it has the focus; an untitled
// document shows its modified mark; and the recent skins tell files of the
// same name apart and keep a moved file, with Locate and Remove.

#include "searchresultwidget.h"
#include "skinelementimage.h"
#include "skinwindowtestsupport.h"
#include "skinziparchive.h"
#include "skinelementvideo.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolTip>
#include <QWindow>

using namespace SkinWindowTest;

namespace {

// The text the tree's warning mark of `element` shows as its tool tip;
// empty when the element's row has no mark.
QString treeMarkTip(DialogSkin2 *w, const SkinElementSPtr &element)
{
    // Pending layout and repaint work is finished first, so that the rows are in place before they
    // are looked up by their y position.
    QApplication::processEvents();
    SkinTree *tree = w->views().tree;
    // The rows are found by probing one pixel at a time from the top, so the first y that yields
    // the element is the first pixel of its row. An element with no row within the tree's height
    // falls through to the empty string.
    for (int y = 0; y < tree->height(); ++y) {
        if (tree->elementAt(y) != element)
            continue;
        // The probe point lies 10 pixels in from the right edge and 3 pixels below the row's first
        // pixel. For a row starting at y 40 in a tree 200 wide it is (190, 43). The mark has to
        // cover that point for its tip to be found.
        const QPoint at(tree->width() - 10, y + 3);
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, tree->mapToGlobal(at));
        // sendEvent delivers the event before it returns, so the tip's text can be read on the
        // next line without waiting for a real hover.
        QApplication::sendEvent(tree, &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
    return QString();
}

// The elements Edit > Find Warnings lists.
QList<SkinElementSPtr> listedWarnings(DialogSkin2 *w)
{
    // Goes through the menu action and reads the rows of the search dialog, so it checks what a
    // designer would be shown and not the document's own warning table.
    w->commands().findWarningsAct->trigger();
    QList<SkinElementSPtr> listed;
    // Rows that carry no element are skipped, so the result holds elements only.
    for (SearchResultWidget *row : w->searchDialog()->resultWidgets()) {
        if (row->element())
            listed << row->element();
    }
    // The dialog is put away again so that it does not stay open over the window for the steps
    // that follow.
    w->searchDialog()->hide();
    return listed;
}

// Searches depth first: a child is tested before its own descendants, and its whole subtree before
// the next sibling. The parent itself is not tested, and a null pointer comes back when nothing
// matches.
SkinElementSPtr firstOfKind(const SkinElementSPtr &parent, int kind)
{
    for (const SkinElementSPtr &child : parent->children) {
        if (child->kind() == kind)
            return child;
        // A null result from the subtree makes the condition false, so the search goes on with the
        // next sibling.
        if (SkinElementSPtr inner = firstOfKind(child, kind))
            return inner;
    }
    return {};
}

// Packs the given XML as component.xml, together with a fixed info.xml, into one archive at the
// path. A failed write is recorded against the running test, but QCOMPARE returns only from this
// helper, so the caller carries on.
void writeComponent(const QString &path, const QByteArray &xml)
{
    SkinZipArchive archive;
    archive.addFile(xml, QStringLiteral("component.xml"));
    archive.addFile(QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo><title>Clip</title>"
                                      "<version>3</version></componentinfo>"),
                    QStringLiteral("info.xml"));
    QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
}

// Separators become "---", so a single list comparison checks the texts, their order and the
// grouping of a menu.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return texts;
}

} // namespace

// Each test builds its own Window, drives it through actions, controller slots or key events, and
// then reads back the document, the undo stack and the views. Answers for file choosers and
// questions are queued in chooser and asker before the step that asks for them. Only the temporary
// folder is a field here, and it is shared by all the tests, so file names must not clash between
// them.
class TestSkinWindowEditing : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Only builds the name; neither the file nor its folders are created. A test that needs a
    // subfolder has to make it first, and the failed Save As below relies on a folder that was not
    // made.
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    // Qt Test calls this slot by name, and it takes the place of the one in the base class, so the
    // base set-up has to be called explicitly.
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        skinVocabularyTables();
    }
    // Runs before each test and before each data row. Clearing the recorded requests means that
    // chooser.requests.last() refers to the current test.
    void init()
    {
        WindowTestCase::init();
        chooser.requests.clear();
    }

    // ---- warnings after every command ---------------------------------------

    void warningsFollowEveryCommand_data()
    {
        // The command picks the branch that leaves an element in `target`; the code is the warning
        // that element must then carry. A code of -1 says the element must be gone, and its
        // warnings with it.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::newRow("create video") << "create video" << 12;
        QTest::newRow("create node image") << "create node image" << 13;
        QTest::newRow("paste") << "paste" << 12;
        QTest::newRow("undo delete") << "undo delete" << 12;
        QTest::newRow("undo create") << "undo create" << -1;
        QTest::newRow("redo create") << "redo create" << 12;
        QTest::newRow("property") << "property" << 12;
        QTest::newRow("undo property") << "undo property" << 12;
        QTest::newRow("component") << "component" << 12;
    }
    // Each branch ends with `target` set, and then three places must agree: the document's warning
    // table, the tip of the tree's mark and the Find Warnings list. Apart from the prepared
    // starting states, the test does not update the warnings itself, so a command that forgets to
    // do so fails here.
    void warningsFollowEveryCommand()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        Window w;
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        FhSkinController *c = w->views().skinController.data();
        // A video that plays a web address: nothing to check, no warning.
        const auto urlVideo = [&] {
            // Works on the model directly and not through the controller, so the warnings, the
            // views and the selection are brought up to date by hand. The selection matters
            // because the controller's modify slot acts on the selected elements.
            auto video = SkinDocTest::add<SkinElementVideo>(doc->root, SkinKind::Video, "clip", 20, 20, 120, 80);
            video->videoType = 1;
            video->fileOrUrl = QStringLiteral("https://example.invalid/clip.mp4");
            doc->updateElementWarnings();
            doc->refresh();
            doc->selectOnly(video);
            return video;
        };
        const auto toFileType = [&] {
            // The carrier is a throwaway element that is not added to the document. It only
            // transports the new value, and the property id names which of its values is meant.
            SkinElementSPtr carrier(new SkinElementVideo(doc));
            static_cast<SkinElementVideo *>(carrier.data())->videoType = 0;
            c->slotModifySelectedElements(carrier, SkinPropertyIds::VideoType);
        };
        SkinElementSPtr target;
        if (command == "create video" || command == "undo create" || command == "redo create") {
            // The element is taken from the document right after creation, before any undo removes
            // it. The shared pointer keeps it alive, so the later lookups go by identity: "redo
            // create" passes only if the same element comes back.
            c->slotCreateElement(SkinEditorTools::ToolVideo, 10, 10, 120, 80);
            target = doc->activeElement();
            if (command != "create video")
                w->commands().undoAct->trigger();
            if (command == "redo create")
                w->commands().redoAct->trigger();
        } else if (command == "create node image") {
            c->slotCreateElement(SkinEditorTools::ToolNodeImage, 10, 10, 120, 80);
            target = doc->activeElement();
        } else if (command == "paste") {
            urlVideo();
            toFileType();
            // The copy is taken while the video is of the file type and so has the warning.
            // Undoing the type change then clears the original, which leaves the pasted element,
            // the last child of the root, as the one to check.
            c->slotCutCopy(false);
            w->commands().undoAct->trigger(); // the original plays its address again
            c->slotPaste();
            target = doc->root->children.last();
        } else if (command == "undo delete") {
            urlVideo();
            toFileType();
            target = doc->activeElement();
            c->slotDeleteSelectedElements();
            // Checked halfway, so that the mark found at the end must have been put back by the
            // undo and is not a leftover from before the deletion.
            QVERIFY(!doc->elementWarnings.contains(target));
            w->commands().undoAct->trigger();
        } else if (command == "property") {
            target = urlVideo();
            toFileType();
        } else if (command == "undo property") {
            target = urlVideo();
            // The starting state is written straight into the element: file type with no file,
            // which earns the warning. The command then switches to type 1 and clears it, so the
            // single undo reverts just the type change and has to bring the warning back.
            target.staticCast<SkinElementVideo>()->videoType = 0;
            target.staticCast<SkinElementVideo>()->fileOrUrl.clear();
            doc->updateElementWarnings();
            SkinElementSPtr carrier(new SkinElementVideo(doc));
            static_cast<SkinElementVideo *>(carrier.data())->videoType = 1;
            c->slotModifySelectedElements(carrier, SkinPropertyIds::VideoType);
            QVERIFY(!doc->elementWarnings.contains(target));
            w->commands().undoAct->trigger();
        } else if (command == "component") {
            // The component is built from a separate document, saved as an archive and dropped on
            // the window with a null element as the first argument. Its video can end up below a
            // nested element, so it is looked up by kind through the whole tree.
            SkinModel2SPtr part = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementVideo>(part->root, SkinKind::Video, "clip", 10, 10, 120, 80);
            writeComponent(path("clip.fhskc"), DialogSkin2::componentXmlFromSkin(*part));
            w->slotAddDragDropWidget(SkinElementSPtr(), path("clip.fhskc"), 30, 30);
            target = firstOfKind(doc->root, SkinKind::Video);
        }
        QVERIFY(target);
        // The undone element is still held by `target`, which is what allows asking whether the
        // table or the list still refers to it.
        if (code < 0) {
            // Undone: the element is gone, and so are its mark and listing.
            QVERIFY(!doc->elementWarnings.contains(target));
            QVERIFY(!listedWarnings(w.w.data()).contains(target));
            return;
        }
        QVERIFY2(doc->elementWarnings.value(target).contains(code), qPrintable(command));
        // An element can have several warnings, one per line of the tip. Splitting the tip demands
        // a whole line equal to the expected text, not just a matching fragment.
        QVERIFY(treeMarkTip(w.w.data(), target).split(QLatin1Char('\n')).contains(SkinModel2::elementWarningText(code)));
        QVERIFY(listedWarnings(w.w.data()).contains(target));
        if (command == "create video")
            FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-new-video-marked"));
    }

    // ---- a step over a large selection ----------------------------------------

    void selectionStepIsOneCommand_data()
    {
        // The step picks the branch to run, and the second column is the exact text the resulting
        // undo command must have.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("nudge") << "nudge" << "Move Elements";
        QTest::newRow("nudge by ten") << "nudge by ten" << "Move Elements";
        QTest::newRow("drag") << "drag" << "Move Elements";
        QTest::newRow("align left") << "align left" << "Align Elements";
        QTest::newRow("center") << "center" << "Align Elements";
        QTest::newRow("distribute") << "distribute" << "Distribute Elements";
        QTest::newRow("match width") << "match width" << "Resize Elements";
        QTest::newRow("resize") << "resize" << "Resize Elements";
        QTest::newRow("property") << "property" << "Modify Elements";
    }
    // Runs one step on many selected elements and compares snapshots of the document before,
    // after, after Undo and after Redo. A signal count beside them shows whether the step was
    // handled as a whole or element by element.
    void selectionStepIsOneCommand()
    {
        QFETCH(QString, step);
        QFETCH(QString, undoText);
        Window w;
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        // Sixty rectangles, a few of them inside a selected container.
        auto box = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, "box", 300, 300, 200, 200);
        // Indexes 9, 19 and so on up to 59 go into the box, so six rectangles are nested and 54
        // sit at the root. The modulo terms scatter positions and vary sizes: r14 lands at x 518 %
        // 500 = 18, y 742 % 400 = 342, sized 20 by 14. Aligning, distributing and matching widths
        // therefore have something to change.
        for (int i = 0; i < 60; ++i) {
            const SkinElementSPtr parent = i % 10 == 9 ? SkinElementSPtr(box) : doc->root;
            SkinDocTest::add<SkinElementRectangle>(parent, SkinKind::Rectangle, QStringLiteral("r%1").arg(i),
                                                   (i * 37) % 500, (i * 53) % 400, 20 + i % 7, 10 + i % 5);
        }
        doc->refresh();
        w->commands().selectAllAct->trigger();
        // The root holds 54 rectangles and the box, 55 in all, so the bound is met even if nested
        // elements are not counted.
        QVERIFY(doc->selectedElements.size() >= 50);
        const QByteArray before = skinValue(doc);
        const int index = w->views().undoStack->index();
        // The spy is created after the refresh and Select All, so their signals do not count
        // towards the step.
        QSignalSpy changes(doc.data(), &SkinModel2::changed);

        if (step == "nudge" || step == "nudge by ten") {
            w->views().canvas->setFocus();
            QTest::keyClick(w->views().canvas, Qt::Key_Right, step == "nudge" ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (step == "drag") {
            w->views().skinController->slotMoveSelectedElements(7, -3);
        } else if (step == "align left") {
            w->commands().alignLeftAct->trigger();
        } else if (step == "center") {
            w->commands().centerHorAct->trigger();
        } else if (step == "distribute") {
            w->commands().distLeftAct->trigger();
        } else if (step == "match width") {
            w->commands().matchWidthAct->trigger();
        } else if (step == "resize") {
            w->views().skinController->slotResizeSelectedElements(2, 2, 5, 5);
        } else if (step == "property") {
            SkinElementSPtr carrier(new SkinElementRectangle(doc));
            carrier->x = 5;
            w->views().skinController->slotModifySelectedElements(carrier, SkinPropertyIds::PositionX);
        }
        // Without a real change the undo comparison further down would hold trivially, so the step
        // must first prove that it altered the document.
        QVERIFY(skinValue(doc) != before);
        // The stack's index points just past the last applied command, so the new command sits at
        // the old index. With an index of 0 before, the text is read from position 0 and the index
        // becomes 1.
        QCOMPARE(w->views().undoStack->index(), index + 1);
        QCOMPARE(w->views().undoStack->text(index), undoText);
        // The views heard of the step once, not once per element.
        QCOMPARE(changes.count(), 1);
        const QByteArray after = skinValue(doc);

        // Undo and Redo: the step's own refresh and the window's after it.
        changes.clear();
        // The whole document must match the earlier snapshot, so one undo has to restore every
        // selected element, including those inside the box.
        w->commands().undoAct->trigger();
        QCOMPARE(skinValue(doc), before);
        QVERIFY(changes.count() <= 2);
        changes.clear();
        w->commands().redoAct->trigger();
        QCOMPARE(skinValue(doc), after);
        QVERIFY(changes.count() <= 2);
    }

    // ---- keyboard ----------------------------------------------------------------

    // A press on the grey margin beside or below the canvas left the focus
    // where it was, so the arrow keys did nothing; any press in the canvas
    // pane gives the canvas the focus.
    void pressInThePaneFocusesTheCanvas_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("right-of-the-canvas") << "right";
        QTest::newRow("below-the-canvas") << "below";
    }
    void pressInThePaneFocusesTheCanvas()
    {
        QFETCH(QString, where);
        Window w;
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        // The skin is kept small so that the pane has room around the canvas for a press outside
        // it.
        doc->setSize(200, 150);
        auto red = SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "red", 40, 60, 100, 50);
        doc->refresh();
        QApplication::processEvents();
        QWidget *viewport = w->views().canvasScrollArea->viewport();
        const QRect canvas = w->views().canvas->geometry();
        // QRect::right() and bottom() name the last pixel inside the rectangle. A canvas 200 wide
        // at x 0 has its right at 199, so the press lands at x 209.
        const QPoint at = where == QLatin1String("right") ? QPoint(canvas.right() + 10, canvas.center().y())
                                                          : QPoint(canvas.center().x(), canvas.bottom() + 10);
        // Guards the premise of the test: the point must be visible in the pane and off the
        // canvas. On failure the message gives both geometries.
        QVERIFY2(viewport->rect().contains(at) && !canvas.contains(at),
                 qPrintable(QStringLiteral("canvas %1,%2 %3x%4 in %5x%6")
                                .arg(canvas.x()).arg(canvas.y()).arg(canvas.width()).arg(canvas.height())
                                .arg(viewport->width()).arg(viewport->height())));
        // The focus is first parked on the tree, so that finding it on the canvas later can only
        // come from the press. The retrying comparison allows for a focus change that arrives
        // late.
        w->views().tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->views().tree);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(QApplication::focusWidget(), w->views().canvas);
        // The arrow keys now move what is selected, as one step.
        QTest::keyClick(w->views().canvas, Qt::Key_A, Qt::ControlModifier);
        // Read after Ctrl+A, so that only the arrow key is counted as an undo step.
        const int index = w->views().undoStack->index();
        // The key goes to whichever widget has the focus, not to the canvas by name, so the move
        // also proves where the focus is. The rectangle starts at x 40 and must end at 41.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(red->pixelX(), 41.0f);
        QCOMPARE(w->views().undoStack->index(), index + 1);
    }

    // Walks the focus chain forwards and back first, then uses the canvas's keys in sequence. The
    // later checks build on the earlier ones: the moves need the selection, and Delete removes the
    // rectangle that was moved.
    void tabOrderAndCanvasKeys()
    {
        Window w;
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        auto red = SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "red", 40, 60, 100, 50);
        auto blue = SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "blue", 200, 60, 80, 40);
        doc->refresh();

        w->views().canvas->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->views().canvas);
        // Tab: canvas, tree, then into the properties; Shift+Tab walks back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->views().tree);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *afterTree = QApplication::focusWidget();
        QVERIFY(afterTree);
        // Any widget inside the properties pane will do as the next stop, so the test does not
        // depend on which field comes first. The class name in the message tells where the focus
        // went instead.
        QVERIFY2(w->views().propertiesPane->isAncestorOf(afterTree), afterTree->metaObject()->className());
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the test sends that
        // pair.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->views().tree);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->views().canvas);

        // The canvas's own keys while it has the focus.
        QTest::keyClick(w->views().canvas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(doc->selectedElements.size(), 2);
        doc->selectOnly(red);
        // The selection was changed on the document directly, so the window is told of it by hand
        // before the keys are used.
        w->slotSelectionChanged();
        const float x = red->pixelX();
        QTest::keyClick(w->views().canvas, Qt::Key_Right);
        QCOMPARE(red->pixelX(), x + 1);
        QTest::keyClick(w->views().canvas, Qt::Key_Down, Qt::ShiftModifier);
        // An arrow key with Shift moves by ten: the rectangle started at y 60, and the earlier
        // move to the right left y alone.
        QCOMPARE(red->pixelY(), 70.0f);
        QTest::keyClick(w->views().canvas, Qt::Key_Delete);
        // Only the selected rectangle may go. The focus must stay on the canvas afterwards, so
        // that further keys still reach it.
        QCOMPARE(elementIds(doc), QStringList{"blue"});
        QCOMPARE(QApplication::focusWidget(), w->views().canvas);
        Q_UNUSED(blue);
    }

    // ---- the modified mark ----------------------------------------------------------

    void unsavedMarkInTitle_data()
    {
        // For a named skin the mark follows the file name, before the dash. Without a file name it
        // follows the window's own title.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QString>("modified");
        QTest::newRow("copy of a built-in skin") << "copy" << "Skin Editor" << "Skin Editor*";
        QTest::newRow("new skin") << "new" << "Skin Editor" << "Skin Editor*";
        QTest::newRow("named skin") << "named" << "start.fhsk - Skin Editor" << "start.fhsk* - Skin Editor";
    }
    // Takes each kind of document through change, undo, redo and a cancelled close, checking the
    // title after each. The "new" row matches neither loading branch and uses the document the
    // window starts with.
    void unsavedMarkInTitle()
    {
        QFETCH(QString, document);
        QFETCH(QString, clean);
        QFETCH(QString, modified);
        writeSkin(path("start.fhsk"));
        Window w;
        w.show();
        if (document == "copy")
            w->loadSkinAsCopy(path("start.fhsk"));
        else if (document == "named")
            QVERIFY(w->loadSkin(path("start.fhsk"), QString(), false));
        // The title is read from the QWindow, which holds the text given to the platform;
        // QWidget::windowTitle() would return a "[*]" placeholder unresolved. The handle exists
        // because the window has been shown.
        QCOMPARE(w->windowHandle()->title(), clean);
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 10, 10, 50, 50);
        QCOMPARE(w->windowHandle()->title(), modified);
        // Undo brings the stack back to its clean state, so the mark has to go, and Redo has to
        // bring it back.
        w->commands().undoAct->trigger();
        QCOMPARE(w->windowHandle()->title(), clean);
        w->commands().redoAct->trigger();
        QCOMPARE(w->windowHandle()->title(), modified);
        // Closing asks; Cancel keeps the window and its skin.
        asker.answers << FhAsker::Cancel;
        w->views().closeButton->click();
        QApplication::processEvents();
        QVERIFY(w.w);
        QCOMPARE(asker.titles(), QStringList{"Skin Editor: Unsaved changes"});
        QCOMPARE(w->windowHandle()->title(), modified);
    }

    // ---- recent skins ------------------------------------------------------------

    void recentSkinsTellFoldersApart()
    {
        // The three files share one name, and two of them also share the folder name 2024. One
        // folder level is enough for "east", while the other two need the level above as well.
        QStringList files;
        for (const char *folder : {"north/2024", "south/2024", "east"}) {
            QVERIFY(QDir().mkpath(path(folder)));
            files << path(QStringLiteral("%1/tour.fhsk").arg(QLatin1String(folder)));
            writeSkin(files.last());
        }
        {
            // This window lives in its own scope and is gone before the second one opens, so the
            // second has to get the list from what was stored. The files are opened as north,
            // south, east, and the menu lists them newest first.
            Window w;
            w.show();
            for (const QString &f : files) {
                chooser.answers << f;
                w->commands().openAct->trigger();
            }
            // A Save As that cannot write is not listed.
            w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 10, 10, 50, 50);
            chooser.answers << path("no-such-folder/tour.fhsk");
            // The target folder does not exist, so writing fails and the call returns 2. The
            // failed path must not enter the recent list.
            QCOMPARE(w->saveAsFile(), 2);
            QVERIFY(!w->fileState().recentFiles.contains(path("no-such-folder/tour.fhsk")));
            // Marks the added rectangle as saved, so the window is not left with unsaved changes
            // when its scope ends.
            w->views().undoStack->setClean();
        }
        // The second file is moved away between the two windows, so its entry must come up as
        // missing.
        QVERIFY(QFile::rename(files[1], path("moved.fhsk")));

        Window w;
        w.show();
        QMenu *menu = w->commands().recentFilesMenu;
        // The menu shows folders with the platform's separator, while the stored paths use forward
        // slashes. Both the texts and the tool tips are compared in native form.
        const QString sep = QDir::separator();
        QCOMPARE(menuTexts(menu), (QStringList{"tour.fhsk - east",
                                               "tour.fhsk - south" + sep + "2024 (missing)",
                                               "tour.fhsk - north" + sep + "2024", "---", "Clear Menu"}));
        QCOMPARE(menu->actions().at(0)->toolTip(), QDir::toNativeSeparators(files[2]));
        QCOMPARE(menu->actions().at(1)->toolTip(), QDir::toNativeSeparators(files[1]));
        QVERIFY(menu->toolTipsVisible());
        // The moved file: Locate, then Remove.
        QMenu *missing = menu->actions().at(1)->menu();
        QVERIFY(missing);
        QCOMPARE(menuTexts(missing), (QStringList{"Locate...", "Remove"}));
        chooser.answers << path("moved.fhsk");
        // Locate must start in the folder where the file used to be. The chosen file is then
        // loaded and takes over the old entry's place: it stays second and does not move to the
        // front.
        missing->actions().at(0)->trigger();
        QCOMPARE(chooser.requests.last().startPath, path("south/2024"));
        QCOMPARE(chooser.requests.last().filter, QStringLiteral("Fernhollow Skin (*.fhsk)"));
        QCOMPARE(w->currentSkinFile(), path("moved.fhsk"));
        QCOMPARE(w->fileState().recentFiles, (QStringList{files[2], path("moved.fhsk"), files[0]}));
        // Two of the same name left: one folder each tells them apart.
        QCOMPARE(menuTexts(menu),
                 (QStringList{"tour.fhsk - east", "moved.fhsk", "tour.fhsk - 2024", "---", "Clear Menu"}));
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-recent-files"));

        QVERIFY(QFile::remove(files[0]));
        // The file was deleted behind the window's back, so the menu is rebuilt by hand to turn
        // its entry into a missing one before the submenu is used.
        w->updateRecentFilesMenu();
        // The submenu is fetched again from the menu, because the entries have been rebuilt since
        // the earlier pointer was taken.
        QMenu *gone = menu->actions().at(2)->menu();
        QVERIFY(gone);
        gone->actions().at(1)->trigger();
        QCOMPARE(w->fileState().recentFiles, (QStringList{files[2], path("moved.fhsk")}));
        // The stored list must match the one in memory while the window is still open, so removal
        // is saved at once and not on closing.
        QCOMPARE(QSettings().value("skineditor/recentfiles").toStringList(), w->fileState().recentFiles);
        // With a single tour.fhsk left the name is unique again, so the folder is dropped from the
        // text.
        QCOMPARE(menuTexts(menu), (QStringList{"tour.fhsk", "moved.fhsk", "---", "Clear Menu"}));
    }
};

// Supplies the main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSkinWindowEditing)
#include "tst_skinwindowediting.moc"
