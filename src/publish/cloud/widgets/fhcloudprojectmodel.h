#pragma once
// FhcloudProjectModel: the flat table behind the cloud project browser, one
// row per project of the API object's current account: thumbnail, name
// (with a mark on the project the tour is linked to), upload time, views and
// size. It owns no data: every sort copies the API object's project list,
// and the name filter picks the shown rows from that copy. Thumbnails are
// asked for lazily as rows are painted and kept in the pixmap cache.

#include "fhcloudproject.h"
#include "hlvpanoramaproject.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QWeakPointer>

class FhcloudApi;

class FhcloudProjectModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    FhcloudProjectModel(FhcloudApi *api, QSharedPointer<HlvPanoramaProject> project);
    ~FhcloudProjectModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rebuilds the shown rows from the sorted list and filterText.
    void applyFilter();
    FhcloudProjectSPtr projectAt(int row) const { return shownProjects.value(row); }

    // Lets a late thumbnail reply find out whether the model still exists.
    QSharedPointer<FhcloudProjectModel> selfRef() const { return self.toStrongRef(); }

    QPointer<FhcloudApi> api;
    QWeakPointer<FhcloudProjectModel> self;
    QWeakPointer<HlvPanoramaProject> project;
    QString filterText;
    QList<FhcloudProjectSPtr> shownProjects;
    QList<FhcloudProjectSPtr> sortedProjects;

private:
    QVariant thumbnail(const FhcloudProjectSPtr &p, const QModelIndex &index) const;
    QVariant connectedMark(const FhcloudProjectSPtr &p) const;
    // Keeps the weak self-reference meaningful: the model is its own guard.
    QSharedPointer<FhcloudProjectModel> m_guard;
};
