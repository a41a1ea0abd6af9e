/*
 * Turns mouse and key events on the canvas into selection changes, moves, resizes, new elements
 * and scrolling. A press decides which gesture begins, mouse moves preview it on the document
 * itself, and the release puts moved or resized elements back and hands the resulting change to
 * the controller. The steps share the press point, the band rectangle and the geometry recorded at
 * the press, so previews are reckoned from the start and do not add up. Positions are skin pixels,
 * except in a pan, which uses global ones. Document and controller are asked for anew in each
 * step, since either may be gone.
 */
#include "skincanvasgestures.h"

#include "skincanvasrules.h"
#include "skineditor2.h"

#include "fhskincontroller.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQueue>

#include <cmath>

namespace {

// Placed tools create at a point; all others are drawn as a rectangle.
bool isPlacedTool(SkinEditorTools::ElementTool tool)
{
    // The select tool lands in the default too, so a false result does not by itself mean that the
    // tool draws an element.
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
    // Any other drawn tool, the seek bar for instance, uses the band only as the new element's
    // rectangle and leaves the selection alone while it is dragged.
    return tool == SkinEditorTools::ToolSelect || tool == SkinEditorTools::ToolContainer
        || tool == SkinEditorTools::ToolScrollarea || tool == SkinEditorTools::ToolTimer
        || tool == SkinEditorTools::ToolCloner;
}

// Handles are numbered row by row: 0, 1, 2 along the top from left to right, 3 and 4 at the left
// and right side, 5, 6, 7 along the bottom. A corner moves two edges, so handle 5 answers true for
// left and bottom.
bool leftEdgeMoves(int handle) { return handle == 0 || handle == 3 || handle == 5; }
bool rightEdgeMoves(int handle) { return handle == 2 || handle == 4 || handle == 7; }
bool topEdgeMoves(int handle) { return handle == 0 || handle == 1 || handle == 2; }
bool bottomEdgeMoves(int handle) { return handle == 5 || handle == 6 || handle == 7; }

} // namespace

// ---- press, move, release ------------------------------------------------

void SkinCanvasGestures::press(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    if (!document)
        return;
    buttonDown = true;
    // Space turns a press of whichever button into a pan, for all tools, and leaves band and
    // selection untouched. The global position is kept because the canvas itself shifts under the
    // pointer while it scrolls, which would falsify distances taken in widget coordinates.
    if (spaceHeld) {
        panning = true;
        lastGlobalPos = event->globalPosition().toPoint();
        m_canvas.setCursor(Qt::ClosedHandCursor);
        return;
    }
    pressPoint = m_canvas.mapToSkin(event->position().toPoint());
    m_bandRect = QRect();
    if (event->button() == Qt::RightButton)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_canvas.currentTool == SkinEditorTools::ToolSelect || !isPlacedTool(m_canvas.currentTool)) {
        // The band starts 0 by 0. release() relies on that: updateBand() makes a band of at least
        // 1 by 1, so an empty one means that it was not dragged.
        m_bandRect = QRect(m_canvas.snapPointToGrid(pressPoint, false), QSize(0, 0));
        m_bandActive = true;
    }
    // Drawing tools need nothing more at the press; release() makes the element from the band or
    // the release point.
    if (m_canvas.currentTool != SkinEditorTools::ToolSelect)
        return;

    const SkinElementSPtr active = document->activeElement();
    // Handles are tried before picking. They lie on or just outside the active element's edge,
    // where another element may be, and that one must not take the press.
    if (m_canvas.resizable(active)) {
        // Old deltas are dropped, so a press and release on a handle without a move leaves
        // finishResize() with zeros and causes no controller call.
        for (int &v : resizeDelta)
            v = 0;
        const int handle = m_canvas.handleAt(pressPoint);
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
    const SkinElementSPtr picked = m_canvas.elementAt(pressPoint.x(), pressPoint.y(), passThrough);
    // Empty ground, a locked element or Ctrl leaves the band active. With Ctrl the selection is
    // then changed by the band or, without a drag, by click().
    if (!picked || SkinCanvasRules::locked(picked) || ctrl)
        return; // a rubber band
    moving = true;
    m_bandActive = false;
    // Pressing an element that is selected, or lies inside a selected one, keeps the selection, so
    // that a group can be dragged as a whole. Otherwise the picked element replaces it, and
    // pressedElement remembers that this press did the selecting, which click() needs to know.
    if (!document->isSelected(picked) && !document->isAncestorSelected(picked)) {
        document->selectedElements.clear();
        m_seam.makeActive(picked);
        document->addToSelection(picked);
        pressedElement = picked;
    }
    moveOffsets.clear();
    startGeometry.clear();
    // Recorded once the selection is settled, because liveMove() skips elements without an entry.
    // takeBackMove() reads only the position, so width and height stay 0.
    for (const SkinElementSPtr &e : document->selectedElements) {
        moveOffsets[e] = QPoint(0, 0);
        startGeometry[e] = StartGeometry{e->rawX(), e->rawY(), 0, 0};
    }
}

