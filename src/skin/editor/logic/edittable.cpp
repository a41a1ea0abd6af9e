/*
 * Offers the context menu and pointer tracking for its subclasses and gathers the ids and names an
 * action can aim at. An update only marks the lists as stale; the next call of a list getter runs
 * targets, which rebuilds all the lists in one pass over the skin and its panorama project. Menu
 * choices leave as signals, and the subclass tells through isModifiersTable which clipboard
 * content and which delete entry apply. Pointer movement first clears the element highlight in the
 * model and then calls cellHovered, where a subclass can react.
 */
#include "edittable.h"

#include "fhpanoramaelement.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"
#include "skinlogicclipboard.h"
#include "skinlogicresources.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QQueue>

namespace {

// Decides which skin elements enter the value target list, and whether "_self" and "_parent" are
// offered there.
bool takesValue(int kind)
{
    switch (kind) {
    case SkinKind::External:
    case SkinKind::Cloner:
    case SkinKind::Map:
    case SkinKind::Timer:
    case SkinKind::Video:
    case SkinKind::Seekbar:
    case SkinKind::Pdf:
    case SkinKind::Text:
        return true;
    default:
        return false;
    }
}

void removeDuplicates(QStringList &list) { list.removeDuplicates(); }

} // namespace

EditTable::EditTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent)
    : FhEditTable(parent)
    , m_model(model)
    , m_editorWindow(editorWindow)
{
    initSkinLogicResources();
    multiSelection = true;
    // Without tracking, move events arrive only while a button is held, and the hover part of
    // mouseMoveEvent, which needs no button pressed, would never run.
    setMouseTracking(true);
}

void EditTable::slotUpdateEditTable()
{
    // Rebuilt when an editor asks: a change of thousands of elements would
    // otherwise walk the whole skin here for each table, for lists nobody
    // looks at until an action is edited.
    m_targetsStale = true;
}

// The argument is one of this object's own lists. The rebuild refills it in place, so the
// reference stays good, but a caller that keeps it will see its content change after a later
// rebuild.
const QStringList &EditTable::targets(const QStringList &list)
{
    if (m_targetsStale)
        rebuildTargetLists();
    return list;
}

