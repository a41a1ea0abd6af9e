/*
 * Paints elements and sounds as one column of equal rows and turns mouse, keyboard and drag input
 * into document changes or controller calls. No row objects are kept: the visible rows are worked
 * out anew from the tree, and a y position is divided by the row height, so painting, hit testing
 * and height calculation must agree. Children are listed backwards, the last child uppermost, so
 * index arithmetic runs against the screen direction. A press arms a drag, moves set dropTarget
 * and dropPosition, and the release drops, toggles or selects. View flags are written to the
 * elements directly; moves, renames and colours go through the controller.
 */
#include "skintree.h"

#include "fhfocusframe.h"

#include "fhdroppedfiles.h"
#include "fhhighlightcolormenu.h"
#include "fhiconpixmap.h"
#include "fhimage.h"
#include "fhimagehelpers.h"
#include "fhimagereaderwriter.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "fhtext.h"
#include "fhvideofile.h"
#include "skinelementrectangle.h"
#include "skinsound.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>
#include <QTransform>
#include <cmath>

namespace {

// guiTreeClose stores the opposite sense. A null element counts as closed, so callers may pass a
// parent that does not exist.
bool expanded(const SkinElementSPtr &e) { return e && !e->guiTreeClose; }

// Returns -1 for a null parent as well as for an element that is not its child.
int indexIn(const SkinElementSPtr &parent, const SkinElementSPtr &child)
{
    return parent ? int(parent->children.indexOf(child)) : -1;
}

QPixmap halfOpacity(const QWidget *widget, const QString &file)
{
    QImage image(file);
    if (image.isNull())
        return QPixmap();
    // Brought to a format with an alpha channel first; an image without one would have no alpha to
    // scale.
    image = image.convertToFormat(QImage::Format_ARGB32);
    scaleImageAlpha(image, 0.5f);
    return iconPixmap(widget, image, QSize(16, 16));
}

} // namespace

SkinTree::SkinTree(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document,
                   QWidget *window)
    : QWidget(window)
    , m_controller(controller)
    , m_document(document)
    , m_window(window)
{
    // Must run before the first ":/images" path below is loaded.
    Q_INIT_RESOURCE(skintree);
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    m_eye = iconPixmapFromFile(this, dark ? QStringLiteral(":/images/visible_light.png")
                                          : QStringLiteral(":/images/visible.png"),
                               QSize(16, 16));
    m_lock = iconPixmapFromFile(this, dark ? QStringLiteral(":/images/locked_light.png")
                                           : QStringLiteral(":/images/locked.png"),
                                QSize(16, 16));
    m_eyeClosed = iconPixmapFromFile(this, QStringLiteral(":/images/invisible.png"), QSize(16, 16));
    m_eyeHalf = halfOpacity(this, QStringLiteral(":/images/visible.png"));
    m_eyeClosedHalf = halfOpacity(this, QStringLiteral(":/images/invisible.png"));
    m_lockHalf = halfOpacity(this, QStringLiteral(":/images/locked.png"));
    m_triangle = iconPixmapFromFile(this, QStringLiteral(":/images/triangle.png"), QSize(12, 12));
    // The open-state triangle is the closed one turned by 90 degrees, so one image serves both.
    // The device pixel ratio is set again on the turned copy to keep both at the same scale.
    if (!m_triangle.isNull()) {
        const qreal ratio = m_triangle.devicePixelRatio();
        m_triangleDown = m_triangle.transformed(QTransform().rotate(90));
        m_triangleDown.setDevicePixelRatio(ratio);
    }
    m_warning = iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(14, 14));

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SkinTree::showContextMenu);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, &SkinTree::slotScrollTimer);
    m_editor = new QLineEdit(this);
    m_editor->hide();
    connect(m_editor, &QLineEdit::editingFinished, this, &SkinTree::slotIdEdited);
    setAutoFillBackground(true);
    if (dark) {
        setBackgroundRole(QPalette::Base);
        m_lineColor = palette().color(QPalette::Text);
    } else {
        setBackgroundRole(QPalette::Window);
        m_lineColor = palette().color(QPalette::Dark);
    }
}

// The element whose children form the top level: the opened container if there is one, otherwise
// the document's root. It never gets a row itself, and it can be null when the document has no
// root.
SkinElementSPtr SkinTree::displayedRoot(const SkinModel2 &document) const
{
    if (document.containerOpened && document.openedContainer())
        return document.openedContainer();
    return document.root;
}

// Depth-first with children taken from the end: for children [A, B, C] the rows read C, B, A, each
// followed by its own open children. The root is not listed, and its children are listed even if
// it is marked closed.
void SkinTree::collectRows(const SkinElementSPtr &element, QList<SkinElementSPtr> &rows, bool isRoot) const
{
    if (!isRoot)
        rows << element;
    if (isRoot || expanded(element)) {
        for (qsizetype i = element->children.size() - 1; i >= 0; --i)
            collectRows(element->children[i], rows, false);
    }
}

// Walks the whole open tree on each call and caches nothing, so indexes are right for the moment
// but go stale with the next change of children or open state. Empty when the document is gone.
QList<SkinElementSPtr> SkinTree::visibleRows() const
{
    QList<SkinElementSPtr> rows;
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (document && displayedRoot(*document))
        collectRows(displayedRoot(*document), rows, true);
    return rows;
}

// The rows as text, two spaces of indent per level: a child of the displayed root has none, its
// child two, the next four. Sounds are not included.
QStringList SkinTree::rows() const
{
    QStringList ids;
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return ids;
    const SkinElementSPtr top = displayedRoot(*document);
    for (const SkinElementSPtr &e : visibleRows()) {
        int level = 0;
        for (SkinElementSPtr p = e->parentElement(); p && p != top; p = p->parentElement())
            ++level;
        ids << QString(2 * level, QLatin1Char(' ')) + e->id;
    }
    return ids;
}

SkinElementSPtr SkinTree::elementAt(int y) const
{
    // Needed because integer division rounds towards zero: y = -5 with rows of 36 would otherwise
    // give index 0 and hit the first row.
    if (y < 0)
        return {};
    const QList<SkinElementSPtr> rows = visibleRows();
    const int index = y / m_rowHeight;
    return index < rows.size() ? rows.at(index) : SkinElementSPtr();
}

// With rows of 36, index 2 gives 2 * 36 + 18 = 90. Returns -1 for an element without a visible
// row, for instance one inside a closed parent; callers test for that.
int SkinTree::rowCenterY(const SkinElementSPtr &element) const
{
    const int index = int(visibleRows().indexOf(element));
    return index < 0 ? -1 : index * m_rowHeight + m_rowHeight / 2;
}

