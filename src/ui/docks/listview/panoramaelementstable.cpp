/*
 * Shows one node's panorama elements as table rows and turns row actions into project and
 * controller calls. Row numbers are indexes into the node's element list, which is looked up
 * afresh through a weak controller reference on each use, so a closed project yields no node and
 * the methods do nothing. Selection runs both ways: a changed selection sets the project's active
 * element, and a changed active element sets the selection, with m_activating breaking the loop.
 * Deleting, pasting and moving go through the controller, not straight to the node. Hovering
 * drives the highlighted node and a separate information window.
 */
#include "panoramaelementstable.h"

#include "fhanimationedits.h"
#include "fhautoplaceposition.h"
#include "fhdialog.h"
#include "fhelementclipboard.h"
#include "fhelementedits.h"
#include "fhelementinfoframe.h"
#include "fhenumtables.h"
#include "fhiconpixmap.h"
#include "fhmapedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhsettings.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QtMath>

namespace {

// Also marks, in event(), where the icon's tool tip ends and the information window's area begins.
const int IconColumnWidth = 30;

QString kindName(int kind)
{
    switch (kind) {
    case PanoramaElementPatch: return PanoramaElementsTable::tr("Patch");
    case PanoramaElementPointHotspot: return PanoramaElementsTable::tr("Point Hotspot");
    case PanoramaElementPolyHotspot: return PanoramaElementsTable::tr("Polygon Hotspot");
    case PanoramaElementSound: return PanoramaElementsTable::tr("Sound");
    case PanoramaElementVideo: return PanoramaElementsTable::tr("Video");
    case PanoramaElementImage: return PanoramaElementsTable::tr("Image");
    case PanoramaElementWebElement: return PanoramaElementsTable::tr("Web Element");
    case PanoramaElementLensflare: return PanoramaElementsTable::tr("Lens Flare");
    case PanoramaElementMap: return PanoramaElementsTable::tr("Map");
    case PanoramaElementClip: return PanoramaElementsTable::tr("Animation Clip");
    default: return QString();
    }
}

// Maps and clips take the default text; deleteElement() removes them by calls that carry no text.
QString deleteText(int kind)
{
    switch (kind) {
    case PanoramaElementPatch: return PanoramaElementsTable::tr("Delete Patch");
    case PanoramaElementPointHotspot: return PanoramaElementsTable::tr("Delete Point Hotspot");
    case PanoramaElementPolyHotspot: return PanoramaElementsTable::tr("Delete Polygon Hotspot");
    case PanoramaElementSound: return PanoramaElementsTable::tr("Delete Sound");
    case PanoramaElementVideo: return PanoramaElementsTable::tr("Delete Video");
    case PanoramaElementImage: return PanoramaElementsTable::tr("Delete Image");
    case PanoramaElementWebElement: return PanoramaElementsTable::tr("Delete Web Element");
    case PanoramaElementLensflare: return PanoramaElementsTable::tr("Delete Lens Flare");
    default: return PanoramaElementsTable::tr("Delete Element");
    }
}

// Maps and clips have no text here because moveRow() refuses to move them.
QString rearrangeText(int kind)
{
    switch (kind) {
    case PanoramaElementPatch: return PanoramaElementsTable::tr("Rearrange Patch");
    case PanoramaElementPointHotspot: return PanoramaElementsTable::tr("Rearrange Point Hotspot");
    case PanoramaElementPolyHotspot: return PanoramaElementsTable::tr("Rearrange Polygon Hotspot");
    case PanoramaElementSound: return PanoramaElementsTable::tr("Rearrange Sound");
    case PanoramaElementVideo: return PanoramaElementsTable::tr("Rearrange Video");
    case PanoramaElementImage: return PanoramaElementsTable::tr("Rearrange Image");
    case PanoramaElementWebElement: return PanoramaElementsTable::tr("Rearrange Web Element");
    case PanoramaElementLensflare: return PanoramaElementsTable::tr("Rearrange Lens Flare");
    default: return QString();
    }
}

QString iconFile(int kind)
{
    switch (kind) {
    case PanoramaElementPatch: return QStringLiteral("list_patch");
    case PanoramaElementPointHotspot: return QStringLiteral("list_point_hs");
    case PanoramaElementPolyHotspot: return QStringLiteral("list_polygon_hs");
    case PanoramaElementSound: return QStringLiteral("list_sound");
    case PanoramaElementImage: return QStringLiteral("list_image");
    case PanoramaElementVideo: return QStringLiteral("list_video");
    case PanoramaElementWebElement: return QStringLiteral("list_web_element");
    case PanoramaElementLensflare: return QStringLiteral("list_lensflare");
    case PanoramaElementMap: return QStringLiteral("list_map");
    case PanoramaElementClip: return QStringLiteral("list_clip");
    default: return QString();
    }
}

bool isPinnedMedia(FhPanoramaElement *e)
{
    return qobject_cast<FhPanoramaElementPinnedMedia *>(e) != nullptr;
}

bool isFlat(const FhPanoramaNodeSPtr &node)
{
    return node && node->panorama() && node->panorama()->panoramaType() == 4;
}

// Expects a valid project, unlike isFlat(), which accepts a null node.
bool isRectilinear(const HlvPanoramaProjectSPtr &project)
{
    return project->currentProjection() == 0 || project->currentProjection() == 4;
}

} // namespace

