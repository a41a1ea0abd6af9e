#include "itemsthumbnailview.h"

#include "comptoolboxthumbnail.h"
#include "fhwidgetresources.h"
#include "skinlibraryresources.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QUrl>

namespace {

ItemsThumbnailView::DragHandler &dragHandler()
{
    static ItemsThumbnailView::DragHandler handler;
    return handler;
}

bool containsCategory(const QStringList &active, const QString &category)
{
    return active.contains(category);
}

// The thumbnail whose geometry strictly holds the point (for components,
// without the title strip at its bottom).
template <typename T>
T *thumbnailAt(const QList<T *> &thumbs, const QPoint &pos, int titleStrip)
{
    for (T *t : thumbs) {
        if (!t->isVisible())
            continue;
        const QRect g = t->geometry().adjusted(0, 0, 0, -titleStrip);
        if (pos.x() > g.left() && pos.x() < g.left() + g.width() && pos.y() > g.top()
            && pos.y() < g.top() + g.height())
            return t;
    }
    return nullptr;
}

template <typename T>
QList<QWidget *> asWidgets(const QList<T *> &list)
{
    QList<QWidget *> out;
    out.reserve(list.size());
    for (T *t : list)
        out << t;
    return out;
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
    if (dragHandler()) {
        dragHandler()(data);
        return;
    }
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void ItemsThumbnailView::setCellWidth(int width)
{
    m_cellSize = QSize(width, int(float(width) / m_aspectRatio));
    setMinimumWidth(verticalScrollBar()->width() + width);
}

int ItemsThumbnailView::rowPitch() const
{
    return m_kind == Components ? m_cellSize.height() + 22 : m_cellSize.height();
}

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
    if (value >= 0)
        layoutThumbnails();
}

void ItemsThumbnailView::keyPressEvent(QKeyEvent *event)
{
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
    const QMimeData *mime = event->mimeData();
    if (m_activeCategories.size() != 1 || m_builtInCategories.contains(m_activeCategories.first()) || !mime->hasUrls()
        || mime->urls().isEmpty())
        return;
    const QString suffix = QFileInfo(mime->urls().first().toLocalFile()).suffix().toLower();
    bool fits = false;
    if (m_kind == Components)
        fits = suffix == QLatin1String("fhskc");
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
    if (!event->mimeData()->hasUrls())
        return;
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        files << url.toLocalFile();
    emit addWidgets(files);
    event->acceptProposedAction();
}

void ItemsThumbnailView::gridShape(int &columns, int &rows) const
{
    const int scrollWidth = verticalScrollBar()->isVisible() ? verticalScrollBar()->sizeHint().width() : 0;
    columns = qMax(1, (width() - scrollWidth) / qMax(1, m_cellSize.width()));
    rows = height() / qMax(1, rowPitch());
}

void ItemsThumbnailView::placeThumbnails(const QList<QWidget *> &all, const QList<QWidget *> &visible)
{
    for (QWidget *w : all)
        w->hide();
    int columns = 1;
    int rows = 0;
    gridShape(columns, rows);
    const int pitch = rowPitch();
    const int firstRow = verticalScrollBar()->value() >= 1 ? verticalScrollBar()->value() : 0;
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
    const int totalRows = (visibleCount + columns - 1) / columns;
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker block(bar);
    bar->setMinimum(0);
    bar->setMaximum(totalRows - rows);
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    setVerticalScrollBarPolicy(height() < pitch * totalRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

SkinElementSPtr ItemsThumbnailView::activeElement() const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    return model ? model->activeElement() : SkinElementSPtr();
}

// ---- components --------------------------------------------------------------

WidgetsThumbnailView::WidgetsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent)
    : ItemsThumbnailView(model, Components, parent)
{
    connect(this, &QWidget::customContextMenuRequested, this, &WidgetsThumbnailView::showContextMenu);
}

WidgetsThumbnailView::~WidgetsThumbnailView() = default;

void WidgetsThumbnailView::setWidgets(const QList<SkinWidget *> *widgets)
{
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    if (!widgets)
        return;
    for (SkinWidget *w : *widgets) {
        auto *t = new WidgetThumbnail(w, this, viewport());
        t->setFixedSize(m_cellSize);
        connect(t, &WidgetThumbnail::activeWidgetChanged, this, &WidgetsThumbnailView::emitActiveWidgetChanged);
        connect(t, &WidgetThumbnail::insertWidgetIntoSkin, this, &WidgetsThumbnailView::emitInsertWidgetIntoSkin);
        m_thumbnails << t;
    }
    layoutThumbnails();
}

void WidgetsThumbnailView::setActiveWidget(SkinWidget *widget)
{
    for (WidgetThumbnail *t : std::as_const(m_thumbnails))
        t->setActive(widget && t->widget() == widget);
}

WidgetThumbnail *WidgetsThumbnailView::thumbnailOf(const SkinWidget *widget) const
{
    for (WidgetThumbnail *t : m_thumbnails) {
        if (t->widget() == widget)
            return t;
    }
    return nullptr;
}

QList<WidgetThumbnail *> WidgetsThumbnailView::visibleThumbnails() const
{
    QList<WidgetThumbnail *> list;
    for (WidgetThumbnail *t : m_thumbnails) {
        const SkinWidget *w = t->widget();
        if (!containsCategory(m_activeCategories, w->category))
            continue;
        bool tagsMatch = true;
        for (const QString &tag : m_filterTags) {
            if (!w->tags.contains(tag))
                tagsMatch = false;
        }
        if (!tagsMatch)
            continue;
        if (!m_filter.isEmpty() && !w->title.contains(m_filter, Qt::CaseInsensitive)
            && !w->author.contains(m_filter, Qt::CaseInsensitive)
            && !w->copyright.contains(m_filter, Qt::CaseInsensitive)
            && !w->description.contains(m_filter, Qt::CaseInsensitive))
            continue;
        list << t;
    }
    return list;
}

void WidgetsThumbnailView::layoutThumbnails()
{
    placeThumbnails(asWidgets(m_thumbnails), asWidgets(visibleThumbnails()));
}

void WidgetsThumbnailView::stepActiveWidget(int step)
{
    const QList<WidgetThumbnail *> visible = visibleThumbnails();
    int index = -1;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible.at(i)->isActive())
            index = i;
    }
    if (index < 0)
        return;
    visible.at(index)->setActive(false);
    const int n = int(visible.size());
    const int next = ((index + step) % n + n) % n;
    WidgetThumbnail *t = visible.at(next);
    t->setActive(true);
    emit activeWidgetChanged(t->widget());
    ensureVisible(t->widget());
}

