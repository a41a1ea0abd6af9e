#pragma once
// SkinWindowView: how the skin editor's canvas shows the skin: zoom, canvas
// size, preview state, snapping, off-canvas elements, background colour,
// and the hidden and detached panes with their Tab order.

#include <QCoreApplication>

class SkinWindowHost;
struct SkinWindowViews;
struct SkinWindowCommands;
struct SkinWindowToolBarWidgets;
class QObject;
struct SkinWindowPanes;

class SkinWindowView
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowView(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowCommands &commands,
                   const SkinWindowToolBarWidgets &toolBarWidgets, SkinWindowPanes &panes)
        : m_host(host)
        , m_views(views)
        , m_commands(commands)
        , m_toolBarWidgets(toolBarWidgets)
        , m_panes(panes)
    {
    }

    void slotZoomIn();
    void slotZoomOut();
    void slotZoom100();
    void slotZoomFit();
    void slotZoomChanged(int index);
    void setCanvasSize(int width, int height);
    void slotStateNormal();
    void slotStateMouseOver();
    void slotStateSelected();
    void slotSnapping();
    void slotShowOffCanvasElements();
    void slotToggleSoloMode(bool v);
    // `from`: the background action that asked.
    void slotCanvasBgColor(const QObject *from);
    // `from`: the toggle that asked (properties only, or both panes).
    void slotMaximizeCanvas(const QObject *from);
    void slotDetachTree();
    void slotDetachProperties();
    void applyTabOrder();

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowCommands &m_commands;
    const SkinWindowToolBarWidgets &m_toolBarWidgets;
    SkinWindowPanes &m_panes;
};