PanoramaElementsTable::PanoramaElementsTable(QSharedPointer<FhPanoProjectController> controller, bool master,
                                             QWidget *parent)
    : FhEditTable(parent), m_controller(controller), m_master(master)
{
    FhElementInfoFrame::install();
    rowNoun = tr("Panorama Element");
    multiSelection = true;
    showAddRow = false;
    showDeleteButtons = true;
    showRowHandles = true;
    showEmptyRow = true;
    addColumn(QString(), IconColumnWidth);
    addColumn(tr("ID"), 70);
    addColumn(tr("Type"), 70);
    addColumn(tr("Description"), 150);

    // The theme is read once, so the icons stay as chosen at construction. A patch gives
    // ":/images/list_patch_white.png" in the dark theme and ":/images/list_patch.png" otherwise.
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    for (int kind : {int(PanoramaElementPatch), int(PanoramaElementPointHotspot), int(PanoramaElementPolyHotspot),
                     int(PanoramaElementSound), int(PanoramaElementImage), int(PanoramaElementVideo),
                     int(PanoramaElementWebElement), int(PanoramaElementLensflare), int(PanoramaElementMap),
                     int(PanoramaElementClip)}) {
        const QString file = QStringLiteral(":/images/%1%2.png").arg(iconFile(kind), dark ? "_white" : "");
        m_icons.insert(kind, iconPixmapFromFile(this, file, QSize(19, 19)));
    }
    // Lets the information window linger for half a second once the mouse moves.
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(500);
    // Every selection change, whether by the user or by setSelectedRows(), reaches the project
    // this way.
    connect(this, &FhEditTable::selectionChanged, this, &PanoramaElementsTable::setActivePanoramaElement);
    connect(m_hideTimer, &QTimer::timeout, this, &PanoramaElementsTable::hideTooltip);
}

PanoramaElementsTable::~PanoramaElementsTable()
{
    delete m_infoWindow.data();
}

// Rows are stored unchecked; selectedElements() and elementAt() drop those outside the list when
// they are used. The signal makes the project's active element follow.
void PanoramaElementsTable::setSelectedRows(const QList<int> &rows)
{
    selection = rows;
    update();
    emit selectionChanged();
}

// A null project gives a null node, so callers can pass on whatever they got and test only the
// result.
FhPanoramaNodeSPtr PanoramaElementsTable::tableNode(const HlvPanoramaProjectSPtr &project) const
{
    if (!project)
        return {};
    return m_master ? project->masterNode() : project->currentNode();
}

// The bounds check the other methods lean on: a null node, a row of -1 or a row past the end all
// give null.
FhPanoramaElement *PanoramaElementsTable::elementAt(const FhPanoramaNodeSPtr &node, int row) const
{
    if (!node || row < 0 || row >= node->elements().size())
        return nullptr;
    return node->elements().at(row);
}

// The result follows the order of the selection, which need not be the order of the list.
QList<FhPanoramaElement *> PanoramaElementsTable::selectedElements(const FhPanoramaNodeSPtr &node) const
{
    QList<FhPanoramaElement *> list;
    for (int row : selection) {
        // Rows left over from a list that shrank are skipped.
        if (row < rowCount)
            if (FhPanoramaElement *e = elementAt(node, row))
                list << e;
    }
    return list;
}

