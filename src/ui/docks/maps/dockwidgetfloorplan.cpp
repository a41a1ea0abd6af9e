// The Tour Map dock: construction, the tools state machine, the zoom
// controls, adding and removing maps, settings, the map list, and the
// operations the project window calls. The canvas's edits go through
// FloorplanEdits, the address row is FloorplanAddressSearch.

#include "dockwidgetfloorplan.h"

#include "fhautoplaceposition.h"
#include "fhfiledialogs.h"
#include "fhiconlabels.h"
#include "fhmapedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaprojectfilter.h"
#include "fhsettings.h"
#include "fhstreetviewedits.h"
#include "fhvalueeditors.h"
#include "floorplanaddresssearch.h"
#include "floorplanedits.h"
#include "floorplanframe.h"
#include "floorplanwidget.h"
#include "googlemapsbgwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"
#include "maptileconfig.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// An empty icon name leaves the button without an icon. Both default flags are off, so that Enter
// pressed in a surrounding dialog does not set off a button of the dock.
QPushButton *plainButton(const QString &icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setMinimumHeight(15);
    return line;
}
} // namespace

// The order of construction matters. The edits object comes before the tool row, whose menu
// connects its linking actions to it; the tool row comes before the canvas, since the saved check
// states are read back from its actions; the canvas comes before connectCanvas and the web map,
// which connect to it.
DockWidgetFloorplan::DockWidgetFloorplan(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Tour Map"), QStringLiteral(":/images/Toolbar_TourMap.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetFloorplan"));
    setMinimumWidth(400);
    setMinimumHeight(300);
    m_defaultMapId =
        FhSettings::value(FhSettingKeys::floorplaneditor::defaultmap);
    setFocusPolicy(Qt::StrongFocus);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    setWidget(m_scrollArea);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *container = new QWidget(m_scrollArea);
    auto *layout = new QVBoxLayout(container);

    // The lambda reads the two members when it is called, so the edits object sees the present
    // selection without being told of a change. The pointer and the id must therefore be kept in
    // step; refreshActiveMap derives the first from the second.
    m_edits = new FloorplanEdits(
        controller, [this] { return FloorplanEdits::ActiveMap{m_activeMap, m_activeMapId}; }, this);
    buildSelectorRow(container);
    auto *line = separatorLine(container);
    buildToolRow(container);

    m_canvas = new FloorplanWidget(controller, this);
    // The actions got their saved state in buildToolRow, before these connections existed, so
    // toggled has not reached the edits object. The state is pushed once by hand here and followed
    // by signal from then on.
    m_edits->setLinkBothWays(m_linkBothWays->isChecked());
    m_edits->setSwitchNode(m_switchNode->isChecked());
    connect(m_linkBothWays, &QAction::toggled, m_edits, &FloorplanEdits::setLinkBothWays);
    connect(m_switchNode, &QAction::toggled, m_edits, &FloorplanEdits::setSwitchNode);
    connectCanvas();
    m_canvas->setShowAllLinks(m_showAllLinks->isChecked());
    m_canvas->update();

    m_webMap = new GoogleMapsBgWidget(nullptr);
    // Zoom and centre run both ways between the canvas and the web map: a change on the canvas
    // moves the map behind it, and what the web map reports goes back to the canvas.
    connect(m_canvas, &FloorplanWidget::mapZoomChanged, m_webMap, &GoogleMapsBgWidget::setZoom);
    connect(m_canvas, &FloorplanWidget::mapCenterChanged, m_webMap, &GoogleMapsBgWidget::setCenter);
    connect(m_webMap, &GoogleMapsBgWidget::mapCenterChanged, m_canvas, &FloorplanWidget::googleMapCenterChanged);
    connect(m_webMap, &GoogleMapsBgWidget::mapZoomChanged, m_canvas, &FloorplanWidget::googleMapZoomChanged);
    connect(m_webMap, &GoogleMapsBgWidget::maxZoomChanged, m_canvas, &FloorplanWidget::googleMapMaxZoomChanged);
    connect(m_webMap, &GoogleMapsBgWidget::mapIdle, m_canvas, &FloorplanWidget::googleMapIdle);
    connect(m_webMap, &GoogleMapsBgWidget::placeIdPicked, this, &DockWidgetFloorplan::placeIdPicked);

    m_frame = new FloorplanFrame(this);
    m_webMap->setParent(m_frame);
    m_canvas->setParent(m_frame);
    m_webMap->move(0, 0);
    m_canvas->move(0, 0);
    // stackUnder works between siblings, so both widgets must have m_frame as parent by now. They
    // share the origin, with the canvas on top; hiding the canvas is what lets the mouse reach the
    // web map when a place is picked.
    m_webMap->stackUnder(m_canvas);

    m_addressPanel = new FloorplanAddressSearch(m_canvas, container);

    layout->addWidget(m_mapSelector->parentWidget());
    layout->addWidget(line);
    layout->addWidget(m_toolsButton->parentWidget());
    m_networkMessage = new QLabel(container);
    m_networkMessage->setObjectName(QStringLiteral("networkMessage"));
    m_networkMessage->setWordWrap(true);
    m_networkMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_networkMessage->hide();
    // The text is stored first and the visibility derived from it afterwards, so an empty text
    // hides the label.
    connect(m_canvas, &FloorplanWidget::networkErrorReported, this, [this](const QString &text) {
        m_networkMessage->setText(text);
        updateNetworkMessage();
    });
    layout->addWidget(m_networkMessage);
    // The frame is the one entry with a stretch factor, so it takes the spare height while the
    // rows around it keep their own.
    layout->addWidget(m_frame, 10);
    layout->addWidget(m_addressPanel);
    m_scrollArea->setWidget(container);

    auto *focusFilter = new FocusEventFilter(this);
    connect(focusFilter, &FocusEventFilter::signalFocusIn, this, &DockWidgetFloorplan::slotFocusIn);
    // The element type is spelled out because the list mixes different widget classes, from which
    // no common type could be deduced. The widgets must exist by now, or the loop would call a
    // method on a null pointer.
    for (QObject *watched : std::initializer_list<QObject *>{this, m_scrollArea, m_mapSelector, m_canvas,
                                                              m_toolsButton, m_zoomSlider})
        watched->installEventFilter(focusFilter);

    connectProject();

    // The map list is filled 50 ms later from the event loop; until then the selector is empty and
    // no map is active. With the dock as context object, the call is dropped if the dock is
    // destroyed before the timer fires.
    QTimer::singleShot(50, this, [this] {
        rebuildMapList();
        m_canvas->mapPropertiesDirty = true;
        m_canvas->markersDirty = true;
    });
}

QWidget *DockWidgetFloorplan::addressPanel() const
{
    return m_addressPanel;
}

QLineEdit *DockWidgetFloorplan::addressEdit() const
{
    return m_addressPanel->addressEdit();
}

QPushButton *DockWidgetFloorplan::searchButton() const
{
    return m_addressPanel->searchButton();
}

QNetworkReply *DockWidgetFloorplan::addressReply() const
{
    return m_addressPanel->addressReply();
}

QString DockWidgetFloorplan::boundsText(int webCenterX, int webCenterY, int webZoom, int width, int height)
{
    return FloorplanAddressSearch::boundsText(webCenterX, webCenterY, webZoom, width, height);
}

