/*
 * Shows a project's panorama nodes as a scrolling set of image tiles and turns clicks, rubber
 * bands, drags and menu choices into signals or controller calls. Most changes only set a pending
 * flag; a repeating timer then refreshes warnings, rebuilds the filtered tile list and places the
 * tiles, in that order. One list holds the tiles in their own order, and a second holds those the
 * filter lets through, which layout, selection ranges and drops work on. Project and controller
 * are weakly held, so methods take a strong reference and return early when it is gone. Edits to
 * nodes, tags and order are emitted or handed to the controller, often inside an undo macro.
 */
#include "panothumbnailview.h"

#include "fhasker.h"
#include "fhdroppedfiles.h"
#include "fhenumtables.h"
#include "fhiconpixmap.h"
#include "fhimagereaderwriter.h"
#include "fhnodelistedits.h"
#include "fhpanoinput.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhtagsfilterwidget.h"
#include "fhuserdata.h"
#include "fhvalueeditors.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "panothumbnail.h"
#include "panothumbnailviewport.h"
#include "tagcheckbox.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>

namespace {

// Gives an empty list when the node, its config or its userdata is missing, so callers can append
// to or search the result without checks of their own.
QStringList userTagsOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *config = node ? node->config() : nullptr;
    return config && config->userdata() ? config->userdata()->tagList() : QStringList();
}

// Counts a missing project as nothing selected, which lets callers compare the result with 1
// directly.
int selectedCount(const HlvPanoramaProjectSPtr &project)
{
    return project ? int(project->selectedNodes().size()) : 0;
}

} // namespace

// Kept at global scope because Qt's Q_INIT_RESOURCE cannot be used inside a namespace; moving it
// into the anonymous namespace above would break the link to the resource symbol.
static void registerTourBrowserResources()
{
    Q_INIT_RESOURCE(tourbrowser);
}

void initTourBrowserResources()
{
    // The comma expression runs the registration while the static is initialised, so it happens on
    // the first call and later calls do nothing.
    static const bool done = (registerTourBrowserResources(), true);
    Q_UNUSED(done);
}

PanoThumbnailView::PanoThumbnailView(HlvPanoramaProjectSPtr project,
                                     QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Has to come before the first ":/" path is read, because resources that are not yet
    // registered load as null images.
    initTourBrowserResources();
    emptyThumbnail = QImage(QStringLiteral(":/images/emptypano.png"))
                         .scaled(190, 125, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    orientation = Qt::Vertical; // so that the first call below takes effect
    setOrientation(Qt::Horizontal);
    // Tiles are built here already, so whatever createThumbnail and updateImage read from the
    // view, such as emptyThumbnail, must be set above this call.
    setProject(project);
    m_controller = controller;
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PanoThumbnailView::scrollBarChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PanoThumbnailView::scrollBarChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PanoThumbnailView::showContextMenu);
    // Keeps the width as it is, but derives the matching cell height and the minimum widget size
    // from it.
    setCellWidth(cellSize.width());
    selectionOverlay = new PanoThumbnailViewport(this);
    selectionOverlay->setGeometry(0, 0, width(), height());
    viewport()->setAttribute(Qt::WA_MouseTracking);
    const QSize mark(18, 18);
    startPanoPixmap = iconPixmapFromFile(this, QStringLiteral(":/images/startpano.png"), mark);
    warningPixmap = iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), mark);
    gpsPixmap = iconPixmapFromFile(this, QStringLiteral(":/images/gps_data.png"), mark);
    hourglassPixmap = iconPixmapFromFile(this, QStringLiteral(":/images/hourglass.png"), mark);
    addTagCursor = QCursor(QPixmap(QStringLiteral(":/images/cursors/addTagCursor.png")).scaled(32, 32), 16, 16);
    removeTagCursor = QCursor(QPixmap(QStringLiteral(":/images/cursors/removeTagCursor.png")).scaled(32, 32), 16, 16);
    showNodeIds = FhSettings::value(FhSettingKeys::tourbrowser::shownodeid);
    showMapLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    // This tick, about every 50 ms, drives timerEvent. Nothing is filtered or laid out by the
    // pending flags without it.
    startTimer(50, Qt::CoarseTimer);
}

PanoThumbnailView::~PanoThumbnailView()
{
    // Tiles go first, while the view they read is still whole.
    clearThumbnails();
}

// Rebuilds all tiles from the project's nodes. A call with the project already shown does nothing,
// while a null project always goes through and leaves the view empty.
void PanoThumbnailView::setProject(HlvPanoramaProjectSPtr project)
{
    // While a drop is being carried out, trackNodeDrag sets rearranging and still works with the
    // present tiles; replacing them here would delete tiles under it.
    if (rearranging || (project && m_project.toStrongRef() == project))
        return;
    // Stored before the loop below, since addThumbnail reads m_project and returns early when it
    // is null.
    m_project = project;
    clearThumbnails();
    if (project) {
        for (int i = 0; i < project->nodeCount(); ++i)
            if (const FhPanoramaNodeSPtr node = project->nodeAt(i))
                addThumbnail(node);
    }
    // The tiles were appended one at a time in node order; one filter run and one layout on the
    // next tick settle the final state.
    filterPending = true;
    layoutPending = true;
}

// Switches the scroll bar policies and tells listeners. It does not compute cell sizes, so
// resizeEvent calls setCellWidth afterwards, when the other bar's extent counts.
void PanoThumbnailView::setOrientation(Qt::Orientation o)
{
    if (orientation == o)
        return;
    orientation = o;
    if (o == Qt::Horizontal) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    viewport()->update();
    emit signalSwitchLayout(o);
}

void PanoThumbnailView::setCellWidth(int width)
{
    // The height follows from the aspect ratio and is cut down to whole pixels: with an aspect of
    // 1.5, a width of 190 gives 126.67 and so a height of 126.
    cellSize = QSize(width, int((1.0 / double(cellAspect)) * width));
    const int extent = orientation == Qt::Horizontal ? horizontalScrollBar()->sizeHint().height()
                                                     : verticalScrollBar()->sizeHint().width();
    // The minimum leaves room for one full cell beside the scroll bar in use, which also keeps at
    // least one cell reachable in either orientation.
    setMinimumHeight(extent + cellSize.height());
    setMinimumWidth(extent + cellSize.width());
    layoutPending = true;
    viewport()->update();
}