QPixmap PanoramaElementsTable::kindIcon(int kind) const
{
    return m_icons.value(kind);
}

// ---------------------------------------------------------------- refresh and selection

void PanoramaElementsTable::updatePanoramaElementsTable()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    // The row count is a copy, not a live value. It has to be set before updateHeight(), and it
    // goes stale when the node's list changes until the next refresh.
    rowCount = node ? int(node->elements().size()) : 0;
    updateHeight();
    // False keeps the user's selection, since this also runs when merely the highlighted node
    // changes, for example while the mouse passes over hotspots.
    activePanoramaElementChanged(false);
}

void PanoramaElementsTable::activePanoramaElementChanged(bool clearSelection)
{
    // setActivePanoramaElement() is running and the project is reporting its change back. Going on
    // would shrink a selection of several rows to the active one.
    if (m_activating)
        return;
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    if (!node)
        return;
    if (clearSelection)
        selection.clear();
    // If the active element is at index 3, selection becomes {3} and the anchor 3. If it belongs
    // to the other table, the index is -1: the selection stays empty and the anchor is reset.
    // Without an active element the anchor keeps its value.
    if (FhPanoramaElement *active = p->activePanoramaElement()) {
        const int index = int(node->elements().indexOf(active));
        if (clearSelection && index != -1)
            selection = {index};
        anchorRow = index;
    }
    update();
    // The open window may describe a row that has changed or gone.
    hideTooltip();
}

// Makes the anchor row's element the project's active one, since the project has a single active
// element while the table may have many selected rows.
void PanoramaElementsTable::setActivePanoramaElement()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    if (!node)
        return;
    m_activating = true;
    // The body is a lambda so that each early return still reaches the line that resets
    // m_activating. Left at true, the flag would make the table ignore all later changes of the
    // active element.
    [&] {
        if (selection.isEmpty()) {
            p->setActivePanoramaElement(nullptr, true);
            return;
        }
        FhPanoramaElement *first = elementAt(node, selection.first());
        if (!first)
            return;
        // On a flat panorama patches and pinned media keep their row selection but are not made
        // active.
        if (isFlat(node) && (qobject_cast<FhPanoramaElementPatch *>(first) || isPinnedMedia(first)))
            return;
        // In other projections nothing can be selected from the list. The selection is emptied
        // without a signal, and the project's active element stays as it was.
        if (!isRectilinear(p)) {
            selection.clear();
            update();
            return;
        }
        // Rows set from outside may come without an anchor. Selecting {0, 1, 2} with the anchor at
        // -1 makes row 0 the active element; with the anchor at 2 it would be row 2.
        if (anchorRow == -1)
            anchorRow = selection.first();
        FhPanoramaElement *a = elementAt(node, anchorRow);
        if (!a)
            return;
        // Clips are activated by node and title instead of by pointer. An active sequence entry
        // that stands for another clip is dropped, so that the two don't disagree.
        if (auto *clip = qobject_cast<FhPanoramaElementClip *>(a)) {
            p->activateClip(node->nodeId(), clip->title());
            if (HlvConfigPanoramaAnimationSequenceElement *seq = p->activeAnimationSequenceClip()) {
                if (seq->nodeId() != node->nodeId() || seq->clipTitle() != clip->title())
                    p->setActiveAnimationSequenceClip(nullptr);
            }
        } else {
            p->setActivePanoramaElement(a, true);
        }
    }();
    m_activating = false;
}

// ---------------------------------------------------------------- cells

