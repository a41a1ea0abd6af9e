/*
 * Joins a node's config, its panorama image and its editable elements. The constructor asks the
 * registered backend for an empty panorama and then turns the config's items into child elements.
 * Titles, texts and positions are read from the config when asked for, with fallbacks to the input
 * file name or the project's master node. The config, the project and the backend can each be
 * missing, so the methods that need them test first and return a neutral value. The free functions
 * at the end compute the direction from one node to another out of these positions.
 */
#include "fhpanoramanode.h"

#include "fhangles.h"
#include "fhenumtables.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhtext.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Layout code of six separate face files.
constexpr int CubeFaceFilesLayout = 19;
// Imported altitudes are held within this on both sides. The metadata's -100000 for no altitude
// becomes -10000, which nodeElevationAngle still takes as unknown because it asks for more than
// -10000.
constexpr double MetadataAltitudeLimit = 10000.0;

} // namespace

FhPanoramaNode::FhPanoramaNode()
    : m_progress(new FhProgress)
{
}

FhPanoramaNode::FhPanoramaNode(HlvConfigPanorama *view, HlvPanoramaProject *project)
    : m_project(project)
    , m_progress(new FhProgress)
    , m_config(view)
{
    // With no backend registered m_panorama stays null, while the elements are still built.
    if (FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance())
        m_panorama = backend->createPanorama();
    m_progress->setMaximum(100);
    m_progress->setValue(0);
    if (view)
        buildElements(view->id());
}

FhPanoramaNode::~FhPanoramaNode()
{
    qDebug() << "Node deleted: " << nodeId();
}

HlvConfigPanorama *FhPanoramaNode::config() const
{
    return m_config.data();
}

// A non-empty id is cached at the first read and returned from then on without asking the config,
// so the destructor's log line can still name the node when the config is gone. The "?" is not
// cached.
QString FhPanoramaNode::nodeId() const
{
    if (!m_cachedId.isEmpty())
        return m_cachedId;
    HlvConfigPanorama *view = config();
    if (!view)
        return QStringLiteral("?");
    m_cachedId = view->id();
    return m_cachedId;
}

bool FhPanoramaNode::isMaster() const
{
    return m_project && m_project->masterNode().data() == this;
}

bool FhPanoramaNode::isImageNull() const
{
    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    return !backend || backend->isNull(*this);
}

// Falls back from the user data title to the input file's base name, then to "Master Node" for the
// master, then to "Node".
QString FhPanoramaNode::nodeTitle(int maxLength) const
{
    HlvConfigPanorama *view = config();
    QString title = view ? view->userdata()->title() : QString();
    if (title.isEmpty())
        title = inputFileBaseName(false);
    if (title.isEmpty() && isMaster())
        title = tr("Master Node");
    if (title.isEmpty())
        title = tr("Node");
    // Expanding comes before cutting, so maxLength limits the text as shown and no placeholder is
    // cut in half; 0 or less means no limit.
    title = expandNodePlaceholders(title);
    if (maxLength > 0)
        title = truncateText(title, maxLength);
    return title;
}

double FhPanoramaNode::panNorth() const
{
    return panNorthOf(config());
}

double FhPanoramaNode::panNorthOf(const HlvConfigPanorama *view)
{
    return HlvConfigPanoramaViewingparameter::panNorthOf(view ? view->viewingparameter() : nullptr);
}

QString FhPanoramaNode::inputFilename(bool expandUserPlaceholders) const
{
    return expandFilename(storedInputFilename(), expandUserPlaceholders);
}

// For cube faces, face 0 stands for the whole set. The name is returned as stored, with its
// placeholders unexpanded.
QString FhPanoramaNode::storedInputFilename() const
{
    HlvConfigPanorama *view = config();
    if (!view)
        return QString();
    HlvConfigPanoramaInput *input = view->input();
    return input->inputType() == InputTypeCubeFaces ? input->cubeFaceFileName(0) : input->filename();
}

QStringList FhPanoramaNode::inputFilenames(bool expandUserPlaceholders) const
{
    QStringList names;
    HlvConfigPanorama *view = config();
    if (!view)
        return names;
    HlvConfigPanoramaInput *input = view->input();
    if (input->inputType() == InputTypeCubeFaces) {
        // Empty faces are left out, so an index in the result is not a face number: with only
        // faces 0 and 2 set, entry 1 is face 2.
        for (int face = 0; face < 6; ++face) {
            if (!input->cubeFaceFileName(face).isEmpty())
                names.append(expandFilename(input->cubeFaceFileName(face), expandUserPlaceholders));
        }
    } else if (!input->filename().isEmpty()) {
        names.append(expandFilename(input->filename(), expandUserPlaceholders));
    }
    return names;
}