void PanoThumbnailView::resizeEvent(QResizeEvent *event)
{
    const QSize s = event->size();
    // The orientation changes only when one side exceeds the other by more than a scroll bar's
    // extent. With a 16 pixel bar, 300 by 320 turns vertical and 340 by 300 turns horizontal, but
    // 300 by 310 keeps what it had, so the view does not flip back and forth near a square.
    if (verticalScrollBar()->sizeHint().width() + s.width() < s.height()) {
        setOrientation(Qt::Vertical);
        setCellWidth(cellSize.width());
    } else if (horizontalScrollBar()->sizeHint().height() + s.height() < s.width()) {
        setOrientation(Qt::Horizontal);
        setCellWidth(cellSize.width());
    }
    layoutPending = true;
    // Runs for every resize, also when the orientation stayed, so the minimum size and the layout
    // request are always brought up to date.
    setCellWidth(cellSize.width());
    // The constructor creates the overlay after its sizing calls, hence the check before it is
    // stretched over the new area.
    if (selectionOverlay)
        selectionOverlay->setGeometry(0, 0, s.width(), s.height());
    QAbstractScrollArea::resizeEvent(event);
}

// True when the view is horizontal and less than two cells high, so one row scrolls sideways. A
// higher horizontal view is laid out as a grid that scrolls vertically.
bool PanoThumbnailView::stripMode() const
{
    return orientation == Qt::Horizontal && height() / cellSize.height() < 2;
}

// Places the tiles of visibleThumbnails that fall into the scrolled window and hides the others.
// Tiles get their images here as they come into view, and at the end images of tiles long out of
// view are released.
void PanoThumbnailView::doLayout()
{
    // Serves as a clock: each tile placed in this pass gets this number as its seenStamp, so a
    // higher stamp means seen more recently.
    ++layoutCount;
    const auto place = [this](PanoThumbnail *tile, const QRect &cell) {
        tile->setGeometry(cell);
        tile->show();
        tile->seenStamp = layoutCount;
        // Stale images are refreshed only for tiles being placed, so tiles out of sight cost no
        // loading until they are scrolled to.
        if (tile->imageStale)
            tile->updateImage();
    };
    // Every tile is first reset to an empty rectangle. Hit tests elsewhere go by geometry alone,
    // and an empty rectangle contains no point and meets no band, so tiles scrolled or filtered
    // out cannot be hit at a stale position.
    for (PanoThumbnail *tile : std::as_const(allThumbnails)) {
        tile->setGeometry(0, 0, 0, 0);
        tile->hide();
    }
    const int W = cellSize.width();
    const int H = cellSize.height();
    const int count = int(visibleThumbnails.size());
    if (stripMode()) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->update();
        const int columns = width() / W;
        const int rows = qMax(1, (height() - horizontalScrollBar()->height()) / H);
        // The bar counts columns here, not pixels, so the first tile is the bar value times the
        // tiles in a column.
        int index = rows * qMax(0, horizontalScrollBar()->value());
        // The loop uses "<=" to place one column more than fits, which fills the partly visible
        // strip at the right edge.
        for (int c = 0; c <= columns && index < count; ++c)
            for (int r = 0; r < rows && index < count; ++r, ++index)
                place(visibleThumbnails.at(index), QRect(c * W, r * H, W, H));
        // The range is the number of columns needed less those that fit: 10 tiles in one row with
        // 4 columns fitting give 0 to 6. If this lowers the current value, valueChanged asks for
        // another layout on the next tick.
        horizontalScrollBar()->setRange(0, qMax(0, int(std::ceil(float(count) / float(rows))) - columns));
        horizontalScrollBar()->setPageStep(columns);
        horizontalScrollBar()->setSingleStep(1);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport()->update();
        // At least one column, even if the view is narrower than a cell; this also keeps the
        // division for the range below from dividing by zero.
        const int columns = qMax(1, (width() - verticalScrollBar()->sizeHint().width()) / W);
        const int rows = height() / H;
        // The bar counts rows here. With 3 columns and a value of 2, the first tile placed is
        // number 6.
        int index = columns * qMax(0, verticalScrollBar()->value());
        for (int r = 0; r <= rows && index < count; ++r)
            for (int c = 0; c < columns && index < count; ++c, ++index)
                place(visibleThumbnails.at(index), QRect(c * W, r * H, W, H));
        // Tiles are rounded up to full rows: 10 tiles in 3 columns need 4 rows, and with 2 rows
        // fitting the range is 0 to 2.
        verticalScrollBar()->setRange(0, qMax(0, int(std::ceil(float(count) / float(columns))) - rows));
        verticalScrollBar()->setPageStep(rows);
        verticalScrollBar()->setSingleStep(1);
    }
    keepRecentThumbnails();
}

// Limits how many tiles hold a loaded image. Tiles now shown always keep theirs; the hidden ones
// share the room that is left, and those seen longest ago lose their image first.
void PanoThumbnailView::keepRecentThumbnails()
{
    QList<PanoThumbnail *> held;
    int shown = 0;
    for (PanoThumbnail *tile : std::as_const(allThumbnails)) {
        // isHidden reflects the show and hide calls made by doLayout, not whether the dock itself
        // is on screen, so the count stays right when the whole view is covered or closed.
        if (!tile->isHidden())
            ++shown;
        else if (!tile->image.isNull() && tile->image.constBits() != std::as_const(emptyThumbnail).constBits())
            held.append(tile);
    }
    // With a limit of 100 and 12 tiles shown, 88 hidden tiles may keep an image; if 95 hold one,
    // the 7 with the lowest stamps are dropped. More shown tiles than the limit gives 0, not a
    // negative room.
    const qsizetype room = std::max(0, keptThumbnails - shown);
    if (held.size() <= room)
        return;
    std::sort(held.begin(), held.end(),
              [](const PanoThumbnail *a, const PanoThumbnail *b) { return a->seenStamp > b->seenStamp; });
    for (qsizetype i = room; i < held.size(); ++i)
        held.at(i)->dropImage();
}

// Only asks for a layout, so a fast drag of the bar that sends many values leads to one layout per
// tick.
void PanoThumbnailView::scrollBarChanged(int value)
{
    if (value >= 0)
        layoutPending = true;
}

