/*
 * Shows the active hotspot of a panorama project in a grid of controls and turns what the user
 * changes there into edits of the project. updateIfActive() picks the hotspot and updateValues()
 * fills the controls from it, with m_noFeedback raised so that the fill does not come back as an
 * edit. slotPropertyEdited() goes the other way: it copies the hotspot, writes the controls into
 * the live one, and gives the controller both states with a code for what changed. m_shown keeps
 * the numbers the spin boxes displayed, so that rounding for display does not reach the stored
 * values. Custom properties and the dialog that picks a target view have handlers of their own,
 * and the dialog ends in slotPropertyEdited() as well.
 */
#include "hotspotpropertieswidget.h"

#include "fhcustompropertyedits.h"
#include "fhpropertyedits.h"
#include "hotspotlinktypes.h"
#include "hotspotpropertiesrows.h"

#include "fhautoplaceposition.h"
#include "fhcolorbutton.h"
#include "fhcustompropswidgets.h"
#include "fhdialog.h"
#include "fhfilelabel.h"
#include "fhgeometry.h"
#include "fhhotspotcopy.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhasker.h"
#include "fhsettings.h"
#include "fhtargetviewer.h"
#include "fhpropertycodes.h"
#include "fhtournodescombobox.h"
#include "fhtourtargetcombobox.h"
#include "fhvalueeditors.h"
#include "fhvideofile.h"
#include "fhvideoidedit.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "propertiespanelsignals.h"
#include "skin.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

using namespace HotspotLinkTypes;

namespace {

// Relative inequality as the document compares stored doubles.
bool differs(double a, double b)
{
    // The difference is scaled up and held against the smaller magnitude: 2.0 and 2.000000000001
    // give about 1 against 2 and count as equal. Two zeros are equal, since 0 > 0 is false, but
    // zero and any other number that is not vanishingly small differ.
    return std::abs(a - b) * 1000000000000.0 > std::min(std::abs(a), std::abs(b));
}

void addItemData(QComboBox *box, const QString &text, int value)
{
    // The number goes into the item's user data, where findData() and currentInt() look for it, so
    // the translated text does not serve as a key.
    box->addItem(text, value);
}

// The number stored with the selected item, or 0 when nothing is selected. That happens after
// findData() found no match and its -1 was passed to setCurrentIndex().
int currentInt(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// The size an SVG document declares: its view box, else its width and
// height; 0 by 0 when neither can be read.
QSize svgViewBoxSize(const QString &path)
{
    // Reads just as far as the root element, so the drawing itself is not parsed and a fault
    // further down the document does not matter.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize(0, 0);
    QXmlStreamReader xml(&file);
    // Skips the XML declaration, comments and document type in front of the root element.
    // Malformed input ends the loop through atEnd(), and the check below then returns 0 by 0.
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("svg"))
        return QSize(0, 0);
    const QXmlStreamAttributes attributes = xml.attributes();
    // A view box may separate its numbers by spaces, commas or both: "0 0 640,480" gives four
    // parts.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList box =
        attributes.value(QLatin1String("viewBox")).toString().trimmed().split(separators, Qt::SkipEmptyParts);
    // The third and fourth numbers are the width and height; the first two are the origin and play
    // no part. "0 0 99.6 50.2" gives 100 by 50. With any other count of parts the width and height
    // attributes are tried instead.
    if (box.size() == 4)
        return QSize(qRound(box.at(2).toDouble()), qRound(box.at(3).toDouble()));
    // Lengths such as "120px" count by their number.
    const auto length = [&attributes](const char *name) {
        // Takes the leading number and ignores what follows it: "120.4px" gives 120, and "100%"
        // gives 100. A missing attribute or one without a leading number gives 0 for that side
        // alone.
        static const QRegularExpression number(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)"));
        const QRegularExpressionMatch m = number.match(attributes.value(QLatin1String(name)).toString());
        return m.hasMatch() ? qRound(m.captured(1).toDouble()) : 0;
    };
    return QSize(length("width"), length("height"));
}

} // namespace

// The rows have to be built first, because the calls after it use m_skinId, m_distance and the
// file labels directly. No hotspot is needed at this point: updateValues(), reached through
// changeUnits(), returns at once without one.
HotspotPropertiesWidget::HotspotPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    m_grid = new QGridLayout(this);
    HotspotPropertiesRows::build(*this);

    m_noFeedback = false;
    readHotspotTemplates();
    changeUnits();
    currentNodeChanged();
    // Animation tracks decide what the position controls offer.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::activeAnimationChanged, this, &HotspotPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::animationChanged, this, &HotspotPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::animationUpdateClips, this, &HotspotPropertiesWidget::updateValues);
    }
}

QDoubleSpinBox *HotspotPropertiesWidget::panSpin() const
{
    return m_pan;
}

QDoubleSpinBox *HotspotPropertiesWidget::tiltSpin() const
{
    return m_tilt;
}

QDoubleSpinBox *HotspotPropertiesWidget::distanceSpin() const
{
    return m_distance;
}

QDoubleSpinBox *HotspotPropertiesWidget::fovSpin() const
{
    return m_fov;
}

QString HotspotPropertiesWidget::formatTargetView(double pan, double tilt, double fov)
{
    // The text uses a decimal point whatever the locale, as parseTargetView() expects: 12.34, -5
    // and 70 give "12.3/-5.0/70.0". slotPropertyEdited() also compares such texts to recognise a
    // stored view, so a change of format or precision has to keep both places in step.
    return QStringLiteral("%1/%2/%3").arg(pan, 0, 'f', 1).arg(tilt, 0, 'f', 1).arg(fov, 0, 'f', 1);
}

bool HotspotPropertiesWidget::parseTargetView(const QString &text, double &pan, double &tilt, double &fov)
{
    // Accepts three decimal numbers with optional signs, parted by slashes and without spaces.
    // "10/-5.5/70" passes; "10./0/70" fails, because a digit has to follow the point. On failure
    // the three outputs keep the values the caller gave them.
    static const QRegularExpression re(QStringLiteral(
        "^[-+]?[0-9]*\\.?[0-9]+/[-+]?[0-9]*\\.?[0-9]+/[-+]?[0-9]*\\.?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return false;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    pan = parts.at(0).toDouble();
    tilt = parts.at(1).toDouble();
    fov = parts.at(2).toDouble();
    return true;
}

QLineEdit *HotspotPropertiesWidget::titleEdit() const
{
    return m_title->lineEdit();
}

FhPanoramaElementHotspot *HotspotPropertiesWidget::activeHotspot() const
{
    // Null when no hotspot is active, so callers have to check the result or pass it on to
    // something that does.
    return qobject_cast<FhPanoramaElementHotspot *>(m_activeElement.data());
}

QString HotspotPropertiesWidget::basePath() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p ? p->basePath(true) : QString();
}

void HotspotPropertiesWidget::updateIfActive(FhPanoramaElement *element)
{
    // Makes the given element the active one. An element that is not a hotspot, or null, leaves
    // the panel without an active hotspot; the controls then keep their old contents, but
    // slotPropertyEdited() no longer writes them anywhere.
    m_activeElement = qobject_cast<FhPanoramaElementHotspot *>(element);
    if (m_activeElement)
        updateValues();
}

void HotspotPropertiesWidget::currentNodeChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    // Sets just the folder that the two file labels work from; the values of the hotspot are not
    // refilled here. Without a project or a current node the labels keep their former folder.
    if (p && p->currentNode()) {
        m_linkFile->basePath = basePath();
        m_customImage->basePath = basePath();
    }
}

