/*
 * Shows the selected map elements in a grid of form rows and turns edits of those rows back into
 * changes of the elements. The constructor builds the widgets and connects them; refresh rebuilds
 * the choice lists from the project, and fill selects stored values in them, so the lists have to
 * be current before fill looks anything up. An edit travels the other way: a signal handler writes
 * one property into a new carrier element and passes it on with the id of that property. Between
 * the two, the slots enable or show rows that depend on map type, map, API, radar, clustering and
 * overlay. They are run both by widget signals and directly by fill, because a widget whose value
 * stays the same emits no signal.
 */
#include "skinpropertiesmap.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhmapprovider.h"
#include "fhpanoramanode.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "skinelementmap.h"
#include "skinvocabulary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace {

// The model's warning for a pin element id that names no element.
constexpr int MarkerCloneInvalid = 8;

// Map API codes as stored.
constexpr int ApiAuto = 99;
// These numbers are the item data of the API combo, not its rows: Auto sits in row 0 but is stored
// as 99, and Google in row 1 is stored as 0. Go through findData and currentData to convert.
constexpr int ApiGoogle = 0;
constexpr int ApiLeaflet = 1;

// Runs parallel to googleMapNames: refresh uses one type number from 0 to 3 as index into both, so
// the order and length of the two must match.
const char *const googleMapIds[] = {"googleroadmap", "googlehybrid", "googlesatellite", "googleterrain"};
const char *const googleMapNames[] = {"Google Roadmap", "Google Hybrid", "Google Satellite", "Google Terrain"};

// True for an exact, case-sensitive match with one of the four built-in ids; web maps defined in
// the project are not covered, slotMapChanged checks their provider instead.
bool isGoogleMapId(const QString &id)
{
    return std::any_of(std::begin(googleMapIds), std::end(googleMapIds),
                       [&id](const char *g) { return id == QLatin1String(g); });
}

// The map entries of the project, sorted into web maps, floor plans and
// floor plans placed on the globe (those a web map can show as overlay).
struct ProjectMaps {
    // An id in geoReferenced is in floorplans too; web shares no entry with either, since each
    // item is sorted by its type.
    QStringList web, floorplans, geoReferenced;
};

// Returns three empty lists when there is no project, master node, configuration or floor plan
// list, so callers need no null checks of their own.
ProjectMaps projectMaps(const HlvPanoramaProjectSPtr &project)
{
    ProjectMaps maps;
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    if (!view || !view->floorplans())
        return maps;
    for (const HlvConfigPanoramaFloorplanItem *item : view->floorplans()->floorplans()) {
        const QString id = item->getString(QByteArrayLiteral("id"), QString());
        // An item without a type counts as "file" and so lands among the floor plans.
        if (item->getString(QByteArrayLiteral("type"), QStringLiteral("file")) == QLatin1String("web")) {
            maps.web << id;
            continue;
        }
        maps.floorplans << id;
        // Both coordinates are tested as text, so a stored "0" counts as a position and only a
        // missing or empty one rules the floor plan out as overlay.
        if (!item->getString(QByteArrayLiteral("floorplanlatitude"), QString()).isEmpty()
            && !item->getString(QByteArrayLiteral("floorplanlongitude"), QString()).isEmpty())
            maps.geoReferenced << id;
    }
    // The order matters beyond display: the first entry of the sorted floor plans becomes the map
    // when the user switches the type to floor plan.
    maps.web.sort(Qt::CaseSensitive);
    maps.floorplans.sort(Qt::CaseSensitive);
    maps.geoReferenced.sort(Qt::CaseSensitive);
    return maps;
}

// The order must lie between 0 and 4, because it indexes the fallback names when the vocabulary
// has no name for it.
QString pinOrderName(int order)
{
    static const char *const fallback[] = {"Tour Browser", "Top to Bottom", "Bottom to Top", "Left to Right",
                                           "Right to Left"};
    const QString name = SkinVocabulary::displayName(SkinEnum::MapPinOrder, order);
    return name.isEmpty() ? QString::fromLatin1(fallback[order]) : name;
}

} // namespace

