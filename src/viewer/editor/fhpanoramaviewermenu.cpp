// The editor view's context menu: undo and redo, copying the active element,
// pasting a copied element at the clicked direction, the default view, the
// node image, the projection and going back along followed links. The
// window's own actions are placed in it; the view's requests leave as signals.

#include "fhpanoramaviewer.h"

#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"

#include <QAction>
#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

// An empty result means the clipboard holds nothing to paste here, and buildContextMenu then
// leaves the entry out. The text has to parse as XML with a pinnedelements root holding exactly
// one child node, so a clipboard with two copied elements gives no entry.
QString FhPanoramaViewer::pasteEntryText(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return QString();
    QDomDocument doc;
    if (!doc.setContent(clipboardText))
        return QString();
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("pinnedelements") || root.childNodes().count() != 1)
        return QString();
    // A child that is not an element converts to a null element with an empty tag name, so it
    // matches no case below and ends in the empty string.
    const QString tag = root.firstChild().toElement().tagName();
    if (tag == QLatin1String("patch"))
        return tr("Paste Patch");
    if (tag == QLatin1String("poinths"))
        return tr("Paste Point Hotspot");
    if (tag == QLatin1String("media"))
        return tr("Paste Media Element");
    if (tag == QLatin1String("lensflare"))
        return tr("Paste Lensflare");
    return QString();
}

// The casts fail on a null pointer too, so with no active element the result is empty and the menu
// gets no copy entry.
QString FhPanoramaViewer::copyEntryText(FhPanoramaElement *el)
{
    if (qobject_cast<FhPanoramaElementPatch *>(el))
        return tr("Copy Active Patch");
    if (qobject_cast<FhPanoramaElementPointHotspot *>(el))
        return tr("Copy Active Point Hotspot");
    if (qobject_cast<FhPanoramaElementPolyHotspot *>(el))
        return tr("Copy Active Polygon Hotspot");
    if (qobject_cast<FhPanoramaElementPinnedMedia *>(el))
        return tr("Copy Active Media Element");
    if (qobject_cast<FhPanoramaElementPinnedLensflare *>(el))
        return tr("Copy Active Lensflare");
    return QString();
}