void HotspotPropertiesWidget::projectChanged()
{
    // Dropped before the rest, so that an edit arriving from here on finds no hotspot and returns
    // instead of writing into one of the former project.
    m_activeElement = nullptr;
    m_nodePicker->setComboboxDirty();
    // Another project brings the templates of its own output skins.
    readHotspotTemplates();
}

void HotspotPropertiesWidget::readHotspotTemplates()
{
    // The typed skin id is kept aside and put back at the end, because clear() empties the edit
    // field too. The blocker keeps this refill from looking like an edit by the user.
    const QString typed = m_skinId->currentText();
    const QSignalBlocker block(m_skinId);
    m_skinId->clear();
    m_skinId->addItem(QString());
    const HlvPanoramaProjectSPtr p = project();
    // The outputs are taken from the master node's configuration, not from the current node's, so
    // the list does not depend on which node is shown. Without a project or master node it holds
    // just the empty entry.
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    QStringList ids;
    if (view && view->output()) {
        // Outputs of other kinds are passed over, as are skins that are not named, not found or
        // not loadable. One bad skin therefore costs its own ids but not those of the others.
        for (HlvConfigPanoramaOutputItem *item : view->output()->items()) {
            auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
            if (!html)
                continue;
            QString path = QDir::fromNativeSeparators(html->skinFile());
            resolveSkinFilename(p.data(), path, false);
            if (path.isEmpty() || !QFileInfo(path).isFile())
                continue;
            SkinSPtr skin(new Skin(qSharedPointerCast<QObject>(p)));
            skin->selfRef = skin;
            skin->reset();
            if (skin->load(path, false) != 0 || !skin->root)
                continue;
            QStringList found;
            // Walks the skin breadth first, from the children of the root downwards. With a
            // hotspot A directly under the root and a hotspot B inside a group, A is listed before
            // B, wherever the group stands among its siblings.
            QQueue<SkinElementSPtr> queue;
            for (const SkinElementSPtr &child : skin->root->children)
                queue.enqueue(child);
            while (!queue.isEmpty()) {
                const SkinElementSPtr element = queue.dequeue();
                if (element->kind() == SkinKind::Hotspot && !found.contains(element->id))
                    found.append(element->id);
                // The children of a hotspot element are queued too, so a hotspot nested within
                // another is found as well.
                for (const SkinElementSPtr &child : element->children)
                    queue.enqueue(child);
            }
            ids << found;
        }
    }
    // Two outputs may use skins with the same ids. The first occurrence stays, so ids keep the
    // order of the outputs.
    ids.removeDuplicates();
    m_skinId->addItems(ids);
    m_skinId->setEditText(typed);
}

void HotspotPropertiesWidget::changeUnits()
{
    // Distances are stored in metres; this flag decides how they are converted on the way to and
    // from the box. It has to be set before updateValues(), or the number would not fit the new
    // suffix.
    m_distanceInFeet = FhSettings::value(FhSettingKeys::general::units);
    m_distance->setSuffix(m_distanceInFeet ? QStringLiteral("ft") : QStringLiteral("m"));
    updateValues();
}

void HotspotPropertiesWidget::updateIdWarning()
{
    // Shows a warning when another hotspot of the same node has the same id. It does not prevent
    // the duplicate. Elements of other kinds may share the id without a warning, and with no
    // active hotspot the warning is hidden.
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    bool duplicate = false;
    if (h && p) {
        // The hotspot belongs either to the current node or to the master node. The ids are
        // compared within the node that holds it.
        FhPanoramaNodeSPtr node = p->currentNode();
        if (!node || !node->elements().contains(h))
            node = p->masterNode();
        if (node)
            for (FhPanoramaElement *e : node->elements())
                if (e != h && qobject_cast<FhPanoramaElementHotspot *>(e) && e->id() == h->id())
                    duplicate = true;
    }
    m_idWarning->setVisible(duplicate);
}

