// Canvas gestures: picking, click and rubber-band selection, moving,
// drawing new elements, resizing by handles, grid and guide snapping,
// keys, panning and the context menu.
//
// A drag changes geometry only for feedback; the release puts every
// element back and makes one controller call, so a gesture is one undo
// step. Selection is edited on the document directly (no undo).

#include "skineditor2.h"

#include "fhskincontroller.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QQueue>

#include <cmath>

namespace {

// Starts at the parent, so the element's own guiLock is left out; locked() adds it. click() relies
// on the difference: a locked element can still be picked by a click, a child of a locked one
// cannot. Null gives false.
bool lockedUpwards(const SkinElementSPtr &element)
{
    for (SkinElementSPtr e = element ? element->parentElement() : SkinElementSPtr(); e; e = e->parentElement()) {
        if (e->guiLock)
            return true;
    }
    return false;
}

// Like lockedUpwards(), this skips the element's own flag, so a caller that needs the whole answer
// has to test guiHide as well, as selectFromBand() does.
bool hiddenUpwards(const SkinElementSPtr &element)
{
    for (SkinElementSPtr e = element ? element->parentElement() : SkinElementSPtr(); e; e = e->parentElement()) {
        if (e->guiHide)
            return true;
    }
    return false;
}

// True for the element's own lock or a lock on an ancestor. Null counts as not locked, so callers
// still need their own null test.
bool locked(const SkinElementSPtr &element)
{
    return element && (element->guiLock || lockedUpwards(element));
}

// Placed tools create at a point; all others are drawn as a rectangle.
bool isPlacedTool(SkinEditorTools::ElementTool tool)
{
    // A tool missing from this list counts as drawn: the press starts a band for it and create()
    // passes the band's size instead of 0 by 0. ToolSelect falls in that group too.
    switch (tool) {
    case SkinEditorTools::ToolImage:
    case SkinEditorTools::ToolButton:
    case SkinEditorTools::ToolNodeImage:
    case SkinEditorTools::ToolSvg:
    case SkinEditorTools::ToolHotspot:
    case SkinEditorTools::ToolMarker:
    case SkinEditorTools::ToolLottie:
        return true;
    default:
        return false;
    }
}

// Tools whose drawn rectangle selects what it covers (the new container
// is then put around it).
bool bandSelects(SkinEditorTools::ElementTool tool)
{
    // For the other drawn tools updateBand() still sizes the rectangle, but the selection stays as
    // it was.
    return tool == SkinEditorTools::ToolSelect || tool == SkinEditorTools::ToolContainer
        || tool == SkinEditorTools::ToolScrollarea || tool == SkinEditorTools::ToolTimer
        || tool == SkinEditorTools::ToolCloner;
}

// The starting elements for the breadth-first walks of guide snapping and band selection. With a
// container opened these are its children, not the container itself, so nothing outside it is
// reached. Otherwise it is the root, which both walks pass through but skip as a candidate.
// Without a root the list is empty and the walks end at once.
QList<SkinElementSPtr> walkStart(const SkinModel2 &document)
{
    if (document.containerOpened && document.openedContainer())
        return document.openedContainer()->children;
    return document.root ? QList<SkinElementSPtr>{document.root} : QList<SkinElementSPtr>();
}

// Handle numbers run row by row: 0 top left, 1 top, 2 top right, 3 left, 4 right, 5 bottom left, 6
// bottom, 7 bottom right. handleAt() returns these numbers, and the resize code and the hover
// cursor depend on them, so the four tests must change together with handleAt(). A corner
// satisfies one horizontal and one vertical test, an edge just one of the four.
bool leftEdgeMoves(int handle) { return handle == 0 || handle == 3 || handle == 5; }
bool rightEdgeMoves(int handle) { return handle == 2 || handle == 4 || handle == 7; }
bool topEdgeMoves(int handle) { return handle == 0 || handle == 1 || handle == 2; }
bool bottomEdgeMoves(int handle) { return handle == 5 || handle == 6 || handle == 7; }

} // namespace

// ---- picking -------------------------------------------------------------

SkinElementSPtr SkinEditor2::elementAt(int x, int y, bool passThrough) const
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !document->root)
        return {};
    // An opened container replaces the root as the start of the search, so picking cannot reach
    // elements outside it.
    const SkinElementSPtr opened = document->containerOpened ? document->openedContainer() : SkinElementSPtr();
    const SkinElementSPtr start = opened ? opened : document->root;
    const SkinElementSPtr found = start->elementAt(x, y, passThrough, opened);
    return found == start ? SkinElementSPtr() : found;
}

void SkinEditor2::makeActive(const SkinElementSPtr &element)
{
    // The comparison keeps a repeated pick of the same element from setting it active again.
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (document && document->activeElement() != element)
        document->setActiveElement(element);
}