// Adds, top to bottom, each row touched by the span between the two points; only their y counts
// and their order does not matter. With rows of 36 and y values 100 and 40, rows 1 (36 to 71) and
// 2 (72 to 107) are taken, while row 0 ends at 36 and is left out. Entries are appended; the list
// is not cleared here.
void SkinTree::collectRowsBetween(QList<SkinElementSPtr> &list, const QPoint &a, const QPoint &b) const
{
    const int high = qMax(a.y(), b.y());
    const int low = qMin(a.y(), b.y());
    const QList<SkinElementSPtr> rows = visibleRows();
    for (int i = 0; i < rows.size(); ++i) {
        const int top = i * m_rowHeight;
        if (top <= high && top + m_rowHeight > low)
            list << rows.at(i);
    }
}

// A null pixmap means the kind has no icon or its image did not load; paintElementRow() then
// leaves the place blank.
QPixmap SkinTree::elementTypeIcon(const SkinElement &element, int edge)
{
    static const QMap<int, QString> names = {
        {SkinKind::Text, "text"},         {SkinKind::Rectangle, "rectangle"}, {SkinKind::Scrollarea, "scrollarea"},
        {SkinKind::External, "external"}, {SkinKind::Seekbar, "seekbar"},     {SkinKind::Pdf, "pdf"},
        {SkinKind::Map, "map"},           {SkinKind::Image, "image"},         {SkinKind::Button, "button"},
        {SkinKind::NodeImage, "nodeimage"}, {SkinKind::Container, "container"}, {SkinKind::Cloner, "cloner"},
        {SkinKind::Svg, "svg"},           {SkinKind::Lottie, "lottie"},       {SkinKind::Hotspot, "hotspot"},
        {SkinKind::Mark, "marker"},       {SkinKind::Timer, "timer"},         {SkinKind::Video, "video"},
        {SkinKind::Code, "code"},
    };
    const QString name = names.value(element.kind());
    if (name.isEmpty())
        return QPixmap();
    const QImage image(QStringLiteral(":/images/element_%1.png").arg(name));
    if (image.isNull())
        return QPixmap();
    // Scaled to device pixels and marked with the ratio, so an edge of 30 at ratio 2 holds 60
    // pixels and still takes up 30 in the layout.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap::fromImage(image.scaled(QSize(edge, edge) * ratio, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The text at the right end of a row: anchor arrow, x and y. Percent values get two decimals and a
// percent sign, others none, in the locale's number format. mouseDoubleClickEvent() measures the
// same text to know where the id must end.
QString SkinTree::positionText(const SkinElement &element)
{
    static const QChar glyphs[9] = {QChar(0x2B68), QChar(0x2B63), QChar(0x2B69), QChar(0x2B62), QChar(0x2B25),
                                    QChar(0x2B60), QChar(0x2B67), QChar(0x2B61), QChar(0x2B66)};
    // An anchor outside 0 to 8 yields no arrow instead of reading past the table.
    const QString glyph = element.anchor >= 0 && element.anchor <= 8 ? QString(glyphs[element.anchor]) : QString();
    auto coordinate = [](double v, int unit) {
        return unit == SkinUnit::Percent ? QStringLiteral("%L1%").arg(v, 0, 'f', 2) : QStringLiteral("%L1").arg(v, 0, 'f', 0);
    };
    return QStringLiteral("  %1%2,%3")
        .arg(glyph, coordinate(element.rawX(), element.xUnit()), coordinate(element.rawY(), element.yUnit()));
}

// Brings the widget's height, the marked sound and the scroll position in line with the document.
// The height has to equal what paintEvent() draws, or rows at the end would be cut off or out of
// reach.
void SkinTree::slotUpdateTree()
{
    // While a drop is being carried out the tree is in between two states; mouseReleaseEvent()
    // calls this again once it is done.
    if (m_rearranging)
        return;
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !document->root)
        return;
    const SkinElementSPtr top = displayedRoot(*document);
    const int rows = top->updateTreeDepth(-1);
    const int soundRows = m_soundsExpanded ? int(document->sounds.size()) : 0;
    const int header = document->sounds.isEmpty() ? 0 : 1;
    // Ten element rows, three sounds shown and their header at compact height give (10 + 3 + 1) *
    // 24 + 5 = 341; the 5 is the drop strip below the elements.
    int height = (rows + soundRows + header) * m_rowHeight;
    if (!top->children.isEmpty())
        height += 5;
    if (height != m_contentHeight) {
        m_contentHeight = qMax(height, 1);
        resize(m_contentWidth, m_contentHeight);
    }
    // An element selection wins over a sound: the sound row is marked only while no element is
    // selected.
    m_shownSound = document->selectedElements.isEmpty() ? document->selectedSound : nullptr;
    if (const SkinElementSPtr active = document->activeElement()) {
        // Set by stateChanged(): toggling an eye, lock or triangle should not make the view jump
        // to the active element. The flag is used up by the first update that finds an active
        // element.
        if (m_skipNextAutoscroll) {
            m_skipNextAutoscroll = false;
        } else {
            const int y = rowCenterY(active);
            // With a modifier key held the view stays put, so Ctrl and Shift clicks can go on from
            // the same place.
            if (y >= 0 && QApplication::keyboardModifiers() == Qt::NoModifier)
                emit signalScrollToYPos(y);
        }
    }
    update();
}

void SkinTree::slotDeselectSounds()
{
    m_shownSound = nullptr;
    if (const SkinModel2SPtr document = m_document.toStrongRef()) {
        document->selectedSound = nullptr;
        emit document->changed();
    }
    update();
}

// Icon and row height change together, as every position is derived from them. The update
// afterwards recalculates the total height from the new row height.
void SkinTree::setCompactMode(bool compact)
{
    m_compact = compact;
    m_iconSize = compact ? 20 : 30;
    m_rowHeight = compact ? 24 : 36;
    slotUpdateTree();
}

// The position is the content y at the top of the visible part; the edge scrolling and the drop
// target both compare the pointer with it.
void SkinTree::setScrollPosition(int position)
{
    m_scrollPosition = position;
}

