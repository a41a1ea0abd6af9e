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

QAction *FhViewerContextMenu::windowAction(const QString &registryId, const QString &text) const
{
    if (!m_view.mainWindow)
        return nullptr;
    const QList<QAction *> actions = m_view.mainWindow->findChildren<QAction *>();
    for (QAction *action : actions)
        if (action->property("registryId").toString() == registryId)
            return action;
    for (QAction *action : actions)
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

QMenu *FhViewerContextMenu::buildContextMenu(QAction *&copyAction, QAction *&pasteAction)
{
    const HlvPanoramaProjectSPtr p = m_view.project.toStrongRef();
    copyAction = pasteAction = nullptr;
    auto *menu = new QMenu(&m_view);
    // The project window hands over its undo and redo actions; a window
    // that does not is searched for actions carrying the standard keys (the
    // window's redo carries more keys than the standard ones).
    if (m_view.undoAction)
        m_foundUndo = m_view.undoAction;
    if (m_view.redoAction)
        m_foundRedo = m_view.redoAction;
    if (m_view.mainWindow && (!m_foundUndo || !m_foundRedo)) {
        for (QAction *action : m_view.mainWindow->findChildren<QAction *>()) {
            const QList<QKeySequence> keys = action->shortcuts();
            if (!m_foundUndo && keys.contains(QKeySequence(QKeySequence::Undo)))
                m_foundUndo = action;
            else if (!m_foundRedo && keys.contains(QKeySequence(QKeySequence::Redo)))
                m_foundRedo = action;
        }
    }
    if (m_foundUndo)
        menu->addAction(m_foundUndo);
    if (m_foundRedo)
        menu->addAction(m_foundRedo);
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
    const bool flatInput = m_view.currentNode && m_view.currentNode->config() &&
                           m_view.currentNode->config()->input() &&
                           m_view.currentNode->config()->input()->inputType() == InputTypeFlat;
    if (m_view.currentNode && !flatInput) {
        QMenu *projections = menu->addMenu(FhPanoramaViewer::tr("Change Projection"));
        const std::pair<int, const char *> names[] = {
            {4, QT_TR_NOOP("Rectilinear")}, {9, QT_TR_NOOP("Stereographic")}, {12, QT_TR_NOOP("Fisheye")}};
        const int shown = m_view.projection == 0 ? 4 : m_view.projection;
        for (const auto &[id, name] : names) {
            QAction *entry = projections->addAction(FhPanoramaViewer::tr(name));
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
    const HlvPanoramaProjectSPtr p = m_view.project.toStrongRef();
    if (!p)
        return;
    if (m_view.mapToolMode)
        return;
    m_view.hideTooltip();
    QAction *copyAction = nullptr, *pasteAction = nullptr;
    QMenu *menu = buildContextMenu(copyAction, pasteAction);
    const QPointer<FhPanoramaViewer> alive(&m_view);
    QAction *chosen = menu->exec(m_view.mapToGlobal(pos));
    if (!alive)
        return;
    if (chosen && chosen == copyAction && p->activePanoramaElement()) {
        emit m_view.signalCopyPanoramaElements({p->activePanoramaElement()}, p->currentNode());
    } else if (chosen && chosen == pasteAction && m_view.currentNode) {
        double pastePan = 0, pasteTilt = 0;
        m_view.screenToPanorama(pos.x(), pos.y(), false, 2, pastePan, pasteTilt);
        emit m_view.signalPastePanoramaElements({m_view.currentNode}, true, pastePan, pasteTilt);
    }
    // The window's actions stay with the window.
    for (QAction *action : menu->actions())
        if (action->parent() != menu && action->parent() != &m_view)
            menu->removeAction(action);
    delete menu;
}