void EditTable::rebuildTargetLists()
{
    // Cleared before the model is checked: if the model is gone, the lists keep their last content
    // and are not tried again until the next update request.
    m_targetsStale = false;
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    for (QStringList *list : {&m_elementIds, &m_mapElementIds, &m_valueElementIds, &m_soundIds, &m_mediaIds,
                              &m_streamingVideoIds, &m_nodeMediaIds, &m_tourMapIds, &m_variableNames, &m_sequenceTitles})
        list->clear();

    if (model->root)
        model->root->collectIds(m_elementIds);
    m_elementIds.removeAll(QString());
    m_elementIds.removeDuplicates();
    m_elementIds.sort(Qt::CaseSensitive);
    // Inserted after sorting so that the two relative names stay at the top instead of being
    // sorted among the ids.
    m_elementIds.insert(0, QStringLiteral("_self"));
    m_elementIds.insert(1, QStringLiteral("_parent"));

    for (const SkinSound *sound : std::as_const(model->sounds))
        m_soundIds.append(sound->id);
    m_soundIds.sort(Qt::CaseSensitive);
    m_soundIds.insert(0, QStringLiteral("_main"));
    m_soundIds.insert(1, QStringLiteral("_background"));
    m_soundIds.insert(2, QStringLiteral("_videopanorama"));

    for (const SkinVariable *v : std::as_const(model->variables))
        m_variableNames.append(v->name);

    // Media starts as a copy of the sound list, including its three reserved names. This has to
    // come after the sounds are complete and before the element walk, as the assignment would
    // discard media ids appended earlier.
    m_mediaIds = m_soundIds;

    if (model->root) {
        QQueue<SkinElementSPtr> queue;
        for (const SkinElementSPtr &c : std::as_const(model->root->children))
            queue.enqueue(c);
        // Walks the tree level by level, starting with the root's children, so the root itself is
        // never offered as a map, media or value target. The value and media lists keep this
        // order.
        while (!queue.isEmpty()) {
            const SkinElementSPtr e = queue.dequeue();
            for (const SkinElementSPtr &c : std::as_const(e->children))
                queue.enqueue(c);
            const int kind = e->kind();
            if (kind == SkinKind::Video) {
                const int type = e.staticCast<SkinElementVideo>()->videoType;
                // YouTube and Vimeo videos go to a list of their own and stay out of the media
                // list; other video types count as media.
                const QString typeKeyword = SkinVocabulary::keyword(SkinEnum::VideoType, type);
                if (typeKeyword == QLatin1String("youtube") || typeKeyword == QLatin1String("vimeo"))
                    m_streamingVideoIds.append(e->id);
                else
                    m_mediaIds.append(e->id);
            } else if (kind == SkinKind::Lottie) {
                m_mediaIds.append(e->id);
            } else if (kind == SkinKind::Map) {
                m_mapElementIds.append(e->id);
            }
            if (takesValue(kind))
                m_valueElementIds.append(e->id);
        }
    }

    // "_parent" is prepended first so that "_self" ends up before it. For an element directly
    // below the root no "_parent" is offered.
    if (const SkinElementSPtr active = model->activeElement()) {
        const SkinElementSPtr parent = active->parentElement();
        if (parent && parent != model->root && takesValue(parent->kind()))
            m_valueElementIds.prepend(QStringLiteral("_parent"));
        if (takesValue(active->kind()))
            m_valueElementIds.prepend(QStringLiteral("_self"));
    }

    if (const QSharedPointer<HlvPanoramaProject> project = panoramaProjectFromWeak(model->owner)) {
        for (const FhPanoramaNodeSPtr &node : project->allNodes()) {
            for (const FhPanoramaElement *element : node->elements()) {
                const int kind = element->elementKind();
                // A node's video lands in three lists: media, sounds and node media. A sound is
                // missing from node media, and an image or web element is found only there.
                if (kind == PanoramaElementSound || kind == PanoramaElementVideo) {
                    m_mediaIds.append(element->id());
                    m_soundIds.append(element->id());
                }
                if (kind == PanoramaElementVideo || kind == PanoramaElementImage || kind == PanoramaElementWebElement)
                    m_nodeMediaIds.append(element->id());
            }
        }
        if (const FhPanoramaNodeSPtr master = project->masterNode()) {
            if (HlvConfigPanorama *config = master->config()) {
                if (HlvConfigPanoramaFloorplans *plans = config->floorplans())
                    for (const HlvConfigPanoramaFloorplanItem *plan : plans->floorplans())
                        m_tourMapIds.append(plan->getString("id", QString()));
                for (const HlvConfigPanoramaAnimation *animation : config->animations())
                    m_sequenceTitles.append(animation->getString("title", QStringLiteral("Animation01")));
            }
        }
    }
    // Ids from several nodes and from the skin meet in these lists and can repeat; the first
    // occurrence keeps its place.
    removeDuplicates(m_soundIds);
    removeDuplicates(m_mediaIds);
    removeDuplicates(m_nodeMediaIds);
    m_tourMapIds.sort(Qt::CaseSensitive);
    m_mapElementIds.sort(Qt::CaseSensitive);
}