// The content widget must already carry a QGridLayout, since its layout is cast without a check.
// Row numbers are written out by hand, so a new row in the middle means renumbering those below
// it.
SkinPropertiesMap::SkinPropertiesMap(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    // The trailing stretch takes up the spare width, which keeps the widgets at their natural size
    // on the left of the cell.
    auto box = [](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch();
        return h;
    };

    // Row 0 and the spacer below it.
    mapTypeMap = new QRadioButton(tr("Map"), c);
    mapTypeFloorplan = new QRadioButton(tr("Floor Plan"), c);
    mapTypeGroup = new QButtonGroup(c);
    mapTypeGroup->setExclusive(true);
    mapTypeGroup->addButton(mapTypeMap);
    mapTypeGroup->addButton(mapTypeFloorplan);
    grid->addWidget(new QLabel(tr("Map type:"), c), 0, 0);
    grid->addLayout(box({mapTypeMap, mapTypeFloorplan}), 0, 1, 1, 2);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 0);

    mapLabel = new QLabel(tr("Map:"), c);
    mapCombo = new QComboBox(c);
    grid->addWidget(mapLabel, 2, 0);
    grid->addWidget(mapCombo, 2, 1, 1, 2);

    mapApiLabel = new QLabel(tr("API:"), c);
    mapApi = new QComboBox(c);
    mapApi->addItem(QStringLiteral("Auto"), ApiAuto);
    mapApi->addItem(QStringLiteral("Google"), ApiGoogle);
    mapApi->addItem(QStringLiteral("Leaflet"), ApiLeaflet);
    grid->addWidget(mapApiLabel, 3, 0);
    grid->addWidget(mapApi, 3, 1, 1, 2);

    mapApiKeyLabel = new QLabel(tr("Google API Key:"), c);
    mapApiKey = new QLineEdit(c);
    mapApiKeyInfo = new FhInfoIcon(tr("Google requires an API key to use Google Maps in your web application.\n"
                                      "Read our documentation on how to get an API key."),
                                   QStringLiteral("tour-build"), QStringLiteral("maps/google-api"), c);
    grid->addWidget(mapApiKeyLabel, 4, 0);
    // Built by hand instead of with box, so that the key field can get a stretch factor of 1 and
    // grow with the panel.
    auto *keyBox = new QHBoxLayout;
    keyBox->addWidget(mapApiKey, 1);
    keyBox->addWidget(mapApiKeyInfo);
    keyBox->addStretch();
    grid->addLayout(keyBox, 4, 1, 1, 2);

    mapSimpleFloorplan = new QCheckBox(tr("Simple Floor Plan"), c);
    mapSimpleInfo = new FhInfoIcon(tr("If this is checked, the floor plan cannot be panned or zoomed, but always "
                                      "appears maximized inside the element."),
                                   QString(), QString(), c);
    grid->addLayout(box({mapSimpleFloorplan, mapSimpleInfo}), 5, 1);

    mapZoomLabel = new QLabel(tr("Initial Zoom:"), c);
    mapInitialZoom = new QSpinBox(c);
    // The special text replaces the lowest value of the range, so -1 reads "Marker Bounds" while 0
    // to 23 show as numbers. Changing the minimum would move that text to another stored value.
    mapInitialZoom->setRange(-1, 23);
    mapInitialZoom->setSpecialValueText(tr("Marker Bounds"));
    grid->addWidget(mapZoomLabel, 6, 0);
    grid->addLayout(box({mapInitialZoom}), 6, 1, 1, 2);

    mapSatelliteLabel = new QLabel(tr("Satellite Map:"), c);
    mapDisable3d = new QCheckBox(tr("Disable 45%1 View").arg(QChar(0x00B0)), c);
    grid->addWidget(mapSatelliteLabel, 7, 0);
    grid->addWidget(mapDisable3d, 7, 1, 1, 2);

    mapUiLabel = new QLabel(tr("UI:"), c);
    mapControls = new QCheckBox(tr("Map controls"), c);
    grid->addWidget(mapUiLabel, 8, 0);
    grid->addWidget(mapControls, 8, 1, 1, 2);
    mapFractionalZoom = new QCheckBox(tr("Fractional zoom"), c);
    grid->addWidget(mapFractionalZoom, 9, 1);

    mapNodeChangeLabel = new QLabel(tr("Node Change:"), c);
    mapCenterNode = new QCheckBox(tr("Center node"), c);
    grid->addWidget(mapNodeChangeLabel, 10, 0);
    grid->addWidget(mapCenterNode, 10, 1, 1, 2);
    mapSwitchFloorplans = new QCheckBox(tr("Auto-switch Floor Plan"), c);
    grid->addWidget(mapSwitchFloorplans, 11, 1);

    mapRadarEnabled = new QCheckBox(c);
    grid->addWidget(new QLabel(QStringLiteral("Radar:"), c), 12, 0);
    grid->addWidget(new QLabel(tr("Enabled:"), c), 12, 1);
    grid->addWidget(mapRadarEnabled, 12, 2);
    mapRadarColorLabel = new QLabel(tr("Color:"), c);
    // Created without a parent and then given one, so that the content widget owns and deletes it
    // like the other widgets.
    mapRadarColor = new FhColorButton;
    mapRadarColor->setParent(c);
    mapRadarColor->setAlphaEnabled(true);
    grid->addWidget(mapRadarColorLabel, 13, 1);
    grid->addWidget(mapRadarColor, 13, 2, Qt::AlignLeft);
    mapRadarSizeLabel = new QLabel(tr("Size:"), c);
    mapRadarSize = new QSpinBox(c);
    mapRadarSize->setRange(10, 999);
    mapRadarSize->setSuffix(tr("px"));
    grid->addWidget(mapRadarSizeLabel, 14, 1);
    grid->addWidget(mapRadarSize, 14, 2, Qt::AlignLeft);

    mapClusteringLabel = new QLabel(tr("Marker Clustering:"), c);
    mapClustering = new QCheckBox(tr("Enable"), c);
    grid->addWidget(mapClusteringLabel, 15, 0);
    grid->addWidget(mapClustering, 15, 1, 1, 2);

    mapCloneLabel = new QLabel(tr("Clone as Marker:"), c);
    mapMarkerClone = new QComboBox(c);
    mapMarkerClone->setEditable(true);
    // A typed id is kept as text only; without this policy, pressing Enter would add it to the
    // list of ids offered.
    mapMarkerClone->setInsertPolicy(QComboBox::NoInsert);
    mapMarkerClone->setMinimumWidth(100);
    mapMarkerWarning = new FhWarningIcon(tr("The skin does not contain an element with the given ID!"), QString(), c);
    grid->addWidget(mapCloneLabel, 16, 0);
    grid->addLayout(box({mapMarkerClone, mapMarkerWarning}), 16, 1, 1, 2);

    mapPinOrderLabel = new QLabel(tr("Pin Order:"), c);
    mapPinOrder = new QComboBox(c);
    // The order number is stored as item data too, which is what the edit handler reads and fill
    // searches for.
    for (int order = 0; order < 5; ++order)
        mapPinOrder->addItem(pinOrderName(order), order);
    grid->addWidget(mapPinOrderLabel, 17, 0);
    grid->addLayout(
        box({mapPinOrder,
             new FhInfoIcon(tr("The Map Pin Order influences which pins may cover other pins in the map."), QString(),
                            QString(), c)}),
        17, 1, 1, 2);

    mapAlignmentLabel = new QLabel(tr("Alignment:"), c);
    mapAlignment = new FhAnchorWidget(c);
    grid->addWidget(mapAlignmentLabel, 18, 0);
    grid->addWidget(mapAlignment, 18, 1, Qt::AlignLeft);

    mapOverlayLabel = new QLabel(tr("Floor Plan Overlay:"), c);
    mapOverlay = new QComboBox(c);
    grid->addWidget(mapOverlayLabel, 19, 0);
    grid->addLayout(box({mapOverlay}), 19, 1, 1, 2);
    mapOpacityLabel = new QLabel(tr("Opacity:"), c);
    mapOverlayOpacity = new FhDoubleSpinBox(c);
    mapOverlayOpacity->setRange(0, 1);
    // Values are rounded to three decimals, so the surplus in the step below vanishes each time: 0
    // becomes 0.10001 and is held as 0.1, the next step gives 0.2.
    mapOverlayOpacity->setDecimals(3);
    // Just above 0.1, so ten steps from 0 reach 1 despite binary rounding.
    mapOverlayOpacity->setSingleStep(0.10001);
    grid->addWidget(mapOpacityLabel, 20, 1);
    grid->addLayout(box({mapOverlayOpacity}), 20, 2);

    mapUnloadOnHide = new QCheckBox(tr("Unload map on hide"), c);
    grid->addWidget(new QLabel(tr("Loading:"), c), 21, 0);
    grid->addWidget(mapUnloadOnHide, 21, 1, 1, 2);

    // Edits. Where a slot enables or shows rows, it is connected first so the
    // fill's changes keep those rows in step too.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementMap &)> &set) {
        // Stops the edit before a carrier is made when the section has no map to edit at the
        // moment.
        if (!editTarget(SkinKind::Map))
            return;
        // The carrier is a scratch element, not one from the skin. Only the fields written by the
        // callback are meant, and the id sent along says which property that is, so the two must
        // agree.
        auto *carrier = new SkinElementMap(m_model.toStrongRef());
        set(*carrier);
        // From here the shared pointer owns the carrier, so nothing has to delete it.
        sendElement(SkinElementSPtr(carrier), id);
    };
    // The type travels with a map that suits it, so a switch is one step.
    connect(mapTypeGroup, &QButtonGroup::buttonClicked, this, [this, send] {
        // The group reports buttonClicked for user clicks only, so the setChecked calls in fill do
        // not come through here.
        const bool floorplan = mapTypeFloorplan->isChecked();
        // A click on the type the maps have already would only throw away
        // their chosen map, API and clustering.
        if (const SkinModel2SPtr model = m_model.toStrongRef()) {
            const QList<SkinElementSPtr> &selection = model->selectedElements;
            auto hasType = [floorplan](const SkinElementSPtr &e) {
                auto *m = dynamic_cast<const SkinElementMap *>(e.data());
                return m && m->isFloorplan == floorplan;
            };
            // The check for an empty selection is needed because all_of is true for an empty
            // range. In a mixed selection at least one map fails the test, so the click goes on
            // and gives the maps one type.
            if (!selection.isEmpty() && std::all_of(selection.begin(), selection.end(), hasType))
                return;
        }
        // Without any floor plan in the project, value(0) yields an empty id instead of reading
        // past the end of the list.
        const QString id = floorplan ? m_floorplanIds.value(0) : QStringLiteral("googleroadmap");
        const bool clustering = !floorplan && mapClustering->isChecked();
        // Four fields go out under the single id MapKind. A switch to floor plan sends the first
        // floor plan, Leaflet and no clustering; a switch to map sends the Google roadmap, the
        // Google API and the clustering box as it stands.
        send(MapKind, [floorplan, id, clustering](SkinElementMap &m) {
            m.isFloorplan = floorplan;
            m.mapId = id;
            m.mapApi = floorplan ? ApiLeaflet : ApiGoogle;
            m.markerClustering = clustering;
        });
    });
    connect(mapCombo, &QComboBox::currentIndexChanged, this, &SkinPropertiesMap::slotMapChanged);
    // Has to stay connected after slotMapChanged, since slots run in the order of connection. That
    // slot may change the API and then restores the picked entry, and only after that does
    // currentData hold the id to send.
    connect(mapCombo, &QComboBox::currentIndexChanged, this, [this, send] {
        const QString id = mapCombo->currentData().toString();
        send(MapId, [id](SkinElementMap &m) { m.mapId = id; });
    });
    connect(mapApi, &QComboBox::currentIndexChanged, this, &SkinPropertiesMap::slotMapApiChanged);
    // Also runs when slotMapChanged moves the API combo, which is how the API matching a newly
    // picked map reaches the elements.
    connect(mapApi, &QComboBox::currentIndexChanged, this, [this, send] {
        const int api = mapApi->currentData().toInt();
        send(MapApi, [api](SkinElementMap &m) { m.mapApi = api; });
    });
    // textEdited reports typing but not setText, so a key written by fill is not sent back as an
    // edit.
    connect(mapApiKey, &QLineEdit::textEdited, this, [send](const QString &key) {
        send(MapApiKey, [key](SkinElementMap &m) { m.apiKey = key; });
    });
    connect(mapInitialZoom, &QSpinBox::valueChanged, this, [send](int zoom) {
        send(MapInitialZoom, [zoom](SkinElementMap &m) { m.mapInitZoom = zoom; });
    });
    connect(mapRadarEnabled, &QCheckBox::stateChanged, this, &SkinPropertiesMap::slotRadarEnabled);
    connect(mapClustering, &QCheckBox::stateChanged, this, &SkinPropertiesMap::slotMarkerClusteringEnabled);
    // Each pair ties a check box to the property it edits. A new box needs a row here and a case
    // in the switch below.
    const QList<QPair<QCheckBox *, PropertiesElements>> checks{
        {mapDisable3d, MapDisable3d},         {mapFractionalZoom, MapFractionalZoom},
        {mapControls, MapControls},           {mapSimpleFloorplan, MapSimpleFloorplan},
        {mapCenterNode, MapCenterNode},       {mapSwitchFloorplans, MapSwitchFloorplans},
        {mapRadarEnabled, MapRadarEnabled},   {mapClustering, MapMarkerClustering},
        {mapUnloadOnHide, MapUnloadOnHide}};
    for (const auto &[check, id] : checks) {
        // The init captures copy the pointer and the id into the handler; structured bindings
        // cannot be captured by plain name before C++20, and a reference would outlive the loop.
        connect(check, &QCheckBox::stateChanged, this, [send, check = check, id = id] {
            const bool on = check->isChecked();
            send(id, [on, id](SkinElementMap &m) {
                switch (id) {
                case MapDisable3d: m.disable3D = on; break;
                case MapFractionalZoom: m.fractionalZoom = on; break;
                case MapControls: m.mapControls = on; break;
                case MapSimpleFloorplan: m.simpleFloorplan = on; break;
                case MapCenterNode: m.mapCenterNode = on; break;
                case MapSwitchFloorplans: m.mapSwitchFloorplans = on; break;
                case MapRadarEnabled: m.radarEnabled = on; break;
                case MapMarkerClustering: m.markerClustering = on; break;
                // Stands for MapUnloadOnHide, the one id of the table without its own case.
                // Another id added to the table without a case would end up here and change
                // unloadOnHide.
                default: m.unloadOnHide = on; break;
                }
            });
        });
    }
    connect(mapRadarColor, &FhColorButton::signalColorChanged, this, [this, send] {
        const QColor colour = mapRadarColor->color();
        send(MapRadarColor, [colour](SkinElementMap &m) { m.radarColor = colour; });
    });
    connect(mapRadarSize, &QSpinBox::valueChanged, this, [send](int size) {
        send(MapRadarSize, [size](SkinElementMap &m) { m.radarSize = size; });
    });
    // Reads the text and not the item data, so a typed id that matches no list entry is sent as
    // well. The same handler serves picking from the list and typing.
    auto sendClone = [this, send] {
        const QString id = mapMarkerClone->currentText();
        send(MapMarkerCloneId, [id](SkinElementMap &m) { m.mapMarkerCloneId = id; });
    };
    connect(mapMarkerClone, &QComboBox::currentIndexChanged, this, sendClone);
    connect(mapMarkerClone, &QComboBox::editTextChanged, this, sendClone);
    connect(mapPinOrder, &QComboBox::currentIndexChanged, this, [this, send] {
        const int order = mapPinOrder->currentData().toInt();
        send(MapPinOrder, [order](SkinElementMap &m) { m.mapPinOrder = order; });
    });
    connect(mapAlignment, &FhAnchorWidget::idChanged, this, [this, send] {
        const int anchor = mapAlignment->anchorId();
        send(MapFloorplanAlignment, [anchor](SkinElementMap &m) { m.floorplanAlignment = anchor; });
    });
    connect(mapOverlay, &QComboBox::currentIndexChanged, this, &SkinPropertiesMap::slotFloorplanOverlayChanged);
    connect(mapOverlay, &QComboBox::currentIndexChanged, this, [this, send] {
        const QString id = mapOverlay->currentData().toString();
        send(MapFloorplanOverlay, [id](SkinElementMap &m) { m.floorplanOverlay = id; });
    });
    connect(mapOverlayOpacity, &QDoubleSpinBox::valueChanged, this, [send](double alpha) {
        send(MapFloorplanOverlayAlpha, [alpha](SkinElementMap &m) { m.floorplanOverlayAlpha = alpha; });
    });
}

