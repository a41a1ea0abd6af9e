#pragma once
// SkinWindowToolBar: the skin editor window's tool bar: the element tool
// palette in the groups of the command table, undo with its history, Find,
// the zoom box and the tool widgets; it drops its labels and then shrinks
// its icons as the window narrows. It places the table's actions and fills
// only its own widgets.

#include "skineditortools.h"
#include "skinmodel2.h"

#include <QCoreApplication>

class SkinWindowHost;
struct SkinWindowViews;
struct SkinWindowCommands;
class QMargins;
class QResizeEvent;
struct SkinWindowToolBarWidgets;

class SkinWindowToolBar
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowToolBar(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowCommands &commands,
                      SkinWindowToolBarWidgets &widgets)
        : m_host(host)
        , m_views(views)
        , m_commands(commands)
        , m_widgets(widgets)
    {
    }

    void buildToolBar();
    // The widths for the labels and the large icons, the window's layout
    // having these margins.
    void computeToolbarWidths(const QMargins &mainMargins);
    // The labels and icon size for the window's new width.
    void fitToWidth(QResizeEvent *event);
    void slotToolSelected();
    void slotResetTool();

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowCommands &m_commands;
    SkinWindowToolBarWidgets &m_widgets;
};
