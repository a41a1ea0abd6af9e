// Logic blocks of elements and variables, and the skin's variable list,
// edited through the controller: replacement, macros over the selection,
// warnings after each step, merging of number steps, order and ownership.

#include "controllertestsupport.h"

#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QtTest>

using ControllerTest::Editor;
using SkinDocTest::add;

namespace {

// A condition with this trigger refers to a variable by name. The warning tests use it with names
// that no variable of the skin has.
constexpr int TriggerVariable = 18;

// The element may be null: the calls that work on the selection take a block that belongs to no
// element yet and only say which property is meant.
SkinElementLogicBlockSPtr block(const SkinElementSPtr &e, int property)
{
    return SkinElementLogicBlockSPtr(new SkinElementLogicBlock(e, property));
}

// Returns a bare pointer that nothing owns yet, so the result has to be handed to the document or
// the controller. The defaults make a variable of type 1, the type whose steps can merge, with the
// value 0.
SkinVariable *variable(const QString &name, int type = 1, const QString &value = QStringLiteral("0"))
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    v->initValue = value;
    return v;
}

// The edited copy a variables table hands over: every member, the same block.
SkinVariable *edited(const SkinVariable *v, const QString &name, const QString &value)
{
    // The type is taken from the edited variable, because it decides whether steps merge. Name and
    // value are the only members a test changes.
    auto *copy = variable(name, v->variableType, value);
    copy->description = v->description;
    copy->propertyType = v->propertyType;
    copy->expose = v->expose;
    // Shares the block and does not clone it, so after an edit both the old and the new variable
    // point to the same one.
    copy->logicBlock = v->logicBlock;
    return copy;
}

// Keeps the order of the skin's list, so one comparison checks both membership and order.
QStringList names(const SkinModel2 &d)
{
    QStringList result;
    for (const SkinVariable *v : d.variables)
        result << v->name;
    return result;
}

} // namespace

class tst_SkinLogicVariables : public QObject
{
    Q_OBJECT
private slots:
    // An element has one block for a property, so the new one pushes out the old one and goes to
    // the end: {oldVisible, alpha} becomes {alpha, newVisible}. Undo puts the old block at the end
    // as well, giving {alpha, oldVisible}, so code must find blocks by property and not by index.
    void newBlockReplacesTheOldOneAtTheEnd()
    {
        Editor editor;
        const SkinElementSPtr e = add(editor.document->root, SkinKind::Text, "t");
        const SkinElementLogicBlockSPtr oldVisible = block(e, SkinLogicProperty::Visible);
        const SkinElementLogicBlockSPtr alpha = block(e, SkinLogicProperty::Alpha);
        e->logicBlocks = {oldVisible, alpha};
        const SkinElementLogicBlockSPtr newVisible = block(e, SkinLogicProperty::Visible);
        editor.controller->slotCreateLogicBlockForElement(e, newVisible);
        QCOMPARE(e->logicBlocks, (QList<SkinElementLogicBlockSPtr>{alpha, newVisible}));
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Logic Block"));
        editor.stack()->undo();
        QCOMPARE(e->logicBlocks, (QList<SkinElementLogicBlockSPtr>{alpha, oldVisible}));
    }

    // The selection gets one entry with a child command for each of the three elements. The block
    // is not copied: the comparison is by pointer, so all three hold the same instance.
    void oneMacroForTheSelection()
    {
        Editor editor;
        QList<SkinElementSPtr> elements;
        for (const char *id : {"a", "b", "c"})
            elements << add(editor.document->root, SkinKind::Text, QString::fromLatin1(id));
        const SkinElementLogicBlockSPtr old = block(elements[1], SkinLogicProperty::Angle);
        elements[1]->logicBlocks = {old};
        for (const SkinElementSPtr &e : elements)
            editor.document->addToSelection(e);
        const SkinElementLogicBlockSPtr shared = block(SkinElementSPtr(), SkinLogicProperty::Angle);
        editor.controller->slotCreateLogicBlock(shared);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Logic Blocks"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 3);
        for (const SkinElementSPtr &e : elements)
            QCOMPARE(e->logicBlocks, QList<SkinElementLogicBlockSPtr>{shared});
        // The single undo has to treat the elements differently: the second gets back the block
        // that was replaced, the others end up with none.
        editor.stack()->undo();
        QVERIFY(elements[0]->logicBlocks.isEmpty());
        QCOMPARE(elements[1]->logicBlocks, QList<SkinElementLogicBlockSPtr>{old});
        QVERIFY(elements[2]->logicBlocks.isEmpty());
    }

    // The block passed in is a fresh one, so the match is by property and not by pointer. Only the
    // first element has such a block, which leaves one child command, while the text is plural
    // because two elements are selected.
    void deleteOnlyWhereABlockExists()
    {
        Editor editor;
        const SkinElementSPtr a = add(editor.document->root, SkinKind::Text, "a");
        const SkinElementSPtr b = add(editor.document->root, SkinKind::Text, "b");
        a->logicBlocks = {block(a, SkinLogicProperty::Text)};
        editor.document->addToSelection(a);
        editor.document->addToSelection(b);
        editor.controller->slotRemoveLogicBlock(block(SkinElementSPtr(), SkinLogicProperty::Text));
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Delete Logic Blocks"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 1);
        QVERIFY(a->logicBlocks.isEmpty());
        editor.stack()->undo();
        QCOMPARE(a->logicBlocks.size(), 1);
    }

