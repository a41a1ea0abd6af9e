// The action filter dialog on a real skin loaded from its file: it edits
// the action's working filter in place, refuses incomplete expressions,
// empties the filter with Delete, and copies and pastes "logicblock"
// documents, also those the logic block dialog wrote.

#include "logictestsupport.h"

#include "actionfiltereditor.h"
#include "expressionblock.h"
#include "logicedittable.h"
#include "skinlogicclipboard.h"

#include <QClipboard>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a skin with one text element that has one action and no filter. The caller owns the
// session; each test puts it into a scoped pointer declared before the editor, so the editor is
// gone before its parent window.
LogicTest::Session *newSession()
{
    return new LogicTest::Session([](const SkinModel2SPtr &doc) {
        auto button = SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("button"));
        auto action = SkinElementActionSPtr::create(button);
        action->actionType = 8;
        action->actionSource = 3;
        button->actions.append(action);
    });
}

// A "logicblock" document of `count` expressions, each with one Pan condition.
QString filterText(int count, int property = ExpressionBlock::FilterProperty)
{
    // The block belongs to no element, as it exists only to be turned into text. `property`
    // decides whether the result is a filter or a logic block document.
    SkinElementLogicBlock block(SkinElementSPtr(), property);
    for (int i = 0; i < count; ++i) {
        auto e = SkinElementLogicExpressionSPtr::create(&block, property);
        // The new value is set so that the paste test has something to lose: a filter must drop
        // it.
        e->newValue = QStringLiteral("0.5");
        auto c = SkinElementLogicConditionSPtr::create(e);
        c->logicTrigger = 7;
        // The values number the expressions, so order can be checked after pasting: a count of 2
        // gives "10" and "20".
        c->compareValue = QString::number(10 * (i + 1));
        e->appendCondition(c);
        block.appendExpression(e);
    }
    return SkinLogicClipboard::blockText(block);
}

} // namespace

class TstFilterEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    // The clipboard outlives a single test. Text left there by an earlier one would enable Paste
    // in a dialog that is expected to open with it disabled.
    void init()
    {
        settings.clear();
        FhAsker::clearRecorded();
        QApplication::clipboard()->clear();
    }
    void emptyFilterOpensWithOneExpression();
    void pasteReplacesTheEmptyExpression_data();
    void pasteReplacesTheEmptyExpression();
    void pasteAfterAConditionAppends();
    void deleteAcceptsWithEmptyFilter();
    void copyWritesTheFilterDocument();
    void filterReachesTheSkinThroughTheAction();

private:
    FhTest::IsolatedSettings settings;
};

// The dialog puts its first, empty expression straight into the caller's list, so `filter` grows
// to 1 before anything is pressed. That expression does not count as an existing filter: Delete
// stays disabled, and OK is refused with a message because it has no condition.
void TstFilterEditor::emptyFilterOpensWithOneExpression()
{
    QScopedPointer<LogicTest::Session> s(newSession());
    QList<SkinElementLogicExpressionSPtr> filter;
    ActionFilterEditor editor(s->document, &filter, s->element(QStringLiteral("button")), &s->window);
    editor.show();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Action Filter"));
    QCOMPARE(filter.size(), 1);
    QCOMPARE(editor.expressionBlocks().size(), 1);
    QVERIFY(!editor.deleteButton()->isEnabled());
    QVERIFY(!editor.pasteButton()->isEnabled());
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("OK")));
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().text,
             QStringLiteral("This action filter contains expressions without conditions.\n"
                            "Please make sure that all expressions have at least one condition!"));
    QVERIFY(editor.result() != QDialog::Accepted);
    // Copy then Paste: Paste was disabled when the dialog opened and stays so.
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Copy")));
    QVERIFY(!editor.pasteButton()->isEnabled());
}

// Both kinds of document must paste alike, so the second row uses one written for the Alpha
// property, which carries new values.
void TstFilterEditor::pasteReplacesTheEmptyExpression_data()
{
    QTest::addColumn<int>("property");
    QTest::newRow("filter-document") << int(ExpressionBlock::FilterProperty);
    QTest::newRow("logic-block-document") << int(SkinLogicProperty::Alpha);
}

void TstFilterEditor::pasteReplacesTheEmptyExpression()
{
    QFETCH(int, property);
    QScopedPointer<LogicTest::Session> s(newSession());
    // The clipboard is filled before the dialog is built, since Paste is enabled or disabled
    // according to what is there when it opens.
    QApplication::clipboard()->setText(filterText(2, property));
    QList<SkinElementLogicExpressionSPtr> filter;
    ActionFilterEditor editor(s->document, &filter, s->element(QStringLiteral("button")), &s->window);
    editor.show();
    QVERIFY(editor.pasteButton()->isEnabled());
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Paste")));
    // The result is 2 and not 3: the empty expression the dialog started with gives way to the
    // pasted ones instead of staying in front, where it would make OK refuse the filter.
    QCOMPARE(filter.size(), 2);
    QCOMPARE(filter.at(0)->conditions.first()->compareValue, QStringLiteral("10"));
    QCOMPARE(filter.at(1)->conditions.first()->compareValue, QStringLiteral("20"));
    // New values play no part in a filter.
    QCOMPARE(filter.at(0)->newValue, QString());
    // The pasted expressions must refer to the caller's list, not to whatever held them while the
    // text was being read.
    QCOMPARE(filter.at(0)->filterList, &filter);
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("OK")));
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

