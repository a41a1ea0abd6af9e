#pragma once
// FhPanoLinker: the linking operations of the project window and of batch
// export, on one project and its undo stack: the four automatic linking
// strategies over the whole tour or over the nodes placed on one floor plan,
// links drawn between two node markers of a floor plan or web map, and the
// removal of links. Every change goes onto the undo stack; nothing here asks
// or shows anything itself, and all of it works without a GUI.
//
// The linker owns its one FhAutomaticLinking, created on first use, whose
// three signals reach the linker's creation and macro slots. Holds the
// project weakly; the undo stack belongs to whoever made the linker.

#include "fhlinkmarker.h"
#include "fhpanoramaelement.h" // complete for the meta types of signal and slot arguments
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWeakPointer>
#include <memory>

class FhAutomaticLinking;
class QUndoStack;

class FhPanoLinker : public QObject
{
    Q_OBJECT
public:
    FhPanoLinker(HlvPanoramaProjectSPtr project, QUndoStack *undoStack, QObject *parent = nullptr);
    ~FhPanoLinker() override;

    // Creates the linking object and its connections once.
    void ensureAutomaticLinking();
    FhAutomaticLinking *automaticLinking() const { return m_linking.get(); }

public slots:
    // Geographic mode.
    void slotLinkNodesComplete(FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesFromCurrent(FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesSequential(FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesSpanningTree(FhProgressSPtr progress = FhProgressSPtr());
    // The nodes placed on one floor plan.
    void slotLinkNodesCompleteFloorplan(QString floorplanId, FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesFromCurrentFloorplan(QString floorplanId, FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesSequentialFloorplan(QString floorplanId, FhProgressSPtr progress = FhProgressSPtr());
    void slotLinkNodesSpanningTreeFloorplan(QString floorplanId, FhProgressSPtr progress = FhProgressSPtr());

    // One link from the source marker's node to the target marker's node,
    // pushed without an undo text (the map dock frames it in its macro).
    // Null markers or an unknown node create nothing.
    void slotLinkNodesOnFloorplan(const FhLinkMarker *sourceMarker, const FhLinkMarker *targetMarker);
    void slotLinkNodesOnMap(const FhLinkMarker *sourceNode, const FhLinkMarker *targetNode);
    // Deletes one drawn link: the hotspot in the node the source marker names.
    void slotRemoveLinkFromFloorplan(const QString &sourceNodeId, FhPanoramaElement *hotspot);
    // Every node link of every node, or with two or more nodes selected only
    // the links among the selected nodes (and links to nodes that are gone).
    void slotRemoveLinks();

    // Reached through the linking object's signals.
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *element,
                                   bool openProperties);
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();

private:
    void pushLink(const FhPanoramaNodeSPtr &source, const QString &targetId, double pan, bool autoPlace);

    QWeakPointer<HlvPanoramaProject> m_project;
    QPointer<QUndoStack> m_undoStack;
    std::unique_ptr<FhAutomaticLinking> m_linking;
    int m_openMacros = 0;
};