// Shows the rows that fit the map type. The argument hideAll is for a selection that mixes maps
// and floor plans, where the rows special to one type, and the map choice itself, have no common
// meaning.
void SkinPropertiesMap::slotMapTypeToggled(bool hideAll)
{
    const bool floorplan = mapTypeFloorplan->isChecked();
    // A partially checked box, maps that differ, counts as simple.
    const bool simple = mapSimpleFloorplan->checkState() != Qt::Unchecked;
    const bool webRows = !floorplan && !hideAll;
    const bool floorplanRows = floorplan && !hideAll;
    mapLabel->setText(floorplan ? tr("Floor Plan:") : tr("Map:"));
    mapLabel->setVisible(!hideAll);
    mapCombo->setVisible(!hideAll);
    for (QWidget *w : std::initializer_list<QWidget *>{mapApiLabel, mapApi, mapApiKeyLabel, mapApiKey, mapApiKeyInfo,
                                                       mapSatelliteLabel, mapDisable3d, mapClusteringLabel,
                                                       mapClustering, mapOverlayLabel, mapOverlay, mapOpacityLabel,
                                                       mapOverlayOpacity})
        w->setVisible(webRows);
    for (QWidget *w : std::initializer_list<QWidget *>{mapSimpleFloorplan, mapSimpleInfo, mapSwitchFloorplans})
        w->setVisible(floorplanRows);
    // A simple floor plan trades rows: alignment appears, while zoom, controls and node change
    // below disappear. In a mixed selection neither radio button is checked, so floorplan is
    // false, alignment is hidden and those common rows stay visible.
    mapAlignmentLabel->setVisible(floorplan && simple);
    mapAlignment->setVisible(floorplan && simple);
    for (QWidget *w : std::initializer_list<QWidget *>{mapZoomLabel, mapInitialZoom, mapFractionalZoom, mapUiLabel,
                                                       mapControls, mapNodeChangeLabel, mapCenterNode})
        w->setVisible(!(floorplan && simple));
}

