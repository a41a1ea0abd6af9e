#pragma once
// DockWidgetListView: the element list dock. The current node's panorama
// elements in one table and, in a tour, the master node's (maps and floor
// plans) in a second one below "Master Node:". Both tables follow the
// project's active element; the dock itself never writes the model.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"

class PanoramaElementsTable;
class QLabel;

class DockWidgetListView : public FhPanoDockWidget, public FhListViewDockCalls
{
    Q_OBJECT
public:
    // Makes the project window build this dock by its kind's name.
    static void registerDock();
    DockWidgetListView(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetListView() override;

    PanoramaElementsTable *currentNodeTable() const { return m_nodeTable; }
    PanoramaElementsTable *masterTable() const { return m_masterTable; }
    QLabel *masterLabel() const { return m_masterLabel; }

signals:
    void signalFollowLink(QString id);

public slots:
    void updatePanoramaElementsTable() override;
    void activePanoramaElementChanged();
    void selectAll() override;
    void deselect() override;
    void slotVisibilityChanged(bool visible);

private slots:
    void slotEmitFollowLink(QString id) { emit signalFollowLink(id); }

private:
    PanoramaElementsTable *m_nodeTable = nullptr;
    PanoramaElementsTable *m_masterTable = nullptr;
    QLabel *m_masterLabel = nullptr;
};
