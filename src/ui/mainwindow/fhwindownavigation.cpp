// The project window's commands on the current node, the editor view and
// the panel with the keyboard focus: next and previous node, default and
// fly-in views, select all and deselect, the master node, automatic
// linking and map modes.

#include "fhwindownavigation.h"

#include "dlgpanomainwindow.h"
#include "fhnodelistedits.h"

#include "fhdockcalls.h"
#include "propertiespanel.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhgeometry.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideopanoramaqt6.h"
#include "fhviewingparameters.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

// Asks the window for its own focus widget, not the application's, so the answer concerns this
// window. The dock itself and whatever lies inside it count; a name without a dock gives false.
bool FhWindowNavigation::dockHasFocus(const QString &name) const
{
    FhDockWidget *d = m_window.dock(name);
    QWidget *focused = m_window.focusWidget();
    if (!d || !focused)
        return false;
    return focused == d || d->isAncestorOf(focused);
}

// ---- node navigation --------------------------------------------------------------

void FhWindowNavigation::nextPano()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    // A guarded pointer, because changing the node may rebuild panels and destroy the widget that
    // had the focus. It turns null then, which is why it is tested again before the focus is given
    // back.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int i = p->indexOfNode(p->currentNode());
    const int n = p->nodeCount();
    // The floor plan keeps the focus while stepping. Elsewhere it is taken away before the node
    // changes: a line edit reports its editing as finished when it loses the focus, so an open
    // entry is closed while its own node is still current.
    const bool takeFocus = focused && !dockHasFocus(QStringLiteral("floorplan"));
    if (takeFocus)
        focused->clearFocus();
    // Wraps from the last node to the first: with 5 nodes, index 4 goes to 0 and index 1 to 2. A
    // current node that is not found has index -1 and leads to 0 as well.
    p->setCurrentNodeIndex(i >= n - 1 ? 0 : i + 1);
    p->setActivePanoramaElement(nullptr, true);
    if (auto *browser = m_window.dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        browser->ensureNodeVisible(p->currentNode());
    if (takeFocus && focused)
        focused->setFocus(Qt::MouseFocusReason);
}

void FhWindowNavigation::previousPano()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    QPointer<QWidget> focused = QApplication::focusWidget();
    int i = p->indexOfNode(p->currentNode());
    // Wraps from the first node to the last: with 5 nodes, index 0 becomes 5 here and 4 below. An
    // index of -1 takes the same way, while index 3 simply leads to 2.
    if (i <= 0)
        i = p->nodeCount();
    if (focused)
        focused->clearFocus();
    p->setCurrentNodeIndex(i - 1);
    p->setActivePanoramaElement(nullptr, true);
    if (auto *browser = m_window.dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        browser->ensureNodeVisible(p->currentNode());
    if (focused)
        focused->setFocus(Qt::NoFocusReason);
}

// Shows the node's stored start view in the editor without changing the node. Does nothing if the
// node has no viewing parameters.
void FhWindowNavigation::goToDefaultView()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaViewingparameter *view = node && node->config() ? node->config()->viewingparameter() : nullptr;
    if (!view)
        return;
    // A stored projection of 0 or less names none, so the rectilinear one is taken.
    int projection = view->projection();
    if (projection <= 0)
        projection = ProjectionRectilinear;
    p->setCurrentProjection(projection, false);
    // A part missing from the configuration gets a fixed value: field of view 100, tilt 0, pan 0.
    const double fov = view->fov() ? view->fov()->start() : 100.0;
    const double tilt = view->tilt() ? view->tilt()->start() : 0.0;
    const double pan = view->pan() ? view->pan()->start() : 0.0;
    p->setCurrentView(pan, tilt, fov);
}

// The reverse of goToDefaultView: what the editor view shows now becomes the node's start view.
// The change goes through the controller under a name of its own.
void FhWindowNavigation::setDefaultView()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->config() || !m_window.dockViewer())
        return;
    auto *value = new FhViewingParameters;
    // Filled from the stored configuration first; the projection and the three start values are
    // then overwritten from the view, so the other values read here go on unchanged.
    value->readFromConfig(node->config()->viewingparameter());
    value->projection = p->currentProjection() == 0 ? int(ProjectionRectilinear) : p->currentProjection();
    // The pan of a flat panorama is taken as it is; for the others it is an angle and is
    // normalized first.
    value->panStart = m_window.dockViewer()->isFlatPanorama() ? m_window.dockViewer()->pan()
                                                              : normalizePan(m_window.dockViewer()->pan());
    value->tiltStart = m_window.dockViewer()->tilt();
    value->fovStart = m_window.dockViewer()->fov();
    m_window.dockController()->slotModifyViewingParameters(node, value, ViewingDefaultView,
                                                           DlgPanoMainWindow::tr("Modify Default View"));
}

