// The editor view's context menu: undo and redo, copying the active element,
// pasting a copied element at the clicked direction, the default view, the
// node image, the projection and going back along followed links. The
// window's own actions are placed in it; the view's requests leave as signals.

#include "fhviewercontextmenu.h"

#include "fhelementclipboard.h"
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
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

// An empty result means that no paste entry is offered: buildContextMenu tests the text and adds
// nothing for it. An offer not marked single ends here, and so does a tag outside the four below.
QString FhViewerContextMenu::pasteEntryText(const QString &clipboardText)
{
    const FhXmlOffer offer = FhElementClipboard::offer(clipboardText);
    if (!offer.single)
        return QString();
    const QString &tag = offer.firstTag;
    if (tag == QLatin1String("patch"))
        return FhPanoramaViewer::tr("Paste Patch");
    if (tag == QLatin1String("poinths"))
        return FhPanoramaViewer::tr("Paste Point Hotspot");
    if (tag == QLatin1String("media"))
        return FhPanoramaViewer::tr("Paste Media Element");
    if (tag == QLatin1String("lensflare"))
        return FhPanoramaViewer::tr("Paste Lensflare");
    return QString();
}

// The casts pick the text by the element's runtime type. qobject_cast passes null through, so a
// project without an active element falls to the empty string and gets no copy entry.
QString FhViewerContextMenu::copyEntryText(FhPanoramaElement *el)
{
    if (qobject_cast<FhPanoramaElementPatch *>(el))
        return FhPanoramaViewer::tr("Copy Active Patch");
    if (qobject_cast<FhPanoramaElementPointHotspot *>(el))
        return FhPanoramaViewer::tr("Copy Active Point Hotspot");
    if (qobject_cast<FhPanoramaElementPolyHotspot *>(el))
        return FhPanoramaViewer::tr("Copy Active Polygon Hotspot");
    if (qobject_cast<FhPanoramaElementPinnedMedia *>(el))
        return FhPanoramaViewer::tr("Copy Active Media Element");
    if (qobject_cast<FhPanoramaElementPinnedLensflare *>(el))
        return FhPanoramaViewer::tr("Copy Active Lensflare");
    return QString();
}

QAction *FhViewerContextMenu::windowAction(const QString &registryId) const
{
    // The lookup itself may be unset, so it is tested before the call; callers must expect null.
    return m_window.byId ? m_window.byId(registryId) : nullptr;
}

// Builds the menu without showing it. The caller deletes it, and recognises a copy or paste choice
// by comparing the chosen action with the two out parameters.
QMenu *FhViewerContextMenu::buildContextMenu(QAction *&copyAction, QAction *&pasteAction)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // Cleared first, because each is assigned only when its entry is added.
    copyAction = pasteAction = nullptr;
    auto *menu = new QMenu(&m_view);
    // The project window's undo and redo come first.
    if (QAction *undo = m_window.undo)
        menu->addAction(undo);
    if (QAction *redo = m_window.redo)
        menu->addAction(redo);
    // Separators go in even where a group may turn out empty; QMenu by default collapses adjacent
    // ones and hides those at the ends.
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
    for (const char *id : {"Main_GoDefaultView", "Main_SetDefaultView"})
        if (QAction *action = windowAction(QLatin1String(id)))
            menu->addAction(action);
    menu->addSeparator();
    for (const char *id : {"Main_UpdateImage", "Main_ReloadImage"})
        if (QAction *action = windowAction(QLatin1String(id)))
            menu->addAction(action);
    menu->addSeparator();
    // Each link is tested before it is followed. A node without a config or input counts as not
    // flat and still gets the projection submenu.
    const bool flatInput = m_view.currentNode() && m_view.currentNode()->config() &&
                           m_view.currentNode()->config()->input() &&
                           m_view.currentNode()->config()->input()->inputType() == InputTypeFlat;
    if (m_view.currentNode() && !flatInput) {
        QMenu *projections = menu->addMenu(FhPanoramaViewer::tr("Change Projection"));
        const std::pair<int, const char *> names[] = {
            {4, QT_TR_NOOP("Rectilinear")}, {9, QT_TR_NOOP("Stereographic")}, {12, QT_TR_NOOP("Fisheye")}};
        // Projection 0 is shown as 4, so Rectilinear is ticked; a value other than 0, 4, 9 or 12
        // ticks nothing.
        const int shown = m_view.projection == 0 ? 4 : m_view.projection;
        for (const auto &[id, name] : names) {
            QAction *entry = projections->addAction(FhPanoramaViewer::tr(name));
            // The triggered signal carries only the checked state, so the id travels in the
            // action's data.
            entry->setData(id);
            entry->setCheckable(true);
            entry->setChecked(shown == id);
            QObject::connect(entry, &QAction::triggered, &m_view, &FhPanoramaViewer::changeProjection);
        }
    }
    if (m_view.canGoBack()) {
        menu->addSeparator();
        QAction *back =
            menu->addAction(QIcon(QStringLiteral(":/images/actions/link_back.png")), FhPanoramaViewer::tr("Go Back"));
        back->setStatusTip(FhPanoramaViewer::tr("Go back to previous node."));
        QObject::connect(back, &QAction::triggered, &m_view, &FhPanoramaViewer::goBack);
    }
    return menu;
}

void FhViewerContextMenu::showContextMenu(const QPoint &pos)
{
    // The strong reference keeps the project alive while the menu is open.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return;
    if (m_view.mapToolMode())
        return;
    m_view.hideTooltip();
    QAction *copyAction = nullptr, *pasteAction = nullptr;
    QMenu *menu = buildContextMenu(copyAction, pasteAction);
    // exec runs its own event loop, in which the view can be destroyed. The menu is the view's
    // child and would go with it, so after a null guard neither may be touched.
    const QPointer<FhPanoramaViewer> alive(&m_view);
    QAction *chosen = menu->exec(m_view.mapToGlobal(pos));
    if (!alive)
        return;
    // A dismissed menu returns null, and an entry not offered is null too; without the test of
    // chosen the two would match. The active element is asked for again, as it may have changed
    // while the menu was open.
    if (chosen && chosen == copyAction && p->activePanoramaElement()) {
        emit m_view.signalCopyPanoramaElements({p->activePanoramaElement()}, p->currentNode());
    } else if (chosen && chosen == pasteAction && m_view.currentNode()) {
        double pastePan = 0, pasteTilt = 0;
        // Uses the point where the menu was opened, in view coordinates, not the place where the
        // entry was clicked.
        m_view.screenToPanorama(pos.x(), pos.y(), false, 2, pastePan, pasteTilt);
        emit m_view.signalPastePanoramaElements({m_view.currentNode()}, true, pastePan, pasteTilt);
    }
    // The window's actions stay with the window.
    for (QAction *action : menu->actions())
        if (action->parent() != menu && action->parent() != &m_view)
            menu->removeAction(action);
    // Takes the menu's own entries and the projection submenu with it, as they are its children.
    delete menu;
}
