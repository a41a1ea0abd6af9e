#include "widgetsthumbnailview.h"

#include "comptoolboxthumbnail.h"
#include "itemsthumbnailview.h"
#include "widgetthumbnail.h"

#include <QIcon>
#include <QMenu>
#include <QScrollBar>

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