void SkinCanvasGestures::move(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    if (!document)
        return;
    if (panning) {
        const QPoint g = event->globalPosition().toPoint();
        // Last position minus the new one: dragging 5 pixels to the right asks for -5. The stored
        // position then follows, so each event reports only its own step.
        emit m_canvas.signalRequestMoveCanvas(lastGlobalPos.x() - g.x(), lastGlobalPos.y() - g.y());
        lastGlobalPos = g;
        return;
    }
    // Snapping only switches centre marks on, so those of the previous mouse move are switched off
    // before this one snaps.
    m_seam.clearCentreGuides();
    const QPoint point = m_canvas.mapToSkin(event->position().toPoint());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The band is asked first, so a gesture that takes over from it has to end it. liveMove() uses
    // the active element unchecked, hence the test for one here.
    if (m_bandActive) {
        updateBand(point, ctrl);
        m_canvas.update();
    } else if (moving && document->activeElement()) {
        liveMove(*document, point, ctrl, shift);
        m_canvas.update();
    } else if (resizing) {
        liveResize(*document, point, event->modifiers());
        m_canvas.update();
    } else if (!moving) {
        hoverCursor(point);
    }
}

void SkinCanvasGestures::release(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    if (!document)
        return;
    // A pan ends before the click and create handling. If Space was let go meanwhile the arrow
    // comes back, otherwise the open hand.
    if (panning) {
        panning = false;
        m_canvas.setCursor(spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint point = m_canvas.mapToSkin(event->position().toPoint());
    const bool moved = point != pressPoint;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_bandActive = false;
    buttonDown = false;
    if (event->button() == Qt::RightButton)
        return;
    // Qt sends a release after a double click as well. Treated as a click, it could select
    // something again right after doubleClick() emptied the selection to open a container.
    if (skipNextRelease) {
        skipNextRelease = false;
        return;
    }
    if (m_canvas.currentTool == SkinEditorTools::ToolSelect) {
        // The order decides. A move that ended away from its press point goes to the controller, a
        // resize is finished wherever the pointer is, and a press that led to neither of these nor
        // to a band counts as a click.
        if (moving && moved) {
            finishMove(*document, point, ctrl, shift);
        } else if (resizing) {
            finishResize(*document);
        } else if (m_bandRect.width() > 0 || m_bandRect.height() > 0) {
            // The band selected while it was dragged.
        } else {
            // A move that came back to its press point leaves nothing behind.
            if (moving)
                takeBackMove(*document);
            click(*document, point, ctrl);
        }
        pressedElement.clear();
        emit m_canvas.signalSelectionChanged();
    } else {
        create(*document, point, ctrl);
    }
    m_canvas.update();
    m_canvas.setCursor(Qt::ArrowCursor);
    moving = false;
    resizing = false;
    // Cleared after the gesture is finished, because finishMove() snaps once more and sets marks
    // again. The update() above only schedules a repaint, so those marks are not drawn.
    m_seam.clearCentreGuides();
    m_seam.clearGuideHits();
}

void SkinCanvasGestures::doubleClick(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    if (!document || m_canvas.currentTool != SkinEditorTools::ToolSelect || event->button() != Qt::LeftButton)
        return;
    // The second press of a double click arrives here and not in press(), so the gesture flags are
    // put down by hand.
    moving = false;
    resizing = false;
    skipNextRelease = true;
    const QPoint point = m_canvas.mapToSkin(event->position().toPoint());
    const SkinElementSPtr e = m_canvas.elementAt(point.x(), point.y(), true);
    if (!e)
        return;
    const int kind = e->kind();
    if (kind == SkinKind::Text) {
        emit m_canvas.signalEditSkinElementText();
        // The release then selects the text element like a click.
        skipNextRelease = false;
        m_canvas.update();
    } else if (kind == SkinKind::Scrollarea || kind == SkinKind::Cloner) {
        // The outer selection is emptied and announced before the container opens, since from then
        // on picking and bands work on the container's content.
        document->deselectAll();
        emit m_canvas.signalSelectionChanged();
        document->setOpenedContainer(e);
    }
}

// ---- selection -----------------------------------------------------------

void SkinCanvasGestures::updateBand(const QPoint &point, bool ctrl)
{
    // Sorting the corners lets the band be dragged in every direction. Without snapping, a press
    // at (50,60) and a pointer at (20,90) give the corners (20,60) and (50,90), a band of 31 by
    // 31, as QRect counts both corners in.
    const QPoint low(qMin(pressPoint.x(), point.x()), qMin(pressPoint.y(), point.y()));
    const QPoint high(qMax(pressPoint.x(), point.x()), qMax(pressPoint.y(), point.y()));
    m_bandRect = QRect(m_canvas.snapPointToGrid(low, ctrl), m_canvas.snapPointToGrid(high, ctrl));
    if (!bandSelects(m_canvas.currentTool))
        return;
    if (const SkinModel2SPtr document = m_seam.document())
        selectFromBand(*document, ctrl);
}

void SkinCanvasGestures::selectFromBand(SkinModel2 &document, bool ctrl)
{
    // Without Ctrl the selection is built afresh on each mouse move, so elements drop out again
    // when the band shrinks. With Ctrl it only grows, and the isSelected() test below keeps out
    // duplicates.
    if (!ctrl)
        document.selectedElements.clear();
    const SkinElementSPtr opened = document.containerOpened ? document.openedContainer() : SkinElementSPtr();
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &e : SkinCanvasRules::walkStart(document))
        queue.enqueue(e);
    // Breadth first, with the children queued before their parent is judged: the root cannot be
    // selected by the band, yet the elements to test hang below it.
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
        if (e == document.root || document.isSelected(e) || e->guiHide || SkinCanvasRules::hiddenUpwards(e)
            || SkinCanvasRules::locked(e))
            continue;
        const SkinElementSPtr parent = e->parentElement();
        // Content of a closed scroll area is out of the band's reach.
        if (parent && parent->kind() == SkinKind::Scrollarea && parent != opened)
            continue;
        if (!e->intersects(m_bandRect))
            continue;
        // The first element the band catches becomes the active one if there is none.
        if (!document.activeElement())
            document.setActiveElement(e);
        document.selectedElements.append(e);
    }
    // This runs on each move of the band, so bounds are updated and changed() is emitted only when
    // the selection differs from the last one. Order counts in the comparison.
    if (document.selectedElements != lastSelection) {
        document.updateContentBounds();
        emit document.changed();
    }
    lastSelection = document.selectedElements;
    // An active element that is no longer selected is given up, because handles and moves work
    // from the active element.
    if (!document.selectedElements.contains(document.activeElement()) && document.activeElement())
        document.setActiveElement(SkinElementSPtr());
}

