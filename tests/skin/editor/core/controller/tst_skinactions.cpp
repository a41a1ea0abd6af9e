// Actions and modifiers of elements: list order after create, delete,
// modify and rearrange and their undo; "Delete All Actions" as one step;
// which commands recompute the element warnings; and an edited copy of an
// action that must not change its source outside the history.

#include "windowtestsupport.h"

#include "actionundocommands.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinvocabulary.h"

#include <QtTest>

using ControllerTest::checkStep;
using ControllerTest::skinValue;
using ControllerTest::WindowEditor;
using SkinDocTest::add;

namespace {

// The result is bound to e but not yet in e->actions. Tests either append it themselves, which
// leaves no history entry, or hand it to a controller slot, which records a step.
SkinElementActionSPtr action(const SkinElementSPtr &e, const QString &value, int type = 7)
{
    auto a = SkinElementActionSPtr::create(e);
    a->actionType = type;
    a->actionSource = 1;
    a->actionValue = value;
    return a;
}

// Like action(), this does not add the result to e->modifiers. The tests tell modifiers apart by
// their type alone, so types within one list should differ.
SkinElementModifierSPtr modifier(const SkinElementSPtr &e, int type)
{
    auto m = SkinElementModifierSPtr::create(e);
    m->modifierType = type;
    m->modifierSource = 1;
    return m;
}

// Reads the action values in list order, so one comparison checks both content and order. It does
// not show whether the objects are the same ones; tests that care compare the shared pointers.
QStringList values(const SkinElementSPtr &e)
{
    QStringList list;
    for (const SkinElementActionSPtr &a : e->actions)
        list << a->actionValue;
    return list;
}

// A filter expression testing a variable.
SkinElementLogicExpressionSPtr filterOn(SkinElementActionSPtr a, const QString &variable)
{
    // The expression is given the address of the list it is appended to below.
    // anEditedCopyLeavesItsSourceAlone checks through filterList that a copied expression points
    // at the copy's list and not at this one.
    auto expression = SkinElementLogicExpressionSPtr::create(&a->filterExpressions, a->element.toStrongRef());
    auto condition = SkinElementLogicConditionSPtr::create(expression);
    condition->logicTrigger = 18;
    condition->variableName = variable;
    condition->compareValue = QStringLiteral("1");
    expression->appendCondition(condition);
    a->filterExpressions.append(expression);
    return expression;
}

} // namespace

