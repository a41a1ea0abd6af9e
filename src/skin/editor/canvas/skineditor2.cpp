/*
 * Shows the skin document as a zoomable widget and passes mouse, key and drop events on to its
 * gesture and drop parts. Those parts call back for picking, handle tests and snapping, which work
 * in skin pixels; mapToSkin() undoes the zoom and offset that painting applies. Snapping also
 * records guide marks, which the next paint shows until the gestures clear them. The document is
 * held weakly, so methods that need it first take a strong reference and do nothing if it is gone.
 * Its changed() signal leads only to a repaint; slotUpdateEditor() is what adapts the widget's
 * size and grid.
 */
#include "skineditor2.h"

#include "fhfocusframe.h"

#include "fhsettings.h"
#include "fhskincontroller.h"
#include "skincanvasrules.h"
#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QQueue>
#include <QScopeGuard>

#include <cmath>

// The placeholder pictures live in this static library; the resource
// initialiser must be declared outside any namespace.
static void initCanvasResources()
{
    // A static local is initialised once, so further canvases do not register the resources again.
    static const bool done = [] {
        Q_INIT_RESOURCE(canvas);
        return true;
    }();
    Q_UNUSED(done);
}

SkinEditor2::SkinEditor2(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document,
                         QWidget *window)
    : QWidget(window)
    , m_controller(controller)
    , m_document(document)
    , m_window(window)
{
    initCanvasResources();
    // A starting size only; slotUpdateEditor() replaces it with the size of the document.
    setFixedSize(640, 480);
    setAcceptDrops(true);
    // Without tracking, Qt reports moves only while a button is down, and the cursor could not
    // change over a resize handle.
    setMouseTracking(true);
    // Focus by click and by Tab; without it the key gestures would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SkinEditor2::showContextMenu);
    // update() has several overloads, and qOverload<>() picks the one without arguments.
    if (document)
        connect(document.data(), &SkinModel2::changed, this, qOverload<>(&QWidget::update));
}

SkinEditor2::~SkinEditor2() = default;

// ---- events, handed to the gestures and the drop target --------------------

void SkinEditor2::mousePressEvent(QMouseEvent *event)
{
    m_gestures.press(event);
}

void SkinEditor2::mouseMoveEvent(QMouseEvent *event)
{
    m_gestures.move(event);
}

void SkinEditor2::mouseReleaseEvent(QMouseEvent *event)
{
    m_gestures.release(event);
}

void SkinEditor2::mouseDoubleClickEvent(QMouseEvent *event)
{
    // This replaces QWidget's own handler, which would call mousePressEvent(), so the second press
    // of a double click does not start a gesture.
    m_gestures.doubleClick(event);
}

void SkinEditor2::keyPressEvent(QKeyEvent *event)
{
    // The gestures mark most keys as ignored, and Qt then offers those to the parent widget.
    m_gestures.keyPress(event);
}

void SkinEditor2::keyReleaseEvent(QKeyEvent *event)
{
    m_gestures.keyRelease(event);
}

