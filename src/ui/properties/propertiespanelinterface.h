#pragma once
// PropertiesPanelInterface: what the Properties dock calls on a panel. Every
// panel implements it beside its widget base; the dock holds its panels
// through it and calls them by type, so a panel that answers an entry point
// overrides it (and a misspelt override fails the build). Each entry point
// does nothing by default: a panel answers only those it needs.

#include "propertiespanel.h"

#include <QIcon>
#include <QPointer>
#include <QString>

class FhPanoramaElement;
class HlvConfigPanoramaAnimationClip;
class HlvConfigPanoramaFloorplanItem;
class HlvConfigPanoramaOutputItem;
class PropertiesPanelSignals;
class QWidget;

class PropertiesPanelInterface
{
public:
    virtual ~PropertiesPanelInterface() = default;

    // The widget the dock shows (the panel itself); the dock's child.
    virtual QWidget *panelWidget() = 0;
    // Connects the panel's own signals to the dock's relay, by type.
    virtual void connectSignals(PropertiesPanelSignals *relay) {}

    // Refreshes: the model changed under the panel (an edit, undo, a reload).
    virtual void updateValues() {}
    virtual void projectChanged() {}
    virtual void currentNodeChanged() {}
    virtual void basePathChanged() {}
    virtual void changeUnits() {}
    virtual void outputSkinsChanged() {}
    // The solo mode of collapsible sections, shared by the dock's panels.
    virtual void setSoloMode(bool solo) {}
    // The dock was shown or hidden while this panel is the one it shows.
    virtual void slotVisibilityChanged(bool visible) {}

    // What the panel edits, handed to the panel of its kind (null clears).
    virtual void updateIfActive(FhPanoramaElement *element) {}
    virtual void setActiveClip(HlvConfigPanoramaAnimationClip *clip) {}
    virtual void setActiveMap(HlvConfigPanoramaFloorplanItem *map) {}
    virtual void activeOutputChanged(HlvConfigPanoramaOutputItem *output) {}
    virtual void outputCreated(QPointer<HlvConfigPanoramaOutputItem> output) {}
    // The hotspot panel's target pointing.
    virtual void openTargetPointing() {}

    // The node tab switcher (panel 1): the tabs it holds and the one it shows.
    virtual void addPanelTab(QWidget *panel, QIcon icon, QString title, PropertiesPanel value) {}
    virtual void activatePanel(PropertiesPanel value) {}
};