// Opens each ancestor, since an element in a closed parent has no row to scroll to. The scrolling
// itself goes to the active element's row, so the element has to be the active one already for its
// own row to be shown.
void SkinTree::revealElement(SkinElementSPtr element)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !element)
        return;
    for (SkinElementSPtr p = element->parentElement(); p; p = p->parentElement())
        p->guiTreeClose = false;
    emit document->changed();
    const int y = rowCenterY(document->activeElement());
    if (y >= 0) {
        // Asks for the row's upper edge and then its lower one, as a request for the centre alone
        // says nothing about the rest of the row.
        emit signalScrollToYPos(y - m_rowHeight / 2);
        emit signalScrollToYPos(y + m_rowHeight / 2);
    }
}

// Lays out everything with one running y: element rows, the 5-pixel strip, then sounds.
// elementRowsHeight() repeats this sum for hit testing, so a change of spacing here has to be made
// there and in slotUpdateTree() too.
void SkinTree::paintEvent(QPaintEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !document->root)
        return;
    m_paintTop = event->rect().top();
    m_paintBottom = event->rect().bottom();
    // Asked once per row: a set, not the selection's list.
    m_paintSelected.clear();
    for (const SkinElementSPtr &e : std::as_const(document->selectedElements))
        m_paintSelected.insert(e.data());
    QPainter painter(this);
    // Despite their names these end up as the first and last row of the whole tree, because rows
    // outside the repainted part set them as well. mouseMoveEvent() uses them for drags beyond the
    // visible edges.
    m_firstPainted.clear();
    m_lastPainted.clear();
    int y = 0;
    if (document->containerOpened && document->openedContainer()) {
        const QList<SkinElementSPtr> children = document->openedContainer()->children;
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            paintElementRow(painter, *document, children[i], y, 1, true, false);
    } else {
        paintElementRow(painter, *document, document->root, y, 0, true, false);
    }
    if (!document->root->children.isEmpty()) {
        if (dropTarget && dropPosition == DropEnd)
            painter.fillRect(QRect(0, y, width(), 5), Qt::black);
        // Kept for mouseMoveEvent(), which tells a drop after the last row from a drop at the end
        // by comparing with this y.
        m_endZoneTop = y;
        y += 5;
    }
    paintSounds(painter, *document, y);
    fhPaintFocusFrame(painter, *this);
}

void SkinTree::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void SkinTree::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

int SkinTree::elementRowsHeight(const SkinModel2 &document) const
{
    return int(visibleRows().size()) * m_rowHeight + (document.root && !document.root->children.isEmpty() ? 5 : 0);
}

// Returns 0 for the "Sounds" header and 1 for the first sound, so callers subtract 1 for the list.
// With ten rows of 36 the sounds start at 365, and y = 410 gives (410 - 365) / 36 = 1. Returns -1
// above the header or without sounds. There is no upper limit and the folded state is not
// considered: callers check the list size and m_soundsExpanded.
int SkinTree::soundIndexAt(int y) const
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || document->sounds.isEmpty())
        return -1;
    const int start = elementRowsHeight(*document);
    if (y < start)
        return -1;
    return (y - start) / m_rowHeight;
}

// The +1 steps over the header row. Returns -1 while the sounds are folded away or when the sound
// is not in the list.
int SkinTree::soundCenterY(const SkinSound *sound) const
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_soundsExpanded)
        return -1;
    const int index = int(document->sounds.indexOf(const_cast<SkinSound *>(sound)));
    if (index < 0)
        return -1;
    return elementRowsHeight(*document) + (index + 1) * m_rowHeight + m_rowHeight / 2;
}

// The header row is painted whenever there are sounds, and their own rows only when unfolded. The
// marked row follows m_shownSound, not the document's selectedSound.
void SkinTree::paintSounds(QPainter &painter, const SkinModel2 &document, int y)
{
    if (document.sounds.isEmpty())
        return;
    const int h = m_rowHeight;
    const int s = m_iconSize;
    const int w = width();
    painter.setPen(m_lineColor);
    painter.drawLine(24, y, 24, y + h - 1);
    if (document.root && !document.root->children.isEmpty())
        painter.drawLine(0, y + 1, w, y + 1);
    const QPixmap &triangle = m_soundsExpanded ? m_triangleDown : m_triangle;
    if (!triangle.isNull())
        painter.drawPixmap(QRect(27, y + (h - 12) / 2, 12, 12), triangle);
    const QPixmap folder = iconPixmapFromFile(this, QStringLiteral(":/images/element_container.png"), QSize(s, s));
    if (!folder.isNull())
        painter.drawPixmap(QRect(42, y + (h - s) / 2, s, s), folder);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(s + 46, y, 200, h), Qt::AlignVCenter | Qt::AlignLeft, tr("Sounds"));
    y += h;
    painter.setPen(m_lineColor);
    painter.drawLine(0, y - 1, w, y - 1);
    if (!m_soundsExpanded)
        return;
    const QPixmap note = iconPixmapFromFile(this, QStringLiteral(":/images/skin_sound.png"), QSize(s, s));
    for (SkinSound *sound : document.sounds) {
        painter.setPen(m_lineColor);
        painter.drawLine(24, y, 24, y + h - 1);
        if (sound == m_shownSound) {
            painter.setBrush(QColor(179, 217, 253));
            painter.drawRect(QRect(24, y - 1, w - 24, h));
            painter.setBrush(Qt::NoBrush);
        }
        if (!note.isNull())
            painter.drawPixmap(QRect(57, y + (h - s) / 2, s, s), note);
        const QString level = tr(" (Level: %L2)").arg(double(sound->level));
        QString id = sound->id;
        elideText(id, w - 94 - painter.fontMetrics().horizontalAdvance(level), &painter);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(s + 61, y, w - 89, h), Qt::AlignVCenter | Qt::AlignLeft, id + level);
        y += h;
        painter.setPen(m_lineColor);
        painter.drawLine(0, y - 1, w, y - 1);
    }
}

