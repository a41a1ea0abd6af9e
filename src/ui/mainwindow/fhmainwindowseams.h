#pragma once
// The seams through which the project window's parts change the window.
// Each part is handed the one state object it keeps (and, where it needs
// more, the window's narrow FhWindowSeam), and read-only the state objects
// it reads; the window owns them all and hands none of them out.

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class FhDockWidget;
class FhPanoramaViewerFrame;
class FhProgressStatusBar;
class FhVideoPanoControls;
class FhViewerSettings;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;

// The widgets of the central column the window makes below the editor view:
// the view's frame, the viewer settings row and the video controls.
struct FhWindowViews
{
    FhPanoramaViewerFrame *viewerFrame = nullptr;
    FhViewerSettings *viewerSettings = nullptr;
    FhVideoPanoControls *videoControls = nullptr;
};

// What the commands part makes once: every action by key, the tool
// actions, undo and redo, the loop group, the menus, the main tool bar with
// its captions, and the entries of the Open Windows menu.
struct FhWindowCommandSet
{
    QMap<QString, QAction *> actions;
    QAction *toolActions[9] = {};
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QActionGroup *loopGroup = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *elementsMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *tourMenu = nullptr;
    QMenu *automaticLinkingMenu = nullptr;
    QMenu *animationMenu = nullptr;
    QMenu *cloudMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *windowArrangementsMenu = nullptr;
    QMenu *openWindowsMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QMenu *recentProjectsMenu = nullptr;
    QMenu *frameOverlaysMenu = nullptr;
    QMenu *addTrackMenu = nullptr;
    QMenu *removeTrackMenu = nullptr;
    QToolBar *mainToolBar = nullptr;
    QLabel *captionLabels[4] = {};
    QMap<QAction *, QPointer<QWidget>> openWindowsMap;
};

// What the arrangements part keeps: the saved arrangements' menu entries
// and the separator after them, the hidden panels, the floating docks
// hidden while another window is active, and the first show's restore.
struct FhWindowArrangementState
{
    QAction *arrangementsSeparator = nullptr;
    QList<QAction *> savedArrangementActions;
    bool panelsHidden = false;
    QList<QPointer<FhDockWidget>> hiddenFloatingDocks;
    bool geometryRestored = false;
    bool shown = false;
};

// What the docks part keeps: the open docks by kind and in the order they
// were made, the start-up restore, and the dock raised a moment after it
// was tabbed behind another.
struct FhWindowDockState
{
    QMap<QString, QPointer<FhDockWidget>> docks;
    QList<FhDockWidget *> dockList;
    bool restoringDocks = false;
    FhDockWidget *dockToRaise = nullptr;
    QTimer raiseTimer;
};

// The project file being opened, and the messages of its read held until
// its outcome is known (the opening part starts and ends the wait, the
// status part holds what arrives meanwhile); a view not yet turned.
struct FhWindowOpeningState
{
    QString openingProjectFile;
    QList<QPair<QString, bool>> openingMessages;
    bool freshView = false;
};

// What the status part makes: the status text, the progress bar and the
// automatic backup's timer.
struct FhWindowStatusState
{
    QLabel *statusLabel = nullptr;
    QSharedPointer<FhProgressStatusBar> progress;
    QTimer *autobackupTimer = nullptr;
};

// The window is being closed (the saving part's question is open).
struct FhWindowClosingState
{
    bool closing = false;
};

// What the parts may ask of the window beyond its public face.
class FhWindowSeam
{
public:
    // The field being typed in commits its text, as leaving it would.
    virtual void commitOpenEdit() = 0;
    // The actions take their keys from the shortcut registry again.
    virtual void reloadShortcuts() = 0;
    // The dock of that kind closes and lets its name go.
    virtual void deleteDock(const QString &name) = 0;
    // The saved arrangements' entries go into the menu being built.
    virtual void addSavedArrangements() = 0;
    // A dock was shown or hidden by hand: the panels count as shown.
    virtual void panelsShownByHand() = 0;
    // A dock closed: it is no longer one to show again.
    virtual void dockClosed(FhDockWidget *dock) = 0;

protected:
    ~FhWindowSeam() = default;
};
