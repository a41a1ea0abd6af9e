#pragma once
// Place rows and the place picking dialog. A PlaceItem shows one place id
// (icon, name, distance from the node, address); the dock's rows are
// editable and offer edit, remove, copy and show buttons and a move menu.
// PickPlaceDialog searches places around a node and emits the one picked.
// Both read place records through the Places client only.

#include "fhgeoposition.h"
#include "fhgoogleplacesapi.h"
#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include "placeitemlabel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

class PlaceItem : public QWidget
{
    Q_OBJECT
public:
    PlaceItem(HlvPanoramaProjectSPtr project, const FhGeoPosition &position, QSharedPointer<FhGooglePlacesApi> places,
              const QString &placeId, bool editable, QWidget *parent = nullptr);

    QString placeId() const { return m_placeId; }
    PlaceItemLabel *label() const { return m_label; }
    QWidget *buttonPanel() const { return m_panel; }

    // "(999 m)", "(1.0 km)", "(1.243 mi)": the distance in the user's locale;
    // empty for a negative distance.
    static QString distanceText(double km, bool imperial);

signals:
    void placeItemClicked(QString id);
    void editPlaceItemClicked(QString id);
    void removePlaceItemClicked(QString id);
    void copyPlaceItemClicked(QString id);
    void placeItemUpSelected(QString id);
    void placeItemDownSelected(QString id);

public slots:
    void updateItem();
    void editClicked();
    void removeClicked();
    void copyClicked();
    void showClicked();
    void showContextMenu(QPoint pos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    FhGeoPosition m_position;
    QSharedPointer<FhGooglePlacesApi> m_places;
    QString m_placeId;
    bool m_editable;
    QLabel *m_icon;
    PlaceItemLabel *m_label;
    QWidget *m_panel = nullptr;
    QPushButton *m_showButton = nullptr;
};

// Opens a place's web page only when it is a plain web address.
bool openPlaceUrl(const QString &url);

#include "pickplacedialog.h"