// ---- snapping ------------------------------------------------------------

QPoint SkinEditor2::snapPointToGrid(const QPoint &point, bool toggle) const
{
    const int g = gridSize;
    // Equal values mean no snapping: the switch off without Ctrl, or on with Ctrl. The test for 0
    // has to come before the modulo below, which would divide by zero.
    if (g == 0 || snapToGrid == toggle)
        return point;
    auto snap = [g](int v) {
        // Rounds to the nearest grid line, with a tie going down for positive values. With a grid
        // of 10, 14 and 15 become 10 and 16 becomes 20. A negative value has a negative remainder
        // and takes the first branch, so -7 becomes 0 and -17 becomes -10.
        const int r = v % g; // sign of v: negative values move toward zero
        return r <= g / 2 ? v - r : v - r + g;
    };
    return QPoint(snap(point.x()), snap(point.y()));
}

QPoint SkinEditor2::snapPointToGuides(const QPoint &point, bool toggle)
{
    // Cleared before the switch is tested, so marks from an earlier call vanish even when snapping
    // is off. The two centre marks are not reset here but by mouseMoveEvent() before each step and
    // by the release.
    guideHits.clear();
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || snapToGuides == toggle)
        return point;
    QPoint result = point;
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &e : walkStart(*document))
        queue.enqueue(e);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
        // Selected elements and their descendants are no targets, since they are what is being
        // dragged and would snap to themselves. Their children are queued before this test, so
        // skipping an element does not cut off its subtree.
        if (e == document->root || document->isSelected(e) || document->isAncestorSelected(e))
            continue;
        const double left = e->pixelX();
        const double top = e->pixelY();
        const double w = e->pixelWidth();
        const double h = e->pixelHeight();
        // Indices 0 to 2 are vertical lines compared with x, 3 to 5 horizontal lines compared with
        // y. The index is also what guideHits stores.
        const double lines[6] = {left, left + w * 0.5, left + w, top, top + h * 0.5, top + h};
        for (int i = 0; i < 6; ++i) {
            const int input = i < 3 ? point.x() : point.y();
            const double distance = std::abs(lines[i] - input);
            // A line is marked from under 20 pixels but pulls the point from under 10, so a guide
            // shows before it takes hold. One index is kept per element: if several of its lines
            // are near, the highest index stays.
            if (distance < 20)
                guideHits[e] = i;
            // Distances are measured from the original point, not from the result so far. Among
            // several lines in reach, the last one visited therefore decides, not the nearest: for
            // x = 100 with lines at 97 and then 106, the result is 106.
            if (distance < 10) {
                if (i < 3)
                    result.setX(int(std::trunc(lines[i])));
                else
                    result.setY(int(std::trunc(lines[i])));
            }
        }
    }
    // The skin's own centre lines count while no container is opened. They are tested last and so
    // override an element line on the same axis. For a skin 640 wide, x = 312 snaps to 320, while
    // x = 305 sets the mark without snapping.
    if (!document->containerOpened) {
        const int cx = document->width / 2;
        const int cy = document->height / 2;
        if (std::abs(point.x() - cx) < 20) {
            vCentreGuide = true;
            if (std::abs(point.x() - cx) < 10)
                result.setX(cx);
        }
        if (std::abs(point.y() - cy) < 20) {
            hCentreGuide = true;
            if (std::abs(point.y() - cy) < 10)
                result.setY(cy);
        }
    }
    return result;
}

// Guides win over the grid; the grid is not applied on top of a guide snap.
QPoint SkinEditor2::snapBoth(const QPoint &point, bool toggle)
{
    // The same toggle goes to both kinds of snapping, so Ctrl inverts each switch separately: with
    // guides on and the grid off, holding it turns guides off and the grid on.
    const QPoint guided = snapPointToGuides(point, toggle);
    if (guided != point)
        return guided;
    return snapPointToGrid(point, toggle);
}

// ---- press, move, release ------------------------------------------------