void WidgetsThumbnailView::ensureVisible(SkinWidget *widget)
{
    const QList<WidgetThumbnail *> visible = visibleThumbnails();
    int index = -1;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible.at(i)->widget() == widget)
            index = i;
    }
    if (index < 0)
        return;
    int columns = 1;
    int rows = 0;
    gridShape(columns, rows);
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker block(bar);
    int firstRow = qMax(0, bar->value());
    while (index < firstRow * columns && firstRow > 0) {
        bar->setValue(bar->value() - 1);
        --firstRow;
    }
    while (rows > 0 && index >= (firstRow + rows) * columns) {
        const int before = bar->value();
        bar->setValue(before + 1);
        if (bar->value() == before)
            break; // at the end of the range
        ++firstRow;
    }
    layoutThumbnails();
}

void WidgetsThumbnailView::mousePressEvent(QMouseEvent *)
{
    emit activeWidgetChanged(nullptr);
}

void WidgetsThumbnailView::showContextMenu(QPoint pos)
{
    WidgetThumbnail *t = thumbnailAt(m_thumbnails, pos, 20);
    if (!t)
        return;
    SkinWidget *w = t->widget();
    const SkinElementSPtr active = activeElement();
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    menu.addAction(add, tr("Insert Component into Skin"), this,
                   [this, w] { emit insertWidgetIntoSkin(SkinElementSPtr(), w, 0, 0); });
    if (active) {
        menu.addAction(add, tr("Insert Component as Child of active Element"), this, [this, w, active] {
            emit insertWidgetIntoSkin(active, w, int(active->pixelX()), int(active->pixelY()));
        });
    }
    if (!w->readOnly)
        menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Component"), this,
                       [this, w] { emit removeWidget(w); });
    menu.exec(mapToGlobal(pos));
}

