#pragma once
// FhWindowActions: the project window's commands: one QAction per row of
// the action table with its registry keys, the menu bar filled from the
// table, the main tool bar folding its captions in a narrow window, and the
// Open Windows menu.

#include <QMap>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;

class DlgPanoMainWindow;
struct FhWindowCommandSet;
class FhWindowSeam;

class FhWindowActions
{
public:
    FhWindowActions(DlgPanoMainWindow &window, FhWindowCommandSet &commands, FhWindowSeam &seam)
        : m_window(window), m_commands(commands), m_seam(seam)
    {
    }

    void createActions();
    void addActionsShortcuts();
    void createMenus();
    void createToolbar();
    // Icon size and captions of the main tool bar for the window's width.
    void windowResized();
    void initOpenWindowsMap();
    void openWindowSelected(QObject *sender);

private:
    DlgPanoMainWindow &m_window;
    FhWindowCommandSet &m_commands;
    FhWindowSeam &m_seam;
    QAction *makeAction(const QString &key, const QString &text, const QString &icon, const QString &statusTip,
                        void (*command)(DlgPanoMainWindow &), const QString &registryId = QString(),
                        bool checkable = false);
    // Adds the action table's entries of a menu place in table order; after
    // an entry, what the map holds for its key (submenus, saved entries).
    void fillMenu(QMenu *menu, const char *place, const QMap<QString, std::function<void()>> &after = {});
};