void SkinPropertiesMap::slotMapTypeToggled()
{
    slotMapTypeToggled(false);
}

void SkinPropertiesMap::slotMapTypeButtonClicked()
{
    slotMapTypeToggled(false);
}

// Works out whether the chosen map runs on Google, sets the dependent rows, and on a user's pick
// also moves the API along. Fill calls it too, and then only the enabling part may run.
void SkinPropertiesMap::slotMapChanged()
{
    const QString map = mapCombo->currentData().toString();
    bool google = isGoogleMapId(map);
    if (!google) {
        const SkinModel2SPtr model = m_model.toStrongRef();
        const HlvPanoramaProjectSPtr project = model ? panoramaProjectFromWeak(model->owner) : HlvPanoramaProjectSPtr();
        // An entry from the project is judged by its provider; an id the project does not know,
        // such as "_firstmap" if no item bears it, is treated as not Google.
        if (const HlvConfigPanoramaFloorplanItem *item = project ? project->floorplanById(map) : nullptr) {
            const int provider = mapProviderOf(*item);
            google = provider == 1 || provider == 6;
        }
    }
    const bool satellite = map == QLatin1String("googlesatellite") || map == QLatin1String("googlehybrid");
    mapSatelliteLabel->setEnabled(satellite);
    mapDisable3d->setEnabled(satellite);
    // With a Google map the API follows from the map, so the user cannot pick another one.
    mapApiLabel->setEnabled(!google);
    mapApi->setEnabled(!google);
    // Going on during a fill would replace a stored API by the default for the map, merely because
    // the element was selected.
    if (filling())
        return;
    // A Google map needs the Google API; anything else lets the output choose.
    // The API goes out first as its own step; its refill shows the stored map
    // again, so the picked one is put back before it is sent.
    const int api = mapApi->findData(google ? ApiGoogle : ApiAuto);
    // Example: with Auto in row 0, picking "googlehybrid" looks up code 0, finds row 1 and moves
    // the combo there, which sends the API. If the combo is on that row already, no signal comes
    // and nothing is sent.
    if (mapApi->currentIndex() != api)
        mapApi->setCurrentIndex(api);
    // Called directly because the combo may not have moved, in which case its signal has not
    // updated the key and zoom rows.
    slotMapApiChanged();
    // Restoring the entry must not emit currentIndexChanged, or this slot would start again from
    // within itself.
    const QSignalBlocker blocker(mapCombo);
    mapCombo->setCurrentIndex(mapCombo->findData(map));
}