bool SkinEditor2::focusNextPrevChild(bool next)
{
    // The scroll area would scroll to the canvas it left: the canvas moves
    // the focus itself, forward to the tree, back to the Tab stop before it.
    if (next) {
        emit signalFocusTree();
        return true;
    }
    // The focus chain is a ring, so the walk ends at the canvas itself if nothing fits. A
    // candidate must be in the same window, accept Tab, be visible and enabled, and not hand its
    // focus to a proxy.
    for (QWidget *w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
        if (w->window() == window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy()) {
            w->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void SkinEditor2::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn in paintEvent(), so gaining or losing focus needs a repaint.
    update();
}

void SkinEditor2::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void SkinEditor2::dragEnterEvent(QDragEnterEvent *event)
{
    m_drops.dragEnter(event);
}

void SkinEditor2::dragMoveEvent(QDragMoveEvent *event)
{
    m_drops.dragMove(event);
}

void SkinEditor2::dropEvent(QDropEvent *event)
{
    m_drops.drop(event);
}

QPoint SkinEditor2::canvasOffset() const
{
    // The offset is what has to be added to a skin position to get its place on the unscaled
    // canvas. If the content begins at x = -30, the offset is 30 and skin x 0 is drawn at 30. When
    // only the skin itself is shown, it is (0,0).
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !(document->showOffCanvas || document->containerOpened))
        return {};
    return QPoint(int(-document->contentBounds.left), int(-document->contentBounds.top));
}

QPoint SkinEditor2::mapToSkin(const QPoint &widgetPoint) const
{
    // The reverse of painting, which scales and then shifts by the offset: divide by the zoom
    // first, then subtract. With zoom 2 and offset (30,0), widget point (100,50) becomes (20,25).
    const QPoint o = canvasOffset();
    return QPoint(int(widgetPoint.x() / zoomFactor) - o.x(), int(widgetPoint.y() / zoomFactor) - o.y());
}

void SkinEditor2::applyCanvasSize()
{
    // canvasWidth and canvasHeight stay unscaled, since painting uses them under the painter's
    // scale; the zoom enters only here.
    setFixedSize(int(canvasWidth * zoomFactor), int(canvasHeight * zoomFactor));
}

void SkinEditor2::slotUpdateEditor()
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // The same condition as in canvasOffset(). Both have to agree, or the content would be shifted
    // on a canvas that has no room for it.
    if (document->showOffCanvas || document->containerOpened) {
        canvasWidth = int(document->contentBounds.right - document->contentBounds.left);
        canvasHeight = int(document->contentBounds.bottom - document->contentBounds.top);
    } else {
        canvasWidth = document->width;
        canvasHeight = document->height;
    }
    applyCanvasSize();
    gridSize = document->grid;
    update();
}

QColor SkinEditor2::backgroundColor() const
{
    // Valid only while paintEvent() runs, so calls made during one paint do not read the setting
    // again.
    if (m_paintBackground.isValid())
        return m_paintBackground;
    return QColor(FhSettings::value(FhSettingKeys::skineditor::canvasbgcolor));
}

QColor SkinEditor2::outsideColor(const QColor &background)
{
    // Black needs its own case because lighter() multiplies the brightness and would leave it
    // black. Otherwise light backgrounds get a darker surround and dark ones a lighter one, so the
    // skin area stands out.
    if (background == QColor(Qt::black))
        return QColor(Qt::darkGray);
    return background.lightnessF() > 0.5 ? background.darker(120) : background.lighter(150);
}

QString SkinEditor2::timerLabel(int milliseconds)
{
    // Example: 83456 ms is 1 minute with 23456 ms left, so 23 seconds and 456 ms, shown as
    // 01:23:456. The widths are minimums: 100 minutes are written with three digits.
    const int minutes = milliseconds / 60000;
    const int rest = milliseconds % 60000;
    const int seconds = rest / 1000;
    const int millis = rest % 1000;
    auto pad = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3").arg(pad(minutes, 2), pad(seconds, 2), pad(millis, 3));
}

QRect SkinEditor2::skinArea(const SkinModel2 &document, const QPoint &o) const
{
    // With a container open, the editable area is that container's rectangle, not the whole skin.
    if (document.containerOpened && document.openedContainer()) {
        const SkinElementSPtr c = document.openedContainer();
        return QRect(int(c->pixelX() + float(o.x())), int(c->pixelY() + float(o.y())), int(c->pixelWidth()),
                     int(c->pixelHeight()));
    }
    return QRect(o.x(), o.y(), document.width, document.height);
}