// Paints one row and then the open children. y is shared by the whole recursion and ends up below
// the last row. The two ancestor flags carry hidden and locked states downwards, so a row can show
// what it inherits without climbing the tree.
void SkinTree::paintElementRow(QPainter &painter, const SkinModel2 &document, const SkinElementSPtr &element,
                               int &y, int depth, bool ancestorsShown, bool ancestorLocked)
{
    const int h = m_rowHeight;
    const int s = m_iconSize;
    const int w = width();
    const bool isRoot = element == document.root;
    if (!isRoot) {
        if (!m_firstPainted)
            m_firstPainted = element;
        m_lastPainted = element;
        // Rows outside the part being repainted only take their place: a
        // skin of thousands of elements repaints a screenful, not all.
        if (y + h <= m_paintTop || y > m_paintBottom) {
            // The step must be taken even for an unpainted row, or all rows after it would move
            // up.
            y += h;
        } else {
            const SkinElementSPtr active = document.activeElement();
            // A closed row is greyed when the active element is hidden inside it. The selection
            // colour comes afterwards and covers the grey if the row is selected itself.
            if (!expanded(element) && active && element->isAncestorOf(active))
                painter.fillRect(QRect(25, y, w - 25, h - 1), QColor(Qt::lightGray));
            if (active == element || m_paintSelected.contains(element.data())) {
                const QColor highlight = palette().color(QPalette::Highlight);
                painter.fillRect(QRect(25, y, w - 25, h - 1), active == element ? highlight : highlight.lighter(150));
            }
            if (dropTarget == element) {
                painter.save();
                painter.setBrush(Qt::NoBrush);
                const QRect r(0, y, w - 1, h - 2);
                if (dropPosition == DropInto) {
                    painter.setPen(QPen(Qt::black, 1));
                    painter.drawRect(r);
                } else if (dropPosition == DropBefore) {
                    painter.setPen(QPen(Qt::black, 3));
                    painter.drawLine(r.topLeft(), r.topRight());
                } else if (dropPosition == DropAfter) {
                    painter.setPen(QPen(Qt::black, 3));
                    painter.drawLine(r.bottomLeft(), r.bottomRight());
                }
                painter.restore();
            }
            const QRect stateIcon(4, y + (h - 16) / 2, 16, 16);
            if (element->highlightColor.isValid()) {
                // Filling two rectangles by the odd-even rule leaves the inner one open, so the
                // colour frames the 16 x 16 state icon and does not lie behind it.
                QPainterPath strip;
                strip.setFillRule(Qt::OddEvenFill);
                strip.addRect(QRect(0, y, 24, h - 1));
                strip.addRect(stateIcon);
                painter.fillPath(strip, element->highlightColor);
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const bool shown = !element->guiHide;
            // A lock takes the place of the eye, whether it is the element's own or inherited.
            // Half-opaque icons mark an influence from above: a locked ancestor gives the faint
            // lock, and a hidden ancestor gives the faint eye, open or closed by the element's own
            // flag.
            const QPixmap state = element->guiLock ? (ancestorLocked ? m_lockHalf : m_lock)
                                : ancestorLocked   ? m_lockHalf
                                : ancestorsShown   ? (shown ? m_eye : m_eyeClosed)
                                                   : (shown ? m_eyeHalf : m_eyeClosedHalf);
            if (!state.isNull())
                painter.drawPixmap(stateIcon, state);
            painter.setPen(m_lineColor);
            painter.drawLine(24, y, 24, y + h - 1);
            if (!element->children.isEmpty()) {
                const QPixmap &triangle = expanded(element) ? m_triangleDown : m_triangle;
                if (!triangle.isNull())
                    painter.drawPixmap(QRect(20 * depth + 7, y + (h - 12) / 2, 12, 12), triangle);
            }
            const int iconX = 20 * depth + 22;
            const QPixmap icon = elementTypeIcon(*element, s);
            if (!icon.isNull())
                painter.drawPixmap(QRect(iconX, y + (h - s) / 2, s, s), icon);
            const int textX = iconX + s + 4;
            painter.setPen(palette().color(QPalette::ButtonText));
            const QString position = positionText(*element);
            const int positionWidth = painter.fontMetrics().horizontalAdvance(position);
            const int warningWidth = document.elementWarnings.contains(element) ? 14 + 5 : 0;
            QString id = element->id;
            // The id gets what the fixed parts leave over. At width 300, depth 1 and icon size 30
            // the text starts at 20 + 22 + 30 + 4 = 76; with a position text of 60 and a warning
            // of 19 there remain 300 - 8 - 76 - 19 - 60 = 137 pixels.
            elideText(id, w - 8 - textX - warningWidth - positionWidth, &painter);
            painter.drawText(QRect(textX, y, w - 8 - textX, h), Qt::AlignVCenter | Qt::AlignLeft, id);
            painter.drawText(QRect(w - warningWidth - positionWidth - 8, y, positionWidth, h),
                             Qt::AlignVCenter | Qt::AlignLeft, position);
            if (warningWidth && !m_warning.isNull())
                painter.drawPixmap(w - 8 - 14, y + (h - 14) / 2, m_warning);
            y += h;
            painter.setPen(m_lineColor);
            painter.drawLine(0, y - 1, w, y - 1);
        }
    }
    if (expanded(element) || isRoot) {
        // Backwards, in the same order as collectRows(); if the two differed, clicks would hit
        // other rows than the ones seen.
        for (qsizetype i = element->children.size() - 1; i >= 0; --i)
            paintElementRow(painter, document, element->children[i], y, depth + 1, ancestorsShown && !element->guiHide,
                            ancestorLocked || element->guiLock);
    }
}

namespace {

// Elements without children have no triangle to hit. The zone is wider than the 12 pixels drawn:
// treeDepth 0 accepts x from 26 to 44.
bool onTriangle(const SkinElementSPtr &e, int x)
{
    const int level = e->treeDepth;
    return !e->children.isEmpty() && 20 * level + 25 < x && x < 20 * level + 45;
}

} // namespace

// Only arms a possible drag; selecting and toggling wait for the release. A press on the state
// icon or the triangle arms nothing, so those clicks cannot turn into a move.
void SkinTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    m_pressPosition = event->position().toPoint();
    const SkinElementSPtr e = elementAt(m_pressPosition.y());
    if (e && m_pressPosition.x() > 25 && !onTriangle(e, m_pressPosition.x()))
        m_pressedElement = e;
}

