#pragma once
// FhViewerContextMenu: the editor view's right-click menu: undo and redo,
// copying the active element, pasting a copied element at the clicked
// direction, the default view, the node image, the projection and going
// back along followed links. The window's own actions are placed in it; the
// view's requests leave as its signals.

#include <QAction>
#include <QPointer>
#include <QString>

class FhPanoramaElement;
class QAction;
class QMenu;
class QPoint;

class FhPanoramaViewer;
struct FhViewerWindowActions;

class FhViewerContextMenu
{
public:
    // The view's public face and the window's actions it places.
    FhViewerContextMenu(FhPanoramaViewer &view, const FhViewerWindowActions &window) : m_view(view), m_window(window)
    {
    }

    static QString pasteEntryText(const QString &clipboardText);
    static QString copyEntryText(FhPanoramaElement *el);
    // The project window's action of a registry id; null without a window.
    QAction *windowAction(const QString &registryId) const;
    // The menu of a right click; copy and paste are null when not offered.
    QMenu *buildContextMenu(QAction *&copyAction, QAction *&pasteAction);
    void showContextMenu(const QPoint &pos);

private:
    FhPanoramaViewer &m_view;
    const FhViewerWindowActions &m_window;
};
