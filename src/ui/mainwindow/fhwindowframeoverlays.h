#pragma once
// FhWindowFrameOverlays: the aspect-ratio frames the project window offers
// over the editor view (16 : 9, 4 : 3 and each output's window size, the
// one shown marked), and the colours they are drawn in.

#include <QList>
#include <QMap>

class QAction;
class QObject;

class DlgPanoMainWindow;
struct FhWindowCommandSet;
struct FhWindowViews;

class FhWindowFrameOverlays
{
public:
    FhWindowFrameOverlays(DlgPanoMainWindow &window, const FhWindowCommandSet &commands, const FhWindowViews &views)
        : m_window(window), m_commands(commands), m_views(views)
    {
    }

    void initViewerOverlaysMap();
    void viewerOverlaySelected(QObject *sender);
    void initViewerOverlayColors();
    void viewerOverlayColorSelected(QObject *sender);

private:
    DlgPanoMainWindow &m_window;
    const FhWindowCommandSet &m_commands;
    const FhWindowViews &m_views;
    // The ratio of each Frame Overlays entry (0: none), and the colour entries.
    QMap<QAction *, float> overlayMap;
    QList<QAction *> overlayColorActions;
};