QString FhPanoramaNode::inputFolder(bool expandUserPlaceholders) const
{
    if (!config())
        return QString();
    const QString name = inputFilename(expandUserPlaceholders);
    return name.isEmpty() ? QString() : QFileInfo(name).absolutePath();
}

// Reduces the input file name to a plain base name: face suffix off, dots to underscores, trailing
// underscores and outer spaces off. "hall.v2_.jpg" becomes "hall.v2_", then "hall_v2_", then
// "hall_v2".
QString FhPanoramaNode::inputFileBaseName(bool withPath) const
{
    HlvConfigPanorama *view = config();
    if (!view)
        return QString();
    HlvConfigPanoramaInput *input = view->input();
    const int type = input->inputType();
    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    // Without a backend the layout is 0, so an automatic input is then not treated as six face
    // files.
    const int layout = backend ? backend->stereoFormat(*this) : 0;

    QString file;
    bool strip = false;
    // Automatic input recognised as six face files loses its face suffix like an explicit cube,
    // except for a mov, whose name keeps it.
    if (type == InputTypeAuto && layout == CubeFaceFilesLayout) {
        file = input->filename();
        strip = QFileInfo(file).suffix().toLower() != QLatin1String("mov");
    } else if (type == InputTypeCubeFaces) {
        file = input->cubeFaceFileName(0);
        strip = true;
    } else {
        file = input->filename();
    }
    file = QDir::fromNativeSeparators(file);
    const QFileInfo info(file);
    QString base = info.completeBaseName();

    if (strip) {
        // The first set with a matching suffix decides, and within it the last match counts. If a
        // set holds "_f", cut becomes 2 and "hall_f" is shortened to "hall".
        for (const QStringList &set : cubeFaceNameSets()) {
            qsizetype cut = -1;
            for (const QString &suffix : set) {
                if (base.endsWith(suffix))
                    cut = suffix.size();
            }
            if (cut >= 0) {
                base.chop(cut);
                break;
            }
        }
    }

    // Runs after the suffix is off, as that can leave a separator at the end: "hall_f" with a
    // suffix "f" leaves "hall_", which the loop turns into "hall".
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    while (base.endsWith(QLatin1Char('_')))
        base.chop(1);
    base = base.trimmed();

    if (withPath) {
        QString dir = info.dir().path();
        // The folder is "." for a name without one, which then gets no prefix. The slash test
        // keeps the root folder "/" from gaining a second slash.
        if (dir != QLatin1String(".")) {
            if (!dir.endsWith(QLatin1Char('/')))
                dir += QLatin1Char('/');
            base.prepend(dir);
        }
    }
    return base;
}

QString FhPanoramaNode::exportBaseName() const
{
    return m_exportBaseName.isEmpty() ? inputFileBaseName(false) : m_exportBaseName;
}

// Builds the file names of all faces from the name of one: the matching suffix is taken off, and
// each suffix of its set is put on the remaining prefix. With a set of "_f" and "_b",
// "/p/hall_f.jpg" gives "/p/hall_f.jpg" and "/p/hall_b.jpg", then made relative to the project if
// there is one. The result is empty when no set matches.
QStringList FhPanoramaNode::cubeFaceFilenames(const QString &fileName, bool requireExisting) const
{
    QStringList names;
    if (fileName.isEmpty())
        return names;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString base = info.completeBaseName();
    const QString folder = info.absolutePath();

    for (const QStringList &set : cubeFaceNameSets()) {
        qsizetype matched = -1;
        for (qsizetype i = 0; i < set.size(); ++i) {
            if (base.endsWith(set.at(i)))
                matched = i;
        }
        if (matched < 0)
            continue;
        const QString prefix = base.left(base.size() - set.at(matched).size());
        QStringList candidates;
        bool complete = true;
        for (const QString &faceSuffix : set) {
            const QString candidate = folder + QLatin1Char('/') + prefix + faceSuffix + QLatin1Char('.') + suffix;
            // One absent file rejects the whole set, so a partial set is not returned.
            if (requireExisting && !QFile::exists(candidate)) {
                complete = false;
                break;
            }
            candidates.append(candidate);
        }
        if (!complete)
            continue;
        for (const QString &candidate : std::as_const(candidates))
            names.append(m_project ? m_project->relativeFilename(candidate) : candidate);
    }
    return names;
}