// Saves the three linking options that buildToolRow reads at the next construction.
DockWidgetFloorplan::~DockWidgetFloorplan()
{
    FhSettings::setValue(FhSettingKeys::floorplaneditor::linkbothways, m_linkBothWays->isChecked());
    FhSettings::setValue(FhSettingKeys::floorplaneditor::linkswitchnode, m_switchNode->isChecked());
    FhSettings::setValue(FhSettingKeys::floorplaneditor::showalllinks, m_showAllLinks->isChecked());
    if (m_webMap) {
        // As a child of m_frame the web map would be deleted along with the dock's widgets. Taking
        // it out of the tree first leaves its deletion to the event loop.
        m_webMap->setParent(nullptr);
        m_webMap->deleteLater();
    }
}

void DockWidgetFloorplan::buildSelectorRow(QWidget *container)
{
    auto *row = new QWidget(container);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("Map:"), row), 0, 0);
    auto *box = new QHBoxLayout;
    m_mapSelector = new QComboBox(row);
    m_mapSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // This signal also fires when the index is changed by code. Several methods rely on that to
    // switch maps with setCurrentIndex, while those that must not start a switch block the
    // selector's signals.
    connect(m_mapSelector, &QComboBox::currentIndexChanged, this, &DockWidgetFloorplan::slotMapSelected);
    box->addWidget(m_mapSelector);
    m_layerSelector = new QComboBox(row);
    m_layerSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_layerSelector, &QComboBox::currentIndexChanged, this, &DockWidgetFloorplan::slotMapLayerSelected);
    box->addWidget(m_layerSelector);

    m_addButton = plainButton(QStringLiteral(":/images/actions/add.png"), tr("Add Map"), row);
    m_addButton->setIconSize(QSize(18, 18));
    m_addButton->setFlat(true);
    auto *addMenu = new QMenu(m_addButton);
    QAction *addMap = addMenu->addAction(QIcon(QStringLiteral(":/images/map.png")), tr("Add Map"));
    QAction *addPlan = addMenu->addAction(QIcon(QStringLiteral(":/images/floorplan.png")), tr("Add Floor Plan"));
    // The object names stay in English while the visible texts are translated. menuAction searches
    // by these names, so changing one breaks its callers in every language.
    addMap->setObjectName(QStringLiteral("Add Map"));
    addPlan->setObjectName(QStringLiteral("Add Floor Plan"));
    connect(addMap, &QAction::triggered, this, &DockWidgetFloorplan::slotAddMap);
    // The overload without arguments opens the file dialog; the one taking a file name is
    // connected in connectCanvas and skips it.
    connect(addPlan, &QAction::triggered, this, qOverload<>(&DockWidgetFloorplan::slotAddFloorplan));
    m_addButton->setMenu(addMenu);
    box->addWidget(m_addButton);

    m_removeButton = plainButton(QStringLiteral(":/images/actions/remove.png"), tr("Remove Map"), row);
    m_removeButton->setIconSize(QSize(18, 18));
    m_removeButton->setFlat(true);
    connect(m_removeButton, &QPushButton::clicked, this, &DockWidgetFloorplan::slotRemoveMap);
    box->addWidget(m_removeButton);
    box->addStretch();
    grid->addLayout(box, 0, 1);
}

void DockWidgetFloorplan::buildToolRow(QWidget *container)
{
    auto *row = new QWidget(container);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new FhInfoIcon(tr("To place a node, drag the node from the tour browser to the map,\nor "
                                     "double-click in the map to place the currently selected node."),
                                  QString(), QString(), row));
    box->addSpacing(5);

    m_linkButton = plainButton(QStringLiteral(":/images/link.png"), tr("Linking Options"), row);
    m_linkMenu = new QMenu(m_linkButton);
    // Gives an action its untranslated object name and returns it, so that creating, naming and
    // connecting fit into one expression.
    auto named = [](QAction *action, const char *name) {
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_linkBothWays = named(m_linkMenu->addAction(tr("Link both ways")), "Link both ways");
    m_linkBothWays->setCheckable(true);
    m_linkBothWays->setChecked(FhSettings::value(FhSettingKeys::floorplaneditor::linkbothways));
    m_switchNode = named(m_linkMenu->addAction(tr("Switch node in Link Mode")), "Switch node in Link Mode");
    m_switchNode->setCheckable(true);
    m_switchNode->setChecked(FhSettings::value(FhSettingKeys::floorplaneditor::linkswitchnode));
    m_showAllLinks = named(m_linkMenu->addAction(tr("Show all links")), "Show all links");
    m_showAllLinks->setCheckable(true);
    m_showAllLinks->setChecked(FhSettings::value(FhSettingKeys::floorplaneditor::showalllinks));
    // triggered fires on a user's choice but not on setChecked, which is why the constructor hands
    // the saved state to the canvas itself.
    connect(m_showAllLinks, &QAction::triggered, this, &DockWidgetFloorplan::slotChangeShowAllLinks);
    m_linkMenu->addSeparator();
    connect(named(m_linkMenu->addAction(tr("Automatic Linking Sequential")), "Automatic Linking Sequential"),
            &QAction::triggered, m_edits, &FloorplanEdits::slotAutoLinkSequential);
    connect(named(m_linkMenu->addAction(tr("Automatic Linking Closest Nodes")), "Automatic Linking Closest Nodes"),
            &QAction::triggered, m_edits, &FloorplanEdits::slotAutoLinkClosest);
    connect(named(m_linkMenu->addAction(tr("Automatic Linking From Current Node")),
                  "Automatic Linking From Current Node"),
            &QAction::triggered, m_edits, &FloorplanEdits::slotAutoLinkFromCurrent);
    connect(named(m_linkMenu->addAction(tr("Automatic Linking Complete")), "Automatic Linking Complete"),
            &QAction::triggered, m_edits, &FloorplanEdits::slotAutoLinkComplete);
    m_linkMenu->addSeparator();
    connect(named(m_linkMenu->addAction(tr("Remove All Links")), "Remove All Links"), &QAction::triggered, m_edits,
            &FloorplanEdits::slotRemoveAllLinks);
    m_linkButton->setMenu(m_linkMenu);
    box->addWidget(m_linkButton);

    m_toolsButton = plainButton(QStringLiteral(":/images/MapTool_small.png"), tr("Tools"), row);
    const QColor checked(QStringLiteral("#7c7c7c"));
    m_toolsButton->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: %1; border:2px solid %2; border-radius: 5px;}")
            .arg(checked.name(), checked.darker(140).name()));
    // The button starts out not checkable and opens its menu. slotMapToolSelected makes it a
    // checked button while a tool runs, and unchecking it ends the tool through this connection.
    connect(m_toolsButton, &QPushButton::toggled, this, &DockWidgetFloorplan::slotMapToolToggled);
    m_toolsMenu = new QMenu(m_toolsButton);
    // Actions made with this helper share one slot, which tells them apart by sender(). The radar
    // colour is made without it, because it opens a dialog and has no running state.
    auto tool = [this, &named](const QString &text, const char *name) {
        QAction *action = named(m_toolsMenu->addAction(text), name);
        connect(action, &QAction::triggered, this, &DockWidgetFloorplan::slotMapToolSelected);
        return action;
    };
    m_measureAction = tool(tr("Measure Distance"), "Measure Distance");
    m_landmarkAction = tool(tr("Pick Landmark"), "Pick Landmark");
    m_geolocateAction = tool(tr("Geolocate Map"), "Geolocate Map");
    m_pickPlaceAction = tool(tr("Pick Place ID"), "Pick Place ID");
    m_limitsAction = tool(tr("Set Map Limits"), "Set Map Limits");
    m_toolsMenu->addSeparator();
    m_gridAction = tool(tr("Toggle Grid"), "Toggle Grid");
    m_radarColorAction = named(m_toolsMenu->addAction(tr("Set Radar Color")), "Set Radar Color");
    connect(m_radarColorAction, &QAction::triggered, this, &DockWidgetFloorplan::slotSetRadarColor);
    m_toolsButton->setMenu(m_toolsMenu);
    box->addWidget(m_toolsButton);
    box->addStretch();

    m_centerButton = plainButton(QStringLiteral(":/images/map.png"),
                                 tr("Center current node on map.\nAlt-click to lock button."), row);
    // The checked look belongs to the lock: slotCenterNode makes the button checkable on an
    // Alt-click and takes that away again when it is unlocked.
    m_centerButton->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: %1 }").arg(palette().color(QPalette::Highlight).name()));
    connect(m_centerButton, &QPushButton::clicked, this, &DockWidgetFloorplan::slotCenterNode);
    box->addWidget(m_centerButton);
    m_fitButton = plainButton(QStringLiteral(":/images/map_bounds.png"), tr("Fit floor plan in window."), row);
    connect(m_fitButton, &QPushButton::clicked, this, &DockWidgetFloorplan::slotZoomFit);
    box->addWidget(m_fitButton);
    m_zoomOutButton = plainButton(QStringLiteral(":/images/zoomout_small.png"), QString(), row);
    m_zoomOutButton->setFlat(true);
    m_zoomOutButton->setMaximumWidth(32);
    // Connected to pressed, not clicked, so the zoom moves as soon as the mouse button goes down.
    connect(m_zoomOutButton, &QPushButton::pressed, this, &DockWidgetFloorplan::slotZoomOut);
    box->addWidget(m_zoomOutButton);
    m_zoomSlider = new QSlider(Qt::Horizontal, row);
    // Range and value are set before valueChanged is connected. The canvas does not exist yet at
    // this point, and slotZoomChanged would use it. The range is a starting one; slotSetZoomMinMax
    // replaces it when the canvas reports its own limits.
    m_zoomSlider->setRange(2, 22);
    m_zoomSlider->setPageStep(1);
    m_zoomSlider->setValue(2);
    m_zoomSlider->setFixedWidth(120);
    m_zoomSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &DockWidgetFloorplan::slotZoomChanged);
    box->addWidget(m_zoomSlider);
    m_zoomInButton = plainButton(QStringLiteral(":/images/zoomin_small.png"), QString(), row);
    m_zoomInButton->setFlat(true);
    m_zoomInButton->setMaximumWidth(32);
    connect(m_zoomInButton, &QPushButton::pressed, this, &DockWidgetFloorplan::slotZoomIn);
    box->addWidget(m_zoomInButton);
}

