// The element tree as a user works it, offscreen in the real window on a
// real skin file: rows in front-most-first order, eye, lock and triangle
// clicks, selection with Ctrl and Shift, keys, dragging rows to reorder
// and reparent (one undo step each), renaming in place. Screenshot kept.

#include "../interaction/canvastestsupport.h"
#include "skinsound.h"
#include "skintree.h"
#include "skinelementscrollarea.h"
#include "treescrollarea.h"

#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>

using namespace CanvasTest;

// Drives the skin editor's tree widget with synthetic mouse and key events and checks the result
// through rows(), the selected ids, flags on the elements and the undo count. Every test builds a
// fresh window, so selection, collapse state and undo history start anew, while the skin file
// written in initTestCase() and the application clipboard are shared by all of them. The usual
// path is open(), then rowPoint() to turn an element id into a click position, then an event, then
// comparisons. Tests that save, or that need sounds, write a file of their own, so the shared one
// keeps its four rows. Tests whose menus depend on the clipboard set or clear it before building
// the menu.
class TestSkinTree : public WindowTestCase
{
    Q_OBJECT

private:
    // Holds every file the tests write; QTemporaryDir removes the directory with its contents when
    // the test object is destroyed.
    QTemporaryDir dir;
    // Path of the shared skin, set once in initTestCase(). Nothing here saves back to it, which
    // lets the tests run in any order.
    QString file;

    // Rows of the gesture skin: box, label (inside box), blue, red.
    QPoint rowPoint(DialogSkin2 *w, const QString &id, int x = 120)
    {
        // The x picks the zone of the row: 10 hits the eye or lock, 35 the triangle of a top-level
        // row, and the default 120 the part that selects and drags. The y is read from the current
        // layout, so ask again after rows have moved, collapsed or changed height.
        return QPoint(x, w->views().tree->rowCenterY(element(w, id)));
    }
    // Brings the window to the state the other tests assume. The window is shown before the load,
    // the tree gets a fixed width of 300 so that x positions such as 120 lie inside it, and the
    // explicit update rebuilds the rows before anyone asks for their positions.
    void open(Window &w)
    {
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        w->views().tree->resize(300, w->views().tree->height());
        w->views().tree->slotUpdateTree();
    }

private slots:
    void initTestCase()
    {
        // This slot hides the one of the base class, and Qt Test calls only this one, so the base
        // setup has to be called by hand, before anything else.
        WindowTestCase::initTestCase();
        file = dir.filePath("tree.fhsk");
        writeGestureSkin(file);
    }

    void rowsAndLayout()
    {
        Window w;
        open(w);
        // rows() gives one string per visible row, indented by two spaces per level, so this
        // single comparison covers order and nesting.
        QCOMPARE(w->views().tree->rows(), (QStringList{"box", "  label", "blue", "red"}));
        QCOMPARE(w->views().tree->rowCenterY(element(w.w, "box")), 18);
        // Rows are 36 high, so y = 40 lies in the second one (36 to 71), which is "label".
        QCOMPARE(w->views().tree->elementAt(40), element(w.w, "label"));
        // Four rows plus an end zone of 5 pixels below the last: 4 * 36 + 5 = 149. Compact rows
        // are 24 high and keep the same end zone, which gives 101.
        QCOMPARE(w->views().tree->contentHeight(), 4 * 36 + 5);
        w->views().tree->setCompactMode(true);
        QCOMPARE(w->views().tree->contentHeight(), 4 * 24 + 5);
        w->views().tree->setCompactMode(false);
        FhTest::saveScreenshot(w->views().tree, "skin-tree");
        // With the container opened only its child is listed.
        w->views().skinModel->setOpenedContainer(element(w.w, "box"));
        QCOMPARE(w->views().tree->rows(), QStringList{"label"});
    }