void SkinCanvasGestures::click(SkinModel2 &document, const QPoint &point, bool ctrl)
{
    const SkinElementSPtr e = m_canvas.elementAt(point.x(), point.y(), true);
    // Only locks of ancestors count here: an element that is locked itself can still be selected
    // by a click, although press() starts no drag on it. A click on nothing, or inside a locked
    // parent, empties the selection.
    if (!e || SkinCanvasRules::lockedUpwards(e)) {
        document.deselectAll();
        document.selectedSound = nullptr;
        emit document.changed();
        return;
    }
    if (ctrl) {
        if (!document.isSelected(e)) {
            // A Ctrl click changes the active element only if nothing was selected before.
            if (document.selectedElements.isEmpty())
                m_seam.makeActive(e);
            document.addToSelection(e);
        } else if (e != pressedElement) {
            // An element selected by this very press is not removed: if Ctrl went down only before
            // the release, it would vanish from the selection at once. When the active element is
            // removed, the first one remaining takes over.
            document.removeFromSelection(e);
            if (document.activeElement() == e)
                document.setActiveElement(document.selectedElements.isEmpty() ? SkinElementSPtr()
                                                                               : document.selectedElements.first());
        }
        return;
    }
    document.selectedElements.clear();
    m_seam.makeActive(e);
    document.addToSelection(e);
}

