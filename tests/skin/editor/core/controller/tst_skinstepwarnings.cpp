// The warnings follow every step of the editor's history: after each step,
// its undo and its redo they are what a fresh check of the skin gives, and
// the views were last told of the skin with those warnings in place. One
// row per road a step takes: commands that check the warnings as they
// refresh, inside a macro and under a held refresh, and commands that only
// refresh, whose step the controller checks.

#include "windowtestsupport.h"

#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using ControllerTest::action;
using ControllerTest::variable;
using ControllerTest::WindowEditor;
using SkinDocTest::add;

namespace {

// Runs one controller step per data row and checks after the step, its undo and its redo that the
// stored warnings equal a fresh computation and equal what was in place when the document last
// signalled a change. The step name picks a branch twice: first to prepare the document, where a
// row needs it, then to make the single step under test. Preparation may add history entries of
// its own, so the stack index is read between the two.
const int setVariableValue = 62;
// An action of this type names an element in its target, and warning 1 appears when no such
// element exists. The type above names a variable, with warning 2 for a missing one.
const int addressesAnElement = 45;

// A loose element, not put in the tree here: it brings the new id to slotModifyElement, whose last
// argument tells which property is meant.
SkinElementSPtr idCarrier(const SkinModel2SPtr &d, const QString &id)
{
    auto *carrier = new SkinElement(d);
    carrier->id = id;
    return SkinElementSPtr(carrier);
}

using ElementWarnings = QMap<SkinElementSPtr, QList<int>>;
using VariableWarnings = QMap<SkinVariable *, QList<int>>;

} // namespace

class tst_SkinStepWarnings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }
    // Runs before each row, so a paste can only find what its own row has copied.
    void init() { QGuiApplication::clipboard()->clear(); }

    void warningsFollowEveryStep_data()
    {
        QTest::addColumn<QString>("step");
        // After the step: the element carrying `code`; empty for none.
        QTest::addColumn<QString>("warned");
        QTest::addColumn<int>("code");
        QTest::newRow("paste-of-a-copy-clashes") << "paste-copy" << "a" << 0;
        QTest::newRow("paste-brings-back-its-variable") << "paste-with-variable" << "b" << 0;
        QTest::newRow("delete-of-an-actions-target") << "delete-target" << "b" << 1;
        QTest::newRow("rename-into-a-clash") << "rename" << "a" << 0;
        // With an empty name the code is ignored; the element warnings must then be empty
        // altogether.
        QTest::newRow("rearrange-into-a-container") << "rearrange" << "" << 0;
        QTest::newRow("action-naming-nothing") << "create-action" << "a" << 1;
        QTest::newRow("variable-an-action-sets") << "create-variable" << "" << 0;
        QTest::newRow("move-after-a-change-behind-its-back") << "move-after-change" << "a" << 0;
    }

    void warningsFollowEveryStep()
    {
        QFETCH(QString, step);
        QFETCH(QString, warned);
        QFETCH(int, code);
        WindowEditor editor;
        const SkinModel2SPtr document = editor.document;
        FhSkinController &c = *editor.controller;
        const auto a = add(document->root, SkinKind::Rectangle, QStringLiteral("a"), 10, 10, 20, 20);
        const auto b = add(document->root, SkinKind::Rectangle, QStringLiteral("b"), 40, 10, 20, 20);
        const auto box = add(document->root, SkinKind::Container, QStringLiteral("box"), 100, 100, 80, 80);

        // What the views read when they were last told of the skin.
        ElementWarnings shownElements;
        VariableWarnings shownVariables;
        // The maps are copied at the moment of the signal: warnings that change after the last
        // signal leave these copies stale and fail the check.
        connect(document.data(), &SkinModel2::changed, this, [&] {
            shownElements = document->elementWarnings;
            shownVariables = document->variableWarnings;
        });
        const auto check = [&](const char *when) {
            // Copied first, since the two update calls below recompute the stored maps.
            const ElementWarnings elements = document->elementWarnings;
            const VariableWarnings variables = document->variableWarnings;
            document->updateElementWarnings();
            document->updateVariableWarnings();
            QVERIFY2(elements == document->elementWarnings, when);
            QVERIFY2(variables == document->variableWarnings, when);
            QVERIFY2(shownElements == elements, when);
            QVERIFY2(shownVariables == variables, when);
        };

        if (step == QLatin1String("paste-copy")) {
            editor.select({a});
            c.slotCutCopy(false);
        } else if (step == QLatin1String("paste-with-variable")) {
            // v must exist while b is copied so that the copy can carry it. Deleting it then
            // leaves b with warning 2, and the paste has to bring v back.
            c.slotCreateVariable(variable(QStringLiteral("v")));
            b->actions << action(b, setVariableValue, QStringLiteral("v"));
            editor.select({b});
            c.slotCutCopy(false);
            c.slotDeleteVariable(document->variables.first());
            QVERIFY(document->elementWarnings.value(b).contains(2));
        } else if (step == QLatin1String("delete-target")) {
            b->actions << action(b, addressesAnElement, QStringLiteral("a"));
            editor.select({a});
        } else if (step == QLatin1String("rearrange")) {
            editor.select({a, b});
        } else if (step == QLatin1String("create-variable")) {
            // Added without a command, so the check is run by hand to show that b warns before v
            // exists; creating v must clear that.
            b->actions << action(b, setVariableValue, QStringLiteral("v"));
            document->updateElementWarnings();
            QVERIFY(document->elementWarnings.value(b).contains(2));
        } else if (step == QLatin1String("move-after-change")) {
            editor.select({a});
        }
        const int before = editor.stack()->index();

        if (step.startsWith(QLatin1String("paste")))
            c.slotPaste();
        else if (step == QLatin1String("delete-target"))
            c.slotDeleteSelectedElements();
        else if (step == QLatin1String("rename"))
            c.slotModifyElement(a, idCarrier(document, QStringLiteral("b")), SkinPropertyIds::ElementId);
        else if (step == QLatin1String("rearrange"))
            c.slotRearrangeSelectedElements(box, 0);
        else if (step == QLatin1String("create-action"))
            c.slotCreateAction(a, action(a, addressesAnElement, QStringLiteral("nowhere")));
        else if (step == QLatin1String("create-variable"))
            c.slotCreateVariable(variable(QStringLiteral("v")));
        else if (step == QLatin1String("move-after-change")) {
            // Changed where no command sees it; the next step checks it.
            b->id = QStringLiteral("a");
            // Both elements now have the id a. Moving by 5 touches no id, so the clash shows only
            // if the step checks more than what it moved. The changed id is not in the history,
            // and the clash therefore outlasts the undo.
            c.slotMoveSelectedElements(5, 0);
        }
        QCOMPARE(editor.stack()->index(), before + 1);
        check("after the step");
        // a and b are the elements made at the top, not looked up by id: after the rename, a
        // itself has the id b.
        if (!warned.isEmpty()) {
            const SkinElementSPtr carrier = warned == QLatin1String("a") ? a : b;
            QVERIFY(document->elementWarnings.value(carrier).contains(code));
        } else {
            QVERIFY(document->elementWarnings.isEmpty());
        }
        editor.stack()->undo();
        check("after its undo");
        editor.stack()->redo();
        check("after its redo");
    }
};

// The clipboard needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(tst_SkinStepWarnings)
#include "tst_skinstepwarnings.moc"