void SkinEditor2::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // Asked for every element drawn: a set, not the selection's list.
    m_paintSelected.clear();
    for (const SkinElementSPtr &e : std::as_const(document->selectedElements))
        m_paintSelected.insert(e.data());
    const QPoint o = canvasOffset();
    QPainter painter(this);
    // From here on drawing is in unscaled canvas pixels. The offset is not part of the transform,
    // so each painter below adds it itself.
    painter.scale(zoomFactor, zoomFactor);
    const QColor background = backgroundColor();
    // Read once for this paint; the setting is read again for the next one.
    m_paintBackground = background;
    // The guard runs on leaving the function, and an invalid colour means that no paint is under
    // way.
    const auto paintDone = qScopeGuard([this] { m_paintBackground = QColor(); });
    const bool framed = document->showOffCanvas || document->containerOpened;
    const QRect area = skinArea(*document, o);
    if (framed) {
        painter.fillRect(QRect(0, 0, canvasWidth, canvasHeight), outsideColor(background));
        painter.fillRect(area, background);
    } else {
        painter.fillRect(QRect(0, 0, canvasWidth, canvasHeight), background);
    }
    if (gridSize > 0)
        paintGrid(painter, o);
    if (!document->containerOpened)
        paintMargins(painter, *document, o);
    if (framed)
        paintCanvasFrame(painter, area);
    paintGuides(painter, *document, o);
    if (document->containerOpened && document->openedContainer()) {
        // An open container is not drawn itself, only its content; its outline is the canvas frame
        // painted above.
        const QList<SkinElementSPtr> children = document->openedContainer()->children;
        for (const SkinElementSPtr &child : children)
            paintElement(painter, child, true, o, false);
    } else if (document->root) {
        paintElement(painter, document->root, true, o, false);
    }
    // Drawn after the elements so that they cannot cover it. The band is kept in skin pixels,
    // hence the shift by the offset.
    if (m_gestures.bandActive()) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(Qt::darkGray), 1));
        painter.translate(o);
        painter.drawRect(m_gestures.bandRect());
        painter.restore();
    }
    fhPaintFocusFrame(painter, *this);
}

void SkinEditor2::paintGrid(QPainter &painter, const QPoint &o)
{
    painter.save();
    painter.setPen(QPen(QColor(Qt::lightGray), 1));
    // Lines this close would fill the canvas, so these two sizes are drawn as dots.
    if (gridSize == 2 || gridSize == 3) {
        // Dots start at the canvas corner, whatever the origin.
        QPolygon dots;
        for (int y = 0; y < canvasHeight; y += gridSize) {
            for (int x = 0; x < canvasWidth; x += gridSize)
                dots << QPoint(x, y);
        }
        painter.drawPoints(dots);
    } else {
        const int g = gridSize == 1 ? 5 : gridSize;
        // The remainder makes a line fall on the skin's origin. With offset 30 and grid 8 the
        // first line is at 6 and later ones at 14, 22 and 30. A negative offset leaves a negative
        // remainder, so one grid step is added: -30 gives -6 + 8 = 2.
        const int sx = o.x() % g + (o.x() < 0 ? g : 0);
        const int sy = o.y() % g + (o.y() < 0 ? g : 0);
        for (int x = sx; x < canvasWidth; x += g)
            painter.drawLine(x, 0, x, canvasHeight);
        for (int y = sy; y < canvasHeight; y += g)
            painter.drawLine(0, y, canvasWidth, y);
    }
    painter.restore();
}

void SkinEditor2::paintMargins(QPainter &painter, const SkinModel2 &document, const QPoint &o)
{
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
    const int w = document.width;
    const int h = document.height;
    // A margin of 0 or less draws no line. Right and bottom margins are measured inwards from the
    // far edge: width 400 and a right margin of 20 put the line at skin x 380.
    if (document.marginLeft > 0)
        painter.drawLine(o.x() + document.marginLeft, o.y(), o.x() + document.marginLeft, o.y() + h);
    if (document.marginRight > 0)
        painter.drawLine(o.x() + w - document.marginRight, o.y(), o.x() + w - document.marginRight, o.y() + h);
    if (document.marginTop > 0)
        painter.drawLine(o.x(), o.y() + document.marginTop, o.x() + w, o.y() + document.marginTop);
    if (document.marginBottom > 0)
        painter.drawLine(o.x(), o.y() + h - document.marginBottom, o.x() + w, o.y() + h - document.marginBottom);
    painter.restore();
}

