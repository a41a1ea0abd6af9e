#pragma once
// The base of the thumbnail grids of the components toolbox (components,
// icons, Lottie animations), laid out by hand in rows that scroll. They hold the records without
// owning them, own their thumbnails, and announce what the user does; the
// toolbox changes files and the skin. The skin document is held weakly,
// only to read its active element.

#include "skinlibraryitems.h"
#include "skinmodel2.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QMimeData>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QWeakPointer>
#include <functional>

class ItemsThumbnailView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum GridKind { Components = 0, Icons = 1, Lotties = 2 };
    ItemsThumbnailView(const QSharedPointer<SkinModel2> &model, int kind, QWidget *parent);

    int kind() const { return m_kind; }
    QSize cellSize() const { return m_cellSize; }
    float aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(float ratio) { m_aspectRatio = ratio; }
    void setCellSize(QSize size) { m_cellSize = size; }
    void setCellWidth(int width);
    int rowPitch() const;
    QStringList activeCategories() const { return m_activeCategories; }
    QStringList builtInCategories() const { return m_builtInCategories; }
    QString filterString() const { return m_filter; }
    QStringList filterTags() const { return m_filterTags; }
    bool isPicking() const { return m_picking; }
    int pickingKind() const { return m_pickingKind; }
    void setPicking(bool picking, int kind);
    void updateScrollBar(int visibleCount, int rows, int columns, int pitch);

    virtual void layoutThumbnails() = 0;

    // A drag of a library item: the drag handler, when one is installed,
    // takes the data over instead of a platform drag (tests install one).
    using DragHandler = std::function<void(QMimeData *)>;
    static void setDragHandler(DragHandler handler);
    static void startDrag(QWidget *source, QMimeData *data, const QPixmap &pixmap, const QPoint &hotSpot);

public slots:
    void setFilterString(QString filter);
    void setFilterTags(QStringList tags);
    void setActiveCategories(QStringList categories);
    void setBuiltInCategories(QStringList builtInCategories);

signals:
    void addWidgets(QStringList files);

protected:
    // Whether the category is among the active ones.
    static bool containsCategory(const QStringList &active, const QString &category) { return active.contains(category); }
    // The thumbnail whose geometry strictly holds the point (for components,
    // without the title strip at its bottom).
    template <typename T>
    static T *thumbnailAt(const QList<T *> &thumbs, const QPoint &pos, int titleStrip)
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
    static QList<QWidget *> asWidgets(const QList<T *> &list)
    {
        QList<QWidget *> out;
        out.reserve(list.size());
        for (T *t : list)
            out << t;
        return out;
    }

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The grid's columns and the rows that fit, as the layout counts them.
    void gridShape(int &columns, int &rows) const;
    // Places the visible thumbnails (all others hidden) and sets the scroll bar.
    void placeThumbnails(const QList<QWidget *> &all, const QList<QWidget *> &visible);
    SkinElementSPtr activeElement() const;

    QWeakPointer<SkinModel2> m_model;
    int m_kind;
    QSize m_cellSize;
    float m_aspectRatio;
    QStringList m_activeCategories;
    QStringList m_builtInCategories;
    QStringList m_filterTags;
    QString m_filter;
    bool m_picking = false;
    int m_pickingKind = PickRasterImage;

private slots:
    void scrollBarChanged(int value);
};
