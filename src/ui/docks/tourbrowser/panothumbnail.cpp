/*
 * Paints one tour node as a grid cell and turns mouse, drag and drop events on it into signals,
 * highlight changes and node drags. The node is held weakly and locked again where it is needed,
 * so a cell may outlive its node. A thumbnail is requested by updateImage(), rendered on the
 * thread pool by renderThumbnail() and handed back to the GUI thread, which stores it and
 * repaints; dropImage() clears it again. Cell size, margin, icons and stamp mode are read from the
 * view. Tag edits are not written here but leave through signalChangeTags with the complete new
 * list.
 */
#include "panothumbnail.h"

#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhtaglabel.h"
#include "fhxmlwriting.h"
#include "fhenumtables.h"
#include "fhtext.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanorama.h"
#include "panothumbnailview.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QDomDocument>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Yields null if the node, its config or the userdata is missing, so callers test a single
// pointer. The pointer is raw: use it only while the node is held.
HlvConfigPanoramaUserdata *userdataOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *config = node ? node->config() : nullptr;
    return config ? config->userdata() : nullptr;
}

// The list is a copy that callers may edit; a node without userdata gives an empty one.
QStringList userTags(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanoramaUserdata *userdata = userdataOf(node);
    return userdata ? userdata->tagList() : QStringList();
}