void SkinEditor2::paintCanvasFrame(QPainter &painter, const QRect &area)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 204, 0), 1));
    painter.drawRect(area);
    painter.restore();
}

void SkinEditor2::paintGuides(QPainter &painter, const SkinModel2 &document, const QPoint &o)
{
    painter.save();
    painter.setPen(QPen(QColor(0, 255, 0), 1, Qt::SolidLine));
    // Each hit holds the number of one line of an element, in the order used by
    // snapPointToGuides(): 0 to 2 are left, middle and right, 3 to 5 top, middle and bottom. The
    // position is taken from the element as it is now, so a change to the numbering has to be made
    // in both places.
    for (auto it = m_guideHits.cbegin(); it != m_guideHits.cend(); ++it) {
        const SkinElementSPtr &e = it.key();
        const float left = e->pixelX();
        const float top = e->pixelY();
        const float w = e->pixelWidth();
        const float h = e->pixelHeight();
        float v = 0;
        switch (it.value()) {
        case 0: v = left; break;
        case 1: v = left + w * 0.5f; break;
        case 2: v = left + w; break;
        case 3: v = top; break;
        case 4: v = top + h * 0.5f; break;
        case 5: v = top + h; break;
        default: continue;
        }
        // Numbers up to 2 are x positions and give vertical lines, the others horizontal ones.
        // Both run across the whole canvas so that they meet the element being dragged.
        if (it.value() <= 2) {
            const int x = int(v + float(o.x()));
            painter.drawLine(x, 0, x, canvasHeight);
        } else {
            const int y = int(v + float(o.y()));
            painter.drawLine(0, y, canvasWidth, y);
        }
    }
    painter.setPen(QPen(QColor(231, 226, 0), 1, Qt::SolidLine));
    // The same integer halves as in snapPointToGuides(), so the line lies exactly where the snap
    // goes.
    if (m_hCentreGuide)
        painter.drawLine(0, o.y() + document.height / 2, canvasWidth, o.y() + document.height / 2);
    if (m_vCentreGuide)
        painter.drawLine(o.x() + document.width / 2, 0, o.x() + document.width / 2, canvasHeight);
    painter.restore();
}