void DockWidgetFloorplan::connectCanvas()
{
    FloorplanWidget *c = m_canvas;
    m_edits->connectCanvas(c);
    // The signal carries a file name, which goes straight to the overload that adds the floor plan
    // without asking.
    connect(c, &FloorplanWidget::floorplanAdded, this, qOverload<QString>(&DockWidgetFloorplan::slotAddFloorplan));
    connect(c, &FloorplanWidget::zoomChanged, this, &DockWidgetFloorplan::slotFloorplanZoomChanged);
    connect(c, &FloorplanWidget::setZoomMinMax, this, &DockWidgetFloorplan::slotSetZoomMinMax);
    connect(c, &FloorplanWidget::mapToolCancelled, this, &DockWidgetFloorplan::cancelMapTool);
    connect(c, &FloorplanWidget::activeMarkerChanged, this, &DockWidgetFloorplan::slotActiveMarkerChanged);
    connect(c, &FloorplanWidget::activeLinkChanged, this, &DockWidgetFloorplan::slotActiveLinkChanged);
    connect(c, &FloorplanWidget::swapNodes, this, &DockWidgetFloorplan::slotSwapNodes);
}

// The connections the project window relies on; made here, so that every
// dock (the window's or a test's) follows its project the same way.
void DockWidgetFloorplan::connectProject()
{
    // Without a project nothing is connected, and the visibility connection at the end is left out
    // as well.
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    HlvPanoramaProject *pr = p.data();
    connect(pr, &HlvPanoramaProject::floorplanUndoRedo, this, &DockWidgetFloorplan::slotUndoRedo);
    connect(pr, &HlvPanoramaProject::activeMapEdited, this, &DockWidgetFloorplan::slotActiveMapEdited);
    connect(pr, &HlvPanoramaProject::panoramaProjectInitialized, this, &DockWidgetFloorplan::projectChanged);
    connect(pr, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetFloorplan::currentNodeChanged);
    connect(pr, &HlvPanoramaProject::highlightNodeChanged, this, &DockWidgetFloorplan::highlightNodeChanged);
    connect(pr, &HlvPanoramaProject::nodeSelectionChanged, this, &DockWidgetFloorplan::nodeSelectionChanged);
    // These four changes can each alter which markers exist, where they are or what they are
    // called, so they share the slot that marks everything on the canvas as stale.
    connect(pr, &HlvPanoramaProject::nodelistChanged, this, &DockWidgetFloorplan::slotUpdateMarkers);
    connect(pr, &HlvPanoramaProject::nodeInputReplaced, this, &DockWidgetFloorplan::slotUpdateMarkers);
    connect(pr, &HlvPanoramaProject::connectionsChanged, this, &DockWidgetFloorplan::slotUpdateMarkers);
    connect(pr, &HlvPanoramaProject::userdataUpdated, this, &DockWidgetFloorplan::slotUpdateMarkers);
    connect(pr, &HlvPanoramaProject::activePanoramaElementChanged, this, &DockWidgetFloorplan::currentHotspotChanged);
    connect(pr, &HlvPanoramaProject::currentViewChanged, this, &DockWidgetFloorplan::slotCurrentViewChanged);
    if (pr->filter())
        connect(pr->filter(), &FhPanoramaProjectFilter::filterChanged, this, &DockWidgetFloorplan::setTourFilter);
    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetFloorplan::slotVisibilityChanged);
}

QAction *DockWidgetFloorplan::menuAction(const QString &text) const
{
    // The tools menu is searched through its member because the button gives it up while a tool is
    // running. Names are compared exactly, the first match wins, and an unknown name gives a null
    // pointer.
    for (QMenu *menu : {m_toolsMenu, m_linkMenu})
        for (QAction *action : menu->actions())
            if (action->objectName() == text)
                return action;
    for (QAction *action : m_addButton->menu()->actions())
        if (action->objectName() == text)
            return action;
    return nullptr;
}

// ---------------------------------------------------------------------------
// tools

void DockWidgetFloorplan::resetMeasure()
{
    m_canvas->resetMeasure();
}

