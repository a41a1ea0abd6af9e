// Moving selected elements in the element tree: reordering among siblings,
// reparenting at the same canvas place (or at the origin with Alt), several
// elements landing next to each other, and one undo for the whole drop.

#include "controllertestsupport.h"

#include "skinvocabulary.h"

#include <QtTest>

using ControllerTest::Editor;
using ControllerTest::UndoLog;
using SkinDocTest::add;

namespace {

// Drops selected elements on a parent at an index and checks sibling order, parent, position,
// warnings and history. Each test builds its own Editor and adds elements straight to the
// document, so building the tree makes no history entry and the drop is the first one on the
// stack. An index of -1 is passed where the drop names a parent but no place among its children.
QStringList ids(const SkinElementSPtr &parent)
{
    QStringList result;
    for (const SkinElementSPtr &child : parent->children)
        result << child->id;
    return result;
}

SkinElementSPtr child(const Editor &editor, const char *id)
{
    return editor.document->root->findById(QString::fromLatin1(id), false);
}

// a, b, c, d, e under the root.
void fiveSiblings(Editor &editor)
{
    for (const char *id : {"a", "b", "c", "d", "e"})
        add(editor.document->root, SkinKind::Rectangle, QString::fromLatin1(id));
}

} // namespace

class tst_SkinRearrange : public QObject
{
    Q_OBJECT
private slots:
    void reorderWithinTheParent_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        // The index counts the children as they stand before the drop. With b at 1 and index 4, b
        // goes in front of e and ends at 3, once its old place has closed.
        QTest::newRow("b-before-e") << QStringList{"b"} << 4 << QStringList{"a", "c", "d", "b", "e"};
        QTest::newRow("d-to-1") << QStringList{"d"} << 1 << QStringList{"a", "d", "b", "c", "e"};
        QTest::newRow("past-the-end-is-last") << QStringList{"a"} << 9 << QStringList{"b", "c", "d", "e", "a"};
        // Taking b and d out leaves a, c, e; the pair then goes in before e, the child that was at
        // 4, and keeps its order.
        QTest::newRow("b-and-d-before-e") << QStringList{"b", "d"} << 4 << QStringList{"a", "c", "b", "d", "e"};
    }

    void reorderWithinTheParent()
    {
        QFETCH(QStringList, selected);
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        Editor editor;
        fiveSiblings(editor);
        for (const QString &id : selected)
            editor.document->addToSelection(editor.document->root->findById(id, false));
        editor.controller->slotRearrangeSelectedElements(editor.document->root, index);
        QCOMPARE(ids(editor.document->root), expected);
        QCOMPARE(editor.stack()->count(), 1);
        editor.stack()->undo();
        QCOMPARE(ids(editor.document->root), (QStringList{"a", "b", "c", "d", "e"}));
        editor.stack()->redo();
        QCOMPARE(ids(editor.document->root), expected);
    }

    void logNamesTheRequestedIndex()
    {
        Editor editor;
        fiveSiblings(editor);
        editor.document->addToSelection(child(editor, "b"));
        UndoLog log;
        editor.controller->slotRearrangeSelectedElements(editor.document->root, 4);
        QVERIFY(log.lines().last().contains("RearrangeElementUndoCommand::redo"));
        // The log shows the index that was asked for: b ends at 3 here, since its own removal
        // shifts e down, yet the line reads 4.
        QVERIFY(log.lines().last().contains("| Old Index:  1  | New Index:  4"));
    }

    void dropOntoTheOwnParentIsAnEmptyStep()
    {
        Editor editor;
        fiveSiblings(editor);
        editor.document->addToSelection(child(editor, "c"));
        editor.controller->slotRearrangeSelectedElements(editor.document->root, -1);
        // The order stays as it was, with c in the middle and not moved to the end, but the drop
        // still takes one history entry, named after the element.
        QCOMPARE(ids(editor.document->root), (QStringList{"a", "b", "c", "d", "e"}));
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Rearrange Element \"c\""));
    }

    void reparentKeepsTheCanvasPlace_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::newRow("keeps-place") << false;
        QTest::newRow("alt-goes-to-the-origin") << true;
    }

    void reparentKeepsTheCanvasPlace()
    {
        QFETCH(bool, alt);
        Editor editor;
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 100, 50, 200, 200);
        const SkinElementSPtr r = add(editor.document->root, SkinKind::Rectangle, "r", 130, 90, 20, 20);
        // The modifier keys come from this function instead of the keyboard, so the Alt row needs
        // no key press.
        editor.controller->setModifiersSource([alt] { return alt ? Qt::AltModifier : Qt::NoModifier; });
        editor.document->addToSelection(r);
        editor.controller->slotRearrangeSelectedElements(box, -1);
        QCOMPARE(r->parentElement(), box);
        // x and y are relative to the new parent: 130 - 100 = 30 and 90 - 50 = 40 leave r where it
        // was on the canvas. With Alt both become 0, the corner of box.
        QCOMPARE(r->x, alt ? 0.0 : 30.0);
        QCOMPARE(r->y, alt ? 0.0 : 40.0);
        QCOMPARE(editor.stack()->count(), 1);
        editor.stack()->undo();
        QCOMPARE(r->parentElement(), editor.document->root);
        QCOMPARE(ids(editor.document->root), (QStringList{"box", "r"}));
        QCOMPARE(r->x, 130.0);
        QCOMPARE(r->y, 90.0);
    }

    void elementsFromTwoParentsLandSideBySide()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Container, "A");
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Container, "B");
        const SkinElementSPtr p = add(editor.document->root, SkinKind::Container, "P");
        for (const char *id : {"p0", "p1", "p2", "p3"})
            add(p, SkinKind::Rectangle, QString::fromLatin1(id));
        // a0 sits ahead of x so that x starts at index 1; undo then has to restore a place, not
        // just a parent.
        const SkinElementSPtr a0 = add(a, SkinKind::Rectangle, "a0");
        const SkinElementSPtr x = add(a, SkinKind::Rectangle, "x");
        const SkinElementSPtr y = add(b, SkinKind::Rectangle, "y");
        editor.document->addToSelection(x);
        editor.document->addToSelection(y);
        editor.controller->slotRearrangeSelectedElements(p, 2);
        // Index 2 is the place of p2. Neither x nor y was in P, so nothing shifts: x takes 2, y
        // takes 3 and p2 moves on to 4.
        QCOMPARE(ids(p), (QStringList{"p0", "p1", "x", "y", "p2", "p3"}));
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Rearrange Elements"));
        editor.stack()->undo();
        QCOMPARE(ids(a), (QStringList{"a0", "x"}));
        QCOMPARE(ids(b), (QStringList{"y"}));
        QCOMPARE(ids(p), (QStringList{"p0", "p1", "p2", "p3"}));
    }

    void childOfASelectedParentMovesWithIt()
    {
        Editor editor;
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 10, 10, 100, 100);
        const SkinElementSPtr inner = add(box, SkinKind::Rectangle, "inner", 5, 5, 10, 10);
        const SkinElementSPtr target = add(editor.document->root, SkinKind::Container, "target", 200, 0, 100, 100);
        editor.document->addToSelection(box);
        editor.document->addToSelection(inner);
        editor.controller->slotRearrangeSelectedElements(target, -1);
        QCOMPARE(box->parentElement(), target);
        // inner is selected too, but it is not moved on its own, which would make it a sibling of
        // box. It stays inside with its local x of 5.
        QCOMPARE(inner->parentElement(), box);
        QCOMPARE(inner->x, 5.0);
        // The canvas place is kept here as well: box at 10 inside a target at 200 needs a local x
        // of -190, and pixelX still reads 10.
        QCOMPARE(box->pixelX(), 10.0f);
    }

    void reparentingRecomputesWarnings()
    {
        Editor editor;
        const SkinElementSPtr hotspot = add(editor.document->root, SkinKind::Hotspot, "hs");
        add(hotspot, SkinKind::Text, "same");
        const SkinElementSPtr top = add(editor.document->root, SkinKind::Text, "same");
        // The elements were added without the controller, so the check is run by hand. The two
        // texts share an id, one inside hs and one outside it, and each gets an entry, hence 2.
        editor.document->updateElementWarnings();
        QCOMPARE(editor.document->elementWarnings.size(), 2);
        const SkinElementSPtr other = add(editor.document->root, SkinKind::Hotspot, "hs2");
        editor.document->addToSelection(top);
        editor.controller->slotRearrangeSelectedElements(other, -1);
        // Both now sit in different hotspot templates.
        QVERIFY(editor.document->elementWarnings.isEmpty());
        // Nothing here calls updateElementWarnings after the drop or the undo, so both must
        // refresh the warnings themselves.
        editor.stack()->undo();
        QCOMPARE(editor.document->elementWarnings.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_SkinRearrange)
#include "tst_skinrearrange.moc"
