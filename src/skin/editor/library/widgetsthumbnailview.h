/*
 * Declares a view that keeps a list of thumbnails for a set of widgets, lets one widget be active,
 * and reports activation, removal and insertion requests as signals for others to act on.
 */
#pragma once
// The component grid of the components toolbox, filtered by category, text and
// tags.

#include "itemsthumbnailview.h"
#include "skinmodel2.h"

#include <QList>
#include <functional>

class WidgetThumbnail;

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
    // Hands out the member list itself, not a copy, so a caller that needs a stable snapshot must
    // copy it.
    const QList<WidgetThumbnail *> &thumbnails() const { return m_thumbnails; }
    WidgetThumbnail *thumbnailOf(const SkinWidget *widget) const;
    void stepActiveWidget(int step);
    void ensureVisible(SkinWidget *widget);
    void layoutThumbnails() override;

signals:
    void activeWidgetChanged(SkinWidget *widget);
    void removeWidget(SkinWidget *widget);
    // Unlike the signal of the same name in WidgetThumbnail, this one also carries the parent
    // element and a position.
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
