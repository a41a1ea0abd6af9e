/*
 * Declares an editable two-column table, photo ID and place name, over the external links of the
 * current node.
 */
#pragma once
// ExternalLinksTable: the table of a Street View photo's links to photos
// outside the tour (see streetviewlevelstabel.h).

#include "fhedittable.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "hlvpanoramaproject.h"
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWeakPointer>
#include "hlvconfigpanoramastreetviewproject.h"

class FhPanoProjectController;

class ExternalLinksTable : public FhEditTable
{
    Q_OBJECT
public:
    ExternalLinksTable(QSharedPointer<FhPanoProjectController> controller, QSharedPointer<FhGoogleStreetViewApi> api,
                       QSharedPointer<FhGooglePlacesApi> places, QWidget *parent);

    // Call after the links or the current node change; it updates the row count and height and
    // repaints.
    void refresh();
    int linkRowCount() const { return rowCount; }
    // Gives outside callers the text of a cell, which cellText() keeps protected; a row outside
    // the list yields an empty string.
    QString linkText(int row, int column) { return cellText(row, column); }

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;

private:
    QStringList links() const;

    // Weak, so an open table does not keep a closed project or its controller alive; each use must
    // take a strong reference and test it.
    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
    QSharedPointer<FhGoogleStreetViewApi> m_api;
    QSharedPointer<FhGooglePlacesApi> m_places;
};