QString PanoramaElementsTable::cellText(int row, int column)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    FhPanoramaElement *e = elementAt(tableNode(p), row);
    // A row can outlive its element until the next refresh; it is then drawn blank.
    if (!e)
        return QString();
    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(e)) {
        const QString type = enumName(FhEnumTable::PatchItemType, patch->patchKind());
        if (column == 2)
            return type;
        // Only patches of kind 0 name a file: "/work/sky.png" appears as the type name followed by
        // "(sky.png)".
        if (column == 3 && patch->patchKind() == 0)
            return QStringLiteral("%1 (%2)").arg(type, QFileInfo(patch->filename()).fileName());
        return QString();
    }
    if (auto *hs = qobject_cast<FhPanoramaElementHotspot *>(e)) {
        switch (column) {
        case 1: return hs->id();
        case 2: return enumName(FhEnumTable::HotspotLinkType, hs->linkType());
        case 3: return hs->title();
        default: return QString();
        }
    }
    if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
        switch (column) {
        case 1: return media->id();
        case 2:
            // Only media kinds 0 and 1 show a type; for the rest the column stays empty.
            return media->mediaKind() == 0 || media->mediaKind() == 1 ? enumName(FhEnumTable::SoundType, media->mode())
                                                                      : QString();
        // QFileInfo splits at backslashes only on Windows, so they are turned into slashes first:
        // "media\bird.mp3" shows as "bird.mp3" on each platform.
        case 3: return QFileInfo(QString(media->filename()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        default: return QString();
        }
    }
    if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(e)) {
        if (column == 1)
            return flare->id();
        if (column == 2)
            return enumName(FhEnumTable::LensflareType, flare->lensflareType());
        return QString();
    }
    if (auto *map = qobject_cast<FhPanoramaElementMap *>(e)) {
        switch (column) {
        case 1: return map->id();
        case 2: return map->mapType() == 2 ? tr("Map") : tr("Floor Plan");
        case 3: return map->title();
        default: return QString();
        }
    }
    // Fly-in and video panorama clips show what they are in the type column and leave the ID
    // empty; other clips show their title as the ID and no type.
    if (auto *clip = qobject_cast<FhPanoramaElementClip *>(e)) {
        if (column == 1)
            return clip->flyIn() || clip->videoPano() ? QString() : clip->title();
        if (column == 2)
            return clip->flyIn() ? tr("Fly In") : clip->videoPano() ? tr("Video Panorama") : QString();
    }
    return QString();
}

QPixmap PanoramaElementsTable::cellPixmap(int row, int column, int &placement, QString &toolTip)
{
    // Only the first column has a picture. Its tool tip names the element's kind, which no other
    // column spells out.
    if (column != 0)
        return QPixmap();
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    FhPanoramaElement *e = elementAt(tableNode(p), row);
    if (!e)
        return QPixmap();
    placement = 4;
    toolTip = kindName(e->elementKind());
    return kindIcon(e->elementKind());
}

// Gives the node a hotspot leads to. Other elements, and hotspots whose link type is not 2, give
// null, which callers treat as "nothing to highlight".
FhPanoramaNodeSPtr PanoramaElementsTable::linkedNode(const HlvPanoramaProjectSPtr &project,
                                                     FhPanoramaElement *element) const
{
    auto *hs = qobject_cast<FhPanoramaElementHotspot *>(element);
    if (!hs || hs->linkType() != 2)
        return {};
    return project->nodeById(hs->url());
}

// Marks the rows whose hotspot leads to the project's highlighted node, so several rows can be
// marked at once.
bool PanoramaElementsTable::isRowMarked(int row)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p || !p->highlightNode())
        return false;
    const FhPanoramaNodeSPtr target = linkedNode(p, elementAt(tableNode(p), row));
    return target && target == p->highlightNode();
}

// ---------------------------------------------------------------- actions

bool PanoramaElementsTable::patchDirection(double pan, double tilt, bool applyAfterLevelling, double levelRoll,
                                           double levelPitch, double &outPan, double &outTilt)
{
    // Turns the angles into a unit vector. Pan 0 and tilt 0 look along negative z, tilt 90 points
    // along positive y, and a pan of 90 points along negative x.
    const double p = qDegreesToRadians(pan);
    const double t = qDegreesToRadians(tilt);
    double x = -std::sin(p) * std::cos(t);
    double y = std::sin(t);
    double z = -std::cos(p) * std::cos(t);
    // A patch not applied after levelling is stored in unlevelled directions, so it is turned by
    // the roll about z and then by the pitch about x. The order matters, as the two turns don't
    // commute. Pan 0 and tilt 0 with a pitch of 10 and no roll come out as pan 0 and tilt 10.
    if (!applyAfterLevelling) {
        const double r = qDegreesToRadians(levelRoll);
        const double x1 = y * std::sin(r) + x * std::cos(r);
        const double y1 = y * std::cos(r) - x * std::sin(r);
        const double q = qDegreesToRadians(-levelPitch);
        const double y2 = y1 * std::cos(q) + z * std::sin(q);
        const double z1 = z * std::cos(q) - y1 * std::sin(q);
        x = x1;
        y = y2;
        z = z1;
    }
    if (x == 0.0 && y == 0.0 && z == 0.0) {
        outPan = 0.0;
        outTilt = 0.0;
        return true;
    }
    outTilt = qRadiansToDegrees(std::atan2(y, std::sqrt(x * x + z * z)));
    // Half a turn is added because pan 0 lies on negative z. The sum runs from 0 to 360 and is
    // brought back to at most 180: a pan of -90 has x = 1 and z near 0, giving 90 + 180 = 270 and
    // then -90.
    outPan = qRadiansToDegrees(std::atan2(x, z) + M_PI);
    if (outPan > 180.0)
        outPan -= 360.0;
    return true;
}