void HotspotPropertiesWidget::updateValues()
{
    FhPanoramaElementHotspot *h = activeHotspot();
    if (!h)
        return;
    // The two casts decide which rows apply: point hotspots have a position, image and size,
    // polygon hotspots have colours. A hotspot that is neither shows just the common rows.
    auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(h);
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(h);
    const bool P = point != nullptr;
    const bool G = poly != nullptr;
    // Raised for the whole fill. Many controls below emit change signals when set, and
    // slotPropertyEdited() would otherwise write a half filled panel into the hotspot.
    m_noFeedback = true;

    m_id->setText(h->id());
    updateIdWarning();
    if (m_title->value() != h->title())
        m_title->setValue(h->title());
    // Only when it differs, so typing in it is not disturbed.
    if (m_description->value() != h->description())
        m_description->setValue(h->description());

    {
        // The list is rebuilt because polygon hotspots offer just URL and node links. Blocking is
        // needed because clear() and setCurrentIndex() both report a change of type that the user
        // did not make.
        const QSignalBlocker block(m_type);
        m_type->clear();
        QList<int> types{LinkUrl, LinkNode};
        if (P)
            types << LinkImage << LinkVideo << LinkInfo << LinkPdf;
        for (int t : types)
            addItemData(m_type, QCoreApplication::translate("HotspotLinkType", linkTypeName(t)), t);
        m_type->setCurrentIndex(m_type->findData(h->linkType()));
        const QSignalBlocker blockSource(m_source);
        m_source->setCurrentIndex(m_source->findData(h->linkSubtype()));
        // Called directly, as the blocked box does not announce its new type. It has to follow the
        // setting of both boxes: for a video, videoSourceChanged() reads the type and the source
        // from them, not from the hotspot.
        updateLinkTypeFields(h->linkType());
        m_skinId->setEditText(h->skinId());
        // Refills the list of targets, so it has to come before the target of the hotspot is set.
        urlPanoSelected(h->linkType() == LinkNode);
    }

    // For a node link with an empty target and a next field of view other than 0, the text is then
    // replaced by the stored view, for example "10.0/0.0/70.0". A field of view of 0 means that no
    // view is stored.
    setComboCurrentDataOrText(m_target, h->target());
    // The target view belongs to tour-node links only.
    if (h->target().isEmpty() && h->nextFov() != 0 && h->linkType() == LinkNode)
        setComboCurrentDataOrText(m_target, formatTargetView(h->nextPan(), h->nextTilt(), h->nextFov()));

    if (P) {
        // Automatic placement shows where the hotspot is drawn.
        const bool autoPlaced = point->autoPlace();
        setSpinValueRounded(m_pan, autoPlaced ? FhAutoPlacePosition::pan(*point, project()) : point->pan());
        setSpinValueRounded(m_tilt, autoPlaced ? FhAutoPlacePosition::tilt(*point, project()) : point->tilt());
        const bool tracks = hasAnimationTracks(point);
        m_positionButton->setIcon(
            QIcon(tracks ? QStringLiteral(":/images/keyframe.png") : QStringLiteral(":/images/keyframe_disabled.png")));
        m_positionButton->setToolTip(tracks
                                         ? tr("Delete animation tracks for this hotspot in the currently active clip.")
                                         : tr("Create animation tracks for this hotspot in the currently active clip."));
        // Only the display is converted; the hotspot keeps its metres.
        m_distance->setValue(m_distanceInFeet ? metersToFeet(point->distance()) : point->distance());
        m_distanceAuto->setChecked(point->distanceAuto());
        m_distance->setEnabled(!point->distanceAuto());
        m_autoPlace->setChecked(point->autoPlace());
        // Called explicitly, because setChecked() gives no signal when the state stays the same,
        // while the animation tracks of this hotspot may still differ from those of the last one.
        autoPlaceToggled();
        m_customImage->basePath = basePath();
        m_customImage->setFile(point->customImage());
        m_use3d->setChecked(point->use3D());
        m_fov->setValue(point->fov());
        m_width->setValue(point->width());
        m_height->setValue(point->height());
        // Three cases: without a custom image neither the field of view nor the size is shown; an
        // image in 3D shows the field of view; a flat image shows width, height and the reset
        // button.
        const bool I = !point->customImage().isEmpty();
        const bool D = point->use3D();
        m_use3d->setEnabled(I);
        m_fovLabel->setVisible(I && D);
        m_fov->setVisible(I && D);
        for (QWidget *w : {static_cast<QWidget *>(m_widthLabel), static_cast<QWidget *>(m_width),
                           static_cast<QWidget *>(m_heightLabel), static_cast<QWidget *>(m_height),
                           static_cast<QWidget *>(m_reset)})
            w->setVisible(I && !D);
    }
    if (G) {
        m_useDefault->setChecked(poly->useDefaultColor());
        m_background->setAlphaEnabled(false);
        m_border->setAlphaEnabled(false);
        m_background->setColor(poly->backgroundColor());
        m_border->setColor(poly->borderColor());
        defaultColorToggled();
        // The branch above that shows or hides these is skipped for a polygon, so they would stay
        // visible from a point hotspot shown before.
        for (QWidget *w : {static_cast<QWidget *>(m_fovLabel), static_cast<QWidget *>(m_fov),
                           static_cast<QWidget *>(m_widthLabel), static_cast<QWidget *>(m_width),
                           static_cast<QWidget *>(m_heightLabel), static_cast<QWidget *>(m_height),
                           static_cast<QWidget *>(m_reset)})
            w->hide();
    }

    // A node link offers titles from a box with ready entries, other links a plain title edit.
    // Only one of the two is visible, and slotPropertyEdited() relies on that to know which one to
    // read.
    const bool node = h->linkType() == LinkNode;
    m_title->setVisible(!node);
    m_titleBox->setVisible(node);
    m_titleEditButton->setVisible(node);
    if (node) {
        const QSignalBlocker block(m_titleBox);
        QString title = h->title();
        // The older spelling counts as the present one, so the matching entry is selected.
        // slotPropertyEdited() makes the same allowance, or merely showing such a title would lead
        // to an edit.
        if (title == QLatin1String("$ut"))
            title = QStringLiteral("$(ut)");
        const int index = title.isEmpty() ? -1 : m_titleBox->findData(title);
        // The title is a custom one if no entry carries it, or if the entry that matches has no
        // data.
        const bool custom = index < 0 || m_titleBox->itemData(index).toString().isEmpty();
        // The box has to be editable before a text is set, since setEditText() does nothing on a
        // box that is not. The index goes first for a similar reason: selecting -1 empties the
        // field, and the title is written into it afterwards.
        setTitleBoxEditable(custom);
        m_titleBox->setCurrentIndex(index);
        if (index < 0)
            m_titleBox->setEditText(title);
        m_titleEditButton->setEnabled(custom);
    }

    for (QWidget *w : {static_cast<QWidget *>(m_positionLabel), static_cast<QWidget *>(m_positionButton),
                       m_panLabel, static_cast<QWidget *>(m_pan), m_tiltLabel, static_cast<QWidget *>(m_tilt),
                       static_cast<QWidget *>(m_autoPlace), static_cast<QWidget *>(m_skinIdLabel),
                       static_cast<QWidget *>(m_skinId), static_cast<QWidget *>(m_customImageLabel),
                       static_cast<QWidget *>(m_customImage), static_cast<QWidget *>(m_customImage->openButton),
                       static_cast<QWidget *>(m_use3d)})
        w->setVisible(P);
    // A distance applies to a point hotspot that leads to another node, so the link type matters
    // here besides the kind of hotspot.
    for (QWidget *w : {static_cast<QWidget *>(m_distanceLabel), static_cast<QWidget *>(m_distance),
                       static_cast<QWidget *>(m_distanceAuto)})
        w->setVisible(P && node);
    for (QWidget *w : {static_cast<QWidget *>(m_colorLabel), static_cast<QWidget *>(m_useDefault),
                       static_cast<QWidget *>(m_backgroundLabel), static_cast<QWidget *>(m_borderLabel),
                       static_cast<QWidget *>(m_background), static_cast<QWidget *>(m_border)})
        w->setVisible(G);
    updateCustomPropertyRows(h);
    m_noFeedback = false;
    // Taken last, once the boxes hold their final, possibly rounded values. slotPropertyEdited()
    // asks this record whether a box was edited; taken earlier, it would mistake the fill for an
    // edit.
    m_shown.take({m_pan, m_tilt, m_fov, m_width, m_height});
}