// Runs without a pressed button too, as mouse tracking is on; m_pressedElement tells whether an
// element drag is armed. The drag begins once the pointer is more than 5 pixels from the press on
// either axis.
void SkinTree::mouseMoveEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    QToolTip::hideText();
    const QPoint p = event->position().toPoint();
    if (!m_pressedElement || qMax(std::abs(p.x() - m_pressPosition.x()), std::abs(p.y() - m_pressPosition.y())) <= 5) {
        maybeDragSound(*document, event);
        return;
    }
    dragging = true;
    setCursor(Qt::DragMoveCursor);
    // The drop moves the selection, so dragging a row outside it first makes that row the only
    // selected one. Dragging a selected row takes the whole selection along.
    if (!document->isSelected(m_pressedElement))
        document->selectOnly(m_pressedElement);
    // Near the visible edges the tree scrolls on by itself.
    if (p.y() < m_scrollPosition + 50) {
        m_scrollDown = false;
        if (!m_scrollTimer->isActive())
            m_scrollTimer->start();
    } else if (p.y() <= m_scrollPosition + m_visibleHeight - 50) {
        m_scrollTimer->stop();
    } else {
        m_scrollDown = true;
        if (!m_scrollTimer->isActive())
            m_scrollTimer->start();
    }
    const SkinElementSPtr here = elementAt(p.y());
    // Probing 5 pixels up and down finds out whether the pointer is near a boundary. With rows of
    // 36, y = 70 probes rows 1 and 2 and means before row 2; y = 54 probes row 1 twice and means
    // into row 1.
    SkinElementSPtr above = elementAt(p.y() - 5);
    SkinElementSPtr below = elementAt(p.y() + 5);
    // Beyond the visible part the drop goes to the very start or the very end of the tree,
    // whichever rows happen to lie under the pointer there.
    if (p.y() < m_scrollPosition) {
        below = m_firstPainted;
    } else if (m_visibleHeight > 0 && p.y() > m_scrollPosition + m_visibleHeight) {
        above = m_lastPainted;
        below.clear();
    }
    if (above != below) {
        if (below) {
            dropTarget = below;
            dropPosition = DropBefore;
        } else {
            dropTarget = above;
            // Reached when there is no row below. If the last row ends at 360, y = 357 means after
            // that row, as its sibling, and y = 363 means the end of the displayed tree. Before
            // the first fitToViewport() the visible height is 0 and is not taken into account.
            dropPosition = (p.y() > m_endZoneTop
                            || (m_visibleHeight > 0 && p.y() > m_scrollPosition + m_visibleHeight))
                ? DropEnd
                : DropAfter;
        }
    } else if (above) {
        dropTarget = here;
        dropPosition = DropInto;
    }
    update();
}

// Starts a system drag for a sound row, so that the sound can be dropped on other widgets. It is
// reached for plain moves as well, hence the test for the left button before anything else.
void SkinTree::maybeDragSound(SkinModel2 &document, QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_soundsExpanded)
        return;
    const QPoint p = event->position().toPoint();
    const int k = soundIndexAt(p.y());
    if (k < 1 || k - 1 >= document.sounds.size())
        return;
    if ((p - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    SkinSound *sound = document.sounds.at(k - 1);
    // The sound is selected before the drag starts, because exec() returns only when the drag has
    // ended.
    m_shownSound = sound;
    document.selectedSound = sound;
    emit document.changed();
    // The action tables read the id as UTF-8, so it is written so too
    // (Latin-1 would garble any id beyond ASCII).
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("halvora/skinsound"), sound->id.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setDragCursor(QCursor(Qt::ArrowCursor).pixmap(), Qt::MoveAction);
    drag->exec(Qt::MoveAction);
}

// Turns dropTarget and dropPosition into a parent and a child index for the controller. The index
// refers to the list as it is before the move.
void SkinTree::dropSelection(SkinModel2 &document)
{
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const SkinElementSPtr target = dropTarget;
    if (!controller || !target)
        return;
    // A selection cannot be put before, into or after one of its own members, nor anywhere inside
    // itself. A drop at the end is let through even if the target is selected, as the place is
    // then derived from its outermost ancestor.
    if ((document.isSelected(target) && dropPosition != DropEnd) || document.isAncestorSelected(target))
        return;
    const SkinElementSPtr top = displayedRoot(document);
    SkinElementSPtr parent;
    int index = -1;
    // Before and after are meant as seen on screen, where the order is reversed. With children [A,
    // B, C], shown as C, B, A, dropping before B gives index 2, between B and C; dropping after B
    // gives index 1, between A and B.
    switch (dropPosition) {
    case DropBefore:
        parent = target->parentElement();
        index = indexIn(parent, target) + 1;
        break;
    case DropInto:
        parent = target;
        index = -1;
        break;
    case DropAfter:
        parent = target->parentElement();
        index = indexIn(parent, target);
        break;
    default: {
        SkinElementSPtr e = target;
        // Climbs from the last row to its outermost ancestor below the displayed root, so the
        // selection lands below that whole branch. For the lowest branch the index is 0, the
        // bottom place on screen.
        while (e->parentElement() && e->parentElement() != top && expanded(e->parentElement()))
            e = e->parentElement();
        parent = e->parentElement();
        index = indexIn(parent, e);
        break;
    }
    }
    controller->slotRearrangeSelectedElements(parent, index);
}

// Shared ending for clicks on eye, lock and triangle. The flag has to be set before changed() is
// emitted, since slotUpdateTree() may run within that signal.
void SkinTree::stateChanged(SkinModel2 &document)
{
    m_skipNextAutoscroll = true;
    document.updateContentBounds();
    emit document.changed();
    emit document.activeElementStateChanged();
}

// Carries out what the press prepared. In order of precedence: the end of a drag, a click on an
// element row, a click in the sounds. Right clicks are left to the context menu.
void SkinTree::mouseReleaseEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || event->button() == Qt::RightButton)
        return;
    // A double click sends a second release after mouseDoubleClickEvent(). Without this guard that
    // release would select or toggle again after the double click has been handled.
    if (m_doubleClickGuard) {
        m_doubleClickGuard = false;
        return;
    }
    const QPoint p = event->position().toPoint();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const SkinElementSPtr e = elementAt(p.y());
    if (dragging) {
        // Holds back updates while the controller moves the elements; the single update afterwards
        // sees the finished tree.
        m_rearranging = true;
        dropSelection(*document);
        m_rearranging = false;
        slotUpdateTree();
    } else if (e) {
        if (p.x() < 24 || onTriangle(e, p.x())) {
            const QList<SkinElementSPtr> affected =
                document->isSelected(e) ? document->selectedElements : QList<SkinElementSPtr>{e};
            const bool icon = p.x() < 24;
            // Read before the loop, because the clicked element is usually among those changed.
            // All affected elements take on the opposite of the clicked one's state, so a mixed
            // selection ends up uniform and is not flipped one by one.
            const bool clickedLocked = e->guiLock;
            const bool clickedShown = !e->guiHide;
            const bool clickedExpanded = expanded(e);
            for (const SkinElementSPtr &a : affected) {
                if (!icon)
                    a->guiTreeClose = clickedExpanded;
                else if (a->guiLock || (mods & Qt::AltModifier))
                    a->guiLock = !clickedLocked;
                else
                    a->guiHide = clickedShown;
            }
            stateChanged(*document);
        } else {
            if (mods & Qt::ControlModifier) {
                if (document->isSelected(e)) {
                    document->removeFromSelection(e);
                    // The active element must not be left outside the selection by this click: the
                    // first remaining one takes over, and the range anchor moves to its row.
                    if (document->activeElement() == e) {
                        if (document->selectedElements.isEmpty()) {
                            document->setActiveElement(SkinElementSPtr());
                        } else {
                            document->setActiveElement(document->selectedElements.first());
                            m_rangeAnchor = QPoint(0, rowCenterY(document->selectedElements.first()));
                        }
                    }
                } else {
                    if (!document->activeElement()) {
                        document->setActiveElement(e);
                        m_rangeAnchor = p;
                    }
                    document->addToSelection(e);
                }
            } else if (mods & Qt::ShiftModifier) {
                // Replaces the selection by the rows from the anchor to the click. The anchor
                // stays where it is, so a further Shift click spans a new range from the same
                // start.
                document->selectedElements.clear();
                collectRowsBetween(document->selectedElements, m_rangeAnchor, p);
                if (!document->activeElement()) {
                    document->setActiveElement(e);
                    m_rangeAnchor = p;
                }
            } else {
                document->selectOnly(e);
                m_rangeAnchor = p;
            }
            m_shownSound = nullptr;
            document->selectedSound = nullptr;
            emit document->changed();
            emit signalSelectionChanged();
        }
    } else {
        // Below the element rows: 0 is the header, where only the triangle folds or unfolds the
        // list while a click anywhere clears the sound selection.
        const int k = soundIndexAt(p.y());
        if (k == 0) {
            if (p.x() >= 25 && p.x() <= 39) {
                m_soundsExpanded = !m_soundsExpanded;
                slotUpdateTree();
            }
            m_shownSound = nullptr;
            document->selectedSound = nullptr;
            emit document->changed();
        } else if (k >= 1 && k - 1 < document->sounds.size() && p.x() > 24 && m_soundsExpanded) {
            // Sent first, so that the sound recorded next is not undone by what receivers do in
            // response; slotUpdateTree() marks a sound only when no element is selected.
            emit signalDeselect();
            m_shownSound = document->sounds.at(k - 1);
            document->selectedSound = m_shownSound;
            emit document->changed();
        }
    }
    // Every click or drop ends here. Left set, these would make the next mouse move carry on the
    // old drag or keep the tree scrolling.
    setCursor(Qt::ArrowCursor);
    dragging = false;
    dropTarget.clear();
    m_pressedElement.clear();
    m_scrollTimer->stop();
    update();
}