void SkinEditor2::paintElement(QPainter &painter, const SkinElementSPtr &element, bool showSelection,
                               const QPoint &offset, bool markerCopy)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !element)
        return;
    // Children of a closed scroll area are drawn by its own painter, clipped.
    const SkinElementSPtr parent = element->parentElement();
    if (parent && dynamic_cast<SkinElementScrollarea *>(parent.data()) && parent != document->openedContainer()
        && !m_elements.paintingScrollareaContent())
        return;
    // Returning here leaves out the children too, so hiding an element hides everything in it.
    if (element->guiHide)
        return;

    const QRect r = element->selectionRect(markerCopy);
    painter.save();
    painter.translate(offset);
    painter.setBrush(Qt::NoBrush);
    const bool active = document->activeElement() == element;
    // Selection marks are drawn by the canvas's own paint only, which fills the set.
    if (showSelection && (active || m_paintSelected.contains(element.data()))) {
        QColor color = previewState == 1 ? QColor(38, 117, 197)
                                         : previewState == 2 ? QColor(91, 161, 73) : QColor(255, 0, 0);
        // Later tests override earlier ones: grey for a lock on the element or an ancestor
        // replaces the state colour, and the colour of a marker copy replaces both.
        if (element->guiLock || SkinCanvasRules::lockedUpwards(element))
            color = QColor(Qt::lightGray);
        if (markerCopy)
            color = QColor(255, 175, 175);
        painter.setPen(QPen(color, active ? 2 : 1));
        painter.drawRect(r);
        // The active element also gets thick corner marks, with arms of 20 pixels or the full side
        // where that is shorter.
        if (active) {
            painter.setPen(QPen(color, 5));
            const int a = qMin(r.width(), 20);
            const int b = qMin(r.height(), 20);
            const int x1 = r.x(), y1 = r.y(), x2 = r.x() + r.width(), y2 = r.y() + r.height();
            painter.drawLine(x1, y1, x1 + a, y1);
            painter.drawLine(x1, y1, x1, y1 + b);
            painter.drawLine(x2 - a, y1, x2, y1);
            painter.drawLine(x2, y1, x2, y1 + b);
            painter.drawLine(x1, y2 - b, x1, y2);
            painter.drawLine(x1, y2, x1 + a, y2);
            painter.drawLine(x2, y2 - b, x2, y2);
            painter.drawLine(x2 - a, y2, x2, y2);
        }
    }
    if (document->highlightedElement == element) {
        // Integer part of the zoom doubled: below 1 a hairline.
        painter.setPen(QPen(QColor(113, 250, 252), 2 * int(zoomFactor)));
        painter.drawRect(r);
    }
    if (m_guideHits.contains(element)) {
        painter.setPen(QPen(QColor(0, 255, 0), 1, Qt::SolidLine));
        painter.drawRect(r);
    }
    // The translation ends here, because the content painter and the recursion get the offset as
    // an argument and would otherwise apply it twice.
    painter.restore();

    // Content comes after the selection marks and before the children, so a parent lies below what
    // it contains.
    m_elements.paintContent(painter, element, showSelection, offset, markerCopy);

    if (!dynamic_cast<SkinElementScrollarea *>(element.data())) {
        const QList<SkinElementSPtr> children = element->children;
        for (const SkinElementSPtr &child : children)
            paintElement(painter, child, showSelection, offset, markerCopy);
    }
    // Painted last, so that the timer's picture lies over its children.
    if (dynamic_cast<SkinElementTimer *>(element.data()))
        m_elements.paintTimer(painter, element, offset);
}

QImage SkinEditor2::renderToImage(bool selectionOnly)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !document->root)
        return QImage();
    // The whole skin is drawn at its own size without an offset or selection marks. Parts of
    // elements that reach beyond the skin are cut off by the image.
    if (!selectionOnly) {
        QImage image(document->width, document->height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintElement(painter, document->root, false, QPoint(0, 0), false);
        return image;
    }
    // Start values beyond the expected range, so the first element found sets all four bounds. If
    // none is found, the maximum stays below the minimum and a null image is returned.
    int minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
    QList<SkinElementSPtr> queue = document->root->children;
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.takeFirst();
        queue << e->children;
        // Descendants of selected elements are measured too, as they may reach outside their
        // parent and are painted with it.
        if (!document->isSelected(e) && !document->isAncestorSelected(e))
            continue;
        // Rectangle kinds need room for their border on top of the pixel size, on both sides.
        const int extra = dynamic_cast<SkinElementAbstractRectangle *>(e.data()) ? 2 * e->borderWidthAll() : 0;
        minX = qMin(minX, int(e->pixelX()));
        minY = qMin(minY, int(e->pixelY()));
        maxX = qMax(maxX, int(e->pixelX() + e->pixelWidth()) + extra);
        maxY = qMax(maxY, int(e->pixelY() + e->pixelHeight()) + extra);
    }
    if (maxX < minX || maxY < minY)
        return QImage();
    // A margin of 20 pixels on every side. Bounds from 100 to 160 give a width of 100, and the
    // offset 20 - 100 = -80 moves the left edge to 20 and the right one to 80.
    QImage image(maxX - minX + 40, maxY - minY + 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QPoint offset(20 - minX, 20 - minY);
    const QList<SkinElementSPtr> selected = document->selectedElements;
    for (const SkinElementSPtr &e : selected) {
        // An element below a selected ancestor is painted by that ancestor's recursion; painting
        // it here as well would draw it twice.
        if (!document->isAncestorSelected(e))
            paintElement(painter, e, false, offset, false);
    }
    return image;
}