void HotspotPropertiesWidget::updateLinkTypeFields(int linkType)
{
    // The placeholder names the template that applies when no skin id is entered. For a video,
    // videoSourceChanged() replaces it with the one of the source.
    m_skinId->lineEdit()->setPlaceholderText(hotspotDefaultSkinId(linkType));
    FhPanoramaElementHotspot *h = activeHotspot();
    const QString url = h ? h->url() : QString();
    // The common part of the three link types that name a file. The base folder is set before the
    // file, so that the label has the right folder when it takes the name.
    auto showFile = [this, &url](const QString &caption, const QString &filter) {
        m_urlBox->hide();
        m_nodePicker->hide();
        m_linkFile->show();
        m_linkFile->openButton->show();
        if (project() && project()->currentNode())
            m_linkFile->basePath = basePath();
        m_linkFile->dialogCaption = caption;
        m_linkFile->fileFilter = filter;
        m_linkFile->setFile(url);
        m_videoId->hide();
        m_videoUrl->hide();
        m_followLink->hide();
    };
    switch (linkType) {
    case LinkUnknown:
        m_urlBox->show();
        // The field is emptied and locked, since a link of unknown type has no target that could
        // be typed; slotPropertyEdited() stores an empty URL for it.
        m_urlBox->setEditText(QString());
        m_urlBox->setEnabled(false);
        m_nodePicker->hide();
        m_linkFile->hide();
        m_linkFile->openButton->hide();
        m_videoId->hide();
        m_videoUrl->hide();
        break;
    case LinkNode:
        m_linkLabel->setText(tr("Tour Node:"));
        m_targetLabel->setText(tr("Target View:"));
        m_urlBox->hide();
        m_nodePicker->show();
        m_nodePicker->setComboboxDirty();
        m_nodePicker->setCurrentValue(url);
        m_linkFile->hide();
        m_linkFile->openButton->hide();
        m_videoId->hide();
        m_videoUrl->hide();
        m_followLink->show();
        break;
    case LinkImage:
        m_linkLabel->setText(tr("Image File:"));
        m_targetLabel->setText(tr("Target:"));
        showFile(tr("Image File"), tr(ImageFilter));
        break;
    case LinkVideo:
        m_targetLabel->setText(tr("Target:"));
        showFile(tr("Video File"), FhVideoFile::videoFilterWithAll());
        // A video link without a source becomes a file link. The box is blocked so that this
        // choice does not start a second round, and the call with true then clears the fields and
        // records the change. During a fill m_noFeedback holds that recording back.
        if (h && h->linkSubtype() == SourceNone) {
            const QSignalBlocker block(m_source);
            m_source->setCurrentIndex(m_source->findData(SourceFile));
            videoSourceChanged(true);
        } else {
            videoSourceChanged(false);
        }
        // Set after videoSourceChanged(), which may have cleared both fields. Hidden fields get
        // the URL too; only the one that fits the source is visible.
        m_videoId->setVideoId(url);
        m_videoUrl->setText(url);
        break;
    case LinkPdf:
        m_linkLabel->setText(tr("PDF File:"));
        m_targetLabel->setText(tr("Target / Start Page:"));
        showFile(tr("PDF File"), tr("PDF Files (*.pdf)"));
        break;
    // Web addresses and info links end here: both take free text as their target.
    default:
        m_linkLabel->setText(tr("Link Target URL:"));
        m_targetLabel->setText(tr("Target:"));
        m_urlBox->show();
        m_urlBox->setEnabled(true);
        m_urlBox->setEditText(url);
        m_nodePicker->hide();
        m_linkFile->hide();
        m_linkFile->openButton->hide();
        m_videoId->hide();
        m_videoUrl->hide();
        m_followLink->hide();
        break;
    }
    // The source is asked for with video links alone; here it is shown or hidden for every type at
    // once.
    m_sourceLabel->setVisible(linkType == LinkVideo);
    m_source->setVisible(linkType == LinkVideo);
}

void HotspotPropertiesWidget::videoSourceChanged(bool clearFields)
{
    // Arranges the link row for the chosen video source. With `clearFields` set, the change came
    // as a new choice, so the old target is dropped and the hotspot written; without it the
    // controls are just brought in line.
    const int source = currentInt(m_source);
    if (currentInt(m_type) != LinkVideo)
        return;
    // Each source has a template of its own in the skins.
    m_skinId->lineEdit()->setPlaceholderText(hotspotDefaultSkinId(LinkVideo, source));
    // A file path, an address and a video id cannot stand in for one another, so the target of the
    // former source is not carried over.
    if (clearFields) {
        m_linkFile->clear();
        m_videoId->setVideoId(QString());
        m_videoUrl->clear();
    }
    // Exactly one of the three inputs is shown for a source in this range. Both video services
    // share the id field. A source outside the range leaves the visibility as it was.
    if (source >= SourceFile && source <= SourceYouTube) {
        m_linkFile->setVisible(source == SourceFile);
        m_linkFile->openButton->setVisible(source == SourceFile);
        m_videoUrl->setVisible(source == SourceUrl);
        m_videoId->setVisible(source == SourceYouTube || source == SourceVimeo);
    }
    if (source == SourceYouTube || source == SourceVimeo)
        m_videoId->setVideoType(source == SourceYouTube ? FhVideoIdEdit::YouTube : FhVideoIdEdit::Vimeo);
    switch (source) {
    case SourceFile: m_linkLabel->setText(tr("Video File:")); break;
    case SourceUrl: m_linkLabel->setText(tr("Video URL:")); break;
    case SourceYouTube: m_linkLabel->setText(tr("YouTube ID:")); break;
    case SourceVimeo: m_linkLabel->setText(tr("Vimeo ID:")); break;
    default: break;
    }
    if (clearFields)
        slotPropertyEdited();
}

bool HotspotPropertiesWidget::senderUnchanged(const FhPanoramaElementHotspot *h) const
{
    // Tells whether the control that sent the signal still shows the stored value. A line edit
    // reports the end of editing on losing focus even if nothing was typed, and such a report must
    // not touch the hotspot.
    const QObject *s = sender();
    // A plain call that no signal led to has no sender and goes on to the full comparison. In a
    // call from another slot of the panel the sender is still the control that started that slot,
    // such as a button, which is not listed here.
    if (!s)
        return false;
    if (s == m_id)
        return m_id->text() == h->id();
    if (s == m_skinId || s == m_skinId->lineEdit())
        return m_skinId->currentText() == h->skinId();
    if (s == m_title)
        return m_title->value() == h->title();
    if (s == m_description)
        return m_description->value() == h->description();
    if (s == m_nodePicker)
        return m_nodePicker->currentValue() == h->url();
    if (s == m_urlBox || s == m_urlBox->lineEdit())
        return m_urlBox->currentText() == h->url();
    // Either form of the name may be the stored one, so a match with the displayed text or with
    // the path is enough.
    if (s == m_linkFile)
        return labelTextOrEmpty(m_linkFile) == h->url() || m_linkFile->filePath == h->url();
    if (s == m_videoId)
        return m_videoId->videoId() == h->url();
    if (s == m_videoUrl)
        return m_videoUrl->text() == h->url();
    if (s == m_target)
        return comboCurrentDataOrText(m_target) == h->target();
    // Check boxes, spin boxes and the other controls are not tested here; for them the comparison
    // of old and new state in slotPropertyEdited() decides.
    return false;
}