// Scaled to 190 by 125 whatever the source's proportions. The height has to stay 125 because
// paintEvent() takes its source rectangle from 125 rows.
QImage invertedEmptyThumbnail()
{
    QImage image(QStringLiteral(":/images/emptypano.png"));
    image.invertPixels(QImage::InvertRgb);
    return image.scaled(190, 125, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Runs on the global pool: reads the node and its preview, never the tile.
void renderThumbnail(FhPanoramaNodeSPtr node, QPointer<PanoThumbnail> tile)
{
    if (tile.isNull() || !node || node->isRemoved())
        return;
    // Stays null when there is no panorama, no preview or an empty rendering; the queued call
    // below still runs then and decides what the tile shows.
    QImage result;
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    if (panorama) {
        const FhImageSPtr image = panorama->image();
        if (image && !image->previewImage().isNull()) {
            const QImage rendered = FhNodeImageRenderer::thumbnail(*node, FhNodeImageRenderer::ThumbnailWidth,
                                                                   FhNodeImageRenderer::ThumbnailHeight);
            if (!rendered.isNull() && rendered.width() > 0)
                result = rendered;
        }
    }
    // The guarded pointer is only read on the GUI thread, inside the queued call.
    QMetaObject::invokeMethod(
        qApp,
        [tile, result]() {
            // The tile can be deleted while the job runs or the call waits in the queue.
            if (tile.isNull())
                return;
            // Scrolled away meanwhile: made again when it is shown.
            if (tile->isHidden()) {
                tile->dropImage();
                return;
            }
            // An empty result leaves an earlier picture in place; the placeholder is used only
            // when the tile has none at all.
            if (!result.isNull())
                tile->image = result;
            if (tile->image.isNull())
                tile->image = invertedEmptyThumbnail();
            tile->update();
        },
        Qt::QueuedConnection);
}

} // namespace

PanoThumbnail::PanoThumbnail(PanoThumbnailView *v, QWidget *parent) : QWidget(parent), view(v)
{
    // Without this, dragEnterEvent() and dropEvent() would not be called.
    setAcceptDrops(true);
    // Delivers mouse moves with no button held, which mouseMoveEvent() needs to keep the cursor up
    // to date.
    setMouseTracking(true);
}

// Empty once the node is gone.
QString PanoThumbnail::nodeId() const
{
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    return n ? n->nodeId() : QString();
}

int PanoThumbnail::innerWidth() const
{
    return view->cellSize.width() - 2 * view->cellMargin;
}

// Derived from the inner width, less 15 pixels. With a cell 200 wide, a margin of 5 and an aspect
// of 1.5, the inner width is 190 and the height int(126.67 - 15) = 111. The aspect must not be
// zero.
int PanoThumbnail::innerHeight() const
{
    return int((1.0 / double(view->cellAspect)) * innerWidth() - 15);
}

// Both bounds are exclusive: with a margin of 5 and an inner width of 190, x counts from 6 to 194.
// The margins and the title strip are outside, so clicks and drops there do not act on the node.
bool PanoThumbnail::isInPreview(int x, int y) const
{
    const int m = view->cellMargin;
    return m < x && x < m + innerWidth() && m < y && y < m + innerHeight();
}

void PanoThumbnail::updateImage()
{
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (!n)
        return;
    // Tested before visibility: the placeholder needs no rendering job, so hidden cells get it
    // too.
    if (n->isImageNull()) {
        // Shared with the view, not copied for every cell.
        image = view->emptyThumbnail;
        imageStale = false;
        return;
    }
    // A hidden cell starts no job; it only gives up its picture and is marked stale.
    if (isHidden()) {
        dropImage();
        return;
    }
    // Cleared when the job is requested, not when it is finished. If the cell is hidden by the
    // time the result arrives, dropImage() sets it again. The job holds the node by a strong
    // pointer but the tile only by a guarded one.
    imageStale = false;
    (void)QtConcurrent::run(QThreadPool::globalInstance(), renderThumbnail, n, QPointer<PanoThumbnail>(this));
}

// Both fields change together, so a cell whose picture was released is also known to need a new
// one.
void PanoThumbnail::dropImage()
{
    image = QImage();
    imageStale = true;
}

// Paints from back to front: background, picture, title, status icons, tag dots, tag symbols, map
// label and last the drop mark. Without a project or node nothing is painted.
void PanoThumbnail::paintEvent(QPaintEvent *)
{
    const HlvPanoramaProjectSPtr project = view->project();
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (!project || !n)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int W = view->cellSize.width();
    const int H = view->cellSize.height();
    const int m = view->cellMargin;
    const int iw = innerWidth();
    const int ih = innerHeight();
    // Gates the start, warning, GPS and hourglass icons. Tag marks and the map label are drawn
    // without a picture as well.
    const bool hasImage = !n->isImageNull();
    // Also under a missing picture: the title tells the author which one to find.
    const QString title = n->nodeTitle();
    const bool isCurrent = project->currentNode() == n;
    const bool isHighlight = project->highlightNode() == n;

    // The first match wins: current, then highlighted, then selected. enterEvent() also makes the
    // hovered node the highlighted one, so without the hovered test a tile under the mouse would
    // turn yellow instead of just lighter.
    QColor background;
    if (isCurrent)
        background = QColor(Qt::lightGray);
    else if (isHighlight && !hovered)
        background = QColor(QStringLiteral("#E8BF54"));
    else if (n->isSelected())
        background = QColor(Qt::lightGray).darker(120);
    else
        background = palette().color(QPalette::Base);
    if (hovered)
        background = background.lighter(120);
    // One pixel short in width and height, so the cell's last column and row are not filled.
    painter.fillRect(QRect(0, 0, W - 1, H - 1), background);

    // The source has the target's proportions, which keeps the scale equal both ways. Where it
    // reaches past the image, Qt cuts it and narrows the target to match. With an inner area of
    // 190 by 111 the source is 213 wide, so a 190 by 125 picture (ratio 1.52) comes out narrower
    // than the area, and the shift of (190 - 168) / 2 = 11 centres it.
    const QRect target(m + qMax(0, (iw - int(float(ih) * 1.52f)) / 2), m, iw, ih);
    const QRect source(0, 0, int((float(iw) / float(ih)) * 125.0f), 125);
    painter.drawImage(target, image, source);

    painter.drawText(QRect(m, H - 20, iw, 20), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, iw));

    if (hasImage && project->startNode() == n)
        painter.drawPixmap(m, m, view->startPanoPixmap);
    // Running offset of the bottom left row, shared by icons and tag dots. With the warning and
    // GPS icons shown, the next mark starts 40 pixels right of the margin.
    int o = 0;
    if (hasImage) {
        if (showWarning) {
            painter.drawPixmap(m, H - m - 33, view->warningPixmap);
            o = 20;
        }
        if (n->hasGeoLocation()) {
            painter.drawPixmap(m + o, H - m - 36, view->gpsPixmap);
            o += 20;
        }
        const QSharedPointer<HlvPanorama> panorama = n->panorama();
        // A node without a panorama counts as state 0, which shows no hourglass.
        const int state = panorama ? panorama->loadState() : 0;
        // Pixels let go after the thumbnail was made are not awaited.
        if (state == 2 || (state == 1 && !FhNodeImageLoader::isReleased(*n))) {
            painter.drawPixmap(m + o, H - m - 36, view->hourglassPixmap);
            o += 20;
        }
    }

    // Tag colours and symbols are defined once, in the master node's userdata, and matched against
    // this node's own tags. Without master data neither kind of mark is drawn.
    const FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanoramaUserdata *masterData = userdataOf(master);
    const QStringList allTags = n->allTags();
    if (masterData) {
        const QVariantMap colors = masterData->getMap("tagcolors");
        if (!colors.isEmpty()) {
            // Going through the colour keywords first puts the dots in colour order rather than
            // tag order. The inner break allows one dot per colour, so two tags sharing a colour
            // give a single dot.
            for (int index = 1; index <= 8; ++index) {
                const QString key = SkinVocabulary::tagColorKeyword(index);
                for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
                    if (it.value().toString() == key && allTags.contains(it.key())) {
                        painter.setBrush(QColor(SkinVocabulary::tagColorCss(key)));
                        painter.drawEllipse(m + o, H - m - 28, 12, 12);
                        o += 14;
                        break;
                    }
                }
                // Stops when another 12 pixel dot would cross the right margin: with a cell 200
                // wide and a margin of 5, once the offset exceeds 178.
                if (o > W - 2 * m - 12)
                    break;
            }
        }
        const QVariantMap symbols = masterData->getBase64Map("tagsymbols");
        if (!symbols.isEmpty()) {
            // Repeats the background's choice of colour without the hover effect, so the outline
            // of a symbol blends into the tile.
            QColor halo;
            if (isCurrent)
                halo = QColor(Qt::lightGray);
            else if (isHighlight)
                halo = QColor(QStringLiteral("#E8BF54"));
            else if (n->isSelected())
                halo = QColor(Qt::lightGray).darker(120);
            else
                halo = palette().color(QPalette::Base);
            QFont font = painter.font();
            font.setPixelSize(20);
            font.fromString(QStringLiteral("Symbola"));
            painter.setFont(font);
            // Symbols are set from the right edge leftwards, and this is the width used so far. In
            // a cell 200 wide with a margin of 5, a first symbol 18 wide makes it 20 and is drawn
            // at x = 175.
            int r = 0;
            for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
                if (!allTags.contains(it.key()))
                    continue;
                // An entry must be the symbol text and its colour, parted by one bar; other shapes
                // are skipped.
                const QStringList parts = it.value().toString().split(QLatin1Char('|'));
                if (parts.size() != 2)
                    continue;
                const int next = r + painter.fontMetrics().horizontalAdvance(parts.at(0));
                // Keeps the symbols clear of the icons and dots on the left. The loop ends here,
                // so a narrower symbol further on is not tried.
                if (next >= W - 2 * m - o)
                    break;
                r = next + 2;
                const int x = W - r - m;
                const int y = H - m - 16;
                painter.setPen(halo);
                // Eight copies, each one pixel off, form the outline. They have to come before the
                // coloured text, which is drawn over them.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1), QPoint(1, 1),
                                       QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)})
                    painter.drawText(QPoint(x, y) + d, parts.at(0));
                painter.setPen(QColor(parts.at(1)));
                painter.drawText(QPoint(x, y), parts.at(0));
            }
        }
    }

    if (view->showMapLabels) {
        const QString label = n->config() ? n->config()->getString("maplabel") : QString();
        if (!label.isEmpty()) {
            // A disc 22 pixels across, centred on the cell: with an inner width of 190 and a
            // margin of 5 it starts at x = 89.
            const QRect disc(m + iw / 2 - 11, m + 4, 22, 22);
            QLinearGradient gradient(disc.topLeft(), disc.bottomLeft());
            gradient.setColorAt(0, QColor(251, 112, 100));
            gradient.setColorAt(1, QColor(247, 83, 71));
            painter.setPen(QColor(185, 59, 51));
            painter.setBrush(gradient);
            painter.drawEllipse(disc);
            QFont font;
            font.setPixelSize(14);
            font.setWeight(QFont::Thin);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(disc.translated(devicePixelRatioF() > 1 ? -1 : 0, -1), Qt::AlignCenter, label);
        }
    }

    // Each case sets a line along one edge and a tint that fades out at the middle of the cell.
    // Top and left start strong, while bottom and right start transparent because their gradients
    // run towards the edge.
    if (dropSide != 4) {
        const QColor mark = palette().color(QPalette::Highlight);
        QColor strong = mark;
        QLinearGradient gradient;
        QLine line;
        switch (dropSide) {
        case 0:
            line = QLine(0, 1, W - 2, 1);
            gradient = QLinearGradient(0, 2, 0, H / 2);
            strong.setAlpha(60);
            gradient.setColorAt(0, strong);
            strong.setAlpha(0);
            gradient.setColorAt(1, strong);
            break;
        case 1:
            line = QLine(1, 0, 1, H - 2);
            gradient = QLinearGradient(1, 0, W / 2, 0);
            strong.setAlpha(90);
            gradient.setColorAt(0, strong);
            strong.setAlpha(0);
            gradient.setColorAt(1, strong);
            break;
        case 2:
            line = QLine(0, H - 1, W - 2, H - 1);
            gradient = QLinearGradient(0, H / 2, 0, H - 2);
            strong.setAlpha(0);
            gradient.setColorAt(0, strong);
            strong.setAlpha(60);
            gradient.setColorAt(1, strong);
            break;
        // Takes side 3 and any other value, so the line and gradient are set in every case.
        default:
            line = QLine(W - 1, 0, W - 1, H - 2);
            gradient = QLinearGradient(W / 2, 0, W - 2, 0);
            strong.setAlpha(0);
            gradient.setColorAt(0, strong);
            strong.setAlpha(90);
            gradient.setColorAt(1, strong);
            break;
        }
        painter.fillRect(rect(), gradient);
        painter.setPen(QPen(mark, 2));
        painter.drawLine(line);
    }
}

