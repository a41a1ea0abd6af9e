#pragma once
// SkinWindowToolBar: the skin editor window's tool bar: the element tool
// palette in five labelled groups, undo with its history, Find, the zoom
// box and the tool widgets; it drops its labels and then shrinks its icons
// as the window narrows.

#include "skineditortools.h"
#include "skinmodel2.h"

#include <QCoreApplication>

class DialogSkin2;
class QResizeEvent;

class SkinWindowToolBar
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowToolBar(DialogSkin2 &window)
        : m_window(window)
    {
    }

    static SkinEditorTools::ElementTool toolOfAction(int index);
    void buildToolBar();
    void computeToolbarWidths();
    // The labels and icon size for the window's new width.
    void fitToWidth(QResizeEvent *event);
    void slotToolSelected();
    void slotResetTool();

private:
    DialogSkin2 &m_window;
};