// Names a point 50 pixels outside the visible part. With position 100 and height 400 that is y =
// 550 going down and y = 50 going up.
void SkinTree::slotScrollTimer()
{
    emit signalScrollToYPos(m_scrollDown ? m_scrollPosition + m_visibleHeight + 50 : m_scrollPosition - 50);
}

bool SkinTree::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const SkinModel2SPtr document = m_document.toStrongRef();
        auto *help = static_cast<QHelpEvent *>(event);
        const SkinElementSPtr e = document ? elementAt(help->pos().y()) : SkinElementSPtr();
        if (e) {
            QString text;
            // The rightmost 22 pixels of a row with warnings list them one per line; elsewhere on
            // the row the element's notes appear. An empty text shows no tip.
            if (document->elementWarnings.contains(e) && help->pos().x() > width() - 8 - 14) {
                QStringList lines;
                for (int code : document->elementWarnings.value(e))
                    lines << SkinModel2::elementWarningText(code);
                text = lines.join(QLatin1Char('\n'));
            } else {
                text = e->notes;
            }
            if (!text.isEmpty())
                QToolTip::showText(help->globalPos(), text, this);
        }
    }
    return QWidget::event(event);
}

// On the id text it opens the rename field; elsewhere on a row it opens a scroll area or cloner as
// the displayed root.
void SkinTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || event->button() == Qt::RightButton)
        return;
    // Set before the row is looked up, as the release that follows has to be swallowed for a
    // double click on empty space too.
    m_doubleClickGuard = true;
    m_editedElement.clear();
    const QPoint p = event->position().toPoint();
    const SkinElementSPtr e = elementAt(p.y());
    if (!e)
        return;
    int depth = 0;
    for (SkinElementSPtr a = e; a && a != displayedRoot(*document); a = a->parentElement())
        ++depth;
    // Must match the text start in paintElementRow(): icon size 30 at depth 2 gives 30 + 40 + 26 =
    // 96 in both. The depth counts from the displayed root, whose children have depth 1.
    const int textX = m_iconSize + 20 * depth + 26;
    const QFontMetrics metrics(QApplication::font());
    const int span = qMin(metrics.horizontalAdvance(e->id),
                          width() - metrics.horizontalAdvance(positionText(*e)) - textX - 5);
    if (textX < p.x() && p.x() < textX + span) {
        m_editedElement = e;
        m_editor->setFixedSize(width() - textX - 5, 20);
        m_editor->move(textX, rowCenterY(e) - 10);
        m_editor->setText(e->id);
        m_editor->selectAll();
        m_editor->show();
        m_editor->setFocus();
        return;
    }
    if (e->kind() == SkinKind::Scrollarea || e->kind() == SkinKind::Cloner) {
        emit signalDeselect();
        document->setOpenedContainer(e);
    }
}

// Runs on Return and when the field loses focus. An unchanged id is not sent to the controller, so
// it causes no change.
void SkinTree::slotIdEdited()
{
    // Hiding a focused field can emit editingFinished once more. The nested call then takes the
    // element and clears it, and this one finds none, so the rename is sent only once.
    m_editor->hide();
    const SkinElementSPtr e = m_editedElement;
    m_editedElement.clear();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!e || !controller || !document || m_editor->text() == e->id)
        return;
    // A carrier holding only the new id.
    SkinElementSPtr carrier(new SkinElement(document));
    carrier->id = m_editor->text();
    controller->slotModifyElement(e, carrier, SkinPropertyIds::ElementId);
}

void SkinTree::slotElementColorSelected(const QString &color)
{
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!controller || !document || !document->activeElement())
        return;
    // A carrier of the colour only, applied to every selected element in
    // one step. A key naming no colour ("nocolor") clears the tag.
    SkinElementSPtr carrier(new SkinElement(document));
    // An invalid colour is what paintElementRow() tests for to leave out the strip.
    carrier->highlightColor = QColor(color);
    controller->slotModifySelectedElements(carrier, SkinPropertyIds::HighlightColor);
}

