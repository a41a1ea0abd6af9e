#pragma once
// DlgStreetViewBrowser: the window of the signed-in account's Street View
// photos as a tree of tours and photos. Refreshes, deletes and downloads
// photos into the tour, opens one in the browser, selects the node holding
// one, connects a photo to the current node, and finds tour nodes that match
// photos of the account. Every project edit goes through the controller, one
// undo macro per user action.

#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QItemSelection>
#include <QModelIndex>
#include <QPointer>
#include <QWeakPointer>

class FhAsyncProgressDialog;
class FhPanoProjectController;
class QLineEdit;
class QPushButton;
class QTreeView;
class SvPhotoModel;
class WaitingSpinnerWidget;

class DlgStreetViewBrowser : public QDialog
{
    Q_OBJECT
public:
    DlgStreetViewBrowser(QSharedPointer<FhPanoProjectController> controller, QSharedPointer<FhGoogleStreetViewApi> api,
                         QSharedPointer<FhGooglePlacesApi> places, QWidget *parent);
    ~DlgStreetViewBrowser() override;

    void checkConnectedPhotos();
    void updateTableModel();
    QStringList selectedPhotoIds() const;
    QString photoIdAt(const QModelIndex &index) const;
    void connectPhotoToNode(FhPanoramaNodeSPtr node, QString photoId);

    QTreeView *treeView() const { return m_tree; }
    SvPhotoModel *model() const { return m_model; }
    QLineEdit *filterField() const { return m_filter; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *deleteButton() const { return m_delete; }
    FhAsyncProgressDialog *downloadDialog() const { return m_downloadDialog; }

public slots:
    void listPhotos();
    void listPhotosComplete();
    void download();
    void deletePhoto();
    void deletePhotoComplete(QString photoId);
    void uploadPhotoComplete(QString photoId);

protected slots:
    void listPhotosStarted();
    void accountChanged();
    void updateTitle();
    void treeViewSelectionChanged(QItemSelection selected, QItemSelection deselected);
    void downloadImages(QStringList downloadIds, QStringList selectedIds);
    void photoDoubleClicked(QModelIndex index);
    void filterChanged(QString v);
    void showContextMenu(QPoint pos);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ensureDownloadDialog();
    void downloadFinished(QFile *file, FhPanoramaNodeSPtr node, QString path, int index, bool success);

    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
    QSharedPointer<FhGoogleStreetViewApi> m_api;
    QSharedPointer<FhGooglePlacesApi> m_places;
    QTreeView *m_tree = nullptr;
    SvPhotoModel *m_model = nullptr;
    QLineEdit *m_filter = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_delete = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    FhAsyncProgressDialog *m_downloadDialog = nullptr;
};
