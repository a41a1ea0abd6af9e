/*
 * Declares a grid that makes cells from animation records, filters them at each layout and passes
 * the user's actions on as signals. The records belong to the caller and must outlive the cells.
 */
#pragma once
// The Lottie animation grid of the components toolbox, filtered by category and
// text.

#include "itemsthumbnailview.h"
#include "skinmodel2.h"

#include <QList>
#include <functional>

class LottieThumbnail;

class LottiesThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    LottiesThumbnailView(const QSharedPointer<SkinModel2> &model, QWidget *parent);
    ~LottiesThumbnailView() override;
    // Replaces all cells; pointers taken from thumbnails or thumbnailOf before the call are
    // invalid after it.
    void setLotties(const QList<SkinLottie *> *lotties);
    void setThumbnailSize(int width) { setCellWidth(width); }
    // Only marks cells and emits nothing, so a listener of activeLottieChanged can call it without
    // starting a loop.
    void setActiveLottie(SkinLottie *lottie);
    QList<LottieThumbnail *> visibleThumbnails() const;
    const QList<LottieThumbnail *> &thumbnails() const { return m_thumbnails; }
    LottieThumbnail *thumbnailOf(const SkinLottie *lottie) const;
    void layoutThumbnails() override;

signals:
    void activeLottieChanged(SkinLottie *lottie);
    // Sent only for animations that are not built in.
    void removeLottie(SkinLottie *lottie);
    // The parent is null unless the user chose to insert into the active element; x and y are 0 in
    // that case.
    void insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y);

protected:
    // A press on the empty area keeps the active animation.
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void emitActiveLottieChanged(SkinLottie *lottie);
    void emitInsertLottieIntoSkin(SkinLottie *lottie);

private:
    // Holds the filtered-out cells too, which the layout keeps hidden.
    QList<LottieThumbnail *> m_thumbnails;
};