void PanoThumbnailView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Qt reports wheel turns in eighths of a degree, and a usual wheel notch is 15 degrees. A
    // delta of 120 thus becomes 15 degrees and one step, which is one row or column as the bars
    // count lines.
    const int degreesX = int(std::lround(delta.x() / 8.0));
    const int degreesY = int(std::lround(delta.y() / 8.0));
    if (degreesX == 0 && degreesY == 0)
        return;
    const int stepsY = int(std::lround(degreesY / 15.0));
    if (stripMode()) {
        const int stepsX = int(std::lround(degreesX / 15.0));
        QScrollBar *bar = horizontalScrollBar();
        // A strip scrolls sideways with either wheel axis: the larger movement wins, and the
        // vertical one is taken on a tie. The step is subtracted because turning the wheel up
        // gives a positive delta and should go back.
        bar->setValue(bar->value() - (std::abs(stepsY) < std::abs(stepsX) ? stepsX : stepsY));
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - stepsY);
    }
}

// Does the work the pending flags ask for. The filter must run before the layout, because doLayout
// places what applyFilter has put into visibleThumbnails.
void PanoThumbnailView::timerEvent(QTimerEvent *)
{
    if (warningsPending) {
        // Each flag is cleared before its work is done, so a request raised during that work is
        // kept for the next tick instead of being wiped out.
        warningsPending = false;
        updateWarnings();
    }
    if (filterPending) {
        filterPending = false;
        applyFilter();
    }
    if (layoutPending) {
        layoutPending = false;
        // The display settings are read again with every layout, so a changed setting shows once
        // something calls for a layout.
        showNodeIds = FhSettings::value(FhSettingKeys::tourbrowser::shownodeid);
        showMapLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
        doLayout();
    }
}

// Rebuilds visibleThumbnails from scratch. Without an active filter it is a copy of allThumbnails
// in tile order; with one it follows the project's node order. The list is left empty when the
// project is gone.
void PanoThumbnailView::applyFilter()
{
    visibleThumbnails.clear();
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    FhPanoramaProjectFilter *filter = project->filter();
    if (!filter || filter->isEmpty()) {
        visibleThumbnails = allThumbnails;
    } else {
        for (const FhPanoramaNodeSPtr &node : project->nodeList())
            if (node && filter->acceptsNode(node))
                if (PanoThumbnail *tile = thumbnailForNodeId(node->nodeId()))
                    visibleThumbnails.append(tile);
    }
    // A far scrolled bar goes back to the start when fewer tiles are left than its value, for
    // example 5 tiles with the bar at 8. Smaller overshoots are cut by the range doLayout sets.
    QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (visibleThumbnails.size() < bar->value())
        bar->setValue(0);
}

// Safe to call many times in a row, since repeated requests before the next tick merge into one.
void PanoThumbnailView::filterChanged()
{
    filterPending = true;
    layoutPending = true;
}

void PanoThumbnailView::filterThumbnails()
{
    filterPending = true;
    layoutPending = true;
}

void PanoThumbnailView::layoutThumbnails()
{
    layoutPending = true;
}

void PanoThumbnailView::updateTags()
{
    // Changed tags can alter which nodes pass only while the filter widget has tags chosen, so
    // otherwise the rebuild is skipped.
    if (filterWidget && !filterWidget->tags().isEmpty()) {
        filterPending = true;
        layoutPending = true;
    }
}

void PanoThumbnailView::updateNodeLocation()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    FhPanoramaProjectFilter *filter = project ? project->filter() : nullptr;
    // A moved node can enter or leave the result only under a distance filter, fixed or live;
    // without one nothing needs rebuilding.
    if (filter && (!filter->distance().isEmpty() || !filter->liveDistance().isEmpty())) {
        filterPending = true;
        layoutPending = true;
    }
}

// Marks nodes of a tour that no link leads to or that have no link out. Projects that are not
// tours never show the mark, and tiles whose node is gone keep their last state.
void PanoThumbnailView::updateWarnings()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    for (PanoThumbnail *tile : std::as_const(allThumbnails)) {
        const FhPanoramaNodeSPtr node = tile->node.toStrongRef();
        if (!node)
            continue;
        tile->showWarning = (node->inLinkCount() == 0 || node->outLinkCount() == 0) && project && project->isTour();
    }
    viewport()->update();
}

// ---- tiles ---------------------------------------------------------------------

PanoThumbnail *PanoThumbnailView::createThumbnail(FhPanoramaNodeSPtr node)
{
    // The tile is built with the view as its parent and then moved to the viewport, so that its
    // geometry is in viewport coordinates, the same ones mouse and drop positions use.
    auto *tile = new PanoThumbnail(this, this);
    tile->node = node;
    tile->updateImage();
    tile->showWarning = true;
    tile->setMouseTracking(true);
    tile->setParent(viewport());
    // Stays hidden until doLayout gives it a cell; otherwise it would appear at the top left
    // corner until the next tick.
    tile->hide();
    connect(tile, &PanoThumbnail::signalPanoSelected, this, &PanoThumbnailView::slotPanoSelected);
    connect(tile, &PanoThumbnail::signalShiftClicked, this, &PanoThumbnailView::slotPanoShiftClicked);
    connect(tile, &PanoThumbnail::signalCtrlClicked, this, &PanoThumbnailView::slotPanoCtrlClicked);
    connect(tile, &PanoThumbnail::signalSetStartPano, this, &PanoThumbnailView::slotSetStartPano);
    connect(tile, &PanoThumbnail::signalChangeTags, this, &PanoThumbnailView::emitChangeTags);
    // The tile is the receiver here, so Qt ends this connection by itself when the tile is
    // deleted. The next two go to the view, because they concern the filter and not a single tile.
    connect(node.data(), &FhPanoramaNode::previewUpdated, tile, &PanoThumbnail::updateImage);
    connect(node.data(), &FhPanoramaNode::locationUpdated, this, &PanoThumbnailView::updateNodeLocation);
    connect(node.data(), &FhPanoramaNode::tagsUpdated, this, &PanoThumbnailView::updateTags);
    return tile;
}

// Adds a tile at the end, or only refreshes the image if the node already has one, so a node never
// gets two tiles by this way.
void PanoThumbnailView::addThumbnail(FhPanoramaNodeSPtr node)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node)
        return;
    for (PanoThumbnail *tile : std::as_const(allThumbnails))
        if (tile->node.toStrongRef() == node) {
            tile->updateImage();
            return;
        }
    PanoThumbnail *tile = createThumbnail(node);
    allThumbnails.append(tile);
    // An accepted node can be appended to the visible list directly, as it is also the last in
    // allThumbnails; insertThumbnail cannot do this and asks for a filter run instead.
    if (!project->filter() || project->filter()->acceptsNode(node))
        visibleThumbnails.append(tile);
    layoutPending = true;
}