// Turns the view to the row's element. All refusals come before the first change, so a row that
// can't be shown leaves both the current node and the view alone.
void PanoramaElementsTable::activateRow(int row)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    FhPanoramaElement *e = elementAt(node, row);
    if (!e)
        return;
    if (isFlat(node)
        && (qobject_cast<FhPanoramaElementPatch *>(e) || isPinnedMedia(e)
            || qobject_cast<FhPanoramaElementPinnedLensflare *>(e)))
        return;
    if (!isRectilinear(p))
        return;
    if (qobject_cast<FhPanoramaElementMap *>(e) || qobject_cast<FhPanoramaElementClip *>(e))
        return;
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e);
    // Media with both angles at exactly -1 doesn't turn the view; one angle at -1 is an ordinary
    // direction.
    if (media && media->pan() == -1.0 && media->tilt() == -1.0)
        return;
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(e);
    // The first vertex is the target further down, so there has to be one.
    if (poly && poly->vertices().isEmpty())
        return;
    // The master table can list a node that is not the current one. That node must become current
    // before the view moves, or the wrong panorama would turn.
    if (m_master)
        p->setCurrentNode(p->masterNode());

    double pan = 0.0;
    double tilt = 0.0;
    if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(e)) {
        pan = FhAutoPlacePosition::pan(*point, p);
        tilt = FhAutoPlacePosition::tilt(*point, p);
    } else if (poly) {
        pan = poly->vertices().first()->pan;
        // A polygon is aimed at by its first corner, not its centre.
        tilt = poly->vertices().first()->tilt;
    } else if (auto *pinned = qobject_cast<FhPanoramaElementPinned *>(e)) {
        pan = pinned->pan();
        tilt = pinned->tilt();
    } else if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(e)) {
        // Without an input configuration both levelling angles are 0 and the patch's direction
        // passes through unchanged.
        const HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        patchDirection(patch->pan(), patch->tilt(), patch->applyAfterLevelling(), input ? input->levelRoll() : 0.0,
                       input ? input->levelPitch() : 0.0, pan, tilt);
    }
    // Only the direction changes; the current field of view is handed back as it is.
    p->moveCurrentView(pan, tilt, p->currentFov());
}

// Picks the removal call by kind: clips go by node and title, maps by id, everything else by
// pointer. The text is used in the last case only.
void PanoramaElementsTable::deleteElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element,
                                          const QString &text)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    if (!c)
        return;
    if (auto *clip = qobject_cast<FhPanoramaElementClip *>(element)) {
        c->animationEdits().slotAnimationRemoveClip(node->nodeId(), clip->title());
        // Clears the active element after the clip is removed, so that it doesn't go on naming the
        // clip.
        if (const HlvPanoramaProjectSPtr p = c->project())
            p->setActivePanoramaElement(nullptr, true);
    } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(element)) {
        c->mapEdits().slotRemoveFloorplan(map->id());
    } else {
        c->slotDeletePanoramaElement(node, text, element);
    }
}

// Deletes exactly this row, whatever is selected, with a text that names the element's kind.
void PanoramaElementsTable::deleteRow(int row)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    if (FhPanoramaElement *e = elementAt(node, row))
        deleteElement(node, e, deleteText(e->elementKind()));
}

