// Cut, copy and paste through the real system clipboard (offscreen): what
// copy takes, elements pasted in place or into a container, variables
// travelling with elements, actions and modifiers onto several elements,
// renamed variables, a copied filter, plain text and images; and an
// element copied from one saved skin into a second one, saved and read back.

#include "windowtestsupport.h"

#include "hlvconfigskinelement.h"
#include "skinelementimage.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using ControllerTest::action;
using ControllerTest::checkStep;
using ControllerTest::skinValue;
using ControllerTest::variable;
using ControllerTest::WindowEditor;
using SkinDocTest::add;

namespace {

// The clipboard is one object owned by the application and shared by the whole process, so callers
// must not delete it, and what one test leaves there the next would read.
QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Parses the clipboard's text as XML and returns the root's tag name, which tells what kind of
// copy it holds. Text that does not parse gives an empty string, so comparing with "skin" or
// "actions" also fails on broken XML.
QString clipboardRoot()
{
    QDomDocument xml;
    if (!xml.setContent(clipboard()->text()))
        return QString();
    return xml.documentElement().tagName();
}

// Keeps list order and repeated ids, so one comparison checks both stacking and duplicates: a
// pasted copy of R beside the first gives Box, R, R.
QStringList idsOf(const QList<SkinElementSPtr> &elements)
{
    QStringList ids;
    for (const SkinElementSPtr &e : elements)
        ids << e->id;
    return ids;
}


// Builds a condition that refers to a variable by name and appends it to the expression. The
// caller still has to put the expression into a block or filter list. The tests use it to make a
// variable count as used without an action target naming it.
SkinElementLogicConditionSPtr variableCondition(const SkinElementLogicExpressionSPtr &expression, const QString &name)
{
    auto condition = SkinElementLogicConditionSPtr::create(expression);
    condition->logicTrigger = 18;
    condition->variableName = name;
    condition->compareValue = QStringLiteral("1");
    expression->appendCondition(condition);
    return condition;
}

// Counts instead of looking up the first match, so a variable brought in twice shows as 2, which
// findVariable() could not reveal.
int variablesNamed(const SkinModel2SPtr &document, const QString &name)
{
    int count = 0;
    for (const SkinVariable *v : document->variables)
        count += v->name == name ? 1 : 0;
    return count;
}

} // namespace