void TstFilterEditor::pasteAfterAConditionAppends()
{
    QScopedPointer<LogicTest::Session> s(newSession());
    QApplication::clipboard()->setText(filterText(1));
    QList<SkinElementLogicExpressionSPtr> filter;
    ActionFilterEditor editor(s->document, &filter, s->element(QStringLiteral("button")), &s->window);
    editor.show();
    QVERIFY(LogicTest::showActive(&editor));
    LogicEditTable *table = editor.expressionBlocks().first()->conditionTable();
    // Adding a condition makes the first expression worth keeping, so the paste that follows must
    // append to it: 1 + 1 = 2. With an empty expression it would replace it.
    LogicTest::clickAddRow(table, 0);
    QCOMPARE(filter.first()->conditions.size(), 1);
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Paste")));
    QCOMPARE(filter.size(), 2);
    QCOMPARE(editor.expressionBlocks().size(), 2);
    // Blocks added to a shown dialog appear once events have run.
    QCoreApplication::processEvents();
    QVERIFY(editor.expressionBlocks().at(1)->orLabel()->isVisible());
    QVERIFY(!FhTest::saveScreenshot(&editor, QStringLiteral("actionfiltereditor")).isEmpty());
}

void TstFilterEditor::deleteAcceptsWithEmptyFilter()
{
    QScopedPointer<LogicTest::Session> s(newSession());
    QList<SkinElementLogicExpressionSPtr> filter;
    const SkinElementSPtr button = s->element(QStringLiteral("button"));
    // The filter is filled before the dialog opens, which is what enables Delete. The condition
    // keeps its default values, as only its presence matters here.
    auto e = SkinElementLogicExpressionSPtr::create(&filter, button);
    e->appendCondition(SkinElementLogicConditionSPtr::create(e));
    filter.append(e);
    ActionFilterEditor editor(s->document, &filter, button, &s->window);
    editor.show();
    QVERIFY(editor.deleteButton()->isEnabled());
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Delete")));
    // Delete empties the caller's list and closes the dialog as accepted. The check for
    // expressions without conditions must not run on this path, hence no message.
    QVERIFY(filter.isEmpty());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(FhAsker::recorded().size(), 0);
}

void TstFilterEditor::copyWritesTheFilterDocument()
{
    QScopedPointer<LogicTest::Session> s(newSession());
    QList<SkinElementLogicExpressionSPtr> filter;
    const SkinElementSPtr button = s->element(QStringLiteral("button"));
    auto e = SkinElementLogicExpressionSPtr::create(&filter, button);
    auto c = SkinElementLogicConditionSPtr::create(e);
    // The trigger is a number in the model but a word in the document: 2 is written as
    // "fullscreen", as checked below.
    c->logicTrigger = 2;
    c->compareValue = QStringLiteral("true");
    e->appendCondition(c);
    filter.append(e);
    ActionFilterEditor editor(s->document, &filter, button, &s->window);
    editor.show();
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Copy")));
    QDomDocument doc;
    QVERIFY(doc.setContent(QApplication::clipboard()->text()));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("logicblock"));
    // A filter document names no property and has no new values, but the transition elements are
    // still written, with 0, 1000 and ease.
    QVERIFY(root.firstChildElement(QStringLiteral("logicproperty")).isNull());
    QCOMPARE(root.firstChildElement(QStringLiteral("transitionenabled")).text(), QStringLiteral("0"));
    QCOMPARE(root.firstChildElement(QStringLiteral("transitiontime")).text(), QStringLiteral("1000"));
    QCOMPARE(root.firstChildElement(QStringLiteral("transitiontimingfunction")).text(), QStringLiteral("ease"));
    const QDomElement expression = root.firstChildElement(QStringLiteral("expression"));
    QVERIFY(expression.firstChildElement(QStringLiteral("newvalue")).isNull());
    QCOMPARE(expression.firstChildElement(QStringLiteral("condition"))
                 .firstChildElement(QStringLiteral("logictrigger")).text(),
             QStringLiteral("fullscreen"));
    // The filter keeps its own expressions.
    QCOMPARE(filter.size(), 1);
    // The very same expression object is still in the list, so copying neither moved it into the
    // temporary block nor replaced it by a clone.
    QCOMPARE(filter.first(), e);
}

void TstFilterEditor::filterReachesTheSkinThroughTheAction()
{
    // The action editor edits a working copy of the action; on Ok the copy
    // goes to the controller (its own dialog comes later; here the test
    // plays its part).
    QScopedPointer<LogicTest::Session> s(newSession());
    QApplication::clipboard()->setText(filterText(2));
    const SkinElementSPtr button = s->element(QStringLiteral("button"));
    // The dialog changes the filter it is given in place, so it gets that of a copy. The action in
    // the skin stays as it was until the controller replaces it, which is what lets the change be
    // undone.
    auto copy = SkinElementActionSPtr::create(*button->actions.first());
    ActionFilterEditor editor(s->document, &copy->filterExpressions, button, &s->window);
    editor.show();
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("Paste")));
    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("OK")));
    s->controller->slotModifyAction(button, copy, 0);
    QCOMPARE(LogicTest::undoTexts(s->stack()), QStringList{QStringLiteral("Modify Action")});
    const QByteArray xml = s->savedXml();
    // Each of the two pasted expressions has one Pan condition, so the saved skin must contain the
    // trigger twice.
    QCOMPARE(xml.count("<logictrigger>pan</logictrigger>"), 2);
    s->stack()->undo();
    // The action is read from the button again after the undo, because the working copy still
    // holds the pasted filter and would prove nothing.
    QVERIFY(button->actions.first()->filterExpressions.isEmpty());
}

QTEST_MAIN(TstFilterEditor)
#include "tst_filtereditor.moc"
