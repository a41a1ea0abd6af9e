/*
 * Builds a cell for each animation of a list it does not own and shows those in an active category
 * whose path holds the filter text. The base class asks for a layout after a scroll, a resize or a
 * new filter, and layoutThumbnails answers with the cells that visibleThumbnails picks. What the
 * user does in a cell or in the context menu leaves as a signal with the animation's record.
 * Inserting and deleting are left to whoever receives it.
 */
#include "lottiesthumbnailview.h"

#include "comptoolboxthumbnail.h"
#include "itemsthumbnailview.h"
#include "lottiethumbnail.h"

#include <QIcon>
#include <QMenu>

LottiesThumbnailView::LottiesThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent)
    : ItemsThumbnailView(model, Lotties, parent)
{
    // The base constructor's custom context menu policy is what makes this signal fire.
    connect(this, &QWidget::customContextMenuRequested, this, &LottiesThumbnailView::showContextMenu);
}

LottiesThumbnailView::~LottiesThumbnailView() = default;

void LottiesThumbnailView::setLotties(const QList<SkinLottie *> *lotties)
{
    // Frees the old cells at once but not the animation records. A null list leaves the grid
    // empty. No cell may still be handling an event when this runs.
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    if (!lotties)
        return;
    for (SkinLottie *lottie : *lotties) {
        // Being a child of the viewport, the cell is placed in viewport coordinates and deleted
        // with the view.
        auto *t = new LottieThumbnail(lottie, this, viewport());
        t->setFixedSize(m_cellSize);
        connect(t, &LottieThumbnail::activeLottieChanged, this, &LottiesThumbnailView::emitActiveLottieChanged);
        connect(t, &LottieThumbnail::insertLottieIntoSkin, this, &LottiesThumbnailView::emitInsertLottieIntoSkin);
        m_thumbnails << t;
    }
    layoutThumbnails();
}

void LottiesThumbnailView::setActiveLottie(SkinLottie *lottie)
{
    // Passing null takes the active mark off all cells.
    for (LottieThumbnail *t : std::as_const(m_thumbnails))
        t->setActive(lottie && t->lottie() == lottie);
}

// Compares record addresses, so an equal animation in another record is not found; the result is
// then null.
LottieThumbnail *LottiesThumbnailView::thumbnailOf(const SkinLottie *lottie) const
{
    for (LottieThumbnail *t : m_thumbnails) {
        if (t->lottie() == lottie)
            return t;
    }
    return nullptr;
}

// Keeps the order of the list. Picking does not narrow the result, as it does for icons.
QList<LottieThumbnail *> LottiesThumbnailView::visibleThumbnails() const
{
    QList<LottieThumbnail *> list;
    for (LottieThumbnail *t : m_thumbnails) {
        const SkinLottie *lottie = t->lottie();
        if (!containsCategory(m_activeCategories, lottie->category))
            continue;
        // Upper and lower case are the same here, and an empty filter lets everything through.
        if (!m_filter.isEmpty() && !lottie->filePath.contains(m_filter, Qt::CaseInsensitive))
            continue;
        list << t;
    }
    return list;
}

void LottiesThumbnailView::layoutThumbnails()
{
    placeThumbnails(asWidgets(m_thumbnails), asWidgets(visibleThumbnails()));
}

void LottiesThumbnailView::mousePressEvent(QMouseEvent *) {}

void LottiesThumbnailView::showContextMenu(QPoint pos)
{
    // No menu opens while picking, so neither inserting nor deleting is on offer then.
    if (m_picking)
        return;
    // A strip of 0 makes the whole cell count, title included. Hidden cells are never hit, and a
    // click beside the cells opens nothing.
    LottieThumbnail *t = thumbnailAt(m_thumbnails, pos, 0);
    if (!t)
        return;
    SkinLottie *lottie = t->lottie();
    const SkinElementSPtr active = activeElement();
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    menu.addAction(add, tr("Insert Lottie into Skin"), this,
                   [this, lottie] { emit insertLottieIntoSkin(SkinElementSPtr(), lottie, 0, 0); });
    if (active) {
        // The captured shared pointer keeps the parent element alive until the menu closes. The
        // new element gets the parent's pixel position, with fractions dropped.
        menu.addAction(add, tr("Insert Lottie as Child of active Element"), this, [this, lottie, active] {
            emit insertLottieIntoSkin(active, lottie, int(active->pixelX()), int(active->pixelY()));
        });
    }
    // Built-in animations get no delete entry.
    if (!lottie->builtIn)
        menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Lottie"), this,
                       [this, lottie] { emit removeLottie(lottie); });
    menu.exec(mapToGlobal(pos));
}

void LottiesThumbnailView::emitActiveLottieChanged(SkinLottie *lottie)
{
    emit activeLottieChanged(lottie);
}

// Supplies what the cell does not know: no parent and position 0, 0, the same as the first menu
// entry.
void LottiesThumbnailView::emitInsertLottieIntoSkin(SkinLottie *lottie)
{
    emit insertLottieIntoSkin(SkinElementSPtr(), lottie, 0, 0);
}