// Writes all fields of the panel into the active hotspot, whichever control was edited, then finds
// out what changed by comparing with a copy made before. Nothing is sent to the controller if both
// states agree. A new control therefore needs three things: its fill in updateValues(), its write
// here and its comparison below.
void HotspotPropertiesWidget::slotPropertyEdited()
{
    if (m_noFeedback)
        return;
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!h || !p || !c)
        return;
    if (senderUnchanged(h))
        return;
    auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(h);
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(h);
    // The copy is made with the actual type of the hotspot. A copy of the base type would lose the
    // position, image or colours, and the static_casts further down rely on the real type.
    std::unique_ptr<FhPanoramaElementHotspot> old;
    if (point)
        old = std::make_unique<FhPanoramaElementPointHotspot>(*point);
    else if (poly)
        old = std::make_unique<FhPanoramaElementPolyHotspot>(*poly);
    else
        old = std::make_unique<FhPanoramaElementHotspot>(*h);

    h->setId(m_id->text());
    h->setSkinId(m_skinId->currentText());
    // isVisibleTo() asks whether the edit would be shown if the panel were, so the choice holds
    // while the panel itself is hidden. In the title box, the data of a ready entry goes before
    // its displayed text, and a custom title has no data.
    if (m_title->isVisibleTo(this))
        h->setTitle(m_title->value());
    else if (!m_titleBox->currentData().toString().isEmpty())
        h->setTitle(m_titleBox->currentData().toString());
    else
        h->setTitle(m_titleBox->currentText());
    // The editor's value is the stored text until the user types, so other
    // edits never rewrite line breaks or non-breaking spaces of a description.
    h->setDescription(m_description->value());
    const int linkType = currentInt(m_type);
    h->setLinkType(linkType);
    const int source = currentInt(m_source);
    switch (linkType) {
    case LinkUnknown: h->setUrl(QString(), p.data()); break;
    case LinkNode: h->setUrl(m_nodePicker->currentValue(), p.data()); break;
    case LinkImage:
    case LinkPdf: h->setUrl(m_linkFile->filePath, p.data()); break;
    case LinkVideo:
        // The URL comes from the one input that is visible for this source. A video without a
        // source keeps the URL it had.
        if (source == SourceFile)
            h->setUrl(m_linkFile->filePath, p.data());
        else if (source == SourceUrl)
            h->setUrl(m_videoUrl->text(), p.data());
        else if (source == SourceVimeo || source == SourceYouTube)
            h->setUrl(m_videoId->videoId(), p.data());
        break;
    default: h->setUrl(m_urlBox->currentText(), p.data()); break;
    }
    h->setLinkSubtype(source);
    // An empty target shows the stored target view; sent back unchanged it
    // stays empty, or every other edit would turn the view into a target text.
    const QString target = comboCurrentDataOrText(m_target);
    // True if the box shows nothing but the stored view in its rounded form. With a stored pan of
    // 12.34 the box says "12.3"; taking that text over would lose the second decimal as well as
    // fill the empty target.
    const bool shownView = old->target().isEmpty() && old->nextFov() != 0
                           && target == formatTargetView(old->nextPan(), old->nextTilt(), old->nextFov());
    if (!shownView)
        h->setTarget(target);
    if (linkType == LinkNode && m_nodePicker->isNodeSelected() && !shownView) {
        double pan = 0, tilt = 0, fov = 0;
        // An empty target resets the view to zeros, and the field of view of 0 marks it as absent.
        // "10.0/0.0/70.0" stores 10, 0 and 70. Other texts, such as "$fwd", fail to parse and
        // leave the stored view alone.
        if (h->target().isEmpty() || parseTargetView(h->target(), pan, tilt, fov)) {
            h->setNextPan(pan);
            h->setNextTilt(tilt);
            h->setNextFov(fov);
        }
    }
    if (point) {
        auto *o = static_cast<FhPanoramaElementPointHotspot *>(old.get());
        // A position or size a box could not show stays as stored unless
        // its box was edited.
        point->setPan(m_pan->isEnabled() && m_shown.changed(m_pan) ? m_pan->value() : o->pan());
        // A locked box may show the drawn position of an automatic placement instead of the stored
        // one, so its number must not be written back.
        point->setTilt(m_tilt->isEnabled() && m_shown.changed(m_tilt) ? m_tilt->value() : o->tilt());
        double distance = m_distanceInFeet ? feetToMeters(m_distance->value()) : m_distance->value();
        // The spin box shows hundredths; an untouched value keeps the stored one.
        if (std::trunc(distance * 100) == std::trunc(o->distance() * 100))
            distance = o->distance();
        point->setDistance(distance);
        point->setDistanceAuto(m_distanceAuto->isChecked());
        point->setAutoPlace(m_autoPlace->isChecked());
        point->setCustomImage(m_customImage->filePath, p.data());
        point->setUse3D(m_use3d->isChecked());
        if (m_shown.changed(m_fov))
            point->setFov(m_fov->value());
        if (m_shown.changed(m_width))
            point->setWidth(m_width->value());
        if (m_shown.changed(m_height))
            point->setHeight(m_height->value());
    }
    if (poly) {
        poly->setUseDefaultColor(m_useDefault->isChecked());
        poly->setBackgroundColor(m_background->color());
        poly->setBorderColor(m_border->color());
    }

    // One code stands for the whole edit. The checks run in a fixed order and a later match
    // replaces an earlier one, so when several fields differ the last one found names the edit;
    // the two states still carry all the differences.
    int code = 0;
    if (old->id() != h->id())
        code = HotspotId;
    if (old->skinId() != h->skinId())
        code = HotspotSkinId;
    // Going from "$ut" to "$(ut)" is a change of spelling made by the panel and does not count as
    // an edit on its own.
    if (old->title() != h->title()
        && !(h->title() == QLatin1String("$(ut)") && old->title() == QLatin1String("$ut")))
        code = HotspotTitle;
    if (old->description() != h->description())
        code = HotspotDescription;
    if (old->url() != h->url())
        code = HotspotUrl;
    if (old->linkType() != h->linkType()) {
        code = HotspotLinkKind;
        const int a = old->linkType(), b = h->linkType();
        // A URL survives a change of type only between types that use the same kind of target: URL
        // and info both hold free text, image and PDF both hold a file path. Going from an image
        // to a video clears it, so the path of a picture does not end up as a video.
        const bool keep = (a == LinkUrl && b == LinkInfo) || (a == LinkInfo && b == LinkUrl)
                          || (a == LinkImage && b == LinkPdf) || (a == LinkPdf && b == LinkImage);
        if (!keep)
            h->setUrl(QString(), p.data());
    }
    if (old->linkSubtype() != h->linkSubtype())
        code = HotspotLinkSubKind;
    if (old->target() != h->target())
        code = HotspotTarget;
    if (point) {
        auto *o = static_cast<FhPanoramaElementPointHotspot *>(old.get());
        if (o->pan() != point->pan())
            code = PointHotspotPan;
        if (o->tilt() != point->tilt())
            code = PointHotspotTilt;
        // Converting feet to metres and back can leave a tiny remainder, so distances are compared
        // with a tolerance where the other numbers are compared exactly.
        if (differs(o->distance(), point->distance()))
            code = PointHotspotDistance;
        if (o->distanceAuto() != point->distanceAuto())
            code = PointHotspotAutoDistance;
        if (o->autoPlace() != point->autoPlace())
            code = PointHotspotAutoPlacement;
        if (o->customImage() != point->customImage())
            code = PointHotspotImageFile;
        if (o->use3D() != point->use3D())
            code = PointHotspot3d;
        if (o->fov() != point->fov())
            code = PointHotspot3dFov;
        if (o->width() != point->width())
            code = PointHotspotWidth;
        if (o->height() != point->height())
            code = PointHotspotHeight;
    }
    if (poly) {
        auto *o = static_cast<FhPanoramaElementPolyHotspot *>(old.get());
        if (o->useDefaultColor() != poly->useDefaultColor())
            code = PolygonDefaultColors;
        if (o->backgroundColor() != poly->backgroundColor())
            code = PolygonBackgroundColor;
        if (o->borderColor() != poly->borderColor())
            code = PolygonBorderColor;
    }
    // Controls that signalled without a real change end here, and the user gets no empty step to
    // undo.
    if (code == 0)
        return;

    // The edit has to name the node that holds the hotspot. If the current node does not, the
    // hotspot is taken to be one of the master node.
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(h))
        node = p->masterNode();
    // The command keeps copies of its own; ours goes when this returns.
    c->slotModifyPanoramaElement(node, tr("Modify Hotspot"), old.get(), h, PanoramaElementProperty(code));
    // The values just written become the new reference. Otherwise a box edited once would count as
    // edited in later calls too.
    m_shown.take({m_pan, m_tilt, m_fov, m_width, m_height});

    // After a new YouTube or Vimeo id the title of the video is requested, but only while the
    // hotspot has none, so a title the user wrote is not replaced.
    if (point && code == HotspotUrl && point->linkType() == LinkVideo
        && (point->linkSubtype() == SourceYouTube || point->linkSubtype() == SourceVimeo)
        && point->title().isEmpty()) {
        // Made on the first request and used again for later ones. The panel is its parent and
        // deletes it.
        if (!m_videoData) {
            m_videoData = new FhDataFromVideo;
            m_videoData->setParent(this);
            connect(m_videoData, &FhDataFromVideo::returnDataItem, this,
                    &HotspotPropertiesWidget::receiveDataFromVideo);
        }
        if (point->linkSubtype() == SourceYouTube)
            m_videoData->requestYouTube(point->url(), VideoDataTitle);
        else
            m_videoData->requestVimeo(point->url(), VideoDataTitle);
    }
}