// ---- moving --------------------------------------------------------------

void SkinCanvasGestures::takeBackMove(SkinModel2 &document)
{
    for (const SkinElementSPtr &e : document.selectedElements) {
        // Elements inside a selected one travel with that ancestor and were not moved themselves.
        // For the others the raw values are written back, not an offset subtracted, so no rounding
        // error remains.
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

void SkinCanvasGestures::liveMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift)
{
    // Going back to the start first makes the offset the whole way from the press. Example with a
    // grid of 8 and no guide near: pressed at (100,100), pointer at (130,90), active element at
    // (40,50). The target (70,40) snaps to (72,40), so the offset is (32,-10).
    takeBackMove(document);
    const SkinElementSPtr active = document.activeElement();
    int dx = point.x() - pressPoint.x();
    int dy = point.y() - pressPoint.y();
    // Shift keeps the longer axis; on a tie the vertical one stays.
    if (shift) {
        if (std::abs(dx) > std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    // What snaps is the top-left corner of the active element, not the pointer. The other elements
    // get the same offset, so the distances between them stay.
    const QPoint target(int(std::trunc(active->pixelX() + float(dx))), int(std::trunc(active->pixelY() + float(dy))));
    const QPoint snapped = m_seam.snapBoth(target, ctrl);
    const QPoint offset(int(std::trunc(float(snapped.x()) - active->pixelX())),
                        int(std::trunc(float(snapped.y()) - active->pixelY())));
    for (const SkinElementSPtr &e : document.selectedElements) {
        if (document.isAncestorSelected(e) || !startGeometry.contains(e))
            continue;
        e->moveX(float(offset.x()));
        e->moveY(float(offset.y()));
        moveOffsets[e] = offset;
    }
}

void SkinCanvasGestures::finishMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift)
{
    // The preview has to be undone before the target is worked out, because that is measured from
    // the active element's start position. It also gives the controller the document as it was at
    // the press.
    takeBackMove(document);
    const SkinElementSPtr active = document.activeElement();
    if (!active)
        return;
    const int dx = point.x() - pressPoint.x();
    const int dy = point.y() - pressPoint.y();
    const QPoint target(int(std::trunc(active->pixelX() + float(dx))), int(std::trunc(active->pixelY() + float(dy))));
    const QPoint snapped = m_seam.snapBoth(target, ctrl);
    int mx = int(std::trunc(float(snapped.x()) - active->pixelX()));
    int my = int(std::trunc(float(snapped.y()) - active->pixelY()));
    // Applied to the snapped offset, so the axis that is given up gets exactly 0.
    if (shift) {
        if (std::abs(mx) > std::abs(my))
            my = 0;
        else
            mx = 0;
    }
    if (const QSharedPointer<FhSkinController> controller = m_seam.controller())
        controller->slotMoveSelectedElements(mx, my);
}

// ---- drawing -------------------------------------------------------------

void SkinCanvasGestures::create(SkinModel2 &document, const QPoint &point, bool ctrl)
{
    const QSharedPointer<FhSkinController> controller = m_seam.controller();
    const SkinElementSPtr parent = document.containerOpened ? document.openedContainer() : SkinElementSPtr();
    if (isPlacedTool(m_canvas.currentTool)) {
        const QPoint p = m_canvas.snapPointToGrid(point, ctrl);
        if (controller)
            controller->slotCreateElement(m_canvas.currentTool, p.x(), p.y(), 0, 0, parent);
    } else {
        // Both sides must be under 5; a band of 60 by 3 is taken as drawn. QRect counts its
        // bottom-right corner in, hence the uneven numbers: without snapping, (40,40) plus (99,19)
        // is (139,59), which makes 100 by 20.
        if (m_bandRect.width() < 5 && m_bandRect.height() < 5) {
            // A click (or a tiny drag) gets the kind's default size.
            const QPoint extra = m_canvas.currentTool == SkinEditorTools::ToolSeekbar ? QPoint(249, 14)
                               : m_canvas.currentTool == SkinEditorTools::ToolVideo   ? QPoint(159, 89)
                                                            : QPoint(99, 19);
            m_bandRect.setBottomRight(m_canvas.snapPointToGrid(m_bandRect.topLeft() + extra, ctrl));
        }
        if (controller)
            controller->slotCreateElement(m_canvas.currentTool, m_bandRect.left(), m_bandRect.top(), m_bandRect.width(),
                                          m_bandRect.height(), parent);
    }
    emit m_canvas.signalResetTool();
}

// ---- resizing ------------------------------------------------------------

void SkinCanvasGestures::startResize(SkinModel2 &document)
{
    // press() has already started a band, and move() looks at the band first, so it has to end
    // here for the resize to run.
    m_bandActive = false;
    startRects.clear();
    startGeometry.clear();
    for (const SkinElementSPtr &e : document.selectedElements) {
        // Two records for two uses: whole pixels to which the deltas are added, and raw values to
        // restore without loss.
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

void SkinCanvasGestures::restoreResize(SkinModel2 &document)
{
    for (const SkinElementSPtr &e : document.selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        const auto it = startGeometry.constFind(e);
        if (!sized || it == startGeometry.cend())
            continue;
        // Size goes back before position, the same order in which liveResize() sets them.
        sized->setWidth(it->width, true);
        sized->setHeight(it->height, true);
        e->setRawX(float(it->x));
        e->setRawY(float(it->y));
    }
}

void SkinCanvasGestures::liveResize(SkinModel2 &document, const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    const SkinElementSPtr active = document.activeElement();
    const double dx = point.x() - pressPoint.x();
    const double dy = point.y() - pressPoint.y();
    // Reckoned from the active element's rectangle at the press, not its present one, which the
    // preview has already changed.
    const QRectF s = startRects.value(active);
    const double w = s.width();
    const double h = s.height();
    const double ratio = h != 0 ? w / h : 1;
    const int handle = resizeHandle;
    const bool corner = handle == 0 || handle == 2 || handle == 5 || handle == 7;
    // Both modes need a corner handle, and keeping the ratio wins over the square.
    const bool keepRatio = corner && ((modifiers & Qt::ShiftModifier) || document.aspectRatioLocked);
    const bool square = corner && !keepRatio && (modifiers & Qt::AltModifier);
    double hv = 0, vv = 0;
    if (keepRatio) {
        // Only the horizontal way counts. For 200 by 100 at handle 7, dx = 30 gives hv = 30 and vv
        // = 15, so 230 by 115. At handles 2 and 5 one edge moves against the other, hence the
        // minus sign.
        const double kx = std::trunc(dx);
        const double ky = std::trunc(dx / ratio);
        hv = kx;
        vv = (handle == 0 || handle == 7) ? ky : -ky;
    } else if (square) {
        hv = dx;
        // Each formula makes the new height equal to the new width. For 120 by 80 at handle 7, dx
        // = 10 gives vv = 10 - (80 - 120) = 50, so 130 by 130.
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
        const QPoint snapped = m_seam.snapBoth(dragged, modifiers & Qt::ControlModifier);
        hv = movesX ? snapped.x() - ex : 0;
        vv = movesY ? snapped.y() - ey : 0;
    }
    // No dragged edge comes closer than 10 pixels to the opposite one.
    const double vLimit = keepRatio ? h - 10 / ratio : h - 10;
    // hv and vv are signed ways of an edge, so the limit is an upper one for left and top and a
    // lower one for right and bottom. With the ratio kept, 200 by 100 stops at 190 and 95, the
    // same share of each side.
    if (leftEdgeMoves(handle))
        hv = qMin(hv, w - 10);
    if (rightEdgeMoves(handle))
        hv = qMax(hv, -(w - 10));
    if (topEdgeMoves(handle))
        vv = qMin(vv, vLimit);
    if (bottomEdgeMoves(handle))
        vv = qMax(vv, -vLimit);
    // The order is x, y, width, height. A left or top edge shifts the position and changes the
    // size by the opposite amount, so the far edge stands still: hv = -30 gives x -30 and width
    // +30.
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
    for (int i = 0; i < 4; ++i)
        resizeDelta[i] = int(std::trunc(d[i]));

    // The active element's deltas go to all resizable elements selected, each reckoned from its
    // own start rectangle and kept at 10 pixels or more.
    for (const SkinElementSPtr &e : document.selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized || !startRects.contains(e))
            continue;
        const QRectF r = startRects.value(e);
        // Size first: the position of a right or bottom anchored element
        // depends on it.
        sized->setWidthPixels(int(qMax(r.width() + resizeDelta[2], 10.0)));
        sized->setHeightPixels(int(qMax(r.height() + resizeDelta[3], 10.0)));
        e->setCanvasX(float(std::trunc(r.x() + resizeDelta[0])));
        e->setCanvasY(float(std::trunc(r.y() + resizeDelta[1])));
    }
}

void SkinCanvasGestures::finishResize(SkinModel2 &document)
{
    m_canvas.setCursor(Qt::ArrowCursor);
    // Restored before the test, so the preview is gone even when there is nothing to send.
    // Position deltas come only together with size deltas, so testing the two sizes is enough.
    restoreResize(document);
    if (resizeDelta[2] == 0 && resizeDelta[3] == 0)
        return;
    if (const QSharedPointer<FhSkinController> controller = m_seam.controller())
        controller->slotResizeSelectedElements(resizeDelta[0], resizeDelta[1], resizeDelta[2], resizeDelta[3]);
}

void SkinCanvasGestures::hoverCursor(const QPoint &point)
{
    const SkinModel2SPtr document = m_seam.document();
    // Without a resizable active element there are no handles, and the cursor is left as it is.
    if (!document || m_canvas.currentTool != SkinEditorTools::ToolSelect
        || !m_canvas.resizable(document->activeElement()))
        return;
    switch (m_canvas.handleAt(point)) {
    case 0:
    case 7: m_canvas.setCursor(Qt::SizeFDiagCursor); break;
    case 2:
    case 5: m_canvas.setCursor(Qt::SizeBDiagCursor); break;
    case 3:
    case 4: m_canvas.setCursor(Qt::SizeHorCursor); break;
    case 1:
    case 6: m_canvas.setCursor(Qt::SizeVerCursor); break;
    default: m_canvas.setCursor(spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor); break;
    }
}

// ---- keys ----------------------------------------------------------------

void SkinCanvasGestures::keyPress(QKeyEvent *event)
{
    const QSharedPointer<FhSkinController> controller = m_seam.controller();
    // Arrow keys go straight to the controller, one call for each key event, without preview or
    // snapping here.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    auto move = [&](int dx, int dy) {
        if (controller)
            controller->slotMoveSelectedElements(dx, dy);
    };
    switch (event->key()) {
    case Qt::Key_Space:
        // Key repeat brings this again while Space is held, also during a pan, where the closed
        // hand has to stay.
        spaceHeld = true;
        if (!panning)
            m_canvas.setCursor(Qt::OpenHandCursor);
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A tool picked by its key inserts where the mouse would click in
        // the middle of what the canvas shows.
        if (m_canvas.currentTool != SkinEditorTools::ToolSelect) {
            if (const SkinModel2SPtr document = m_seam.document())
                createAtCentre(*document);
            // Accepted and returned early, so that this Enter does not travel on to the parent
            // widget as the other keys do.
            event->accept();
            return;
        }
        break;
    default: break;
    }
    // On to the scroll area, which scrolls when nothing is selected.
    event->ignore();
}

void SkinCanvasGestures::createAtCentre(SkinModel2 &document)
{
    // Only the part of the canvas that is not clipped counts. If nothing is visible, the middle of
    // the whole canvas serves.
    const QRect shown = m_canvas.visibleRegion().boundingRect();
    const QPoint centre = m_canvas.mapToSkin(shown.isEmpty() ? m_canvas.rect().center() : shown.center());
    if (isPlacedTool(m_canvas.currentTool)) {
        create(document, centre, false);
        return;
    }
    // The kind's size of a click, centred there.
    const QPoint extra = m_canvas.currentTool == SkinEditorTools::ToolSeekbar ? QPoint(249, 14)
                       : m_canvas.currentTool == SkinEditorTools::ToolVideo   ? QPoint(159, 89)
                                                                              : QPoint(99, 19);
    // The empty band makes create() choose the default size. QPoint division rounds, so (99,19) /
    // 2 is (50,10): a centre at (200,100) puts the corner at (150,90) and, without snapping, the
    // far one at (249,109).
    m_bandRect = QRect(centre - extra / 2, QSize(0, 0));
    create(document, m_bandRect.topLeft(), false);
    m_bandRect = QRect();
}

void SkinCanvasGestures::keyRelease(QKeyEvent *event)
{
    // A held key sends releases between its repeats. Acting on them would end the Space state
    // while the key is still down.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        spaceHeld = false;
        // A pan keeps its closed hand until the mouse button is released.
        if (!panning)
            m_canvas.setCursor(Qt::ArrowCursor);
    }
    event->ignore();
}

