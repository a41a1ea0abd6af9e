/*
 * Decides which commands the selection allows and carries out those that act on it as a whole.
 * Selecting, hiding and locking change the shared model directly, emit its changed signal once at
 * the end and then call slotSelectionChanged, so that the commands match the new state. Arranging
 * is left to the skin controller: the methods here only turn the action that asked, compared by
 * pointer, into a position or a pair of flags.
 */
#include "skinwindowselection.h"

#include "dialogskinwidgets.h"
#include "dlgskincolors.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinteractivetranslationsgenerator.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "fhsystem.h"
#include "skineditor2.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinmodel2.h"
#include "skinproperties.h"
#include "skinwindowseams.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSet>

void SkinWindowSelection::slotSelectionChanged()
{
    const int n = m_views.skinModel->selectedElements.size();
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    m_commands.cutAct->setEnabled(true);
    m_commands.copyAct->setEnabled(true);
    // With two elements selected, aligning and matching sizes are available, but distributing
    // starts at three.
    m_commands.alignMenu->setEnabled(n >= 2);
    m_commands.distributeMenu->setEnabled(n >= 3);
    m_commands.centerMenu->setEnabled(n >= 1);
    m_commands.centerMenu->setTitle(n == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"));
    m_commands.matchSizeMenu->setEnabled(n >= 2);
    m_commands.componentSelectionAct->setEnabled(n >= 1);
    // Only a single scroll area or cloner can be expanded. The active element is checked as well,
    // because a count of one does not prove that it is set.
    m_commands.expandAct->setEnabled(n == 1 && active
                          && (dynamic_cast<SkinElementScrollarea *>(active.data())
                              || dynamic_cast<SkinElementCloner *>(active.data())));
    m_commands.showActionsAct->setEnabled(n == 1);
    m_commands.showModifiersAct->setEnabled(n == 1);
    for (QAction *a : {m_commands.lockAct, m_commands.hideAct, m_commands.revealCanvasAct, m_commands.revealTreeAct,
                       m_commands.findElementUsageAct, m_commands.renameElementAct})
        a->setEnabled(n >= 1);
    m_host.slotUpdateActionTexts();
}

void SkinWindowSelection::deselect()
{
    // The list, the active element and the sound are stored separately, so all three are cleared
    // before the signal goes out. Clearing the list alone would leave commands such as
    // findElementUsage working on an element that is no longer selected.
    m_views.skinModel->selectedElements.clear();
    m_views.skinModel->setActiveElement(SkinElementSPtr());
    m_views.skinModel->selectedSound = nullptr;
    emit m_views.skinModel->changed();
    slotSelectionChanged();
}

void SkinWindowSelection::selectAll()
{
    // Breadth first from the root: every depth, hidden and locked too. The
    // list is filled in one go and the views told once: one notice per
    // element made Ctrl+A on a large skin take minutes.
    QSet<SkinElement *> selected;
    // What is already selected keeps its place in the list. The set answers "is it selected"
    // without scanning that list for each element.
    for (const SkinElementSPtr &e : std::as_const(m_views.skinModel->selectedElements))
        selected.insert(e.data());
    QList<SkinElementSPtr> queue{m_views.skinModel->root};
    // The queue grows while it is walked, so the loop goes by index and reads the size again on
    // each pass; appending could invalidate iterators. A root with children A and B, where A holds
    // C, is visited as root, A, B, C.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const SkinElementSPtr e = queue.at(next);
        if (!e)
            continue;
        // The root is walked for its children but is not added to the selection itself.
        if (e != m_views.skinModel->root && !selected.contains(e.data())) {
            selected.insert(e.data());
            m_views.skinModel->selectedElements.append(e);
        }
        queue << e->children;
    }
    // An active element that is already set stays active; otherwise the first in the list takes
    // the role, since several commands return early without one.
    if (!m_views.skinModel->activeElement() && !m_views.skinModel->selectedElements.isEmpty())
        m_views.skinModel->setActiveElement(m_views.skinModel->selectedElements.first());
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
    slotSelectionChanged();
}

