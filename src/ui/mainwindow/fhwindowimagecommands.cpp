// The project window's commands on node images: loading every node's image
// with progress, loading and reloading the current one, and the changed-input
// list worked off one node per tick.

#include "fhwindowimagecommands.h"

#include "dlgpanomainwindow.h"
#include "fhdockcalls.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "fhprogressstatusbar.h"
#include "hlvpanorama.h"

// Returns what the loader answers, or 0 without a project. The progress is begun and stopped
// around the load, and the labels are refreshed after it.
int FhWindowImageCommands::loadProjectImages(bool loadQtvrInfo)
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return 0;
    m_status.progress->setLabel(DlgPanoMainWindow::tr("Load images"));
    m_status.progress->begin(true);
    const int result = FhNodeImageLoader::loadNodeImages(*p, loadQtvrInfo, m_status.progress);
    m_status.progress->stop();
    m_window.updateLabels();
    return result;
}

// Loads the picture and refreshes the labels but leaves the editor view alone;
// slotInputImageChanged does the view's part after it.
void FhWindowImageCommands::loadCurrentNodeImage(bool flag)
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    m_status.progress->setLabel(DlgPanoMainWindow::tr("Load image"));
    FhNodeImageLoader::loadImage(*node, flag, m_status.progress, false);
    m_window.updateLabels();
}

void FhWindowImageCommands::reloadImage()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    // The view lets go of the panorama before the loader works on the node, and is given the
    // node's panorama again once the loader is back.
    m_window.dockViewer()->setupPanorama(QSharedPointer<HlvPanorama>());
    FhNodeImageLoader::loadImage(*node, false, m_status.progress, false);
    m_window.dockViewer()->setupPanorama(node->panorama());
    // The picture read again may have another size: the Overview counts anew.
    p->emitTourPixelsChanged();
    if (auto *d = m_window.dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
}

// Goes through the loader's project-wide call for one node, and touches neither the view nor the
// labels.
void FhWindowImageCommands::updateImage()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (p && p->currentNode())
        FhNodeImageLoader::loadNodeImage(*p, p->currentNode(), true);
}

void FhWindowImageCommands::slotInputImageChanged()
{
    // The load comes first, so that the view is refreshed from the node's new input and not from
    // the old one.
    loadCurrentNodeImage(false);
    if (m_window.dockViewer()) {
        m_window.dockViewer()->currentNodeChanged();
        m_window.dockViewer()->updateViewer();
    }
}

void FhWindowImageCommands::slotNodeInputReplaced(FhPanoramaNodeSPtr node)
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    // A node that is not the current one needs no refresh of the view. The test for null keeps a
    // missing node from matching a missing current node.
    if (p && node && node == p->currentNode())
        slotInputImageChanged();
}

// Handles one entry of the project's list per call, so a long list is spread over many ticks and
// the window can respond in between.
void FhWindowImageCommands::reloadStep()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    QStringList ids = p->changedInputNodeIds();
    if (ids.isEmpty())
        return;
    const QString id = ids.takeFirst();
    // The list is written back without its first id: from a, b, c the id a is taken and b, c are
    // added again. This is done before the load, so an id that is unknown or whose picture fails
    // to load is not tried again at the next tick.
    p->clearChangedInputNodeIds();
    for (const QString &rest : std::as_const(ids))
        p->addChangedInputNodeId(rest);
    // The master node is no entry of the list; an unknown id only drops out.
    const FhPanoramaNodeSPtr node = id.isEmpty() ? FhPanoramaNodeSPtr() : p->nodeById(id);
    if (!node || node == p->masterNode())
        return;
    // The view is emptied and filled again just for the current node; for another node the picture
    // is read without touching it.
    if (node == p->currentNode())
        m_window.dockViewer()->setupPanorama(QSharedPointer<HlvPanorama>());
    FhNodeImageLoader::loadImage(*node, false, m_status.progress, false);
    p->emitTourPixelsChanged();
    if (node == p->currentNode()) {
        m_window.dockViewer()->setupPanorama(node->panorama());
        if (auto *d = m_window.dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
            d->updateValues();
        if (auto *d = m_window.dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
            d->updateValues();
    }
}
