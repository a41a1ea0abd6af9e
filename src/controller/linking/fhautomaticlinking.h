#pragma once
// FhAutomaticLinking: links tour nodes with navigation hotspots in one step,
// by their geographic locations or by their places on one floor plan. Each
// pair of nodes it connects gets two point hotspots, one on each node,
// pointing at the other node, with an arrival view that looks on along the
// path. Four strategies choose the pairs: a closed chain in list order
// (sequential), a minimum spanning tree grown from the first node (closest
// node), a star around the current node, and every node with every other.
//
// It never writes the project: each hotspot goes, with its undo text, to
// whoever is connected to createHotspotElement (the receiver takes the
// element over and creates it at once), and every run that creates anything
// is framed by beginUndoMacro and endUndoMacro, so one undo takes the whole
// run back. Questions and warnings go through FhAsker. GUI thread only; a
// run is synchronous and closes its macro before it returns.

#include "fhpanoramaelement.h" // complete for the meta types of signal and slot arguments
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWeakPointer>

class FhPanoProjectController;

class FhAutomaticLinking : public QObject
{
    Q_OBJECT
public:
    // One node taking part in a run: end A of a link, its partner B, the
    // node before A and the node after B along the path.
    struct LinkCandidate
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        FhPanoramaNodeSPtr node;
        FhPanoramaNodeSPtr partner;
        FhPanoramaNodeSPtr previous;
        FhPanoramaNodeSPtr next;
        // Distance to the nearest node already in the tree (closest node).
        double key = 10000.0;
    };
    // (source node id, target node id) of every link that exists.
    using LinkSet = QSet<QPair<QString, QString>>;

    explicit FhAutomaticLinking(HlvPanoramaProjectSPtr project);
    ~FhAutomaticLinking() override;

    // The controller only stands for the window the questions belong to;
    // it may be null. progress may be null; its cancel flag ends a run
    // early, keeping what was linked so far in the run's one undo step.
    void linkNodesSequential(FhProgressSPtr progress, FhPanoProjectController *controller, bool onFloorplan,
                             const QString &floorplanId);
    void linkNodesClosest(FhProgressSPtr progress, FhPanoProjectController *controller, bool onFloorplan,
                          const QString &floorplanId);
    void linkNodesFromCurrent(FhProgressSPtr progress, FhPanoProjectController *controller, bool onFloorplan,
                              const QString &floorplanId);
    void linkNodesComplete(FhProgressSPtr progress, FhPanoProjectController *controller, bool onFloorplan,
                           const QString &floorplanId);

    // Creates the missing directions of one pair: A to B (arrival view
    // from B towards next) and B to A (arrival view from A towards previous).
    void createLinkHotspot(const LinkCandidate &candidate, LinkSet &existing, bool onFloorplan,
                           const QString &floorplanId);

signals:
    void createHotspotElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *element, bool openProperties);
    void beginUndoMacro(QString text);
    void endUndoMacro();

private:
    enum Strategy { Sequential, Closest, FromCurrent, Complete };
    struct Run;

    void run(Strategy strategy, FhProgressSPtr progress, bool onFloorplan, const QString &floorplanId);
    // One outer step: progress, cancel check, and every tenth step the
    // pending non-input events. False when the run is to stop.
    bool step(Run &run);
    LinkSet collectExistingLinks(const HlvPanoramaProjectSPtr &project) const;
    bool checkFloorplanNodes(const HlvPanoramaProjectSPtr &project, const FhPanoramaNodeList &nodes) const;
    bool checkGeoNodes(const FhPanoramaNodeList &nodes) const;
    LinkCandidate candidateFor(const FhPanoramaNodeSPtr &node, bool onFloorplan, const QString &floorplanId) const;
    double direction(const FhPanoramaNodeSPtr &from, const FhPanoramaNodeSPtr &to, bool onFloorplan,
                     const QString &floorplanId, double northOffset) const;
    void emitHotspot(const FhPanoramaNodeSPtr &source, const FhPanoramaNodeSPtr &target, double pan,
                     const QString &arrival);

    void linkSequential(Run &run);
    void linkClosest(Run &run);
    void linkFromCurrent(Run &run);
    void linkComplete(Run &run);

    QWeakPointer<HlvPanoramaProject> m_project;
    // Events are processed once every ten outer steps, counted per strategy
    // across runs.
    int m_eventCounters[4] = {10, 10, 10, 10};
    // The macro is opened with the first hotspot, so a run that creates
    // nothing leaves no empty step in the history.
    QString m_macroText;
    bool m_macroOpen = false;
};
