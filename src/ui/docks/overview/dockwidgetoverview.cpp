/*
 * Builds a grid of caption and value rows once, then keeps the values current by polling dirty
 * flags. Project signals and the dock becoming visible set the flags; the timer tick clears each
 * one and reruns the matching refresh, which recomputes its values from the project instead of
 * adjusting them. Rows are found through two maps keyed by the untranslated caption, so the
 * constructor, the refreshes and the copy slot must all spell a caption the same way. Widgets that
 * make sense only for a tour are collected in one list and shown or hidden together. The copy
 * labels run the other way, passing image metadata to the controller as edits of the current node.
 */
#include "dockwidgetoverview.h"

#include "fhcopylabel.h"
#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhgeometry.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhpanoinput.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhpropertyedits.h"
#include "fhsettings.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "fhuserdata.h"
#include "fhvalueeditors.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QTimerEvent>

namespace {

const QChar Degree(0x00B0);
const QChar Times(0x00D7);

// Counts of the element kinds the dock lists, in row order.
struct ElementCounts
{
    int point = 0, polygon = 0, patches = 0, sounds = 0, images = 0, videos = 0, flares = 0, clips = 0;
    // Adds to the running totals, so one object can count a single node or be fed a whole tour
    // node by node. The node must not be null. The first matching cast wins, and an element that
    // matches none of the kinds is left out.
    void add(const FhPanoramaNodeSPtr &node)
    {
        for (FhPanoramaElement *e : node->elements()) {
            if (qobject_cast<FhPanoramaElementPatch *>(e))
                ++patches;
            else if (qobject_cast<FhPanoramaElementPointHotspot *>(e))
                ++point;
            else if (qobject_cast<FhPanoramaElementPolyHotspot *>(e))
                ++polygon;
            else if (auto *m = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
                // The kind numbers run sound, video, image, while the rows run sounds, images,
                // videos. The named counters keep the two orders apart.
                if (m->mediaKind() == 0)
                    ++sounds;
                else if (m->mediaKind() == 1)
                    ++videos;
                else if (m->mediaKind() == 2)
                    ++images;
            } else if (qobject_cast<FhPanoramaElementPinnedLensflare *>(e))
                ++flares;
            else if (qobject_cast<FhPanoramaElementClip *>(e))
                ++clips;
        }
    }
    // The order must match CountCaptions entry for entry, since the refreshes pair the two by
    // index alone: index 2 is both the patches count and "Patches:".
    QList<int> values() const { return {point, polygon, patches, sounds, images, videos, flares, clips}; }
};

// The strings serve both as translation sources and as keys into the value map, so they are only
// marked for translation here and translated when a row is built. The constructor splits them by
// index: 0 and 1 are hotspots, 2 to 6 media elements, 7 animations. Adding or moving an entry
// means changing those ranges and the loops that fill the rows.
const char *const CountCaptions[] = {QT_TRANSLATE_NOOP("DockWidgetOverview", "Point Hotspots:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Polygon Hotspots:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Patches:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Sounds:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Images:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Videos:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Lens Flares:"),
                                     QT_TRANSLATE_NOOP("DockWidgetOverview", "Clips:")};

// Returns 0 for a null node or one without a panorama, so callers can sum over nodes unchecked.
// One factor is widened to 64 bits before multiplying: 50000 x 50000 is 2,500,000,000, more than a
// 32-bit int can hold.
qint64 nodePixels(const FhPanoramaNodeSPtr &node)
{
    const QSharedPointer<HlvPanorama> pano = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    if (!pano)
        return 0;
    qint64 sum = 0;
    if (pano->panoramaType() == 2) {
        // Type 2 keeps its picture in six separate faces, and missing ones add nothing. Six faces
        // of 2000 x 2000 give 24,000,000, shown as "24.00 Megapixels".
        for (int i = 0; i < 6; ++i)
            if (const FhTiledImageSPtr &face = pano->faces[size_t(i)])
                sum += qint64(face->width()) * face->height();
        return sum;
    }
    if (const FhImageSPtr image = pano->image())
        sum = qint64(image->width()) * image->height();
    return sum;
}

// Folds every "no usable picture" case into a null pointer: no node, no panorama, type 0, or an
// image that is empty. Callers then need to test only the pointer.
FhImageSPtr nodeImage(const FhPanoramaNodeSPtr &node)
{
    const QSharedPointer<HlvPanorama> pano = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    if (!pano || pano->panoramaType() == 0)
        return {};
    const FhImageSPtr image = pano->image();
    return image && !image->isEmpty() ? image : FhImageSPtr();
}

} // namespace

