// A session of edits as a user makes them — draw, wrap in a container,
// rearrange, percent width, logic block, variable, align — saved as a skin
// file; undoing all and redoing all must give the same file, byte for byte,
// and a reload equal to it.

#include "controllertestsupport.h"

#include "skinelementlogicblock.h"
#include "skinelementrectangle.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QTemporaryDir>
#include <QtTest>

using ControllerTest::Editor;
using Ids = SkinPropertyIds;
using Tools = SkinEditorTools;

namespace {

QDateTime pinnedClock()
{
    return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
}

SkinElementSPtr byId(const Editor &editor, const QString &id)
{
    return editor.document->root->findById(id, false);
}

// The edits, each one step of the history.
void runSession(Editor &editor)
{
    FhSkinController &c = *editor.controller;
    c.slotCreateElement(Tools::ToolRectangle, 20, 30, 200, 50);
    c.slotCreateElement(Tools::ToolRectangle, 40, 120, 100, 40);
    c.slotCreateElement(Tools::ToolText, 300, 200, 120, 20);

    // Wrap the two rectangles in a container drawn around them.
    editor.document->deselectAll();
    editor.document->addToSelection(byId(editor, QStringLiteral("Rectangle 1")));
    editor.document->addToSelection(byId(editor, QStringLiteral("Rectangle 2")));
    c.slotCreateElement(Tools::ToolContainer, 0, 0, 10, 10);

    // Move the text into the container, in front of the rectangles.
    const SkinElementSPtr container = byId(editor, QStringLiteral("Container 1"));
    editor.document->deselectAll();
    editor.document->addToSelection(byId(editor, QStringLiteral("Text 1")));
    c.slotRearrangeSelectedElements(container, 0);

    // The first rectangle's width in percent of its parent.
    auto *unit = new SkinElementRectangle(editor.document);
    unit->widthUnit = SkinUnit::Percent;
    c.slotModifyElement(byId(editor, QStringLiteral("Rectangle 1")), SkinElementSPtr(unit),
                        Ids::PropertiesElements(17));

    // A visibility block on the text and a number variable.
    const SkinElementSPtr text = byId(editor, QStringLiteral("Text 1"));
    c.slotCreateLogicBlockForElement(text, SkinElementLogicBlockSPtr(new SkinElementLogicBlock(text, SkinLogicProperty::Visible)));
    auto *v = new SkinVariable;
    v->name = QStringLiteral("counter");
    v->variableType = 1;
    v->initValue = QStringLiteral("3");
    c.slotCreateVariable(v);

    // Right edges of both rectangles aligned.
    editor.document->deselectAll();
    editor.document->addToSelection(byId(editor, QStringLiteral("Rectangle 1")));
    editor.document->addToSelection(byId(editor, QStringLiteral("Rectangle 2")));
    c.slotAlignElements(FhSkinController::RightEdges);
}

} // namespace

class tst_SkinEditSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SkinZipArchive::setClock(pinnedClock); }
    void cleanupTestCase() { SkinZipArchive::setClock(nullptr); }

    void undoAllRedoAllSavesTheSameFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor editor;
        const QString emptyFile = dir.filePath(QStringLiteral("empty.fhsk"));
        QCOMPARE(editor.document->save(emptyFile, false), 0);

        runSession(editor);
        const int steps = editor.stack()->count();
        QVERIFY2(steps >= 8, qPrintable(QString::number(steps)));
        QVERIFY(byId(editor, QStringLiteral("Container 1")));
        QCOMPARE(editor.document->variables.size(), 1);

        ControllerTest::checkUndoRedoRoundTrip(editor.document, editor.stack(), dir, emptyFile);
    }
};

QTEST_GUILESS_MAIN(tst_SkinEditSession)
#include "tst_skineditsession.moc"
