#pragma once
// PanoThumbnailView: the tour browser's scrolling grid of node tiles. It lays
// the tiles out itself, as a horizontal strip or a vertical grid, scrolls by
// whole columns or rows, keeps the warning marks, turns clicks and rubber
// bands into the node selection (view state, no undo) and hands every change
// of the project to the dock through its signals.

#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

class FhPanoProjectController;
class FhTagsFilterWidget;
class FhUserdata;
class PanoThumbnail;
class PanoThumbnailViewport;
class QMenu;

class PanoThumbnailView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    PanoThumbnailView(HlvPanoramaProjectSPtr project, QSharedPointer<FhPanoProjectController> controller,
                      QWidget *parent);
    ~PanoThumbnailView() override;

    void setProject(HlvPanoramaProjectSPtr project);
    HlvPanoramaProjectSPtr project() const { return m_project.toStrongRef(); }
    void setCellWidth(int width);
    void setOrientation(Qt::Orientation orientation);

    PanoThumbnail *createThumbnail(FhPanoramaNodeSPtr node);
    void addThumbnail(FhPanoramaNodeSPtr node);
    void insertThumbnail(FhPanoramaNodeSPtr node, int index);
    void moveThumbnail(FhPanoramaNodeSPtr node, int index, bool after);
    void swapThumbnails(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB);
    void removeThumbnail(FhPanoramaNodeSPtr node);
    void replaceThumbnailNode(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode);
    void clearThumbnails();
    PanoThumbnail *thumbnailForNodeId(const QString &id) const;
    void ensureNodeVisible(FhPanoramaNodeSPtr node);

    void applyFilter();
    void updateWarnings();
    // Places the cells on screen, makes their missing thumbnails and keeps
    // those of cells seen lately (keepRecentThumbnails).
    void doLayout();
    // At most keptThumbnails cells hold a thumbnail (or every cell on screen,
    // when more are): off screen, those seen longest ago let theirs go, so
    // that a tour of many nodes does not hold a picture for each.
    int keptThumbnails = 256;
    void keepRecentThumbnails();
    // Strip mode: horizontal orientation and fewer than two rows fit.
    bool stripMode() const;

    void addTagToNodes(const QString &tag, bool stamp);
    void removeTagFromNodes(const QString &tag, bool unstamp);
    void showCurrentNodeInExplorer();

    QList<PanoThumbnail *> allThumbnails;
    QList<PanoThumbnail *> visibleThumbnails;
    Qt::Orientation orientation = Qt::Vertical;
    QSize cellSize{120, 90};
    float cellAspect = 1.3333334f;
    int cellMargin = 7;
    bool rearranging = false;
    bool stampMode = false;
    QString stampTag;
    QPointer<FhTagsFilterWidget> filterWidget;
    PanoThumbnailViewport *selectionOverlay = nullptr;
    bool showNodeIds = false;
    bool showMapLabels = false;
    FhPanoramaNodeSPtr contextNode;
    QPixmap startPanoPixmap, warningPixmap, gpsPixmap, hourglassPixmap;
    QCursor addTagCursor, removeTagCursor;
    QImage emptyThumbnail;
    bool filterPending = false;
    bool layoutPending = false;
    bool warningsPending = false;
    quint64 layoutCount = 0;

signals:
    void signalPanoSelected(QString id);
    void signalRemoveSelectedPanos(FhPanoramaNodeSPtr currentNode);
    void signalRearrangePanos(FhPanoramaNodeSPtr targetNode, bool after);
    void signalSetStartPano(FhPanoramaNodeSPtr node);
    void signalSwitchLayout(Qt::Orientation orientation);
    void userdataEdited(FhPanoramaNodeSPtr node, FhUserdata *userdata, QString text);
    void droppedFile(QStringList filename);
    void signalEditMasterNode();
    void signalAddPano();
    void signalAddProject();
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();
    void signalMultiSelection(bool multi);

public slots:
    void slotPanoSelected(QString id);
    void slotPanoShiftClicked(QString id);
    void slotPanoCtrlClicked(QString id);
    void slotSetStartPano(FhPanoramaNodeSPtr node);
    void emitRemoveSelectedPanos();
    void emitChangeTags(FhPanoramaNodeSPtr node, QStringList tags);
    void filterChanged();
    void filterThumbnails();
    void layoutThumbnails();
    void scrollBarChanged(int value);
    void updateTags();
    void updateNodeLocation();
    void showContextMenu(QPoint pos);
    void addInputTypeAction(QMenu *menu, QList<QAction *> *inputTypeActions, int inputType);
    void addSortAction(QMenu *menu, QList<QAction *> *sortActions, QString text, int sortCriterion);
    void changeInputTypeOfNode(FhPanoramaNodeSPtr node, QAction *selectedItem,
                               QSharedPointer<FhPanoProjectController> controller);
    void addRemoveTag();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateRubberBand(int x, int y);
    void trackNodeDrag(QPoint pos, const QString &nodeId, bool drop);
    FhPanoramaNodeSPtr dropTargetBefore(PanoThumbnail *tile) const;
    FhPanoramaNodeSPtr dropTargetAfter(PanoThumbnail *tile) const;
    FhPanoramaNodeSPtr liveNode(PanoThumbnail *tile) const;
    QStringList projectTags() const;

    QWeakPointer<HlvPanoramaProject> m_project;
    QWeakPointer<FhPanoProjectController> m_controller;
    QPoint bandPressPos;
    FhPanoramaNodeList bandBaseSelection;
    bool bandCurrentSet = false;
};

// The tour browser's pictures and cursors live in this library.
void initTourBrowserResources();