DockWidgetOverview::DockWidgetOverview(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Overview"), QStringLiteral(":/images/Toolbar_Overview.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetOverview"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *area = new QScrollArea(this);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    auto *content = new QWidget(area);
    // The helpers below take the parent for their labels from this layout, so it must exist,
    // attached to the content widget, before the first of them is called.
    m_grid = new QGridLayout(content);

    auto *projectCaption = new QLabel(tr("Project File:"), content);
    m_projectFile = new FhFileLabel(QString(), content);
    m_projectFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The row index is advanced only when the last widget of a row is placed, which keeps caption
    // and value side by side. The later rows follow the same pattern.
    m_grid->addWidget(projectCaption, m_row, 0);
    m_grid->addWidget(m_projectFile, m_row++, 1, 1, 2);
    // This row is built by hand because its value is a file label, so it has to enter itself in
    // both maps, as addValueRow does for ordinary rows.
    m_captions.insert(QStringLiteral("Project File:"), projectCaption);
    m_values.insert(QStringLiteral("Project File:"), m_projectFile);
    addLine(false);

    addHeading(tr("Tour:"), true);
    // addValueRow returns just the value label, so the caption is fetched from the map and added
    // as well; otherwise it would stay visible when the project is not a tour.
    m_tourOnly << addValueRow(QLatin1String(QT_TR_NOOP("Tour Nodes:")), false);
    m_tourOnly << m_captions.value(QStringLiteral("Tour Nodes:"));
    m_tourOnly << addValueRow(QLatin1String(QT_TR_NOOP("Total Pixels:")), false);
    m_tourOnly << m_captions.value(QStringLiteral("Total Pixels:"));
    addLine(true);

    addHeading(tr("Panorama:"), false);
    {
        QWidget *caption = indentedLabel(tr("Input File:"));
        caption->setParent(content);
        m_inputFile = new FhFileLabel(QString(), content);
        m_inputFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_grid->addWidget(caption, m_row, 0);
        m_grid->addWidget(m_inputFile, m_row++, 1, 1, 2);
        m_captions.insert(QStringLiteral("Input File:"), caption);
        m_values.insert(QStringLiteral("Input File:"), m_inputFile);
    }
    addValueRow(QLatin1String(QT_TR_NOOP("Format:")), true);
    addValueRow(QLatin1String(QT_TR_NOOP("Pixels:")), true);
    m_grid->addItem(new QSpacerItem(5, 5), m_row++, 0);

    // Kept in a member because refreshNodeValues hides this heading when the image has no metadata
    // to list.
    m_metadataHeading = addHeading(tr("Exif/XMP Data:"), false);
    for (const char *caption : {QT_TR_NOOP("Create Date:"), QT_TR_NOOP("Latitude / Longitude:"),
                                QT_TR_NOOP("Altitude:"), QT_TR_NOOP("Pitch / Roll:"), QT_TR_NOOP("Heading:")})
        addValueRow(QLatin1String(caption), true, true);
    // The cast relies on the loop above having created this row with copy set to true. This row
    // gets its own menu text because its values go to the input properties, not to the user data.
    static_cast<FhCopyLabel *>(m_values.value(QStringLiteral("Pitch / Roll:")))->menuText =
        tr("Copy to Input Properties");
    for (const char *caption : {QT_TR_NOOP("Initial View:"), QT_TR_NOOP("Full Panorama Size:"),
                                QT_TR_NOOP("Cropped Area:"), QT_TR_NOOP("ICC Profile:")})
        addValueRow(QLatin1String(caption), true);
    addLine(false);

    addHeading(tr("Default View:"), false);
    for (const char *caption : {QT_TR_NOOP("Pan:"), QT_TR_NOOP("Tilt:"), QT_TR_NOOP("FoV:")})
        addValueRow(QLatin1String(caption), false);
    addLine(false);

    addHeading(tr("Hotspots:"), false);
    addColumnTitles();
    addCountRow(QLatin1String(CountCaptions[0]));
    addCountRow(QLatin1String(CountCaptions[1]));
    addLine(false);
    addHeading(tr("Media Elements:"), false);
    addColumnTitles();
    for (int i = 2; i < 7; ++i)
        addCountRow(QLatin1String(CountCaptions[i]));
    addLine(false);
    addHeading(tr("Animations:"), false);
    addColumnTitles();
    addCountRow(QLatin1String(CountCaptions[7]));
    addLine(false);

    auto *memoryCaption = new QLabel(tr("Memory Management:"), content);
    auto *memory = new QLabel(QStringLiteral("-"), content);
    m_grid->addWidget(memoryCaption, m_row, 0);
    m_grid->addWidget(memory, m_row++, 1);
    m_captions.insert(QStringLiteral("Memory Management:"), memoryCaption);
    m_values.insert(QStringLiteral("Memory Management:"), memory);
    // The empty row after the last one takes all spare height, so the rows stay together at the
    // top when the dock is taller than its content.
    m_grid->setRowStretch(m_row, 2);

    area->setWidget(content);
    setWidget(area);

    // All copy labels share one slot, which tells them apart by the sender. This must run after
    // every row has been added, since it finds the labels by walking the value map.
    for (QWidget *w : std::as_const(m_values))
        if (auto *copy = qobject_cast<FhCopyLabel *>(w))
            connect(copy, &FhCopyLabel::signalCopy, this, &DockWidgetOverview::copyToUserdata);
    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetOverview::slotVisibilityChanged);
    // Connects to the project present at construction. Without one the dock still works, but only
    // its becoming visible and the timer drive it.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::panoramaProjectInitialized, this, &DockWidgetOverview::updateValues);
        connect(p.data(), &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetOverview::updateValues);
        connect(p.data(), &HlvPanoramaProject::userdataUpdated, this, &DockWidgetOverview::updateValues);
        connect(p.data(), &HlvPanoramaProject::nodelistChanged, this, &DockWidgetOverview::updateTourValues);
        connect(p.data(), &HlvPanoramaProject::panoramaElementAdded, this,
                &DockWidgetOverview::updateTourPanoramaElements);
        connect(p.data(), &HlvPanoramaProject::panoramaElementRemoved, this,
                &DockWidgetOverview::updateTourPanoramaElements);
        connect(p.data(), &HlvPanoramaProject::tourPixelsChanged, this, &DockWidgetOverview::updateTourPixels);
    }
    // Makes the first tick fill the rows and set the visibility of the tour widgets. The pixel
    // total is marked separately, by tourPixelsChanged or when the dock becomes visible.
    m_nodeDirty = m_tourDirty = m_tourElementsDirty = true;
    m_timer.start(20, Qt::CoarseTimer, this);
}