// ---- picking -------------------------------------------------------------

SkinElementSPtr SkinEditor2::elementAt(int x, int y, bool passThrough) const
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !document->root)
        return {};
    const SkinElementSPtr opened = document->containerOpened ? document->openedContainer() : SkinElementSPtr();
    // The search starts at the open container, so elements outside it cannot be picked. A hit on
    // the start element itself counts as empty ground, which lets a press there begin a band and a
    // click there empty the selection.
    const SkinElementSPtr start = opened ? opened : document->root;
    const SkinElementSPtr found = start->elementAt(x, y, passThrough, opened);
    return found == start ? SkinElementSPtr() : found;
}

void SkinEditor2::makeActive(const SkinElementSPtr &element)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    // Setting the same element again is skipped, so the document is not told of a change that is
    // none.
    if (document && document->activeElement() != element)
        document->setActiveElement(element);
}

// ---- snapping ------------------------------------------------------------

QPoint SkinEditor2::snapPointToGrid(const QPoint &point, bool toggle) const
{
    const int g = gridSize;
    // toggle inverts the switch: with snapping on, Ctrl turns it off, and with snapping off, Ctrl
    // turns it on. A grid of 0 must return here, as the remainder below would divide by zero.
    if (g == 0 || snapToGrid == toggle)
        return point;
    auto snap = [g](int v) {
        // With a grid of 10, 14 and 15 go to 10 and 16 goes to 20. A negative value has a negative
        // remainder and takes the first branch, so -16 becomes -10.
        const int r = v % g; // sign of v: negative values move toward zero
        return r <= g / 2 ? v - r : v - r + g;
    };
    return QPoint(snap(point.x()), snap(point.y()));
}

QPoint SkinEditor2::snapPointToGuides(const QPoint &point, bool toggle)
{
    // Old hits are dropped before the switch is tested, so turning guides off with Ctrl in
    // mid-drag also removes their marks.
    m_guideHits.clear();
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || snapToGuides == toggle)
        return point;
    QPoint result = point;
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &e : SkinCanvasRules::walkStart(*document))
        queue.enqueue(e);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
        // Selected elements and their descendants move with the drag, so their lines would hold
        // the selection to itself.
        if (e == document->root || document->isSelected(e) || document->isAncestorSelected(e))
            continue;
        const double left = e->pixelX();
        const double top = e->pixelY();
        const double w = e->pixelWidth();
        const double h = e->pixelHeight();
        const double lines[6] = {left, left + w * 0.5, left + w, top, top + h * 0.5, top + h};
        for (int i = 0; i < 6; ++i) {
            // The point is the corner being placed: the active element's top-left in a move, the
            // dragged corner or edge in a resize.
            const int input = i < 3 ? point.x() : point.y();
            const double distance = std::abs(lines[i] - input);
            // Two distances: under 20 the line is marked, under 10 the point also snaps. For a
            // line at x = 100, a point at 112 only shows it, and one at 107 becomes 100. The axes
            // are handled separately, and a later line within reach overwrites an earlier one.
            if (distance < 20)
                m_guideHits[e] = i;
            if (distance < 10) {
                if (i < 3)
                    result.setX(int(std::trunc(lines[i])));
                else
                    result.setY(int(std::trunc(lines[i])));
            }
        }
    }
    // The centre lines belong to the skin as a whole and are left out while a container is open.
    // Tested last, they win over element lines. The flags are only set here, so the caller has to
    // clear them before the next snap.
    if (!document->containerOpened) {
        const int cx = document->width / 2;
        const int cy = document->height / 2;
        if (std::abs(point.x() - cx) < 20) {
            m_vCentreGuide = true;
            if (std::abs(point.x() - cx) < 10)
                result.setX(cx);
        }
        if (std::abs(point.y() - cy) < 20) {
            m_hCentreGuide = true;
            if (std::abs(point.y() - cy) < 10)
                result.setY(cy);
        }
    }
    return result;
}

