/*
 * Declares a grid that turns a list of icon records into cells and filters them at each layout.
 * The records must outlive the cells, which keep plain pointers to them.
 */
#pragma once
// The icon grid of the components toolbox, filtered by category and text.

#include "itemsthumbnailview.h"
#include "skinmodel2.h"

#include <QList>
#include <functional>

class IconThumbnail;

class IconsThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    IconsThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent);
    ~IconsThumbnailView() override;
    void setIcons(const QList<SkinIcon *> *icons);
    void setThumbnailSize(int width);
    void setActiveIcon(SkinIcon *icon);
    // Computed anew on each call, in the order of the icon list.
    QList<IconThumbnail *> visibleThumbnails() const;
    const QList<IconThumbnail *> &thumbnails() const { return m_thumbnails; }
    IconThumbnail *thumbnailOf(const SkinIcon *icon) const;
    void layoutThumbnails() override;

signals:
    // Carries null when the active icon is cleared.
    void activeIconChanged(SkinIcon *icon);
    void removeIcon(SkinIcon *icon);
    // A null parent means that no element was chosen to hold the icon.
    void insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void emitActiveIconChanged(SkinIcon *icon);
    void emitInsertIconIntoSkin(SkinIcon *icon);

private:
    // One cell for each icon, hidden ones included; setIcons replaces them all.
    QList<IconThumbnail *> m_thumbnails;
};