DockWidgetOverview::~DockWidgetOverview() = default;

void DockWidgetOverview::addLine(bool tourOnly)
{
    auto *line = new QFrame(m_grid->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(15);
    m_grid->addWidget(line, m_row++, 0, 1, 3);
    if (tourOnly)
        m_tourOnly << line;
}

QLabel *DockWidgetOverview::addHeading(const QString &text, bool tourOnly)
{
    auto *label = new QLabel(text, m_grid->parentWidget());
    m_grid->addWidget(label, m_row++, 0, 1, 3);
    if (tourOnly)
        m_tourOnly << label;
    return label;
}

// Takes the untranslated caption, uses it as the map key and shows its translation. A new caption
// therefore needs QT_TR_NOOP where it is passed in, or it is not picked up for translation. With
// span the value covers both value columns; with copy it is a copy label, which the constructor
// later connects to copyToUserdata.
QLabel *DockWidgetOverview::addValueRow(const QString &caption, bool span, bool copy)
{
    QWidget *c = indentedLabel(tr(caption.toUtf8().constData()));
    c->setParent(m_grid->parentWidget());
    QLabel *value = copy ? new FhCopyLabel(m_grid->parentWidget()) : new QLabel(m_grid->parentWidget());
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_grid->addWidget(c, m_row, 0);
    m_grid->addWidget(value, m_row++, 1, 1, span ? 2 : 1);
    m_captions.insert(caption, c);
    m_values.insert(caption, value);
    return value;
}

// Must directly follow addHeading, because it writes into the row before m_row and does not
// advance it. Both titles belong to the tour widgets: without a tour there is only one column of
// numbers and nothing to tell apart.
void DockWidgetOverview::addColumnTitles()
{
    // The heading sits on the row above; the titles share its line.
    auto *node = new QLabel(tr("Current Node"), m_grid->parentWidget());
    auto *tour = new QLabel(tr("Tour"), m_grid->parentWidget());
    m_grid->addWidget(node, m_row - 1, 1);
    m_grid->addWidget(tour, m_row - 1, 2);
    m_tourOnly << node << tour;
}

// Registers the node's number under the caption and the tour's under "Tour " plus the caption,
// such as "Patches:" and "Tour Patches:". A count caption "Nodes:" would collide with the existing
// "Tour Nodes:" row, as a map insert replaces the earlier entry.
void DockWidgetOverview::addCountRow(const QString &caption)
{
    QWidget *c = indentedLabel(tr(caption.toUtf8().constData()));
    c->setParent(m_grid->parentWidget());
    auto *node = new QLabel(QStringLiteral("0"), m_grid->parentWidget());
    auto *tour = new QLabel(QStringLiteral("0"), m_grid->parentWidget());
    m_grid->addWidget(c, m_row, 0);
    m_grid->addWidget(node, m_row, 1);
    m_grid->addWidget(tour, m_row++, 2);
    m_captions.insert(caption, c);
    m_values.insert(caption, node);
    m_values.insert(QStringLiteral("Tour ") + caption, tour);
    m_tourOnly << tour;
}

// Gives an empty string for an unknown caption as well as for a label without text, so the two
// cannot be told apart by the result.
QString DockWidgetOverview::valueText(const QString &caption) const
{
    if (auto *label = qobject_cast<QLabel *>(m_values.value(caption)))
        return label->text();
    return QString();
}

// Tests isHidden rather than isVisible, so the answer reflects whether the row itself was hidden
// and stays true while the whole dock is closed or behind another tab.
bool DockWidgetOverview::isRowShown(const QString &caption) const
{
    QWidget *w = m_values.value(caption);
    return w && !w->isHidden();
}

// Hides the caption along with its value, so no lone caption remains. A caption missing from a map
// is ignored.
void DockWidgetOverview::setRowShown(const QString &caption, bool shown)
{
    if (QWidget *c = m_captions.value(caption))
        c->setVisible(shown);
    if (QWidget *v = m_values.value(caption))
        v->setVisible(shown);
}

// Tests the largest unit first. 999,999 stays a plain count, 1,000,000 becomes "1.00 Megapixels"
// and 1,500,000,000 becomes "1.50 Gigapixels"; separators follow the locale.
QString DockWidgetOverview::pixelText(qint64 pixels)
{
    if (pixels >= 1000000000)
        return tr("%L1 Gigapixels").arg(double(float(pixels) / 1.0e9f), 0, 'f', 2);
    if (pixels < 1000000)
        return tr("%L1 Pixels").arg(pixels);
    return tr("%L1 Megapixels").arg(double(float(pixels) / 1.0e6f), 0, 'f', 2);
}

// ---------------------------------------------------------------- marking and the tick

void DockWidgetOverview::updateValues() { m_nodeDirty = true; }
void DockWidgetOverview::updateTourPanoramaElements() { m_tourElementsDirty = true; }
// A change of the node list also affects the element counts; refreshTourValues passes the mark on
// to them.
void DockWidgetOverview::updateTourValues() { m_tourDirty = true; }
void DockWidgetOverview::updateTourPixels() { m_tourPixelsDirty = true; }

void DockWidgetOverview::slotVisibilityChanged(bool visible)
{
    // Becoming visible marks all four parts, so whatever changed meanwhile is picked up on the
    // next tick. Being hidden marks nothing and leaves the timer running.
    if (visible)
        m_nodeDirty = m_tourDirty = m_tourElementsDirty = m_tourPixelsDirty = true;
}

void DockWidgetOverview::timerEvent(QTimerEvent *event)
{
    // The base class may run timers of its own, so any other id is handed on.
    if (event->timerId() != m_timer.timerId()) {
        FhPanoDockWidget::timerEvent(event);
        return;
    }
    // The flag is cleared before the refresh, not after, so a mark set while the refresh runs
    // survives until the next tick.
    if (m_nodeDirty) {
        m_nodeDirty = false;
        refreshNodeValues();
    }
    if (m_tourDirty) {
        m_tourDirty = false;
        refreshTourValues();
    }
    // Has to come after the tour refresh, which sets this flag for a tour. In this order the
    // counts follow in the same tick.
    if (m_tourElementsDirty) {
        m_tourElementsDirty = false;
        refreshTourElementCounts();
    }
    if (m_tourPixelsDirty) {
        m_tourPixelsDirty = false;
        refreshTourPixels();
    }
    // Nothing marks the cache state as changed, so it is read on every tick.
    refreshMemory();
}

void DockWidgetOverview::refreshMemory()
{
    const FhTileCache &cache = FhTileCache::instance();
    auto *label = static_cast<QLabel *>(m_values.value(QStringLiteral("Memory Management:")));
    switch (cache.cacheStatus()) {
    case 0: label->setText(tr("normal")); break;
    case 1: label->setText(tr("dumping to disk")); break;
    case 2: label->setText(tr("full")); break;
    default: label->setText(QStringLiteral("-")); break;
    }
    label->setToolTip(QStringLiteral("Tiles freeable: %1\n").arg(cache.freeableMemory())
                      + QStringLiteral("Tiles in memory:%1\n").arg(cache.residentMemory())
                      + QStringLiteral("Cache size: %1\n").arg(cache.tileMemoryHint())
                      + QStringLiteral("Memory used: %1\n").arg(cache.usedMemory()));
}

// ---------------------------------------------------------------- the four refreshes

void DockWidgetOverview::refreshNodeValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // Counts only node refreshes that found a project; the tour and memory refreshes do not raise
    // it.
    ++m_refreshCount;
    const QString projectPath = p->fileName();
    m_projectFile->setText(QFileInfo(projectPath).fileName());
    m_projectFile->setFullPath(QDir::toNativeSeparators(projectPath));
    m_projectFile->setToolTip(QDir::toNativeSeparators(projectPath));

    // Looks up a row by its untranslated caption. An unknown caption gives a null pointer, which
    // is used unchecked below, so each caption passed here must belong to a row built in the
    // constructor.
    auto label = [this](const char *caption) { return static_cast<QLabel *>(m_values.value(QLatin1String(caption))); };
    const FhPanoramaNodeSPtr node = p->currentNode();
    if (!node) {
        m_inputFile->setText(QString());
        m_inputFile->setFullPath(QString());
        m_inputFile->setToolTip(QString());
        for (const char *caption : {"Format:", "Pixels:", "Pan:", "Tilt:", "FoV:"})
            label(caption)->clear();
        for (int i = 0; i < 7; ++i)
            label(CountCaptions[i])->setText(QStringLiteral("0"));
        return;
    }

    const QSharedPointer<HlvPanorama> pano = node->panorama();
    HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
    const int inputType = input ? int(input->inputType()) : int(InputTypeUnknown);
    QString typeName = inputTypeName(inputType);
    // For automatic detection the detected format is appended, so the label shows both the setting
    // and what came of it.
    if (inputType == InputTypeAuto && pano)
        typeName += QStringLiteral(" - ") + thumbnailTypeName(pano->stereoFormat());

    const FhImageSPtr image = nodeImage(node);
    auto setInputPath = [this](const QString &path) {
        m_inputFile->setText(QFileInfo(path).fileName());
        m_inputFile->setFullPath(QDir::toNativeSeparators(path));
        m_inputFile->setToolTip(QDir::toNativeSeparators(path));
    };
    // Clearing comes first because the branches below may set the path again. An input of a
    // handled type whose image is missing thus still shows its file name, with an empty format.
    if (!image) {
        setInputPath(QString());
        label("Format:")->clear();
    }
    const QString stereo = pano && pano->stereo ? tr(" - Stereo") : QString();
    // A missing panorama counts as type 0, so the type 2 branch can use the panorama without
    // checking it again.
    const int type = pano ? pano->panoramaType() : 0;
    if ((type == 1 || type == 3 || type == 4) && input) {
        setInputPath(node->inputFilename(true));
        // Each arg call fills the lowest marker number left, so the arguments go by number and not
        // by place in the text: the stereo suffix is passed last as %6 but appears right after the
        // type name. A 6000 x 3000 image with one byte per channel gives "6,000 × 3,000 / 8" on
        // the second line in an English locale.
        if (image)
            label("Format:")->setText(tr("%1%6\n%L2 %5 %L3 / %L4", "input format label")
                                          .arg(typeName)
                                          .arg(image->width())
                                          .arg(image->height())
                                          .arg(image->bytesPerChannel() * 8)
                                          .arg(Times)
                                          .arg(stereo));
    } else if (type == 2 && input) {
        setInputPath(node->inputFilename(true));
        // The first face stands for all six. If it is missing, size and depth are shown as 0.
        const FhTiledImageSPtr &face = pano->faces[0];
        label("Format:")->setText(tr("%1%4\nTile Size: %L2 / %L3")
                                      .arg(typeName)
                                      .arg(face ? face->width() : 0)
                                      .arg(face ? face->bytesPerChannel() * 8 : 0)
                                      .arg(stereo));
    }
    label("Pixels:")->setText(pixelText(nodePixels(node)));

    // Metadata. Without an image or a record the texts are cleared, so the
    // previous node's values (the heading, always shown) do not stay.
    const FhImageMetadataSPtr meta = image ? image->metadata() : FhImageMetadataSPtr();
    const char *const metaCaptions[] = {"Create Date:",  "Latitude / Longitude:", "Altitude:",
                                        "Pitch / Roll:", "Heading:",              "Initial View:",
                                        "Full Panorama Size:", "Cropped Area:",   "ICC Profile:"};
    if (!meta) {
        for (const char *caption : metaCaptions) {
            label(caption)->clear();
            setRowShown(QLatin1String(caption), QLatin1String(caption) == QLatin1String("Heading:"));
        }
        m_metadataHeading->setVisible(false);
    } else {
        const bool hasDate = !meta->captureDateTime.isNull();
        // One nonzero coordinate is enough, so a place on the equator or the prime meridian is
        // shown. Exactly 0 / 0 is taken as no position.
        const bool hasPosition = meta->latitude != 0 || meta->longitude != 0;
        // Zero and negative altitudes are real values and are shown; only -10000 and below count
        // as absent.
        const bool hasAltitude = meta->altitude > -10000;
        const bool hasPitchRoll = meta->pitch != 0 && meta->roll != 0;
        const bool hasFull = !meta->fullPanoramaSize.isEmpty();
        // The initial view is shown only together with a full panorama size, even if a field of
        // view is present on its own.
        const bool hasInitial = hasFull && meta->initialHorizontalFov > 0;
        // Texts are set only for values that exist. The others have their row hidden further down,
        // so text left from an earlier node is not seen.
        if (hasDate)
            label("Create Date:")->setText(QLocale::system().toString(meta->captureDateTime, QLocale::ShortFormat));
        if (hasPosition)
            label("Latitude / Longitude:")
                ->setText(QStringLiteral("%1 / %2").arg(meta->latitude, 0, 'f', 6).arg(meta->longitude, 0, 'f', 6));
        if (hasAltitude) {
            const bool feet = FhSettings::value(FhSettingKeys::general::units) == 1;
            const double value = feet ? metersToFeet(meta->altitude) : meta->altitude;
            // The fraction is cut off, not rounded: 123.9 m is shown as "123m".
            label("Altitude:")->setText(QStringLiteral("%L1%2").arg(int(value)).arg(feet ? "ft" : "m"));
        }
        if (hasPitchRoll)
            label("Pitch / Roll:")->setText(QStringLiteral("%1%3 / %2%3").arg(meta->pitch).arg(meta->roll).arg(Degree));
        label("Heading:")->setText(QStringLiteral("%1%2").arg(meta->heading).arg(Degree));
        if (hasFull) {
            if (hasInitial)
                label("Initial View:")
                    ->setText(QStringLiteral("%1 / %2 / %3")
                                  .arg(meta->initialViewHeading)
                                  .arg(meta->initialViewPitch)
                                  .arg(meta->initialHorizontalFov));
            label("Full Panorama Size:")
                ->setText(QStringLiteral("%L1 %2 %L3")
                              .arg(meta->fullPanoramaSize.width())
                              .arg(Times)
                              .arg(meta->fullPanoramaSize.height()));
            label("Cropped Area:")
                ->setText(tr("%L1 %2 %L3 @ %L4/%L5")
                              .arg(meta->croppedAreaSize.width())
                              .arg(Times)
                              .arg(meta->croppedAreaSize.height())
                              .arg(meta->croppedAreaOffset.x())
                              .arg(meta->croppedAreaOffset.y()));
        }
        // The profile name comes from the image, not from the metadata record, but is looked up
        // only when there is a record.
        const QString icc = image->iccProfileDescription();
        label("ICC Profile:")->setText(icc);
        setRowShown(QStringLiteral("Create Date:"), hasDate);
        setRowShown(QStringLiteral("Latitude / Longitude:"), hasPosition);
        setRowShown(QStringLiteral("Altitude:"), hasAltitude);
        setRowShown(QStringLiteral("Pitch / Roll:"), hasPitchRoll);
        setRowShown(QStringLiteral("Heading:"), true);
        setRowShown(QStringLiteral("Initial View:"), hasInitial);
        setRowShown(QStringLiteral("Full Panorama Size:"), hasFull);
        setRowShown(QStringLiteral("Cropped Area:"), hasFull);
        setRowShown(QStringLiteral("ICC Profile:"), !icc.isEmpty());
        m_metadataHeading->setVisible(hasDate || hasPosition || hasAltitude || hasPitchRoll || hasFull);
    }

    // If the node has no stored viewing parameters, the values of a newly constructed object are
    // shown.
    FhViewingParameters vp;
    if (node->config() && node->config()->viewingparameter())
        vp.readFromConfig(node->config()->viewingparameter());
    label("Pan:")->setText(QStringLiteral("%L1%2").arg(vp.panStart, 0, 'f', 2).arg(Degree));
    label("Tilt:")->setText(QStringLiteral("%L1%2").arg(vp.tiltStart, 0, 'f', 2).arg(Degree));
    label("FoV:")->setText(QStringLiteral("%L1%2").arg(vp.fovStart, 0, 'f', 2).arg(Degree));

    ElementCounts counts;
    counts.add(node);
    const QList<int> values = counts.values();
    for (int i = 0; i < 8; ++i)
        label(CountCaptions[i])->setText(QString::number(values.at(i)));
}

