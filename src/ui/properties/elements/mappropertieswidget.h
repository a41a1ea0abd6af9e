/*
 * Holds the form controls for one map item together with the state around them. The item comes in
 * through setActiveMap and is watched, not owned, while edits go out through send as an FhMap
 * record with a code and a text. The measuring, geolocating and limit signals carry no data, so a
 * receiver learns which tool is wanted from the signal alone. Controls are also gathered in row
 * lists, because a row of a grid layout is no object that could be hidden by itself.
 */
#pragma once
// MapPropertiesWidget: the Properties dock's page of the active tour map, a
// floor plan image or a web map. It shows only the rows of the map's kind and
// provider and turns each edit into one map edit of the controller (an FhMap
// record carrying the changed field and its map property code). The Tour Map
// dock enters its measuring, geolocating and limit drawing tools on request.

#include "fhpanowidget.h"
#include "propertiespanelinterface.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QPointer>

// These types are only named here because the header uses them through pointers. Code that calls a
// control obtained from an accessor has to include that control's own header.
class FhColorButton;
class FhFileLabelEdit;
class FhMap;
class FhTagsWidget;
class FhTextEdit;
class MapLayersEditTable;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

// FhPanoWidget must stay first in the base list, since moc expects the QObject-derived base there.
// The interface and the widget are two views of a single object with a single lifetime, so it must
// be deleted only once.
class MapPropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    MapPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }
    void connectSignals(PropertiesPanelSignals *relay) override;

    // Returns null when no map is set and also once the item has been destroyed, so test the
    // result and do not store it beyond the current call.
    HlvConfigPanoramaFloorplanItem *activeMap() const { return m_activeMap.data(); }

    // Controls, for the dock's callers and the tests.
    QLineEdit *idEdit() const { return m_id; }
    QLineEdit *titleEdit() const { return m_title; }
    FhFileLabelEdit *fileEdit() const { return m_file; }
    FhTagsWidget *tagsWidget() const { return m_tags; }
    QPushButton *copyGeorefButton() const { return m_copyGeoref; }
    QDoubleSpinBox *northSpin() const { return m_north; }
    QDoubleSpinBox *widthSpin() const { return m_scale; }
    QPushButton *measureButton() const { return m_measure; }
    QLineEdit *latitudeEdit() const { return m_latitude; }
    QLineEdit *longitudeEdit() const { return m_longitude; }
    QPushButton *geolocateButton() const { return m_geolocate; }
    QCheckBox *anchorBox() const { return m_anchor; }
    QRadioButton *jpgButton() const { return m_jpg; }
    QRadioButton *pngButton() const { return m_png; }
    QSpinBox *qualitySpin() const { return m_quality; }
    QSlider *qualitySlider() const { return m_qualitySlider; }
    QCheckBox *crispEdgesBox() const { return m_crispEdges; }
    FhColorButton *backgroundButton() const { return m_background; }
    QComboBox *providerBox() const { return m_provider; }
    QLineEdit *googleApiKeyEdit() const { return m_googleApiKey; }
    QLineEdit *accessTokenEdit() const { return m_mapKey; }
    QComboBox *styleBox() const { return m_style; }
    QLabel *styleLabel() const { return m_styleLabel; }
    QRadioButton *singleLayerButton() const { return m_singleLayer; }
    QRadioButton *multiLayerButton() const { return m_multiLayer; }
    QComboBox *urlTemplateBox() const { return m_urlTemplate; }
    QSpinBox *maxZoomSpin() const { return m_maxZoom; }
    // The argument is a provider number, while m_layerTables has its own order. Do not assume that
    // the two numberings agree.
    MapLayersEditTable *layerTable(int provider) const;
    QLineEdit *styleUrlEdit() const { return m_styleUrl; }
    QPushButton *mapboxStudioButton() const { return m_mapboxStudio; }
    FhTextEdit *customStyleEdit() const { return m_customStyle; }
    QPushButton *styleToolButton() const { return m_styleTool; }
    QPushButton *pasteStyleButton() const { return m_pasteStyle; }
    QPushButton *drawLimitsButton() const { return m_drawLimits; }
    QPushButton *clearLimitsButton() const { return m_clearLimits; }
    // The side is used directly as the array index, so it must lie between 0 and 3.
    QLineEdit *limitEdit(int side) const { return m_limits[side]; } // 0 north, 1 east, 2 south, 3 west

signals:
    void mapMeasureMode();
    void mapGeolocateMode();
    void mapLimitsMode();

public slots:
    void basePathChanged() override;
    void projectChanged() override;
    void setActiveMap(HlvConfigPanoramaFloorplanItem *map) override;
    void updateValues() override;