// Guides win over the grid; the grid is not applied on top of a guide snap.
QPoint SkinEditor2::snapBoth(const QPoint &point, bool toggle)
{
    // One guided axis is enough to skip the grid for both: if x goes from 107 to 100, y stays
    // where it is even if it lies between grid lines.
    const QPoint guided = snapPointToGuides(point, toggle);
    if (guided != point)
        return guided;
    return snapPointToGrid(point, toggle);
}

// ---- resize handles ----------------------------------------------------

bool SkinEditor2::resizable(const SkinElementSPtr &element) const
{
    // A null element gives false, so callers may pass the active element without a test. Locks of
    // ancestors count as well.
    return element && dynamic_cast<SkinElementResizable *>(element.data()) && !SkinCanvasRules::locked(element);
}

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
    // Strictly inside there is no handle, so a press there can pick and move. The handles take up
    // the edge itself and less than 10 pixels beyond it.
    if (left < x && x < right && top < y && y < bottom)
        return -1;
    const bool nearLeft = std::abs(left - x) < 10;
    const bool nearRight = std::abs(right - x) < 10;
    const bool nearTop = std::abs(top - y) < 10;
    const bool nearBottom = std::abs(bottom - y) < 10;
    const bool insideY = top < y && y < bottom;
    const bool insideX = left < x && x < right;
    int handle = -1;
    // Corners come before sides because their zones overlap. For an element from (100,50) to
    // (200,90), (205,70) is handle 4, but (205,88) is also near the bottom and becomes 7. On a
    // very small element left and top win.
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
    // The walk stops at the root or the open container, since an open scroll area shows its
    // content unclipped.
    for (SkinElementSPtr p = a->parentElement(); p && p != document->root && p != opened; p = p->parentElement()) {
        if (p->kind() == SkinKind::Scrollarea && !p->selectionRect(false).contains(point))
            return -1;
    }
    return handle;
}

// ---- context menu --------------------------------------------------------

QMenu *SkinEditor2::buildContextMenu()
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    // Null tells the caller that there is no menu to show. Otherwise the caller has to delete the
    // menu, though it is also a child of the canvas.
    if (!document || document->selectedElements.isEmpty() || !m_window)
        return nullptr;
    // The window's own actions, so their enabled states apply here too;
    // gathered before this menu adds its own submenus of the same titles.
    const QList<QAction *> actions = m_window->findChildren<QAction *>();
    const QList<QMenu *> menus = m_window->findChildren<QMenu *>();
    // Entries are found by their translated text, so it must match the window's action exactly;
    // one that is not found is simply left out. Actions that stand for a submenu are passed over.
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
    // The submenu shares the window menu's actions and does not own them, so triggering one does
    // the same as in the window. Without a source menu the submenu stays empty.
    auto sub = [&](const QString &title, const QStringList &sourceTitles, bool enabled) {
        QMenu *m = menu->addMenu(title);
        if (QMenu *source = windowMenu(sourceTitles))
            m->addActions(source->actions());
        m->setEnabled(enabled);
        return m;
    };
    // Aligning and matching sizes need two elements, distributing needs three, as it sets the gap
    // between them.
    sub(tr("Align Elements"), {tr("Align Elements")}, n >= 2);
    sub(tr("Distribute Elements"), {tr("Distribute Elements")}, n >= 3);
    // The own title follows the number selected, but the window's menu may carry either wording at
    // that moment, so both are looked for.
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
    // exec() returns only after the menu has closed, so it can be deleted right after. The shared
    // actions belong to the window and outlive it.
    menu->exec(mapToGlobal(position));
    delete menu;
}

void SkinEditor2::clearCentreGuides()
{
    // Needed before each new snap, because snapPointToGuides() sets these flags but does not take
    // them back.
    m_hCentreGuide = false;
    m_vCentreGuide = false;
}

void SkinEditor2::clearGuideHits()
{
    // Called when a gesture ends; during one, each snap empties the hits itself.
    m_guideHits.clear();
}