void SkinEditor2::mousePressEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    buttonDown = true;
    // Panning comes before every tool and leaves pressPoint and the band alone. It measures in
    // global coordinates because the canvas itself shifts under the pointer while it is panned.
    if (spaceHeld) {
        panning = true;
        lastGlobalPos = event->globalPosition().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    // Every later step of the gesture measures its distance from this point, in skin pixels, so
    // the result does not depend on the zoom.
    pressPoint = mapToSkin(event->position().toPoint());
    bandRect = QRect();
    if (event->button() == Qt::RightButton)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Select and all drawn tools begin with an empty band. For the select tool this is
    // provisional: grabbing a handle or an unlocked element below turns bandActive off again.
    if (currentTool == ToolSelect || !isPlacedTool(currentTool)) {
        bandRect = QRect(snapPointToGrid(pressPoint, false), QSize(0, 0));
        bandActive = true;
    }
    if (currentTool != ToolSelect)
        return;

    const SkinElementSPtr active = document->activeElement();
    // Handles are tested before picking, because they lie on or outside the element's edge, where
    // another element could otherwise take the press. The deltas are zeroed first so that a
    // release without any movement makes no resize call.
    if (resizable(active)) {
        for (int &v : resizeDelta)
            v = 0;
        const int handle = handleAt(pressPoint);
        if (handle >= 0) {
            resizing = true;
            resizeHandle = handle;
            startResize(*document);
            return;
        }
    }

    // A permeable active element keeps the press when it is under it, so
    // it can be dragged although its children lie on top.
    const SkinElementSPtr opened = document->containerOpened ? document->openedContainer() : SkinElementSPtr();
    const bool passThrough =
        !(active && active->permeable && active->hitTest(pressPoint.x(), pressPoint.y(), true, opened));
    const SkinElementSPtr picked = elementAt(pressPoint.x(), pressPoint.y(), passThrough);
    // The band set up above stays active here. Ctrl over an element also ends up here, so that a
    // drag adds to the selection and a plain Ctrl-click is settled by click() on release.
    if (!picked || locked(picked) || ctrl)
        return; // a rubber band
    moving = true;
    bandActive = false;
    // Pressing an element that is selected, or lies inside a selected one, keeps the selection so
    // that the whole group can be dragged. Any other element replaces it at once. pressedElement
    // remembers that this press selected it, so that a release with Ctrl held does not take it out
    // again.
    if (!document->isSelected(picked) && !document->isAncestorSelected(picked)) {
        document->selectedElements.clear();
        makeActive(picked);
        document->addToSelection(picked);
        pressedElement = picked;
    }
    // The raw positions are what takeBackMove() writes back. The selection has to be final before
    // they are recorded, since elements without an entry are not moved.
    moveOffsets.clear();
    startGeometry.clear();
    for (const SkinElementSPtr &e : document->selectedElements) {
        moveOffsets[e] = QPoint(0, 0);
        startGeometry[e] = StartGeometry{e->rawX(), e->rawY(), 0, 0};
    }
}

void SkinEditor2::mouseMoveEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // The difference runs from the new position to the old one, and the reference then advances,
    // so each signal carries one step and not the whole distance.
    if (panning) {
        const QPoint g = event->globalPosition().toPoint();
        emit signalRequestMoveCanvas(lastGlobalPos.x() - g.x(), lastGlobalPos.y() - g.y());
        lastGlobalPos = g;
        return;
    }
    // Snapping can set these marks but never clears them, so without this reset a centre line
    // would stay visible after the pointer has left it.
    hCentreGuide = false;
    vCentreGuide = false;
    const QPoint point = mapToSkin(event->position().toPoint());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (bandActive) {
        updateBand(point, ctrl);
        update();
    } else if (moving && document->activeElement()) {
        liveMove(*document, point, ctrl, shift);
        update();
    } else if (resizing) {
        liveResize(*document, point, event->modifiers());
        update();
    } else if (!moving) {
        // The cursor is chosen when no band, move or resize is running, so it does not change in
        // the middle of a drag.
        hoverCursor(point);
    }
}

void SkinEditor2::mouseReleaseEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    if (panning) {
        panning = false;
        setCursor(spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint point = mapToSkin(event->position().toPoint());
    // Compared in skin pixels: at a high zoom, a pointer shift that stays within one skin pixel
    // still counts as a click.
    const bool moved = point != pressPoint;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    bandActive = false;
    buttonDown = false;
    if (event->button() == Qt::RightButton)
        return;
    // Swallows the release that follows a double click, which would otherwise be taken as a click
    // and change the selection just after a container was opened.
    if (skipNextRelease) {
        skipNextRelease = false;
        return;
    }
    // The order matters: a completed move or resize comes before the band test, and an empty band
    // without movement is what remains as a click.
    if (currentTool == ToolSelect) {
        if (moving && moved) {
            finishMove(*document, point, ctrl, shift);
        } else if (resizing) {
            finishResize(*document);
        } else if (bandRect.width() > 0 || bandRect.height() > 0) {
            // The band selected while it was dragged.
        } else {
            // A move that came back to its press point leaves nothing behind.
            if (moving)
                takeBackMove(*document);
            click(*document, point, ctrl);
        }
        pressedElement.clear();
        // Sent after every gesture of the select tool, even one that left the selection as it was.
        emit signalSelectionChanged();
    } else {
        create(*document, point, ctrl);
    }
    update();
    setCursor(Qt::ArrowCursor);
    moving = false;
    resizing = false;
    hCentreGuide = false;
    vCentreGuide = false;
    guideHits.clear();
}

void SkinEditor2::mouseDoubleClickEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || currentTool != ToolSelect || event->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press, followed by one more release. Clearing
    // both states keeps that release from finishing a move or a resize.
    moving = false;
    resizing = false;
    skipNextRelease = true;
    const QPoint point = mapToSkin(event->position().toPoint());
    const SkinElementSPtr e = elementAt(point.x(), point.y(), true);
    if (!e)
        return;
    const int kind = e->kind();
    if (kind == SkinKind::Text) {
        emit signalEditSkinElementText();
        // The release then selects the text element like a click.
        skipNextRelease = false;
        update();
    } else if (kind == SkinKind::Scrollarea || kind == SkinKind::Cloner) {
        // The selection is emptied and announced before the container opens, so elements outside
        // the container are not left selected while work goes on inside it.
        document->deselectAll();
        emit signalSelectionChanged();
        document->setOpenedContainer(e);
    }
}