// Starts the chosen tool and then turns the tools button into its off switch. The counterpart is
// slotMapToolToggled, which must undo what a branch here sets up.
void DockWidgetFloorplan::slotMapToolSelected()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    if (action == m_measureAction) {
        // Choosing the tool while it is on switches it off. The reset follows in both cases, so
        // that no points of an earlier measurement are carried over.
        m_canvas->setToolMode(m_canvas->toolMode() == MapToolMode::Measure ? MapToolMode::None : MapToolMode::Measure);
        resetMeasure();
        m_canvas->updateToolHint();
        m_canvas->update();
    } else if (action == m_landmarkAction) {
        m_canvas->setToolMode(m_canvas->toolMode() == MapToolMode::Landmark ? MapToolMode::None
                                                                            : MapToolMode::Landmark);
        m_canvas->updateToolHint();
        m_canvas->update();
        emit signalToggleMapToolMode(true, tr("Center landmark in viewer."));
    } else if (action == m_geolocateAction) {
        // Geolocating needs the address search, which is normally hidden for a floor plan, so the
        // row is shown here and hidden again in slotMapToolToggled.
        m_canvas->toggleGeolocateTool();
        m_addressPanel->show();
    } else if (action == m_pickPlaceAction) {
        // The canvas covers the web map and would take the clicks, so it is hidden while a place
        // is picked. Its tool mode is not touched; slotMapToolToggled and placeIdPicked show it
        // again.
        m_canvas->hide();
        m_webMap->notificationsSuppressed = true;
    } else if (action == m_limitsAction) {
        m_canvas->toggleLimitsTool();
    } else if (action == m_gridAction) {
        // The grid is a plain switch with nothing to end later, so it returns before the button is
        // turned into an off switch.
        m_canvas->toggleGrid();
        return;
    } else {
        return;
    }
    // The menu has to go first, since a button with a menu opens it on a press instead of
    // toggling. setCheckable must precede setChecked, which has no effect on a button that is not
    // checkable. The resulting toggled signal reaches slotMapToolToggled, which returns at once
    // for a checked button.
    m_toolsButton->setMenu(nullptr);
    m_toolsButton->setCheckable(true);
    m_toolsButton->setChecked(true);
}

// Does its work when the button has become unchecked, whether by a click or by cancelMapTool. It
// gives the button its menu back, ends the tool according to the canvas's mode and restores the
// canvas and the address row.
void DockWidgetFloorplan::slotMapToolToggled()
{
    if (m_toolsButton->isChecked())
        return;
    m_toolsButton->setCheckable(false);
    m_toolsButton->setMenu(m_toolsMenu);
    // Geolocate and Limits are ended by the same toggle calls that started them, so these may run
    // only while their mode is on; called otherwise, they would start the tool. Picking a place
    // has no mode of its own here and needs just the show() below.
    switch (m_canvas->toolMode()) {
    case MapToolMode::Measure:
        resetMeasure();
        m_canvas->setToolMode(MapToolMode::None);
        m_canvas->updateToolHint();
        m_canvas->update();
        break;
    case MapToolMode::Landmark:
        m_canvas->setToolMode(MapToolMode::None);
        m_canvas->updateToolHint();
        m_canvas->update();
        break;
    case MapToolMode::Geolocate:
        m_canvas->toggleGeolocateTool();
        break;
    case MapToolMode::Limits:
        m_canvas->toggleLimitsTool();
        break;
    default:
        break;
    }
    m_canvas->show();
    emit signalToggleMapToolMode(false, QString());
    // Takes back the address row that geolocating showed. For web maps and built-in maps the row
    // belongs on screen and stays.
    if (m_activeMap && m_activeMap->type() == FloorplanSourceFile)
        m_addressPanel->hide();
}

// Unchecking the button is enough, as its toggled signal runs slotMapToolToggled before setChecked
// returns. With no tool running this does nothing, so callers need not check first.
void DockWidgetFloorplan::cancelMapTool()
{
    if (m_toolsButton->isChecked())
        m_toolsButton->setChecked(false);
}

// If a tool is running, this call just ends it, even when another one was asked for. With Measure
// on, setMapLimitsMode switches Measure off, and a second call is needed to start the limits tool.
// A disabled action is passed over silently.
void DockWidgetFloorplan::startTool(QAction *action)
{
    if (m_toolsButton->isChecked()) {
        m_toolsButton->setChecked(false);
        return;
    }
    if (action->isEnabled())
        action->trigger();
}

void DockWidgetFloorplan::setMapMeasureMode()
{
    startTool(m_measureAction);
}

void DockWidgetFloorplan::setMapLimitsMode()
{
    startTool(m_limitsAction);
}

void DockWidgetFloorplan::setMapGeolocateMode()
{
    startTool(m_geolocateAction);
}

void DockWidgetFloorplan::setMapPickPlaceMode()
{
    if (m_toolsButton->isChecked()) {
        m_toolsButton->setChecked(false);
        return;
    }
    // The action is enabled only over a Google background, so the roadmap is selected first.
    // setCurrentIndex runs slotMapSelected before it returns, and that updates the enabled state
    // tested below.
    const int index = m_mapSelector->findData(QStringLiteral("googlemaps/roadmap"));
    if (index >= 0)
        m_mapSelector->setCurrentIndex(index);
    if (m_pickPlaceAction->isEnabled())
        m_pickPlaceAction->trigger();
}

void DockWidgetFloorplan::slotSetRadarColor()
{
    const QColor initial(FhSettings::value(FhSettingKeys::floorplaneditor::radarcolor));
    const QColor chosen = QColorDialog::getColor(initial, this, tr("Pick Radar Color"));
    // An invalid colour means the dialog was cancelled; the setting and the canvas then keep their
    // old colour.
    if (!chosen.isValid())
        return;
    FhSettings::setValue(FhSettingKeys::floorplaneditor::radarcolor, chosen.name());
    m_canvas->setRadarColor(chosen);
}

// ---------------------------------------------------------------------------
// zoom

void DockWidgetFloorplan::slotZoomChanged()
{
    // The slider means two things: a web zoom level, or the zoom of a floor plan image. Built-in
    // maps have no record and count as web maps. During geolocation the web map is what is being
    // zoomed, although the current map is a file.
    const int v = m_zoomSlider->value();
    HlvConfigPanoramaFloorplanItem *map = m_canvas->currentMap();
    if (!map || map->type() == FloorplanSourceWeb || m_canvas->toolMode() == MapToolMode::Geolocate) {
        m_canvas->setWebZoom(v, false);
    } else {
        m_canvas->setFloorplanZoomLevel(v);
    }
}

// Moves one page step and stops at the end of the range: with a maximum of 22 and a step of 1, a
// value of 22 stays 22. setValue runs slotZoomChanged first, so the tooltip is built after the
// canvas has been given the new zoom.
void DockWidgetFloorplan::slotZoomIn()
{
    m_zoomSlider->setValue(std::min(m_zoomSlider->maximum(), m_zoomSlider->value() + m_zoomSlider->pageStep()));
    setZoomTooltip();
}

void DockWidgetFloorplan::slotZoomOut()
{
    m_zoomSlider->setValue(std::max(m_zoomSlider->minimum(), m_zoomSlider->value() - m_zoomSlider->pageStep()));
    setZoomTooltip();
}

void DockWidgetFloorplan::slotZoomFit()
{
    // Geolocate is tested before the display kind, because in that mode its own fit applies
    // whatever the canvas displays.
    if (m_canvas->toolMode() == MapToolMode::Geolocate)
        m_canvas->fitGeolocate();
    else if (m_canvas->displayKind() == CanvasDisplayKind::WebMap)
        m_canvas->fitWebMap();
    else
        m_canvas->fitFloorplan();
}