private slots:
    void slotPropertyEdited();
    void slotMeasureMode();
    void slotGeolocateMode();
    void slotMapLimitsMode();
    void slotClearMapLimits();
    void slotEvaluateLatitude();
    void slotEvaluateLongitude();
    void slotEmitCopyGeoref();
    void slotEmitTagRemovedFromProject(QString tag);
    void slotEmitTagRenamed(QString oldName, QString newName);
    void slotEmitTagColorAssigned(QString tag, QString color);
    void slotDoNotUpdate(bool v);
    void slotOpenMapboxStudio();
    void slotOpenMapStyleTool();
    void slotPasteGoogleStyleCode();
    void slotMultiLayersToggled();

private:
    void refresh();
    void fillWebMapValues(HlvConfigPanoramaFloorplanItem *map);
    void fillFloorplanValues(HlvConfigPanoramaFloorplanItem *map);
    // Kind, provider and layer choice are handed in together, so the caller has to pass three
    // values that describe the same map.
    void updateRowVisibility(int kind, int provider, bool multiLayer);
    void updateFormatEnabling();
    // Hands the record to the controller, which takes it; false without one.
    bool send(FhMap *record, int code, const QString &text);
    void rememberUrlTemplate();

    // A QPointer becomes null when the item is deleted, which lets the page outlive the map it
    // shows. It does not keep the map alive.
    QPointer<HlvConfigPanoramaFloorplanItem> m_activeMap;
    bool m_refreshPending = false;
    bool m_noFeedback = false;
    bool m_doNotUpdate = false;
    // Radio buttons that share a parent exclude one another by default. With two independent pairs
    // on one page, picking PNG could otherwise uncheck the layer choice. The group is a plain
    // QObject and takes no place in the layout.
    QButtonGroup *m_formatGroup = nullptr;

    // The raw pointers from here on express no ownership, as Qt deletes child widgets along with
    // their parent. They start as null, so an accessor has nothing to return until its control has
    // been created.
    QGridLayout *m_grid = nullptr;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_title = nullptr;
    FhFileLabelEdit *m_file = nullptr;
    FhTagsWidget *m_tags = nullptr;
    QPushButton *m_copyGeoref = nullptr;
    QDoubleSpinBox *m_north = nullptr;
    QDoubleSpinBox *m_scale = nullptr;
    QPushButton *m_measure = nullptr;
    QLineEdit *m_latitude = nullptr;
    QPushButton *m_geolocate = nullptr;
    QLineEdit *m_longitude = nullptr;
    QCheckBox *m_anchor = nullptr;
    QRadioButton *m_jpg = nullptr;
    QRadioButton *m_png = nullptr;
    QList<QWidget *> m_qualityRow;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QLabel *m_renderingLabel = nullptr;
    QCheckBox *m_crispEdges = nullptr;
    FhColorButton *m_background = nullptr;
    QComboBox *m_provider = nullptr;
    QLineEdit *m_googleApiKey = nullptr;
    QLineEdit *m_mapKey = nullptr;
    QLabel *m_styleLabel = nullptr;
    QComboBox *m_style = nullptr;
    QRadioButton *m_singleLayer = nullptr;
    QRadioButton *m_multiLayer = nullptr;
    QComboBox *m_urlTemplate = nullptr;
    QSpinBox *m_maxZoom = nullptr;
    QLabel *m_layersLabel = nullptr;
    MapLayersEditTable *m_layerTables[3] = {nullptr, nullptr, nullptr}; // custom, Mapbox, Google
    QLineEdit *m_styleUrl = nullptr;
    QPushButton *m_mapboxStudio = nullptr;
    FhTextEdit *m_customStyle = nullptr;
    QPushButton *m_styleTool = nullptr;
    QPushButton *m_pasteStyle = nullptr;
    QPushButton *m_drawLimits = nullptr;
    QPushButton *m_clearLimits = nullptr;
    // The order is the one limitEdit documents: m_limits[1] is the east field and m_limits[3] the
    // west one.
    QLineEdit *m_limits[4] = {nullptr, nullptr, nullptr, nullptr};

    // The widgets of each row group, shown and hidden together.
    QList<QWidget *> m_floorplanRows;
    QList<QWidget *> m_webRows;
    // If a widget is put into more than one of these lists, the last setVisible call decides.
    // Switch the broad groups first and the narrower ones after them.
    QList<QWidget *> m_styleRow;
    QList<QWidget *> m_layerChoiceRow;
    QList<QWidget *> m_singleCustomRows;
    QList<QWidget *> m_mapboxRows;
    QList<QWidget *> m_styleUrlRow;
    QList<QWidget *> m_googleKeyRow;
    QList<QWidget *> m_customStyleRows;
};