void PanoThumbnailView::insertThumbnail(FhPanoramaNodeSPtr node, int index)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node)
        return;
    // The index is clamped, so a negative one inserts at the front and one past the end appends.
    allThumbnails.insert(qBound(0, index, int(allThumbnails.size())), createThumbnail(node));
    if (!project->filter() || project->filter()->acceptsNode(node))
        filterPending = true;
    layoutPending = true;
}

// Moves a tile before or after the position index, where index refers to the list as it was before
// the move.
void PanoThumbnailView::moveThumbnail(FhPanoramaNodeSPtr node, int index, bool after)
{
    PanoThumbnail *tile = node ? thumbnailForNodeId(node->nodeId()) : nullptr;
    if (!tile)
        return;
    const int p = int(allThumbnails.indexOf(tile));
    allThumbnails.removeAt(p);
    const int a = after ? 1 : 0;
    // Taking the tile out shifts later ones down by one, and c undoes that shift when the tile
    // came from behind the target. From 0 to before 3 gives 3 + 0 - 1 + 0 = 2, right in front of
    // the old number 3; from 4 to after 1 gives 1 + 1 - 1 + 1 = 2, right behind number 1.
    const int c = p >= index + a ? 1 : 0;
    allThumbnails.insert(qBound(0, index + a - 1 + c, int(allThumbnails.size())), tile);
    filterPending = true;
    layoutPending = true;
}

// Exchanges only the tiles' places in allThumbnails. If either node has no tile, nothing changes.
void PanoThumbnailView::swapThumbnails(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB)
{
    PanoThumbnail *a = nodeA ? thumbnailForNodeId(nodeA->nodeId()) : nullptr;
    PanoThumbnail *b = nodeB ? thumbnailForNodeId(nodeB->nodeId()) : nullptr;
    if (!a || !b)
        return;
    const qsizetype pa = allThumbnails.indexOf(a);
    const qsizetype pb = allThumbnails.indexOf(b);
    allThumbnails[pa] = b;
    allThumbnails[pb] = a;
    filterPending = true;
    layoutPending = true;
}

void PanoThumbnailView::removeThumbnail(FhPanoramaNodeSPtr node)
{
    for (qsizetype i = 0; i < allThumbnails.size(); ++i) {
        PanoThumbnail *tile = allThumbnails.at(i);
        if (tile->node.toStrongRef() == node) {
            // The tile leaves both lists before it is deleted, because layout and mouse handling
            // go through them without checking for dead pointers.
            allThumbnails.removeAt(i);
            visibleThumbnails.removeAll(tile);
            delete tile;
            break;
        }
    }
    layoutPending = true;
}

// Puts another node into an existing tile, so the tile keeps its place in both lists. A null node
// is allowed and leaves a tile without one.
void PanoThumbnailView::replaceThumbnailNode(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode)
{
    for (PanoThumbnail *tile : std::as_const(allThumbnails)) {
        if (tile->node.toStrongRef() != node)
            continue;
        tile->node = newNode;
        tile->updateImage();
        if (newNode) {
            connect(newNode.data(), &FhPanoramaNode::previewUpdated, tile, &PanoThumbnail::updateImage);
            connect(newNode.data(), &FhPanoramaNode::locationUpdated, this, &PanoThumbnailView::updateNodeLocation);
        }
    }
}

void PanoThumbnailView::clearThumbnails()
{
    visibleThumbnails.clear();
    // Both lists are emptied before the tiles are deleted from a copy, so code that runs during
    // their destruction finds no pointer to a deleted tile in the view.
    const QList<PanoThumbnail *> tiles = allThumbnails;
    allThumbnails.clear();
    qDeleteAll(tiles);
}

// Linear search that returns the first match, or null if no tile carries the id. Filtered-out
// tiles are found too.
PanoThumbnail *PanoThumbnailView::thumbnailForNodeId(const QString &id) const
{
    for (PanoThumbnail *tile : allThumbnails)
        if (tile->nodeId() == id)
            return tile;
    return nullptr;
}

// Scrolls line by line until the node's place in the visible list lies in the window. It works on
// indexes, not geometry, as tiles outside the window have no position.
void PanoThumbnailView::ensureNodeVisible(FhPanoramaNodeSPtr node)
{
    if (!m_project.toStrongRef() || !node)
        return;
    const int W = cellSize.width();
    const int H = cellSize.height();
    PanoThumbnail *tile = thumbnailForNodeId(node->nodeId());
    const int i = tile ? int(visibleThumbnails.indexOf(tile)) : -1;
    QScrollBar *bar;
    int perLine, lines;
    // Must stay the same test as in stripMode, and the two branches must count lines as doLayout
    // does, or the wrong bar would be moved.
    if (orientation == Qt::Horizontal && height() / H < 2) {
        bar = horizontalScrollBar();
        perLine = qMax(1, (height() - bar->height()) / H);
        lines = width() / W;
    } else {
        bar = verticalScrollBar();
        perLine = qMax(1, (width() - bar->sizeHint().width()) / W);
        lines = height() / H;
    }
    int v = qMax(0, bar->value());
    int first = perLine * v;
    // With 3 tiles per line and the bar at 4, the window starts at 12. For tile 7 it steps to 9
    // and then 6, leaving the bar at 2. Checking the bar value ends the loop at the top.
    while (i < first && bar->value() > 0) {
        bar->setValue(bar->value() - 1);
        first -= perLine;
    }
    v = qMax(0, bar->value());
    int last = perLine * (lines + v);
    // The window ends before last: with 3 per line, 2 full lines and the bar at 4, last is 18.
    // Tile 20 needs one step, to the bar at 5 and last at 21. The maximum is the one set by the
    // latest doLayout.
    while (i >= last && bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + 1);
        last += perLine;
    }
}

// ---- selection -------------------------------------------------------------------

void PanoThumbnailView::slotPanoSelected(QString id)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Emitted before the count is taken, so that the count includes what directly connected
    // receivers have done to the selection.
    emit signalPanoSelected(id);
    emit signalMultiSelection(selectedCount(project) > 1);
}

