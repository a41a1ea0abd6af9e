// Finding things in the skin from the editor: the search window with its
// modes, the active element brought into view in the canvas and the tree,
// and the project's custom properties added as skin variables.

#include "dialogskin2.h"

#include "dlgskinsearch.h"
#include "fhanimationclip.h"
#include "fhasker.h"
#include "fhpanoramanode.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvpanoramaproject.h"
#include "skineditor2.h"
#include "skintree.h"
#include "skinvariable.h"
#include "editorscrollarea.h"

// Runs searches through one DlgSkinSearch that is made on first use and then kept in searchDialog.
// The find functions make sure it exists, set its mode and search text, and show it last through
// showSearchDialog. Revealing the active element and adding the project's custom properties work
// without that window.
void DialogSkin2::makeSearchDialog()
{
    if (!searchDialog)
        searchDialog = new DlgSkinSearch(skinModel, this, skinController);
}

// Does not check searchDialog, so callers have to create it or test it first.
void DialogSkin2::showSearchDialog()
{
    searchDialog->show();
    searchDialog->activateWindow();
    searchDialog->raise();
}

// Only brings back a window that an earlier search has made; before that it does nothing.
void DialogSkin2::openSearchDialog()
{
    if (searchDialog)
        showSearchDialog();
}

// A window left from an earlier search is reset first, so its old state does not mix with this
// one. Without an active element it opens with no search started.
void DialogSkin2::findElements()
{
    if (searchDialog)
        searchDialog->resetSearch();
    else
        makeSearchDialog();
    searchDialog->setWarningsMode(false);
    if (const SkinElementSPtr active = skinModel->activeElement())
        searchDialog->search(0, active->id, true);
    showSearchDialog();
}

// Also called by maybeSave when the user wants to review the warnings before the skin is replaced.
void DialogSkin2::findWarnings()
{
    makeSearchDialog();
    searchDialog->setWarningsMode(true);
    showSearchDialog();
}

// Does nothing without an active element. Renaming is the same search with replace mode switched
// on afterwards.
void DialogSkin2::findElementUsage(bool rename)
{
    const SkinElementSPtr active = skinModel->activeElement();
    if (!active)
        return;
    makeSearchDialog();
    searchDialog->search(3, active->id, true);
    if (rename)
        searchDialog->setReplaceMode(true);
    showSearchDialog();
}

void DialogSkin2::findElementUsage()
{
    findElementUsage(false);
}

void DialogSkin2::renameElement()
{
    findElementUsage(true);
}

void DialogSkin2::findVariableUsage(QString varName, bool rename)
{
    makeSearchDialog();
    searchDialog->search(4, varName, true);
    if (rename)
        searchDialog->setReplaceMode(true);
    showSearchDialog();
}

void DialogSkin2::findVariableUsage(QString varName)
{
    findVariableUsage(varName, false);
}

void DialogSkin2::revealInCanvas()
{
    const SkinElementSPtr active = skinModel->activeElement();
    if (!active)
        return;
    // The offset is in unzoomed pixels and so is added before scaling: an element at x 100 with
    // offset 50 and zoom 2 lies at 300 in the scroll area. The last two arguments keep a margin of
    // 200 around that point.
    const QPoint o = canvas->canvasOffset();
    const double zoom = canvas->zoomFactor;
    canvasScrollArea->ensureVisible(int((active->pixelX() + o.x()) * zoom), int((active->pixelY() + o.y()) * zoom),
                                    200, 200);
}

void DialogSkin2::revealInTree()
{
    if (const SkinElementSPtr active = skinModel->activeElement())
        tree->revealElement(active);
}

void DialogSkin2::addCustomPropertyVariables()
{
    // The window holds the project only weakly; the strong reference keeps it alive until this
    // function returns.
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project || !project->masterNode() || !project->masterNode()->config())
        return;
    QStringList names;
    for (const SkinVariable *v : std::as_const(skinModel->variables))
        names << v->name;
    QList<SkinVariable *> made;
    for (HlvConfigPanoramaCustomProperty *property : project->masterNode()->config()->customProperties()) {
        const QString name = property->variableName();
        // A variable already in the skin wins over a property of the same name, so calling this
        // again does not add it twice.
        if (names.contains(name))
            continue;
        auto *v = new SkinVariable;
        v->name = name;
        v->variableType = property->valueType();
        v->description = property->description();
        v->propertyType = property->propertyType();
        // Properties of type 2 take their initial value from the animation tracks, the others from
        // their own default.
        v->initValue = v->propertyType == 2 ? findVariableInAnimationTracks(project, property) : property->defaultValue();
        made << v;
    }
    // Leaving here avoids an empty undo macro and keeps the clean mark where it was.
    if (made.isEmpty())
        return;
    // One macro around all the variables lets a single undo take them back together.
    skinController->slotBeginUndoMacro(made.size() == 1 ? tr("Add Custom Property Variable")
                                                         : tr("Add Custom Property Variables"));
    for (SkinVariable *v : std::as_const(made))
        skinController->slotCreateVariable(v);
    skinController->slotEndUndoMacro();
    // The added variables are not to count as unsaved edits, so the state that includes them
    // becomes the clean one.
    undoStack->setClean();
    // Once per user: the message's id names its "do not show again" setting.
    const QString id = QStringLiteral("addskinprops");
    if (FhSettings::value(FhSettingKeys::ignoremessage::message(id)))
        return;
    FhAsker::Request request;
    request.icon = FhAsker::Information;
    request.title = tr("Skin Editor");
    request.text = tr("Custom properties from the project have been added as variables to the skin.");
    request.id = id;
    FhAsker::ask(request);
}
