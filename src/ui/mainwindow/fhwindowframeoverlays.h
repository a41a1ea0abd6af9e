#pragma once
// FhWindowFrameOverlays: the aspect-ratio frames the project window offers
// over the editor view (16 : 9, 4 : 3 and each output's window size, the
// one shown marked), and the colours they are drawn in.

#include <QList>
#include <QMap>

class QAction;
class QObject;

class DlgPanoMainWindow;

class FhWindowFrameOverlays
{
public:
    explicit FhWindowFrameOverlays(DlgPanoMainWindow &window) : m_window(window) {}

    void initViewerOverlaysMap();
    void viewerOverlaySelected(QObject *sender);
    void initViewerOverlayColors();
    void viewerOverlayColorSelected(QObject *sender);

private:
    DlgPanoMainWindow &m_window;
    // The ratio of each Frame Overlays entry (0: none), and the colour entries.
    QMap<QAction *, float> overlayMap;
    QList<QAction *> overlayColorActions;
};