void PanoThumbnailView::slotPanoCtrlClicked(QString id)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(id);
    // The current node cannot be toggled, so a ctrl-click on it leaves the selection as it was.
    if (node && node != project->currentNode())
        node->setSelected(!node->isSelected());
    emit signalMultiSelection(selectedCount(project) > 1);
}

// Selects the run of visible tiles between the current node and the clicked one, in either
// direction. With the current node at 2 and a click on 5, tiles 2 to 5 are selected; nodes hidden
// by the filter in between are left out.
void PanoThumbnailView::slotPanoShiftClicked(QString id)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->deselectAllNodes();
    const FhPanoramaNodeSPtr current = project->currentNode();
    const QString currentId = current ? current->nodeId() : QString();
    int anchor = -1, clicked = -1;
    for (int i = 0; i < visibleThumbnails.size(); ++i) {
        const QString tileId = visibleThumbnails.at(i)->nodeId();
        if (!currentId.isEmpty() && tileId == currentId)
            anchor = i;
        else if (tileId == id)
            clicked = i;
    }
    // Without a visible current node the range is the clicked node alone.
    if (anchor < 0)
        anchor = clicked;
    // Clicking the current node itself sets only the anchor, so clicked stays -1 and no range is
    // added.
    if (clicked >= 0) {
        for (int i = qMin(anchor, clicked); i <= qMax(anchor, clicked); ++i)
            if (const FhPanoramaNodeSPtr node = project->nodeById(visibleThumbnails.at(i)->nodeId()))
                node->setSelected(true);
    }
    emit project->nodeSelectionChanged();
    emit signalMultiSelection(selectedCount(project) > 1);
}

void PanoThumbnailView::slotSetStartPano(FhPanoramaNodeSPtr node)
{
    emit signalSetStartPano(node);
}

void PanoThumbnailView::emitRemoveSelectedPanos()
{
    // An empty node stands for the whole selection, as in the remove entry of the context menu.
    emit signalRemoveSelectedPanos(FhPanoramaNodeSPtr());
}

// Starts a rubber band on empty ground. A press on a tile returns early, as the tile reports its
// own clicks through its signals, and the right button is left to the context menu.
void PanoThumbnailView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    bandPressPos = event->position().toPoint();
    for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
        if (tile->geometry().contains(bandPressPos))
            return;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // With ctrl held, the nodes selected at the press are remembered, and updateRubberBand adds
    // them back on each move. Without ctrl the band starts from nothing.
    bandBaseSelection.clear();
    if (event->modifiers() & Qt::ControlModifier)
        bandBaseSelection = project->selectedNodes();
    // Reset once per band, so that a new band may again choose a new current node.
    bandCurrentSet = false;
    selectionOverlay->bandActive = true;
    selectionOverlay->bandRect = QRect(bandPressPos.x(), bandPressPos.y(), 0, 0);
    QAbstractScrollArea::mousePressEvent(event);
}

void PanoThumbnailView::mouseMoveEvent(QMouseEvent *event)
{
    if (!selectionOverlay->bandActive)
        return;
    const QPoint pos = event->position().toPoint();
    updateRubberBand(pos.x(), pos.y());
    selectionOverlay->update();
    viewport()->update();
}

void PanoThumbnailView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const QPoint pos = event->position().toPoint();
    // A release over a tile with no band active belongs to a click on that tile and must not
    // change the selection here.
    if (!selectionOverlay->bandActive) {
        for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
            if (tile->geometry().contains(pos))
                return;
    }
    // The band is brought up to the release point before it is switched off, so the selection
    // matches where the button was let go.
    updateRubberBand(pos.x(), pos.y());
    selectionOverlay->bandActive = false;
    selectionOverlay->update();
    QAbstractScrollArea::mouseReleaseEvent(event);
    emit signalMultiSelection(selectedCount(project) > 1);
}

// Works out the selection anew from the band for each mouse move, so a tile the band no longer
// touches is deselected again.
void PanoThumbnailView::updateRubberBand(int x, int y)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    QRect &band = selectionOverlay->bandRect;
    // Taking the smaller and larger coordinates makes the rectangle valid for any drag direction:
    // from (100, 80) to (40, 120) it runs from (40, 80) to (100, 120).
    band = QRect(QPoint(qMin(x, bandPressPos.x()), qMin(y, bandPressPos.y())),
                 QPoint(qMax(x, bandPressPos.x()), qMax(y, bandPressPos.y())));
    const FhPanoramaNodeSPtr current = project->currentNode();
    // The current node is spared here, since changing it is done through setCurrentNode and not
    // through the selected flag.
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        if (node && node != current)
            node->setSelected(false);
    for (PanoThumbnail *tile : std::as_const(visibleThumbnails)) {
        if (!tile->geometry().intersects(band))
            continue;
        const FhPanoramaNodeSPtr node = tile->node.toStrongRef();
        if (!node)
            continue;
        // The first tile touched becomes the current node and the later ones are added to the
        // selection. With nodes kept from a ctrl press, the current node stays as it is and every
        // touched tile is only selected.
        if (bandCurrentSet || !bandBaseSelection.isEmpty()) {
            node->setSelected(true);
        } else {
            project->setCurrentNode(node);
            bandCurrentSet = true;
        }
    }
    for (const FhPanoramaNodeSPtr &node : std::as_const(bandBaseSelection))
        node->setSelected(true);
    // Sent once per update, after all selected flags are set, so receivers see the finished
    // selection.
    emit project->nodeSelectionChanged();
}

// ---- drag and drop ---------------------------------------------------------------

void PanoThumbnailView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        // New nodes come from files on this computer; addresses are left out.
        const QString path = droppedLocalFiles(mime).value(0);
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (supportedImageSuffixes().contains(suffix) || FhVideoFile::videoSuffixes().contains(suffix)
            || suffix == QLatin1String("fakeimg") || info.isDir()) {
            event->setDropAction(Qt::LinkAction);
            event->accept();
        }
        // A drag with addresses is settled here, accepted or not, and is never looked at as a node
        // drag.
        return;
    }
    if (mime->hasFormat(QStringLiteral("halvora/node"))) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    }
}

void PanoThumbnailView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("halvora/node"))) {
        const QString payload = QString::fromUtf8(event->mimeData()->data(QStringLiteral("halvora/node")));
        // The payload carries the node id with one character before and one after it, which mid
        // removes: 7 characters give an id of 5. The false means only the marks are updated.
        trackNodeDrag(event->position().toPoint(), payload.mid(1, payload.size() - 2),
                      false);
    }
    event->acceptProposedAction();
}