// ---- selection -----------------------------------------------------------

void SkinEditor2::updateBand(const QPoint &point, bool ctrl)
{
    // The corners are sorted so that a drag up or to the left also gives a proper rectangle. A
    // QRect built from two corners includes both of them: from x = 10 to x = 20 the width is 11.
    const QPoint low(qMin(pressPoint.x(), point.x()), qMin(pressPoint.y(), point.y()));
    const QPoint high(qMax(pressPoint.x(), point.x()), qMax(pressPoint.y(), point.y()));
    bandRect = QRect(snapPointToGrid(low, ctrl), snapPointToGrid(high, ctrl));
    if (!bandSelects(currentTool))
        return;
    if (const SkinModel2SPtr document = m_document.toStrongRef())
        selectFromBand(*document, ctrl);
}

void SkinEditor2::selectFromBand(SkinModel2 &document, bool ctrl)
{
    // Without Ctrl the selection is rebuilt on every mouse move, so elements the band has left
    // drop out again. With Ctrl the existing selection stays and the band adds to it.
    if (!ctrl)
        document.selectedElements.clear();
    const SkinElementSPtr opened = document.containerOpened ? document.openedContainer() : SkinElementSPtr();
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &e : walkStart(document))
        queue.enqueue(e);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
        // Hidden and locked elements are out of reach, whether the flag is their own or an
        // ancestor's. The test for selected elements prevents duplicates when Ctrl keeps the old
        // list.
        if (e == document.root || document.isSelected(e) || e->guiHide || hiddenUpwards(e) || locked(e))
            continue;
        const SkinElementSPtr parent = e->parentElement();
        // Content of a closed scroll area is out of the band's reach.
        if (parent && parent->kind() == SkinKind::Scrollarea && parent != opened)
            continue;
        if (!e->intersects(bandRect))
            continue;
        // The walk is breadth first, so the element that becomes active here is the first match on
        // the outermost level.
        if (!document.activeElement())
            document.setActiveElement(e);
        document.selectedElements.append(e);
    }
    // This runs for each mouse move of the band; comparing with the previous list limits the
    // document's signal to moves that really changed the selection.
    if (document.selectedElements != lastSelection) {
        document.updateContentBounds();
        emit document.changed();
    }
    lastSelection = document.selectedElements;
    // The active element must belong to the selection. One that the band no longer covers is
    // dropped after the list is complete.
    if (!document.selectedElements.contains(document.activeElement()) && document.activeElement())
        document.setActiveElement(SkinElementSPtr());
}

void SkinEditor2::click(SkinModel2 &document, const QPoint &point, bool ctrl)
{
    const SkinElementSPtr e = elementAt(point.x(), point.y(), true);
    // Tests ancestors only, so an element with its own lock can be selected by a click although
    // mousePressEvent() refuses to drag it. Empty canvas, or a child of a locked parent, clears
    // the selection and the selected sound.
    if (!e || lockedUpwards(e)) {
        document.deselectAll();
        document.selectedSound = nullptr;
        emit document.changed();
        return;
    }
    // Ctrl toggles a single element and leaves the rest selected. The first one added to an empty
    // selection becomes active; if the active one is removed, the first remaining element takes
    // over, or none.
    if (ctrl) {
        if (!document.isSelected(e)) {
            if (document.selectedElements.isEmpty())
                makeActive(e);
            document.addToSelection(e);
        } else if (e != pressedElement) {
            document.removeFromSelection(e);
            if (document.activeElement() == e)
                document.setActiveElement(document.selectedElements.isEmpty() ? SkinElementSPtr()
                                                                               : document.selectedElements.first());
        }
        return;
    }
    // A plain click also reduces a group to the clicked element. The press had kept the group in
    // case a drag followed.
    document.selectedElements.clear();
    makeActive(e);
    document.addToSelection(e);
}