void HotspotPropertiesWidget::receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value)
{
    Q_UNUSED(dataItem);
    auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(m_activeElement.data());
    const HlvPanoramaProjectSPtr p = project();
    // By the time the answer arrives, the user may have selected another hotspot, changed the link
    // or typed a title. The answer is used only if the active hotspot still links to the id it was
    // requested for and still has no title.
    if (!point || !p || point->linkType() != LinkVideo || point->url() != id || !point->title().isEmpty())
        return;
    // A fetched title is no user edit, so it makes no undo step.
    point->setTitle(value);
    emit p->activePanoramaElementEdited();
}

void HotspotPropertiesWidget::slotNextPano()
{
    // The link holds the node id in braces; the window switches by the bare id.
    FhPanoramaElementHotspot *h = activeHotspot();
    // "{node5}" has seven characters, and the five after the first give "node5". A shorter text
    // than the two braces cannot hold an id and is ignored.
    if (h && h->url().size() >= 2)
        emit followLink(h->url().mid(1, h->url().size() - 2));
}

void HotspotPropertiesWidget::slotLinkTypeChanged(int index)
{
    // Rearranges the controls for the new type and does not write the hotspot itself. The buttons
    // that need a target node are released only if the picker stands past its first entry.
    const int type = m_type->itemData(index).toInt();
    updateLinkTypeFields(type);
    urlPanoSelected(type == LinkNode && m_nodePicker->currentIndex() > 0);
}

void HotspotPropertiesWidget::slotToggleAnimationTracks()
{
    if (FhPanoramaElementHotspot *h = activeHotspot())
        emit toggleAnimationTracks(h->id());
}

void HotspotPropertiesWidget::urlPanoSelected(bool pano)
{
    m_targetViewButton->setEnabled(pano);
    m_followLink->setEnabled(pano);
    m_copyTarget->setEnabled(pano);
    FhTourTargetCombobox::fillTargets(m_target, pano ? 1 : 0);
}

void HotspotPropertiesWidget::slotCopyTarget()
{
    // The controller asks which nodes, copies in one step and reports it.
    FhPanoramaElementHotspot *h = activeHotspot();
    if (const QSharedPointer<FhPanoProjectController> c = controller(); h && c)
        c->propertyEdits().slotCopyHotspotTarget(h);
}

void HotspotPropertiesWidget::defaultColorToggled()
{
    // The colours are locked, not cleared, while the default ones are in use, so they are still
    // there when the box is unchecked.
    const bool on = !m_useDefault->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_backgroundLabel), static_cast<QWidget *>(m_borderLabel),
                       static_cast<QWidget *>(m_background), static_cast<QWidget *>(m_border)})
        w->setEnabled(on);
}

void HotspotPropertiesWidget::distanceAutoToggled()
{
    m_distance->setEnabled(!m_distanceAuto->isChecked());
}

bool HotspotPropertiesWidget::hasAnimationTracks(const FhPanoramaElementHotspot *h) const
{
    // Tracks are looked up by the title of the current clip in the configuration of the current
    // node, and within that clip by the id of the hotspot. If any link of this chain is missing,
    // the answer is no.
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaElementClip *current = p ? p->currentClip() : nullptr;
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!h || !current || !node || !node->config())
        return false;
    const HlvConfigPanoramaAnimationClip *clip = node->config()->clipByTitle(current->title());
    return clip && clip->additionalTrackTypes().contains(h->id());
}

// Pan and tilt can be typed only if neither automatic placement nor an animation governs them.
// slotPropertyEdited() reads this enabled state to decide whether the boxes count, so it affects
// the stored data and not just the look.
void HotspotPropertiesWidget::autoPlaceToggled()
{
    // Animated positions are edited in the timeline, not here.
    const bool on = !m_autoPlace->isChecked() && !hasAnimationTracks(activeHotspot());
    for (QWidget *w : {m_panLabel, static_cast<QWidget *>(m_pan), m_tiltLabel, static_cast<QWidget *>(m_tilt)})
        w->setEnabled(on);
}

void HotspotPropertiesWidget::setTitleBoxEditable(bool editable)
{
    // Returning early matters for the connection below: a box that is already editable keeps its
    // line edit, and connecting it again would run the slot twice for one edit.
    if (editable == m_titleBox->isEditable())
        return;
    m_titleBox->setEditable(editable);
    if (editable) {
        // Without this, pressing Enter would add the typed title to the list as an entry of its
        // own.
        m_titleBox->setInsertPolicy(QComboBox::NoInsert);
        // Qt creates a new line edit when a box becomes editable and drops it when it stops being
        // so. The connection therefore has to be made anew on each switch.
        connect(m_titleBox->lineEdit(), &QLineEdit::editingFinished, this,
                &HotspotPropertiesWidget::slotPropertyEdited);
    }
}

FhPanoramaNodeSPtr HotspotPropertiesWidget::pickedNode() const
{
    const HlvPanoramaProjectSPtr p = project();
    const QString value = m_nodePicker->currentValue();
    // The picker gives the id in braces, "{node5}", while nodeById() takes the bare one. Null if
    // there is no project or the value is too short to hold the braces.
    if (!p || value.size() < 2)
        return FhPanoramaNodeSPtr();
    return p->nodeById(value.mid(1, value.size() - 2));
}

void HotspotPropertiesWidget::titleItemSelected()
{
    const bool custom = m_titleBox->currentData().toString().isEmpty();
    {
        // Covers the switch and the prefilled text; the hotspot is then written once, by the call
        // at the end.
        const QSignalBlocker block(m_titleBox);
        setTitleBoxEditable(custom);
        if (custom) {
            // A custom title starts from the target node's own title.
            const FhPanoramaNodeSPtr node = pickedNode();
            m_titleBox->setEditText(node ? node->userdataValue(FhPanoramaNode::FieldTitle, true) : QString());
        }
    }
    // The larger editor works on free text, so it is offered for custom titles only. That also
    // ensures that slotEditor() finds an editable box, without which setEditText() would have no
    // effect.
    m_titleEditButton->setEnabled(custom);
    slotPropertyEdited();
}

