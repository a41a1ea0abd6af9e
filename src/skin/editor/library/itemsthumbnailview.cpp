/*
 * Lays out cells in rows by hand and gives the grids their shared filters, scrolling, drops and
 * drags. Setters for the filter text, tags and active categories store the value and call the
 * subclass's layoutThumbnails, which comes back through placeThumbnails with the cells to show.
 * The scroll bar counts rows, not pixels, so its value is the first row shown. Since
 * layoutThumbnails is pure virtual, the constructor must not call anything that triggers a layout.
 */
#include "itemsthumbnailview.h"

#include "fhdroppedfiles.h"
#include "fhwidgetresources.h"
#include "hlvpanoramaprojectfile.h"
#include "skinlibraryresources.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QUrl>

namespace {

// One handler is shared by all grids and created on first use; an empty one means platform drags.
ItemsThumbnailView::DragHandler &dragHandler()
{
    static ItemsThumbnailView::DragHandler handler;
    return handler;
}

} // namespace

ItemsThumbnailView::ItemsThumbnailView(const QSharedPointer<SkinModel2> &model, int kind, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
    , m_kind(kind)
    , m_cellSize(kind == Components ? QSize(120, 90) : QSize(120, 120))
    , m_aspectRatio(kind == Components ? 4.0f / 3.0f : 1.0f)
{
    initSkinLibraryResources();
    viewport()->setBackgroundRole(darkTheme() ? QPalette::Base : QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Scrolling moves nothing by itself: each new value leads to a fresh layout from another first
    // row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemsThumbnailView::scrollBarChanged);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void ItemsThumbnailView::setDragHandler(DragHandler handler)
{
    dragHandler() = std::move(handler);
}

void ItemsThumbnailView::startDrag(QWidget *source, QMimeData *data, const QPixmap &pixmap, const QPoint &hotSpot)
{
    // With a handler no QDrag takes the data, so the handler becomes responsible for deleting it.
    if (dragHandler()) {
        dragHandler()(data);
        return;
    }
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    // This blocks until the drag ends. The QDrag owns the data, and Qt deletes the QDrag
    // afterwards.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void ItemsThumbnailView::setCellWidth(int width)
{
    // The height follows from the aspect ratio: at 4:3 a width of 200 gives 150. The minimum width
    // then leaves room for one column beside the scroll bar.
    m_cellSize = QSize(width, int(float(width) / m_aspectRatio));
    setMinimumWidth(verticalScrollBar()->width() + width);
}

int ItemsThumbnailView::rowPitch() const
{
    // Component rows are 22 pixels higher than their cells, so a 90 pixel cell has a pitch of 112.
    return m_kind == Components ? m_cellSize.height() + 22 : m_cellSize.height();
}

// Starts no layout, so the new picking state shows only with the next one.
void ItemsThumbnailView::setPicking(bool picking, int kind)
{
    m_picking = picking;
    m_pickingKind = kind;
}

void ItemsThumbnailView::setFilterString(QString filter)
{
    m_filter = filter;
    layoutThumbnails();
}

void ItemsThumbnailView::setFilterTags(QStringList tags)
{
    m_filterTags = tags;
    layoutThumbnails();
}

void ItemsThumbnailView::setActiveCategories(QStringList categories)
{
    m_activeCategories = categories;
    layoutThumbnails();
}

void ItemsThumbnailView::setBuiltInCategories(QStringList builtInCategories)
{
    m_builtInCategories = builtInCategories;
}

void ItemsThumbnailView::scrollBarChanged(int value)
{
    // The bar's value is negative when there are fewer rows than fit, and there is nothing to
    // scroll then.
    if (value >= 0)
        layoutThumbnails();
}

void ItemsThumbnailView::keyPressEvent(QKeyEvent *event)
{
    // Left and right are ignored so that they pass on to the parent widget.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ItemsThumbnailView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutThumbnails();
}

void ItemsThumbnailView::dragEnterEvent(QDragEnterEvent *event)
{
    // The first file on this computer judges the drag; addresses add nothing.
    const QString first = droppedLocalFiles(event->mimeData()).value(0);
    // A drop needs exactly one active category, and not a built-in one, so that the target is
    // clear. A drag without local files yields an empty first name and is turned down here too.
    if (m_activeCategories.size() != 1 || m_builtInCategories.contains(m_activeCategories.first()) || first.isEmpty())
        return;
    // Lower case lets a name such as Logo.PNG pass as png.
    const QString suffix = QFileInfo(first).suffix().toLower();
    bool fits = false;
    if (m_kind == Components)
        fits = suffix == QLatin1String(HlvProjectFile::skinComponentSuffix);
    else if (m_kind == Icons)
        fits = QStringList{QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                           QStringLiteral("gif")}
                   .contains(suffix);
    else
        fits = suffix == QLatin1String("json");
    if (fits)
        event->acceptProposedAction();
}

void ItemsThumbnailView::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    if (files.isEmpty())
        return;
    // All local files go out together, though only the first was judged on entry, so receivers
    // cannot assume that each has a fitting suffix.
    emit addWidgets(files);
    event->acceptProposedAction();
}

void ItemsThumbnailView::gridShape(int &columns, int &rows) const
{
    const int scrollWidth = verticalScrollBar()->isVisible() ? verticalScrollBar()->sizeHint().width() : 0;
    // At least one column is counted even in a very narrow view, which keeps the row count in
    // updateScrollBar from dividing by zero. With 120 pixel cells, 500 free pixels give 4 columns.
    columns = qMax(1, (width() - scrollWidth) / qMax(1, m_cellSize.width()));
    // Only whole rows count: 400 pixels at a pitch of 120 give 3.
    rows = height() / qMax(1, rowPitch());
}

void ItemsThumbnailView::placeThumbnails(const QList<QWidget *> &all, const QList<QWidget *> &visible)
{
    // Everything is hidden first, so cells that were filtered out or scrolled away do not stay at
    // their old places.
    for (QWidget *w : all)
        w->hide();
    int columns = 1;
    int rows = 0;
    gridShape(columns, rows);
    const int pitch = rowPitch();
    const int firstRow = verticalScrollBar()->value() >= 1 ? verticalScrollBar()->value() : 0;
    // The scroll value skips whole rows: value 2 with 4 columns starts at cell 8, which goes to
    // the top left.
    int index = firstRow * columns;
    for (int r = 0; r < rows && index < visible.size(); ++r) {
        for (int c = 0; c < columns && index < visible.size(); ++c, ++index) {
            QWidget *w = visible.at(index);
            w->setGeometry(c * m_cellSize.width(), r * pitch, m_cellSize.width(), m_cellSize.height());
            w->show();
        }
    }
    updateScrollBar(int(visible.size()), rows, columns, pitch);
    viewport()->update();
}

void ItemsThumbnailView::updateScrollBar(int visibleCount, int rows, int columns, int pitch)
{
    // Rounds up, so 10 cells in 4 columns need (10 + 3) / 4 = 3 rows.
    const int totalRows = (visibleCount + columns - 1) / columns;
    QScrollBar *bar = verticalScrollBar();
    // Without the blocker a changed value would start another layout in the middle of this one.
    const QSignalBlocker block(bar);
    bar->setMinimum(0);
    // If 2 rows exist and 3 fit, the maximum is -1, and Qt takes the minimum and the value down
    // with it. That is why placeThumbnails reads values below 1 as row 0.
    bar->setMaximum(totalRows - rows);
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    // Switching the bar can resize the viewport and so run the layout again through resizeEvent;
    // gridShape then allows for the bar's width.
    setVerticalScrollBarPolicy(height() < pitch * totalRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// Returns null once the model is gone or when it has no active element; the menus then leave out
// the child entry.
SkinElementSPtr ItemsThumbnailView::activeElement() const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    return model ? model->activeElement() : SkinElementSPtr();
}