// ---- moving --------------------------------------------------------------

void SkinEditor2::takeBackMove(SkinModel2 &document)
{
    // Writes the recorded raw positions back, so a fraction or rounding from the live feedback
    // leaves no trace. Elements below a selected ancestor are skipped because liveMove() did not
    // move them itself.
    for (const SkinElementSPtr &e : document.selectedElements) {
        if (document.isAncestorSelected(e))
            continue;
        const auto it = startGeometry.constFind(e);
        if (it == startGeometry.cend())
            continue;
        e->setRawX(float(it->x));
        e->setRawY(float(it->y));
        moveOffsets[e] = QPoint(0, 0);
    }
}

void SkinEditor2::liveMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift)
{
    // Each step starts again from the original positions, so offsets do not add up, and pixelX()
    // and pixelY() below return the start and not the last feedback position.
    takeBackMove(document);
    const SkinElementSPtr active = document.activeElement();
    int dx = point.x() - pressPoint.x();
    int dy = point.y() - pressPoint.y();
    // Shift keeps the axis with the larger distance; when both are equal, the vertical one stays.
    if (shift) {
        if (std::abs(dx) > std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    // The active element's top-left corner is what snaps, not the pointer. With the element at 40,
    // a drag of 13 and a grid of 10, the target 53 snaps to 50 and the offset is 10.
    const QPoint target(int(std::trunc(active->pixelX() + float(dx))), int(std::trunc(active->pixelY() + float(dy))));
    const QPoint snapped = snapBoth(target, ctrl);
    const QPoint offset(int(std::trunc(float(snapped.x()) - active->pixelX())),
                        int(std::trunc(float(snapped.y()) - active->pixelY())));
    // All selected elements get the active one's offset, which keeps their distances to each
    // other. Those inside a selected ancestor are left to that ancestor.
    for (const SkinElementSPtr &e : document.selectedElements) {
        if (document.isAncestorSelected(e) || !startGeometry.contains(e))
            continue;
        e->moveX(float(offset.x()));
        e->moveY(float(offset.y()));
        moveOffsets[e] = offset;
    }
}

void SkinEditor2::finishMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift)
{
    // The feedback has to be undone before the offset is computed and handed to the controller, or
    // the distance already shown would be counted a second time.
    takeBackMove(document);
    const SkinElementSPtr active = document.activeElement();
    if (!active)
        return;
    const int dx = point.x() - pressPoint.x();
    const int dy = point.y() - pressPoint.y();
    const QPoint target(int(std::trunc(active->pixelX() + float(dx))), int(std::trunc(active->pixelY() + float(dy))));
    const QPoint snapped = snapBoth(target, ctrl);
    int mx = int(std::trunc(float(snapped.x()) - active->pixelX()));
    int my = int(std::trunc(float(snapped.y()) - active->pixelY()));
    // Here the axis is chosen from the snapped offset, and an equal distance again keeps the
    // vertical one.
    if (shift) {
        if (std::abs(mx) > std::abs(my))
            my = 0;
        else
            mx = 0;
    }
    if (const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef())
        controller->slotMoveSelectedElements(mx, my);
}

// ---- drawing -------------------------------------------------------------

void SkinEditor2::create(SkinModel2 &document, const QPoint &point, bool ctrl)
{
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    // New elements go into the opened container; otherwise the parent passed on is null.
    const SkinElementSPtr parent = document.containerOpened ? document.openedContainer() : SkinElementSPtr();
    if (isPlacedTool(currentTool)) {
        // A placed tool uses the release point, so the spot can still be corrected while the
        // button is held.
        const QPoint p = snapPointToGrid(point, ctrl);
        if (controller)
            controller->slotCreateElement(currentTool, p.x(), p.y(), 0, 0, parent);
    } else {
        // Both sides must be under 5, so a long thin drag keeps its drawn size. The offsets are
        // one less than the size because a QRect includes its far corner: before snapping, 249 and
        // 14 give 250 by 15, 159 and 89 give 160 by 90, 99 and 19 give 100 by 20.
        if (bandRect.width() < 5 && bandRect.height() < 5) {
            // A click (or a tiny drag) gets the kind's default size.
            const QPoint extra = currentTool == ToolSeekbar ? QPoint(249, 14)
                               : currentTool == ToolVideo   ? QPoint(159, 89)
                                                            : QPoint(99, 19);
            bandRect.setBottomRight(snapPointToGrid(bandRect.topLeft() + extra, ctrl));
        }
        if (controller)
            controller->slotCreateElement(currentTool, bandRect.left(), bandRect.top(), bandRect.width(),
                                          bandRect.height(), parent);
    }
    emit signalResetTool();
}

// ---- resizing ------------------------------------------------------------

bool SkinEditor2::resizable(const SkinElementSPtr &element) const
{
    // The cast decides by class whether the element has a width and height to edit; a lock on it
    // or on an ancestor takes the handles away.
    return element && dynamic_cast<SkinElementResizable *>(element.data()) && !locked(element);
}

// Handles lie on the edge and less than 10 skin pixels outside it, borders included. For a
// borderless element at (20, 30) sized 100 by 50, the point (125, 85) gives handle 7 and (125, 50)
// gives 4, while (130, 50) is exactly 10 away and gives -1.
int SkinEditor2::handleAt(const QPoint &point) const
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return -1;
    const SkinElementSPtr a = document->activeElement();
    if (!resizable(a))
        return -1;
    const double x = point.x();
    const double y = point.y();
    const double left = a->pixelX();
    const double top = a->pixelY();
    const double right = left + a->pixelWidth() + a->borderLeftRight();
    const double bottom = top + a->pixelHeight() + a->borderTopBottom();
    // The interior belongs to moving, so even a very small element can still be dragged.
    if (left < x && x < right && top < y && y < bottom)
        return -1;
    const bool nearLeft = std::abs(left - x) < 10;
    const bool nearRight = std::abs(right - x) < 10;
    const bool nearTop = std::abs(top - y) < 10;
    const bool nearBottom = std::abs(bottom - y) < 10;
    const bool insideY = top < y && y < bottom;
    const bool insideX = left < x && x < right;
    int handle = -1;
    // Corners come before edges because their areas overlap: a point on the top edge close to the
    // left corner would also match the edge.
    if (nearLeft && nearTop)
        handle = 0;
    else if (nearRight && nearTop)
        handle = 2;
    else if (nearLeft && nearBottom)
        handle = 5;
    else if (nearRight && nearBottom)
        handle = 7;
    else if (nearLeft && insideY)
        handle = 3;
    else if (nearRight && insideY)
        handle = 4;
    else if (nearTop && insideX)
        handle = 1;
    else if (nearBottom && insideX)
        handle = 6;
    if (handle < 0)
        return -1;
    // A handle clipped away by an enclosing scroll area is not there.
    const SkinElementSPtr opened = document->openedContainer();
    for (SkinElementSPtr p = a->parentElement(); p && p != document->root && p != opened; p = p->parentElement()) {
        if (p->kind() == SkinKind::Scrollarea && !p->selectionRect(false).contains(point))
            return -1;
    }
    return handle;
}