void PanoramaElementsTable::deleteSelectedElements()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    if (!node)
        return;
    // Collected first: every deletion shrinks the node's list.
    const QList<QPointer<FhPanoramaElement>> elements = [&] {
        // QPointer turns null when its object is destroyed, so an element that vanishes along with
        // an earlier one is skipped in the loop below.
        QList<QPointer<FhPanoramaElement>> list;
        for (FhPanoramaElement *e : selectedElements(node))
            list << e;
        return list;
    }();
    if (elements.isEmpty())
        return;
    // The macro makes deleting several elements one step in the undo history. A single element
    // needs none. Nothing may return between begin and end, or the macro would stay open.
    const bool macro = elements.size() > 1;
    if (macro)
        c->slotBeginUndoMacro(tr("Delete Elements"));
    for (const QPointer<FhPanoramaElement> &e : elements)
        if (e)
            deleteElement(node, e, tr("Delete Element"));
    if (macro)
        c->slotEndUndoMacro();
}

void PanoramaElementsTable::copySelectedElements()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    if (!node)
        return;
    const QList<FhPanoramaElement *> elements = selectedElements(node);
    // An empty selection is not passed on, so copying nothing makes no call to the controller.
    if (!elements.isEmpty())
        c->slotCopyElements(elements, node);
}

void PanoramaElementsTable::pasteElements()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p)
        return;
    FhPanoramaNodeList nodes;
    // Pasting into the master node stays within that node. Otherwise the elements go to all
    // selected nodes, so one paste can change several at once.
    if (m_master || p->currentNode() == p->masterNode())
        nodes << p->masterNode();
    else
        nodes = p->selectedNodes();
    c->slotPasteElements(nodes, false, 0.0, 0.0);
}

void PanoramaElementsTable::moveRow(int from, int to)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    const FhPanoramaNodeSPtr node = tableNode(p);
    FhPanoramaElement *e = elementAt(node, from);
    if (!e || qobject_cast<FhPanoramaElementMap *>(e) || qobject_cast<FhPanoramaElementClip *>(e))
        return;
    // Elements move only among their own kind (media only among the same media type).
    const int kind = e->elementKind();
    // Finds the first and last index of the element's kind. The element itself matches, so both
    // are set and std::clamp gets a valid range.
    int low = -1;
    int high = -1;
    for (int i = 0; i < node->elements().size(); ++i) {
        if (node->elements().at(i)->elementKind() != kind)
            continue;
        if (low < 0)
            low = i;
        high = i;
    }
    // With a patch at 0, point hotspots at 1 and 2 and a sound at 3, dragging row 1 to 3 gives 2.
    // Dragging it to 0 gives 1, its old place, and no undo step is made.
    const int newIndex = std::clamp(to, low, high);
    if (newIndex == from)
        return;
    c->elementEdits().slotRearrangePanoramaElements(node, rearrangeText(kind), e, newIndex);
    // The selection and the anchor follow the element to its new index; the signal then makes it
    // the active one again.
    selection = {newIndex};
    anchorRow = newIndex;
    update();
    emit selectionChanged();
}

// ---------------------------------------------------------------- menu and keys

void PanoramaElementsTable::showContextMenu(const QPoint &pos)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p)
        return;
    // The header takes the first row's height, hence the -1: with rows 20 high, y = 45 gives 45 /
    // 20 - 1 = 1. A result equal to rowCount is the empty row at the end, which offers Paste but
    // not Copy.
    const int row = pos.y() / rowHeight - 1;
    hoverRow = row;
    if (row < 0 || row > rowCount)
        return;
    const bool isRow = row < rowCount;
    // Right-clicking a row that is already selected keeps the whole selection, so the menu can act
    // on several rows.
    if (isRow && !selection.contains(row)) {
        selection = {row};
        anchorRow = row;
        setActivePanoramaElement();
    }
    const bool canPaste = !FhElementClipboard::offer().root.isEmpty();
    QMenu menu(this);
    QAction *copy = isRow ? menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy")) : nullptr;
    QAction *paste = canPaste ? menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste")) : nullptr;
    QAction *remove = nullptr;
    // Tested only now because activating the clicked row may have emptied the selection again, as
    // it does in projections the list doesn't support.
    if (!selection.isEmpty()) {
        menu.addSeparator();
        remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete"));
    }
    // Delete alone opens no menu: the empty row with nothing to paste shows none, even while other
    // rows are selected.
    if (!copy && !paste)
        return;
    if (copy)
        connect(copy, &QAction::triggered, this, &PanoramaElementsTable::copySelectedElements);
    if (paste)
        connect(paste, &QAction::triggered, this, &PanoramaElementsTable::pasteElements);
    if (remove)
        connect(remove, &QAction::triggered, this, &PanoramaElementsTable::deleteSelectedElements);
    // Opening the menu takes the focus, which would clear the selection.
    contextMenuOpen = true;
    // exec() returns only when the menu has closed, so the flag covers the whole time it is open.
    menu.exec(mapToGlobal(pos));
    contextMenuOpen = false;
}

void PanoramaElementsTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        copySelectedElements();
    else if (event->matches(QKeySequence::Paste))
        pasteElements();
    else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        deleteSelectedElements();
    // Every key stops here: none reaches the dock or the window.
    event->accept();
}

// ---------------------------------------------------------------- hover and information window

void PanoramaElementsTable::hideTooltip()
{
    // The flag is kept apart from the pointer because the window can be destroyed elsewhere,
    // leaving the pointer null while the flag is still set.
    if (!m_infoShown)
        return;
    m_infoShown = false;
    if (m_infoWindow) {
        m_infoWindow->hide();
        // Deleted later, as this can run while events are still being handled. Clearing the
        // pointer keeps the destructor from deleting the window as well.
        m_infoWindow->deleteLater();
    }
    m_infoWindow = nullptr;
}

bool PanoramaElementsTable::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return FhEditTable::event(event);
    // The mouse has come to rest again, so a hide that was started by an earlier move is called
    // off.
    if (m_hideTimer->isActive())
        m_hideTimer->stop();
    auto *help = static_cast<QHelpEvent *>(event);
    // Over the row handle and the icon the base class handles the tool tip; the information window
    // belongs to the other columns.
    if (help->pos().x() < handleWidth + IconColumnWidth)
        return FhEditTable::event(event);
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    // One window at a time: while one is shown, further tool tip events are consumed without
    // effect.
    if (p && hoverRow >= 0 && hoverRow < rowCount && !m_infoShown) {
        if (FhPanoramaElement *e = elementAt(tableNode(p), hoverRow)) {
            if (QFrame *window = e->infoWidget(p)) {
                // Qt::ToolTip keeps it a top-level window although the table is its parent, so the
                // table's edges don't clip it. Changing the parent hides a widget, which is why
                // show() follows.
                window->setParent(this, window->windowFlags() | Qt::ToolTip);
                const QSize size = window->sizeHint();
                int x = help->globalPos().x();
                int y = help->globalPos().y();
                fitToScreen(screen(), x, y, size.width(), size.height(), 20);
                window->move(x + 20, y + 20);
                window->show();
                m_infoWindow = window;
                m_infoShown = true;
            }
        }
    }
    return true;
}

void PanoramaElementsTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // A running timer is not restarted, so the window closes half a second after the first move
    // even if the mouse keeps moving.
    if (m_infoShown && !m_hideTimer->isActive())
        m_hideTimer->start();
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p || hoverRow < 0 || hoverRow >= rowCount)
        return;
    const FhPanoramaNodeSPtr target = linkedNode(p, elementAt(tableNode(p), hoverRow));
    // Rows without a linked node give null and so remove the highlight. The comparison keeps each
    // mouse move within a row from setting the same node again, which would refresh the tables and
    // close the information window.
    if (target != p->highlightNode())
        p->setHighlightNode(target);
}

void PanoramaElementsTable::leaveEvent(QEvent *event)
{
    FhEditTable::leaveEvent(event);
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    // The highlight follows the mouse, so it has to end when the mouse leaves the table.
    if (const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr(); p && p->highlightNode())
        p->setHighlightNode(FhPanoramaNodeSPtr());
    hideTooltip();
    clearHover();
}

void PanoramaElementsTable::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so that the active element read below reflects what its handling
    // of the click has selected.
    FhEditTable::mouseReleaseEvent(event);
    if (!(event->modifiers() & Qt::AltModifier))
        return;
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p)
        return;
    auto *hs = qobject_cast<FhPanoramaElementHotspot *>(p->activePanoramaElement());
    if (!hs)
        return;
    const QString url = hs->url();
    // Alt+click follows hotspots of link type 2, and those of type 0 whose address starts with a
    // brace. The first and last characters are cut off without a further test: "{abc}" has 5
    // characters, so mid(1, 3) sends "abc".
    if (hs->linkType() == 2 || (hs->linkType() == 0 && url.startsWith(QLatin1Char('{')))) {
        hideTooltip();
        emit signalFollowLink(url.mid(1, url.size() - 2));
    }
}
