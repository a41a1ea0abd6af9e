// Steps that add or remove many elements at once (paste, cut, delete, the
// ready-made elements of a component) and their undo and redo: each is one
// entry of the history, the views are told once however many elements it
// moves, and the warnings are right for all of them after it.

#include "windowtestsupport.h"

#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using ControllerTest::skinValue;
using ControllerTest::WindowEditor;
using SkinDocTest::add;

namespace {

// `count` rectangles "r0".. under the root, all selected.
QList<SkinElementSPtr> fill(WindowEditor &editor, int count)
{
    QList<SkinElementSPtr> all;
    for (int i = 0; i < count; ++i)
        all << add(editor.document->root, SkinKind::Rectangle, QStringLiteral("r%1").arg(i), i, i, 10, 10);
    editor.document->updateElementWarnings();
    editor.select(all);
    return all;
}

// What a step did, for a skin of `count` elements.
struct Outcome {
    int changed = 0;      // document changed() signals during the step
    int entries = 0;      // entries the history gained (negative: undone)
    int children = 0;     // children of the newest entry
    int elements = 0;     // elements under the root afterwards
    int warned = 0;       // elements with warnings afterwards
};

Outcome run(const QString &step, int count)
{
    WindowEditor editor;
    const QList<SkinElementSPtr> all = fill(editor, count);
    FhSkinController &c = *editor.controller;
    QUndoStack *stack = editor.stack();
    // The preparation: steps that undo or redo one run the first part here.
    if (step.startsWith(QLatin1String("paste"))) {
        c.slotCutCopy(false);
        if (step != QLatin1String("paste"))
            c.slotPaste();
    } else if (step.startsWith(QLatin1String("cut-"))) {
        c.slotCutCopy(true);
    } else if (step.startsWith(QLatin1String("delete-"))) {
        c.slotDeleteSelectedElements();
    } else if (step.startsWith(QLatin1String("ready-made"))) {
        QList<SkinElementSPtr> made;
        for (int i = 0; i < count; ++i) {
            const SkinElementSPtr e = SkinElement::create(SkinKind::Rectangle, editor.document->selfRef.toStrongRef());
            e->id = QStringLiteral("r%1").arg(i);
            made << e;
        }
        if (step == QLatin1String("ready-made"))
            editor.document->deselectAll();
        else
            c.slotPasteElements(made, SkinElementSPtr(), QStringLiteral("Insert Component"));
        if (step == QLatin1String("ready-made")) {
            const int before = int(stack->count());
            QSignalSpy changed(editor.document.data(), &SkinModel2::changed);
            c.slotPasteElements(made, SkinElementSPtr(), QStringLiteral("Insert Component"));
            return Outcome{int(changed.count()), int(stack->count()) - before,
                           stack->count() ? stack->command(stack->count() - 1)->childCount() : 0,
                           int(editor.document->root->children.size()), int(editor.document->elementWarnings.size())};
        }
    }
    if (step.endsWith(QLatin1String("-redo")))
        stack->undo();
    const int before = stack->index();
    QSignalSpy changed(editor.document.data(), &SkinModel2::changed);
    if (step == QLatin1String("paste"))
        c.slotPaste();
    else if (step == QLatin1String("cut"))
        c.slotCutCopy(true);
    else if (step == QLatin1String("delete"))
        c.slotDeleteSelectedElements();
    else if (step.endsWith(QLatin1String("-undo")))
        stack->undo();
    else if (step.endsWith(QLatin1String("-redo")))
        stack->redo();
    const int newest = stack->index() - 1;
    return Outcome{int(changed.count()), stack->index() - before,
                   newest >= 0 ? stack->command(newest)->childCount() : 0,
                   int(editor.document->root->children.size()), int(editor.document->elementWarnings.size())};
}

// A small skin worth copying: a panel holding a caption placed in percent
// and a button with an action on a variable, a filter and a modifier, and a
// rectangle at the root; all selected.
void fillRecords(WindowEditor &editor)
{
    const SkinElementSPtr panel = add(editor.document->root, SkinKind::Container, QStringLiteral("Panel"), 20, 30, 200, 100);
    const SkinElementSPtr caption = add(panel, SkinKind::Text, QStringLiteral("Caption"), 10, 20, 50, 20);
    caption->changeXUnit(SkinUnit::Percent);
    const SkinElementSPtr button = add(panel, SkinKind::Rectangle, QStringLiteral("Button"), 5, 5, 30, 30);
    auto a = SkinElementActionSPtr::create(button);
    a->actionType = 62; // set a variable's value
    a->actionSource = 1;
    a->actionTarget = QStringLiteral("v");
    a->actionValue = QStringLiteral("1");
    auto filter = SkinElementLogicExpressionSPtr::create(&a->filterExpressions, button);
    auto condition = SkinElementLogicConditionSPtr::create(filter);
    condition->logicTrigger = 18;
    condition->variableName = QStringLiteral("v");
    condition->compareValue = QStringLiteral("0");
    filter->appendCondition(condition);
    a->filterExpressions << filter;
    button->actions << a;
    auto m = SkinElementModifierSPtr::create(button);
    m->modifierType = 1;
    m->modifierSource = 1;
    m->factor = 0.5;
    button->modifiers << m;
    auto *v = new SkinVariable;
    v->name = QStringLiteral("v");
    v->initValue = QStringLiteral("0");
    editor.document->variables << v;
    const SkinElementSPtr plain = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("Plain"), 300, 40, 25, 15);
    editor.document->updateElementWarnings();
    editor.select({panel, plain});
}