void SkinEditor2::startResize(SkinModel2 &document)
{
    // The press had started a band before it found the handle, and mouseMoveEvent() tests the band
    // first, so leaving it on would block the resize.
    bandActive = false;
    startRects.clear();
    startGeometry.clear();
    for (const SkinElementSPtr &e : document.selectedElements) {
        // Two records per element: whole pixel rectangles as the base for every live step, and the
        // exact raw values, which truncation would have altered, for restoreResize().
        startRects[e] = QRectF(std::trunc(e->pixelX()), std::trunc(e->pixelY()), std::trunc(e->pixelWidth()),
                               std::trunc(e->pixelHeight()));
        StartGeometry g{e->rawX(), e->rawY(), 0, 0};
        if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
            g.width = sized->width;
            g.height = sized->height;
        }
        startGeometry[e] = g;
    }
}

void SkinEditor2::restoreResize(SkinModel2 &document)
{
    for (const SkinElementSPtr &e : document.selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        const auto it = startGeometry.constFind(e);
        // Only resizable elements are written back, since liveResize() leaves the others in the
        // selection untouched.
        if (!sized || it == startGeometry.cend())
            continue;
        sized->setWidth(it->width, true);
        sized->setHeight(it->height, true);
        e->setRawX(float(it->x));
        e->setRawY(float(it->y));
    }
}