// Sets the rows that depend on the API. It also reads the type button and the simple box, so fill
// has to set those two first.
void SkinPropertiesMap::slotMapApiChanged()
{
    // No current entry means the selected maps differ in their API; that is treated as Google,
    // which leaves the key field open.
    const int api = mapApi->currentIndex() < 0 ? ApiGoogle : mapApi->currentData().toInt();
    mapApiKeyLabel->setEnabled(api == ApiGoogle);
    mapApiKey->setEnabled(api == ApiGoogle);
    // Fractional zoom is offered for Leaflet, and for a floor plan that is not simple whatever its
    // API. A web map on Auto, code 99, therefore has it disabled.
    mapFractionalZoom->setEnabled(api == ApiLeaflet
                                  || (mapTypeFloorplan->isChecked() && !mapSimpleFloorplan->isChecked()));
}

void SkinPropertiesMap::slotRadarEnabled()
{
    // Requires a full check: when the selected maps differ, the box is partially checked and color
    // and size stay disabled.
    const bool on = mapRadarEnabled->checkState() == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{mapRadarColorLabel, mapRadarColor, mapRadarSizeLabel,
                                                       mapRadarSize})
        w->setEnabled(on);
}

void SkinPropertiesMap::slotMarkerClusteringEnabled()
{
    // Clustered pins are drawn by the map library, not cloned from the skin.
    const bool on = !mapClustering->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{mapCloneLabel, mapMarkerClone, mapPinOrderLabel, mapPinOrder})
        w->setEnabled(on);
}

