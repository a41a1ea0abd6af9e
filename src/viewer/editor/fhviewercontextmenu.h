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

class FhViewerContextMenu
{
public:
    explicit FhViewerContextMenu(FhPanoramaViewer &view) : m_view(view) {}

    static QString pasteEntryText(const QString &clipboardText);
    static QString copyEntryText(FhPanoramaElement *el);
    QAction *windowAction(const QString &registryId, const QString &text) const;
    // The menu of a right click; copy and paste are null when not offered.
    QMenu *buildContextMenu(QAction *&copyAction, QAction *&pasteAction);
    void showContextMenu(const QPoint &pos);

private:
    FhPanoramaViewer &m_view;
    // The undo and redo placed first: the ones the window handed the view,
    // else the window's actions carrying the standard keys, found once.
    QPointer<QAction> m_foundUndo;
    QPointer<QAction> m_foundRedo;
};