    void everyKindHasItsIcon()
    {
        const SkinModel2SPtr skin = SkinDocTest::newDocument();
        // A new element kind has to be added to this list by hand; the loop does not find it by
        // itself.
        for (int kind : {SkinKind::Image, SkinKind::Button, SkinKind::NodeImage, SkinKind::Map, SkinKind::Rectangle,
                         SkinKind::Text, SkinKind::Container, SkinKind::Scrollarea, SkinKind::Timer, SkinKind::Hotspot,
                         SkinKind::Svg, SkinKind::External, SkinKind::Mark, SkinKind::Cloner, SkinKind::Video,
                         SkinKind::Seekbar, SkinKind::Pdf, SkinKind::Lottie, SkinKind::Code}) {
            const SkinElementSPtr e = SkinElement::create(kind, skin);
            QVERIFY2(e, qPrintable(QString::number(kind)));
            const QPixmap icon = SkinTree::elementTypeIcon(*e, 16);
            QVERIFY2(!icon.isNull(), qPrintable(QStringLiteral("no icon for kind %1").arg(kind)));
            // The size is compared in device independent pixels, because on a scaled screen the
            // pixmap itself may hold more than 16 by 16 pixels.
            QCOMPARE(icon.deviceIndependentSize().toSize(), QSize(16, 16));
        }
        // The eye and type icon are drawn in every row: the state column of
        // the first row is not plain background.
        Window w;
        open(w);
        const QImage shot = w->views().tree->grab().toImage();
        // The pixel near the corner serves as the reference colour, so the check does not depend
        // on the palette. It must stay clear of the eye, or the search below would compare against
        // the icon's own colour.
        const QRgb background = shot.pixel(2, 2);
        bool drawn = false;
        // Both loops stop at the first pixel that differs; only a completely plain area is
        // searched to the end.
        for (int x = 0; x < 24 && !drawn; ++x)
            for (int y = 0; y < 36 && !drawn; ++y)
                drawn = shot.pixel(x, y) != background;
        QVERIFY(drawn);
    }