// The menu text for what the clipboard offers, singular or plural. An empty string means there is
// nothing to paste here; with elementsOnly that includes actions and modifiers.
QString SkinTree::pasteText(bool elementsOnly)
{
    const SkinClipboardOffer offer = SkinClipboard::offer();
    if (offer.root == QLatin1String("skin"))
        return offer.single ? tr("Paste Element") : tr("Paste Elements");
    if (elementsOnly)
        return QString();
    if (offer.root == QLatin1String("actions"))
        return offer.single ? tr("Paste Action") : tr("Paste Actions");
    if (offer.root == QLatin1String("modifiers"))
        return offer.single ? tr("Paste Modifier") : tr("Paste Modifiers");
    return QString();
}

// Returns null where there is nothing to offer, such as the sounds header. Otherwise the caller
// has to delete the menu. Building it already changes the selection, so that the entries act on
// the row under the pointer.
QMenu *SkinTree::buildContextMenu(const QPoint &position)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return nullptr;
    const SkinElementSPtr e = elementAt(position.y());
    if (!e) {
        const int k = soundIndexAt(position.y());
        if (k < 1 || k - 1 >= document->sounds.size() || position.x() <= 24 || !m_soundsExpanded)
            return nullptr;
        SkinSound *sound = document->sounds.at(k - 1);
        emit signalDeselect();
        m_shownSound = sound;
        document->selectedSound = sound;
        emit document->changed();
        update();
        auto *menu = new QMenu(this);
        QAction *remove = menu->addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete"));
        connect(remove, &QAction::triggered, this, [this, sound] {
            if (const QSharedPointer<FhSkinController> c = m_controller.toStrongRef())
                c->slotDeleteSound(sound);
        });
        return menu;
    }
    // A right click inside the selection keeps it whole, so the entries apply to all of it;
    // outside, the clicked row becomes the only selected one.
    if (!document->isSelected(e)) {
        document->selectOnly(e);
        emit signalSelectionChanged();
    }
    bool anyActions = false;
    bool anyModifiers = false;
    for (const SkinElementSPtr &s : document->selectedElements) {
        anyActions = anyActions || !s->actions.isEmpty();
        anyModifiers = anyModifiers || !s->modifiers.isEmpty();
    }
    // The window's own actions, found by their texts.
    const QList<QAction *> windowActions = m_window ? m_window->findChildren<QAction *>() : QList<QAction *>();
    auto *menu = new QMenu(this);
    // Puts the window's own action into the menu, so its state and its effect are the same as in
    // the window. The text has to match exactly, translation included; without a match the entry
    // is left out. The menu does not own these actions, so they outlive it.
    auto add = [&](const QString &text) -> QAction * {
        for (QAction *a : windowActions) {
            if (a->text() == text && !a->menu() && !a->isSeparator()) {
                menu->addAction(a);
                return a;
            }
        }
        return nullptr;
    };
    // The controller is looked up when the entry is triggered; if it is gone by then, nothing
    // happens.
    auto controllerCall = [this](auto call) {
        return [this, call] {
            if (const QSharedPointer<FhSkinController> c = m_controller.toStrongRef())
                call(*c);
        };
    };
    add(tr("Copy"));
    add(tr("Cut"));
    menu->addSeparator();
    add(tr("Hide in Canvas"));
    add(tr("Lock in Canvas"));
    menu->addSeparator();
    add(tr("Reveal in Canvas"));
    add(tr("Find Element Usage..."));
    add(tr("Rename Element..."));
    auto *colors = new FhHighlightColorMenu(menu);
    menu->addMenu(colors);
    connect(colors, &FhHighlightColorMenu::colorSelected, this, &SkinTree::slotElementColorSelected);
    const QString paste = pasteText(false);
    if (!paste.isEmpty()) {
        menu->addSeparator();
        QAction *a = menu->addAction(QIcon(QStringLiteral(":/images/paste.png")), paste);
        connect(a, &QAction::triggered, this, controllerCall([](FhSkinController &c) { c.slotPaste(true); }));
    }
    if (anyActions || anyModifiers)
        menu->addSeparator();
    if (anyActions) {
        QAction *a = menu->addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Actions"));
        connect(a, &QAction::triggered, this,
                controllerCall([](FhSkinController &c) { c.slotDeleteActionsModifiers(false); }));
    }
    if (anyModifiers) {
        QAction *a =
            menu->addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Modifiers"));
        connect(a, &QAction::triggered, this,
                controllerCall([](FhSkinController &c) { c.slotDeleteActionsModifiers(true); }));
    }
    if (e->kind() == SkinKind::Scrollarea || e->kind() == SkinKind::Cloner) {
        menu->addSeparator();
        QAction *a = menu->addAction(QIcon(QStringLiteral(":/images/expand.png")), tr("Expand Element"));
        // Held weakly, so that an open menu does not keep a deleted element alive; the slot checks
        // it again.
        const QWeakPointer<SkinElement> weak = e;
        connect(a, &QAction::triggered, this, [this, weak] {
            const SkinModel2SPtr d = m_document.toStrongRef();
            const SkinElementSPtr target = weak.toStrongRef();
            if (!d || !target)
                return;
            emit signalDeselect();
            d->setOpenedContainer(target);
        });
    }
    menu->addSeparator();
    if (QAction *component = add(tr("Create Component from Selection")))
        component->setEnabled(true);
    return menu;
}

// exec() returns when the menu has closed, and only then is it deleted, together with the entries
// created for it.
void SkinTree::showContextMenu(const QPoint &position)
{
    QMenu *menu = buildContextMenu(position);
    if (!menu)
        return;
    menu->exec(mapToGlobal(position));
    delete menu;
    update();
}

// Finds the neighbouring row through the tree itself. As children are shown backwards, moving down
// means a lower index and moving up a higher one. Without an active element nothing happens.
void SkinTree::moveActiveElement(bool down)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    const SkinElementSPtr a = document->activeElement();
    if (!a)
        return;
    const SkinElementSPtr top = displayedRoot(*document);
    SkinElementSPtr result;
    if (down) {
        if (expanded(a) && !a->children.isEmpty()) {
            // The last child is the row directly below its open parent.
            result = a->children.last();
        } else {
            SkinElementSPtr c = a;
            SkinElementSPtr p = a->parentElement();
            // An element at index 0 is the lowest row of its parent, so the next row down belongs
            // to an ancestor; the climb stops below the displayed root.
            while (p && p != top && p->children.first() == c && p->parentElement()) {
                c = p;
                p = p->parentElement();
            }
            const int i = indexIn(p, c);
            // With nothing further down the move wraps to the topmost row: with [A, B] shown as B,
            // A, down from A selects B.
            result = i >= 1 ? p->children.at(i - 1) : top->children.last();
        }
    } else {
        const SkinElementSPtr p = a->parentElement();
        const int i = indexIn(p, a);
        if (p && i + 1 < p->children.size()) {
            result = p->children.at(i + 1);
            // The row above a sibling's branch is the lowest one inside it, so this follows the
            // first child for as long as the branch is open.
            while (expanded(result) && !result->children.isEmpty())
                result = result->children.first();
        } else {
            // No sibling above: the parent's row comes next. At the top level there is no such
            // row, and the move wraps to the lowest top-level element.
            result = p == top ? top->children.first() : p;
        }
    }
    if (result)
        document->selectOnly(result);
}