void WidgetsThumbnailView::emitActiveWidgetChanged(SkinWidget *widget)
{
    emit activeWidgetChanged(widget);
}

void WidgetsThumbnailView::emitInsertWidgetIntoSkin(SkinWidget *widget)
{
    emit insertWidgetIntoSkin(SkinElementSPtr(), widget, 0, 0);
}

// ---- icons -------------------------------------------------------------------

IconsThumbnailView::IconsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent)
    : ItemsThumbnailView(model, Icons, parent)
{
    connect(this, &QWidget::customContextMenuRequested, this, &IconsThumbnailView::showContextMenu);
}

IconsThumbnailView::~IconsThumbnailView() = default;

void IconsThumbnailView::setIcons(const QList<SkinIcon *> *icons)
{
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
    for (IconThumbnail *t : std::as_const(m_thumbnails))
        t->setThumbnailSize(m_cellSize);
    layoutThumbnails();
}

void IconsThumbnailView::setActiveIcon(SkinIcon *icon)
{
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
            if (m_pickingKind == PickRasterImage && icon->kind > SkinIcon::Gif)
                continue;
            if (m_pickingKind == PickSvg && icon->kind != SkinIcon::Svg)
                continue;
            if (m_pickingKind != PickRasterImage && m_pickingKind != PickSvg)
                continue;
        }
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

void IconsThumbnailView::mousePressEvent(QMouseEvent *)
{
    emit activeIconChanged(nullptr);
}

void IconsThumbnailView::showContextMenu(QPoint pos)
{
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

void IconsThumbnailView::emitInsertIconIntoSkin(SkinIcon *icon)
{
    emit insertIconIntoSkin(SkinElementSPtr(), icon, 0, 0);
}

// ---- Lottie animations -------------------------------------------------------

LottiesThumbnailView::LottiesThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent)
    : ItemsThumbnailView(model, Lotties, parent)
{
    connect(this, &QWidget::customContextMenuRequested, this, &LottiesThumbnailView::showContextMenu);
}

LottiesThumbnailView::~LottiesThumbnailView() = default;

void LottiesThumbnailView::setLotties(const QList<SkinLottie *> *lotties)
{
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    if (!lotties)
        return;
    for (SkinLottie *lottie : *lotties) {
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
    for (LottieThumbnail *t : std::as_const(m_thumbnails))
        t->setActive(lottie && t->lottie() == lottie);
}

LottieThumbnail *LottiesThumbnailView::thumbnailOf(const SkinLottie *lottie) const
{
    for (LottieThumbnail *t : m_thumbnails) {
        if (t->lottie() == lottie)
            return t;
    }
    return nullptr;
}

QList<LottieThumbnail *> LottiesThumbnailView::visibleThumbnails() const
{
    QList<LottieThumbnail *> list;
    for (LottieThumbnail *t : m_thumbnails) {
        const SkinLottie *lottie = t->lottie();
        if (!containsCategory(m_activeCategories, lottie->category))
            continue;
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
    if (m_picking)
        return;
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
        menu.addAction(add, tr("Insert Lottie as Child of active Element"), this, [this, lottie, active] {
            emit insertLottieIntoSkin(active, lottie, int(active->pixelX()), int(active->pixelY()));
        });
    }
    if (!lottie->builtIn)
        menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Lottie"), this,
                       [this, lottie] { emit removeLottie(lottie); });
    menu.exec(mapToGlobal(pos));
}

void LottiesThumbnailView::emitActiveLottieChanged(SkinLottie *lottie)
{
    emit activeLottieChanged(lottie);
}

void LottiesThumbnailView::emitInsertLottieIntoSkin(SkinLottie *lottie)
{
    emit insertLottieIntoSkin(SkinElementSPtr(), lottie, 0, 0);
}