void HotspotPropertiesWidget::slotEditor()
{
    FhMultiLineInputDialog dialog(this, tr("Enter Title"), tr("Title:"), m_titleBox->currentText(), false, false);
    bool accepted = false;
    const QString text = dialog.getText(&accepted);
    // Cancelling or confirming the same text leaves the hotspot alone. Otherwise the slot is
    // called by hand, because setting the text from code does not emit editingFinished.
    if (!accepted || text == m_titleBox->currentText())
        return;
    m_titleBox->setEditText(text);
    slotPropertyEdited();
}

// Two results mean failure and differ for takeImageSize(): an invalid size says there is no file
// to measure, and 0 by 0 says the file is there but its size could not be read. QSize counts 0 by
// 0 as valid.
QSize HotspotPropertiesWidget::customImageSize() const
{
    const HlvPanoramaProjectSPtr p = project();
    QString name = m_customImage->filePath;
    // The label may hold a displayed name without a path, so its text is the second choice.
    if (name.isEmpty())
        name = labelTextOrEmpty(m_customImage);
    if (name.isEmpty() || !p)
        return QSize();
    const QString path = p->expandFilename(QDir::fromNativeSeparators(name), true);
    if (!QFileInfo(path).isFile())
        return QSize();
    // Exactly "svg": the size the document declares, not a rendering of it.
    if (QFileInfo(path).suffix() == QLatin1String("svg"))
        return svgViewBoxSize(path);
    // The header usually tells the size without decoding the pixels.
    QImageReader reader(path);
    if (const QSize size = reader.size(); size.isValid())
        return size;
    // Some formats do not give the size up front; for those the picture is decoded in full.
    const QImage image = reader.read();
    return image.isNull() ? QSize(0, 0) : image.size();
}

void HotspotPropertiesWidget::takeImageSize()
{
    if (!qobject_cast<FhPanoramaElementPointHotspot *>(m_activeElement.data()))
        return;
    // A missing or cleared file leaves the size as it was.
    if (const QSize size = customImageSize(); size.isValid()) {
        // Both boxes are blocked so that the new width does not go out as an edit with the old
        // height. The call at the end records image, width and height together.
        const QSignalBlocker bw(m_width);
        const QSignalBlocker bh(m_height);
        m_width->setValue(size.width());
        m_height->setValue(size.height());
    }
    slotPropertyEdited();
}

void HotspotPropertiesWidget::generateUniqueId()
{
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    if (!h || !p)
        return;
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(h))
        node = p->masterNode();
    if (!node)
        return;
    // Only hotspot ids count: a patch or sound may share a hotspot's id.
    QSet<QString> ids;
    for (FhPanoramaElement *e : node->elements())
        if (qobject_cast<FhPanoramaElementHotspot *>(e))
            ids.insert(e->id());
    const QString base = h->id();
    int n = 1;
    // Counts up from 1 to the first free suffix: with "door" and "door-1" present, a second "door"
    // becomes "door-2". The suffix is added to the whole id, so "door-1" would become "door-1-1".
    while (ids.contains(QStringLiteral("%1-%2").arg(base).arg(n)))
        ++n;
    m_id->setText(QStringLiteral("%1-%2").arg(base).arg(n));
    slotPropertyEdited();
}

// Opens a modal dialog with the linked node and starts it at the view the target describes. The
// result comes back through targetViewingParamsAccepted(), which runs while exec() below is still
// waiting.
void HotspotPropertiesWidget::slotTargetPointing()
{
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    if (!h || !p)
        return;
    const FhPanoramaNodeSPtr node = pickedNode();
    HlvConfigPanorama *nodeView = node ? node->config() : nullptr;
    if (!nodeView)
        return;
    const int viewerSettings = FhSettings::value(FhSettingKeys::viewer::settings);
    const QSize size = FhSettings::value(FhSettingKeys::general::targetviewersize);

    // One dialog at a time: a second request while it runs only raises it.
    if (m_targetDialog) {
        m_targetDialog->raise();
        return;
    }
    // A GL view in a window without OpenGL would take the window down.
    if (!GlPanoViewer::openGLAvailable()) {
        FhAsker::warning(tr("Target Viewing Parameters"),
                         tr("The target panorama cannot be shown: this system gives no OpenGL context."));
        return;
    }
    m_targetDialog = new FhDialog(this);
    FhDialog *dialog = m_targetDialog.data();
    if (size.isValid())
        dialog->resize(size);
    dialog->setWindowTitle(tr("Target Viewing Parameters"));
    auto *layout = new QVBoxLayout(dialog);
    auto *group = new QGroupBox(tr("Target Panorama"), dialog);
    auto *groupLayout = new QVBoxLayout(group);
    m_targetViewer = new FhTargetViewer(group);
    FhTargetViewer *viewer = m_targetViewer.data();
    viewer->dragMode = (viewerSettings & 8192) != 0;
    viewer->setMinimumSize(320, 200);

    viewer->setFovMode(p->fovMode());
    // A node with an input whose pixels are not there yet is read now.
    if (!node->inputFilename(true).isEmpty() && !FhNodeImageLoader::isLoaded(*node))
        FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr());
    viewer->setupPanorama(node->panorama());
    setViewerLimits(viewer, node);

    HlvConfigPanoramaViewingparameter *params = nodeView->viewingparameter();
    const double panNorth = FhPanoramaNode::panNorthOf(nodeView);
    const QString target = comboCurrentDataOrText(m_target);
    double pan = 0, tilt = 0, fov = 0;
    // These two targets name a direction, not fixed numbers, so the pan is worked out from the
    // positions of the nodes. If the target node has no coordinates, the pan of the hotspot takes
    // the place of the bearing.
    if (target == QLatin1String("$fwd") || target == QLatin1String("$bwd")) {
        HlvConfigPanoramaUserdata *userdata = nodeView->userdata();
        if (userdata && !userdata->longitude().isEmpty() && !userdata->latitude().isEmpty()) {
            double angle = nodeBearing(p->currentNode(), node);
            if (target == QLatin1String("$bwd")) {
                // Looking back is the opposite bearing, brought back into range: 30 becomes -150,
                // while -90 becomes -270 and then 90.
                angle -= 180.0;
                if (angle < -180.0)
                    angle += 360.0;
            }
            viewer->setPan(panNorth + angle);
        } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(h)) {
            viewer->setPan(panNorth + point->pan());
        }
        if (params && params->fov())
            viewer->setFov(params->fov()->start());
    } else if (parseTargetView(target, pan, tilt, fov)) {
        viewer->setPan(pan);
        viewer->setTilt(tilt);
        viewer->setFov(fov);
    } else if (params) {
        if (params->pan())
            viewer->setPan(params->pan()->start());
        if (params->tilt())
            viewer->setTilt(params->tilt()->start());
        if (params->fov())
            viewer->setFov(params->fov()->start());
    }
    HlvConfigPanoramaInput *input = nodeView->input();
    viewer->setLeveling(input ? input->levelPitch() : 0.0, input ? input->levelRoll() : 0.0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    // The buttons lead to slots of the panel and not to those of the dialog, so those slots have
    // to close it themselves; exec() returns only then.
    connect(buttons, &QDialogButtonBox::accepted, this, &HotspotPropertiesWidget::targetViewingParamsAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &HotspotPropertiesWidget::targetViewingParamsRejected);
    groupLayout->addWidget(viewer);
    layout->addWidget(group);
    layout->addWidget(buttons);
    dialog->exec();
    // Closed some other way (Escape, the title bar): gone without storing its size.
    if (m_targetDialog == dialog) {
        m_targetDialog = nullptr;
        m_targetViewer = nullptr;
        dialog->deleteLater();
    }
}