void SkinEditor2::liveResize(SkinModel2 &document, const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    const SkinElementSPtr active = document.activeElement();
    const double dx = point.x() - pressPoint.x();
    const double dy = point.y() - pressPoint.y();
    const QRectF s = startRects.value(active);
    const double w = s.width();
    const double h = s.height();
    // A height of 0 would divide by zero; the ratio then falls back to 1.
    const double ratio = h != 0 ? w / h : 1;
    const int handle = resizeHandle;
    const bool corner = handle == 0 || handle == 2 || handle == 5 || handle == 7;
    // Proportions and squares apply to corner handles alone. Keeping the ratio wins over Alt, and
    // neither of the two modes snaps.
    const bool keepRatio = corner && ((modifiers & Qt::ShiftModifier) || document.aspectRatioLocked);
    const bool square = corner && !keepRatio && (modifiers & Qt::AltModifier);
    double hv = 0, vv = 0;
    if (keepRatio) {
        // The horizontal distance leads and the vertical one follows. For 200 by 100 the ratio is
        // 2, so 20 to the right at handle 7 gives 10 down and 220 by 110. At handles 2 and 5 the
        // sign flips because the two edges move in opposite directions.
        const double kx = std::trunc(dx);
        const double ky = std::trunc(dx / ratio);
        hv = kx;
        vv = (handle == 0 || handle == 7) ? ky : -ky;
    } else if (square) {
        // The height is made equal to the new width, whatever it was. For 200 by 100 and 10 to the
        // right at handle 7, vv is 10 - (100 - 200) = 110, giving 210 by 210.
        hv = dx;
        switch (handle) {
        case 0: vv = h - w + dx; break;
        case 2: vv = h - w - dx; break;
        case 5: vv = w - h - dx; break;
        default: vv = dx - (h - w); break;
        }
    } else {
        // The dragged corner or edge snaps; an edge passes 10000 for the
        // coordinate it leaves alone, so that no real line matches it.
        const double ex = leftEdgeMoves(handle) ? s.x() : s.x() + w;
        const double ey = topEdgeMoves(handle) ? s.y() : s.y() + h;
        const bool movesX = leftEdgeMoves(handle) || rightEdgeMoves(handle);
        const bool movesY = topEdgeMoves(handle) || bottomEdgeMoves(handle);
        const QPoint dragged(movesX ? int(std::trunc(ex + dx)) : 10000, movesY ? int(std::trunc(ey + dy)) : 10000);
        const QPoint snapped = snapBoth(dragged, modifiers & Qt::ControlModifier);
        hv = movesX ? snapped.x() - ex : 0;
        vv = movesY ? snapped.y() - ey : 0;
    }
    // No dragged edge comes closer than 10 pixels to the opposite one.
    const double vLimit = keepRatio ? h - 10 / ratio : h - 10;
    // For an element already narrower than 10 the limit changes sign and enlarges it: at a width
    // of 6 the left edge is pushed out by at least 4.
    if (leftEdgeMoves(handle))
        hv = qMin(hv, w - 10);
    if (rightEdgeMoves(handle))
        hv = qMax(hv, -(w - 10));
    if (topEdgeMoves(handle))
        vv = qMin(vv, vLimit);
    if (bottomEdgeMoves(handle))
        vv = qMax(vv, -vLimit);
    // The entries are the changes of x, y, width and height. Moving a left or top edge changes the
    // position and takes the same amount off the size, so the opposite edge stays put: 15 right
    // and 5 down at handle 0 gives 15, 5, -15, -5.
    double d[4] = {0, 0, 0, 0};
    if (leftEdgeMoves(handle)) {
        d[0] = hv;
        d[2] = -hv;
    } else if (rightEdgeMoves(handle)) {
        d[2] = hv;
    }
    if (topEdgeMoves(handle)) {
        d[1] = vv;
        d[3] = -vv;
    } else if (bottomEdgeMoves(handle)) {
        d[3] = vv;
    }
    // Truncation toward zero keeps opposite entries opposite: 7.9 and -7.9 become 7 and -7.
    // Rounding down would give 7 and -8 and shift the fixed edge by a pixel.
    for (int i = 0; i < 4; ++i)
        resizeDelta[i] = int(std::trunc(d[i]));

    for (const SkinElementSPtr &e : document.selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized || !startRects.contains(e))
            continue;
        // The deltas come from the active element but are added to each element's own starting
        // rectangle, so steps do not accumulate.
        const QRectF r = startRects.value(e);
        // Size first: the position of a right or bottom anchored element
        // depends on it.
        sized->setWidthPixels(int(qMax(r.width() + resizeDelta[2], 10.0)));
        sized->setHeightPixels(int(qMax(r.height() + resizeDelta[3], 10.0)));
        e->setCanvasX(float(std::trunc(r.x() + resizeDelta[0])));
        e->setCanvasY(float(std::trunc(r.y() + resizeDelta[1])));
    }
}

void SkinEditor2::finishResize(SkinModel2 &document)
{
    setCursor(Qt::ArrowCursor);
    restoreResize(document);
    // Testing the size is enough, because a position change always comes with an equal and
    // opposite size change.
    if (resizeDelta[2] == 0 && resizeDelta[3] == 0)
        return;
    if (const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef())
        controller->slotResizeSelectedElements(resizeDelta[0], resizeDelta[1], resizeDelta[2], resizeDelta[3]);
}

void SkinEditor2::hoverCursor(const QPoint &point)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    // Without a resizable active element, or with another tool, the cursor stays as it is.
    if (!document || currentTool != ToolSelect || !resizable(document->activeElement()))
        return;
    switch (handleAt(point)) {
    case 0:
    case 7: setCursor(Qt::SizeFDiagCursor); break;
    case 2:
    case 5: setCursor(Qt::SizeBDiagCursor); break;
    case 3:
    case 4: setCursor(Qt::SizeHorCursor); break;
    case 1:
    case 6: setCursor(Qt::SizeVerCursor); break;
    default: setCursor(spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor); break;
    }
}