    // With nothing selected the step is still pushed, as a macro without children, and its text is
    // in the singular. Callers that count steps have to allow for such an entry.
    void emptySelectionGivesAnEmptyEntry()
    {
        Editor editor;
        editor.controller->slotModifyLogicBlock(block(SkinElementSPtr(), SkinLogicProperty::Text));
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Modify Logic Block"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 0);
    }

    // The block is put together from the inside before it is handed over: condition into
    // expression, expression into block. The variable it names does not exist, and creating the
    // block must record that at once as warning 5 for the element.
    void elementBlocksUpdateTheWarnings()
    {
        Editor editor;
        const SkinElementSPtr e = add(editor.document->root, SkinKind::Text, "t");
        const SkinElementLogicBlockSPtr lb = block(e, SkinLogicProperty::Visible);
        // The expression gets a plain pointer to its block, not a shared one, so the block has to
        // stay alive for as long as the expression is used.
        SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(lb.data(), lb->logicProperty));
        SkinElementLogicConditionSPtr condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = TriggerVariable;
        condition->variableName = QStringLiteral("missing");
        expression->appendCondition(condition);
        lb->appendExpression(expression);
        editor.controller->slotCreateLogicBlockForElement(e, lb);
        QCOMPARE(editor.document->elementWarnings.value(e), QList<int>{5});
        editor.stack()->undo();
        // Undo must take the element's entry out of the map. An entry left with an empty list
        // would fail here too.
        QVERIFY(editor.document->elementWarnings.isEmpty());
    }

    // Three steps are pushed: the variable, its block, and the removal of the block. The warnings
    // are worked out again after each change, including undo and redo, so the entry appears with
    // the block and disappears with it. It is looked up by the variable's pointer.
    void variableBlockWarningsFollowTheBlock()
    {
        Editor editor;
        SkinVariable *v = variable("computed");
        editor.controller->slotCreateVariable(v);
        // This constructor ties the block to a variable and not to an element, and the expression
        // uses the Variable property to match.
        const SkinElementLogicBlockSPtr lb(new SkinElementLogicBlock(v));
        SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(lb.data(), SkinLogicProperty::Variable));
        SkinElementLogicConditionSPtr condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = TriggerVariable;
        condition->variableName = QStringLiteral("ghost");
        expression->appendCondition(condition);
        lb->appendExpression(expression);
        editor.controller->slotCreateVariableLogicBlock(v, lb);
        QCOMPARE(editor.document->variableWarnings.value(v), QList<int>{5});
        editor.controller->slotRemoveVariableLogicBlock(v);
        QVERIFY(editor.document->variableWarnings.isEmpty());
        QVERIFY(!v->logicBlock);
        // Undoes the removal only. The block comes back and its warning must come back with it.
        editor.stack()->undo();
        QCOMPARE(editor.document->variableWarnings.value(v), QList<int>{5});
        editor.stack()->redo();
        QVERIFY(editor.document->variableWarnings.isEmpty());
        QCOMPARE(editor.stack()->text(2), QStringLiteral("Remove Logic Block for Variable"));
    }

    // A step merges into the one before it when the variable is of type 1 and the step leaves the
    // name alone. In n=1, m=1 the second step renames, so there are two entries. In m=0, m=1 the
    // first step renames and the second changes only the value, so it joins the first.
    void numberStepsMerge_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("edits"); // "name=value" per step
        QTest::addColumn<int>("entries");
        QTest::newRow("three-value-steps-one-entry") << 1 << QStringList{"n=1", "n=2", "n=3"} << 1;
        QTest::newRow("value-then-rename-two") << 1 << QStringList{"n=1", "m=1"} << 2;
        QTest::newRow("rename-then-value-one") << 1 << QStringList{"m=0", "m=1"} << 1;
        QTest::newRow("text-never-merges") << 0 << QStringList{"n=a", "n=b"} << 2;
    }

    void numberStepsMerge()
    {
        QFETCH(int, type);
        QFETCH(QStringList, edits);
        QFETCH(int, entries);
        Editor editor;
        SkinVariable *v = variable("n", type, "0");
        editor.document->variables.append(v);
        for (const QString &edit : edits) {
            // The variable is fetched anew on each turn, because a modification puts the edited
            // object into the list in place of the old one. A pointer kept from the turn before
            // would refer to a variable no longer in the skin.
            SkinVariable *current = editor.document->variables.first();
            // Splits at the equals sign: the part before it is the name, everything after it the
            // value, so "m=1" gives m and 1.
            editor.controller->slotModifyVariable(current, edited(current, edit.section('=', 0, 0), edit.section('=', 1)));
        }
        QCOMPARE(editor.stack()->count(), entries);
        QCOMPARE(editor.document->variables.first()->initValue, edits.last().section('=', 1));
        // However many edits were merged, undoing everything must end at the original object,
        // compared by pointer, with its first name and value. A merged step therefore has to keep
        // the oldest variable and not one from between.
        while (editor.stack()->canUndo())
            editor.stack()->undo();
        QCOMPARE(editor.document->variables.first(), v);
        QCOMPARE(v->initValue, QStringLiteral("0"));
        QCOMPARE(v->name, QStringLiteral("n"));
    }

    // Both steps are value changes of type 1, directly after one another, which would merge on a
    // single variable. Here they belong to two variables, and merging them would lose one from the
    // undo.
    void differentNumberVariablesDoNotMerge()
    {
        Editor editor;
        editor.document->variables = {variable("a"), variable("b")};
        editor.controller->slotModifyVariable(editor.document->variables[0], edited(editor.document->variables[0], "a", "1"));
        editor.controller->slotModifyVariable(editor.document->variables[1], edited(editor.document->variables[1], "b", "2"));
        QCOMPARE(editor.stack()->count(), 2);
    }

    // The action refers to the variable by its name. Renaming changes only the variable, so the
    // action still says speed, which no longer exists, and the element receives warning 2.
    void renamingLeavesUsesAlone()
    {
        Editor editor;
        SkinVariable *v = variable("speed");
        editor.document->variables.append(v);
        const SkinElementSPtr e = add(editor.document->root, SkinKind::Text, "t");
        SkinElementActionSPtr action(new SkinElementAction(e));
        action->actionType = 62;
        action->actionTarget = QStringLiteral("speed");
        e->actions.append(action);
        editor.controller->slotModifyVariable(v, edited(v, "pace", "0"));
        QCOMPARE(action->actionTarget, QStringLiteral("speed"));
        QCOMPARE(editor.document->elementWarnings.value(e), QList<int>{2});
    }

    // Undo must put the variable back at index 1, between its neighbours; appending it would give
    // a, c, b.
    void deleteAndRestoreInPlace()
    {
        Editor editor;
        editor.document->variables = {variable("a"), variable("b"), variable("c")};
        editor.controller->slotDeleteVariable(editor.document->variables[1]);
        QCOMPARE(names(*editor.document), (QStringList{"a", "c"}));
        editor.stack()->undo();
        QCOMPARE(names(*editor.document), (QStringList{"a", "b", "c"}));
        // Pushing this step drops the undone deletion from the stack, as QUndoStack does with
        // undone commands, so the newest text is looked up by count - 1. All three variables go in
        // one step and return in one undo.
        editor.controller->slotDeleteAllVariables();
        QVERIFY(editor.document->variables.isEmpty());
        QCOMPARE(editor.stack()->text(editor.stack()->count() - 1), QStringLiteral("Delete Variables"));
        editor.stack()->undo();
        QCOMPARE(names(*editor.document), (QStringList{"a", "b", "c"}));
    }

    // The second number is the index the variable has afterwards. Taking b out of a, b, c, d
    // leaves a, c, d, and inserting it at 3 puts it at the end.
    void rearrangeVariables()
    {
        Editor editor;
        editor.document->variables = {variable("a"), variable("b"), variable("c"), variable("d")};
        editor.controller->slotRearrangeVariable(1, 3);
        QCOMPARE(names(*editor.document), (QStringList{"a", "c", "d", "b"}));
        editor.stack()->undo();
        QCOMPARE(names(*editor.document), (QStringList{"a", "b", "c", "d"}));
    }

    // A variable out of the skin belongs to the command that took it out.
    void commandsFreeTheVariablesTheyHold()
    {
        Editor editor;
        SkinVariable *created = variable("created");
        created->logicBlock.reset(new SkinElementLogicBlock(created));
        // A weak pointer to the block shows whether the variable was freed, which a bare pointer
        // to the variable could not do once it is gone. The variable holds the only strong
        // reference, so the block dies with it.
        const QWeakPointer<SkinElementLogicBlock> createdBlock = created->logicBlock;
        editor.controller->slotCreateVariable(created);
        editor.stack()->undo();
        QVERIFY(editor.document->variables.isEmpty());
        // The creation is undone, so the command is the only holder. Clearing the stack destroys
        // the command, which must delete the variable, or it would leak.
        editor.stack()->clear();
        QVERIFY(createdBlock.isNull());

        SkinVariable *kept = variable("kept");
        kept->logicBlock.reset(new SkinElementLogicBlock(kept));
        const QWeakPointer<SkinElementLogicBlock> keptBlock = kept->logicBlock;
        editor.controller->slotCreateVariable(kept);
        // The opposite case: the creation is still applied and the skin uses the variable.
        // Clearing the history must leave it alone, or the list would hold a dangling pointer.
        editor.stack()->clear();
        QCOMPARE(editor.document->variables, QList<SkinVariable *>{kept});
        QVERIFY(!keptBlock.isNull());
    }
};

// Nothing here draws or uses a window, so a core application is enough.
QTEST_GUILESS_MAIN(tst_SkinLogicVariables)
#include "tst_skinlogicvariables.moc"
