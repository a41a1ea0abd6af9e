#pragma once
// SkinWindowSelection: the skin editor window's commands on the selection
// as a whole (select all, deselect, hide, lock, expand), which commands the
// selection enables, and aligning, distributing, centring and matching
// sizes.

#include "skinmodel2.h"

#include <QCoreApplication>

class DialogSkin2;
class QAction;
class QObject;

class SkinWindowSelection
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowSelection(DialogSkin2 &window)
        : m_window(window)
    {
    }

    void slotSelectionChanged();
    void deselect();
    void selectAll();
    void hideElements();
    void lockElements();
    void expandElement();
    // `from`: the align or distribute action that asked.
    void slotAlignElements(const QObject *from);
    void slotDistributeElements(const QObject *from);
    int getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e);
    void slotCenterElements(const QObject *from);
    void slotMatchSize(const QObject *from);

private:
    DialogSkin2 &m_window;
};