// Empty coordinates become 0 here, so ask hasGeoLocation to tell a node without a position from
// one at 0, 0.
FhGeoPosition FhPanoramaNode::geoLocation() const
{
    HlvConfigPanorama *view = config();
    if (!view)
        return FhGeoPosition(0.0, 0.0, FhGeoPosition::unknownAltitude);
    HlvConfigPanoramaUserdata *userdata = view->userdata();
    return FhGeoPosition(userdata->latitude().toDouble(), userdata->longitude().toDouble(), userdata->altitude());
}

// Tests the text, not the number: "0" counts as given, an empty string does not, and both
// coordinates are needed.
bool FhPanoramaNode::hasGeoLocation() const
{
    HlvConfigPanorama *view = config();
    return view && !view->userdata()->latitude().isEmpty() && !view->userdata()->longitude().isEmpty();
}

// True once an auto-placed point hotspot links to a node that lacks a latitude or longitude. Links
// whose url finds no node in the project are passed over.
bool FhPanoramaNode::hasGeoLinks() const
{
    if (!m_project)
        return false;
    for (FhPanoramaElement *element : m_elements) {
        auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
        if (!hotspot || hotspot->linkType() != HotspotLinkNode || !hotspot->autoPlace())
            continue;
        const FhPanoramaNodeSPtr target = m_project->nodeById(hotspot->url());
        if (target && !target->hasGeoLocation())
            return true;
    }
    return false;
}

bool FhPanoramaNode::isLevelled() const
{
    HlvConfigPanorama *view = config();
    return view && view->input()->levelPitch() == 0.0 && view->input()->levelRoll() == 0.0;
}

QString FhPanoramaNode::streetviewPhotoId() const
{
    HlvConfigPanorama *view = config();
    return view ? view->streetview()->photoId() : QString();
}

QString FhPanoramaNode::userdataField(int code) const
{
    HlvConfigPanorama *view = config();
    if (!view)
        return QString();
    const HlvConfigPanoramaUserdata *userdata = view->userdata();
    switch (code) {
    case FieldTitle: return userdata->title();
    case FieldDescription: return userdata->description();
    case FieldAuthor: return userdata->author();
    case FieldDateTime: return userdata->dateTime();
    case FieldCopyright: return userdata->copyright();
    case FieldSource: return userdata->source();
    case FieldInformation: return userdata->information();
    case FieldComment: return userdata->comment();
    case FieldLatitude: return userdata->latitude();
    case FieldLongitude: return userdata->longitude();
    // Rounded to a whole number, so 12.6 reads as "13". With a config this is never empty, so
    // userdataValue does not go on to the master's altitude.
    case FieldAltitude: return QString::number(userdata->altitude(), 'f', 0);
    case FieldCustomNodeId: return userdata->customNodeId();
    case FieldTags: return userdata->tags();
    default: return QString();
    }
}

QString FhPanoramaNode::userdataValue(int code, bool expand) const
{
    QString value = userdataField(code);
    // The master's raw field is read and then expanded below by this node, not by the master. The
    // master itself is left out, as it would only ask itself again.
    if (value.isEmpty() && m_project && !isMaster()) {
        if (const FhPanoramaNodeSPtr master = m_project->masterNode())
            value = master->userdataField(code);
    }
    if (expand)
        value = expandVariables(value);
    return value;
}

namespace {
// Text read from a photo is anyone's: it becomes tour text as plain text, its
// markup escaped, since tour texts are markup where the author types them.
QString photoText(const QString &text)
{
    return text.toHtmlEscaped();
}
} // namespace

