#pragma once
// SkinWindowSelection: the skin editor window's commands on the selection
// as a whole (select all, deselect, hide, lock, expand), which commands the
// selection enables, and aligning, distributing, centring and matching
// sizes.

#include "skinmodel2.h"

#include <QCoreApplication>

class SkinWindowHost;
struct SkinWindowViews;
struct SkinWindowCommands;
class QAction;
class QObject;

class SkinWindowSelection
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowSelection(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowCommands &commands)
        : m_host(host)
        , m_views(views)
        , m_commands(commands)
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
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowCommands &m_commands;
};