void SkinPropertiesMap::slotFloorplanOverlayChanged()
{
    // Row 0 is "None" and -1 means no common overlay; neither has an opacity to set.
    const bool on = mapOverlay->currentIndex() > 0;
    mapOpacityLabel->setEnabled(on);
    mapOverlayOpacity->setEnabled(on);
}

// Rebuilds the choice lists for the active element. fill selects entries by their data, so an id
// that is not put into a list here shows as no selection there.
void SkinPropertiesMap::refresh(const SkinModel2SPtr &model)
{
    const ProjectMaps maps = projectMaps(panoramaProjectFromWeak(model->owner));
    // Stored before the early return below, because the type switch in the constructor takes its
    // first floor plan from this list.
    m_floorplanIds = maps.floorplans;

    const SkinElementSPtr active = model->activeElement();
    auto *map = dynamic_cast<const SkinElementMap *>(active.data());
    if (!map)
        return;

    // Only a map shows its marker's look: the walk over every element is
    // not made for any other.
    const QStringList ids = cloneCandidateIds(model);
    // The list is rebuilt only when the ids have changed, since clearing the combo also discards
    // the text in its edit field.
    if (ids != m_mapCloneIds) {
        m_mapCloneIds = ids;
        mapMarkerClone->clear();
        // A blank first entry lets the user take a chosen clone id away again.
        mapMarkerClone->addItem(QString());
        mapMarkerClone->addItems(ids);
    }
    // Clearing and refilling would otherwise report index changes and run slotMapChanged for
    // entries nobody picked. The block lasts until the function returns, on either path.
    const QSignalBlocker blocker(mapCombo);
    mapCombo->clear();
    if (map->isFloorplan) {
        for (const QString &id : maps.floorplans)
            mapCombo->addItem(id, id);
        mapCombo->insertSeparator(mapCombo->count());
        mapCombo->addItem(tr("First Floor Plan in Project"), QStringLiteral("_firstfloorplan"));
        // The overlay list can stay as it is, because its row is hidden for floor plans.
        return;
    }
    mapOverlay->clear();
    for (int type = 0; type < 4; ++type) {
        const QString name = SkinVocabulary::displayName(SkinEnum::MapType, type);
        const QString keyword = SkinVocabulary::keyword(SkinEnum::MapType, type);
        // The visible name may vary with the vocabulary, while the item data is the id stored in
        // the element; each falls back to the built-in arrays separately.
        mapCombo->addItem(name.isEmpty() ? QString::fromLatin1(googleMapNames[type]) : name,
                          keyword.isEmpty() ? QString::fromLatin1(googleMapIds[type]) : keyword);
    }
    mapCombo->insertSeparator(mapCombo->count());
    for (const QString &id : maps.web)
        mapCombo->addItem(id, id);
    mapCombo->insertSeparator(mapCombo->count());
    mapCombo->addItem(tr("First Map in Project"), QStringLiteral("_firstmap"));
    // Must remain the first entry: slotFloorplanOverlayChanged takes every row above 0 for a real
    // overlay.
    mapOverlay->addItem(tr("None"), QString());
    for (const QString &id : maps.geoReferenced)
        mapOverlay->addItem(id, id);
}