void SkinTree::keyPressEvent(QKeyEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const SkinElementSPtr active = document->activeElement();
    // Ignored by default, so keys pass on to the parent widget. Only the arrows up and down are
    // accepted; Space, Left, Right and Delete act here and still travel on.
    event->ignore();
    switch (event->key()) {
    case Qt::Key_Space:
        if (active) {
            active->guiTreeClose = !active->guiTreeClose;
            emit document->changed();
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // A marked sound is deleted in preference to the selected elements.
        if (controller && m_shownSound)
            controller->slotDeleteSound(m_shownSound);
        else if (controller)
            controller->slotDeleteSelectedElements();
        break;
    case Qt::Key_Left:
        if (active && expanded(active)) {
            active->guiTreeClose = true;
            emit document->changed();
        }
        break;
    case Qt::Key_Right:
        if (active && !expanded(active)) {
            active->guiTreeClose = false;
            emit document->changed();
        }
        break;
    case Qt::Key_Up:
        moveActiveElement(false);
        event->accept();
        break;
    case Qt::Key_Down:
        moveActiveElement(true);
        event->accept();
        break;
    default:
        break;
    }
}

// What the element tree and the empty space below it take by drag and drop.
// Files dropped on a row become elements inside that row's element, placed
// at its top-left corner with a 5-pixel cascade; the toolbox's components,
// icons and animations go to the window by signal. The space below the rows
// takes only sounds.

namespace {

const QString widgetFormat = QStringLiteral("halvora/skinwidget");

const QString iconFormat = QStringLiteral("halvora/skinicon");

const QString lottieFormat = QStringLiteral("halvora/skinlottie");

// Expects the suffix in lower case, as lowerSuffix() returns it.
bool treeTakesSuffix(const QString &suffix)
{
    static const QStringList fixed{QStringLiteral("mp3"), QStringLiteral("svg"), QStringLiteral("svgz"),
                                   QStringLiteral("gif")};
    return supportedImageSuffixes().contains(suffix) || fixed.contains(suffix)
           || FhVideoFile::videoSuffixes().contains(suffix);
}

} // namespace

// The width follows the viewport and the height stays that of the content. The viewport's height
// is kept for the edge scrolling and for drops beyond the visible part.
void SkinTree::fitToViewport(const QSize &size)
{
    m_contentWidth = size.width();
    resize(m_contentWidth, qMax(m_contentHeight, 1));
    m_visibleHeight = size.height();
}

QString SkinTree::lowerSuffix(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

void SkinTree::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Elements are made of files on this computer; addresses are left out.
    const QString first = droppedLocalFiles(mime).value(0);
    // Judged by the first file alone; dropEvent() sorts out each file by itself and passes over
    // those it has no use for.
    if (!first.isEmpty() && treeTakesSuffix(lowerSuffix(first)))
        event->acceptProposedAction();
    if (mime->hasFormat(widgetFormat) || mime->hasFormat(iconFormat) || mime->hasFormat(lottieFormat)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SkinTree::dropEvent(QDropEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!document || !controller)
        return;
    m_scrollTimer->stop();
    const SkinElementSPtr target = elementAt(event->position().toPoint().y());
    // Everything dropped here needs a row to go into; below the element rows nothing is taken,
    // sounds included.
    if (!target)
        return;
    const int baseX = int(target->pixelX());
    const int baseY = int(target->pixelY());
    const QMimeData *mime = event->mimeData();

    bool cleared = false;
    // Clears the selection once, just before the first element is created. A drop that creates
    // none, such as one of sounds only, leaves it as it was.
    auto beforeCreate = [&] {
        if (!cleared)
            document->deselectAll();
        cleared = true;
    };
    QStringList sounds;
    const bool carriesUrls = mime->hasUrls() && !mime->urls().isEmpty();
    const QStringList files = droppedLocalFiles(mime);
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const QString suffix = lowerSuffix(file);
        // The offset follows the position in the file list, skipped files included: with the
        // target at (100, 50) the third file goes to (110, 60).
        const int x = baseX + 5 * i;
        const int y = baseY + 5 * i;
        if (suffix == QLatin1String("mp3")) {
            sounds << file;
            continue;
        }
        if (!QFileInfo::exists(file))
            continue;
        if (suffix == QLatin1String("gif") || suffix == QLatin1String("png")) {
            const QImage image(file);
            if (!image.isNull()) {
                beforeCreate();
                controller->slotAddDragDropImage(target, image, x, y, QString());
            }
        } else if (supportedImageSuffixes().contains(suffix)) {
            FhImage image;
            image.load(file);
            if (image.width() > 0 && image.height() > 0) {
                beforeCreate();
                controller->slotAddDragDropImage(target, image.toQImage(), x, y, QString());
            }
        } else if (FhVideoFile::videoSuffixes().contains(suffix)) {
            const FhVideoFile video(file);
            beforeCreate();
            controller->slotAddDragDropVideo(target, file, video.frameSize(), x, y);
        }
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
            QFile svg(file);
            if (svg.open(QIODevice::ReadOnly)) {
                beforeCreate();
                controller->slotAddDragDropSvgSwf(target, svg.readAll(), x, y, true, QString());
            }
        }
    }
    // Sounds are collected over the loop and handed over in one call.
    if (!sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);

    // The toolbox formats count only when the drop carries no URLs, so a drag offering both is
    // handled as files alone.
    if (!carriesUrls) {
        if (mime->hasFormat(widgetFormat))
            emit signalAddDragDropWidget(target, QString::fromUtf8(mime->data(widgetFormat)), baseX, baseY);
        if (mime->hasFormat(iconFormat))
            emit signalAddDragDropIcon(target, QString::fromUtf8(mime->data(iconFormat)), baseX, baseY);
        if (mime->hasFormat(lottieFormat))
            emit signalAddDragDropLottie(target, QString::fromUtf8(mime->data(lottieFormat)), baseX, baseY);
    }
    // Left unaccepted: the drag's source sees no drop action.
}