void PanoThumbnailView::dragLeaveEvent(QDragLeaveEvent *)
{
    // Clears the insertion marks when the drag leaves; 4 is none of the side values 0 to 3 that
    // trackNodeDrag sets.
    for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
        tile->dropSide = 4;
    viewport()->update();
}

void PanoThumbnailView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(QStringLiteral("halvora/node"))) {
        const QString payload = QString::fromUtf8(mime->data(QStringLiteral("halvora/node")));
        // Runs the same hit test as during the drag, but now carries out the move.
        trackNodeDrag(event->position().toPoint(), payload.mid(1, payload.size() - 2),
                      true);
    } else {
        // Unlike at drag entry, every local file is passed on, in one signal. A drop with none is
        // ignored so the source learns it was not taken.
        const QStringList files = droppedLocalFiles(mime);
        if (files.isEmpty()) {
            event->ignore();
            return;
        }
        emit droppedFile(files);
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

// Finds the tile under the cursor. While dragging it marks where the nodes would go; on a drop it
// asks for the rearrangement. A position over no tile only clears the marks.
void PanoThumbnailView::trackNodeDrag(QPoint pos, const QString &nodeId, bool drop)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
        tile->dropSide = 4;
    const int n = int(visibleThumbnails.size());
    for (int i = 0; i < n; ++i) {
        PanoThumbnail *tile = visibleThumbnails.at(i);
        const QRect g = tile->geometry();
        if (!g.contains(pos))
            continue;
        bool first;
        // The half of the tile under the cursor picks the side. For a horizontal view and a tile
        // at x 200 with width 100, a cursor at 240 is left of 250 and means before, 260 means
        // after.
        if (orientation == Qt::Horizontal)
            first = pos.x() < g.x() + g.width() / 2;
        else
            first = pos.y() < g.y() + g.height() / 2;
        const int before = orientation == Qt::Horizontal ? 1 : 0;
        const int afterSide = orientation == Qt::Horizontal ? 3 : 2;
        if (!drop) {
            // Both tiles next to the gap are marked on their facing sides, so the insertion point
            // looks the same whichever of the two the cursor is over.
            if (first) {
                tile->dropSide = before;
                if (i > 0)
                    visibleThumbnails.at(i - 1)->dropSide = afterSide;
            } else {
                tile->dropSide = afterSide;
                if (i + 1 < n)
                    visibleThumbnails.at(i + 1)->dropSide = before;
            }
        } else {
            // The move concerns the selection, so a dragged node outside it is first announced as
            // selected; otherwise the drop would act on other nodes than the one dragged.
            const FhPanoramaNodeSPtr dragged = project->nodeById(nodeId);
            if (dragged && !dragged->isSelected())
                emit signalPanoSelected(nodeId);
            // The target is looked up after that signal, because it depends on which nodes are
            // selected now.
            const FhPanoramaNodeSPtr target = first ? dropTargetBefore(tile) : dropTargetAfter(tile);
            if (target) {
                // Blocks setProject while receivers handle the signal, so the tile list this loop
                // is using is not thrown away. It only covers work done before the emit returns.
                rearranging = true;
                emit signalRearrangePanos(target, !first);
                rearranging = false;
                layoutPending = true;
                update();
            }
        }
        break;
    }
    viewport()->update();
}

FhPanoramaNodeSPtr PanoThumbnailView::liveNode(PanoThumbnail *tile) const
{
    return tile ? tile->node.toStrongRef() : FhPanoramaNodeSPtr();
}

FhPanoramaNodeSPtr PanoThumbnailView::dropTargetBefore(PanoThumbnail *tile) const
{
    const int i = int(visibleThumbnails.indexOf(tile));
    if (i < 0)
        return {};
    // The moved nodes cannot be placed relative to themselves, so the next unselected node is
    // taken. In A B C D with B and C selected, dropping before B gives D as the target.
    for (int j = i; j < visibleThumbnails.size(); ++j)
        if (const FhPanoramaNodeSPtr node = liveNode(visibleThumbnails.at(j)); node && !node->isSelected())
            return node;
    for (int j = i; j >= 0; --j)
        if (const FhPanoramaNodeSPtr node = liveNode(visibleThumbnails.at(j)); node && node->isSelected())
            return node;
    return {};
}

// Looks for a node the selection can be put behind, going back from the tile first. In A B C D
// with B and C selected, dropping after C gives A. An empty result makes trackNodeDrag skip the
// signal.
FhPanoramaNodeSPtr PanoThumbnailView::dropTargetAfter(PanoThumbnail *tile) const
{
    const int i = int(visibleThumbnails.indexOf(tile));
    if (i < 0)
        return {};
    for (int j = i; j >= 0; --j)
        if (const FhPanoramaNodeSPtr node = liveNode(visibleThumbnails.at(j)); node && !node->isSelected())
            return node;
    for (int j = i + 1; j < visibleThumbnails.size(); ++j)
        if (const FhPanoramaNodeSPtr node = liveNode(visibleThumbnails.at(j)); node && !node->isSelected())
            return node;
    return {};
}

// ---- tags ------------------------------------------------------------------------

void PanoThumbnailView::emitChangeTags(FhPanoramaNodeSPtr node, QStringList tags)
{
    if (!node)
        return;
    // Starts from the node's present userdata, or from null if it has none, and then overwrites
    // just the tags. The view keeps no pointer to the object after the signal.
    auto *userdata = new FhUserdata(node->config() ? node->config()->userdata() : nullptr);
    // Tags are stored as one string with bars between them, so "lobby" and "stairs" become
    // "lobby|stairs".
    userdata->tags = tags.join(QLatin1Char('|'));
    emit userdataEdited(node, userdata, tr("Modify Tags"));
}

// Adds a tag to the selected nodes. With stamp set and at most one node selected, it goes to all
// nodes that pass the filter, including those scrolled out of view.
void PanoThumbnailView::addTagToNodes(const QString &tag, bool stamp)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // All early returns stand before the macro is opened, so each begin signal is matched by its
    // end signal.
    if (visibleThumbnails.isEmpty() || !project || tag.isEmpty())
        return;
    emit signalBeginUndoMacro(stamp ? tr("Stamp tag to nodes") : tr("Add tag to nodes"));
    FhPanoramaNodeList nodes = project->selectedNodes();
    if (nodes.size() <= 1 && stamp) {
        nodes.clear();
        for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
            if (const FhPanoramaNodeSPtr node = project->nodeById(tile->nodeId()))
                nodes << node;
    }
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes)) {
        QStringList tags = userTagsOf(node);
        // Nodes that already have the tag are skipped, which avoids duplicates and edits without
        // effect in the undo macro.
        if (tags.contains(tag))
            continue;
        tags.append(tag);
        emitChangeTags(node, tags);
    }
    emit signalEndUndoMacro();
}