// Unlike slotZoomFit, this leaves the canvas alone when it shows something other than a web map,
// so the zoom of a floor plan is kept.
void DockWidgetFloorplan::fitMap()
{
    if (m_canvas->displayKind() != CanvasDisplayKind::WebMap)
        return;
    if (m_canvas->toolMode() == MapToolMode::Geolocate)
        m_canvas->fitGeolocate();
    else
        m_canvas->fitWebMap();
}

void DockWidgetFloorplan::slotFloorplanZoomChanged(int value)
{
    // The canvas is the source of this value. Without the blocker the slider would send it back
    // through slotZoomChanged as if the user had moved it.
    const QSignalBlocker block(m_zoomSlider);
    m_zoomSlider->setValue(value);
    setZoomTooltip();
}

void DockWidgetFloorplan::slotSetZoomMinMax(int min, int max, int value)
{
    {
        // Changing a limit can push the old value into the new range and emit valueChanged, so the
        // blocker has to cover the limits as well as the value.
        const QSignalBlocker block(m_zoomSlider);
        m_zoomSlider->setMinimum(min);
        m_zoomSlider->setMaximum(max);
        m_zoomSlider->setValue(value);
    }
    setZoomTooltip();
    // Web zoom levels are few and are stepped by 1; larger ranges are stepped by 20. A maximum of
    // 22 gives 1, a maximum of 100 already gives 20. slotZoomIn and slotZoomOut take their step
    // from here.
    m_zoomSlider->setPageStep(max < 100 ? 1 : 20);
}

// Shows the level for a web map. A negative web zoom, or another display kind, clears the tooltip
// so that no stale number is left.
void DockWidgetFloorplan::setZoomTooltip()
{
    if (m_canvas->displayKind() == CanvasDisplayKind::WebMap && m_canvas->webZoom() >= 0)
        m_zoomSlider->setToolTip(tr("Zoom level: %1").arg(m_canvas->webZoom()));
    else
        m_zoomSlider->setToolTip(QString());
}

// ---------------------------------------------------------------------------
// adding and removing maps

void DockWidgetFloorplan::slotAddMap()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    // A running tool works on the map shown so far, so it is ended before the new map takes over.
    cancelMapTool();
    // The id is fixed before the edit runs, because the edit creates the map under it and
    // setActiveMap must then name the same map.
    m_activeMapId = p->uniqueMapId(false);
    c->mapEdits().slotAddMap(m_activeMapId, MapProvider(2), MapStyle(0));
    p->setActiveMap(m_activeMapId, false);
    m_canvas->labelsDirty = true;
}

void DockWidgetFloorplan::slotAddFloorplan()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Select Floor Plan Image");
    // The dialog starts in the project's base path and falls back to its input folder when the
    // base path is empty. A cancelled dialog returns an empty name, and nothing is added.
    QString folder = p->basePath(true);
    if (folder.isEmpty())
        folder = p->inputFolder(true);
    request.startPath = folder;
    request.filter = tr("Images (*.png *.jpg *.jpeg *.tif *.tiff)");
    request.nativeDialog = nativeFileDialogs();
    const QString chosen = askFileName(request);
    if (!chosen.isEmpty())
        slotAddFloorplan(chosen);
}

void DockWidgetFloorplan::slotAddFloorplan(QString filename)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    // The project is given the file name in its relative form, not the path as it came from the
    // dialog or the canvas.
    const QString relative = p->relativeFilename(filename);
    cancelMapTool();
    m_activeMapId = p->uniqueMapId(true);
    c->mapEdits().slotAddFloorplan(relative, m_activeMapId);
    p->setActiveMap(m_activeMapId, false);
    m_canvas->labelsDirty = true;
}

void DockWidgetFloorplan::slotRemoveMap()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    // The id comes from the selector, not from m_activeMapId. Separators and an empty selection
    // carry no data, so they give an empty id and nothing is removed.
    const QString id = m_mapSelector->currentData().toString();
    if (!c || id.isEmpty())
        return;
    c->mapEdits().slotRemoveFloorplan(id);
}

// ---------------------------------------------------------------------------
// node queries and small slots

void DockWidgetFloorplan::selectAllNodes()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // On a floor plan just the nodes with a marker on it are selected; otherwise the whole node
    // list is, including nodes without a location. Nodes selected before stay selected, and the
    // change is announced once after the loop.
    if (m_activeMap && m_activeMap->type() == FloorplanSourceFile) {
        for (const MarkerItemSPtr &marker : m_canvas->markers())
            if (const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId))
                node->setSelected(true);
    } else {
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            node->setSelected(true);
    }
    p->emitNodeSelectionChanged();
}

// With no map record active, as on the built-in maps, the answer is true even for a null node. A
// web map asks for a geographic location; a floor plan asks for coordinates stored under its own
// id, so a node can be on one plan and not on another.
bool DockWidgetFloorplan::isNodeOnCurrentFloorplan(FhPanoramaNodeSPtr node) const
{
    if (!m_activeMap)
        return true;
    if (!node)
        return false;
    if (m_activeMap->type() == FloorplanSourceWeb)
        return node->hasGeoLocation();
    HlvConfigPanorama *view = node->config();
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    return userdata && userdata->floorplanCoordinates(m_activeMap->id());
}

void DockWidgetFloorplan::setTourFilter()
{
    m_canvas->filterDirty = true;
}

void DockWidgetFloorplan::updateMapLabels()
{
    m_canvas->labelsDirty = true;
}

void DockWidgetFloorplan::slotChangeShowAllLinks()
{
    m_canvas->setShowAllLinks(m_showAllLinks->isChecked());
    m_canvas->update();
}

void DockWidgetFloorplan::highlightNodeChanged()
{
    m_canvas->update();
}

void DockWidgetFloorplan::nodeSelectionChanged()
{
    m_canvas->update();
}

void DockWidgetFloorplan::slotUpdateMarkers()
{
    // Marks the four parts of the canvas as stale together. Nothing is rebuilt here, so several
    // project signals in a row cost little.
    m_canvas->mapPropertiesDirty = m_canvas->markersDirty = m_canvas->filterDirty = m_canvas->labelsDirty = true;
}

// Becoming visible marks everything as stale, since the project may have changed meanwhile.
// Becoming hidden clears the map labels and has the thumbnails repainted, but only if labels are
// switched on for the tour browser.
void DockWidgetFloorplan::slotVisibilityChanged(bool visible)
{
    if (visible) {
        slotUpdateMarkers();
        return;
    }
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !FhSettings::value(FhSettingKeys::tourbrowser::maplabels))
        return;
    m_canvas->clearMapLabels();
    emit p->repaintThumbnails();
}

void DockWidgetFloorplan::slotCurrentViewChanged(double pan, double, double fov)
{
    // Tilt is ignored, so a purely vertical move of the view does not touch the canvas.
    if (pan != m_canvas->viewPan() || fov != m_canvas->viewFov())
        m_canvas->setViewDirection(pan, fov);
}

void DockWidgetFloorplan::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelMapTool();
        // Link mode is entered without the tools button, so cancelMapTool does not end it and
        // Escape has to do so separately.
        if (m_canvas->toolMode() == MapToolMode::Link)
            m_canvas->setToolMode(MapToolMode::None);
    } else if (event->key() == Qt::Key_Control) {
        m_canvas->showSelectionBox(true);
    }
}

void DockWidgetFloorplan::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        m_canvas->showSelectionBox(false);
}

