#pragma once
// PropertiesPanelSignals: the announcements panels make to the Properties
// dock. The dock owns one and hands it to each panel it makes; the panel
// connects its own signals to these by type (a panel without the signal it
// names fails the build), and the dock passes them on to the window.

#include "propertiespanel.h"

#include <QObject>
#include <QString>

class PropertiesPanelSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The node tabs turned to a tab; updateValues asks for a refresh.
    void activePanelChanged(PropertiesPanel pp, bool updateValues);
    void toggleSoloMode(bool solo);
    void inputImageChanged();
    void followLink(QString id);
    void toggleAnimationTracks(QString hotspotId);
    void mapMeasureMode();
    void mapGeolocateMode();
    void mapLimitsMode();
    void flyInView();
};
