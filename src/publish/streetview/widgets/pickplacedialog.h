/*
 * Declares a search dialog whose slots form a chain from a text change, over the typing pause or
 * Return, to a request whose results become the rows.
 */
#pragma once
// PickPlaceDialog: the dialog that picks a place for a node from the Places
// search (see placeitem.h).

#include "placeitem.h"
#include "fhgeoposition.h"
#include "fhgoogleplacesapi.h"
#include "hlvpanoramaproject.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include "placeitemlabel.h"

class QLineEdit;
class QTimer;
class QVBoxLayout;

class PickPlaceDialog : public QDialog
{
    Q_OBJECT
public:
    PickPlaceDialog(const FhGeoPosition &position, const QString &text, QSharedPointer<FhGooglePlacesApi> places,
                    QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QList<PlaceItem *> rows() const { return m_rows; }

signals:
    // Sent before the dialog accepts; details is null without a Places client.
    void signalAddOrEditPlace(QString id, FhGooglePlaceSPtr details);

public slots:
    void searchPlaces(bool autoComplete);
    void searchPlaces() { searchPlaces(true); }
    void searchTextChanged();
    void searchTextChangedTimeout();
    void placeItemClicked(QString placeId);
    void returnPressed();

private:
    QSharedPointer<FhGooglePlacesApi> m_places;
    // Centre of the search and the point from which the rows measure their distance.
    FhGeoPosition m_position;
    QLineEdit *m_search;
    QTimer *m_typing;
    QVBoxLayout *m_rowsLayout;
    // In result order, emptied and refilled by each successful current search.
    QList<PlaceItem *> m_rows;
    // The newest request; answers to others are ignored.
    FhAsyncProgressPlacesSPtr m_searchHandle;
};