void DockWidgetFloorplan::closeEvent(QCloseEvent *event)
{
    // A closed dock gives up its claim: the project is left without an active map. slotFocusIn
    // sets it again when the dock is next used.
    if (const HlvPanoramaProjectSPtr p = project())
        p->setActiveMap(QString(), false);
    FhPanoDockWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// the map list: the built-in maps, the Google map types and the project's
// maps, and how the list follows loads, undo and redo

namespace {
// Built-in tile maps, a separator, the four Google map types.
void fillDefaultMaps(QComboBox *box)
{
    // The item data is the map's id, which the rest of the class works with. The separators
    // inserted between the groups have no data and read back as an empty id.
    for (const DefaultMapEntry &entry : MapTileConfig::defaultMaps())
        box->addItem(QCoreApplication::translate("Default Map", entry.title.toUtf8().constData()), entry.id);
    box->insertSeparator(box->count());
    const char *types[][2] = {{QT_TRANSLATE_NOOP("Default Map", "Google Maps - Roadmap"), "googlemaps/roadmap"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Satellite"), "googlemaps/satellite"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Hybrid"), "googlemaps/hybrid"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Terrain"), "googlemaps/terrain"}};
    for (const auto &type : types)
        box->addItem(QCoreApplication::translate("Default Map", type[0]), QString::fromLatin1(type[1]));
}

// Built-in maps are recognised by the prefix of their id, for example googlemaps/hybrid. They have
// no record in the project.
bool isBuiltInId(const QString &id)
{
    return id.startsWith(QLatin1String("default/")) || id.startsWith(QLatin1String("googlemaps/"));
}

// A map without a title is listed by its id in angle brackets, so an id of plan1 appears as
// <plan1>. A null map is not allowed here.
QString entryText(HlvConfigPanoramaFloorplanItem *map)
{
    return map->title().isEmpty() ? QStringLiteral("<%1>").arg(map->id()) : map->title();
}

// The project's maps are kept in the master node's configuration. A missing project, master node,
// configuration or map section gives an empty list, so callers can loop without checks.
QList<HlvConfigPanoramaFloorplanItem *> projectMaps(const HlvPanoramaProjectSPtr &p)
{
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    return view && view->floorplans() ? view->floorplans()->floorplans() : QList<HlvConfigPanoramaFloorplanItem *>();
}

bool isGoogleProvider(HlvConfigPanoramaFloorplanItem *map)
{
    return map && (map->mapProvider() == MapProviderGoogleMap || map->mapProvider() == MapProviderGoogleCustomStyle);
}
} // namespace

bool DockWidgetFloorplan::isWebMap(HlvConfigPanoramaFloorplanItem *map) const
{
    return map && map->type() == FloorplanSourceWeb;
}

// Two cases lead here: a built-in googlemaps/ id, which has no record, and a web map of the
// project with a Google provider. Both members are read, so refreshActiveMap must have run after a
// change of the id.
bool DockWidgetFloorplan::usesGoogleBackground() const
{
    return m_activeMapId.startsWith(QLatin1String("googlemaps/"))
        || (isWebMap(m_activeMap) && isGoogleProvider(m_activeMap));
}

// Tells whether an id stands for a geographic map and not a floor plan image. An empty id counts
// as web-like; an id the project does not know does not.
bool DockWidgetFloorplan::isWebLike(const QString &id) const
{
    if (id.isEmpty() || isBuiltInId(id))
        return true;
    const HlvPanoramaProjectSPtr p = project();
    return p && isWebMap(p->floorplanById(id));
}

// The text is kept while a floor plan is shown, so the message reappears on returning to a web
// map.
void DockWidgetFloorplan::updateNetworkMessage()
{
    const bool floorplan = m_activeMap && m_activeMap->type() == FloorplanSourceFile;
    m_networkMessage->setVisible(!m_networkMessage->text().isEmpty() && !floorplan);
}

// m_activeMap is a plain pointer to a record of the project. It has to be looked up again after
// the id changes and after an undo or redo, which may have removed the record. It is null for a
// built-in map.
void DockWidgetFloorplan::refreshActiveMap()
{
    const HlvPanoramaProjectSPtr p = project();
    m_activeMap = p && !m_activeMapId.isEmpty() ? p->floorplanById(m_activeMapId) : nullptr;
}

// Fills the selector anew and applies the result with a single call of slotMapSelected. With
// signals on, clear and the first added item would already switch maps while the list is half
// built.
void DockWidgetFloorplan::rebuildMapList()
{
    const HlvPanoramaProjectSPtr p = project();
    m_mapSelector->blockSignals(true);
    m_mapSelector->clear();
    fillDefaultMaps(m_mapSelector);
    m_mapSelector->insertSeparator(m_mapSelector->count());
    // Entries from this index on are project maps. With 3 built-in tile maps the count is 3, a
    // separator, 4 Google types and another separator, so the first project map is at 9.
    m_firstProjectMapIndex = m_mapSelector->count();
    m_activeMapId.clear();
    // An unknown default id gives index -1, which leaves nothing selected. If the project has
    // nodes and maps, its last map is selected below in place of the default.
    m_mapSelector->setCurrentIndex(m_mapSelector->findData(m_defaultMapId));
    const QList<HlvConfigPanoramaFloorplanItem *> maps = projectMaps(p);
    if (p && p->nodeCount() > 0 && !maps.isEmpty()) {
        for (HlvConfigPanoramaFloorplanItem *map : maps)
            m_mapSelector->addItem(entryText(map), map->id());
        m_mapSelector->setCurrentIndex(m_mapSelector->count() - 1);
    }
    slotMapSelected();
    m_mapSelector->setVisible(m_mapSelector->count() > 0);
    m_mapSelector->blockSignals(false);
}

// Applies the selector's entry to the canvas, the web map, the controls and the project. It is
// also called directly by rebuildMapList, whose signals are blocked at that time.
void DockWidgetFloorplan::slotMapSelected()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode()) {
        // Nothing is applied without a current node, but the selection may
        // not keep a record that an undo has taken out of the project.
        if (p && m_activeMap && p->floorplanById(m_activeMapId) != m_activeMap)
            m_activeMap = nullptr;
        return;
    }
    // The previous id is needed twice: to go back to it during geolocation, and at the end to
    // decide whether the labels are stale.
    const QString prev = m_activeMapId;
    m_activeMapId = m_mapSelector->currentData().toString();
    refreshActiveMap();
    const bool google = usesGoogleBackground();
    // The web map takes the part after the slash: googlemaps/satellite becomes satellite. An id
    // without a slash is used whole.
    const int slash = m_activeMapId.indexOf(QLatin1Char('/'));
    const QString suffix = slash < 0 ? m_activeMapId : m_activeMapId.mid(slash + 1);

    // While a floor plan is being geolocated, the selector just chooses the map behind it. The
    // choice is passed to the canvas or the web map, then the id and the selector go back to the
    // plan. The project's active map is not changed.
    if (m_canvas->toolMode() == MapToolMode::Geolocate) {
        HlvConfigPanoramaFloorplanItem *record = p->floorplanById(m_activeMapId);
        if (!record) {
            m_canvas->selectMap(nullptr, google, m_activeMapId);
            m_webMap->setMapType(suffix);
        } else if (record->type() == FloorplanSourceFile) {
            // The floor plan being geolocated stays.
        } else if (isGoogleProvider(record)) {
            m_canvas->selectMap(nullptr, google, QString());
            m_webMap->setCustomMapType(record->googleCustomStyleCode());
        } else {
            m_canvas->selectMap(record, false, QString());
        }
        m_activeMapId = prev;
        // Without the blocker, putting the old entry back would run this slot again.
        const QSignalBlocker block(m_mapSelector);
        m_mapSelector->setCurrentIndex(m_mapSelector->findData(prev));
        return;
    }

    const bool floorplan = m_activeMap && m_activeMap->type() == FloorplanSourceFile;
    const bool web = isWebMap(m_activeMap);
    m_addressPanel->setVisible(!m_activeMap || web);
    updateNetworkMessage();
    // Geolocating and measuring need a floor plan, limits need a web map of the project, and
    // picking a place needs Google behind the canvas.
    m_geolocateAction->setEnabled(floorplan);
    m_measureAction->setEnabled(floorplan);
    m_limitsAction->setEnabled(web);
    m_pickPlaceAction->setEnabled(google);
    updatePickLandmarkEnabled();
    m_fitButton->setToolTip(floorplan ? tr("Fit floor plan in window.") : tr("Fit nodes in window."));
    // Maps before this index are built in and cannot be removed, so the button is hidden for them.
    m_removeButton->setVisible(m_mapSelector->currentIndex() >= m_firstProjectMapIndex);
    rebuildLayerList();

    QWidget *focus = QApplication::focusWidget();
    // When the change stems from the project itself, it is reported back only if the keyboard
    // focus is in this dock. Otherwise a load or an undo would make this dock's map the active one
    // while the user works elsewhere.
    if (!m_syncingFromProject || hasFocus() || (focus && isAncestorOf(focus))) {
        p->setActiveMap(m_activeMapId, true);
        cancelMapTool();
    }

    // A Google map of the project needs both its record on the canvas and its style on the web
    // map. Other records go to the canvas alone. A built-in map has no record, so the canvas gets
    // its id and the web map its type.
    if (m_activeMap && web && isGoogleProvider(m_activeMap)) {
        m_canvas->selectMap(m_activeMap, true, QString());
        setGoogleMapStyle();
    } else if (m_activeMap) {
        m_canvas->selectMap(m_activeMap, false, QString());
    } else {
        m_canvas->selectMap(nullptr, google, m_activeMapId);
        m_webMap->setMapType(suffix);
    }

    // Going from one web-like map to another keeps the labels. If either side is a floor plan,
    // they are marked as stale.
    if (!(isWebLike(m_activeMapId) && isWebLike(prev)))
        m_canvas->labelsDirty = true;
}