// Stores no view itself: it goes to the start node, if the project has one, and brings up the
// panel for the viewing parameters there.
void FhWindowNavigation::setFlyInView()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    if (const FhPanoramaNodeSPtr start = p->startNode())
        p->setCurrentNode(start);
    // Opened first, so that the dock can be found by the call below.
    m_window.openProperties();
    if (auto *properties = m_window.dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        properties->showPanel(PropertiesPanelViewingParameters);
}

// Asks the list view, the animation and the floor plan in turn. The one with the focus takes the
// command for itself, and the project's nodes are not touched then. If none of them has it, the
// nodes are selected.
void FhWindowNavigation::selectAll()
{
    if (dockHasFocus(QStringLiteral("listview"))) {
        if (auto *d = m_window.dockCalls<FhListViewDockCalls>(QStringLiteral("listview")))
            d->selectAll();
        return;
    }
    if (dockHasFocus(QStringLiteral("animation"))) {
        if (FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
            animation->selectAllKeyframes();
        return;
    }
    if (dockHasFocus(QStringLiteral("floorplan"))) {
        if (FhMapDockCalls *map = m_window.dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->selectAllNodes();
        return;
    }
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    // Nodes the filter hides are passed over and keep the selection state they had. Without a
    // filter the whole list is selected.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (!p->filter() || p->filter()->acceptsNode(node))
            node->setSelected(true);
    // Sent once after the loop, when the selection is complete.
    emit p->nodeSelectionChanged();
}

// Here the floor plan has no branch of its own: with the focus there, the project's nodes are
// deselected, as they are in the editor view.
void FhWindowNavigation::deselect()
{
    if (dockHasFocus(QStringLiteral("animation"))) {
        if (FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
            animation->deselectKeyframes();
        return;
    }
    if (dockHasFocus(QStringLiteral("listview"))) {
        if (auto *d = m_window.dockCalls<FhListViewDockCalls>(QStringLiteral("listview")))
            d->deselect();
        return;
    }
    if (const HlvPanoramaProjectSPtr p = m_window.project())
        p->deselectAllNodes();
}

// Brings the user data panel to the front before the controller starts the edit of the master
// node.
void FhWindowNavigation::slotEditMasterNode()
{
    m_window.openProperties();
    if (auto *properties = m_window.dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        properties->showPanel(PropertiesPanelUserdata);
    m_window.dockController()->nodeListEdits().slotEditMasterNode();
}

void FhWindowNavigation::slotLinkNodesSequential()
{
    // This and the three linking commands after it differ just in the controller's method; each
    // hands over the window's progress.
    m_window.dockController()->slotLinkNodesSequential(m_status.progress);
}
void FhWindowNavigation::slotLinkNodesSpanningTree()
{
    m_window.dockController()->slotLinkNodesSpanningTree(m_status.progress);
}
void FhWindowNavigation::slotLinkNodesFromCurrent()
{
    m_window.dockController()->slotLinkNodesFromCurrent(m_status.progress);
}
void FhWindowNavigation::slotLinkNodesComplete()
{
    m_window.dockController()->slotLinkNodesComplete(m_status.progress);
}
void FhWindowNavigation::slotRemoveLinks() { m_window.dockController()->slotRemoveLinks(); }

namespace {
// Shared by the four map commands, which pass the mode as a pointer to a member function. The
// floor plan is opened first, since a mode can be set only on a dock that exists. A dock without
// the map interface is still raised and flashed.
void mapMode(DlgPanoMainWindow &w, void (FhMapDockCalls::*mode)())
{
    w.openFloorplan();
    if (FhDockWidget *plan = w.dock(QStringLiteral("floorplan"))) {
        if (auto *map = dynamic_cast<FhMapDockCalls *>(plan))
            (map->*mode)();
        plan->raiseAndFlash();
    }
}
} // namespace

void FhWindowNavigation::slotMapMeasureMode() { mapMode(m_window, &FhMapDockCalls::setMapMeasureMode); }
void FhWindowNavigation::slotMapGeolocateMode() { mapMode(m_window, &FhMapDockCalls::setMapGeolocateMode); }
void FhWindowNavigation::slotMapLimitsMode() { mapMode(m_window, &FhMapDockCalls::setMapLimitsMode); }
void FhWindowNavigation::slotMapPickPlaceMode() { mapMode(m_window, &FhMapDockCalls::setMapPickPlaceMode); }

void FhWindowNavigation::slotFlashStreetviewPanel()
{
    if (!m_window.dock(QStringLiteral("streetview")))
        m_window.openStreetView();
    // Looked up again, because opening may have made the dock just now; if there is still none,
    // nothing is flashed.
    if (FhDockWidget *street = m_window.dock(QStringLiteral("streetview")))
        street->raiseAndFlash();
}

// Does not open the panel: without a Street View dock there is nothing to transfer from, and the
// call ends quietly.
void FhWindowNavigation::transferStreetviewShareLinks()
{
    if (auto *streetView = m_window.dockCalls<FhStreetViewDockCalls>(QStringLiteral("streetview")))
        streetView->transferShareLinksToProject();
}