// Builds the text as an HTML table from the node's present state. Without a project, node or
// picture it returns early and leaves the tooltip as it was.
void PanoThumbnail::updateToolTip()
{
    const HlvPanoramaProjectSPtr project = view->project();
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (!project || !n || n->isImageNull())
        return;
    // For right-to-left layouts the two cells swap places in the template, so the calls below can
    // pass label and value in the same order either way.
    const QString row = layoutDirection() == Qt::RightToLeft
        ? QStringLiteral("<tr><td style='white-space:pre'>%2</td><td style='white-space:pre'>%1:&nbsp;</td></tr>")
        : QStringLiteral("<tr><td style='white-space:pre'>%1:&nbsp;</td><td style='white-space:pre'>%2</td></tr>");
    QString text = QStringLiteral("<table>");
    text += row.arg(tr("Name"), n->nodeTitle(60));
    HlvConfigPanorama *config = n->config();
    text += row.arg(tr("Filename"), shortenPath(n->storedInputFilename(), 60));
    if (view->showNodeIds)
        text += row.arg(tr("Node ID"), n->nodeId());
    if (view->showMapLabels)
        text += row.arg(tr("Map Label"), config ? config->getString("maplabel") : QString());
    HlvConfigPanoramaUserdata *userdata = userdataOf(n);
    const QString custom = userdata ? userdata->getString("customnodeid") : QString();
    if (!custom.isEmpty())
        text += row.arg(tr("Custom Node ID"), custom);
    // A tag may be set on both the node and its floor plan; it is listed once.
    QStringList tags = n->tags() + n->floorplanTags();
    tags.removeDuplicates();
    if (!tags.isEmpty()) {
        HlvConfigPanoramaUserdata *masterData = userdataOf(project->masterNode());
        const QVariantMap colors = masterData ? masterData->getMap("tagcolors") : QVariantMap();
        QStringList shown;
        for (const QString &tag : std::as_const(tags)) {
            if (colors.contains(tag))
                shown << QStringLiteral("<span style = 'background-color:") +
                             SkinVocabulary::tagColorCss(colors.value(tag).toString()) + QStringLiteral("'>&nbsp;") +
                             tag + QStringLiteral("&nbsp;</span>");
            else
                shown << tag;
        }
        text += row.arg(tr("Tags"), shown.join(QStringLiteral(", ")));
    }
    if (project->startNode() == n)
        text += row.arg(QStringLiteral("<img src=\":/images/startpano_small.png\" width=16 height=16> "),
                        tr("This node is the start panorama."));
    if (n->hasGeoLocation())
        text += row.arg(QStringLiteral("<img src=\":/images/gps_data.png\" width=16 height=16> "),
                        tr("This node has GPS data assigned."));
    if (showWarning) {
        QString warning;
        // Incoming links are tested first, so the case with neither kind is settled in this branch
        // and the next one only has to handle missing outgoing links.
        if (n->inLinkCount() == 0)
            warning = n->outLinkCount() != 0 ? tr("<b>This node has no incoming hotspots!</b>")
                                             : tr("<b>This node has no incoming or outgoing hotspots!</b>");
        else if (n->outLinkCount() == 0)
            warning = tr("<b>This node has no outgoing hotspots!</b>");
        text += row.arg(QStringLiteral("<img src=\":/images/warning.png\" width=16 height=16> "), warning);
    }
    text += QStringLiteral("</table>");
    setToolTip(text);
}