void DockWidgetFloorplan::updatePickLandmarkEnabled()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    // A landmark is aimed at from a geographic position, so both the map and the current node must
    // have one. The state depends on the node too, which is why slotActiveMarkerChanged calls this
    // again.
    m_landmarkAction->setEnabled((!m_activeMap || isWebMap(m_activeMap)) && current && current->hasGeoLocation());
}

void DockWidgetFloorplan::rebuildLayerList()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map || map->useMultiLayer() == 0 || map->mapProvider() == MapProviderOpenStreetMap) {
        m_layerSelector->hide();
        return;
    }
    m_layerSelector->show();
    {
        // With signals on, the first added item would run slotMapLayerSelected and overwrite the
        // map's shown layer before it is read below.
        const QSignalBlocker block(m_layerSelector);
        m_layerSelector->clear();
        int n = 0;
        for (HlvConfigPanoramaMapLayer *layer : map->mapLayers()) {
            // Named layers are counted as well, so an unnamed layer in third place is listed as
            // <Layer 3> even if the first two have names.
            ++n;
            m_layerSelector->addItem(layer->name().isEmpty() ? tr("<Layer %1>").arg(n) : layer->name(),
                                     layer->templateOrStyle());
        }
        const QString shown =
            map->mapProvider() == MapProviderMapbox ? map->shownLayerStyle() : map->shownLayerTemplate();
        const int index = m_layerSelector->findData(shown);
        // If the stored layer is not in the list, the combo box keeps its first item, and the call
        // below makes that the shown layer.
        if (index >= 0)
            m_layerSelector->setCurrentIndex(index);
    }
    slotMapLayerSelected();
}

// The provider decides where the choice is stored. This runs after each filling of the layer list
// too, not just on a user's choice, so it must bear being called with an unchanged layer.
void DockWidgetFloorplan::slotMapLayerSelected()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map)
        return;
    const QString data = m_layerSelector->currentData().toString();
    if (map->mapProvider() == MapProviderCustom)
        map->setShownLayerTemplate(data);
    else if (map->mapProvider() == MapProviderMapbox)
        map->setShownLayerStyle(data);
    else {
        map->setShownLayerMapType(data);
        m_webMap->setMapType(data);
    }
    m_canvas->applyMapProvider();
    m_canvas->mapPropertiesDirty = true;
    m_canvas->markersDirty = true;
}

// Makes this dock's map the project's active one again when the focus enters. The id is read from
// the selector, since the active map may have been changed or cleared from outside.
void DockWidgetFloorplan::slotFocusIn()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    m_activeMapId = m_mapSelector->currentData().toString();
    refreshActiveMap();
    p->setActiveMap(m_activeMapId, true);
}

void DockWidgetFloorplan::projectChanged()
{
    // The flag covers the whole method. Meanwhile the marker and link slots return at once, so
    // that what the canvas selects while loading does not change the project's current node or
    // hotspot.
    m_syncingFromProject = true;
    rebuildMapList();
    cancelMapTool();
    m_canvas->applyTourFilter();
    slotZoomFit();
    m_syncingFromProject = false;
}

// Brings the selector in line with the project after an undo or redo. Renamed maps are updated in
// place; a rebuild is kept for lists that differ, because it moves the selection to the last
// project map.
void DockWidgetFloorplan::slotUndoRedo()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || p->ignoreConnectionUpdates)
        return;
    m_syncingFromProject = true;
    bool consistent = true;
    for (int i = 0; i < m_mapSelector->count(); ++i) {
        const QString id = m_mapSelector->itemData(i).toString();
        if (id.isEmpty() || isBuiltInId(id))
            continue;
        HlvConfigPanoramaFloorplanItem *record = p->floorplanById(id);
        if (!record) {
            consistent = false;
            continue;
        }
        if (m_mapSelector->itemText(i) != record->title())
            m_mapSelector->setItemText(i, entryText(record));
    }
    // The loop above finds entries whose record is gone; this one finds records without an entry.
    // The count compares the rest: with the first project map at 9 and 12 entries, the project
    // must have 3 maps.
    const QList<HlvConfigPanoramaFloorplanItem *> maps = projectMaps(p);
    for (HlvConfigPanoramaFloorplanItem *map : maps)
        if (m_mapSelector->findData(map->id()) < 0)
            consistent = false;
    if (!consistent || m_mapSelector->count() - m_firstProjectMapIndex != maps.size())
        rebuildMapList();
    // A map removed by the undo never stays the selected record.
    refreshActiveMap();
    if (m_activeMap) {
        const FhPanoramaNodeSPtr current = p->currentNode();
        m_landmarkAction->setEnabled(isWebMap(m_activeMap) && current && current->hasGeoLocation());
    }
    rebuildLayerList();
    m_syncingFromProject = false;
}

