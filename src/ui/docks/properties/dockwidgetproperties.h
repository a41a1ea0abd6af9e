#pragma once
// DockWidgetProperties: the Properties dock. Hosts every property panel of the
// window and shows one of them at a time, chosen from the project's change
// signals and explicit requests; keeps the panel's name in the title bar,
// routes refreshes to the panels that exist and shares one solo mode among
// the collapsible ones. The dock owns its panels (children, created on first
// use, alive as long as the dock) and edits nothing itself.
//
// Panels come from makers registered per panel number, so the panel libraries
// plug in without the dock knowing their classes; a panel nobody registered
// stays null and every call to it is skipped. The dock calls a panel through
// PropertiesPanelInterface and hears it through the PropertiesPanelSignals it
// hands the panel, both by type. A refresh that only one kind of panel needs
// from a plain model change (base path, maps, animations, project settings)
// the panel connects itself; the dock routes those that also switch panels
// or depend on the active element or the panel shown.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"
#include "propertiespanel.h"
#include "propertiespanelinterface.h"

#include <QMap>
#include <QPointer>
#include <functional>

class FhPanoramaElement;
class HlvConfigPanoramaOutputItem;
class PropertiesPanelSignals;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class DockWidgetProperties : public FhPanoDockWidget, public FhPropertiesDockCalls
{
    Q_OBJECT
public:
    // Makes the project window build this dock by its kind's name.
    static void registerDock();
    using PanelMaker =
        std::function<PropertiesPanelInterface *(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)>;
    // Registers the maker of one panel number (1 is the node tab switcher);
    // an empty maker takes the registration back.
    static void registerPanel(PropertiesPanel panel, PanelMaker maker);

    DockWidgetProperties(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetProperties() override;

    PropertiesPanel activePanel() const { return m_activePanel; }
    // The active panel, or for 1 the node tab last shown (0 before any).
    PropertiesPanel effectivePanel() const;
    // The widget of pp's panel; null before it is made or when nobody makes it.
    QWidget *panel(PropertiesPanel pp) const;
    QWidget *currentWidget() const { return m_currentWidget; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    bool soloMode() const { return m_soloMode; }

signals:
    void signalActivePanelChanged(PropertiesPanel pp);
    void signalInputImageChanged();
    void signalFollowLink(QString id);
    void signalToggleHotspotAnimTracks(QString hotspotId);
    void signalMapMeasureMode();
    void signalMapGeolocateMode();
    void signalMapLimitsMode();
    void signalFlyInView();

public slots:
    void setActivePanel(PropertiesPanel pp, bool updateValues);
    void setActivePanel(PropertiesPanel pp) { setActivePanel(pp, true); }
    void showPanel(int panel) override { setActivePanel(PropertiesPanel(panel), true); }
    void updateValues() override;
    void projectChanged();
    void changeUnits() override;
    void outputSkinsChanged() override;
    void openTargetPointing();
    void panoramaClicked();
    void updatePanoramaElementValues();
    void panoramaElementAddedRemoved();
    void slotVisibilityChanged(bool visible);

private slots:
    void activePanoramaElementChanged(FhPanoramaElement *activeElement, bool activatePanel);
    void activeOutputChanged(QPointer<HlvConfigPanoramaOutputItem> activeOutput, bool activatePanel);
    void outputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput);
    void currentNodeChanged();
    void setPropertiesTitle();
    void slotToggleSoloMode(bool v);

private:
    // The panel of pp, made and wired on first use; null when nobody makes it.
    PropertiesPanelInterface *ensurePanel(PropertiesPanel pp);
    // Empties the content area and shows pp's widget there (steps shared by
    // every switch); without refreshing it.
    void showPanel(PropertiesPanel pp);
    void placeCurrentWidget(QWidget *widget, PropertiesPanel pp);
    void refreshNodeTab(PropertiesPanel pp);
    void callPanel(PropertiesPanel pp, void (PropertiesPanelInterface::*entry)());
    void passElement(PropertiesPanel pp, FhPanoramaElement *element);
    bool isNodeTab(PropertiesPanel pp) const;

    QLabel *m_titleLabel = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QMap<int, PropertiesPanelInterface *> m_panels;
    PropertiesPanelSignals *m_panelSignals = nullptr;
    // What each element panel was last given, to name the title by.
    QMap<int, QPointer<FhPanoramaElement>> m_heldElements;
    PropertiesPanel m_activePanel = PropertiesPanelNone;
    PropertiesPanel m_nodeTab = PropertiesPanelNone;
    QPointer<QWidget> m_currentWidget;
    bool m_soloMode = true;
    bool m_switching = false;
};