// ---- keys ----------------------------------------------------------------

void SkinEditor2::keyPressEvent(QKeyEvent *event)
{
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    // Arrow keys move by one pixel, or ten with Shift, and go straight to the controller without
    // grid or guide snapping.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    auto move = [&](int dx, int dy) {
        if (controller)
            controller->slotMoveSelectedElements(dx, dy);
    };
    switch (event->key()) {
    case Qt::Key_Space:
        spaceHeld = true;
        // During a pan the closed hand stays, also when a held space bar repeats.
        if (!panning)
            setCursor(Qt::OpenHandCursor);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (controller)
            controller->slotDeleteSelectedElements();
        break;
    case Qt::Key_Left: move(-step, 0); break;
    case Qt::Key_Right: move(step, 0); break;
    case Qt::Key_Up: move(0, -step); break;
    case Qt::Key_Down: move(0, step); break;
    default: break;
    }
    // On to the scroll area, which scrolls when nothing is selected.
    event->ignore();
}

void SkinEditor2::keyReleaseEvent(QKeyEvent *event)
{
    // A held key can produce repeated releases; taking them as real would end the pan mode while
    // the space bar is still down.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        spaceHeld = false;
        // A pan keeps its closed hand until the mouse button is released.
        if (!panning)
            setCursor(Qt::ArrowCursor);
    }
    event->ignore();
}

// ---- context menu --------------------------------------------------------

QMenu *SkinEditor2::buildContextMenu()
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || document->selectedElements.isEmpty() || !m_window)
        return nullptr;
    // The window's own actions, so their enabled states apply here too;
    // gathered before this menu adds its own submenus of the same titles.
    const QList<QAction *> actions = m_window->findChildren<QAction *>();
    const QList<QMenu *> menus = m_window->findChildren<QMenu *>();
    // Matched by exact translated text, so the titles used below must equal those in the window.
    // Actions that open a submenu are passed over, and a title that is not found leaves its entry
    // out of the menu.
    auto action = [&](const QString &text) -> QAction * {
        for (QAction *a : actions) {
            if (a->text() == text && !a->menu() && !a->isSeparator())
                return a;
        }
        return nullptr;
    };
    auto windowMenu = [&](const QStringList &titles) -> QMenu * {
        for (QMenu *m : menus) {
            if (titles.contains(m->title()))
                return m;
        }
        return nullptr;
    };
    const int n = int(document->selectedElements.size());
    // The canvas is the parent as a fallback; showContextMenu() deletes the menu itself as soon as
    // it closes.
    auto *menu = new QMenu(this);
    auto add = [&](const QString &text) {
        if (QAction *a = action(text))
            menu->addAction(a);
    };
    add(tr("Cut"));
    add(tr("Copy"));
    menu->addSeparator();
    add(tr("Lock in Canvas"));
    add(tr("Hide in Canvas"));
    menu->addSeparator();
    add(tr("Reveal in Tree"));
    add(tr("Reveal in Canvas"));
    menu->addSeparator();
    // The submenu is new but shares the source menu's actions. If no source menu is found it stays
    // empty, and the enabled state set here concerns the submenu, not the shared actions.
    auto sub = [&](const QString &title, const QStringList &sourceTitles, bool enabled) {
        QMenu *m = menu->addMenu(title);
        if (QMenu *source = windowMenu(sourceTitles))
            m->addActions(source->actions());
        m->setEnabled(enabled);
        return m;
    };
    // Aligning and matching sizes need a second element to refer to; distributing needs at least
    // one between two others.
    sub(tr("Align Elements"), {tr("Align Elements")}, n >= 2);
    sub(tr("Distribute Elements"), {tr("Distribute Elements")}, n >= 3);
    // The shown title follows the number selected, while the window's menu may carry either form,
    // so both are accepted when looking it up.
    sub(n == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"),
        {tr("Center Element in Canvas"), tr("Center Elements in Canvas")}, true);
    sub(tr("Match Size of Elements"), {tr("Match Size of Elements")}, n >= 2);
    menu->addSeparator();
    add(tr("Create Component from Selection"));
    return menu;
}

void SkinEditor2::showContextMenu(const QPoint &position)
{
    QMenu *menu = buildContextMenu();
    if (!menu)
        return;
    // exec() returns after the menu has closed, so the menu can be deleted directly afterwards.
    // The position is in widget coordinates and has to be mapped to the screen first.
    menu->exec(mapToGlobal(position));
    delete menu;
}