void DockWidgetFloorplan::slotActiveMapEdited()
{
    // During geolocation the canvas shows a map other than the edited record, so the record's
    // provider must not be applied.
    if (m_canvas->toolMode() == MapToolMode::Geolocate)
        return;
    m_canvas->applyMapProvider();
    const bool google = usesGoogleBackground();
    m_canvas->setGoogleBackground(google);
    if (google) {
        // The web zoom can be negative while none is set; the conversion of the centre then uses
        // level 0.
        const int zoom = std::max(m_canvas->webZoom(), 0);
        // The canvas's own signals are emitted because they are already connected to the web map's
        // setZoom and setCenter. A web map that has just come into use thus takes over the
        // canvas's position.
        emit m_canvas->mapZoomChanged(m_canvas->webZoom());
        const QPointF ll = MapGeometry::worldToLatLng(m_canvas->webCenter().x(), m_canvas->webCenter().y(), zoom);
        emit m_canvas->mapCenterChanged(ll.x(), ll.y());
    }
    m_canvas->mapPropertiesDirty = true;
    m_canvas->markersDirty = true;
    if (isWebMap(m_activeMap) && isGoogleProvider(m_activeMap))
        setGoogleMapStyle();
}

void DockWidgetFloorplan::setGoogleMapStyle()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map)
        return;
    // The plain map type is set first and remains if no custom style can be used: when the code is
    // empty, when the map has several layers, or when the code does not parse as JSON.
    m_webMap->setMapType(map->googleMapType());
    const QString code = map->googleCustomStyleCode();
    if (code.isEmpty() || map->useMultiLayer() != 0)
        return;
    QJsonParseError error;
    QJsonDocument::fromJson(code.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError)
        m_webMap->setCustomMapType(code);
}

// ---------------------------------------------------------------------------
// the canvas's active marker and link follow the project's current node and
// hotspot (a guard keeps the two directions from feeding each other)

void DockWidgetFloorplan::slotActiveMarkerChanged(MarkerItemSPtr activeMarker)
{
    const HlvPanoramaProjectSPtr p = project();
    if (m_syncingFromProject || !activeMarker || !p)
        return;
    // The comparison avoids setting a node that is already current. If the node does change,
    // currentNodeChanged syncs the marker with the guard set, and the round trip ends there.
    const FhPanoramaNodeSPtr current = p->currentNode();
    if (!current || current->nodeId() != activeMarker->nodeId)
        p->setCurrentNodeById(activeMarker->nodeId);
    updatePickLandmarkEnabled();
}

void DockWidgetFloorplan::slotActiveLinkChanged(LinkItemSPtr activeLink)
{
    const HlvPanoramaProjectSPtr p = project();
    if (m_syncingFromProject || !activeLink || !activeLink->hotspot || !p)
        return;
    FhPanoramaElementPointHotspot *hotspot = activeLink->hotspot;
    // Selecting a link on the map selects its hotspot in the project and turns the view to it. The
    // field of view is passed through unchanged, so the zoom is kept.
    p->setActivePanoramaElement(hotspot, true);
    p->moveCurrentView(FhAutoPlacePosition::pan(*hotspot, p), FhAutoPlacePosition::tilt(*hotspot, p),
                       p->currentFov());
}

void DockWidgetFloorplan::slotSwapNodes()
{
    const LinkItemSPtr active = m_canvas->activeLink();
    if (!active)
        return;
    // Jumps to the other end of a two-way link: with A to B active, the marker of B and the link
    // from B to A become active. Without a link back, the selection stays.
    if (const LinkItemSPtr reverse = m_canvas->reverseLink(active)) {
        m_canvas->setActiveMarker(reverse->source);
        m_canvas->setActiveLink(reverse);
    }
}

void DockWidgetFloorplan::slotCenterNode()
{
    if (!project())
        return;
    // A click on the locked button has already unchecked it when this slot runs. That state means
    // unlock: the button becomes an ordinary one again and nothing is centred.
    if (m_centerButton->isCheckable() && !m_centerButton->isChecked()) {
        m_centerButton->setCheckable(false);
        return;
    }
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        // setCheckable has to come first, as a button that is not checkable ignores setChecked.
        // While it stays checked, currentNodeChanged centres each new current node.
        m_centerButton->setCheckable(true);
        m_centerButton->setChecked(true);
    }
    centerCurrentNode();
}

void DockWidgetFloorplan::centerCurrentNode()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!current)
        return;
    HlvConfigPanorama *view = current->config();
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    // If the current node is not placed on the shown floor plan, the first plan in project order
    // that has it is selected instead. If there is none, the map stays. On web maps and built-in
    // maps there is no such switch.
    if (m_activeMap && m_activeMap->type() == FloorplanSourceFile
        && !(userdata && userdata->floorplanCoordinates(m_activeMap->id()))) {
        const FhPanoramaNodeSPtr master = p->masterNode();
        HlvConfigPanorama *masterView = master ? master->config() : nullptr;
        const QList<HlvConfigPanoramaFloorplanItem *> maps =
            masterView && masterView->floorplans() ? masterView->floorplans()->floorplans()
                                                   : QList<HlvConfigPanoramaFloorplanItem *>();
        for (HlvConfigPanoramaFloorplanItem *map : maps) {
            if (map->type() != FloorplanSourceFile || !userdata || !userdata->floorplanCoordinates(map->id()))
                continue;
            const int index = m_mapSelector->findData(map->id());
            if (index >= 0)
                m_mapSelector->setCurrentIndex(index);
            // centerActiveMarker needs the marker of the newly selected plan, so the markers are
            // rebuilt here at once. Clearing the flag beforehand saves a second rebuild.
            m_canvas->markersDirty = false;
            m_canvas->rebuildMarkers();
            m_canvas->syncActiveMarker();
            break;
        }
    }
    m_canvas->centerActiveMarker();
}

void DockWidgetFloorplan::currentNodeChanged()
{
    // With the guard set, moving the active marker to the new node does not come back through
    // slotActiveMarkerChanged as a request to change the node.
    m_syncingFromProject = true;
    m_canvas->syncActiveMarker();
    if (m_centerButton->isCheckable() && m_centerButton->isChecked())
        centerCurrentNode();
    cancelMapTool();
    m_syncingFromProject = false;
}

void DockWidgetFloorplan::currentHotspotChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    m_syncingFromProject = true;
    LinkItemSPtr link;
    auto *hotspot = p ? qobject_cast<FhPanoramaElementPointHotspot *>(p->activePanoramaElement()) : nullptr;
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    // A link to another node is stored as its id in braces: {node2} has 7 characters, and taking 5
    // from position 1 gives node2. Other addresses, or no hotspot, leave the link null, which
    // clears the active link.
    if (hotspot && current && hotspot->url().startsWith(QLatin1Char('{')))
        link = m_canvas->findLinkByNodeIds(current->nodeId(), hotspot->url().mid(1, hotspot->url().size() - 2));
    m_canvas->setActiveLink(link);
    m_syncingFromProject = false;
}

void DockWidgetFloorplan::placeIdPicked(QString id)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    // Without a current node there is nothing to attach the place to; the pick is dropped and the
    // tool stays on.
    if (!p || !c || !p->currentNode())
        return;
    c->streetViewEdits().slotStreetviewAddReplacePlaceId(p->currentNode(), id, QString());
    emit signalFlashStreetviewPanel();
    // The canvas is shown here directly, because cancelMapTool does so only if the tools button is
    // still checked. The refresh comes last, when the canvas is visible and the notifications are
    // on again.
    m_canvas->show();
    m_webMap->notificationsSuppressed = false;
    cancelMapTool();
    m_canvas->refreshGoogleMaps(true);
}