// Each test function builds its own WindowEditor, so no history, selection or element carries over
// from one test or data row to the next. Qt Test runs a function once for every row of the _data
// slot that shares its name.
class tst_SkinActions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function and so before any editor is built.
    void initTestCase() { skinVocabularyTables(); }

    void createDeleteModifyKeepTheOrder()
    {
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 10, 10);
        FhSkinController &c = *editor.controller;
        checkStep(editor.stack(), editor.document, [&] { c.slotCreateAction(e, action(e, QStringLiteral("K"))); });
        checkStep(editor.stack(), editor.document, [&] { c.slotCreateAction(e, action(e, QStringLiteral("L"))); });
        c.slotCreateAction(e, action(e, QStringLiteral("M")));
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Action"));
        QCOMPARE(values(e), (QStringList{"K", "L", "M"}));

        // Held so that undo can be checked by identity: QSharedPointer compares addresses, so the
        // same object has to return to index 1, not an equal copy.
        const SkinElementActionSPtr middle = e->actions.at(1);
        // checkStep leaves the step applied: the list reads K, M right after it, and the explicit
        // undo below brings L back.
        checkStep(editor.stack(), editor.document, [&] { c.slotDeleteAction(e, middle); });
        QCOMPARE(values(e), (QStringList{"K", "M"}));
        editor.stack()->undo();
        QCOMPARE(e->actions.at(1), middle);

        checkStep(editor.stack(), editor.document,
                  [&] { c.slotModifyAction(e, action(e, QStringLiteral("L2")), 1); });
        // index() - 1 is the newest command still applied. Pushing this step discarded the undone
        // delete, so it sits at position 3, after the three creates.
        QCOMPARE(editor.stack()->text(editor.stack()->index() - 1), QStringLiteral("Modify Action"));
        QCOMPARE(values(e), (QStringList{"K", "L2", "M"}));
        editor.stack()->undo();
        QCOMPARE(e->actions.at(1), middle);

        // Kept because slotModifyModifier takes the modifier to replace, whereas slotModifyAction
        // takes its index.
        const auto m1 = modifier(e, 1);
        c.slotCreateModifier(e, m1);
        c.slotCreateModifier(e, modifier(e, 2));
        checkStep(editor.stack(), editor.document, [&] { c.slotModifyModifier(e, modifier(e, 5), m1); });
        QCOMPARE(e->modifiers.first()->modifierType, 5);
        checkStep(editor.stack(), editor.document, [&] { c.slotDeleteModifier(e, e->modifiers.last()); });
        QCOMPARE(editor.stack()->text(editor.stack()->index() - 1), QStringLiteral("Delete Modifier"));
    }

    void rearrange_data()
    {
        QTest::addColumn<int>("from");
        // An insertion position counted before the moved entry is taken out, so 4 means the end of
        // a list of four. Moving K from 0 to 3 puts it in front of N and gives L, M, K, N. For the
        // entry at 1, both 1 and 2 leave the order as it was.
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first-before-the-last") << 0 << 3 << QStringList{"L", "M", "K", "N"};
        QTest::newRow("last-to-the-front") << 3 << 0 << QStringList{"N", "K", "L", "M"};
        QTest::newRow("second-to-the-end") << 1 << 4 << QStringList{"K", "M", "N", "L"};
        QTest::newRow("onto-itself-still-a-step") << 1 << 1 << QStringList{"K", "L", "M", "N"};
        QTest::newRow("behind-itself-still-a-step") << 1 << 2 << QStringList{"K", "L", "M", "N"};
    }

    void rearrange()
    {
        QFETCH(int, from);
        QFETCH(int, newIndex);
        QFETCH(QStringList, order);
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 10, 10);
        for (const char *v : {"K", "L", "M", "N"}) {
            e->actions << action(e, QString::fromLatin1(v));
            // Types run from 1 to 4 in step with K to N, which lets the modifiers be checked
            // against the same expected order.
            e->modifiers << modifier(e, int(e->modifiers.size()) + 1);
        }
        const QStringList start = values(e);
        editor.controller->slotRearrangeAction(e, e->actions.at(from), newIndex);
        // Holds for the rows that change nothing too: a move onto or just behind itself still adds
        // an entry.
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Rearrange Action"));
        QCOMPARE(values(e), order);
        editor.stack()->undo();
        QCOMPARE(values(e), start);

        // Modifiers move by the same rule.
        editor.controller->slotRearrangeModifier(e, e->modifiers.at(from), newIndex);
        // Translates types back to letters through the starting order: types 2, 3, 1, 4 become L,
        // M, K, N.
        QStringList types;
        for (const SkinElementModifierSPtr &m : e->modifiers)
            types << start.at(m->modifierType - 1);
        QCOMPARE(types, order);
        editor.stack()->undo();
        QCOMPARE(e->modifiers.first()->modifierType, 1);
    }

    void deleteAllActionsIsOneStep()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        QList<SkinElementSPtr> elements;
        // The middle element has no actions, so the step also has to cope with a selected element
        // that has nothing to delete.
        const int counts[] = {2, 0, 3};
        for (int i = 0; i < 3; ++i) {
            elements << add(root, SkinKind::Rectangle, QStringLiteral("E%1").arg(i), 0, 0, 10, 10);
            for (int k = 0; k < counts[i]; ++k)
                elements.last()->actions << action(elements.last(), QStringLiteral("%1-%2").arg(i).arg(k));
        }
        // The slot takes only a flag, false for actions and true for modifiers; the elements it
        // works on come from the selection.
        editor.select(elements);
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotDeleteActionsModifiers(false); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Delete All Actions"));
        // One child for each deleted action, 2 + 0 + 3; the element without actions adds none.
        QCOMPARE(editor.stack()->command(0)->childCount(), 5);
        editor.stack()->undo();
        QCOMPARE(values(elements[2]), (QStringList{"2-0", "2-1", "2-2"}));

        editor.document->deselectAll();
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotDeleteActionsModifiers(true);
        // Still 1 because pushing this step discards the undone "Delete All Actions". With nothing
        // selected an entry is added all the same, without children and without changing the skin.
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Delete All Modifiers"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 0);
        QCOMPARE(skinValue(editor.document), before);
    }

    void whichCommandsRecomputeWarnings_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("recomputes");
        QTest::newRow("create-action") << "createAction" << true;
        QTest::newRow("modify-action") << "modifyAction" << true;
        QTest::newRow("delete-action") << "deleteAction" << true;
        // Every step that changes an element rechecks the skin, whatever it changed.
        QTest::newRow("rearrange-action") << "rearrangeAction" << true;
        QTest::newRow("create-modifier") << "createModifier" << true;
        QTest::newRow("modify-modifier") << "modifyModifier" << true;
        QTest::newRow("rearrange-modifier") << "rearrangeModifier" << true;
        QTest::newRow("delete-modifier") << "deleteModifier" << true;
    }

    void whichCommandsRecomputeWarnings()
    {
        QFETCH(QString, slot);
        QFETCH(bool, recomputes);
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 10, 10);
        // Put in behind the commands' back: a "Set Value" on an element that does not exist.
        e->actions << action(e, QStringLiteral("bad"), 45) << action(e, QStringLiteral("ok"));
        // No row deletes or replaces this action: modify and delete work on index 1, and
        // rearranging only shifts it from 0 to 1. The cause of the warning is therefore present
        // after every command.
        e->actions.first()->actionTarget = QStringLiteral("nowhere");
        e->modifiers << modifier(e, 1) << modifier(e, 2);
        // Editing the lists directly recomputes nothing. Without this check, a warning found at
        // the end could have been there before the command ran.
        QVERIFY(editor.document->elementWarnings.isEmpty());
        FhSkinController &c = *editor.controller;
        if (slot == QLatin1String("createAction"))
            c.slotCreateAction(e, action(e, QStringLiteral("new")));
        else if (slot == QLatin1String("modifyAction"))
            c.slotModifyAction(e, action(e, QStringLiteral("new")), 1);
        else if (slot == QLatin1String("deleteAction"))
            c.slotDeleteAction(e, e->actions.at(1));
        else if (slot == QLatin1String("rearrangeAction"))
            c.slotRearrangeAction(e, e->actions.at(1), 0);
        else if (slot == QLatin1String("createModifier"))
            c.slotCreateModifier(e, modifier(e, 3));
        else if (slot == QLatin1String("modifyModifier"))
            c.slotModifyModifier(e, modifier(e, 3), e->modifiers.first());
        else if (slot == QLatin1String("rearrangeModifier"))
            c.slotRearrangeModifier(e, e->modifiers.first(), 2);
        else
            c.slotDeleteModifier(e, e->modifiers.first());
        QCOMPARE(editor.stack()->count(), 1);
        // value() yields an empty default when the element has no entry, so a missing
        // recomputation fails the comparison instead of crashing.
        QCOMPARE(editor.document->elementWarnings.value(e).contains(1), recomputes);
    }

    void anEditedCopyLeavesItsSourceAlone()
    {
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 10, 10);
        const SkinElementActionSPtr source = action(e, QStringLiteral("go"));
        filterOn(source, QStringLiteral("v"));
        e->actions << source;
        const QByteArray before = skinValue(editor.document);

        // What the actions table does on a drop: a new action assigned from the row's.
        auto copy = SkinElementActionSPtr::create(e);
        *copy = *source;
        QCOMPARE(copy->filterExpressions.size(), 1);
        // Assignment has to clone the expressions. With a shared one, the edits below would show
        // up in the source without any history entry.
        QVERIFY(copy->filterExpressions.first() != source->filterExpressions.first());
        QCOMPARE(copy->filterExpressions.first()->filterList, &copy->filterExpressions);
        copy->filterExpressions.first()->conditions.first()->variableName = QStringLiteral("w");
        // A second kind of edit: the first changes a field of an existing condition, this one
        // grows the list. Were the list shared, the source would then hold two conditions instead
        // of one.
        copy->filterExpressions.first()->appendCondition(
            SkinElementLogicConditionSPtr::create(copy->filterExpressions.first()));
        QCOMPARE(skinValue(editor.document), before);
        QCOMPARE(source->filterExpressions.first()->conditions.size(), 1);

        // Only now does the edit reach the element, as a step. Undo has to bring back the source,
        // whose filter still tests "v".
        editor.controller->slotModifyAction(e, copy, 0);
        QCOMPARE(e->actions.first()->filterExpressions.first()->conditions.first()->variableName, QStringLiteral("w"));
        editor.stack()->undo();
        QCOMPARE(skinValue(editor.document), before);
        QCOMPARE(source->filterExpressions.first()->conditions.first()->variableName, QStringLiteral("v"));
    }

    void logLinesNameTheFields()
    {
        // Created ahead of the command, since the first line expected comes from the command's
        // constructor.
        ControllerTest::UndoLog log;
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 10, 10);
        editor.controller->slotCreateAction(e, action(e, QStringLiteral("a"), 8));
        editor.stack()->undo();
        // Creating and undoing one action gives three lines: the constructor first, the one
        // carrying the field labels next, and undo last.
        QCOMPARE(log.lines().size(), 3);
        QVERIFY2(log.lines().at(0).contains(QLatin1String("CreateActionUndoCommand::CreateActionUndoCommand")),
                 qPrintable(log.lines().at(0)));
        QVERIFY(log.lines().at(2).contains(QLatin1String("CreateActionUndoCommand::undo")));
        QVERIFY(log.lines().at(1).contains(QLatin1String(" | Element Id: ")));
        QVERIFY(log.lines().at(1).contains(QLatin1String(" | Action Type: ")));
    }
};

// Supplies main() and the application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_SkinActions)
#include "tst_skinactions.moc"
