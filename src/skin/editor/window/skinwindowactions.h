#pragma once
// SkinWindowActions: every command of the skin editor window, one action
// each, created once from action tables with its key from the shortcut
// registry (the row's id) or Qt's standard keys, and the menus; the
// clipboard and undo commands that follow the window's focus.

#include <QCoreApplication>
#include <QString>

class DialogSkin2;
class QAction;

class SkinWindowActions
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowActions(DialogSkin2 &window)
        : m_window(window)
    {
    }

    // One row of an action table: the member it fills, its title, key id, icon and tip.
    struct ActionRow;
    static QIcon resourceIcon(const QString &path);
    QAction *makeAction(const QString &title, const QString &shortcutId, const QString &icon, const QString &statusTip);
    void makeActions(const ActionRow *rows, int count);
    void createActions();
    void createMenus();
    void slotUpdateActionTexts();
    void cut();
    void copy();
    void slotUndoRedo();
    void slotUndoStackChanged();

private:
    DialogSkin2 &m_window;
};
