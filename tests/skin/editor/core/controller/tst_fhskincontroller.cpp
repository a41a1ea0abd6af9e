// The skin controller on a real document: the undo stack and its macros,
// the command frame and its log, property edits with their texts, merging
// and undo, and element moves and resizes.

#include "controllertestsupport.h"

#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinvocabulary.h"

#include <QtTest>

using ControllerTest::Editor;
using ControllerTest::UndoLog;
using SkinDocTest::add;
using Ids = SkinPropertyIds;

namespace {

// The modify slots take a new value inside an element used as a carrier: the property id passed
// next to it says which field to read, so the other fields of the carrier keep their defaults and
// don't matter. The helper doesn't put the carrier into the element tree. The returned shared
// pointer owns it, so a call can build one in its argument list.
SkinElementSPtr widthCarrier(const SkinModel2SPtr &d, float width)
{
    auto *carrier = new SkinElementResizable(d);
    carrier->width = width;
    return SkinElementSPtr(carrier);
}

// Needs a text element as carrier, since textAlign is a field of that type and not of the plain
// element.
SkinElementSPtr textAlignCarrier(const SkinModel2SPtr &d, int align)
{
    auto *carrier = new SkinElementText(d);
    carrier->textAlign = align;
    return SkinElementSPtr(carrier);
}

// The plain base type is enough here, because the id belongs to every element.
SkinElementSPtr idCarrier(const SkinModel2SPtr &d, const QString &id)
{
    auto *carrier = new SkinElement(d);
    carrier->id = id;
    return SkinElementSPtr(carrier);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and each test builds a fresh document and
// controller, so none depends on another's undo stack. Where a test catches log lines, UndoLog is
// created after the setup whose lines it must not count. As the later local it is also destroyed
// before the Editor, so the teardown happens with the previous message handler back in place.
class tst_FhSkinController : public QObject
{
    Q_OBJECT
private slots:
    // QUndoStack::push() calls redo() itself, so a command must not apply its change while being
    // built. If it did, the element would end at 20 instead of 10 + 5 = 15.
    void pushRunsRedoOnceAndLogs()
    {
        Editor editor;
        const SkinElementSPtr e = add(editor.document->root, SkinKind::Rectangle, "box", 10, 10, 50, 50);
        editor.document->addToSelection(e);
        UndoLog log;
        editor.controller->slotMoveSelectedElements(5, 0);
        QCOMPARE(e->x, 15.0);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Move Element \"box\""));
        // One line for building the command and one for the redo that the push runs. The undo and
        // redo further down add one line each, which makes four.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(0).contains("MoveElementUndoCommand::MoveElementUndoCommand"));
        QVERIFY(log.lines().at(1).contains("MoveElementUndoCommand::redo"));
        QVERIFY(log.lines().at(1).contains("| Element Id:"));
        QVERIFY(log.lines().at(1).contains("box"));
        editor.stack()->undo();
        QCOMPARE(e->x, 10.0);
        editor.stack()->redo();
        QCOMPARE(e->x, 15.0);
        QCOMPARE(log.lines().size(), 4);
    }

