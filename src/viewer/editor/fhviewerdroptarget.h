#pragma once
// FhViewerDropTarget: what the editor view does with a drag: tour nodes from
// the tour browser become links (or Auto Place puts them, one way or both),
// files become pinned media, project files open, other files and folders
// go to the window, and web links become hotspots whose titles and video
// data are filled in once fetched.

#include "fhviewertool.h"

#include <QString>
#include <QUrl>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
enum VideoDataItem : int;

class FhPanoramaViewer;
struct FhViewerDropState;

class FhViewerDropTarget
{
public:
    // The view's public face and the drag state this part keeps.
    FhViewerDropTarget(FhPanoramaViewer &view, FhViewerDropState &state) : m_view(view), m_state(state) {}

    // The view's drag events.
    void dragEnterEvent(QDragEnterEvent *event);
    void dragMoveEvent(QDragMoveEvent *event);
    void dragLeaveEvent(QDragLeaveEvent *event);
    void dropEvent(QDropEvent *event);
    // An empty title of the active URL or video hotspot filled from what was
    // fetched.
    void receiveTitleFromWebpage(QString title, QUrl url);
    void receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value);

private:
    FhPanoramaViewer &m_view;
    FhViewerDropState &m_state;
    // Takes a dropped still image or video as the current tool asks.
    void takeDroppedFile(FhViewerTool::FileDrop drop, QDropEvent *event, const QString &file);
    void forwardDroppedFiles(QDropEvent *event);
    void dropPinnedMedia(QDropEvent *event);
    void ensureFetchers();
    void dropLinkOrHotspot(QDropEvent *event);
};
