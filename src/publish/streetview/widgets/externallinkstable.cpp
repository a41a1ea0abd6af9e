/*
 * Shows the external photo links of the project's current node and lets the user add, change or
 * remove them. The list is read from the node's configuration through links() each time it is
 * needed; the table itself keeps just the row count. Edits go to the controller's Street View
 * edits and do not touch the count here, so refresh() has to run after the links or the current
 * node change.
 */
#include "externallinkstable.h"

#include "fhstreetviewedits.h"
#include "streetviewlevelstabel.h"
#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The table options and columns are set before refresh(), which computes the height from them. The
// controller may be null; the table then stays without links.
ExternalLinksTable::ExternalLinksTable(QSharedPointer<FhPanoProjectController> controller,
                                       QSharedPointer<FhGoogleStreetViewApi> api,
                                       QSharedPointer<FhGooglePlacesApi> places, QWidget *parent)
    : FhEditTable(parent), m_controller(controller),
      m_project(controller ? controller->project() : HlvPanoramaProjectSPtr()), m_api(api), m_places(places)
{
    setObjectName(QStringLiteral("externalLinksTable"));
    rowNoun = tr("External Link");
    multiSelection = false;
    showAddRow = true;
    showDeleteButtons = true;
    showRowHandles = false;
    showEmptyRow = true;
    handleWidth = 1;
    addColumn(QStringLiteral("Photo ID"), 50);
    addColumn(tr("Place"), 50);
    refresh();
}

// Gives an empty list when the project, its current node or the node's configuration is missing,
// so callers need no checks of their own before reading it.
QStringList ExternalLinksTable::links() const
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->config())
        return {};
    return node->config()->streetview()->externalLinks();
}

void ExternalLinksTable::refresh()
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // Without a current node the previous row count is kept, but the cells turn blank because
    // links() is empty.
    if (!project || !project->currentNode())
        return;
    rowCount = int(links().size());
    updateHeight();
    update();
}

QString ExternalLinksTable::cellText(int row, int column)
{
    const QStringList list = links();
    // The row count can lag behind the list until the next refresh(), so the row is checked
    // against the list itself.
    if (row < 0 || row >= list.size())
        return QString();
    const QString id = list.at(row);
    if (column == 0)
        return id;
    if (column != 1 || !m_api)
        return QString();
    FhStreetViewPhotoSPtr photo = m_api->photoById(id);
    // The place name is found in two steps, from photo to its first place ID and from there to the
    // place. A link to a photo outside the loaded list, or one without a place, leaves the cell
    // blank.
    if (!photo || photo->placeIds().isEmpty() || !m_places)
        return QString();
    FhGooglePlaceSPtr place = m_places->place(photo->placeIds().first(), false);
    return place ? place->name : QString();
}

// Serves both editing and adding. With two links, rows 0 and 1 replace the existing ID, while row
// 2, or any other row outside the list, starts with an empty text and adds a new link.
void ExternalLinksTable::activateRow(int row)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !controller)
        return;
    const QStringList list = links();
    const QString old = row >= 0 && row < list.size() ? list.at(row) : QString();
    bool ok = false;
    const QString text =
        FhAsker::getText(tr("External Photo ID"), tr("External Photo ID") + QLatin1Char(':'), old, &ok);
    // Confirming an empty text changes nothing; removing a link goes through deleteRow().
    if (!ok || text.isEmpty())
        return;
    if (!old.isEmpty())
        controller->streetViewEdits().slotStreetviewModifyExternalLink(node, old, text);
    else
        controller->streetViewEdits().slotStreetviewAddExternalLink(node, text);
}

void ExternalLinksTable::deleteRow(int row)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    const QStringList list = links();
    // The range check keeps a row with no link behind it from reaching list.at(), which requires a
    // valid index.
    if (!node || !controller || row < 0 || row >= list.size())
        return;
    controller->streetViewEdits().slotStreetviewRemoveExternalLink(node, list.at(row));
}
