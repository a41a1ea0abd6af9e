#pragma once
// The editor window and its property panel as the controller sees them:
// a fake that answers file choosers with prepared files, reports a canvas
// state and tool, and lists the table rows a test "selected". Also the
// value of a skin (its XML with embedded assets) and the undo/redo check
// every slot test runs.

#include "controllertestsupport.h"

#include "skineditorhost.h"
#include "skinelementaction.h"
#include "skinelementmodifier.h"
#include "skinpropertyselection.h"
#include "skinvariable.h"

#include <QtTest>

namespace ControllerTest {

class FakeWindow : public QObject, public SkinEditorHost, public SkinPropertySelection
{
public:
    QObject *dialogOwner() override { return this; }
    QString lastFolder() const override { return folder; }
    QStringList chooseFiles(const QString &title, const QString &filter, const QString &start) override
    {
        asked << title + QLatin1Char('|') + filter + QLatin1Char('|') + start;
        return answer;
    }
    int displayState() const override { return state; }
    SkinEditorTools::ElementTool currentTool() const override { return tool; }
    SkinPropertySelection *propertySelection() override { return this; }

    QList<SkinElementActionSPtr> selectedActions() const override { return actions; }
    QList<SkinElementModifierSPtr> selectedModifiers() const override { return modifiers; }
    QList<SkinVariable *> selectedVariables() const override { return variables; }

    QString folder;
    QStringList answer;
    QStringList asked;
    int state = 0;
    SkinEditorTools::ElementTool tool = SkinEditorTools::ToolSelect;
    QList<SkinElementActionSPtr> actions;
    QList<SkinElementModifierSPtr> modifiers;
    QList<SkinVariable *> variables;
};

// A document with a controller owned by a fake window, and the window's
// deselect connected as the real window connects it.
struct WindowEditor {
    FakeWindow window;
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, &window)};
    WindowEditor()
    {
        QObject::connect(controller.data(), &FhSkinController::signalDeselect, &window, [this] {
            document->deselectAll();
            document->setSelectedSound(nullptr);
        });
    }
    QUndoStack *stack() const { return controller->undoStack(); }
    SkinElementSPtr byId(const QString &id) const { return document->root->findById(id, false); }
    void select(const QList<SkinElementSPtr> &elements) const
    {
        document->deselectAll();
        for (const SkinElementSPtr &e : elements)
            document->addToSelection(e);
        document->setActiveElement(elements.isEmpty() ? SkinElementSPtr() : elements.last());
    }
};

// The skin by value: everything its file would hold, assets embedded.
inline QByteArray skinValue(const SkinModel2SPtr &document)
{
    return document->toXml(nullptr);
}

// Runs `edit` as one step of the history: undo must give back the skin as
// it was before, redo the skin as the edit left it.
template<class Edit>
void checkStep(QUndoStack *stack, const SkinModel2SPtr &document, Edit edit)
{
    const QByteArray before = skinValue(document);
    const int index = stack->index();
    edit();
    QCOMPARE(stack->index(), index + 1);
    const QByteArray after = skinValue(document);
    QVERIFY(after != before);
    stack->undo();
    QCOMPARE(skinValue(document), before);
    stack->redo();
    QCOMPARE(skinValue(document), after);
}

// An action of the element's, from a click, naming its target.
inline SkinElementActionSPtr action(const SkinElementSPtr &e, int type, const QString &target)
{
    auto a = SkinElementActionSPtr::create(e);
    a->actionType = type;
    a->actionSource = 1;
    a->actionTarget = target;
    return a;
}

// A skin variable, for the document to take.
inline SkinVariable *variable(const QString &name, const QString &init = QStringLiteral("0"))
{
    auto *v = new SkinVariable;
    v->name = name;
    v->initValue = init;
    return v;
}

} // namespace ControllerTest