void SkinWindowSelection::hideElements()
{
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    if (!active)
        return;
    // guiHide is the inverse of "shown in the canvas".
    const bool visible = !active->guiHide;
    // The active element decides for the whole selection, so a mixed one ends up uniform. If the
    // active element is shown, guiHide becomes true for all selected elements, including those
    // already hidden; if it is hidden, all are shown.
    for (const SkinElementSPtr &e : std::as_const(m_views.skinModel->selectedElements))
        e->guiHide = visible;
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
    emit m_views.skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

void SkinWindowSelection::lockElements()
{
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    if (!active)
        return;
    // Read once before the loop, which may change the active element's own flag. As with hiding,
    // its state decides for all: if it is locked, the whole selection is unlocked.
    const bool locked = active->guiLock;
    for (const SkinElementSPtr &e : std::as_const(m_views.skinModel->selectedElements))
        e->guiLock = !locked;
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
    emit m_views.skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

void SkinWindowSelection::expandElement()
{
    const SkinElementSPtr active = m_views.skinModel->activeElement();
    if (!active)
        return;
    // The container is opened while it is still known as the active element; deselect() then
    // clears the selection, which held the container itself.
    m_views.skinModel->setOpenedContainer(active);
    deselect();
}

// ---- arranging ------------------------------------------------------------

void SkinWindowSelection::slotAlignElements(const QObject *from)
{
    // The starting value stands for the left action. The last branch turns away any other sender,
    // which would otherwise align to the left by default.
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == m_commands.alignTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == m_commands.alignVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == m_commands.alignBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == m_commands.alignHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == m_commands.alignRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != m_commands.alignLeftAct)
        return;
    m_views.skinController->slotAlignElements(pos);
}

void SkinWindowSelection::slotDistributeElements(const QObject *from)
{
    // Accepts the distribute actions only; an align action passed here returns without effect.
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == m_commands.distTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == m_commands.distVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == m_commands.distBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == m_commands.distHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == m_commands.distRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != m_commands.distLeftAct)
        return;
    m_views.skinController->slotDistributeElements(pos);
}

int SkinWindowSelection::getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
{
    // Zero also stands for "no action, no element or an unknown action", so the result alone does
    // not tell these from a real coordinate of 0.
    if (!action || !e)
        return 0;
    // Aligning and distributing to the same edge or centre use the same coordinate, so one test
    // covers both actions.
    const auto is = [action](const QAction *align, const QAction *distribute) {
        return action == align || action == distribute;
    };
    const double x = e->pixelX();
    const double y = e->pixelY();
    if (is(m_commands.alignLeftAct, m_commands.distLeftAct))
        return int(x);
    // The fraction is dropped after the sum, not before: x 10.5 and width 25 give 23 for the
    // centre and 35 for the right edge.
    if (is(m_commands.alignHorCenterAct, m_commands.distHorCenterAct))
        return int(x + e->pixelWidth() * 0.5);
    if (is(m_commands.alignRightAct, m_commands.distRightAct))
        return int(x + e->pixelWidth());
    if (is(m_commands.alignTopAct, m_commands.distTopAct))
        return int(y);
    if (is(m_commands.alignVertCenterAct, m_commands.distVertCenterAct))
        return int(y + e->pixelHeight() * 0.5);
    if (is(m_commands.alignBottomAct, m_commands.distBottomAct))
        return int(y + e->pixelHeight());
    return 0;
}

void SkinWindowSelection::slotCenterElements(const QObject *from)
{
    // Each flag is true for its own action only, so any other sender passes false for both.
    m_views.skinController->slotCenterElements(from == m_commands.centerHorAct, from == m_commands.centerVertAct);
}

void SkinWindowSelection::slotMatchSize(const QObject *from)
{
    // The "both" action sets the two flags together; the width action alone gives true and false.
    m_views.skinController->slotMatchSizes(from == m_commands.matchWidthAct || from == m_commands.matchBothAct,
                                   from == m_commands.matchHeightAct || from == m_commands.matchBothAct);
}
