#pragma once
// The thumbnail grids of the components toolbox: components, icons and
// Lottie animations, filtered by category, text (and tags for components),
// laid out by hand in rows that scroll. They hold the records without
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

class WidgetThumbnail;
class IconThumbnail;
class LottieThumbnail;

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

class WidgetsThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    WidgetsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent);
    ~WidgetsThumbnailView() override;
    void setWidgets(const QList<SkinWidget *> *widgets);
    void setThumbnailSize(int width) { setCellWidth(width); }
    void setActiveWidget(SkinWidget *widget);
    QList<WidgetThumbnail *> visibleThumbnails() const;
    const QList<WidgetThumbnail *> &thumbnails() const { return m_thumbnails; }
    WidgetThumbnail *thumbnailOf(const SkinWidget *widget) const;
    void stepActiveWidget(int step);
    void ensureVisible(SkinWidget *widget);
    void layoutThumbnails() override;

signals:
    void activeWidgetChanged(SkinWidget *widget);
    void removeWidget(SkinWidget *widget);
    void insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void emitActiveWidgetChanged(SkinWidget *widget);
    void emitInsertWidgetIntoSkin(SkinWidget *widget);

private:
    QList<WidgetThumbnail *> m_thumbnails;
};

class IconsThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    IconsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent);
    ~IconsThumbnailView() override;
    void setIcons(const QList<SkinIcon *> *icons);
    void setThumbnailSize(int width);
    void setActiveIcon(SkinIcon *icon);
    QList<IconThumbnail *> visibleThumbnails() const;
    const QList<IconThumbnail *> &thumbnails() const { return m_thumbnails; }
    IconThumbnail *thumbnailOf(const SkinIcon *icon) const;
    void layoutThumbnails() override;

signals:
    void activeIconChanged(SkinIcon *icon);
    void removeIcon(SkinIcon *icon);
    void insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void emitActiveIconChanged(SkinIcon *icon);
    void emitInsertIconIntoSkin(SkinIcon *icon);

private:
    QList<IconThumbnail *> m_thumbnails;
};

class LottiesThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    LottiesThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent);
    ~LottiesThumbnailView() override;
    void setLotties(const QList<SkinLottie *> *lotties);
    void setThumbnailSize(int width) { setCellWidth(width); }
    void setActiveLottie(SkinLottie *lottie);
    QList<LottieThumbnail *> visibleThumbnails() const;
    const QList<LottieThumbnail *> &thumbnails() const { return m_thumbnails; }
    LottieThumbnail *thumbnailOf(const SkinLottie *lottie) const;
    void layoutThumbnails() override;

signals:
    void activeLottieChanged(SkinLottie *lottie);
    void removeLottie(SkinLottie *lottie);
    void insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y);

protected:
    // A press on the empty area keeps the active animation.
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void emitActiveLottieChanged(SkinLottie *lottie);
    void emitInsertLottieIntoSkin(SkinLottie *lottie);

private:
    QList<LottieThumbnail *> m_thumbnails;
};
