#pragma once
// The "Map" section: a web map or a floor plan of the project, its API and
// zoom, the radar, marker clustering and pins, and a floor plan laid over a
// web map.

#include "skinpropertiessection.h"

class FhAnchorWidget;
class FhColorButton;
class FhDoubleSpinBox;
class FhInfoIcon;
class FhWarningIcon;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class SkinPropertiesMap : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesMap(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    // The project's map lists and the item lists of the section's combos.
    void refresh(const SkinModel2SPtr &model) override;

    QRadioButton *mapTypeMap = nullptr, *mapTypeFloorplan = nullptr;
    QButtonGroup *mapTypeGroup = nullptr;
    QLabel *mapLabel = nullptr, *mapApiLabel = nullptr, *mapApiKeyLabel = nullptr, *mapZoomLabel = nullptr,
           *mapSatelliteLabel = nullptr, *mapUiLabel = nullptr, *mapNodeChangeLabel = nullptr,
           *mapRadarColorLabel = nullptr, *mapRadarSizeLabel = nullptr, *mapClusteringLabel = nullptr,
           *mapCloneLabel = nullptr, *mapPinOrderLabel = nullptr, *mapAlignmentLabel = nullptr,
           *mapOverlayLabel = nullptr, *mapOpacityLabel = nullptr;
    QComboBox *mapCombo = nullptr, *mapApi = nullptr, *mapMarkerClone = nullptr, *mapPinOrder = nullptr,
              *mapOverlay = nullptr;
    QLineEdit *mapApiKey = nullptr;
    FhInfoIcon *mapApiKeyInfo = nullptr, *mapSimpleInfo = nullptr;
    QCheckBox *mapSimpleFloorplan = nullptr, *mapDisable3d = nullptr, *mapControls = nullptr,
              *mapFractionalZoom = nullptr, *mapCenterNode = nullptr, *mapSwitchFloorplans = nullptr,
              *mapRadarEnabled = nullptr, *mapClustering = nullptr, *mapUnloadOnHide = nullptr;
    QSpinBox *mapInitialZoom = nullptr, *mapRadarSize = nullptr;
    FhColorButton *mapRadarColor = nullptr;
    FhWarningIcon *mapMarkerWarning = nullptr;
    FhAnchorWidget *mapAlignment = nullptr;
    FhDoubleSpinBox *mapOverlayOpacity = nullptr;

private:
    // The project's floor plan ids, sorted; rebuilt on every refresh.
    QStringList m_floorplanIds;
    QStringList m_mapCloneIds;
    void slotFloorplanOverlayChanged();
    void slotMarkerClusteringEnabled();
    void slotRadarEnabled();
    void slotMapApiChanged();
    void slotMapChanged();
    void slotMapTypeButtonClicked();
    // Map section: rows by map type, enabling by map, API, radar, clustering and overlay.
    void slotMapTypeToggled(bool hideAll);
    void slotMapTypeToggled();
};