// A target with a container "Box" at (50, 60), active when pasting into it.
void prepareTarget(WindowEditor &target, bool intoBox)
{
    const SkinElementSPtr box = add(target.document->root, SkinKind::Container, QStringLiteral("Box"), 50, 60, 400, 300);
    target.document->updateElementWarnings();
    target.select(intoBox ? QList<SkinElementSPtr>{box} : QList<SkinElementSPtr>());
}

} // namespace

class tst_SkinBulkSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }

    // The same step at 4 and at 60 elements: the views hear of it as often,
    // the history gains one entry holding at most one command, and the
    // warnings (pasted copies clash with their originals) cover every element.
    void oneStepHoweverMany_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("elementsPerCount"); // elements afterwards, per element of the skin
        QTest::addColumn<int>("warnedPerCount");   // elements with warnings afterwards, per element
        QTest::newRow("paste") << "paste" << 1 << 2 << 2;
        QTest::newRow("paste-undo") << "paste-undo" << -1 << 1 << 0;
        QTest::newRow("paste-redo") << "paste-redo" << 1 << 2 << 2;
        QTest::newRow("cut") << "cut" << 1 << 0 << 0;
        QTest::newRow("cut-undo") << "cut-undo" << -1 << 1 << 0;
        QTest::newRow("cut-redo") << "cut-redo" << 1 << 0 << 0;
        QTest::newRow("delete") << "delete" << 1 << 0 << 0;
        QTest::newRow("delete-undo") << "delete-undo" << -1 << 1 << 0;
        QTest::newRow("delete-redo") << "delete-redo" << 1 << 0 << 0;
        QTest::newRow("ready-made") << "ready-made" << 1 << 2 << 2;
        QTest::newRow("ready-made-undo") << "ready-made-undo" << -1 << 1 << 0;
    }
    void oneStepHoweverMany()
    {
        QFETCH(QString, step);
        QFETCH(int, entries);
        QFETCH(int, elementsPerCount);
        QFETCH(int, warnedPerCount);
        const Outcome few = run(step, 4);
        const Outcome many = run(step, 60);
        QCOMPARE(many.changed, few.changed);
        QVERIFY2(many.changed <= 6, qPrintable(QString::number(many.changed)));
        QCOMPARE(many.entries, entries);
        if (entries > 0)
            QVERIFY2(many.children <= 1, qPrintable(QString::number(many.children)));
        QCOMPARE(many.elements, 60 * elementsPerCount);
        QCOMPARE(many.warned, 60 * warnedPerCount);
    }

    // The document of the last copy is kept for pasting it back; what
    // another program put on the clipboard since is what is pasted.
    void pasteTakesWhatTheClipboardHolds_data()
    {
        QTest::addColumn<bool>("replacedOutside");
        QTest::newRow("own-copy-into-another-editor") << false;
        QTest::newRow("text-put-there-since") << true;
    }
    void pasteTakesWhatTheClipboardHolds()
    {
        QFETCH(bool, replacedOutside);
        WindowEditor other;
        add(other.document->root, SkinKind::Rectangle, QStringLiteral("foreign"), 1, 1, 5, 5);
        other.select({other.byId(QStringLiteral("foreign"))});
        other.controller->slotCutCopy(false);
        const QString foreign = QGuiApplication::clipboard()->text();
        WindowEditor source;
        fill(source, 3);
        source.controller->slotCutCopy(false);
        // The other skin's text arriving from outside, after this process's copy.
        if (replacedOutside)
            QGuiApplication::clipboard()->setText(QStringLiteral("<!-- elsewhere -->\n") + foreign);
        WindowEditor target;
        target.controller->slotPaste();
        QStringList ids;
        for (const SkinElementSPtr &e : std::as_const(target.document->root->children))
            ids << e->id;
        ids.sort();
        QCOMPARE(ids, replacedOutside ? QStringList{QStringLiteral("foreign")}
                                      : (QStringList{QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2")}));
    }

    // Pasting this process's own copy takes its document, not its text; the
    // skin it gives is the one the text gives, read back as another
    // program's, at the root and inside a container.
    void ownCopyPastesAsItsText_data()
    {
        QTest::addColumn<bool>("intoBox");
        QTest::newRow("at-the-root") << false;
        QTest::newRow("into-a-container") << true;
    }
    void ownCopyPastesAsItsText()
    {
        QFETCH(bool, intoBox);
        WindowEditor source;
        fillRecords(source);
        source.controller->slotCutCopy(false);

        WindowEditor own;
        prepareTarget(own, intoBox);
        const QByteArray empty = skinValue(own.document);
        own.controller->slotPaste(intoBox);

        // The same text, no longer this process's copy.
        const QString text = QGuiApplication::clipboard()->text();
        QDomDocument parsed;
        QVERIFY(parsed.setContent(text));
        QCOMPARE(parsed.documentElement().tagName(), QStringLiteral("skin"));
        QGuiApplication::clipboard()->setText(QStringLiteral("<!-- elsewhere -->\n") + text);
        WindowEditor read;
        prepareTarget(read, intoBox);
        read.controller->slotPaste(intoBox);

        QVERIFY(skinValue(own.document) != empty);
        QCOMPARE(own.byId(QStringLiteral("Caption"))->xUnit(), int(SkinUnit::Percent));
        QCOMPARE(own.byId(QStringLiteral("Button"))->actions.size(), 1);
        QCOMPARE(own.document->variables.size(), 1);
        QCOMPARE(skinValue(own.document), skinValue(read.document));
        QCOMPARE(own.stack()->count(), 1);
    }

    // The own copy pasted into a skin of the copy's version gives what its
    // text gives there too when that version is one the reader converts
    // (cloners of skins before 3 always clip, scroll areas and text padding
    // before 4 are read from their old keys).
    void ownCopyIntoAnOlderSkinIsReadAsItsText_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("masked");
        QTest::newRow("current") << 4 << false;
        QTest::newRow("before-scroll-area-sizes") << 3 << false;
        QTest::newRow("before-cloner-masks") << 2 << true;
    }
    void ownCopyIntoAnOlderSkinIsReadAsItsText()
    {
        QFETCH(int, version);
        QFETCH(bool, masked);
        WindowEditor source;
        source.document->version = version;
        const SkinElementSPtr cloner = add(source.document->root, SkinKind::Cloner, QStringLiteral("List"), 10, 10, 120, 80);
        add(cloner, SkinKind::Text, QStringLiteral("Row"), 0, 0, 100, 20);
        const SkinElementSPtr scroll = add(source.document->root, SkinKind::Scrollarea, QStringLiteral("Pane"), 200, 10, 90, 90);
        source.document->updateElementWarnings();
        source.select({cloner, scroll});
        source.controller->slotCutCopy(false);

        WindowEditor own;
        own.document->version = version;
        own.controller->slotPaste(false);
        const QString text = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->setText(QStringLiteral("<!-- elsewhere -->\n") + text);
        WindowEditor read;
        read.document->version = version;
        read.controller->slotPaste(false);

        const auto pasted = own.byId(QStringLiteral("List")).dynamicCast<SkinElementCloner>();
        QVERIFY(pasted);
        QCOMPARE(pasted->mask, masked);
        QVERIFY(own.byId(QStringLiteral("Row")));
        QCOMPARE(skinValue(own.document), skinValue(read.document));
        QCOMPARE(own.stack()->count(), 1);
    }
};

QTEST_MAIN(tst_SkinBulkSteps)
#include "tst_skinbulksteps.moc"
