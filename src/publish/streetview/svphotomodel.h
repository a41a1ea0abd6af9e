#pragma once
// SvPhotoModel: the item model of the Street View photo browser. A snapshot
// of the client's tours taken at construction: a tour of several photos is a
// top-level row with one child per photo, a photo on its own a top-level row
// without children. Filters by place name and sorts by three columns; only
// the thumbnails arrive later, cell by cell. The client, the Places client
// and the project are not owned (the project is held weakly).

#include "fhstreetviewphoto.h"
#include "hlvpanoramaproject.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QWeakPointer>

#include <memory>

class FhGooglePlacesApi;
class FhGoogleStreetViewApi;

class SvPhotoModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    SvPhotoModel(FhGoogleStreetViewApi *client, FhGooglePlacesApi *places, HlvPanoramaProjectSPtr project,
                 QObject *parent = nullptr);
    ~SvPhotoModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setFilterText(const QString &text) { m_filterText = text; }
    void applyFilter();

    // The photo of a row: the key photo of a top-level row, the photo of a child.
    FhStreetViewPhotoSPtr photoAt(const QModelIndex &index) const;

private:
    static constexpr quintptr topLevelId = quintptr(0xffffffffu);
    using Children = QMap<FhStreetViewPhoto *, QList<FhStreetViewPhotoSPtr>>;

    QList<FhStreetViewPhotoSPtr> shownChildrenOf(const FhStreetViewPhotoSPtr &photo) const;
    QVariant thumbnail(const QModelIndex &index, const FhStreetViewPhotoSPtr &photo,
                       const QList<FhStreetViewPhotoSPtr> &children) const;

    std::shared_ptr<bool> m_alive;
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_filterText;
    QList<FhStreetViewPhotoSPtr> m_allTours;
    Children m_allChildren;
    QList<FhStreetViewPhotoSPtr> m_shownTours;
    Children m_shownChildren;
    FhGoogleStreetViewApi *m_client = nullptr;
    FhGooglePlacesApi *m_places = nullptr;
};