// Fills user data, start view and levelling from the input image. Texts already present are kept
// and keywords are added as tags, while north and the level values are overwritten each time.
// Nothing changes when the backend finds no metadata.
void FhPanoramaNode::importImageMetadata()
{
    HlvConfigPanorama *view = config();
    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    FhNodeImageMetadata metadata;
    if (!view || !backend || !backend->sourceImageMetadata(*this, metadata))
        return;

    HlvConfigPanoramaUserdata *userdata = view->userdata();
    HlvConfigPanoramaViewingparameter *viewing = view->viewingparameter();

    // A NaN counts as a position, as the image claimed one.
    if (metadata.latitude != 0.0 || metadata.longitude != 0.0) {
        userdata->setLatitude(QString::number(metadata.latitude, 'f', 6));
        userdata->setLongitude(QString::number(metadata.longitude, 'f', 6));
        userdata->setAltitude(std::clamp(metadata.altitude, -MetadataAltitudeLimit, MetadataAltitudeLimit));
    }
    viewing->setPanNorth(metadata.poseHeading);
    // A field of view of 1 or less, such as the default 0, leaves the start view alone. Heading
    // and pan run in opposite directions, so a heading of 30 gives a pan start of -30.
    if (metadata.initialHorizontalFov > 1.0) {
        viewing->pan()->setStart(-metadata.initialViewHeading);
        viewing->tilt()->setStart(metadata.initialViewPitch);
        viewing->fov()->setStart(metadata.initialHorizontalFov);
    }

    // An image with a description but no title has the description used as the title, and the
    // description field then stays as it is.
    if (userdata->title().isEmpty()) {
        if (!metadata.title.isEmpty()) {
            userdata->setTitle(photoText(metadata.title));
            if (userdata->description().isEmpty())
                userdata->setDescription(photoText(metadata.description));
        } else {
            userdata->setTitle(photoText(metadata.description));
        }
    }
    if (userdata->author().isEmpty())
        userdata->setAuthor(photoText(metadata.author));
    if (userdata->copyright().isEmpty())
        userdata->setCopyright(photoText(metadata.copyright));
    if (userdata->source().isEmpty())
        userdata->setSource(photoText(metadata.source));
    if (userdata->information().isEmpty())
        userdata->setInformation(photoText(metadata.information));

    // The parsed capture time is preferred; the image's own date text is used only if the field is
    // still empty after this.
    if (userdata->dateTime().isEmpty() && metadata.captureTime.isValid())
        userdata->setDateTime(QLocale::system().toString(metadata.captureTime, QLocale::ShortFormat));
    if (userdata->dateTime().isEmpty())
        userdata->setDateTime(photoText(metadata.dateTimeText));
    if (userdata->captureDateTime().isNull() && metadata.captureTime.isValid())
        userdata->setCaptureDateTime(metadata.captureTime);

    for (const QString &keyword : std::as_const(metadata.keywords))
        userdata->addTag(photoText(keyword));

    view->input()->setLevelPitch(metadata.posePitch);
    view->input()->setLevelRoll(metadata.poseRoll);
}

bool FhPanoramaNode::reloadInputImage(FhProgressSPtr progress)
{
    FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    if (!backend || backend->panoramaType(*this) != 1)
        return false;
    return backend->reloadMainImage(*this, progress);
}

// Replaces the list with new elements in a fixed order: patches, hotspots, the background sound,
// other sounds, lens flares, maps, clips. They are read from the config alone, so values held only
// in the old elements do not reach the new ones.
void FhPanoramaNode::buildElements(const QString &nodeId)
{
    // Dropped elements stay alive: panels and undo commands may still use them.
    m_elements.clear();
    HlvConfigPanorama *view = config();
    if (!view)
        return;

    // The node becomes the QObject parent, which ties the element's lifetime to its own. It runs
    // after loading, so the node id given here stands.
    auto adopt = [this, &nodeId](FhPanoramaElement *element) {
        element->setParent(this);
        element->setNodeId(nodeId);
        m_elements.append(element);
    };

    for (HlvConfigPanoramaPatchItem *item : view->input()->patch()->patchItems()) {
        auto *patch = new FhPanoramaElementPatch;
        patch->loadFromConfig(item);
        adopt(patch);
    }

    for (HlvConfigPanoramaHotspotItem *item : view->hotspots()->hotspotItems()) {
        const int type = item->itemType();
        if (type == HotspotItemPoint) {
            auto *hotspot = new FhPanoramaElementPointHotspot;
            hotspot->loadFromConfig(item);
            adopt(hotspot);
        } else if (type == HotspotItemPoly) {
            auto *hotspot = new FhPanoramaElementPolyHotspot;
            hotspot->loadFromConfig(item);
            adopt(hotspot);
        }
    }

    HlvConfigPanoramaSound *sounds = view->sounds();
    // The background sound is stored as separate values rather than as a sound item, so its
    // element is put together by hand under the fixed BackgroundSoundId.
    if (!sounds->backgroundFile().isEmpty()) {
        auto *background = new FhPanoramaElementPinnedMedia;
        background->setMediaKind(SoundItemAudio);
        background->setFilename(sounds->backgroundFile(), nullptr);
        background->setId(HlvConfigPanoramaSoundItem::BackgroundSoundId);
        background->setPan(-1.0);
        background->setTilt(-1.0);
        background->setMode(1);
        background->setLevel(sounds->backgroundLevel());
        background->setExternal(sounds->backgroundExternal());
        adopt(background);
    }
    for (HlvConfigPanoramaSoundItem *item : sounds->soundItems()) {
        auto *media = new FhPanoramaElementPinnedMedia;
        media->loadFromConfig(item);
        adopt(media);
    }
    for (HlvConfigPanoramaLensflareItem *item : sounds->lensflares()) {
        auto *flare = new FhPanoramaElementPinnedLensflare;
        flare->loadFromConfig(item);
        adopt(flare);
    }
    for (HlvConfigPanoramaFloorplanItem *item : view->floorplans()->floorplans()) {
        auto *map = new FhPanoramaElementMap;
        map->loadFromConfig(item);
        adopt(map);
    }
    for (HlvConfigPanoramaAnimationClip *item : view->clips()) {
        auto *clip = new FhPanoramaElementClip;
        clip->loadFromConfig(item);
        adopt(clip);
    }
}

