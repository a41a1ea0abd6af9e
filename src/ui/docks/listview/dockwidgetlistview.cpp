/*
 * Stacks two element tables in one scroll area and keeps them in step with the project. Project
 * signals and the dock becoming visible lead to updatePanoramaElementsTable(), which refills the
 * tables and decides whether the master part shows; a change of the active element only moves the
 * selection. Followed links from either table leave through the dock's own signal, which
 * registerDock() ties to the viewer.
 */
#include "dockwidgetlistview.h"

#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhpanoramaviewer.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "panoramaelementstable.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

DockWidgetListView::DockWidgetListView(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("List View"), QStringLiteral(":/images/Toolbar_Listview.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetListView"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *area = new QScrollArea(this);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    auto *content = new QWidget(area);
    auto *layout = new QVBoxLayout(content);
    // The tables are children of the dock, not of the scroll area, so the
    // table's own scrolling while a row is dragged stays off.
    m_nodeTable = new PanoramaElementsTable(controller, false, this);
    m_masterTable = new PanoramaElementsTable(controller, true, this);
    m_masterLabel = new QLabel(tr("Master Node:"), this);
    layout->addWidget(m_nodeTable);
    layout->addSpacing(10);
    layout->addWidget(m_masterLabel);
    layout->addWidget(m_masterTable);
    layout->addStretch();
    area->setWidget(content);
    setWidget(area);

    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetListView::slotVisibilityChanged);
    // Without a project at construction none of these connections is made, and the refresh below
    // returns early.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::panoramaProjectInitialized, this,
                &DockWidgetListView::updatePanoramaElementsTable);
        connect(p.data(), &HlvPanoramaProject::afterCurrentNodeChanged, this,
                &DockWidgetListView::updatePanoramaElementsTable);
        connect(p.data(), &HlvPanoramaProject::highlightNodeChanged, this,
                &DockWidgetListView::updatePanoramaElementsTable);
        connect(p.data(), &HlvPanoramaProject::activePanoramaElementChanged, this,
                &DockWidgetListView::activePanoramaElementChanged);
    }
    connect(m_nodeTable, &PanoramaElementsTable::signalFollowLink, this, &DockWidgetListView::slotEmitFollowLink);
    connect(m_masterTable, &PanoramaElementsTable::signalFollowLink, this, &DockWidgetListView::slotEmitFollowLink);
    // The signals report later changes only, so the first fill is done by hand.
    updatePanoramaElementsTable();
}

DockWidgetListView::~DockWidgetListView() = default;

void DockWidgetListView::updatePanoramaElementsTable()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    m_nodeTable->updatePanoramaElementsTable();
    const FhPanoramaNodeSPtr master = p->masterNode();
    // With the master node itself current, the first table already lists its elements, so the
    // second stays hidden. A master with two maps shows them while another node is current.
    const bool showMaster = master && p->currentNode() != master && !master->elements().isEmpty();
    m_masterLabel->setVisible(showMaster);
    m_masterTable->setVisible(showMaster);
    if (showMaster)
        m_masterTable->updatePanoramaElementsTable();
}

void DockWidgetListView::activePanoramaElementChanged()
{
    if (!project())
        return;
    // Passing true replaces the selection: the table that holds the active element selects its
    // row, the other one ends up with none.
    m_nodeTable->activePanoramaElementChanged(true);
    m_masterTable->activePanoramaElementChanged(true);
}

void DockWidgetListView::selectAll()
{
    QList<int> rows;
    for (int r = 0; r < m_nodeTable->rows(); ++r)
        rows << r;
    // Set in one call, so selectionChanged fires once for the whole list and not once a row.
    m_nodeTable->setSelectedRows(rows);
}

void DockWidgetListView::deselect()
{
    // An empty selection also clears the project's active element, through the table's
    // selectionChanged.
    m_nodeTable->setSelectedRows({});
    m_masterTable->setSelectedRows({});
}

void DockWidgetListView::slotVisibilityChanged(bool visible)
{
    // Changes made while hidden are caught up on showing. The information window is a window of
    // its own and has to be closed separately.
    if (visible)
        updatePanoramaElementsTable();
    else
        m_nodeTable->hideTooltip();
}

void DockWidgetListView::registerDock()
{
    FhDockFactory::registerDock(QStringLiteral("listview"), [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetListView(context.dockController(), context.dockWindow());
        // A context without a viewer still gets its dock; followed links then lead nowhere.
        if (FhPanoramaViewer *viewer = context.dockViewer())
            QObject::connect(dock, &DockWidgetListView::signalFollowLink, viewer, &FhPanoramaViewer::followLink);
        return dock;
    });
}