// Each test builds its own WindowEditor, so documents and undo stacks start fresh; the clipboard
// is the state they share. Calls to add() and direct appends to a document's lists leave no undo
// entry, while controller slots that change something do, and the expected stack counts and
// indexes rest on that.
class tst_SkinClipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }
    // Qt Test runs this before each test function and again before each data row, so no row can
    // pass on text an earlier one left behind.
    void init() { clipboard()->clear(); }

    // With nothing selected, a copy still writes an empty root. Pasting that root must neither
    // push an undo entry nor alter the document.
    void emptyCopyPastesNothing()
    {
        WindowEditor editor;
        // The rectangle is left unselected: the document has something to copy, yet the copy must
        // not take it.
        add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 10, 10, 20, 20);
        editor.controller->slotCutCopy(false);
        QCOMPARE(clipboardRoot(), QStringLiteral("skin"));
        QCOMPARE(clipboard()->text().trimmed(), QStringLiteral("<skin/>"));
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), 0);
        QCOMPARE(skinValue(editor.document), before);
    }

    // The order of precedence: selected action rows win over modifier rows, and both win over
    // selected elements. Variable rows come last and count when no element is selected, which the
    // last two rows show by differing in the selected element alone.
    void whatCopyTakes_data()
    {
        QTest::addColumn<bool>("actionRow");
        QTest::addColumn<bool>("modifierRow");
        QTest::addColumn<bool>("variableRow");
        QTest::addColumn<bool>("elementSelected");
        QTest::addColumn<QString>("root");
        QTest::newRow("action-row-over-elements") << true << true << true << true << "actions";
        QTest::newRow("modifier-row-over-elements") << false << true << true << true << "modifiers";
        QTest::newRow("variable-row-with-element-takes-element") << false << false << true << true << "skin";
        QTest::newRow("variable-row-alone") << false << false << true << false << "variables";
    }

    void whatCopyTakes()
    {
        QFETCH(bool, actionRow);
        QFETCH(bool, modifierRow);
        QFETCH(bool, variableRow);
        QFETCH(bool, elementSelected);
        QFETCH(QString, root);
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 10, 10, 20, 20);
        e->actions << action(e, 8, QString());
        e->modifiers << SkinElementModifierSPtr::create(e);
        // Pushes the single undo entry counted at the end. Everything else here is set up past the
        // stack, so a count of 1 proves that copying pushes nothing.
        editor.controller->slotCreateVariable(variable(QStringLiteral("speed")));
        if (actionRow)
            editor.window.actions = e->actions;
        if (modifierRow)
            editor.window.modifiers = e->modifiers;
        if (variableRow)
            editor.window.variables = editor.document->variables;
        if (elementSelected)
            editor.select({e});
        editor.controller->slotCutCopy(false);
        QCOMPARE(clipboardRoot(), root);
        QCOMPARE(editor.stack()->count(), 1);
    }

    // A copy taken from inside a container and pasted into the root keeps its position in the
    // skin, not its offset in the container. R sits at 30 inside Box at 50, so the pasted element
    // gets x = 50 + 30 = 80.
    void pastedCopyKeepsIdAndPlace()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto box = add(root, SkinKind::Container, QStringLiteral("Box"), 50, 60, 300, 200);
        const auto e = add(box, SkinKind::Rectangle, QStringLiteral("R"), 30, 40, 20, 20);
        editor.select({e});
        editor.controller->slotCutCopy(false);
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotPaste(); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Paste Element \"R\""));
        const SkinElementSPtr pasted = root->children.last();
        // The paste must make a new element. Moving the original would satisfy the id and position
        // checks below just as well.
        QVERIFY(pasted != e);
        QCOMPARE(pasted->id, QStringLiteral("R"));
        QCOMPARE(pasted->pixelX(), e->pixelX());
        QCOMPARE(pasted->pixelY(), e->pixelY());
        QCOMPARE(editor.document->selectedElements, QList<SkinElementSPtr>{pasted});
        QCOMPARE(editor.document->activeElement(), pasted);
        // The first pasted R is now the selected element. It is no container, so the second copy
        // lands beside it in the root. Element ids are not made unique, unlike the name of a
        // variable pasted on its own.
        editor.controller->slotPaste();
        QCOMPARE(idsOf(root->children), (QStringList{"Box", "R", "R"}));
        QCOMPARE(root->children.last()->pixelX(), 80.0f);
    }

    // Pasted copies keep the stacking of what was copied; they used to come
    // in reverse, the lower copy over the upper.
    void twoElementsPasteInOrder_data()
    {
        QTest::addColumn<bool>("asText"); // the clipboard holds the copy as another program's text
        QTest::newRow("copies-of-this-editor") << false;
        QTest::newRow("text-of-another-program") << true;
    }
    void twoElementsPasteInOrder()
    {
        QFETCH(bool, asText);
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto a = add(root, SkinKind::Rectangle, QStringLiteral("A"), 0, 0, 20, 20);
        const auto b = add(root, SkinKind::Text, QStringLiteral("B"), 40, 0, 20, 20);
        editor.select({a, b});
        editor.controller->slotCutCopy(false);
        // Another program's copy of the text is read as XML, not taken for this editor's own.
        if (asText)
            clipboard()->setText(clipboard()->text() + QLatin1Char('\n'));
        // Taken after the copy and after the clipboard text is changed, so the comparison below
        // covers the paste and its undo alone.
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Paste Elements"));
        QCOMPARE(idsOf(root->children), (QStringList{"A", "B", "A", "B"}));
        QCOMPARE(editor.document->selectedElements.size(), 2);
        // The active element is the last one pasted, here the copy of B at index 3, while both
        // copies are selected.
        QCOMPARE(editor.document->activeElement(), root->children.at(3));
        // A single undo removes both copies, since the two elements were pasted as one entry.
        editor.stack()->undo();
        QCOMPARE(skinValue(editor.document), before);
        // Undo leaves the selection empty: the pasted elements are dropped from it, and the
        // earlier selection of A and B does not come back.
        QVERIFY(editor.document->selectedElements.isEmpty());
    }

    // Covers both values of slotPaste's argument. With true the element goes into the selected
    // container and keeps its own x, y and unit; with false it goes into the root and keeps its
    // pixel position instead.
    void intoAContainerKeepsTheRelativePlace()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto first = add(root, SkinKind::Container, QStringLiteral("First"), 100, 100, 200, 100);
        const auto second = add(root, SkinKind::Container, QStringLiteral("Second"), 300, 200, 400, 100);
        const auto e = add(first, SkinKind::Rectangle, QStringLiteral("E"), 10, 5, 20, 20);
        // A percentage tells the two rules apart. The containers are 200 and 400 wide, so the same
        // 10 percent is a different pixel offset in each, and the paste into Second must keep the
        // number 10, not the pixels.
        e->setXUnit(SkinUnit::Percent);
        editor.select({e});
        editor.controller->slotCutCopy(false);

        // The selection at the time of the paste decides the target. The clipboard still holds E
        // from the copy made before.
        editor.select({second});
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotPaste(true); });
        QCOMPARE(second->children.size(), 1);
        QCOMPARE(second->children.first()->x, 10.0);
        QCOMPARE(second->children.first()->y, 5.0);
        QCOMPARE(second->children.first()->xUnit(), int(SkinUnit::Percent));

        // Second is selected again so that the false argument, and not a missing container, is
        // what sends the copy to the root.
        editor.select({second});
        editor.controller->slotPaste(false);
        QCOMPARE(root->children.last()->id, QStringLiteral("E"));
        QCOMPARE(root->children.last()->pixelX(), e->pixelX());
        QCOMPARE(root->children.last()->pixelY(), e->pixelY());
    }

    // A variable copied on its own is pasted as a new variable even if its name is taken, with a
    // number added. Here speed and speed_1 exist, so the paste yields speed_2, still with the
    // initial value 7. A variable that merely accompanies an element is treated differently: an
    // existing one of that name is kept.
    void takenVariableGetsTheNextFreeName()
    {
        WindowEditor editor;
        editor.controller->slotCreateVariable(variable(QStringLiteral("speed"), QStringLiteral("7")));
        editor.window.variables = {editor.document->variables.first()};
        editor.controller->slotCutCopy(false);
        editor.window.variables.clear();
        // Created after the copy, so the free name has to be worked out against the document as it
        // is when pasting.
        editor.controller->slotCreateVariable(variable(QStringLiteral("speed_1")));
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotPaste(); });
        // Index 2, because creating speed and speed_1 took entries 0 and 1.
        QCOMPARE(editor.stack()->text(2), QStringLiteral("Paste Variable"));
        QCOMPARE(editor.document->variables.last()->name, QStringLiteral("speed_2"));
        QCOMPARE(editor.document->variables.last()->initValue, QStringLiteral("7"));
    }

    // The number of undo entries depends on the number of actions copied. One action pasted onto
    // three elements gives three entries, one per element; two actions are grouped into a single
    // entry.
    void actionsOntoSeveralElements_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-action-three-entries") << 1 << 3 << "Paste Action";
        QTest::newRow("two-actions-one-entry") << 2 << 1 << "Paste Actions";
    }

    void actionsOntoSeveralElements()
    {
        QFETCH(int, actions);
        QFETCH(int, entries);
        QFETCH(QString, text);
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto source = add(root, SkinKind::Rectangle, QStringLiteral("Source"), 0, 0, 20, 20);
        for (int i = 0; i < actions; ++i)
            source->actions << action(source, 7, QString());
        editor.window.actions = source->actions;
        editor.select({source});
        editor.controller->slotCutCopy(false);
        // The rows of the source are cleared before the targets are selected, so the paste starts
        // from selected elements without a selected action.
        editor.window.actions.clear();
        QList<SkinElementSPtr> targets;
        for (int i = 0; i < 3; ++i)
            targets << add(root, SkinKind::Text, QStringLiteral("T%1").arg(i), 0, 0, 20, 20);
        editor.select(targets);
        // Must come after the targets are added: add() bypasses the undo stack, so undoing could
        // never take them out again.
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), entries);
        QCOMPARE(editor.stack()->text(0), text);
        // The grouped entry holds one child command for each pairing of action and element: 2
        // actions × 3 elements = 6.
        if (entries == 1)
            QCOMPARE(editor.stack()->command(0)->childCount(), 6);
        for (const SkinElementSPtr &t : targets) {
            QCOMPARE(t->actions.size(), actions);
            // The pasted action's weak back reference must point at the element that received it,
            // not at the source it was copied from.
            QCOMPARE(t->actions.first()->element.toStrongRef(), t);
        }
        // Each target gets an action object of its own; a shared one would let an edit on one
        // element change another.
        QVERIFY(targets[0]->actions.first() != targets[1]->actions.first());
        // Undoes to the bottom of the stack because the row decides whether one or three steps are
        // needed.
        while (editor.stack()->canUndo())
            editor.stack()->undo();
        QCOMPARE(skinValue(editor.document), before);
    }

    // Modifiers are pasted onto the selected elements, so with none selected the paste does
    // nothing and the stack stays at the one entry left by the cut. The clipboard survives that
    // attempt, and the same cut can be pasted once the element is selected.
    void modifiersNeedASelection()
    {
        WindowEditor editor;
        const auto source = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("S"), 0, 0, 20, 20);
        auto m = SkinElementModifierSPtr::create(source);
        m->modifierType = 2;
        m->factor = 3.5f;
        source->modifiers << m;
        editor.window.modifiers = source->modifiers;
        editor.select({source});
        editor.controller->slotCutCopy(true);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Cut Modifier"));
        QVERIFY(source->modifiers.isEmpty());
        // The row still refers to the modifier just cut from the element, so it is cleared before
        // pasting.
        editor.window.modifiers.clear();
        editor.document->deselectAll();
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), 1);
        editor.select({source});
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Paste Modifier"));
        QCOMPARE(source->modifiers.first()->factor, 3.5f);
        QCOMPARE(source->modifiers.first()->modifierType, 2);
    }

    // The entry's text names the element when one is cut and turns to a plain plural for several.
    void cutElementsIsOneEntryAndCarriesVariables_data()
    {
        QTest::addColumn<int>("elements");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "Cut Element \"E0\"";
        QTest::newRow("three") << 3 << "Cut Elements";
    }

    // Cutting puts a variable used by the elements on the clipboard along with them, and removes
    // however many elements were selected in one undo entry. That entry has index 1, since
    // creating v took index 0.
    void cutElementsIsOneEntryAndCarriesVariables()
    {
        QFETCH(int, elements);
        QFETCH(QString, text);
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        editor.controller->slotCreateVariable(variable(QStringLiteral("v")));
        QList<SkinElementSPtr> cut;
        for (int i = 0; i < elements; ++i)
            cut << add(root, SkinKind::Rectangle, QStringLiteral("E%1").arg(i), 0, 0, 20, 20);
        // The link to v is the action's target name on the first element alone; with three
        // elements, one reference is enough for the variable to be carried.
        cut.first()->actions << action(cut.first(), 62, QStringLiteral("v"));
        editor.select(cut);
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotCutCopy(true); });
        QCOMPARE(editor.stack()->text(1), text);
        QVERIFY(root->children.isEmpty());
        // Elements no longer in the document must not stay selected, or later commands would work
        // on removed ones.
        QVERIFY(editor.document->selectedElements.isEmpty());
        QVERIFY(clipboard()->text().contains(QLatin1String("<variable>")));
        QVERIFY(clipboard()->text().contains(QLatin1String("<name>v</name>")));
    }

    // What the menus and buttons offering a paste are told, for a copy of
    // this process (judged from what it copied, so it must say what its
    // text, read whole, says) and for text from elsewhere.
    void offerNamesWhatThePasteReads_data()
    {
        // The column `single` is true when the root has exactly one child node. It counts nodes
        // and not elements: an element with its variable makes two, a comment beside an element
        // also makes two, words alone make one, and an empty root has none.
        QTest::addColumn<QString>("copy"); // what this process copies; empty: `text` is set
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("single");
        QTest::newRow("copy-one-element") << "element" << "" << "skin" << true;
        QTest::newRow("copy-two-elements") << "elements" << "" << "skin" << false;
        QTest::newRow("copy-element-with-its-variable") << "element-variable" << "" << "skin" << false;
        QTest::newRow("copy-nothing-selected") << "nothing" << "" << "skin" << false;
        QTest::newRow("copy-one-action") << "action" << "" << "actions" << true;
        QTest::newRow("copy-two-modifiers") << "modifiers" << "" << "modifiers" << false;
        QTest::newRow("copy-variable") << "variable" << "" << "variables" << true;
        QTest::newRow("text-one-element") << "" << "<skin>\n  <element/>\n</skin>" << "skin" << true;
        QTest::newRow("text-declaration-and-comment-before")
            << "" << "<?xml version=\"1.0\"?><!-- x --><actions><action/></actions>" << "actions" << true;
        QTest::newRow("text-two-elements") << "" << "<skin><element><id>a</id></element><element/></skin>"
                                           << "skin" << false;
        QTest::newRow("text-element-and-comment") << "" << "<skin><element/><!-- c --></skin>" << "skin" << false;
        QTest::newRow("text-words-in-root") << "" << "<skin>a &amp; b</skin>" << "skin" << true;
        QTest::newRow("text-empty-root") << "" << "<modifiers/>" << "modifiers" << false;
        // The root is never closed, yet the offer stands: a second child already settles both the
        // root's name and that the content is not single.
        QTest::newRow("text-second-child-seen-enough") << "" << "<skin><a/><b/>" << "skin" << false;
        // Here the text breaks off inside the first child, before it is known whether another
        // follows, so no root is offered.
        QTest::newRow("text-cut-in-first-child") << "" << "<skin><element><id>a</id>" << "" << false;
        QTest::newRow("text-not-xml") << "" << "Welcome" << "" << false;
        QTest::newRow("text-colour") << "" << "#ff00ff00" << "" << false;
        // The root would be skin, but text that declares entities is offered as nothing, even
        // though it is well formed.
        QTest::newRow("text-declaring-entities")
            << "" << "<!DOCTYPE skin [<!ENTITY a \"x\">]><skin><e/></skin>" << "" << false;
        QTest::newRow("text-nested-too-deeply")
            << "" << QStringLiteral("<skin>") + QStringLiteral("<e>").repeated(300) << "" << false;
    }

    // A row fills the clipboard in one of two ways, by a real copy from this editor or by setting
    // text directly, and then compares the offer. For its own copies the test goes on to parse the
    // clipboard text and checks that root and child count agree with the offer.
    void offerNamesWhatThePasteReads()
    {
        QFETCH(QString, copy);
        QFETCH(QString, text);
        QFETCH(QString, root);
        QFETCH(bool, single);
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 10, 10, 20, 20);
        const auto f = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("S"), 10, 10, 20, 20);
        e->actions << action(e, 8, QString());
        e->modifiers << SkinElementModifierSPtr::create(e) << SkinElementModifierSPtr::create(e);
        editor.controller->slotCreateVariable(variable(QStringLiteral("speed")));
        if (copy == QLatin1String("element"))
            editor.select({e});
        else if (copy == QLatin1String("elements"))
            editor.select({e, f});
        else if (copy == QLatin1String("element-variable")) {
            // The action names speed as its target, so the variable joins the copy and the root
            // has two children, which makes `single` false.
            f->actions << action(f, 62, QStringLiteral("speed"));
            editor.select({f});
        } else if (copy == QLatin1String("action")) {
            editor.window.actions = e->actions;
            editor.select({e});
        } else if (copy == QLatin1String("modifiers")) {
            editor.window.modifiers = e->modifiers;
            editor.select({e});
        } else if (copy == QLatin1String("variable")) {
            editor.window.variables = editor.document->variables;
        }
        if (copy.isEmpty())
            clipboard()->setText(text);
        else
            editor.controller->slotCutCopy(false);

        const SkinClipboardOffer offer = SkinClipboard::offer();
        QCOMPARE(offer.root, root);
        QCOMPARE(offer.single, single);
        if (copy.isEmpty()) {
            // Foreign text is handed back unchanged even when no root was recognised, as for
            // "Welcome"; for this process's own copy the field stays empty.
            QCOMPARE(offer.foreignText, text);
            return;
        }
        // The copy's own text, read whole, says the same.
        QVERIFY(offer.foreignText.isEmpty());
        QDomDocument xml;
        QVERIFY(xml.setContent(clipboard()->text()));
        QCOMPARE(xml.documentElement().tagName(), offer.root);
        // Zero children and two children both have to give false, which covers the copy with
        // nothing selected as well as the one with two elements.
        QCOMPARE(xml.documentElement().childNodes().count() == 1, offer.single);
        // Asked again once that text was printed, the answer stays.
        QCOMPARE(SkinClipboard::offer().root, root);
        QCOMPARE(SkinClipboard::offer().single, single);
    }

    // Covers clipboard content that is not a skin copy. Plain words become a text element in the
    // root at 0, 0; XML with an unfamiliar root is ignored; an image becomes an image element of
    // its own size.
    void plainTextAndImages()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto box = add(root, SkinKind::Container, QStringLiteral("Box"), 50, 60, 300, 200);
        editor.select({box});
        clipboard()->setText(QStringLiteral("Welcome"));
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotPaste(false); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Text Element via Paste"));
        const auto *text = dynamic_cast<SkinElementText *>(root->children.last().data());
        QVERIFY(text);
        QCOMPARE(text->text, QStringLiteral("Welcome"));
        QCOMPARE(text->pixelX(), 0.0f);
        QCOMPARE(text->pixelY(), 0.0f);

        // This parses as XML but its root is none the paste handles. It must not fall back to a
        // text element showing the markup, so the count stays at 1.
        clipboard()->setText(QStringLiteral("<b>x</b>"));
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), 1);

        // setMimeData() below hands the object over to the clipboard, so it is created with new
        // and not deleted here.
        auto *mime = new QMimeData;
        // Text and image are offered together to show that the image wins; otherwise a text
        // element would appear.
        mime->setText(QStringLiteral("ignored text"));
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::green);
        mime->setImageData(image);
        clipboard()->setMimeData(mime);
        editor.select({box});
        // Without an argument the image goes into the selected Box, whereas the words above were
        // pasted with false and went to the root although Box was selected too.
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), 2);
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Create Image Element"));
        QCOMPARE(box->children.size(), 1);
        QCOMPARE(box->children.first()->kind(), int(SkinKind::Image));
        QCOMPARE(box->children.first()->pixelWidth(), 40.0f);
    }

    // A copied logic block can be pasted as the filter of selected actions. This needs both an
    // active element and a selected action row; each of the first two pastes lacks at least one of
    // them and leaves the stack at the one entry from creating the variable.
    void copiedFilterJoinsTheSelectedActions()
    {
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("R"), 0, 0, 20, 20);
        // Kept in a variable of its own so the original action can still be examined after the
        // paste has put another in its place.
        const SkinElementActionSPtr a = action(e, 7, QString());
        e->actions << action(e, 8, QString()) << a;
        editor.controller->slotCreateVariable(variable(QStringLiteral("v")));
        // What the logic editors put on the clipboard.
        SkinElementLogicBlock block(e, SkinLogicProperty::Visible);
        // The expression receives a raw pointer to the block, so the block on the stack has to
        // outlive it in use; both are needed until the XML is written.
        auto expression = SkinElementLogicExpressionSPtr::create(&block, block.logicProperty);
        variableCondition(expression, QStringLiteral("v"));
        block.appendExpression(expression);
        QDomDocument xml;
        QDomElement root = xml.createElement(QStringLiteral("logicblock"));
        xml.appendChild(root);
        {
            HlvConfigSkinElementLogic view(root);
            block.save(&view);
        }
        clipboard()->setText(xml.toString(2));

        // Without an active element or a selected action nothing happens.
        editor.controller->slotPaste();
        editor.select({e});
        editor.controller->slotPaste();
        QCOMPARE(editor.stack()->count(), 1);

        editor.window.actions = {a};
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotPaste(); });
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Paste Action Filter"));
        const SkinElementActionSPtr replaced = e->actions.at(1);
        // The paste replaces the action with a filtered one at the same index and leaves the
        // original untouched, as the empty filter list below shows. Code that holds an action
        // across a paste must fetch it again from the element.
        QVERIFY(replaced != a);
        QCOMPARE(replaced->filterExpressions.size(), 1);
        QCOMPARE(replaced->filterExpressions.first()->conditions.first()->variableName, QStringLiteral("v"));
        QVERIFY(a->filterExpressions.isEmpty());
    }

    // An element built by the caller can be inserted without the clipboard. A null parent stands
    // for the document's root, and the given text becomes the undo entry's text. It is the very
    // element passed in that enters the tree, not a copy.
    void readyMadeElementGoesIntoTheRoot()
    {
        // Declared before the editor, so it exists before the first command is made and is
        // destroyed after the editor.
        ControllerTest::UndoLog log;
        WindowEditor editor;
        const SkinElementSPtr e = SkinElement::create(SkinKind::Rectangle, editor.document->selfRef.toStrongRef());
        e->id = QStringLiteral("Marker");
        editor.controller->slotPasteElement(e, SkinElementSPtr(), QStringLiteral("Insert Component"));
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Insert Component"));
        QCOMPARE(e->parentElement(), editor.document->root);
        QCOMPARE(editor.document->activeElement(), e);
        editor.stack()->undo();
        QVERIFY(editor.document->root->children.isEmpty());
        QVERIFY(!editor.document->activeElement());
        QVERIFY(editor.document->selectedElements.isEmpty());
        // The constructor names the parent it was given, none here; redo and undo the root.
        QCOMPARE(log.lines().size(), 3);
        QVERIFY(log.lines().at(0).contains(QLatin1String("PasteElementUndoCommand::PasteElementUndoCommand")));
        QVERIFY(log.lines().at(0).contains(QLatin1String(" | Parent Element Id: ")));
        QVERIFY(log.lines().at(0).contains(QLatin1String("Null")));
        QVERIFY(!log.lines().at(1).contains(QLatin1String("Null")));
        QVERIFY(log.lines().at(2).contains(QLatin1String("PasteElementUndoCommand::undo")));
    }

    // Follows an element through save, load, copy, paste, save and load again. The variables it
    // needs must arrive without duplicates, those the target already has must keep their values,
    // and unrelated ones must stay behind.
    void elementTravelsBetweenTwoSavedSkins()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString firstFile = dir.filePath(QStringLiteral("first.fhsk"));
        const QString secondFile = dir.filePath(QStringLiteral("second.fhsk"));
        {
            WindowEditor maker;
            const auto panel = add(maker.document->root, SkinKind::Container, QStringLiteral("Panel"), 20, 30, 200, 80);
            add(panel, SkinKind::Text, QStringLiteral("Caption"), 5, 5, 100, 20);
            panel->actions << action(panel, 62, QStringLiteral("v"));
            // This action's filter uses w, while the first action names v as its target, so the
            // copy must look into filters as well as targets.
            const SkinElementActionSPtr filtered = action(panel, 8, QString());
            auto expression = SkinElementLogicExpressionSPtr::create(&filtered->filterExpressions, panel);
            variableCondition(expression, QStringLiteral("w"));
            filtered->filterExpressions << expression;
            panel->actions << filtered;
            SkinVariable *v = variable(QStringLiteral("v"), QStringLiteral("first"));
            // The variable v is itself computed from w, so w is needed both by the panel's filter
            // and by another variable, yet it may be carried only once.
            v->logicBlock = SkinElementLogicBlockSPtr::create(v);
            auto computed = SkinElementLogicExpressionSPtr::create(v->logicBlock.data(), v->logicBlock->logicProperty);
            variableCondition(computed, QStringLiteral("w"));
            v->logicBlock->appendExpression(computed);
            maker.document->variables << v << variable(QStringLiteral("w"), QStringLiteral("5"))
                                      << variable(QStringLiteral("unused"));
            QCOMPARE(maker.document->save(firstFile, false), 0);

            WindowEditor other;
            other.document->variables << variable(QStringLiteral("v"), QStringLiteral("second"));
            QCOMPARE(other.document->save(secondFile, false), 0);
        }

        WindowEditor first;
        QCOMPARE(first.document->loadSkin(firstFile, false), 0);
        first.select({first.byId(QStringLiteral("Panel"))});
        first.controller->slotCutCopy(false);
        // Lists v and w once each although w is reached by two routes; unused is in the same
        // document but nothing refers to it.
        QCOMPARE(first.controller->variablesUsedBySelection(), (QStringList{"v", "w"}));

        WindowEditor second;
        QCOMPARE(second.document->loadSkin(secondFile, false), 0);
        checkStep(second.stack(), second.document, [&] { second.controller->slotPaste(); });
        QCOMPARE(second.document->save(secondFile, false), 0);

        // Checks are made on a fresh editor reading the saved file, so they cover what was written
        // to disk and not just what the paste left in memory.
        WindowEditor reread;
        QCOMPARE(reread.document->loadSkin(secondFile, false), 0);
        QCOMPARE(variablesNamed(reread.document, QStringLiteral("w")), 1);
        QCOMPARE(variablesNamed(reread.document, QStringLiteral("v")), 1);
        QCOMPARE(variablesNamed(reread.document, QStringLiteral("unused")), 0);
        // The target's own v wins: it keeps the value "second", and the pasted action now refers
        // to that variable by name. The missing w arrives with its value 5.
        QCOMPARE(reread.document->findVariable(QStringLiteral("v"))->initValue, QStringLiteral("second"));
        QCOMPARE(reread.document->findVariable(QStringLiteral("w"))->initValue, QStringLiteral("5"));
        const SkinElementSPtr panel = reread.byId(QStringLiteral("Panel"));
        QVERIFY(panel);
        QCOMPARE(panel->pixelX(), 20.0f);
        QCOMPARE(idsOf(panel->children), QStringList{QStringLiteral("Caption")});
        QCOMPARE(panel->actions.size(), 2);
        QCOMPARE(panel->actions.first()->actionTarget, QStringLiteral("v"));
        QCOMPARE(panel->actions.last()->filterExpressions.first()->conditions.first()->variableName,
                 QStringLiteral("w"));

        // A second paste brings no second w.
        reread.controller->slotPaste();
        QCOMPARE(variablesNamed(reread.document, QStringLiteral("w")), 1);
        // The panel itself is pasted again, giving two in the root: one read from the file and one
        // from the clipboard, which still holds the copy made in the first editor.
        QCOMPARE(reread.document->root->children.size(), 2);
    }
};

// Supplies the main function with the application object that the clipboard needs. The include
// after it brings in the generated meta-object code, needed because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(tst_SkinClipboard)
#include "tst_skinclipboard.moc"
