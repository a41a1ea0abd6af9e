#pragma once
// DockWidgetFloorplan: the Tour Map dock. Holds the map selector, the linking
// options and tools menus, the zoom controls, the address row and a frame
// in which the map canvas lies over the embedded Google page. The canvas only
// reports edits; the dock's FloorplanEdits turns each into controller calls
// (one undo step, a macro where several belong together), and the dock
// follows the project's signals back. The dock owns its widgets; the
// controller and project are weak.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanoramafloorplans.h"
#include "mapitems.h"

#include <QNetworkReply>
#include <QPointer>
#include <QString>

class FloorplanAddressSearch;
class FloorplanEdits;
class FloorplanFrame;
class FloorplanWidget;
class GoogleMapsBgWidget;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;

class DockWidgetFloorplan : public FhPanoDockWidget, public FhMapDockCalls
{
    Q_OBJECT
public:
    DockWidgetFloorplan(QSharedPointer<FhPanoProjectController> controller, QWidget *parent = nullptr);
    ~DockWidgetFloorplan() override;

    // ---- what the project window calls ---------------------------------------
    bool isNodeOnCurrentFloorplan(FhPanoramaNodeSPtr node) const;
    void rebuildMapList();
    void rebuildLayerList();
    void centerCurrentNode();

    // ---- parts a test (and the window) looks at --------------------------------
    FloorplanWidget *canvas() const { return m_canvas; }
    GoogleMapsBgWidget *webMap() const { return m_webMap; }
    QComboBox *mapSelector() const { return m_mapSelector; }
    QComboBox *layerSelector() const { return m_layerSelector; }
    QPushButton *toolsButton() const { return m_toolsButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *centerButton() const { return m_centerButton; }
    QPushButton *fitButton() const { return m_fitButton; }
    QPushButton *zoomInButton() const { return m_zoomInButton; }
    QPushButton *zoomOutButton() const { return m_zoomOutButton; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    QWidget *addressPanel() const;
    // The line that says the map tiles could not be fetched; hidden until then.
    QLabel *networkMessage() const { return m_networkMessage; }
    QLineEdit *addressEdit() const;
    QPushButton *searchButton() const;
    QMenu *toolsMenu() const { return m_toolsMenu; }
    QMenu *linkMenu() const { return m_linkMenu; }
    // The action of the Tools or Linking Options menu with this (English) text.
    QAction *menuAction(const QString &text) const;
    QString activeMapId() const { return m_activeMapId; }
    HlvConfigPanoramaFloorplanItem *activeMap() const { return m_activeMap; }
    int firstProjectMapIndex() const { return m_firstProjectMapIndex; }
    QNetworkReply *addressReply() const;
    FloorplanEdits *edits() const { return m_edits; }

    // The request of an address search over the canvas's visible web map.
    static QString boundsText(int webCenterX, int webCenterY, int webZoom, int width, int height);

signals:
    void signalToggleMapToolMode(bool active, QString hint);
    void signalFlashStreetviewPanel();

public slots:
    void fitMap() override;
    void selectAllNodes() override;
    void setMapMeasureMode() override;
    void setMapLimitsMode() override;
    void setMapGeolocateMode() override;
    void setMapPickPlaceMode() override;
    void cancelMapTool();
    void uncheckMapTool() override { cancelMapTool(); }
    void setTourFilter() override;
    void updateMapLabels() override;
    void slotFocusIn() override;

    // map list and project synchronisation
    void slotMapSelected();
    void slotMapLayerSelected();
    void projectChanged();
    void slotUndoRedo();
    void slotActiveMapEdited();
    void setGoogleMapStyle();

    // controls
    void slotMapToolSelected();
    void slotMapToolToggled();
    void slotSetRadarColor();
    void slotZoomChanged();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomFit();
    void slotFloorplanZoomChanged(int value);
    void slotSetZoomMinMax(int min, int max, int value);
    void setZoomTooltip();
    void slotAddMap();
    void slotAddFloorplan();
    void slotAddFloorplan(QString filename);
    void slotRemoveMap();
    void slotChangeShowAllLinks();
    void highlightNodeChanged();
    void nodeSelectionChanged();
    void slotUpdateMarkers();
    void slotVisibilityChanged(bool visible);
    void slotCurrentViewChanged(double pan, double tilt, double fov);

    // the canvas following the project
    void slotActiveMarkerChanged(MarkerItemSPtr activeMarker);
    void slotActiveLinkChanged(LinkItemSPtr activeLink);
    void slotSwapNodes();
    void slotCenterNode();
    void currentNodeChanged();
    void currentHotspotChanged();
    void placeIdPicked(QString id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSelectorRow(QWidget *container);
    void buildToolRow(QWidget *container);
    void connectCanvas();
    void connectProject();
    void startTool(QAction *action);
    void resetMeasure();
    bool isWebMap(HlvConfigPanoramaFloorplanItem *map) const;
    bool usesGoogleBackground() const;
    bool isWebLike(const QString &id) const;
    // The network message belongs to the web maps: hidden over a floor plan.
    void updateNetworkMessage();
    void updatePickLandmarkEnabled();
    // The record behind activeMapId, or null: never a record an undo removed.
    void refreshActiveMap();

    // widgets
    QScrollArea *m_scrollArea = nullptr;
    QComboBox *m_mapSelector = nullptr;
    QComboBox *m_layerSelector = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_linkButton = nullptr;
    QMenu *m_linkMenu = nullptr;
    QAction *m_linkBothWays = nullptr;
    QAction *m_switchNode = nullptr;
    QAction *m_showAllLinks = nullptr;
    QPushButton *m_toolsButton = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QAction *m_measureAction = nullptr;
    QAction *m_landmarkAction = nullptr;
    QAction *m_geolocateAction = nullptr;
    QAction *m_pickPlaceAction = nullptr;
    QAction *m_limitsAction = nullptr;
    QAction *m_gridAction = nullptr;
    QAction *m_radarColorAction = nullptr;
    QPushButton *m_centerButton = nullptr;
    QPushButton *m_fitButton = nullptr;
    QPushButton *m_zoomOutButton = nullptr;
    QSlider *m_zoomSlider = nullptr;
    QPushButton *m_zoomInButton = nullptr;
    FloorplanWidget *m_canvas = nullptr;
    GoogleMapsBgWidget *m_webMap = nullptr;
    FloorplanFrame *m_frame = nullptr;
    FloorplanAddressSearch *m_addressPanel = nullptr;
    QLabel *m_networkMessage = nullptr;
    FloorplanEdits *m_edits = nullptr;

    // state
    QString m_activeMapId;
    QPointer<HlvConfigPanoramaFloorplanItem> m_activeMap;
    int m_firstProjectMapIndex = 0;
    QString m_defaultMapId;
    bool m_syncingFromProject = false;
};