// Switches all tour widgets at once according to isTour, so a project that becomes or stops being
// a tour is handled here. Every widget meant only for tours has to be in m_tourOnly to take part.
void DockWidgetOverview::refreshTourValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    const bool tour = p->isTour();
    for (QWidget *w : std::as_const(m_tourOnly))
        w->setVisible(tour);
    static_cast<QLabel *>(m_values.value(QStringLiteral("Tour Nodes:")))->setText(QString::number(p->nodeCount()));
    // The counts are not kept up to date while the project is no tour, so they are marked here
    // before the column is relied on.
    if (tour)
        m_tourElementsDirty = true;
}

// Recounts all nodes from zero and writes the results to the "Tour " keys made by addCountRow.
// Returns early without a tour, when that column is hidden.
void DockWidgetOverview::refreshTourElementCounts()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !p->isTour())
        return;
    ElementCounts counts;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        counts.add(node);
    const QList<int> values = counts.values();
    for (int i = 0; i < 8; ++i)
        static_cast<QLabel *>(m_values.value(QStringLiteral("Tour ") + QLatin1String(CountCaptions[i])))
            ->setText(QString::number(values.at(i)));
}

// Adds up the nodes in 64 bits and formats only the sum, so rounding does not build up. Nodes of
// 18,000,000 and 24,000,000 pixels give "42.00 Megapixels". Nodes without a panorama add 0.
void DockWidgetOverview::refreshTourPixels()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    qint64 sum = 0;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        sum += nodePixels(node);
    static_cast<QLabel *>(m_values.value(QStringLiteral("Total Pixels:")))->setText(pixelText(sum));
}

