#include "skinwindowselection.h"

#include "dialogskin2.h"

#include "dialogskinwidgets.h"
#include "dlgskincolors.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinteractivetranslationsgenerator.h"
#include "fhskincontroller.h"
#include "fhsystem.h"
#include "skineditor2.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinproperties.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSet>

void SkinWindowSelection::slotSelectionChanged()
{
    const int n = m_window.skinModel->selectedElements.size();
    const SkinElementSPtr active = m_window.skinModel->activeElement();
    m_window.cutAct->setEnabled(true);
    m_window.copyAct->setEnabled(true);
    m_window.alignMenu->setEnabled(n >= 2);
    m_window.distributeMenu->setEnabled(n >= 3);
    m_window.centerMenu->setEnabled(n >= 1);
    m_window.centerMenu->setTitle(n == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"));
    m_window.matchSizeMenu->setEnabled(n >= 2);
    m_window.componentSelectionAct->setEnabled(n >= 1);
    m_window.expandAct->setEnabled(n == 1 && active
                          && (dynamic_cast<SkinElementScrollarea *>(active.data())
                              || dynamic_cast<SkinElementCloner *>(active.data())));
    m_window.showActionsAct->setEnabled(n == 1);
    m_window.showModifiersAct->setEnabled(n == 1);
    for (QAction *a : {m_window.lockAct, m_window.hideAct, m_window.revealCanvasAct, m_window.revealTreeAct,
                       m_window.findElementUsageAct, m_window.renameElementAct})
        a->setEnabled(n >= 1);
    m_window.slotUpdateActionTexts();
}

void SkinWindowSelection::deselect()
{
    m_window.skinModel->selectedElements.clear();
    m_window.skinModel->setActiveElement(SkinElementSPtr());
    m_window.skinModel->selectedSound = nullptr;
    emit m_window.skinModel->changed();
    slotSelectionChanged();
}

void SkinWindowSelection::selectAll()
{
    // Breadth first from the root: every depth, hidden and locked too. The
    // list is filled in one go and the views told once: one notice per
    // element made Ctrl+A on a large skin take minutes.
    QSet<SkinElement *> selected;
    for (const SkinElementSPtr &e : std::as_const(m_window.skinModel->selectedElements))
        selected.insert(e.data());
    QList<SkinElementSPtr> queue{m_window.skinModel->root};
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const SkinElementSPtr e = queue.at(next);
        if (!e)
            continue;
        if (e != m_window.skinModel->root && !selected.contains(e.data())) {
            selected.insert(e.data());
            m_window.skinModel->selectedElements.append(e);
        }
        queue << e->children;
    }
    if (!m_window.skinModel->activeElement() && !m_window.skinModel->selectedElements.isEmpty())
        m_window.skinModel->setActiveElement(m_window.skinModel->selectedElements.first());
    m_window.skinModel->updateContentBounds();
    emit m_window.skinModel->changed();
    slotSelectionChanged();
}

void SkinWindowSelection::hideElements()
{
    const SkinElementSPtr active = m_window.skinModel->activeElement();
    if (!active)
        return;
    // guiHide is the inverse of "shown in the canvas".
    const bool visible = !active->guiHide;
    for (const SkinElementSPtr &e : std::as_const(m_window.skinModel->selectedElements))
        e->guiHide = visible;
    m_window.skinModel->updateContentBounds();
    emit m_window.skinModel->changed();
    emit m_window.skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

void SkinWindowSelection::lockElements()
{
    const SkinElementSPtr active = m_window.skinModel->activeElement();
    if (!active)
        return;
    const bool locked = active->guiLock;
    for (const SkinElementSPtr &e : std::as_const(m_window.skinModel->selectedElements))
        e->guiLock = !locked;
    m_window.skinModel->updateContentBounds();
    emit m_window.skinModel->changed();
    emit m_window.skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

void SkinWindowSelection::expandElement()
{
    const SkinElementSPtr active = m_window.skinModel->activeElement();
    if (!active)
        return;
    m_window.skinModel->setOpenedContainer(active);
    deselect();
}

// ---- arranging ------------------------------------------------------------

void SkinWindowSelection::slotAlignElements(const QObject *from)
{
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == m_window.alignTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == m_window.alignVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == m_window.alignBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == m_window.alignHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == m_window.alignRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != m_window.alignLeftAct)
        return;
    m_window.skinController->slotAlignElements(pos);
}

void SkinWindowSelection::slotDistributeElements(const QObject *from)
{
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == m_window.distTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == m_window.distVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == m_window.distBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == m_window.distHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == m_window.distRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != m_window.distLeftAct)
        return;
    m_window.skinController->slotDistributeElements(pos);
}

int SkinWindowSelection::getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
{
    if (!action || !e)
        return 0;
    const auto is = [action](const QAction *align, const QAction *distribute) {
        return action == align || action == distribute;
    };
    const double x = e->pixelX();
    const double y = e->pixelY();
    if (is(m_window.alignLeftAct, m_window.distLeftAct))
        return int(x);
    if (is(m_window.alignHorCenterAct, m_window.distHorCenterAct))
        return int(x + e->pixelWidth() * 0.5);
    if (is(m_window.alignRightAct, m_window.distRightAct))
        return int(x + e->pixelWidth());
    if (is(m_window.alignTopAct, m_window.distTopAct))
        return int(y);
    if (is(m_window.alignVertCenterAct, m_window.distVertCenterAct))
        return int(y + e->pixelHeight() * 0.5);
    if (is(m_window.alignBottomAct, m_window.distBottomAct))
        return int(y + e->pixelHeight());
    return 0;
}

void SkinWindowSelection::slotCenterElements(const QObject *from)
{
    m_window.skinController->slotCenterElements(from == m_window.centerHorAct, from == m_window.centerVertAct);
}

void SkinWindowSelection::slotMatchSize(const QObject *from)
{
    m_window.skinController->slotMatchSizes(from == m_window.matchWidthAct || from == m_window.matchBothAct,
                                   from == m_window.matchHeightAct || from == m_window.matchBothAct);
}