    // The three edits hit different elements and become children of one macro, so the stack shows
    // a single entry and one undo has to restore all three widths.
    void macroUndoesInReverse()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Rectangle, "b");
        const SkinElementSPtr c = add(editor.document->root, SkinKind::Rectangle, "c");
        editor.controller->slotBeginUndoMacro("Three");
        for (const SkinElementSPtr &e : {a, b, c})
            editor.controller->slotModifyElement(e, widthCarrier(editor.document, 77), Ids::Width);
        editor.controller->slotEndUndoMacro();
        QCOMPARE(editor.stack()->count(), 1);
        UndoLog log;
        editor.stack()->undo();
        // One line for each child command. The macro entry that groups them writes none of its
        // own.
        QCOMPARE(log.lines().size(), 3);
        QVERIFY(log.lines().at(0).contains("undo"));
        QCOMPARE(static_cast<SkinElementResizable *>(a.data())->width, 100.0f);
        QCOMPARE(static_cast<SkinElementResizable *>(c.data())->width, 100.0f);
    }

    // The end calls before the pair and after it must both be ignored. That leaves three entries:
    // the edit to 70, the macro holding 80, and the edit to 90. The two plain width edits don't
    // merge although they share target and property, because the macro lies between them and a
    // push can merge only with the entry right below it.
    void unpairedEndDoesNothing()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        editor.controller->slotEndUndoMacro();
        editor.controller->slotModifyElement(a, widthCarrier(editor.document, 70), Ids::Width);
        editor.controller->slotBeginUndoMacro("Outer");
        editor.controller->slotModifyElement(a, widthCarrier(editor.document, 80), Ids::Width);
        editor.controller->slotEndUndoMacro();
        // A stray end after the pair closes nothing more.
        editor.controller->slotEndUndoMacro();
        editor.controller->slotModifyElement(a, widthCarrier(editor.document, 90), Ids::Width);
        QCOMPARE(editor.stack()->count(), 3);
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Outer"));
        QCOMPARE(editor.stack()->index(), 3);
    }

    // The single undo leaves one command applied (width 70) and one undone (the rename), so the
    // stack is destroyed with commands on both sides of its index. Deleting them must neither run
    // undo nor redo: the width stays 70, the id stays "a" and no line is logged.
    void destroyingTheControllerKeepsTheSkin()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        editor.controller->slotModifyElement(a, widthCarrier(editor.document, 70), Ids::Width);
        editor.controller->slotModifyElement(a, idCarrier(editor.document, "renamed"), Ids::ElementId);
        editor.stack()->undo();
        UndoLog log;
        editor.controller.reset();
        QCOMPARE(static_cast<SkinElementResizable *>(a.data())->width, 70.0f);
        QCOMPARE(a->id, QStringLiteral("a"));
        QVERIFY(log.lines().isEmpty());
    }

    // The local pointer keeps the element alive after the document is gone, so its position can
    // still be read. An undo that went ahead would put x back to 10; it has to stay at 10 + 5 = 15
    // with nothing logged.
    void commandOutlivingTheDocumentDoesNothing()
    {
        Editor editor;
        SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a", 10, 0, 50, 50);
        editor.document->addToSelection(a);
        editor.controller->slotMoveSelectedElements(5, 5);
        editor.document->deselectAll();
        editor.document.reset();
        UndoLog log;
        editor.stack()->undo();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(a->x, 15.0);
    }

    // A parent that is no dialog must be accepted: dialog() is then null while the undo stack
    // still exists. The controller is declared after its parent so that it is destroyed first; the
    // other way round, the parent would delete a child that lives on the stack.
    void controllerWithoutWindow()
    {
        QObject plainParent;
        const SkinModel2SPtr d = SkinDocTest::newDocument();
        FhSkinController controller(d, &plainParent);
        QVERIFY(!controller.dialog());
        QVERIFY(controller.undoStack());
        QCOMPARE(controller.parent(), &plainParent);
    }

    // Rows for modifyTexts(). Only a selection of exactly one element puts an id into the text; an
    // empty selection gets the plural form, like two elements.
    void modifyTexts_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-names-the-element") << 1 << "Modify Element \"a\"";
        QTest::newRow("two-are-elements") << 2 << "Modify Elements";
        QTest::newRow("none-are-elements") << 0 << "Modify Elements";
    }

    void modifyTexts()
    {
        QFETCH(int, selected);
        QFETCH(QString, text);
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Rectangle, "b");
        // The conditions build on each other: 1 selects a, 2 selects a and b, 0 leaves the
        // selection empty. In that last case the slot still pushes a command, whose text is read
        // below.
        if (selected >= 1)
            editor.document->addToSelection(a);
        if (selected >= 2)
            editor.document->addToSelection(b);
        UndoLog log;
        editor.controller->slotModifySelectedElements(widthCarrier(editor.document, 70), Ids::Width);
        QCOMPARE(editor.stack()->text(0), text);
        QVERIFY(log.lines().last().contains("| Modified Property:"));
        QVERIFY(log.lines().last().endsWith(" 11"));
    }

    // The three edits have the same target and property, so each new one is folded into the entry
    // on top. The merged command has to keep the oldest old value and the newest new value: undo
    // goes from 70 straight to 40, not to 60, and redo returns to 70.
    void typedWidthsMergeIntoOneEntry()
    {
        Editor editor;
        const auto a = add<SkinElementResizable>(editor.document->root, SkinKind::Rectangle, "a", 0, 0, 40, 20);
        editor.document->addToSelection(a);
        for (const float w : {50.0f, 60.0f, 70.0f})
            editor.controller->slotModifySelectedElements(widthCarrier(editor.document, w), Ids::Width);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(a->width, 70.0f);
        editor.stack()->undo();
        QCOMPARE(a->width, 40.0f);
        editor.stack()->redo();
        QCOMPARE(a->width, 70.0f);
    }

    void mergeNeedsTheSameTargetsInOrderAndAMergingId()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Rectangle, "b");
        editor.document->addToSelection(a);
        editor.document->addToSelection(b);
        editor.controller->slotModifySelectedElements(widthCarrier(editor.document, 50), Ids::Width);
        // Selects the same two elements again, now with b first. The targets are compared in
        // order, so a, b against b, a doesn't merge and the second width becomes an entry of its
        // own.
        editor.document->deselectAll();
        editor.document->addToSelection(b);
        editor.document->addToSelection(a);
        editor.controller->slotModifySelectedElements(widthCarrier(editor.document, 60), Ids::Width);
        QCOMPARE(editor.stack()->count(), 2);

        // Both calls change the same property of the same element, which would be enough for
        // widths to merge. The highlight colour doesn't merge, so red and blue add two entries to
        // the two width edits, four in all.
        auto colour = [&](QColor c) {
            auto *carrier = new SkinElement(editor.document);
            carrier->highlightColor = c;
            editor.controller->slotModifyElement(a, SkinElementSPtr(carrier), Ids::HighlightColor);
        };
        colour(Qt::red);
        colour(Qt::blue);
        QCOMPARE(editor.stack()->count(), 4);
    }

    // Text alignment exists only on text elements, yet all three kinds are selected. The command
    // has to check the kind before it writes, since casting a rectangle or an image to a text
    // element would overwrite unrelated memory. The border width and the image data are compared
    // to show that the other two stay untouched.
    void kindBoundIdChangesOnlyItsKind()
    {
        Editor editor;
        const auto text = add<SkinElementText>(editor.document->root, SkinKind::Text, "t");
        const auto image = add<SkinElementImage>(editor.document->root, SkinKind::Image, "i");
        const auto rect = add<SkinElementRectangle>(editor.document->root, SkinKind::Rectangle, "r");
        text->textAlign = 1;
        for (const SkinElementSPtr &e : {SkinElementSPtr(text), SkinElementSPtr(image), SkinElementSPtr(rect)})
            editor.document->addToSelection(e);
        // An image element may hold no images, and first() must not be called on an empty list. An
        // empty byte array stands in for that case, here and in the comparison after the undo.
        const QByteArray imageBefore = image->images.isEmpty() ? QByteArray() : image->images.first()->data;
        editor.controller->slotModifySelectedElements(textAlignCarrier(editor.document, 2), Ids::TextAlign);
        QCOMPARE(text->textAlign, 2);
        QCOMPARE(rect->borderWidth, 1);
        editor.stack()->undo();
        QCOMPARE(text->textAlign, 1);
        QCOMPARE(image->images.isEmpty() ? QByteArray() : image->images.first()->data, imageBefore);
    }

    // With an empty selection the edit goes to the opened container instead. The text stays plural
    // although one element changes, because it follows the selection and not the targets.
    void openedContainerIsTheTargetWithoutSelection()
    {
        Editor editor;
        const auto box = add<SkinElementResizable>(editor.document->root, SkinKind::Container, "box", 0, 0, 40, 40);
        editor.document->setOpenedContainer(box);
        editor.controller->slotModifySelectedElements(widthCarrier(editor.document, 90), Ids::Width);
        QCOMPARE(box->width, 90.0f);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Modify Elements"));
    }

    // Hiding or locking an element in the editor is no edit of the skin:
    // undoing an earlier edit must not bring back the old state.
    void undoKeepsEditorOnlyStates()
    {
        Editor editor;
        const auto a = add<SkinElementResizable>(editor.document->root, SkinKind::Rectangle, "a", 0, 0, 40, 20);
        editor.controller->slotModifyElement(a, widthCarrier(editor.document, 70), Ids::Width);
        // Set after the command has run. An undo that put back a full copy of the element taken
        // before the edit would switch these flags off again together with restoring the width.
        a->guiHide = true;
        a->guiLock = true;
        a->guiTreeClose = true;
        editor.stack()->undo();
        QCOMPARE(a->width, 40.0f);
        QVERIFY(a->guiHide);
        QVERIFY(a->guiLock);
        QVERIFY(a->guiTreeClose);
    }

    // Colours refer to elements by id, so a rename has to rewrite those lists too. The list names
    // "a" twice to show that each occurrence is replaced, while "x", which is no element added
    // here, keeps its place.
    void renamingFollowsColourReferencesAndWarnings()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Rectangle, "a");
        add(editor.document->root, SkinKind::Rectangle, "b");
        auto *colour = new SkinExternalizedColor;
        auto *sub = new SkinExternalizedSubColor;
        sub->skinElements = QStringList{"a", "x", "a"};
        colour->subColors.append(sub);
        editor.document->externalizedColors.append(colour);

        // The new id is already taken by the second rectangle, so the rename goes through but
        // files a warning under the renamed element. Undo has to withdraw that warning as well as
        // restore the id and the references.
        editor.controller->slotModifyElement(a, idCarrier(editor.document, "b"), Ids::ElementId);
        QCOMPARE(a->id, QStringLiteral("b"));
        QCOMPARE(sub->skinElements, (QStringList{"b", "x", "b"}));
        QCOMPARE(editor.document->elementWarnings.value(a), QList<int>{0});
        editor.stack()->undo();
        QCOMPARE(a->id, QStringLiteral("a"));
        QCOMPARE(sub->skinElements, (QStringList{"a", "x", "a"}));
        QVERIFY(editor.document->elementWarnings.isEmpty());
    }

    // inner lies in box and is carried along when box moves, so it must keep its own x of 5.
    // Moving it as well would shift it twice, by 6 instead of 3 on the canvas. other has no
    // selected ancestor and moves by itself, from y 0 to -2.
    void moveSkipsElementsWhoseAncestorMoves()
    {
        Editor editor;
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 10, 10, 100, 100);
        const SkinElementSPtr inner = add(box, SkinKind::Rectangle, "inner", 5, 5, 10, 10);
        const SkinElementSPtr other = add(editor.document->root, SkinKind::Rectangle, "other", 0, 0, 10, 10);
        for (const SkinElementSPtr &e : {box, inner, other})
            editor.document->addToSelection(e);
        editor.controller->slotMoveSelectedElements(3, -2);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Move Elements"));
        QCOMPARE(box->x, 13.0);
        QCOMPARE(inner->x, 5.0);
        QCOMPARE(other->y, -2.0);
        editor.stack()->undo();
        QCOMPARE(box->x, 10.0);
        QCOMPARE(other->y, 0.0);
    }

    void resizeFloorsAndMovesInOneStep()
    {
        Editor editor;
        const auto a = add<SkinElementResizable>(editor.document->root, SkinKind::Rectangle, "a", 20, 20, 30, 30);
        const SkinElementSPtr hotspot = add(editor.document->root, SkinKind::Hotspot, "hs", 0, 0);
        editor.document->addToSelection(a);
        // The arguments are the changes of x, y, width and height. The width would become 30 - 100
        // = -70 and is held at the floor of 10, while the height grows to 40 and x still moves by
        // the full -5 to 15. The aspect ratio follows the floored size: 10 / 40 = 0.25. One undo
        // has to restore position and size together.
        editor.controller->slotResizeSelectedElements(-5, 0, -100, 10);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Resize Element \"a\""));
        QCOMPARE(a->width, 10.0f);
        QCOMPARE(a->height, 40.0f);
        QCOMPARE(a->x, 15.0);
        QCOMPARE(a->aspectRatio, 0.25f);
        editor.stack()->undo();
        QCOMPARE(a->width, 30.0f);
        QCOMPARE(a->height, 30.0f);
        QCOMPARE(a->x, 20.0);

        // Elements without a size are left out.
        editor.document->addToSelection(hotspot);
        // The first element is still selected, so the selection now holds two and the text turns
        // plural, though just the rectangle can grow, from 30 to 35. The push also drops the
        // resize undone above.
        editor.controller->slotResizeSelectedElements(0, 0, 5, 5);
        QCOMPARE(editor.stack()->text(editor.stack()->count() - 1), QStringLiteral("Resize Elements"));
        QCOMPARE(a->width, 35.0f);
    }

    // The change is given in pixels and the width is stored in percent. 50 % of the 200 pixel
    // parent is 100 pixels; adding 50 gives 150 pixels, which is stored as 75 %.
    void resizeInPercentOfTheParent()
    {
        Editor editor;
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 0, 0, 200, 100);
        const auto child = add<SkinElementResizable>(box, SkinKind::Rectangle, "child", 0, 0, 50, 50);
        child->widthUnit = SkinUnit::Percent;
        editor.document->addToSelection(child);
        editor.controller->slotResizeSelectedElements(0, 0, 50, 0);
        QCOMPARE(child->width, 75.0f);
        QCOMPARE(child->pixelWidth(), 150.0f);
    }

    // The active element is the reference and stays where it is. Its right edge lies at 100 + 200
    // = 300, so the other element, 50 wide, moves to x = 250. Without a selection no command may
    // be pushed.
    void alignRightEdgesToTheActiveElement()
    {
        Editor editor;
        const SkinElementSPtr active = add(editor.document->root, SkinKind::Rectangle, "active", 100, 0, 200, 20);
        const SkinElementSPtr other = add(editor.document->root, SkinKind::Rectangle, "other", 20, 50, 50, 20);
        editor.controller->slotAlignElements(FhSkinController::RightEdges);
        QCOMPARE(editor.stack()->count(), 0); // nothing selected
        editor.document->addToSelection(active);
        editor.document->addToSelection(other);
        editor.document->setActiveElement(active);
        editor.controller->slotAlignElements(FhSkinController::RightEdges);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Align Elements"));
        QCOMPARE(other->x, 250.0);
        QCOMPARE(active->x, 100.0);
        editor.stack()->undo();
        QCOMPARE(other->x, 20.0);
    }

    // Rows for the test below: the start of the selection, and where it has to land wherever it
    // started. The two elements span 100 units, so a left edge of 270 puts their middle at 320.
    void centreTheSelectionOnTheCanvas_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("expected");
        QTest::newRow("span-100-to-200-moves-170") << 100.0 << 270.0;
        // Far off the canvas: the box is measured from the elements themselves.
        QTest::newRow("far-right-of-any-fixed-box") << 12000.0 << 270.0;
        QTest::newRow("far-left-of-any-fixed-box") << -12000.0 << 270.0;
    }

    void centreTheSelectionOnTheCanvas()
    {
        QFETCH(double, left);
        QFETCH(double, expected);
        Editor editor;
        // Containers: no borders to widen the box.
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Container, "a", left, 10, 40, 10);
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Container, "b", left + 60, 30, 40, 10);
        editor.document->addToSelection(a);
        editor.document->addToSelection(b);
        // Centres horizontally only, so y must not change. Both elements shift by the same amount,
        // which keeps the second 60 to the right of the first.
        editor.controller->slotCenterElements(true, false);
        QCOMPARE(a->x, expected);
        QCOMPARE(b->x, expected + 60);
        QCOMPARE(a->y, 10.0);
    }

    // The elements are ordered by position, not by selection: 0, 10, 100. The outer two stay and
    // the middle one goes halfway, to 50, although it was selected last. With just two selected
    // there is nothing between them to move, so nothing is pushed.
    void distributeLeftEdges()
    {
        Editor editor;
        QList<SkinElementSPtr> elements;
        for (const double x : {0.0, 100.0, 10.0})
            elements << add(editor.document->root, SkinKind::Text, QString::number(x), x, 0, 5, 5);
        editor.document->addToSelection(elements[0]);
        editor.document->addToSelection(elements[1]);
        editor.controller->slotDistributeElements(FhSkinController::LeftEdges);
        QCOMPARE(editor.stack()->count(), 0);
        editor.document->addToSelection(elements[2]);
        editor.controller->slotDistributeElements(FhSkinController::LeftEdges);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Distribute Elements"));
        QCOMPARE(elements[0]->x, 0.0);
        QCOMPARE(elements[1]->x, 100.0);
        QCOMPARE(elements[2]->x, 50.0);
    }

    // The target size is taken in pixels from the active element and converted to the unit of each
    // element changed: 100 pixels in a parent 200 wide make 50 %.
    void matchSizesOfAPercentChild()
    {
        Editor editor;
        const SkinElementSPtr active = add(editor.document->root, SkinKind::Rectangle, "active", 0, 0, 100, 30);
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 0, 0, 200, 100);
        const auto child = add<SkinElementResizable>(box, SkinKind::Rectangle, "child", 0, 0, 25, 30);
        child->widthUnit = SkinUnit::Percent;
        const SkinElementSPtr hotspot = add(editor.document->root, SkinKind::Hotspot, "hs");
        editor.document->addToSelection(active);
        editor.document->addToSelection(child);
        // The hotspot is active without being selected, so the slot finds two elements to change
        // but no size to copy, and must leave the stack empty.
        editor.document->setActiveElement(hotspot);
        editor.controller->slotMatchSizes(true, false);
        QCOMPARE(editor.stack()->count(), 0); // a hotspot template has no size to match
        editor.document->setActiveElement(active);
        editor.controller->slotMatchSizes(true, false);
        QCOMPARE(child->width, 50.0f);
        QCOMPARE(child->height, 30.0f);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Resize Elements"));
    }
};

// Runs the tests under a QCoreApplication, so they need no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_FhSkinController)
#include "tst_fhskincontroller.moc"