// Counterpart of addTagToNodes, with the same choice between the selection and all filtered nodes.
// Nodes without the tag produce no edit.
void PanoThumbnailView::removeTagFromNodes(const QString &tag, bool unstamp)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (visibleThumbnails.isEmpty() || !project)
        return;
    emit signalBeginUndoMacro(tr("Remove tag from nodes"));
    FhPanoramaNodeList nodes = project->selectedNodes();
    if (nodes.size() <= 1 && unstamp) {
        nodes.clear();
        for (PanoThumbnail *tile : std::as_const(visibleThumbnails))
            if (const FhPanoramaNodeSPtr node = project->nodeById(tile->nodeId()))
                nodes << node;
    }
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes)) {
        QStringList tags = userTagsOf(node);
        if (!tags.removeOne(tag))
            continue;
        emitChangeTags(node, tags);
    }
    emit signalEndUndoMacro();
}

// Handles a click on a tag box in the context menu. It depends on sender(), so it must be run by a
// TagCheckbox signal, and on contextNode, which showContextMenu sets beforehand.
void PanoThumbnailView::addRemoveTag()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    auto *box = qobject_cast<TagCheckbox *>(sender());
    if (!project || !box || !contextNode)
        return;
    // A right-clicked node outside the selection is changed alone by toggling its tag. If it
    // belongs to the selection, the state of the box decides for all selected nodes, so mixed ones
    // end up alike.
    if (!project->selectedNodes().contains(contextNode)) {
        QStringList tags = contextNode->tags();
        if (!tags.removeOne(box->tag))
            tags.append(box->tag);
        emitChangeTags(contextNode, tags);
    } else if (box->isChecked()) {
        addTagToNodes(box->tag, false);
    } else {
        removeTagFromNodes(box->tag, false);
    }
}

QStringList PanoThumbnailView::projectTags() const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QStringList tags;
    if (!project)
        return tags;
    // Gathers each tag once over all nodes, filtered out or not, and sorts them so the menu order
    // does not depend on node order.
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        for (const QString &tag : userTagsOf(node))
            if (!tag.isEmpty() && !tags.contains(tag))
                tags << tag;
    std::sort(tags.begin(), tags.end());
    return tags;
}

// ---- context menu ------------------------------------------------------------------

void PanoThumbnailView::addInputTypeAction(QMenu *menu, QList<QAction *> *inputTypeActions, int inputType)
{
    QAction *action = menu->addAction(inputTypeName(inputType));
    // The type travels in the action's data, where changeInputTypeOfNode and the check marks in
    // showContextMenu read it back.
    action->setData(inputType);
    inputTypeActions->append(action);
}

void PanoThumbnailView::addSortAction(QMenu *menu, QList<QAction *> *sortActions, QString text, int sortCriterion)
{
    QAction *action = menu->addAction(text);
    action->setData(sortCriterion);
    sortActions->append(action);
}

void PanoThumbnailView::changeInputTypeOfNode(FhPanoramaNodeSPtr node, QAction *selectedItem,
                                              QSharedPointer<FhPanoProjectController> controller)
{
    if (!node || !selectedItem || !controller)
        return;
    HlvConfigPanoramaInput *view = node->config() ? node->config()->input() : nullptr;
    // The edit is prepared on a separate input object built from the node's config, and the
    // controller applies it. The type has to be set before applyInputTypeChange is called.
    auto *input = new FhPanoInput(view);
    input->type = selectedItem->data().toInt();
    input->applyInputTypeChange(view, node);
    controller->slotModifyInput(node, input, PanoInputType, tr("Change Input Type"));
}

