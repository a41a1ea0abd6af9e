/*
 * Turns a strategy into pairs of nodes and each pair into up to two link hotspots, which leave as
 * signals. The public entries end in run(), which picks and checks the nodes, suspends connection
 * counting and hands a Run to one strategy method. That method calls step() once per outer round
 * and passes candidates to createLinkHotspot(), which skips links already in the run's set and
 * sends the others through emitHotspot(). The first hotspot opens the undo macro and run() closes
 * it, so a strategy may return early without cleaning up.
 */
#include "fhautomaticlinking.h"

#include "fhasker.h"
#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPoint>
#include <cmath>

namespace {
const int EventInterval = 10;
// No geographic distance reaches it; floor plan nodes this far apart start
// a tree of their own.
const double NoPartnerKey = 10000.0;
// Nine nodes make at most 9 * 8 = 72 hotspots and are linked without asking; ten make up to 90 and
// bring up the question.
const int MaxQuietCompleteNodes = 9;

HlvConfigPanoramaFloorplanCoordinates *placement(const FhPanoramaNodeSPtr &node, const QString &floorplanId)
{
    HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
    return userdata ? userdata->floorplanCoordinates(floorplanId) : nullptr;
}

QPoint floorplanPoint(const FhPanoramaNodeSPtr &node, const QString &floorplanId)
{
    const HlvConfigPanoramaFloorplanCoordinates *c = placement(node, floorplanId);
    return c ? QPoint(c->x(), c->y()) : QPoint();
}

double defaultFov(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanoramaViewingparameter *vp = FhCommandSupport::viewingParameterView(node);
    // A node without viewing parameters counts as having a field of view of 100.
    return vp ? vp->fov()->start() : 100.0;
}

QString number(double value)
{
    // Six significant digits, with a point as decimal sign in every locale: 123.456789 becomes
    // 123.457.
    return QString::number(value, 'g', 6);
}

// On a floor plan z stays 0, which leaves the plane distance. For geographic nodes this is the
// chord through a unit sphere, at most 2, which ranks pairs in the same order as the distance
// along the surface.
double distance(const FhAutomaticLinking::LinkCandidate &a, const FhAutomaticLinking::LinkCandidate &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

// State of one run, shared by reference with the strategy methods. The strong project reference
// keeps the project alive while step() processes events, and the set of existing links grows with
// each hotspot sent.
struct FhAutomaticLinking::Run
{
    Strategy strategy = Sequential;
    HlvPanoramaProjectSPtr project;
    FhProgressSPtr progress;
    FhPanoramaNodeList nodes;
    bool onFloorplan = false;
    QString floorplanId;
    LinkSet existing;
    bool canceled = false;
};

FhAutomaticLinking::FhAutomaticLinking(HlvPanoramaProjectSPtr project)
    : m_project(project)
{
}

FhAutomaticLinking::~FhAutomaticLinking() = default;

void FhAutomaticLinking::linkNodesSequential(FhProgressSPtr progress, FhPanoProjectController *, bool onFloorplan,
                                             const QString &floorplanId)
{
    run(Sequential, progress, onFloorplan, floorplanId);
}

void FhAutomaticLinking::linkNodesClosest(FhProgressSPtr progress, FhPanoProjectController *, bool onFloorplan,
                                          const QString &floorplanId)
{
    run(Closest, progress, onFloorplan, floorplanId);
}

void FhAutomaticLinking::linkNodesFromCurrent(FhProgressSPtr progress, FhPanoProjectController *, bool onFloorplan,
                                              const QString &floorplanId)
{
    run(FromCurrent, progress, onFloorplan, floorplanId);
}

void FhAutomaticLinking::linkNodesComplete(FhProgressSPtr progress, FhPanoProjectController *, bool onFloorplan,
                                           const QString &floorplanId)
{
    run(Complete, progress, onFloorplan, floorplanId);
}

void FhAutomaticLinking::run(Strategy strategy, FhProgressSPtr progress, bool onFloorplan, const QString &floorplanId)
{
    Run r;
    r.strategy = strategy;
    r.project = m_project.toStrongRef();
    if (!r.project)
        return;
    r.progress = progress;
    r.onFloorplan = onFloorplan;
    r.floorplanId = floorplanId;
    r.existing = collectExistingLinks(r.project);
    const FhPanoramaNodeList selected = r.project->selectedNodes();
    // A selection counts only from two nodes on; with none or one selected, the whole tour is
    // linked.
    r.nodes = selected.size() >= 2 ? selected : r.project->allNodes();
    if (r.nodes.size() <= 1)
        return;
    if (strategy == FromCurrent && !r.project->currentNode())
        return;
    if (strategy == Complete && r.nodes.size() > MaxQuietCompleteNodes) {
        const FhAsker::Button answer = FhAsker::question(
            tr("Warning"), tr("Complete Linking links each node to all other nodes in the tour which results in many "
                              "hotspots in each node in the tour.\nDo you want to continue?"));
        if (answer != FhAsker::Yes)
            return;
    }

    // Connections are counted once at the end instead of after every hotspot.
    const bool wasIgnoring = r.project->ignoreConnectionUpdates;
    // Set after the early returns above: from here on every path must reach the restore at the
    // end, so don't return in between.
    r.project->ignoreConnectionUpdates = true;

    bool passed;
    // Nodes without a place on the plan are dropped here, so the strategies needn't test their
    // list for it. Nodes without a geographic location stay in the list, and each strategy has to
    // pass over them itself.
    if (onFloorplan) {
        FhPanoramaNodeList placed;
        for (const FhPanoramaNodeSPtr &node : std::as_const(r.nodes)) {
            if (placement(node, floorplanId))
                placed.append(node);
        }
        r.nodes = placed;
        passed = checkFloorplanNodes(r.project, r.nodes);
    } else {
        passed = checkGeoNodes(r.nodes);
    }

    if (passed) {
        // Indexed by strategy, so the order must match the enum. QT_TR_NOOP only marks the texts;
        // tr() translates the chosen one.
        static const char *const macroTexts[] = {
            QT_TR_NOOP("Automatic Linking Sequential"), QT_TR_NOOP("Automatic Linking Closest Node"),
            QT_TR_NOOP("Automatic Linking From Current Node"), QT_TR_NOOP("Automatic Linking Complete")};
        m_macroText = tr(macroTexts[strategy]);
        m_macroOpen = false;
        if (progress) {
            int maximum = r.project->nodeCount();
            // linkClosest() steps only for nodes it can place, while the other strategies also
            // step for nodes they skip. The sum below reads as (onFloorplan || located) ? 1 : 0.
            if (strategy == Closest) {
                maximum = 0;
                for (const FhPanoramaNodeSPtr &node : std::as_const(r.nodes))
                    maximum += onFloorplan || node->hasGeoLocation() ? 1 : 0;
            }
            progress->setLabel(tr("Automatic linking"));
            progress->setMaximum(maximum);
            progress->setValue(0);
            progress->start();
        }
        switch (strategy) {
        case Sequential: linkSequential(r); break;
        case Closest: linkClosest(r); break;
        case FromCurrent: linkFromCurrent(r); break;
        case Complete: linkComplete(r); break;
        }
        // Open only if a hotspot was sent. A canceled run passes here too, which keeps begin and
        // end paired.
        if (m_macroOpen) {
            m_macroOpen = false;
            emit endUndoMacro();
        }
        if (progress)
            progress->stop();
    }

    r.project->ignoreConnectionUpdates = wasIgnoring;
    r.project->updateConnections();
}

bool FhAutomaticLinking::step(Run &run)
{
    if (run.progress) {
        run.progress->increment();
        if (run.progress->isCanceled()) {
            run.canceled = true;
            return false;
        }
    }
    // The tenth call brings the counter from 10 to 0, resets it and processes events. A run of
    // four steps leaves 6 for the next run of the same strategy.
    int &counter = m_eventCounters[run.strategy];
    if (--counter <= 0) {
        counter = EventInterval;
        // Repaints and timers only: no user edit may land inside the open macro.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

// Covers all nodes of the project, not just those to be linked. The pair is ordered, so A to B and
// B to A are separate entries; a url of {n5} on node n1 gives (n1, n5).
FhAutomaticLinking::LinkSet FhAutomaticLinking::collectExistingLinks(const HlvPanoramaProjectSPtr &project) const
{
    LinkSet links;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        const QString source = node->nodeId();
        for (const FhPanoramaElement *element : node->elements()) {
            const auto *hotspot = qobject_cast<const FhPanoramaElementHotspot *>(element);
            if (!hotspot)
                continue;
            // A node link's url is the target id in braces.
            const QString url = hotspot->url();
            links.insert({source, url.size() >= 2 ? url.mid(1, url.size() - 2) : QString()});
        }
    }
    return links;
}

bool FhAutomaticLinking::checkFloorplanNodes(const HlvPanoramaProjectSPtr &project,
                                             const FhPanoramaNodeList &nodes) const
{
    if (nodes.size() > 1)
        return true;
    // Fewer than two selected nodes means that run() took the whole tour, so the warning speaks of
    // the plan alone and not of the selection.
    if (project->selectedNodeCount() < 2)
        FhAsker::warning(tr("Warning"),
                         tr("There must be more than one node on the current floor plan for automatic linking to "
                            "work!"));
    else
        FhAsker::warning(tr("Warning"), tr("More than one of the currently selected nodes must be on the current "
                                           "floor plan for automatic linking to work!"));
    return false;
}

bool FhAutomaticLinking::checkGeoNodes(const FhPanoramaNodeList &nodes) const
{
    int located = 0;
    for (const FhPanoramaNodeSPtr &node : nodes)
        located += node->hasGeoLocation() ? 1 : 0;
    // A single located node has no partner, so the run is refused. With 3 of 5 located the user
    // decides, and any answer but Yes ends the run like a failed check.
    if (located <= 1) {
        FhAsker::warning(tr("Warning"), tr("Your tour nodes need GPS data for automatic linking to work!"));
        return false;
    }
    if (located < nodes.size()) {
        return FhAsker::question(tr("Warning"),
                                 tr("Some of the nodes have no GPS data assigned and cannot be linked.\nProceed?"))
               == FhAsker::Yes;
    }
    return true;
}

FhAutomaticLinking::LinkCandidate FhAutomaticLinking::candidateFor(const FhPanoramaNodeSPtr &node, bool onFloorplan,
                                                                   const QString &floorplanId) const
{
    LinkCandidate c;
    c.node = node;
    if (onFloorplan) {
        const QPoint p = floorplanPoint(node, floorplanId);
        c.x = p.x();
        c.y = p.y();
    } else {
        // Latitude and longitude become a point on the unit sphere, so nodes on both sides of the
        // 180 degree meridian come out as neighbours. Latitude 0 with longitude 0 gives (0, 0,
        // -1), with longitude 90 it gives (-1, 0, 0). Missing or non-numeric text counts as 0
        // degrees.
        HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
        const double lat = userdata ? userdata->latitude().toDouble() * M_PI / 180.0 : 0.0;
        const double lon = userdata ? userdata->longitude().toDouble() * M_PI / 180.0 : 0.0;
        c.x = -std::sin(lon) * std::cos(lat);
        c.y = std::sin(lat);
        c.z = -std::cos(lon) * std::cos(lat);
    }
    return c;
}

// The north offset acts on floor plans only; geographic bearings ignore it. Callers add the node's
// own north to turn the result into a pan.
double FhAutomaticLinking::direction(const FhPanoramaNodeSPtr &from, const FhPanoramaNodeSPtr &to, bool onFloorplan,
                                     const QString &floorplanId, double northOffset) const
{
    if (onFloorplan)
        return angleBetweenPoints(floorplanPoint(from, floorplanId), floorplanPoint(to, floorplanId), northOffset);
    return nodeBearing(from, to);
}

void FhAutomaticLinking::emitHotspot(const FhPanoramaNodeSPtr &source, const FhPanoramaNodeSPtr &target, double pan,
                                     const QString &arrival)
{
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setId(source->uniqueElementName(PanoramaElementPointHotspot));
    hotspot->setPan(pan);
    hotspot->setTilt(0.0);
    // Needs a location at both ends, also when the run works on a floor plan.
    hotspot->setAutoPlace(source->hasGeoLocation() && target->hasGeoLocation());
    hotspot->setTitle(QStringLiteral("$(ut)"));
    hotspot->setLinkType(HotspotLinkNode);
    // A node link is never a file, so no URL-safe copy is derived.
    hotspot->setUrl(QStringLiteral("{%1}").arg(target->nodeId()), nullptr);
    hotspot->setTarget(arrival);
    // The macro must begin before the hotspot is sent, or the first one would fall outside the
    // undo step.
    if (!m_macroOpen) {
        m_macroOpen = true;
        emit beginUndoMacro(m_macroText);
    }
    emit createHotspotElement(source, tr("Create Point Hotspot"), hotspot, false);
}

void FhAutomaticLinking::createLinkHotspot(const LinkCandidate &candidate, LinkSet &existing, bool onFloorplan,
                                           const QString &floorplanId)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr &a = candidate.node;
    const FhPanoramaNodeSPtr &b = candidate.partner;
    if (!project || !a || !b)
        return;
    // Stays 0 for geographic runs and when the plan isn't found.
    double northOffset = 0.0;
    if (onFloorplan && !floorplanId.isEmpty()) {
        if (HlvConfigPanoramaFloorplanItem *plan = project->floorplanById(floorplanId))
            northOffset = plan->getDouble("floorplannorth", 0.0);
    }
    // The arrival view looks on along the path; only angles above 180 are
    // brought back by a turn.
    auto arrival = [&](const FhPanoramaNodeSPtr &at, const FhPanoramaNodeSPtr &towards) {
        // The closest, from-current and complete strategies set neither previous nor next, so
        // their arrivals all end here.
        if (!towards)
            return QStringLiteral("$fwd");
        // A sum of 270 becomes -90, which with a field of view of 90 gives -90/0/90. Negative sums
        // pass unchanged.
        double f = direction(at, towards, onFloorplan, floorplanId, northOffset) + FhPanoramaNode::panNorthOf(at);
        while (f > 180.0)
            f -= 360.0;
        return QStringLiteral("%1/0/%2").arg(number(f), number(defaultFov(at)));
    };

    const QPair<QString, QString> forward(a->nodeId(), b->nodeId());
    if (!existing.contains(forward)) {
        const double pan = direction(a, b, onFloorplan, floorplanId, northOffset) + FhPanoramaNode::panNorthOf(a);
        emitHotspot(a, b, pan, arrival(b, candidate.next));
        // Recorded at once, because the same pair can come again from its other end, as in
        // linkComplete() or a chain of two nodes, and must not get a second hotspot.
        existing.insert(forward);
    }
    const QPair<QString, QString> backward(b->nodeId(), a->nodeId());
    if (!existing.contains(backward)) {
        const double pan = direction(b, a, onFloorplan, floorplanId, northOffset) + FhPanoramaNode::panNorthOf(b);
        emitHotspot(b, a, pan, arrival(a, candidate.previous));
        existing.insert(backward);
    }
}

// Links each node to its successor, and the modulo closes the chain. With n = 4 and i = 4, node 3
// gets partner 0, previous (4 + 4 - 2) % 4 = 2 and next 5 % 4 = 1.
void FhAutomaticLinking::linkSequential(Run &run)
{
    const FhPanoramaNodeList &list = run.nodes;
    const int n = int(list.size());
    for (int i = 1; i <= n; ++i) {
        if (!step(run))
            return;
        LinkCandidate c;
        c.node = list.at(i - 1);
        c.partner = list.at(i % n);
        c.previous = list.at((i + n - 2) % n);
        c.next = list.at((i + 1) % n);
        // A node without a location breaks the chain and isn't bridged. For A, B, C with B
        // unlocated, A-B and B-C are skipped; C-A is linked, but both its neighbours are B and are
        // reset, so both arrivals become $fwd.
        if (!run.onFloorplan) {
            if (!c.node->hasGeoLocation() || !c.partner->hasGeoLocation())
                continue;
            if (!c.previous->hasGeoLocation())
                c.previous.reset();
            if (!c.next->hasGeoLocation())
                c.next.reset();
        }
        createLinkHotspot(c, run.existing, run.onFloorplan, run.floorplanId);
    }
}

// Prim's algorithm: each round moves the candidate nearest to the tree into it and links it to its
// partner there. For A at 0, B at 10 and C at 3 on a line, C joins first through A; B's key then
// drops from 10 to 7 and its partner becomes C, giving C-A and B-C.
void FhAutomaticLinking::linkClosest(Run &run)
{
    QList<LinkCandidate> candidates;
    for (const FhPanoramaNodeSPtr &node : std::as_const(run.nodes)) {
        if (run.onFloorplan || node->hasGeoLocation())
            candidates.append(candidateFor(node, run.onFloorplan, run.floorplanId));
    }
    int taken = 0;
    while (!candidates.isEmpty()) {
        if (!step(run))
            return;
        // The index was found in the list as it stands now, so nothing may be added or removed
        // between the search and this call. The first node taken has no partner and only seeds the
        // tree.
        const LinkCandidate current = candidates.takeAt(taken);
        if (current.partner)
            createLinkHotspot(current, run.existing, run.onFloorplan, run.floorplanId);
        double best = 1e30;
        taken = 0;
        for (int i = 0; i < candidates.size(); ++i) {
            LinkCandidate &d = candidates[i];
            const double dist = distance(d, current);
            // Only the newest tree node needs comparing, as the key already holds the minimum over
            // the earlier ones. On equal distances the earlier partner stays, and below the lower
            // index wins.
            if (dist < d.key) {
                d.partner = current.node;
                d.key = dist;
            }
            if (d.key < best) {
                best = d.key;
                taken = i;
            }
        }
    }
}

void FhAutomaticLinking::linkFromCurrent(Run &run)
{
    const FhPanoramaNodeSPtr hub = run.project->currentNode();
    if (!hub)
        return;
    // The current node needn't be among the nodes of the run, so it gets its own check. If it
    // fails, the run ends without a message.
    const bool hubQualifies = run.onFloorplan ? placement(hub, run.floorplanId) != nullptr : hub->hasGeoLocation();
    if (!hubQualifies)
        return;
    for (const FhPanoramaNodeSPtr &node : std::as_const(run.nodes)) {
        if (!step(run))
            return;
        if (node == hub || (!run.onFloorplan && !node->hasGeoLocation()))
            continue;
        LinkCandidate c;
        c.node = hub;
        c.partner = node;
        createLinkHotspot(c, run.existing, run.onFloorplan, run.floorplanId);
    }
}

// Visits each pair from both ends: three nodes give six visits, of which the first for a pair
// sends both directions and the second finds them in the set.
void FhAutomaticLinking::linkComplete(Run &run)
{
    for (const FhPanoramaNodeSPtr &a : std::as_const(run.nodes)) {
        // Cancel is noticed only here, so a node that has been started still gets all its links.
        if (!step(run))
            return;
        if (!run.onFloorplan && !a->hasGeoLocation())
            continue;
        for (const FhPanoramaNodeSPtr &b : std::as_const(run.nodes)) {
            if (b == a || (!run.onFloorplan && !b->hasGeoLocation()))
                continue;
            LinkCandidate c;
            c.node = a;
            c.partner = b;
            createLinkHotspot(c, run.existing, run.onFloorplan, run.floorplanId);
        }
    }
}

// The meta object stays with the class, so users of the linking need no
// other meta objects of this library.
#include "moc_fhautomaticlinking.cpp"
