/*
 * Keeps one thumbnail for each icon of a list it does not own and shows those that pass the active
 * categories, the picking kind and the filter text. setIcons rebuilds the cells; the base class
 * calls layoutThumbnails after a scroll, a resize or a new filter, and that places what
 * visibleThumbnails returns. Clicks and double clicks come up from the cells as signals and leave
 * again as signals of the view. Insertions and deletions are only announced here, not carried out.
 */
#include "iconsthumbnailview.h"

#include "comptoolboxthumbnail.h"
#include "iconthumbnail.h"
#include "itemsthumbnailview.h"

#include <QIcon>
#include <QMenu>

// The menu request arrives because the base constructor sets the custom context menu policy.
IconsThumbnailView::IconsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent)
    : ItemsThumbnailView(model, Icons, parent)
{
    connect(this, &QWidget::customContextMenuRequested, this, &IconsThumbnailView::showContextMenu);
}

// The cells are children of the viewport, so Qt deletes them together with the view.
IconsThumbnailView::~IconsThumbnailView() = default;

void IconsThumbnailView::setIcons(const QList<SkinIcon *> *icons)
{
    // Only the cells are deleted; the icon records stay with their owner. The deletion is
    // immediate, so a cell that is still inside one of its event handlers must not lead here. A
    // null list just empties the grid.
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    if (!icons)
        return;
    for (SkinIcon *icon : *icons) {
        auto *t = new IconThumbnail(icon, this, viewport());
        t->setThumbnailSize(m_cellSize);
        connect(t, &IconThumbnail::activeIconChanged, this, &IconsThumbnailView::emitActiveIconChanged);
        connect(t, &IconThumbnail::insertIconIntoSkin, this, &IconsThumbnailView::emitInsertIconIntoSkin);
        m_thumbnails << t;
    }
    layoutThumbnails();
}

void IconsThumbnailView::setThumbnailSize(int width)
{
    setCellWidth(width);
    // The fixed size has to change before the layout, since setGeometry cannot take a widget
    // beyond its fixed size.
    for (IconThumbnail *t : std::as_const(m_thumbnails))
        t->setThumbnailSize(m_cellSize);
    layoutThumbnails();
}

void IconsThumbnailView::setActiveIcon(SkinIcon *icon)
{
    // A null icon matches no cell and so clears the mark everywhere.
    for (IconThumbnail *t : std::as_const(m_thumbnails))
        t->setActive(icon && t->icon() == icon);
}

IconThumbnail *IconsThumbnailView::thumbnailOf(const SkinIcon *icon) const
{
    for (IconThumbnail *t : m_thumbnails) {
        if (t->icon() == icon)
            return t;
    }
    return nullptr;
}

QList<IconThumbnail *> IconsThumbnailView::visibleThumbnails() const
{
    QList<IconThumbnail *> list;
    for (IconThumbnail *t : m_thumbnails) {
        const SkinIcon *icon = t->icon();
        if (!containsCategory(m_activeCategories, icon->category))
            continue;
        if (m_picking) {
            // This relies on the order of the kinds: those up to Gif pass as raster images, those
            // after it are left out.
            if (m_pickingKind == PickRasterImage && icon->kind > SkinIcon::Gif)
                continue;
            if (m_pickingKind == PickSvg && icon->kind != SkinIcon::Svg)
                continue;
            // A picking kind that is neither of the two image kinds shows no icon at all.
            if (m_pickingKind != PickRasterImage && m_pickingKind != PickSvg)
                continue;
        }
        // The text may match anywhere in the path, not just in the file name that the tooltip
        // shows.
        if (!m_filter.isEmpty() && !icon->filePath.contains(m_filter, Qt::CaseInsensitive))
            continue;
        list << t;
    }
    return list;
}

void IconsThumbnailView::layoutThumbnails()
{
    placeThumbnails(asWidgets(m_thumbnails), asWidgets(visibleThumbnails()));
}

// A press on a cell is taken by the cell, so this one comes from the empty area and clears the
// active icon.
void IconsThumbnailView::mousePressEvent(QMouseEvent *)
{
    emit activeIconChanged(nullptr);
}

void IconsThumbnailView::showContextMenu(QPoint pos)
{
    // While picking no menu opens, so a pick cannot insert or delete by this way.
    if (m_picking)
        return;
    IconThumbnail *t = thumbnailAt(m_thumbnails, pos, 0);
    if (!t)
        return;
    SkinIcon *icon = t->icon();
    const SkinElementSPtr active = activeElement();
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    menu.addAction(add, tr("Insert Icon into Skin"), this,
                   [this, icon] { emit insertIconIntoSkin(SkinElementSPtr(), icon, 0, 0); });
    // The lambda holds the shared pointer, which keeps the element alive while the menu is open.
    // Its pixel position is cut to whole numbers, so 12.7 becomes 12.
    if (active) {
        menu.addAction(add, tr("Insert Icon as Child of active Element"), this, [this, icon, active] {
            emit insertIconIntoSkin(active, icon, int(active->pixelX()), int(active->pixelY()));
        });
    }
    if (!icon->builtIn)
        menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Icon"), this,
                       [this, icon] { emit removeIcon(icon); });
    menu.exec(mapToGlobal(pos));
}

void IconsThumbnailView::emitActiveIconChanged(SkinIcon *icon)
{
    emit activeIconChanged(icon);
}

// A double click inserts like the first menu entry: no parent element and position 0, 0.
void IconsThumbnailView::emitInsertIconIntoSkin(SkinIcon *icon)
{
    emit insertIconIntoSkin(SkinElementSPtr(), icon, 0, 0);
}