void FhPanoramaNode::markInputChanged()
{
    if (m_project)
        m_project->addChangedInputNodeId(nodeId());
}

QString FhPanoramaNode::basePath(bool absolute)
{
    return m_project ? m_project->basePath(absolute) : QString();
}

QString FhPanoramaNode::relativeFilename(QString path)
{
    return m_project ? m_project->relativeFilename(path) : path;
}

void FhPanoramaNode::emitImageUpdated() { emit imageUpdated(); }
void FhPanoramaNode::emitPreviewUpdated() { emit previewUpdated(this); }
void FhPanoramaNode::emitTitleUpdated() { emit titleUpdated(); }
void FhPanoramaNode::emitTagsUpdated() { emit tagsUpdated(); }
void FhPanoramaNode::emitLocationUpdated() { emit locationUpdated(); }
void FhPanoramaNode::emitUserdataUpdated() { emit userdataUpdated(nodeId()); }
void FhPanoramaNode::emitCustomNodeIdUpdated() { emit customNodeIdUpdated(); }

// ---- geography between nodes ----------------------------------------------------

namespace {

using FhAngles::degToRad;
using FhAngles::radToDeg;

double userdataDegrees(const FhPanoramaNodeSPtr &node, int code)
{
    return node ? node->userdataField(code).toDouble() : 0.0;
}

} // namespace

// Gives the great-circle bearing at the source in degrees: 0 is north, and a target with the
// greater longitude gives a negative value. From 0, 0 to latitude 0, longitude 1, x is 0 and y
// about -0.017, so acos(0) gives 90 and the sign step makes it -90.
double nodeBearing(FhPanoramaNodeSPtr source, FhPanoramaNodeSPtr target)
{
    const double latS = userdataDegrees(source, FhPanoramaNode::FieldLatitude);
    const double lngS = userdataDegrees(source, FhPanoramaNode::FieldLongitude);
    const double latT = userdataDegrees(target, FhPanoramaNode::FieldLatitude);
    const double lngT = userdataDegrees(target, FhPanoramaNode::FieldLongitude);
    const double phiS = latS * degToRad;
    const double phiT = latT * degToRad;
    const double lambdaS = lngS * degToRad;
    const double lambdaT = lngT * degToRad;

    const double y = std::cos(phiT) * std::sin(lambdaS - lambdaT);
    const double x = std::cos(phiS) * std::sin(phiT) - std::sin(phiS) * std::cos(phiT) * std::cos(lambdaT - lambdaS);
    // Both are 0 for equal positions, where the division below would be 0 by 0.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1, for which acos returns NaN; the clamp prevents
    // that. The angle from acos has no sign, so the next line takes it from the longitudes.
    const double e = std::acos(std::clamp(x / std::sqrt(x * x + y * y), -1.0, 1.0)) * radToDeg;
    double result = lngS < lngT ? -e : e;
    while (result > 180.0)
        result -= 360.0;
    while (result < -180.0)
        result += 360.0;
    return result;
}

double nodeElevationAngle(FhPanoramaNodeSPtr source, FhPanoramaNodeSPtr target)
{
    if (!source || !target)
        return 0.0;
    const FhGeoPosition from = source->geoLocation();
    const FhGeoPosition to = target->geoLocation();
    // Altitude 0 on both sides keeps the height difference out of the distance.
    const double d = FhGeoPosition(from.latitude(), from.longitude(), 0.0)
                         .distanceTo(FhGeoPosition(to.latitude(), to.longitude(), 0.0));
    // Both altitudes must be known, else the angle is 0. The factor 1000 brings the distance into
    // the altitudes' unit: a distance of 0.1 and a rise of 100 give atan2(100, 100), which is 45
    // degrees.
    if (from.altitude() > -10000.0 && to.altitude() > -10000.0)
        return std::atan2(to.altitude() - from.altitude(), d * 1000.0) * radToDeg;
    return 0.0;
}
