#pragma once
// FhNodeListEdits: the node list and tag edits of a project: removing, rearranging and
// sorting nodes, the start and master node, and tags.
// Callers hold it through the controller's nodeListEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>

class FhPanoProjectController;

class FhNodeListEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhNodeListEdits(FhPanoProjectController &controller);

    void removeOneNode(FhPanoramaNodeSPtr node);
    void selectNode(FhPanoramaNodeSPtr node);
    void slotRemoveNode(FhPanoramaNodeSPtr node);
    void slotRemoveSelectedNodes();
    void slotRearrangeNodes(FhPanoramaNodeSPtr targetNode, bool after);
    void slotSortNodes(FhPanoramaNodeList nodes, UserdataProperty sortCriterion);
    void slotSetStartPano(FhPanoramaNodeSPtr node);
    void slotEditMasterNode();
    void slotConvertToTour(bool convertToMaster);
    void slotPanoSelectedId(QString id);
    void slotSetFhcloudId(QString newFhcloudId, QString newAccountId);
    void slotAssignTagColor(QString tag, QString color);
    void slotAssignTagSymbol(QString tag, QString symbol, QString color);
    void slotExportAutoTag(QString tag, QString exportTitle);
    void slotMuteTag(QString tag, bool mute);
    void slotRemoveTagFromProject(QString tag);
    void slotRenameTag(QString oldName, QString newName);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    QString sortKey(const FhPanoramaNodeSPtr &node, int criterion) const;
    void exchangeSorted(FhPanoramaNodeList &nodes, int a, int b);
    int partitionSorted(FhPanoramaNodeList &nodes, int lo, int hi, int criterion);
    bool sortKeyLess(const QString &a, const QString &b, int criterion) const;

    FhPanoProjectController &m_controller;
};
