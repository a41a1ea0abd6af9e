#pragma once
// The calls the project window makes into the docks it drives, typed: each
// dock that the window calls implements its interface, and the window finds
// it with dynamic_cast on the dock of that kind (a stand-in dock implements
// none). A renamed or missing method fails the build, not a call at run time.

#include "fhpanoramanode.h"
#include "fhrecoveryrecords.h"

#include <QList>

class FhSkinEditorWindow;
#include <QString>

class HlvConfigPanoramaAnimationClip;

// Docks whose current selection follows the project refresh it on every open.
class FhFocusedDock
{
public:
    virtual ~FhFocusedDock();
    virtual void slotFocusIn() = 0;
};

// The Tour Map dock.
class FhMapDockCalls : public FhFocusedDock
{
public:
    virtual void updateMapLabels() = 0;
    virtual void setTourFilter() = 0;
    virtual void fitMap() = 0;
    virtual void uncheckMapTool() = 0;
    virtual void selectAllNodes() = 0;
    virtual void setMapMeasureMode() = 0;
    virtual void setMapGeolocateMode() = 0;
    virtual void setMapLimitsMode() = 0;
    virtual void setMapPickPlaceMode() = 0;
};

// The Output dock.
class FhOutputDockCalls : public FhFocusedDock
{
public:
    virtual void updateTemplateMenus() = 0;
    virtual void openSkinEditor() = 0;
    virtual void projectChanged() = 0;
    virtual void outputSkinsChanged() = 0;
    // Builds the project's active output; false when nothing was built.
    virtual bool generateActiveOutput() = 0;
    // The skin editors opened on the project's outputs.
    virtual QList<FhSkinEditorWindow *> projectSkinEditors() const = 0;
    // A crash's backup of an output's skin editor, bound to that output
    // again; null when the output's project or skin is no longer the one.
    virtual FhSkinEditorWindow *openRecoveredSkinEditor(const FhRecoveryEntry &entry) = 0;
};

// The Animation dock.
class FhAnimationDockCalls : public FhFocusedDock
{
public:
    // The project's clip the dock shows; null without one.
    virtual HlvConfigPanoramaAnimationClip *currentClipView() const = 0;
    virtual void selectAllKeyframes() = 0;
    virtual void deselectKeyframes() = 0;
    virtual void playPausePlayback() = 0;
    virtual void bwdPlayback() = 0;
    virtual void fwdPlayback() = 0;
    virtual void toggleProjectionsTrack(bool show) = 0;
    virtual void toggleAdditionalTracks(bool show) = 0;
    // propType: the track's skin variable type, as its number.
    virtual void addEditAdditionalTrack(QString description, QString propId, int propType, bool editTrack) = 0;
    virtual void removeAdditionalTrack(QString trackId) = 0;
    virtual void toggleHotspotAdditionalTracks(QString hotspotId) = 0;
};

// The Properties dock.
class FhPropertiesDockCalls
{
public:
    virtual ~FhPropertiesDockCalls();
    virtual void updateValues() = 0;
    virtual void changeUnits() = 0;
    virtual void outputSkinsChanged() = 0;
    // Raises the panel of that number (a PropertiesPanel) with its values.
    virtual void showPanel(int panel) = 0;
};

// The Tour Browser dock.
class FhTourBrowserDockCalls
{
public:
    virtual ~FhTourBrowserDockCalls();
    virtual void applyUnits() = 0;
    virtual void clearThumbnails() = 0;
    virtual void ensureNodeVisible(FhPanoramaNodeSPtr node) = 0;
    // A tile for each node again, with its warnings (a project kept open
    // after another failed to load).
    virtual void showThumbnails(const QList<FhPanoramaNodeSPtr> &nodes) = 0;
};

// The Overview dock.
class FhOverviewDockCalls
{
public:
    virtual ~FhOverviewDockCalls();
    virtual void updateValues() = 0;
};

// The List View dock.
class FhListViewDockCalls
{
public:
    virtual ~FhListViewDockCalls();
    virtual void updatePanoramaElementsTable() = 0;
    virtual void selectAll() = 0;
    virtual void deselect() = 0;
};

// The Google Street View dock.
class FhStreetViewDockCalls
{
public:
    virtual ~FhStreetViewDockCalls();
    virtual void transferShareLinksToProject() = 0;
};