bool PanoThumbnail::event(QEvent *event)
{
    // The text must be rebuilt before the base class handles the event, since that is where the
    // tooltip is shown. Changes to the node therefore need no tooltip update of their own.
    if (event->type() == QEvent::ToolTip)
        updateToolTip();
    return QWidget::event(event);
}

void PanoThumbnail::enterEvent(QEnterEvent *)
{
    const HlvPanoramaProjectSPtr project = view->project();
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (!project || !n)
        return;
    hovered = true;
    project->setHighlightNode(n);
}

// Clears the project's highlight without looking at the node, so it also works after the node is
// gone.
void PanoThumbnail::leaveEvent(QEvent *)
{
    const HlvPanoramaProjectSPtr project = view->project();
    if (!project)
        return;
    hovered = false;
    project->setHighlightNode(FhPanoramaNodeSPtr());
}

void PanoThumbnail::mousePressEvent(QMouseEvent *event)
{
    // Right presses are dealt with on release and never stamp a tag.
    if (event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (isInPreview(pos.x(), pos.y())) {
        if (view->stampMode) {
            const FhPanoramaNodeSPtr n = node.toStrongRef();
            if (n) {
                // Stamping toggles the tag on a copy of the node's list and sends the whole list.
                // The cursor then shows what the next click would do: after adding, the remove
                // cursor.
                QStringList tags = userTags(n);
                if (tags.contains(view->stampTag)) {
                    tags.removeOne(view->stampTag);
                    setCursor(view->addTagCursor);
                } else {
                    tags.append(view->stampTag);
                    setCursor(view->removeTagCursor);
                }
                emit signalChangeTags(n, tags);
            }
        } else {
            // The start point against which mouseMoveEvent() measures a drag; presses in stamp
            // mode or outside the preview leave it alone.
            pressPos = pos;
        }
    }
    QWidget::mousePressEvent(event);
}

// Selection happens on release, which leaves a press free to become a drag. In stamp mode the
// press has already done the work.
void PanoThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (view->stampMode || !isInPreview(pos.x(), pos.y())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const HlvPanoramaProjectSPtr project = view->project();
    if (!project)
        return;
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    // Clicks on the current node emit nothing, whatever modifier is held.
    if (n && project->currentNode() != n) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        const QString id = n->nodeId();
        // Ctrl is tested before Shift, so holding both counts as Ctrl. With either one, only the
        // left button acts.
        if (mods & Qt::ControlModifier) {
            if (event->button() == Qt::LeftButton)
                emit signalCtrlClicked(id);
        } else if (mods & Qt::ShiftModifier) {
            if (event->button() == Qt::LeftButton)
                emit signalShiftClicked(id);
        } else if (event->button() == Qt::RightButton) {
            // With several nodes selected a right click emits nothing, so it does not change the
            // selection from here.
            if (project->selectedNodes().size() <= 1)
                emit signalPanoSelected(id);
        } else {
            emit signalPanoSelected(id);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void PanoThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        if (isInPreview(pos.x(), pos.y())) {
            const FhPanoramaNodeSPtr n = node.toStrongRef();
            if (view->stampMode && n) {
                HlvConfigPanoramaUserdata *userdata = userdataOf(n);
                // Shows the effect of a click in advance, by the same test of the tag that
                // mousePressEvent() makes.
                setCursor(userdata && userdata->hasTag(view->stampTag) ? view->removeTagCursor : view->addTagCursor);
            } else {
                setCursor(Qt::PointingHandCursor);
            }
        } else {
            setCursor(Qt::ArrowCursor);
        }
    } else if (!view->stampMode && (pos - pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Reached once the horizontal and vertical distances from the press add up to the
        // platform's drag distance: if that is 10, a move of 6 across and 4 down is enough.
        startDrag();
    }
    QWidget::mouseMoveEvent(event);
}

// Offers the node in up to three formats: its braced id, an XML document with its details and, for
// a multiple selection, the list of ids.
void PanoThumbnail::startDrag()
{
    const HlvPanoramaProjectSPtr project = view->project();
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (!n)
        return;
    const QString braced = QLatin1Char('{') + n->nodeId() + QLatin1Char('}');
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("halvora/node"), braced.toUtf8());

    QDomDocument doc(QStringLiteral("node"));
    QDomElement root = doc.createElement(QStringLiteral("node"));
    root.setAttribute(QStringLiteral("nodeId"), braced);
    doc.appendChild(root);
    // Without userdata the ten elements are still written, only empty, so a reader finds the same
    // structure each time.
    HlvConfigPanoramaUserdata *userdata = userdataOf(n);
    for (const char *key : {"title", "description", "author", "datetime", "copyright", "source", "information",
                            "comment", "latitude", "longitude"}) {
        QDomElement element = doc.createElement(QString::fromLatin1(key));
        element.appendChild(doc.createTextNode(userdata ? userdata->getString(key) : QString()));
        root.appendChild(element);
    }
    for (const QString &tag : userTags(n)) {
        QDomElement element = doc.createElement(QStringLiteral("tag"));
        element.appendChild(doc.createTextNode(tag));
        root.appendChild(element);
    }
    mime->setData(QStringLiteral("halvora/node_details"), FhXmlWriting::toUtf8(doc, 1));

    const FhPanoramaNodeList selected = project ? project->selectedNodes() : FhPanoramaNodeList();
    // Added only for two or more selected nodes, in the form {a}|{b}, so its presence tells a drop
    // target that several nodes are meant.
    if (selected.size() > 1) {
        QStringList ids;
        for (const FhPanoramaNodeSPtr &s : selected)
            ids << QLatin1Char('{') + s->nodeId() + QLatin1Char('}');
        mime->setData(QStringLiteral("halvora/nodes"), ids.join(QLatin1Char('|')).toUtf8());
    }

    QImage picture = image.isNull() ? QImage(100, 70, QImage::Format_ARGB32_Premultiplied)
                                    : image.scaled(100, 70, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A newly created QImage has undefined pixels, so it must be filled before painting on it.
    if (image.isNull())
        picture.fill(Qt::gray);
    {
        // This mode keeps the colours and scales their opacity by 150 / 255, about 59 percent. The
        // block ends the painter before the picture is turned into a pixmap.
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 150));
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(picture));
    // The centre of the 100 by 70 picture.
    drag->setHotSpot(QPoint(50, 35));
    // Returns only when the drag is over. The drag owns the mime data, and Qt disposes of the drag
    // object itself.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

// Only the format is checked here, not the position; dropEvent() tests whether the chip landed on
// the preview.
void PanoThumbnail::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(FhTagLabel::mimeFormat))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PanoThumbnail::dropEvent(QDropEvent *event)
{
    const QString format = QString::fromLatin1(FhTagLabel::mimeFormat);
    const QPoint pos = event->position().toPoint();
    if (!event->mimeData()->hasFormat(format) || !isInPreview(pos.x(), pos.y())) {
        event->ignore();
        return;
    }
    const QString tag = QString::fromUtf8(event->mimeData()->data(format));
    // Automatic tags ("#hasGps", ...) follow the node's state; a chip of one
    // carries its key, which must not turn into a user tag.
    if (tag.isEmpty() || tag.startsWith(QLatin1Char('#')) || autoTagNames().contains(tag)) {
        event->ignore();
        return;
    }
    // A tag the node already has is accepted without a signal, so the repeated drop causes no
    // edit.
    const FhPanoramaNodeSPtr n = node.toStrongRef();
    if (n) {
        QStringList tags = userTags(n);
        if (!tags.contains(tag)) {
            tags.append(tag);
            emit signalChangeTags(n, tags);
        }
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