// Searches all actions below the window twice. The first pass runs to its end before the text is
// tried, so a matching registryId wins over a matching text wherever the two actions stand in the
// list.
QAction *FhPanoramaViewer::windowAction(const QString &registryId, const QString &text) const
{
    if (!mainWindow)
        return nullptr;
    const QList<QAction *> actions = mainWindow->findChildren<QAction *>();
    for (QAction *action : actions)
        if (action->property("registryId").toString() == registryId)
            return action;
    // The mnemonic mark is taken out of a copy of the text, so an action labelled "Set &Default
    // View" matches "Set Default View" and keeps its own label.
    for (QAction *action : actions)
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

// The caller owns the returned menu and tells the chosen entry by comparing it with the two out
// parameters. Both are cleared first, so a null one means that its entry is not in the menu.
QMenu *FhPanoramaViewer::buildContextMenu(QAction *&copyAction, QAction *&pasteAction)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    copyAction = pasteAction = nullptr;
    auto *menu = new QMenu(this);
    // The project window hands over its undo and redo actions; a window
    // that does not is searched for actions carrying the standard keys (the
    // window's redo carries more keys than the standard ones).
    if (mainWindow && (!undoAction || !redoAction)) {
        // What is found is kept in the members, so later menus skip the search once both are set.
        // The first action with a matching key wins, and the else keeps one action from filling
        // both places.
        for (QAction *action : mainWindow->findChildren<QAction *>()) {
            const QList<QKeySequence> keys = action->shortcuts();
            if (!undoAction && keys.contains(QKeySequence(QKeySequence::Undo)))
                undoAction = action;
            else if (!redoAction && keys.contains(QKeySequence(QKeySequence::Redo)))
                redoAction = action;
        }
    }
    if (undoAction)
        menu->addAction(undoAction);
    if (redoAction)
        menu->addAction(redoAction);
    menu->addSeparator();
    const QString copyText = p ? copyEntryText(p->activePanoramaElement()) : QString();
    if (!copyText.isEmpty())
        copyAction = menu->addAction(copyText);
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString pasteText = clipboard ? pasteEntryText(clipboard->text()) : QString();
    if (!pasteText.isEmpty())
        pasteAction = menu->addAction(pasteText);
    if (copyAction || pasteAction)
        menu->addSeparator();
    const std::pair<const char *, const char *> viewActions[] = {
        {"Main_GoDefaultView", QT_TR_NOOP("Go to Default View")},
        {"Main_SetDefaultView", QT_TR_NOOP("Set Default View")},
    };
    for (const auto &[key, text] : viewActions)
        if (QAction *action = windowAction(QLatin1String(key), QString::fromLatin1(text)))
            menu->addAction(action);
    menu->addSeparator();
    const std::pair<const char *, const char *> imageActions[] = {
        {"Main_UpdateImage", QT_TR_NOOP("Update Image")},
        {"Main_ReloadImage", QT_TR_NOOP("Reload Image")},
    };
    for (const auto &[key, text] : imageActions)
        if (QAction *action = windowAction(QLatin1String(key), QString::fromLatin1(text)))
            menu->addAction(action);
    menu->addSeparator();
    // Each step is checked for null, so a node without a configuration or input counts as not flat
    // and still gets the projection submenu.
    const bool flatInput = currentNode && currentNode->config() && currentNode->config()->input() &&
                           currentNode->config()->input()->inputType() == InputTypeFlat;
    if (currentNode && !flatInput) {
        QMenu *projections = menu->addMenu(tr("Change Projection"));
        const std::pair<int, const char *> names[] = {
            {4, QT_TR_NOOP("Rectilinear")}, {9, QT_TR_NOOP("Stereographic")}, {12, QT_TR_NOOP("Fisheye")}};
        // Projection 0 has no entry of its own; the check mark then goes to entry 4, Rectilinear.
        const int shown = projection == 0 ? 4 : projection;
        for (const auto &[id, name] : names) {
            QAction *entry = projections->addAction(tr(name));
            // The projection id travels in the action's data, because triggered itself passes on
            // only the checked state.
            entry->setData(id);
            entry->setCheckable(true);
            entry->setChecked(shown == id);
            connect(entry, &QAction::triggered, this, &FhPanoramaViewer::changeProjection);
        }
    }
    if (canGoBack()) {
        menu->addSeparator();
        QAction *back = menu->addAction(QIcon(QStringLiteral(":/images/actions/link_back.png")), tr("Go Back"));
        back->setStatusTip(tr("Go back to previous node."));
        connect(back, &QAction::triggered, this, &FhPanoramaViewer::goBack);
    }
    return menu;
}

void FhPanoramaViewer::showContextMenu(const QPoint &pos)
{
    // The strong reference is held until the method returns, so the project outlives the menu's
    // own event loop.
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    // The flag swallows a single request: it is cleared here, and the next one opens the menu
    // again.
    if (suppressContextMenu) {
        suppressContextMenu = false;
        return;
    }
    if (mapToolMode)
        return;
    hideTooltip();
    QAction *copyAction = nullptr, *pasteAction = nullptr;
    QMenu *menu = buildContextMenu(copyAction, pasteAction);
    // exec runs a nested event loop in which the view can be deleted. The menu is its child and
    // would go with it, so after that neither may be touched.
    const QPointer<FhPanoramaViewer> alive(this);
    QAction *chosen = menu->exec(mapToGlobal(pos));
    if (!alive)
        return;
    // exec gives null when the menu is dismissed, and copyAction may be null as well; testing
    // chosen first keeps the two nulls from counting as a match. The active element is asked for
    // again because it may have changed while the menu was open.
    if (chosen && chosen == copyAction && p->activePanoramaElement()) {
        emit signalCopyPanoramaElements({p->activePanoramaElement()}, p->currentNode());
    } else if (chosen && chosen == pasteAction && currentNode) {
        double pastePan = 0, pasteTilt = 0;
        // The paste goes to the place where the menu was opened, not to where the pointer stood
        // when the entry was chosen.
        screenToPanorama(pos.x(), pos.y(), false, 2, pastePan, pasteTilt);
        emit signalPastePanoramaElements({currentNode}, true, pastePan, pasteTilt);
    }
    // The window's actions stay with the window.
    for (QAction *action : menu->actions())
        if (action->parent() != menu && action->parent() != this)
            menu->removeAction(action);
    // The menu's parent is the view, so without this each request would leave one more menu behind
    // until the view goes. It has to come after the comparisons above, as the copy and paste
    // entries are deleted with it.
    delete menu;
}