    void clicksSelect()
    {
        Window w;
        open(w);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "blue"));
        QCOMPARE(selectedIds(w.w), QStringList{"blue"});
        QCOMPARE(w->views().skinModel->activeElement(), element(w.w, "blue"));
        // Ctrl adds "box" to the selection without dropping "blue".
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ControlModifier, rowPoint(w.w, "box"));
        QCOMPARE(selectedIds(w.w), (QStringList{"blue", "box"}));
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ShiftModifier, rowPoint(w.w, "red"));
        // The range runs from "blue", the last row clicked without a modifier, to "red", and it
        // replaces the selection: "box" is dropped although it was clicked in between. Starting at
        // "box" instead, the range would have held all four rows.
        QCOMPARE(selectedIds(w.w), (QStringList{"blue", "red"}));
        // At x = 25 a click still selects.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red", 25));
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        // Selecting is not an edit, so it must leave no undo step.
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void eyeLockAndTriangle()
    {
        Window w;
        open(w);
        const SkinElementSPtr red = element(w.w, "red");
        const SkinElementSPtr blue = element(w.w, "blue");
        const SkinElementSPtr box = element(w.w, "box");
        // The eye of an unselected row changes only that row.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "blue"));
        // Only "blue" is selected here. A click at x = 10 belongs to the eye, so it must neither
        // select "red" nor pass the change on to the selected row.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red", 10));
        QVERIFY(red->guiHide);
        QVERIFY(!blue->guiHide);
        QCOMPARE(selectedIds(w.w), QStringList{"blue"});
        // The eye of a selected row sets all selected to its inverse.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ControlModifier, rowPoint(w.w, "box"));
        // "box" and "blue" are both selected and both still shown, so the inverse of the clicked
        // row is hidden, and both get it.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "box", 10));
        QVERIFY(box->guiHide);
        QVERIFY(blue->guiHide);
        // Alt on the eye locks; a click on the lock unlocks without Alt.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::AltModifier, rowPoint(w.w, "red", 10));
        QVERIFY(red->guiLock);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red", 10));
        QVERIFY(!red->guiLock);
        // The triangle of "box" (level 0: 25 < x < 45) collapses it.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "box", 35));
        QVERIFY(box->guiTreeClose);
        // Collapsing takes "  label" out of rows(), so rowPoint() should not be asked for it from
        // here on.
        QCOMPARE(w->views().tree->rows(), (QStringList{"box", "blue", "red"}));
        // Hiding, locking and collapsing are view state in the editor and leave the undo stack
        // empty.
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void keys()
    {
        Window w;
        open(w);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red"));
        // Key handling belongs to the tree itself, so it gets the focus before the first key is
        // sent.
        w->views().tree->setFocus();
        // Down on the last row wraps to the first.
        QTest::keyClick(w->views().tree, Qt::Key_Down);
        QCOMPARE(selectedIds(w.w), QStringList{"box"});
        // Down enters the open container: after "box" comes its child "label", and only then the
        // next top-level row "blue". Up takes the same way back.
        QTest::keyClick(w->views().tree, Qt::Key_Down);
        QCOMPARE(selectedIds(w.w), QStringList{"label"});
        QTest::keyClick(w->views().tree, Qt::Key_Down);
        QCOMPARE(selectedIds(w.w), QStringList{"blue"});
        QTest::keyClick(w->views().tree, Qt::Key_Up);
        QCOMPARE(selectedIds(w.w), QStringList{"label"});
        QTest::keyClick(w->views().tree, Qt::Key_Up);
        QCOMPARE(selectedIds(w.w), QStringList{"box"});
        // Up on the first row goes to the last top-level row.
        QTest::keyClick(w->views().tree, Qt::Key_Up);
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        QTest::keyClick(w->views().tree, Qt::Key_Delete);
        // The arrow keys added nothing to the undo stack, so the deletion is its only entry.
        QCOMPARE(w->views().undoStack->count(), 1);
        QVERIFY(!element(w.w, "red"));
    }

    void dragRows_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("onto");
        QTest::addColumn<int>("offset"); // from the target row's centre
        QTest::addColumn<QStringList>("rows");
        // The centre of a container's row means dropping into it, and the moved element becomes
        // the first child, above "label".
        QTest::newRow("into box") << "red" << "box" << 0 << QStringList{"box", "  red", "  label", "blue"};
        // "blue" is the third row, from y = 72 to 107 with its centre at 90. The offset of -16
        // gives y = 74, close enough to the upper edge to mean "before" and not "into".
        QTest::newRow("before blue") << "red" << "blue" << -16 << QStringList{"box", "  label", "red", "blue"};
        // The centre of "red" is at 126, so +20 gives 146. That is past the last row, which ends
        // at 144, and inside the 5 pixel end zone, so "label" leaves its box and becomes the last
        // top-level row.
        QTest::newRow("end zone") << "label" << "red" << 20 << QStringList{"box", "blue", "red", "label"};
    }
    void dragRows()
    {
        QFETCH(QString, moved);
        QFETCH(QString, onto);
        QFETCH(int, offset);
        QFETCH(QStringList, rows);
        Window w;
        open(w);
        const QStringList before = w->views().tree->rows();
        const QPoint from = rowPoint(w.w, moved);
        const QPoint to = rowPoint(w.w, onto) + QPoint(0, offset);
        const QPoint g = w->views().tree->mapToGlobal(QPoint(0, 0));
        // The events are sent one by one because the drag state has to be looked at between the
        // last move and the release. The press reports the left button as both cause and held
        // state, the moves report it only as held, and the release reports no button held.
        sendMouse(w->views().tree, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g + from);
        // Four even steps from start to target. For "into box" the y goes from 126 over 99, 72 and
        // 45 to 18, and the last step lands exactly on the target, so the drop position is already
        // settled when the button is released.
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            sendMouse(w->views().tree, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, g + p);
        }
        QVERIFY(w->views().tree->dragging);
        sendMouse(w->views().tree, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, g + to);
        QCOMPARE(w->views().tree->rows(), rows);
        // Changing parent and changing order count as one step: a single undo must bring back the
        // old rows, and a redo the new ones.
        QCOMPARE(w->views().undoStack->count(), 1);
        w->views().undoStack->undo();
        QCOMPARE(w->views().tree->rows(), before);
        w->views().undoStack->redo();
        QCOMPARE(w->views().tree->rows(), rows);
    }

    void layoutByDepth()
    {
        Window w;
        open(w);
        // The triangle and icon positions are asked of the class and not of a tree, so they follow
        // from the depth and not from one tree's compact mode. Only the start of the text moves in
        // compact mode, here from 116 to 106.
        QCOMPARE(SkinTree::triangleX(3), 67);
        QCOMPARE(SkinTree::iconX(3), 82);
        QCOMPARE(w->views().tree->textX(3), 116);
        w->views().tree->setCompactMode(true);
        QCOMPARE(w->views().tree->textX(3), 106);
    }

    void elementMenu_data()
    {
        // An empty "paste" column means that no paste entry may appear. The number of elements in
        // the clipboard decides between singular and plural.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<bool>("expand");
        QTest::newRow("one element") << "<skin><element/></skin>" << "red" << "Paste Element" << false;
        QTest::newRow("two elements") << "<skin><element/><element/></skin>" << "red" << "Paste Elements" << false;
        QTest::newRow("actions") << "<actions><a/></actions>" << "red" << "Paste Action" << false;
        QTest::newRow("not xml") << "plain text" << "red" << "" << false;
        QTest::newRow("plain container: no expand") << "" << "box" << "" << false;
        QTest::newRow("scroll area: expand") << "" << "area" << "" << true;
    }
    void elementMenu()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, row);
        QFETCH(QString, paste);
        QFETCH(bool, expand);
        // The clipboard has to be filled before buildContextMenu() runs, since the paste entry is
        // chosen while the menu is being built.
        QApplication::clipboard()->setText(clipboard);
        Window w;
        open(w);
        // The gesture skin has no scroll area, so this row adds one straight to the model. Without
        // the update that follows, the tree would have no row for rowPoint() to find.
        if (row == "area") {
            SkinDocTest::add<SkinElementScrollarea>(w->views().skinModel->root, SkinKind::Scrollarea, QStringLiteral("area"),
                                                    10, 10, 50, 50);
            w->views().tree->slotUpdateTree();
        }
        // Selecting another row first shows that building the menu is what moves the selection to
        // the row clicked.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "blue"));
        // The caller owns the menu returned, so the scoped pointer deletes it. It is never shown;
        // its actions are read and triggered directly.
        QScopedPointer<QMenu> menu(w->views().tree->buildContextMenu(rowPoint(w.w, row)));
        QVERIFY(menu);
        // The row right-clicked becomes the selection.
        QCOMPARE(selectedIds(w.w), QStringList{row});
        QStringList texts;
        for (QAction *a : menu->actions()) {
            // Separators and submenus are left out of the comparison; the colour submenu has its
            // own test.
            if (!a->isSeparator() && !a->menu())
                texts << a->text();
        }
        QStringList expected{"Copy", "Cut", "Hide in Canvas", "Lock in Canvas", "Reveal in Canvas",
                             "Find Element Usage...", "Rename Element..."};
        if (!paste.isEmpty())
            expected << paste;
        if (expand)
            expected << "Expand Element";
        expected << "Create Component from Selection";
        QCOMPARE(texts, expected);
        if (expand) {
            actionByText(menu.data(), "Expand Element")->trigger();
            QCOMPARE(w->views().skinModel->openedContainer(), element(w.w, "area"));
            // The opened container is the new scroll area, which has no children, so the list is
            // empty.
            QCOMPARE(w->views().tree->rows(), QStringList());
        }
        // No row, no menu; below the rows the scroll area offers sounds.
        QVERIFY(!w->views().tree->buildContextMenu(QPoint(100, 5000)));
    }

    // A copy made in this window: the element menu and the menu below the
    // rows name what it holds, and their Paste puts it into the skin as one
    // step.
    void pasteEntryFollowsTheWindowsCopy_data()
    {
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QString>("paste");
        QTest::newRow("one-element") << QStringList{"blue"} << "Paste Element";
        QTest::newRow("two-elements") << QStringList{"blue", "red"} << "Paste Elements";
        QTest::newRow("container-with-its-child") << QStringList{"box"} << "Paste Element";
    }
    void pasteEntryFollowsTheWindowsCopy()
    {
        QFETCH(QStringList, copied);
        QFETCH(QString, paste);
        // Text left in the clipboard by an earlier test could otherwise decide the paste entry in
        // place of the copy made here.
        QApplication::clipboard()->clear();
        Window w;
        open(w);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, copied.first()));
        for (const QString &id : copied.mid(1))
            QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ControlModifier, rowPoint(w.w, id));
        w->commands().copyAct->trigger();
        // Copying changes nothing in the skin, so the paste further down is the first undo step.
        QCOMPARE(w->views().undoStack->count(), 0);

        // Two pixels below the content, past the end zone, where the scroll area answers and not
        // the tree.
        const QPoint below(10, w->views().tree->contentHeight() + 2);
        QScopedPointer<QMenu> area(w->views().treeScrollArea->buildContextMenu(below));
        QVERIFY(area);
        QCOMPARE(area->actions().last()->text(), paste);
        // Opening the menu on "red" moves the selection there, so the paste has to work from what
        // was copied and not from what is selected now.
        QScopedPointer<QMenu> menu(w->views().tree->buildContextMenu(rowPoint(w.w, "red")));
        QVERIFY(menu);
        QAction *entry = actionByText(menu.data(), paste);
        QVERIFY(entry);
        const QStringList before = w->views().tree->rows();
        entry->trigger();
        QCOMPARE(w->views().undoStack->count(), 1);
        QVERIFY(w->views().undoStack->text(0).startsWith(paste));
        // The copies go into the row right-clicked, each with its subtree.
        QStringList added = w->views().tree->rows();
        // Takes away one entry for each old row, so what remains is what the paste added. Pasting
        // "box" into "red" leaves "  box" and "    label"; the old "  label" differs by its indent
        // and is not mistaken for the new one.
        for (const QString &row : before)
            added.removeOne(row);
        QStringList expected;
        for (const QString &id : copied) {
            expected << QStringLiteral("  ") + id;
            if (id == QLatin1String("box"))
                expected << QStringLiteral("    label");
        }
        // Both lists are sorted because this test checks which rows appear at which depth, not the
        // order among the pasted siblings.
        std::sort(added.begin(), added.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(added, expected);
        w->views().undoStack->undo();
        QCOMPARE(w->views().tree->rows(), before);
    }

    void colourTagFromTheMenu()
    {
        QApplication::clipboard()->clear();
        Window w;
        open(w);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red"));
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ControlModifier, rowPoint(w.w, "blue"));
        // "red" is already part of the selection, so opening the menu on it keeps both rows
        // selected, unlike a click on an unselected row.
        QScopedPointer<QMenu> menu(w->views().tree->buildContextMenu(rowPoint(w.w, "red")));
        QMenu *colours = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->menu())
                colours = a->menu();
        }
        QVERIFY(colours);
        QAction *colour = nullptr;
        for (QAction *a : colours->actions()) {
            // Entries whose data is not a colour, such as those without data, give an invalid
            // QColor and are passed over. Any real colour will do; the loop ends up with the last
            // one.
            if (QColor(a->data().toString()).isValid())
                colour = a;
        }
        QVERIFY(colour);
        colour->trigger();
        // Both selected rows tagged in one step.
        QCOMPARE(w->views().undoStack->count(), 1);
        QVERIFY(element(w.w, "red")->highlightColor.isValid());
        QVERIFY(element(w.w, "blue")->highlightColor.isValid());
        w->views().undoStack->undo();
        QVERIFY(!element(w.w, "red")->highlightColor.isValid());
    }

    void emptyAreaMenu()
    {
        QApplication::clipboard()->setText("<actions><a/><b/></actions>");
        Window w;
        open(w);
        QScopedPointer<QMenu> menu(w->views().treeScrollArea->buildContextMenu(QPoint(10, w->views().tree->contentHeight() + 2)));
        QVERIFY(menu);
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList{"Add sound"}); // actions are never pasted here
        QApplication::clipboard()->setText("<skin><e/></skin>");
        // The entries are fixed when a menu is built, so a changed clipboard needs a new menu;
        // reset() deletes the old one.
        menu.reset(w->views().treeScrollArea->buildContextMenu(QPoint(10, w->views().tree->contentHeight() + 2)));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Paste Element"));
        // y = 3 lies inside the first row, and there the scroll area gives no menu of its own.
        QVERIFY(!w->views().treeScrollArea->buildContextMenu(QPoint(10, 3)));
    }

    // A reorder by drag, saved and reloaded in a new window.
    void reorderSaveReload()
    {
        const QString path = dir.filePath("reorder.fhsk");
        // This test saves, so it works on a copy of the gesture skin and leaves the shared file as
        // it was.
        writeGestureSkin(path);
        {
            Window w;
            w.show();
            QVERIFY(w->loadSkin(path, QString(), false));
            w->views().tree->resize(300, w->views().tree->height());
            w->views().tree->slotUpdateTree();
            const QPoint from = rowPoint(w.w, "red");
            const QPoint to = rowPoint(w.w, "box");
            const QPoint g = w->views().tree->mapToGlobal(QPoint(0, 0));
            sendMouse(w->views().tree, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                      g + from);
            for (int i = 1; i <= 5; ++i) {
                const QPoint p = from + (to - from) * i / 5;
                sendMouse(w->views().tree, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, g + p);
            }
            sendMouse(w->views().tree, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, g + to);
            QCOMPARE(w->views().tree->rows(), (QStringList{"box", "  red", "  label", "blue"}));
            FhTest::saveScreenshot(w->views().tree, "skin-tree-reordered");
            // The first window is destroyed at the end of this block, so the second one can only
            // get the new order from the file.
            QVERIFY(w->saveFile());
        }
        Window again;
        again.show();
        QVERIFY(again->loadSkin(path, QString(), false));
        QCOMPARE(again->views().tree->rows(), (QStringList{"box", "  red", "  label", "blue"}));
        // Reparented without moving on the canvas.
        QCOMPARE(geometry(element(again.w, "red")), QRect(40, 60, 100, 50));
    }

    void sounds()
    {
        const QString path = dir.filePath("sounds.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("red"), 40, 60, 100,
                                                   50);
            for (const char *id : {"click", "beep"}) {
                auto *sound = new SkinSound(doc);
                sound->id = QString::fromLatin1(id);
                sound->data = QByteArray("ID3", 3);
                doc->sounds << sound;
            }
            // save() returns 0 on success. The document goes out of scope right after, and the
            // window reads the sounds back from the file.
            QCOMPARE(doc->save(path, true), 0);
        }
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path, QString(), false));
        w->views().tree->resize(300, w->views().tree->height());
        w->views().tree->slotUpdateTree();
        QCOMPARE(w->views().skinModel->sounds.size(), 2);
        // One element row, the end zone, the header and two sounds.
        QCOMPARE(w->views().tree->contentHeight(), 36 + 5 + 3 * 36);
        // y = 51 is in the header row, so index 0 stands for the header and the sounds come after
        // it. The menu check below uses the same position.
        QCOMPARE(w->views().tree->soundIndexAt(36 + 5 + 10), 0);
        FhTest::saveScreenshot(w->views().tree, "skin-tree-sounds");
        SkinSound *beep = w->views().skinModel->sounds.at(1);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, QPoint(120, w->views().tree->soundCenterY(beep)));
        QCOMPARE(w->views().skinModel->selectedSound, beep);
        QCOMPARE(w->views().tree->shownSound(), beep);
        // The Sounds header shows no menu; a sound row offers only "Delete".
        QVERIFY(!w->views().tree->buildContextMenu(QPoint(120, 36 + 5 + 10)));
        QScopedPointer<QMenu> menu(w->views().tree->buildContextMenu(QPoint(120, w->views().tree->soundCenterY(beep))));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Delete"));
        w->views().tree->setFocus();
        // With a sound selected, Delete applies to the sound and not to an element.
        QTest::keyClick(w->views().tree, Qt::Key_Delete);
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().skinModel->sounds.size(), 1);
        QVERIFY(element(w.w, "red")); // the elements are left alone
        w->views().undoStack->undo();
        QCOMPARE(w->views().skinModel->sounds.size(), 2);
        // The header's triangle folds the sounds away.
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, QPoint(30, 36 + 5 + 10));
        QVERIFY(!w->views().tree->soundsExpanded());
        QCOMPARE(w->views().tree->contentHeight(), 36 + 5 + 36);
    }

    void soundRowsDragTheirId()
    {
        const QString path = dir.filePath("dragsounds.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("red"), 40, 60, 100,
                                                   50);
            // The second id holds a letter outside ASCII, so the payload comparison also proves
            // that the id travels as UTF-8.
            for (const QString &id : {QStringLiteral("click"), QStringLiteral("Glöckchen")}) {
                auto *sound = new SkinSound(doc);
                sound->id = id;
                sound->data = QByteArray("ID3", 3);
                doc->sounds << sound;
            }
            QCOMPARE(doc->save(path, true), 0);
        }
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path, QString(), false));
        w->views().tree->resize(300, w->views().tree->height());
        w->views().tree->slotUpdateTree();
        SkinSound *bell = w->views().skinModel->sounds.at(1);
        const QPoint at(120, w->views().tree->soundCenterY(bell));
        QStringList formats;
        QByteArray payload;
        SkinSound *selectedDuringDrag = nullptr;
        // The drag runs its own loop: read it from inside, then let go. The
        // timer dies with the test, so it never fires into a later one.
        QTimer inside;
        inside.setSingleShot(true);
        inside.callOnTimeout([&] {
            // The drag object is found as a child of the tree, the widget it starts from.
            for (QDrag *d : w->views().tree->findChildren<QDrag *>()) {
                formats = d->mimeData()->formats();
                payload = d->mimeData()->data(QStringLiteral("halvora/skinsound"));
            }
            selectedDuringDrag = w->views().skinModel->selectedSound;
            // Releasing the button ends the drag loop; without it the move sent below might not
            // return.
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        });
        // Started before the press, because sending the move can block inside the drag loop, and
        // then only a timer already running gets a turn.
        inside.start(0);
        QTest::mousePress(w->views().tree, Qt::LeftButton, {}, at);
        // The move goes two pixels beyond the platform's drag distance, so it surely counts as a
        // drag and not as a shaky click.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, QApplication::startDragDistance() + 2)),
                         QPointF(w->views().tree->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->views().tree, &move);
        // Where the platform has no drag loop, the finished drag is still
        // there to read until the event loop deletes it.
        if (formats.isEmpty())
            for (QDrag *d : w->views().tree->findChildren<QDrag *>()) {
                formats = d->mimeData()->formats();
                payload = d->mimeData()->data(QStringLiteral("halvora/skinsound"));
                selectedDuringDrag = w->views().skinModel->selectedSound;
            }
        // The sound's own format is the only one offered, so a target that takes plain text finds
        // nothing to accept.
        QCOMPARE(formats, QStringList{"halvora/skinsound"});
        QCOMPARE(QString::fromUtf8(payload), QStringLiteral("Glöckchen"));
        QCOMPARE(selectedDuringDrag, bell);
        QCOMPARE(w->views().tree->shownSound(), bell);
        // Dragging a sound changes nothing in the skin.
        QCOMPARE(w->views().undoStack->count(), 0);
        QCOMPARE(w->views().skinModel->sounds.size(), 2);
    }

    void dropOntoItselfDoesNothing()
    {
        Window w;
        open(w);
        const QPoint from = rowPoint(w.w, "red");
        // 30 pixels sideways is enough to start a drag, while one pixel down stays near the centre
        // of the same row. The target is therefore "red" itself with "into" as position, and the
        // release has to ignore that.
        const QPoint to = from + QPoint(30, 1);
        const QPoint g = w->views().tree->mapToGlobal(QPoint(0, 0));
        sendMouse(w->views().tree, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g + from);
        sendMouse(w->views().tree, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, g + to);
        QVERIFY(w->views().tree->dragging);
        QCOMPARE(w->views().tree->dropTarget, element(w.w, "red"));
        QCOMPARE(w->views().tree->dropPosition, int(SkinTree::DropInto));
        sendMouse(w->views().tree, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, g + to);
        QCOMPARE(w->views().undoStack->count(), 0);
        QCOMPARE(w->views().tree->rows(), (QStringList{"box", "  label", "blue", "red"}));
        // A press at x = 25 followed by a move does not drag.
        const QPoint edge = rowPoint(w.w, "blue", 25);
        sendMouse(w->views().tree, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g + edge);
        sendMouse(w->views().tree, QEvent::MouseMove, edge + QPoint(0, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
                  g + edge + QPoint(0, 40));
        QVERIFY(!w->views().tree->dragging);
        sendMouse(w->views().tree, QEvent::MouseButtonRelease, edge + QPoint(0, 40), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier, g + edge + QPoint(0, 40));
    }

    void ctrlClickOnTheOnlyActiveLeavesNothing()
    {
        Window w;
        open(w);
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red"));
        // Ctrl on a selected row takes it out again. With nothing left, the active element has to
        // become null too, and not keep pointing at "red".
        QTest::mouseClick(w->views().tree, Qt::LeftButton, Qt::ControlModifier, rowPoint(w.w, "red"));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QVERIFY(!w->views().skinModel->activeElement());
    }

    void tooltipShowsTheNotes()
    {
        Window w;
        open(w);
        element(w.w, "blue")->notes = QStringLiteral("the blue box");
        const QPoint at = rowPoint(w.w, "blue");
        // The help event is sent directly, so the test need not wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, w->views().tree->mapToGlobal(at));
        QApplication::sendEvent(w->views().tree, &help);
        // The text is polled while events are processed, so the tooltip may appear a little later
        // than the event.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("the blue box"));
        // The tooltip is global to the application, so it is hidden here to keep it out of the
        // tests that follow.
        QToolTip::hideText();
    }

    void renameInPlace()
    {
        Window w;
        open(w);
        // Text of a top-level row starts at x = 30 + 20 + 26 = 76.
        QTest::mouseDClick(w->views().tree, Qt::LeftButton, Qt::NoModifier, rowPoint(w.w, "red", 80));
        // The editor is an ordinary line edit created as a child of the tree, which is how the
        // test gets hold of it.
        auto *editor = w->views().tree->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("red"));
        editor->setText(QStringLiteral("crimson"));
        // setText() does not emit editingFinished, so the signal is sent by hand in place of
        // Return or a loss of focus; it is what commits the new name.
        emit editor->editingFinished();
        QCOMPARE(w->views().undoStack->count(), 1);
        // Elements are looked up by id, so finding "crimson" proves the rename reached the model,
        // and finding "red" after the undo proves it was taken back.
        QVERIFY(element(w.w, "crimson"));
        w->views().undoStack->undo();
        QVERIFY(element(w.w, "red"));
    }
};

// Creates the QApplication that widgets need and runs the slots. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestSkinTree)
#include "tst_skintree.moc"