void PanoThumbnailView::showContextMenu(QPoint pos)
{
    PanoThumbnail *found = nullptr;
    for (PanoThumbnail *tile : std::as_const(allThumbnails)) {
        const QRect g = tile->geometry();
        // The bottom 20 pixels of a tile do not count as the tile: at y 0 with a height of 125,
        // positions 1 to 104 match. A click below that opens the menu for empty ground.
        if (g.x() < pos.x() && pos.x() < g.x() + g.width() && g.y() < pos.y() && pos.y() < g.y() + g.height() - 20) {
            found = tile;
            break;
        }
    }
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // For a scroll area Qt gives the menu position in viewport coordinates, so the viewport does
    // the mapping.
    const QPoint globalPos = viewport()->mapToGlobal(pos);
    FhPanoramaNodeSPtr node;
    if (found) {
        // Kept in a member as well, because addRemoveTag is a plain slot and cannot capture the
        // node as the lambdas below do.
        contextNode = found->node.toStrongRef();
        node = contextNode;
    }
    // The menu lives on the stack and exec blocks until it closes, so the actions captured by the
    // lambdas stay valid while they can be triggered.
    QMenu menu(this);
    if (!node) {
        QAction *add = menu.addAction(QIcon(QStringLiteral(":/images/actions/add.png")), tr("Add Panorama"));
        QAction *addProject = menu.addAction(QIcon(QStringLiteral(":/images/stampTagsAll.png")), tr("Add Project"));
        QAction *master = nullptr;
        if (project->isTour())
            master = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Edit Master Node"));
        connect(add, &QAction::triggered, this, &PanoThumbnailView::signalAddPano);
        connect(addProject, &QAction::triggered, this, &PanoThumbnailView::signalAddProject);
        if (master)
            connect(master, &QAction::triggered, this, &PanoThumbnailView::signalEditMasterNode);
        menu.exec(globalPos);
        return;
    }

    const FhPanoramaNodeList selected = project->selectedNodes();
    const bool contextSelected = selected.contains(node);
    QAction *start = menu.addAction(QIcon(QStringLiteral(":/images/startpano.png")), tr("Set as Start Panorama"));
    connect(start, &QAction::triggered, this, [this, node]() { emit signalSetStartPano(node); });

    QMenu *inputMenu = menu.addMenu(QIcon(QStringLiteral(":/images/inputType.png")), tr("Change Input Type"));
    QList<QAction *> inputActions;
    for (int type : {1, 2, 6, 4, 5, 7, 8, 9, 10, 3})
        addInputTypeAction(inputMenu, &inputActions, type);
    // The node's own input type is marked.
    const HlvConfigPanoramaInput *nodeInput = node->config() ? node->config()->input() : nullptr;
    for (QAction *action : std::as_const(inputActions)) {
        action->setCheckable(true);
        action->setChecked(nodeInput && action->data().toInt() == nodeInput->inputType());
    }
    for (QAction *action : std::as_const(inputActions))
        connect(action, &QAction::triggered, this, [this, action, node]() {
            // Project and controller are fetched again when the entry is chosen, since events keep
            // running while the menu is open and either may have gone.
            const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
            const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
            if (!controller || !p)
                return;
            const FhPanoramaNodeList chosen = p->selectedNodes();
            // The change covers the whole selection, as one undo step, when the clicked node is
            // part of it; otherwise it covers that node alone.
            if (chosen.contains(node)) {
                controller->slotBeginUndoMacro(tr("Change Input Type"));
                for (const FhPanoramaNodeSPtr &s : chosen)
                    changeInputTypeOfNode(s, action, controller);
                controller->slotEndUndoMacro();
            } else {
                changeInputTypeOfNode(node, action, controller);
            }
        });

    if (project->isTour()) {
        const bool many = selected.size() >= 2;
        QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")),
                                         many ? tr("Remove Selected Panoramas from Tour")
                                              : tr("Remove Panorama from Tour"));
        // A tour whose only node has no image offers nothing to remove.
        remove->setEnabled(!(node->isImageNull() && project->nodeCount() == 1));
        connect(remove, &QAction::triggered, this, [this, node, many]() {
            emit signalRemoveSelectedPanos(many ? FhPanoramaNodeSPtr() : node);
        });
    }

    QMenu *tagMenu = menu.addMenu(QIcon(QStringLiteral(":/images/filter_tags.png")), tr("Add/Remove Tag"));
    QAction *newTag = tagMenu->addAction(tr("Add New Tag"));
    connect(newTag, &QAction::triggered, this, [this, node]() {
        QString tag = FhAsker::getText(tr("New Tag"), tr("Tag:"));
        if (tag.isEmpty())
            return;
        removeInvalidIdChars(tag);
        // Checked a second time because removing invalid characters can leave nothing of what was
        // typed.
        if (tag.isEmpty())
            return;
        // As the tag boxes do: the selection when the right-clicked node is
        // part of it, else the right-clicked node alone.
        const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
        if (p && p->selectedNodes().contains(node)) {
            addTagToNodes(tag, false);
        } else if (!userTagsOf(node).contains(tag)) {
            emit signalBeginUndoMacro(tr("Add tag to nodes"));
            emitChangeTags(node, userTagsOf(node) << tag);
            emit signalEndUndoMacro();
        }
    });
    const QStringList tags = projectTags();
    if (!tags.isEmpty())
        tagMenu->addSeparator();
    for (const QString &tag : tags) {
        auto *row = new QWidget(tagMenu);
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(5, 5, 5, 5);
        auto *check = new TagCheckbox(row);
        check->tag = tag;
        bool checked;
        if (!contextSelected) {
            checked = node->allTags().contains(tag);
        } else {
            // For a clicked node in the selection the box is ticked only if every selected node
            // has the tag, so one missing tag leaves it clear and a click then adds it to all.
            checked = true;
            for (const FhPanoramaNodeSPtr &s : selected)
                checked = checked && s->allTags().contains(tag);
        }
        check->setChecked(checked);
        box->addWidget(check);
        box->addWidget(new QLabel(tag, row));
        box->addStretch();
        auto *action = new QWidgetAction(tagMenu);
        // The widget action takes ownership of the row, and the action belongs to the tag menu, so
        // all of it goes away with the menu.
        action->setDefaultWidget(row);
        tagMenu->addAction(action);
        // Connected after setChecked, so that showing the initial state does not count as a click
        // and edit tags.
        connect(check, &QCheckBox::stateChanged, this, &PanoThumbnailView::addRemoveTag);
    }

    menu.addSeparator();
    QMenu *sortMenu = menu.addMenu(tr("Sort By"));
    // Sorting rearranges the selected nodes, so it needs at least two of them.
    sortMenu->setEnabled(project->selectedNodeCount() > 1);
    QList<QAction *> sortActions;
    addSortAction(sortMenu, &sortActions, enumName(FhEnumTable::UserDataField, 0), UserdataTitle);
    addSortAction(sortMenu, &sortActions, enumName(FhEnumTable::UserDataField, 1), UserdataDescription);
    addSortAction(sortMenu, &sortActions, enumName(FhEnumTable::UserDataField, 5), UserdataSource);
    addSortAction(sortMenu, &sortActions, enumName(FhEnumTable::UserDataField, 12), UserdataCaptureDateTime);
    addSortAction(sortMenu, &sortActions,
                  (QApplication::keyboardModifiers() & Qt::AltModifier)
                      ? tr("Autobiographical %1").arg(QChar(0x263A))
                      : tr("Node ID"),
                  UserdataSortNodeId);
    addSortAction(sortMenu, &sortActions, enumName(FhEnumTable::UserDataField, 11), UserdataSortCustomNodeId);
    for (QAction *action : std::as_const(sortActions))
        connect(action, &QAction::triggered, this, [this, action]() {
            const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
            const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
            if (controller && p)
                controller->nodeListEdits().slotSortNodes(p->selectedNodes(), UserdataProperty(action->data().toInt()));
        });

    // This entry goes by the project's current node, which need not be the one that was
    // right-clicked.
    const FhPanoramaNodeSPtr current = project->currentNode();
    if (current && !current->isImageNull()) {
        menu.addSeparator();
        QAction *show = menu.addAction(QCoreApplication::translate("System", "Show in Explorer"));
        connect(show, &QAction::triggered, this, &PanoThumbnailView::showCurrentNodeInExplorer);
    }
    menu.exec(globalPos);
}

void PanoThumbnailView::showCurrentNodeInExplorer()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // The current node is looked up again and checked for an image, as it may have changed since
    // the menu was built.
    const FhPanoramaNodeSPtr current = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (current && !current->isImageNull())
        showInExplorer(current->inputFilename(true));
}