// ---------------------------------------------------------------- copying metadata

void DockWidgetOverview::copyToUserdata()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    const FhImageSPtr image = nodeImage(node);
    const FhImageMetadataSPtr meta = image ? image->metadata() : FhImageMetadataSPtr();
    // A metadata record can only have come from the current node's image, so once it is known to
    // exist the node is not null and its config can be asked for.
    if (!c || !meta || !node->config())
        return;
    // The sender decides which value is copied, so this slot does nothing when called directly
    // instead of through a label's signal.
    QObject *from = sender();
    HlvConfigPanorama *config = node->config();
    if (from == m_values.value(QStringLiteral("Create Date:"))) {
        // The record starts from the node's present user data, so the edit changes the date and
        // carries the other fields over. The branches for position and altitude work the same way.
        auto *record = new FhUserdata(config->userdata());
        record->dateTime = QLocale::system().toString(meta->captureDateTime, QLocale::ShortFormat);
        c->propertyEdits().slotModifyUserdata(node, record, tr("Copy Create Date to User Data"));
    } else if (from == m_values.value(QStringLiteral("Latitude / Longitude:"))) {
        auto *record = new FhUserdata(config->userdata());
        // Copied with eight decimals, two more than the row shows, so the copy is finer than the
        // visible text.
        record->latitude = QString::number(meta->latitude, 'f', 8);
        record->longitude = QString::number(meta->longitude, 'f', 8);
        c->propertyEdits().slotModifyUserdata(node, record, tr("Copy Latitude/Longitude to User Data"));
    } else if (from == m_values.value(QStringLiteral("Altitude:"))) {
        auto *record = new FhUserdata(config->userdata());
        // The value is copied as stored in the metadata, without the conversion to feet the row
        // may show.
        record->altitude = meta->altitude;
        c->propertyEdits().slotModifyUserdata(node, record, tr("Copy Altitude to User Data"));
    } else if (from == m_values.value(QStringLiteral("Pitch / Roll:"))) {
        // Starts from the current input settings and replaces just pitch and roll;
        // PanoInputLeveling goes along with the edit.
        auto *record = new FhPanoInput(config->input());
        record->levelPitch = meta->pitch;
        record->levelRoll = meta->roll;
        c->slotModifyInput(node, record, PanoInputLeveling, tr("Copy Leveling Data to Input Properties"));
    } else if (from == m_values.value(QStringLiteral("Heading:"))) {
        auto *record = new FhViewingParameters;
        // Reads the current view first, so pan, tilt and field of view keep their values and only
        // panNorth takes the heading.
        record->readFromConfig(config->viewingparameter());
        record->panNorth = meta->heading;
        c->slotModifyViewingParameters(node, record, ViewingPanNorth, tr("Copy Heading to User Data"));
    }
}

void DockWidgetOverview::registerDock()
{
    // The function is only stored under the name here; each call of it builds a new dock with the
    // controller and parent window of the given context.
    FhDockFactory::registerDock(QStringLiteral("overview"), [](FhDockContext &context) -> FhDockWidget * {
        return new DockWidgetOverview(context.dockController(), context.dockWindow());
    });
}