void EditTable::showContextMenu(const QPoint &pos)
{
    // The header takes up the first row height. With a rowHeight of 20, y = 45 gives 45 / 20 - 1 =
    // 1, the second entry, and y = 5 gives -1, the header, for which no menu opens. A row equal to
    // rowCount lies just below the entries; there only pasting is possible.
    const int row = pos.y() / rowHeight - 1;
    hoverRow = row;
    if (row < 0 || row > rowCount)
        return;
    const bool existing = row < rowCount;
    const bool modifiers = isModifiersTable();

    // All the actions are children of the menu, including those not added to it, so they are freed
    // together when the function returns.
    QMenu menu(this);
    QAction *copy = new QAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"), &menu);
    QAction *cut = new QAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"), &menu);
    QAction *paste = new QAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste"), &menu);
    QAction *deleteActions = new QAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Actions"), &menu);
    QAction *deleteModifiers =
        new QAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Modifiers"), &menu);
    if (existing) {
        menu.addAction(copy);
        menu.addAction(cut);
    }
    // An actions table also accepts a logic block, which it offers as an action filter; a
    // modifiers table takes modifiers only. An empty result leaves Paste out of the menu.
    const QString offered = SkinLogicClipboard::offeredRoot(
        modifiers ? QStringList{QStringLiteral("modifiers")}
                  : QStringList{QStringLiteral("actions"), QStringLiteral("logicblock")});
    if (!offered.isEmpty()) {
        if (offered == QLatin1String("logicblock"))
            paste->setText(tr("Paste Action Filter"));
        if (existing)
            menu.addSeparator();
        menu.addAction(paste);
    }
    if (existing) {
        menu.addSeparator();
        menu.addAction(modifiers ? deleteModifiers : deleteActions);
    }
    if (menu.actions().isEmpty())
        return;
    // exec runs its own event loop and takes the focus away from the table. The flags are set for
    // that time so that the selection is still there when the chosen command is sent.
    contextMenuOpen = true;
    keepSelectionOnFocusOut = true;
    QAction *chosen = menu.exec(mapToGlobal(pos));
    contextMenuOpen = false;
    keepSelectionOnFocusOut = false;
    setFocus();
    if (chosen == copy) {
        emit signalCutCopy(false);
    } else if (chosen == cut) {
        // The signal goes out before the selection is cleared, so a directly connected receiver
        // can still read which rows are meant. A menu closed without a choice returns null and
        // matches no branch.
        emit signalCutCopy(true);
        selection.clear();
    } else if (chosen == paste) {
        emit signalPaste();
    } else if (chosen == deleteActions || chosen == deleteModifiers) {
        emit signalDeleteActionsModifiers(chosen == deleteModifiers);
        selection.clear();
    }
    update();
}

void EditTable::cellHovered(int, int) {}

void EditTable::activateRow(int) {}

void EditTable::deleteRow(int) {}

void EditTable::mouseMoveEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model) {
        FhEditTable::mouseMoveEvent(event);
        return;
    }
    setFocus(Qt::OtherFocusReason);
    FhEditTable::mouseMoveEvent(event);
    // While a button is held the base drags a row or resizes a column.
    if (event->buttons() == Qt::NoButton) {
        // Cleared on each move, before cellHovered, so that no highlight is left over when the
        // pointer goes to the header, the handles or the buttons.
        model->setHighlightedElement(SkinElementSPtr());
        const QPoint pos = event->position().toPoint();
        const int row = pos.y() / rowHeight - 1;
        // Only the cells count: the handle strip on the left and the button strip on the right
        // belong to no column.
        if (row >= 0 && row < rowCount && pos.x() >= handleWidth && pos.x() <= tableWidth - buttonWidth) {
            for (int c = 0; c < columns.size(); ++c) {
                if (pos.x() >= columnX(c) && pos.x() < columnX(c) + columnWidth(c)) {
                    cellHovered(row, c);
                    break;
                }
            }
        }
    }
    update();
}

void EditTable::leaveEvent(QEvent *event)
{
    // No further move event comes once the pointer has left, so the highlight must be removed
    // here.
    if (const QSharedPointer<SkinModel2> model = m_model.toStrongRef())
        model->setHighlightedElement(SkinElementSPtr());
    FhEditTable::leaveEvent(event);
}
