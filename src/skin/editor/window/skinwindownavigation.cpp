/*
 * Steers one search window through its modes and brings the active element into view in the canvas
 * or the tree. The find commands get the window ready first, start a search or switch a mode next,
 * and show it last. They share one QPointer held by reference, which turns null when the dialog is
 * destroyed, so a later command simply makes a new one. Adding the project's custom properties is
 * a separate path: it compares names with the skin's variables and creates the new ones through
 * the controller as one undo macro.
 */
#include "skinwindownavigation.h"

#include "dlgskinsearch.h"
#include "editorscrollarea.h"
#include "fhanimationclip.h"
#include "fhasker.h"
#include "fhpanoramanode.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvpanoramaproject.h"
#include "skineditor2.h"
#include "skinmodel2.h"
#include "skintree.h"
#include "skinvariable.h"
#include "skinwindowseams.h"

void SkinWindowNavigation::makeSearchDialog()
{
    if (!m_searchDialog)
        m_searchDialog = new DlgSkinSearch(m_views.skinModel, &m_host.editorWindow(), m_views.skinController);
}

void SkinWindowNavigation::showSearchDialog()
{
    // The dialog must exist here, as the pointer is not checked: callers either make it first or
    // test it themselves.
    m_searchDialog->show();
    m_searchDialog->activateWindow();
    m_searchDialog->raise();
}

void SkinWindowNavigation::openSearchDialog()
{
    // Brings back an existing window with the search it holds. Without one nothing happens, as
    // this command does not make it.
    if (m_searchDialog)
        showSearchDialog();
}

void SkinWindowNavigation::findElements()
{
    // A window kept from earlier may still hold another search, so it is reset; a new one needs no
    // reset.
    if (m_searchDialog)
        m_searchDialog->resetSearch();
    else
        makeSearchDialog();
    // The window is shared with findWarnings, which leaves warnings mode on.
    m_searchDialog->setWarningsMode(false);
    // Without an active element the window still opens, only with no search started from here.
    if (const SkinElementSPtr active = m_views.skinModel->activeElement())
        m_searchDialog->search(0, active->id, true);
    showSearchDialog();
}

void SkinWindowNavigation::findWarnings()
{
    makeSearchDialog();
    m_searchDialog->setWarningsMode(true);
    showSearchDialog();
}

void SkinWindowNavigation::findElementUsage(bool rename)
{
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    if (!active)
        return;
    makeSearchDialog();
    m_searchDialog->search(3, active->id, true);
    if (rename)
        m_searchDialog->setReplaceMode(true);
    showSearchDialog();
}

void SkinWindowNavigation::findElementUsage()
{
    findElementUsage(false);
}

void SkinWindowNavigation::renameElement()
{
    findElementUsage(true);
}

void SkinWindowNavigation::findVariableUsage(QString varName, bool rename)
{
    makeSearchDialog();
    // The caller supplies the name, so no active element is needed, unlike the search for an
    // element's usage.
    m_searchDialog->search(4, varName, true);
    if (rename)
        m_searchDialog->setReplaceMode(true);
    showSearchDialog();
}

void SkinWindowNavigation::findVariableUsage(QString varName)
{
    findVariableUsage(varName, false);
}

void SkinWindowNavigation::revealInCanvas()
{
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    if (!active)
        return;
    // The offset is added before scaling: x 100 with offset 50 at zoom 2 gives 300, while scaling
    // first would give 250.
    const QPoint o = m_views.canvas->canvasOffset();
    const double zoom = m_views.canvas->zoomFactor;
    m_views.canvasScrollArea->ensureVisible(int((active->pixelX() + o.x()) * zoom),
                                             int((active->pixelY() + o.y()) * zoom), 200, 200);
}

void SkinWindowNavigation::revealInTree()
{
    if (const SkinElementSPtr active = m_views.skinModel->activeElement())
        m_views.tree->revealElement(active);
}

void SkinWindowNavigation::addCustomPropertyVariables()
{
    const QSharedPointer<HlvPanoramaProject> project = m_host.project();
    if (!project || !project->masterNode() || !project->masterNode()->config())
        return;
    QStringList names;
    for (const SkinVariable *v : std::as_const(m_views.skinModel->variables))
        names << v->name;
    QList<SkinVariable *> made;
    for (HlvConfigPanoramaCustomProperty *property : project->masterNode()->config()->customProperties()) {
        const QString name = property->variableName();
        // A variable the skin already has under this name keeps its own type and value. The
        // comparison is case-sensitive.
        if (names.contains(name))
            continue;
        auto *v = new SkinVariable;
        v->name = name;
        v->variableType = property->valueType();
        v->description = property->description();
        v->propertyType = property->propertyType();
        v->initValue
            = v->propertyType == 2 ? findVariableInAnimationTracks(project, property) : property->defaultValue();
        made << v;
    }
    // Collecting before creating gives the count for the macro's text and avoids opening a macro
    // with nothing in it.
    if (made.isEmpty())
        return;
    m_views.skinController->slotBeginUndoMacro(made.size() == 1 ? tr("Add Custom Property Variable")
                                                         : tr("Add Custom Property Variables"));
    for (SkinVariable *v : std::as_const(made))
        m_views.skinController->slotCreateVariable(v);
    m_views.skinController->slotEndUndoMacro();
    // This must follow the end of the macro, because QUndoStack refuses setClean while a macro is
    // being composed.
    m_views.undoStack->setClean();
    // Once per user: the message's id names its "do not show again" setting.
    const QString id = QStringLiteral("addskinprops");
    // The variables are already in place by now; the setting only suppresses the message.
    if (FhSettings::value(FhSettingKeys::ignoremessage::message(id)))
        return;
    FhAsker::Request request;
    request.icon = FhAsker::Information;
    request.title = tr("Skin Editor");
    request.text = tr("Custom properties from the project have been added as variables to the skin.");
    request.id = id;
    FhAsker::ask(request);
}
