// Steps that add or remove many elements at once (paste, cut, delete, the
// ready-made elements of a component) and their undo and redo: each is one
// entry of the history, the views are told once however many elements it
// moves, and the warnings are right for all of them after it.

#include "windowtestsupport.h"

#include "skinvocabulary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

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
};

QTEST_MAIN(tst_SkinBulkSteps)
#include "tst_skinbulksteps.moc"