// Shows the common values of the selection, with the first element as reference, so the list must
// not be empty. A property on which the maps differ is shown as undecided: a partial check, an
// empty number or no entry.
void SkinPropertiesMap::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    auto *ref = dynamic_cast<const SkinElementMap *>(elements.first().data());
    if (!ref)
        return;
    // Compares one property of each map with the reference and skips elements that are not maps.
    // With a single map selected it is true.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *m = dynamic_cast<const SkinElementMap *>(e.data());
            if (m && !(get(*m) == get(*ref)))
                return false;
        }
        return true;
    };
    auto check = [&](QCheckBox *box, auto get) {
        box->setCheckState(same(get) ? (get(*ref) ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    auto spin = [&](QSpinBox *box, auto get) {
        if (same(get)) {
            box->setValue(get(*ref));
        } else {
            // clear empties only the text and leaves the value in place. Stepping up first moves
            // the value off the old one, below the maximum at least: a box at 5 goes to 6 and is
            // blanked, so typing 5 counts as a change.
            box->stepUp();
            box->clear();
        }
    };
    auto combo = [&](QComboBox *box, auto get) {
        // findData gives -1 for a value that is not in the list, so an unknown id looks the same
        // as differing values.
        box->setCurrentIndex(same(get) ? box->findData(get(*ref)) : -1);
    };

    // The rows shown depend on "Simple Floor Plan", so it is filled before them.
    check(mapSimpleFloorplan, [](const SkinElementMap &m) { return m.simpleFloorplan; });
    if (same([](const SkinElementMap &m) { return m.isFloorplan; })) {
        (ref->isFloorplan ? mapTypeFloorplan : mapTypeMap)->setChecked(true);
        slotMapTypeToggled(false);
    } else {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while both are cleared and then restored for the next click.
        mapTypeGroup->setExclusive(false);
        mapTypeMap->setChecked(false);
        mapTypeFloorplan->setChecked(false);
        mapTypeGroup->setExclusive(true);
        slotMapTypeToggled(true);
    }
    combo(mapApi, [](const SkinElementMap &m) { return m.mapApi; });
    // Needed even if the combo did not move, since the type or the simple box, which the slot also
    // reads, may have changed.
    slotMapApiChanged();
    combo(mapCombo, [](const SkinElementMap &m) { return m.mapId; });
    // Relies on filling() being true here, so that it updates the rows and stops before touching
    // the API.
    slotMapChanged();
    spin(mapInitialZoom, [](const SkinElementMap &m) { return m.mapInitZoom; });
    check(mapDisable3d, [](const SkinElementMap &m) { return m.disable3D; });
    check(mapFractionalZoom, [](const SkinElementMap &m) { return m.fractionalZoom; });
    check(mapControls, [](const SkinElementMap &m) { return m.mapControls; });
    check(mapCenterNode, [](const SkinElementMap &m) { return m.mapCenterNode; });
    check(mapSwitchFloorplans, [](const SkinElementMap &m) { return m.mapSwitchFloorplans; });
    check(mapRadarEnabled, [](const SkinElementMap &m) { return m.radarEnabled; });
    slotRadarEnabled();
    const bool colourSame = same([](const SkinElementMap &m) { return m.radarColor; });
    // The color of the first map is passed in either case; the second argument marks that the
    // selection differs.
    mapRadarColor->setColor(ref->radarColor, !colourSame);
    spin(mapRadarSize, [](const SkinElementMap &m) { return m.radarSize; });
    check(mapClustering, [](const SkinElementMap &m) { return m.markerClustering; });
    slotMarkerClusteringEnabled();
    if (same([](const SkinElementMap &m) { return m.mapMarkerCloneId; })) {
        // Writing the same text again would move the cursor to the end while the user is still
        // typing an id, so equal text is left alone.
        if (mapMarkerClone->currentText() != ref->mapMarkerCloneId)
            mapMarkerClone->setCurrentText(ref->mapMarkerCloneId);
        // The warning is looked up for the active element, not for the reference, and appears only
        // if the maps agree on the clone id.
        const SkinElementSPtr active = model->activeElement();
        mapMarkerWarning->setVisible(active && model->elementWarnings.value(active).contains(MarkerCloneInvalid));
    } else {
        mapMarkerClone->setCurrentText(QString());
        mapMarkerWarning->hide();
    }
    combo(mapPinOrder, [](const SkinElementMap &m) { return m.mapPinOrder; });
    const QString key = same([](const SkinElementMap &m) { return m.apiKey; }) ? ref->apiKey : QString();
    // As with the clone id, an unchanged key is not rewritten, to keep the cursor in its place.
    if (mapApiKey->text() != key)
        mapApiKey->setText(key);
    // An anchor id of -1 stands for maps that differ in their alignment.
    mapAlignment->setAnchorId(same([](const SkinElementMap &m) { return m.floorplanAlignment; })
                                  ? ref->floorplanAlignment
                                  : -1);
    check(mapUnloadOnHide, [](const SkinElementMap &m) { return m.unloadOnHide; });
    combo(mapOverlay, [](const SkinElementMap &m) { return m.floorplanOverlay; });
    // The overlay combo emits nothing if its row is unchanged, so the opacity row is brought in
    // line here.
    slotFloorplanOverlayChanged();
    if (same([](const SkinElementMap &m) { return m.floorplanOverlayAlpha; })) {
        setSpinValueRounded(mapOverlayOpacity, ref->floorplanOverlayAlpha);
    } else {
        // The same treatment as in spin, repeated because that helper takes a QSpinBox and this is
        // a box for fractions.
        mapOverlayOpacity->stepUp();
        mapOverlayOpacity->clear();
    }
}
