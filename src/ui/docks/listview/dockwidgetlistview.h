#pragma once
// DockWidgetListView: the element list dock. The current node's panorama
// elements in one table and, in a tour, the master node's (maps and floor
// plans) in a second one below "Master Node:". Both tables follow the
// project's active element; the dock itself never writes the model.

#include "fhpanodockwidget.h"

class PanoramaElementsTable;
class QLabel;

class DockWidgetListView : public FhPanoDockWidget
{
    Q_OBJECT
public:
    DockWidgetListView(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetListView() override;

    PanoramaElementsTable *currentNodeTable() const { return m_nodeTable; }
    PanoramaElementsTable *masterTable() const { return m_masterTable; }
    QLabel *masterLabel() const { return m_masterLabel; }

signals:
    void signalFollowLink(QString id);

public slots:
    void updatePanoramaElementsTable();
    void activePanoramaElementChanged();
    void selectAll();
    void deselect();
    void slotVisibilityChanged(bool visible);

private slots:
    void slotEmitFollowLink(QString id) { emit signalFollowLink(id); }

private:
    PanoramaElementsTable *m_nodeTable = nullptr;
    PanoramaElementsTable *m_masterTable = nullptr;
    QLabel *m_masterLabel = nullptr;
};