void HotspotPropertiesWidget::setViewerLimits(GlPanoViewer *viewer, FhPanoramaNodeSPtr targetNode)
{
    HlvConfigPanorama *view = targetNode ? targetNode->config() : nullptr;
    HlvConfigPanoramaViewingparameter *params = view ? view->viewingparameter() : nullptr;
    // The limits are set together or not at all: without a pan, tilt or field of view range the
    // viewer is left untouched.
    if (!viewer || !params || !params->pan() || !params->tilt() || !params->fov())
        return;
    viewer->setPanLimits(params->pan()->minimum(), params->pan()->maximum());

    double tiltMin = params->tilt()->minimum();
    double tiltMax = params->tilt()->maximum();
    const QSharedPointer<HlvPanorama> panorama = targetNode->panorama();
    const FhImageSPtr image = panorama ? panorama->image() : FhImageSPtr();
    if (panorama && panorama->panoramaType() == HlvPanorama::TypeCylindrical && image && image->width() > 0) {
        const double hfov = view->input() ? view->input()->hFov() : 360.0;
        // Half the vertical extent the cylinder covers.
        const double v = std::atan(image->height() * M_PI / (image->width() * (360.0 / hfov))) * 180.0 / M_PI;
        // A cylinder does not reach the poles, so the tilt is narrowed to what the image covers.
        // At 4000 by 1000 pixels over 360 degrees, atan(1000 * pi / 4000) is about 38.1 degrees,
        // and limits of -90 and 90 become -38.1 and 38.1. Limits that are already tighter stay.
        tiltMax = std::min(v, tiltMax);
        tiltMin = std::max(tiltMin, -v);
    }
    viewer->setTiltLimits(tiltMin, tiltMax);

    HlvConfigFovMinMaxDefault *fov = params->fov();
    // The lower limit may be stored in degrees or in pixels; the last argument tells the viewer
    // which of them it gets. The upper limit is passed the same way in both cases.
    if (fov->fovMinUnit() == 0)
        viewer->setFovLimits(fov->minimum(), fov->maximum(), false);
    else
        viewer->setFovLimits(fov->minimumPixels(), fov->maximum(), true);
    viewer->setCheckLimitsEnabled(true);
    viewer->update();
}

void HotspotPropertiesWidget::targetViewingParamsAccepted()
{
    if (FhTargetViewer *viewer = m_targetViewer.data()) {
        double pan = viewer->pan();
        // The viewer may have been turned past a full circle, so the pan is brought back to its
        // normal range. On a flat panorama it is left as it is.
        if (!viewer->isFlatPanorama())
            pan = normalizePan(pan);
        const QString text = formatTargetView(pan, viewer->tilt(), viewer->fov());
        // The comparison uses the rounded text, so confirming the dialog without moving the view
        // makes no edit. The view has to be read before the dialog is closed below, as that clears
        // the viewer.
        if (text != comboCurrentDataOrText(m_target)) {
            setComboCurrentDataOrText(m_target, text);
            slotPropertyEdited();
        }
    }
    closeTargetViewingDialog();
}

void HotspotPropertiesWidget::targetViewingParamsRejected()
{
    closeTargetViewingDialog();
}

void HotspotPropertiesWidget::closeTargetViewingDialog()
{
    // Shared by both buttons, so the size of the window is remembered after cancelling too.
    FhDialog *dialog = m_targetDialog.data();
    if (!dialog)
        return;
    FhSettings::setValue(FhSettingKeys::general::targetviewersize, dialog->size());
    // Cleared before close(), which lets exec() in slotTargetPointing() return. That method would
    // otherwise take the dialog for one closed another way and clean up a second time.
    m_targetDialog = nullptr;
    m_targetViewer = nullptr;
    dialog->close();
    // exec() of this dialog is still on the call stack, so it cannot be deleted on the spot.
    dialog->deleteLater();
}

void HotspotPropertiesWidget::connectSignals(PropertiesPanelSignals *relay)
{
    connect(this, &HotspotPropertiesWidget::followLink, relay, &PropertiesPanelSignals::followLink);
    connect(this, &HotspotPropertiesWidget::toggleAnimationTracks, relay,
            &PropertiesPanelSignals::toggleAnimationTracks);
}

// Custom properties: definitions go to the controller, values are written
// into the live hotspot as one edit.

void HotspotPropertiesWidget::updateCustomPropertyRows(FhPanoramaElementHotspot *h)
{
    if (!m_customProps)
        return;
    // The rows have to exist before values can be put into them, so they are made anew for each
    // fill, and only then the values this hotspot holds are entered.
    m_customProps->createPropertyRows();
    for (const FhCustomPropertyValueSPtr &value : h->customPropertyValues())
        m_customProps->setPropertyValues(value->variableName, value->value);
}

void HotspotPropertiesWidget::slotAddCustomProperty()
{
    m_customProps->addCustomPropertyDialog();
}

void HotspotPropertiesWidget::slotCustomPropertyCreated(QString varName, int varType, QString description,
                                                        int propType, QString defaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesAddProp(varName, varType, description, propType, defaultValue);
}

// Does not pass through slotPropertyEdited(), which knows nothing of these rows, but follows the
// same pattern: copy, change the live hotspot, hand over both states.
void HotspotPropertiesWidget::slotCustomPropertyValueEdited(QString varName, QString value)
{
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!h || !p || !c)
        return;
    // The unique_ptr owns the copy and frees it on return. Without a copy there would be no former
    // state to give to the controller, so nothing is changed.
    std::unique_ptr<FhPanoramaElementHotspot> old(copyHotspot(h));
    if (!old)
        return;
    // A negative index means that the hotspot has no value for this property yet; it is then added
    // at the end.
    const int index = h->customPropertyIndex(varName);
    if (index >= 0) {
        // Values are shared between copies: the old state keeps its own.
        h->customPropertyValues()[index] =
            FhCustomPropertyValueSPtr(new FhCustomPropertyValue{varName, value});
    } else {
        h->customPropertyValues().append(FhCustomPropertyValueSPtr(new FhCustomPropertyValue{varName, value}));
    }
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(h))
        node = p->masterNode();
    c->slotModifyPanoramaElement(node, tr("Modify Hotspot"), old.get(), h, HotspotCustomPropertyValue);
}

void HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited(QString varName, QString newDescription,
                                                                  QString defaultValue)
{
    // The two edits below and here share one call: the last argument is true for a new description
    // and false for a new default value, while the other text goes along with it.
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesModifyProp(varName, newDescription, defaultValue, true);
}

void HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited(QString varName, QString description,
                                                                   QString newDefaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesModifyProp(varName, description, newDefaultValue, false);
}

void HotspotPropertiesWidget::slotCustomPropertyDeleted(QString varName)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesDeleteProp(varName);
}
