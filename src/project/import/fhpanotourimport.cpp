// The import of the outside tour tool's project files: reading and weighing
// the document, then three passes over it (nodes, their spots, floor plans).

#include "fhpanotourimport.h"

#include "fhenumtables.h"
#include "fhinputfile.h"
#include "fhnodeimageloader.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhtiledimage.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {

// Free functions have no class to take a translation context from, so it is given by name. A text
// without a translation comes back as it stands.
QString tr(const char *text)
{
    return QCoreApplication::translate("FhPanotourImport", text);
}

// The outside tool's vocabulary, as far as the import reads it.
namespace Kpt {
constexpr char project[] = "project";
constexpr char group[] = "group";
constexpr char pano[] = "pano";
constexpr char description[] = "description";
constexpr char filename[] = "filename";
constexpr char spot[] = "spot";
constexpr char point[] = "point";
constexpr char presetAction[] = "presetAction";
constexpr char action[] = "action";
constexpr char floorPlan[] = "mapFloorPlan";
} // namespace Kpt

// An absent attribute and a null element both give an empty string, so callers chain attr() onto
// child() without testing the steps between.
QString attr(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name));
}

// Looks at direct children, and a null element gives a null child, so a chain of child() calls
// ends in a null element when one link is missing.
QDomElement child(const QDomElement &e, const char *tag)
{
    return e.firstChildElement(QLatin1String(tag));
}

// Every child element of this tag, in document order.
template <typename F>
void forEachChild(const QDomElement &e, const char *tag, F &&f)
{
    const QString name = QLatin1String(tag);
    // The next sibling is read from c after f has run, so f must leave c in the tree. A null
    // parent has no first child, and f is not called.
    for (QDomElement c = e.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name))
        f(c);
}

// A number of the file: base 10, and finite (the parser takes "nan" and
// "inf", which no angle or size of a tour can be).
bool number(const QString &text, double *value)
{
    bool ok = false;
    // An empty text, which is what a missing attribute gives, fails here too. The caller's
    // variable is written on success alone, so its preset survives a text that is no number.
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double numberOr(const QString &text, double fallback)
{
    double v = fallback;
    return number(text, &v) ? v : fallback;
}

// A marker coordinate truncated to an int; a product past the int range
// holds at its end instead of being undefined.
int truncated(double value)
{
    // Both ends of the int range are exact as doubles, so the cast after the clamp is defined:
    // 400.7 gives 400, -0.5 gives 0 and 1e12 gives 2147483647. A NaN would pass the clamp, but the
    // callers multiply an image side of at least 1 by a finite number, which cannot give one.
    constexpr double low = double(std::numeric_limits<int>::min());
    constexpr double high = double(std::numeric_limits<int>::max());
    return int(std::clamp(value, low, high));
}

// One decimal, and no "-0.0" for a start yaw of 0.
QString oneDecimal(double value)
{
    // Negating a yaw of 0 gives negative zero; adding 0.0 makes it positive before it is printed.
    return QString::number(value + 0.0, 'f', 1);
}

// The view a node link opens its target in: a field of view outside the
// player's range (or none) is the usual 70.
QString linkView(double yaw, double pitch, double fov)
{
    // The yaw changes sign here, so callers pass the file's own value: yaw 30, pitch -5 and fov 70
    // give "-30.0/-5.0/70.0". Nothing is checked at this point; the caller settles the fov first.
    return QStringLiteral("%1/%2/%3").arg(oneDecimal(-yaw), oneDecimal(pitch), oneDecimal(fov));
}

// The cube faces of a description without a "filename" attribute: the
// "name" of its first six "filename" elements, at any depth. Fewer than six
// name none.
QStringList cubeFaceNames(const QDomElement &description)
{
    const QDomNodeList list = description.elementsByTagName(QLatin1String(Kpt::filename));
    QStringList names;
    // The result has no names or exactly six, which is what importNodes() tests for. A seventh
    // element is ignored, and one without a "name" still takes its place as an empty string, so
    // the face numbers do not shift.
    if (list.size() <= 5)
        return names;
    for (int face = 0; face < 6; ++face)
        names << list.at(face).toElement().attribute(QStringLiteral("name"));
    return names;
}

// The action of a spot: its "presetAction" > "action"; null without.
QDomElement spotAction(const QDomElement &spot)
{
    return child(child(spot, Kpt::presetAction), Kpt::action);
}

// The URL a point spot's action gives, by the action's id.
QString actionUrl(const QDomElement &action)
{
    // Serves weigh(), which counts the URL's bytes, and importSpots(), which stores it, so both
    // agree on what is taken. An id not listed here, "object" among them, gives an empty string: a
    // node link gets its URL from its target instead.
    const QString id = attr(action, "id");
    if (id == QLatin1String("displayinternalimage") || id == QLatin1String("displayinternalvideo"))
        return attr(child(action, "filechooser"), "default");
    if (id == QLatin1String("openurl"))
        return attr(child(child(action, "row"), "string"), "default");
    if (id == QLatin1String("displaywebvideo")) {
        QString url;
        // The loop runs to the end, so of several matching strings the last one is kept.
        forEachChild(action, "string", [&](const QDomElement &s) {
            if (attr(s, "id") == QLatin1String("videoid"))
                url = attr(s, "default");
        });
        return url;
    }
    return QString();
}

// The node's runtime elements made anew from its view, as the project makes
// them when it opens the file: the import holds what a reopened project
// holds. The elements made before are the import's own and go.
void rebuildElements(FhPanoramaNode &node)
{
    // Gone before the new ones are made: a node of many spots holds one set.
    const QList<FhPanoramaElement *> before = std::exchange(node.elements(), {});
    // The list is already empty here, so the node holds no pointer to a deleted element. Whatever
    // the elements held and the view does not is lost, so changes made on elements need
    // writeElementsToConfig() first.
    qDeleteAll(before);
    node.buildElements(node.nodeId());
}

// ---- what the import builds, in bytes of project text ---------------------------

// What each thing the import makes adds to the project file, with texts of
// one character: measured once, on a scratch project made from the same
// template, as the growth of the text its writer writes when the thing is
// added. The texts a file gives are added to it.
struct UnitBytes
{
    qint64 node = 0;
    qint64 point = 0;
    qint64 polygon = 0;
    qint64 vertex = 0;
    qint64 lensflare = 0;
    qint64 sound = 0;
    qint64 patch = 0;
    qint64 floorplan = 0;
    qint64 marker = 0;
};

// A node filled as the import fills a pano of every attribute.
void fillLikeAPano(FhPanoramaNode &node)
{
    // The file name and the six faces are both set, though an imported pano takes one or the
    // other, so one measure covers either kind. The numbers carry a decimal and mostly a sign, so
    // their text is not the shortest possible.
    HlvConfigPanorama *view = node.config();
    const QString x = QStringLiteral("x");
    for (int face = 0; face < 6; ++face)
        view->input()->setCubeFaceFileName(face, x);
    view->input()->setFilename(x);
    view->input()->setInputType(InputTypeCubeFaces);
    HlvConfigPanoramaUserdata *userdata = view->userdata();
    userdata->setTitle(x);
    userdata->setDescription(x);
    userdata->setLatitude(x);
    userdata->setLongitude(x);
    userdata->addTag(x);
    HlvConfigPanoramaViewingparameter *viewing = view->viewingparameter();
    viewing->pan()->setStart(-10.5);
    viewing->tilt()->setStart(-10.5);
    viewing->fov()->setStart(70.5);
    viewing->fov()->setMinimum(10.5);
    viewing->fov()->setMaximum(120.5);
    viewing->setPanNorth(-10.5);
}

UnitBytes measureUnitBytes()
{
    UnitBytes unit;
    HlvPanoramaProject project;
    // When the template does not open, the units stay 0 and weigh() adds up texts alone.
    if (project.open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")) != 0)
        return unit;
    auto size = [&project] { return qint64(project.projectToString().toUtf8().size()); };
    // Gives the growth since the last call and moves the baseline: from 5000 to 5400 bytes it
    // returns 400, and the next call counts from 5400. A call must therefore stand right after the
    // thing it measures, since whatever is added in between is charged to it as well.
    auto grown = [&size](qint64 &before) {
        const qint64 now = size();
        const qint64 growth = std::max<qint64>(1, now - before);
        before = now;
        return growth;
    };
    // The conversion and the first node come before the baseline, so text that a project gains
    // once is not charged to a node. The second node then shows what one further pano adds.
    project.convertToTour(false);
    fillLikeAPano(*project.nodeAt(0));
    qint64 bytes = size();
    const FhPanoramaNodeSPtr node = project.createNode(false);
    fillLikeAPano(*node);
    unit.node = grown(bytes);

    HlvConfigPanorama *view = node->config();
    // Filled with the same fields that importNodes() sets for a background sound. A field added
    // there needs its counterpart here, or the unit no longer matches what is stored.
    HlvConfigPanoramaSoundItem *sound = view->sounds()->addSound();
    sound->setItemType(SoundItemAudio);
    sound->setId(HlvConfigPanoramaSoundItem::BackgroundSoundId);
    sound->position()->setPan(-1.0);
    sound->position()->setTilt(-1.0);
    sound->setFilename(QStringLiteral("x"));
    sound->setLoop(10);
    // Sound and patch are added to the view, so the elements are remade from it before measuring.
    // The hotspots below take the other way and go straight into the elements.
    rebuildElements(*node);
    unit.sound = grown(bytes);
    HlvConfigPanoramaPatchItem *patch = view->input()->patch()->addPatchItem();
    patch->setFilename(QStringLiteral("x"));
    patch->setFov(45.5);
    patch->setTilt(-90.0);
    patch->setRoll(-10.5);
    patch->setLocked(false);
    rebuildElements(*node);
    unit.patch = grown(bytes);

    // Brings an element into the node as adopt() does in importSpots().
    auto add = [&node](FhPanoramaElement *element) {
        element->setParent(node.data());
        element->setNodeId(node->nodeId());
        node->elements().append(element);
    };
    auto *point = new FhPanoramaElementPointHotspot;
    point->setId(QStringLiteral("Point01"));
    point->setPan(-100.5);
    point->setTilt(-10.5);
    // A video subtype and a target view are set together, though an imported spot has the one or
    // the other, so a single unit covers both kinds of link.
    point->setLinkType(HotspotLinkVideo);
    point->setLinkSubtype(HotspotLinkSubtypeVideoYoutube);
    point->setTitle(QStringLiteral("x"));
    point->setDescription(QStringLiteral("x"));
    point->setUrl(QStringLiteral("x"), nullptr);
    point->setTarget(linkView(-100.5, -10.5, 70.5));
    add(point);
    unit.point = grown(bytes);
    auto *polygon = new FhPanoramaElementPolyHotspot;
    polygon->setId(QStringLiteral("Poly01"));
    polygon->setLinkType(HotspotLinkNode);
    polygon->setDescription(QStringLiteral("x"));
    polygon->setUrl(QStringLiteral("x"), nullptr);
    polygon->setTarget(linkView(-100.5, -10.5, 70.5));
    add(polygon);
    unit.polygon = grown(bytes);
    polygon->addVertex(-100.5, -10.5);
    polygon->addVertex(-100.5, -10.5);
    // Two vertices are added and their growth is halved, so the unit averages a first and a
    // following one: 130 bytes give 65. The lower limit is applied again because halving a growth
    // of 1 would give 0.
    unit.vertex = std::max<qint64>(1, grown(bytes) / 2);
    auto *flare = new FhPanoramaElementPinnedLensflare;
    flare->setId(QStringLiteral("Lensflare01"));
    flare->setPan(-100.5);
    flare->setTilt(-10.5);
    flare->setLensflareType(LensflareSimple);
    add(flare);
    unit.lensflare = grown(bytes);

    // The plan goes to the master node and its marker to the node it stands for, as
    // importFloorplans() places them. The two-digit id covers plan numbers up to 99.
    HlvConfigPanoramaFloorplanItem *plan = project.masterNode()->config()->floorplans()->addFloorplan();
    plan->setFloorplanFileName(QStringLiteral("x"));
    plan->setId(QStringLiteral("Floorplan10"));
    plan->setType(FloorplanSourceFile);
    plan->setFloorplanAnchorNodes(1);
    plan->setFloorplanOutputBackgroundColor(QColor(0, 0, 0, 0));
    unit.floorplan = grown(bytes);
    HlvConfigPanoramaFloorplanCoordinates *marker = view->userdata()->addFloorplanCoordinates();
    marker->setFloorplanId(QStringLiteral("Floorplan10"));
    marker->setX(-100000);
    marker->setY(-100000);
    marker->setAutoPlace(false);
    unit.marker = grown(bytes);
    return unit;
}

const UnitBytes &unitBytes()
{
    // Measured on the first call and kept while the program runs, so the scratch project is opened
    // once.
    static const UnitBytes unit = measureUnitBytes();
    return unit;
}

// A text as the project file stores it: UTF-8, markup characters escaped.
qint64 textBytes(const QString &text)
{
    // The length is taken after encoding, so an accented letter may count 2. The loop adds what
    // escaping lengthens: an ampersand grows to five characters, one of which is counted already,
    // hence 4. Two letters with a less-than sign between them come to 3 + 3 = 6.
    qint64 bytes = text.toUtf8().size();
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            bytes += 4;
        else if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            bytes += 3;
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            bytes += 5;
    }
    return bytes;
}

// The texts of a description the node takes.
qint64 descriptionTextBytes(const QDomElement &description)
{
    qint64 bytes = 0;
    for (const char *name : {"filename", "name", "description"})
        bytes += textBytes(attr(description, name));
    // Face names count when there is no file name, the same choice importNodes() makes.
    if (attr(description, "filename").isEmpty())
        for (const QString &face : cubeFaceNames(description))
            bytes += textBytes(face);
    const QDomElement gps = child(description, "gps");
    bytes += textBytes(attr(gps, "latitude")) + textBytes(attr(gps, "longitude"));
    return bytes;
}

} // namespace

QString FhPanotourImport::cannotOpenText()
{
    return tr("File can't be opened!");
}

QString FhPanotourImport::namesItselfText(const QString &panorama)
{
    return tr("The panorama '%1' names the imported file itself as its photo: it is imported without one.")
        .arg(panorama);
}

int FhPanotourImport::read(const QString &kptFileName)
{
    // What an earlier read left goes first, so a failed read leaves no document for build() to
    // work on. The file name stays, since build() derives the project's name and folder from it.
    m_fileName = kptFileName;
    m_document = QDomDocument();
    m_project = QDomElement();
    m_error.clear();
    m_projectBytes = 0;
    // A named pipe, a device and a file past the size of a project are
    // refused by what they are, before anything opens them.
    if (const QString refused = FhInputFile::refusal(kptFileName, FhInputFile::Kind::Project); !refused.isEmpty()) {
        m_error = tr("File can't be opened: %1").arg(refused);
        return CannotOpen;
    }
    QFile file(kptFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = cannotOpenText();
        return CannotOpen;
    }
    // One byte past the cap is asked for: a file exactly at the cap is read whole, while a larger
    // one comes back one byte too long and is refused below. Memory stays bounded however much the
    // file has grown.
    QByteArray bytes = file.read(FhInputFile::sizeCap(FhInputFile::Kind::Project) + 1);
    file.close();
    if (bytes.size() > FhInputFile::sizeCap(FhInputFile::Kind::Project)) {
        // It grew past the cap since it was measured.
        const QString refused = FhInputFile::refusal(kptFileName, FhInputFile::Kind::Project);
        // The second measurement may find nothing to refuse if the file has changed size again;
        // the plain sentence is used then.
        m_error = refused.isEmpty() ? cannotOpenText() : tr("File can't be opened: %1").arg(refused);
        return CannotOpen;
    }
    // The declaration names the encoding; nesting and entity declarations
    // are refused before the DOM is built.
    QDomDocument document;
    FhXmlReadError error;
    const bool parsed = FhXmlReading::parse(document, bytes, &error);
    // The raw text is let go once the document exists, so the two are not held together during the
    // weighing.
    bytes = QByteArray();
    if (!parsed) {
        m_error = HlvPanoramaProject::parseErrorText(error);
        return NotWellFormed;
    }
    // Stored after the parse has succeeded. A document without a "project" child leaves m_project
    // null, which weighs 0 bytes and brings no nodes.
    m_document = document;
    // The first "project" below the root, whatever the root is called.
    m_project = child(m_document.documentElement(), Kpt::project);
    // Reads m_project, so it has to follow the line that sets it. It runs before any node is made,
    // so a document that would unfold into too large a project is turned away while the caller's
    // project is untouched.
    m_projectBytes = weigh();
    if (const QString refused = FhInputFile::writeRefusal(m_projectBytes, FhInputFile::Kind::Project);
        !refused.isEmpty()) {
        m_error = tr("The project made from '%1' can't be imported: %2.")
                      .arg(QFileInfo(kptFileName).fileName(), refused);
        m_document = QDomDocument();
        m_project = QDomElement();
        return TooLarge;
    }
    return Imported;
}

// Walks the document as the passes do and adds up what they would store:
// each thing's measured size and the texts it takes over.
qint64 FhPanotourImport::weigh() const
{
    // The conditions of this walk mirror the three passes and have to change with them, or the sum
    // drifts from what build() stores.
    const UnitBytes &unit = unitBytes();
    qint64 bytes = 0;
    // Only the last pano of an "objectId" brings its spots.
    QMap<QString, QDomElement> spotsOf;
    forEachChild(m_project, Kpt::group, [&](const QDomElement &group) {
        // Taken before the spaces become underscores, which changes no byte count. It is charged
        // to each described pano, though importNodes() gives a lone pano no tag: with a tag of 12
        // bytes, three panos add 36.
        const qint64 tag = textBytes(attr(child(group, Kpt::description), "name"));
        forEachChild(group, Kpt::pano, [&](const QDomElement &pano) {
            const QDomElement description = child(pano, Kpt::description);
            if (description.isNull())
                return;
            bytes += unit.node + tag + descriptionTextBytes(description);
            if (const QString sound = attr(pano, "backgroundSoundFile"); !sound.isEmpty())
                bytes += unit.sound + textBytes(sound);
            if (const QDomElement patch = child(pano, "nadirPatch"); !patch.isNull())
                bytes += unit.patch + textBytes(attr(patch, "file"));
            // A second pano under the same id replaces the first, as it does in m_lookup. Both
            // were added as nodes above, because both become nodes.
            spotsOf.insert(attr(pano, "objectId"), pano);
        });
    });
    for (const QDomElement &pano : std::as_const(spotsOf)) {
        forEachChild(pano, Kpt::spot, [&](const QDomElement &spot) {
            const QString type = attr(spot, "type");
            const QDomElement description = child(spot, Kpt::description);
            const qint64 texts = textBytes(attr(description, "tooltip")) + textBytes(attr(description, "description"));
            if (type == QLatin1String("point")) {
                // A node link adds no URL bytes here, since actionUrl() is empty for it: its URL
                // is made from a node id and not taken from the file. The polygon branch leaves
                // the URL out for the same reason.
                bytes += unit.point + texts + textBytes(actionUrl(spotAction(spot)));
            } else if (type == QLatin1String("polygon")) {
                bytes += unit.polygon + texts;
                // A point whose coordinates do not parse counts as well, since importSpots() still
                // adds a vertex for it.
                forEachChild(spot, Kpt::point, [&](const QDomElement &) { bytes += unit.vertex; });
            } else if (type == QLatin1String("lensflare")) {
                bytes += unit.lensflare;
            }
        });
    }
    forEachChild(m_project, Kpt::floorPlan, [&](const QDomElement &plan) {
        bytes += unit.floorplan + textBytes(attr(plan, "filename"));
        // Spots without a known target count too, although they make no marker: telling them apart
        // needs the lookup that importNodes() fills later.
        forEachChild(plan, Kpt::spot, [&](const QDomElement &) { bytes += unit.marker; });
    });
    return bytes;
}

int FhPanotourImport::build(HlvPanoramaProject &project, FhProgressSPtr progress)
{
    // Expects the document that a successful read() left behind and uses it up: the end of the
    // method drops it, so another build needs another read.
    m_notices.clear();
    m_lookup.clear();
    // Beside the imported file: tour.kpt names the project tour.hlvr there,
    // and relative names of the file resolve from its folder.
    const QFileInfo info(m_fileName);
    // baseName() ends at the first dot, so tour.v2.kpt also becomes tour.hlvr. The name is set
    // before the passes because they expand file names through the project.
    project.setFileName(info.absolutePath() + QLatin1Char('/') + info.baseName() + QStringLiteral(".hlvr"));

    // Comes first because spots and plan markers find their target nodes in m_lookup. With nodes
    // and spots in one pass, a link to a pano further down the file would find nothing.
    importNodes(project);
    for (const Entry &entry : std::as_const(m_lookup)) {
        importSpots(entry);
        // importSpots() adds to the runtime elements alone. Written to the view first, they
        // survive the rebuild, which deletes the elements and makes new ones from that view; in
        // the reverse order the spots would be gone.
        entry.node->writeElementsToConfig();
        rebuildElements(*entry.node);
    }
    importFloorplans(project);
    // Every name as a save stores it, read from the project's folder and
    // stored relative to it ('/' between folders): what is imported is what
    // the saved project reopens with.
    FhPanoramaNodeList nodes = project.nodeList();
    // The master takes the same steps because the floor plans and their map elements were added to
    // it.
    if (project.masterNode())
        nodes.prepend(project.masterNode());
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes)) {
        project.makeFilenamesAbsoluteOrRelative(node, true);
        project.makeFilenamesAbsoluteOrRelative(node, false);
        // Names the node's elements hold (its background sound among them)
        // reach its view as a save writes them back.
        node->writeElementsToConfig();
        // This rebuild replaces the elements once more, so pointers taken before it are no longer
        // valid.
        rebuildElements(*node);
    }

    project.updateNodeBaseNames();
    if (!project.currentNode() && project.nodeCount() > 0)
        project.setCurrentNodeIndex(0);
    // The signals go out after the last rebuild, so a listener that picks up element pointers does
    // not get ones this method is about to delete.
    emit project.panoramaProjectInitialized();
    emit project.floorplanUndoRedo();
    emit project.panoramaElementAdded();
    emit project.nodelistChanged();
    project.updateConnections();
    FhNodeImageLoader::loadNodeImages(project, false, progress);
    // The build writes no project file, so what was imported would be lost without a save.
    project.setUnsavedChanges(true);
    m_document = QDomDocument();
    m_project = QDomElement();
    // The entries share ownership of the nodes and refer to elements of the document, so they are
    // let go together with it.
    m_lookup.clear();
    return Imported;
}

void FhPanotourImport::importNodes(HlvPanoramaProject &project)
{
    // The canonical path resolves links and dots, so the comparison below is about the file itself
    // and not about how its name is spelled.
    const QString self = QFileInfo(m_fileName).canonicalFilePath();
    forEachChild(m_project, Kpt::group, [&](const QDomElement &group) {
        const QString tag = attr(child(group, Kpt::description), "name").replace(QLatin1Char(' '), QLatin1Char('_'));
        // Counts the panos that have a description; the tag rule at the end of the loop reads it.
        int imported = 0;
        forEachChild(group, Kpt::pano, [&](const QDomElement &pano) {
            const QDomElement description = child(pano, Kpt::description);
            if (description.isNull())
                return;
            ++imported;
            // The template's node becomes the first node of the tour.
            FhPanoramaNodeSPtr node;
            // Holds while the project is still the single-node template. The pano takes over that
            // node and the conversion follows, so later panos go to createNode() and the tour does
            // not start with an empty node.
            if (!project.isTour() && project.nodeCount() == 1) {
                node = project.nodeAt(0);
                project.convertToTour(false);
            } else {
                node = project.createNode(false);
            }
            HlvConfigPanorama *view = node ? node->config() : nullptr;
            if (!view)
                return;
            Entry entry{node, pano, attr(pano, "planar") == QLatin1String("true")};
            // Registered before the input is set, so links to this pano resolve whatever becomes
            // of its photo. A later pano with the same "objectId" replaces the entry; the earlier
            // node stays in the project but gets no spots.
            m_lookup.insert(attr(pano, "objectId"), entry);

            // Input: one file, or six cube faces. Names are stored as a save
            // stores them once all is imported (build()).
            HlvConfigPanoramaInput *input = view->input();
            QStringList names;
            const QString single = attr(description, Kpt::filename);
            if (!single.isEmpty())
                names << single;
            else
                names = cubeFaceNames(description);
            // A photo that does not exist has an empty canonical path, so without the test on self
            // it would count as equal to an empty one. For a cube set, one matching face is
            // enough.
            const bool namesItself = !self.isEmpty()
                                     && std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
                                            return QFileInfo(project.expandFilename(name, true)).canonicalFilePath()
                                                   == self;
                                        });
            if (namesItself) {
                const QString name = attr(description, "name");
                m_notices << namesItselfText(name.isEmpty() ? node->nodeId() : name);
                // Clearing the names skips the input settings and the image load below, while
                // texts, start view, sound and patch are still imported.
                names.clear();
            } else if (names.size() == 1) {
                input->setFilename(single);
            } else if (names.size() == 6) {
                for (int face = 0; face < 6; ++face)
                    input->setCubeFaceFileName(face, names.at(face));
                input->setInputType(InputTypeCubeFaces);
            }
            // Comes after the cube face branch, so "planar" decides the type when both apply.
            if (entry.planar)
                input->setInputType(InputTypeFlat);
            // A cube set has six entries even when some names are missing, so the last one is
            // tested for text before a load is tried. For a single photo it is the one name.
            if (node->isImageNull() && !names.isEmpty() && !names.last().isEmpty()) {
                FhNodeImageLoader::loadImage(*node, true, FhProgressSPtr(), false);
                // Runs before the texts, start view and position are set, so that values given by
                // the file replace those of the photo and not the other way round.
                node->importImageMetadata();
            }

            // Texts: an attribute the file leaves out keeps what the photo says.
            HlvConfigPanoramaUserdata *userdata = view->userdata();
            // Presence is tested, not content: an empty "name" sets an empty title, while an
            // absent one leaves the title alone.
            if (description.hasAttribute(QStringLiteral("name")))
                userdata->setTitle(attr(description, "name"));
            if (description.hasAttribute(QStringLiteral("description")))
                userdata->setDescription(attr(description, "description"));

            HlvConfigPanoramaViewingparameter *viewing = view->viewingparameter();
            double value = 0.0;
            // A number that does not parse leaves the view's present value. Yaw and pan run in
            // opposite directions, so a startYaw of 30 becomes a pan start of -30; the pitch keeps
            // its sign.
            if (number(attr(pano, "startYaw"), &value))
                viewing->pan()->setStart(-value);
            if (number(attr(pano, "startPitch"), &value))
                viewing->tilt()->setStart(value);
            if (number(attr(pano, "startFov"), &value))
                viewing->fov()->setStart(value);
            if (number(attr(pano, "minFov"), &value))
                viewing->fov()->setMinimum(value);
            if (number(attr(pano, "maxFov"), &value))
                viewing->fov()->setMaximum(value);
            if (number(attr(pano, "heading"), &value))
                viewing->setPanNorth(value);

            if (const QDomElement gps = child(description, "gps"); !gps.isNull()) {
                if (gps.hasAttribute(QStringLiteral("latitude")))
                    userdata->setLatitude(attr(gps, "latitude"));
                if (gps.hasAttribute(QStringLiteral("longitude")))
                    userdata->setLongitude(attr(gps, "longitude"));
            }

            const QString soundFile = attr(pano, "backgroundSoundFile");
            if (!soundFile.isEmpty()) {
                HlvConfigPanoramaSoundItem *sound = view->sounds()->addSound();
                sound->setItemType(SoundItemAudio);
                sound->setId(HlvConfigPanoramaSoundItem::BackgroundSoundId);
                sound->position()->setPan(-1.0);
                sound->position()->setTilt(-1.0);
                sound->setFilename(soundFile);
                bool ok = false;
                // Whole numbers in base 10 are taken: "3" gives 3, while "2.5" or a missing
                // attribute fails and gives 0.
                const int loops = attr(pano, "backgroundSoundLoops").toInt(&ok, 10);
                sound->setLoop(ok ? loops : 0);
            }

            const QDomElement nadir = child(pano, "nadirPatch");
            if (!nadir.isNull()) {
                HlvConfigPanoramaPatchItem *patch = input->patch()->addPatchItem();
                patch->setFilename(attr(nadir, "file"));
                // The scale is read as a tangent and the angle stored in degrees: 1 gives 45, 0.5
                // gives about 26.6, and a missing or unreadable scale gives 0.
                patch->setFov(std::atan(numberOr(attr(nadir, "scale"), 0.0)) * 57.29577951308232);
                patch->setTilt(-90.0);
                patch->setRoll(-numberOr(attr(nadir, "orientation"), 0.0));
                patch->setLocked(false);
            }
            // Sound and patch were added to the view alone. build() later writes the elements back
            // to the view, so they have to include both by then.
            if (!soundFile.isEmpty() || !nadir.isNull())
                rebuildElements(*node);

            // A group of one pano gives it no tag.
            const bool anotherAfter = !pano.nextSiblingElement(QLatin1String(Kpt::pano)).isNull();
            // The sibling test covers the earlier panos, for which the count is still too low, and
            // the count covers the last one: in a group of two, the first has a pano after it and
            // the second raises the count to 2.
            if (anotherAfter || imported >= 2)
                userdata->addTag(tag);
        });
    });
}

void FhPanotourImport::importSpots(const Entry &entry)
{
    const FhPanoramaNodeSPtr &node = entry.node;
    const QString nodeId = node->nodeId();
    // The counters start anew for each entry and run separately by type, so Point01 and Poly01 can
    // stand side by side and the same id can occur in several nodes. Numbers are padded to two
    // digits: 7 gives Point07, 100 gives Point100.
    int points = 0;
    int polygons = 0;
    int flares = 0;
    // From here on the node's list holds the element, and rebuildElements() deletes it through
    // that list, so nothing else may delete it.
    auto adopt = [&](FhPanoramaElement *element) {
        element->setParent(node.data());
        element->setNodeId(nodeId);
        node->elements().append(element);
    };
    auto targetNodeUrl = [this](const QDomElement &action) {
        const auto found = m_lookup.constFind(attr(action, "targetId"));
        // A node link is written as the node's id in braces: a target whose node is node3 gives
        // {node3}. A target that matches no pano gives an empty URL, and the hotspot is made all
        // the same.
        return found == m_lookup.cend() ? QString() : QLatin1Char('{') + found->node->nodeId() + QLatin1Char('}');
    };

    forEachChild(entry.pano, Kpt::spot, [&](const QDomElement &spot) {
        const QString type = attr(spot, "type");
        double x = 0.0;
        double y = 0.0;
        // x and y stay 0 when the text does not parse, which is also the value of a real left or
        // upper edge; hasX and hasY tell the two cases apart.
        const bool hasX = number(attr(spot, "relativeX"), &x);
        const bool hasY = number(attr(spot, "relativeY"), &y);
        const QDomElement description = child(spot, Kpt::description);
        const QDomElement action = spotAction(spot);

        if (type == QLatin1String("point")) {
            auto *hotspot = new FhPanoramaElementPointHotspot;
            bool ok = false;
            const int width = attr(entry.pano, "width").toInt(&ok, 10);
            bool okHeight = false;
            const int height = attr(entry.pano, "height").toInt(&okHeight, 10);
            double panScale = 360.0;
            // A flat picture is 100 units high and wide in proportion: 2000 x 1000 pixels give
            // 200. Without two positive sizes it is treated as square.
            if (entry.planar)
                panScale = ok && okHeight && width > 0 && height > 0 ? double(width) * 100.0 / double(height) : 100.0;
            // Offsets are measured from the middle and are positive to the left and upwards. In a
            // panorama, relativeX and relativeY of 0.25 give (0.5 - 0.25) * 360 = 90 and 45; on a
            // flat 2000 x 1000 picture they give 50 and 25. A missing coordinate gives 0, the
            // middle.
            hotspot->setPan(hasX ? (0.5 - x) * panScale : 0.0);
            hotspot->setTilt(hasY ? (0.5 - y) * (entry.planar ? 100.0 : 180.0) : 0.0);
            hotspot->setNodeId(nodeId);
            hotspot->setId(QStringLiteral("Point%1").arg(++points, 2, 10, QLatin1Char('0')));
            if (!description.isNull()) {
                hotspot->setTitle(attr(description, "tooltip"));
                hotspot->setDescription(attr(description, "description"));
            }
            if (!action.isNull()) {
                const QString id = attr(action, "id");
                if (id == QLatin1String("object")) {
                    hotspot->setLinkType(HotspotLinkNode);
                    hotspot->setUrl(targetNodeUrl(action), nullptr);
                    double yaw = 0.0;
                    double pitch = 0.0;
                    // Yaw and pitch are needed together; with one missing, no target view is set.
                    // A fov that is missing or outside 1 to 120 becomes 70, so yaw 30, pitch 5 and
                    // fov 150 give "-30.0/5.0/70.0".
                    if (number(attr(action, "startYaw"), &yaw) && number(attr(action, "startPitch"), &pitch)) {
                        double fov = 0.0;
                        if (!number(attr(action, "startFov"), &fov) || fov < 1.0 || fov > 120.0)
                            fov = 70.0;
                        hotspot->setTarget(linkView(yaw, pitch, fov));
                    }
                    // Comes after the description is read, so a tooltip from the file is kept.
                    if (hotspot->title().isEmpty())
                        hotspot->setTitle(QStringLiteral("$(ut)"));
                } else if (id == QLatin1String("displayinternalimage")) {
                    hotspot->setLinkType(HotspotLinkImage);
                    hotspot->setUrl(actionUrl(action), nullptr);
                } else if (id == QLatin1String("displayinternalvideo")) {
                    hotspot->setLinkType(HotspotLinkVideo);
                    hotspot->setLinkSubtype(HotspotLinkSubtypeVideoFile);
                    hotspot->setUrl(actionUrl(action), nullptr);
                } else if (id == QLatin1String("openurl")) {
                    hotspot->setLinkType(HotspotLinkUrl);
                    hotspot->setUrl(actionUrl(action), nullptr);
                } else if (id == QLatin1String("displaywebvideo")) {
                    hotspot->setLinkType(HotspotLinkVideo);
                    // Any other source is a video file or address, as the
                    // project reads a video link of no kind back.
                    hotspot->setLinkSubtype(HotspotLinkSubtypeVideoFile);
                    // Runs after the default is set, so a known source replaces it.
                    forEachChild(action, "select", [&](const QDomElement &select) {
                        if (attr(select, "id") != QLatin1String("source"))
                            return;
                        const QString source = attr(select, "default");
                        if (source == QLatin1String("vimeo"))
                            hotspot->setLinkSubtype(HotspotLinkSubtypeVideoVimeo);
                        else if (source == QLatin1String("youtube"))
                            hotspot->setLinkSubtype(HotspotLinkSubtypeVideoYoutube);
                    });
                    hotspot->setUrl(actionUrl(action), nullptr);
                }
            } else if (child(spot, Kpt::presetAction).isNull()) {
                // This is logged and nothing more: the hotspot is still adopted below, without a
                // link.
                qDebug().noquote() << QStringLiteral("no presetAction: ") + FhXmlWriting::toString(spot, 4);
            } else {
                qDebug().noquote() << QStringLiteral("no action");
            }
            adopt(hotspot);
        } else if (type == QLatin1String("polygon")) {
            auto *hotspot = new FhPanoramaElementPolyHotspot;
            hotspot->setNodeId(nodeId);
            hotspot->setId(QStringLiteral("Poly%1").arg(++polygons, 2, 10, QLatin1Char('0')));
            if (description.hasAttribute(QStringLiteral("description")))
                hotspot->setDescription(attr(description, "description"));
            // A coordinate that does not parse keeps the previous vertex's.
            double pan = 0.0;
            // Both variables live outside the loop so that they carry over: x of 0.25 gives a pan
            // of 90, and a following point without x keeps 90. A first point without coordinates
            // lies at 0/0.
            double tilt = 0.0;
            forEachChild(spot, Kpt::point, [&](const QDomElement &vertex) {
                double v = 0.0;
                if (number(attr(vertex, "x"), &v))
                    pan = (0.5 - v) * 360.0;
                if (number(attr(vertex, "y"), &v))
                    tilt = (0.5 - v) * 180.0;
                hotspot->addVertex(pan, tilt);
            });
            // The action's id is not looked at: a polygon with an action becomes a node link.
            if (!action.isNull()) {
                hotspot->setLinkType(HotspotLinkNode);
                hotspot->setUrl(targetNodeUrl(action), nullptr);
                double yaw = 0.0;
                double pitch = 0.0;
                double fov = 0.0;
                // The target view is set when all three numbers parse.
                if (number(attr(action, "startYaw"), &yaw) && number(attr(action, "startPitch"), &pitch)
                    && number(attr(action, "startFov"), &fov))
                    hotspot->setTarget(linkView(yaw, pitch, fov < 1.0 ? 70.0 : fov));
            }
            adopt(hotspot);
        } else if (type == QLatin1String("lensflare")) {
            // A flare takes its position from the spot; description and action are not used. A
            // spot of a type other than these three makes no element.
            auto *flare = new FhPanoramaElementPinnedLensflare;
            flare->setId(QStringLiteral("Lensflare%1").arg(++flares, 2, 10, QLatin1Char('0')));
            flare->setNodeId(nodeId);
            flare->setPan(hasX ? (0.5 - x) * 360.0 : 0.0);
            flare->setTilt(hasY ? (0.5 - y) * 180.0 : 0.0);
            flare->setLensflareType(LensflareSimple);
            adopt(flare);
        }
    });
}

void FhPanotourImport::importFloorplans(HlvPanoramaProject &project)
{
    const FhPanoramaNodeSPtr master = project.masterNode();
    HlvConfigPanoramaFloorplans *floorplans = master && master->config() ? master->config()->floorplans() : nullptr;
    if (!floorplans)
        return;
    // Inside this method the counter hides the free function number(), so the coordinates below go
    // through numberOr().
    int number = 0;
    forEachChild(m_project, Kpt::floorPlan, [&](const QDomElement &plan) {
        HlvConfigPanoramaFloorplanItem *item = floorplans->addFloorplan();
        const QString fileName = attr(plan, "filename");
        item->setFloorplanFileName(fileName);
        // Measured from its header; a plan that is missing or unreadable
        // places its markers on 1000 x 1000.
        int width = 1000;
        int height = 1000;
        const QString path = fileName.isEmpty() ? QString() : project.expandFilename(fileName, true);
        // Folders and missing files do not reach the image reader. Both sides must come out
        // positive before the 1000 x 1000 is replaced, so width and height change together.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            FhTiledImage image;
            if (image.loadMetadata(path) && image.width() > 0 && image.height() > 0) {
                width = image.width();
                height = image.height();
            }
        }
        // The markers below are scaled by this same size, so the two have to stay in step.
        item->setImageSize(width, height);
        const QString id = QStringLiteral("Floorplan%1").arg(++number);
        item->setId(id);
        item->setType(FloorplanSourceFile);
        item->setFloorplanAnchorNodes(1);
        item->setFloorplanOutputBackgroundColor(QColor(0, 0, 0, 0));
        forEachChild(plan, Kpt::spot, [&](const QDomElement &spot) {
            // A spot stands for the pano its action targets, and the marker is stored in that
            // node's user data; the plan's id ties it back to the plan. A spot with an unknown
            // target leaves no marker.
            const auto found = m_lookup.constFind(attr(spotAction(spot), "targetId"));
            if (found == m_lookup.cend() || !found->node->config())
                return;
            HlvConfigPanoramaFloorplanCoordinates *marker =
                found->node->config()->userdata()->addFloorplanCoordinates();
            marker->setFloorplanId(id);
            // The coordinate is a share of the width: 0.25 on a plan 1001 wide gives 250.25,
            // stored as 250. A missing share gives 0, and one outside 0 to 1 is kept, so a marker
            // can lie off the plan.
            marker->setX(truncated(width * numberOr(attr(spot, "relativeX"), 0.0)));
            marker->setY(truncated(height * numberOr(attr(spot, "relativeY"), 0.0)));
            marker->setAutoPlace(false);
        });
        auto *map = new FhPanoramaElementMap;
        // Follows the settings above because the element loads its values from the item. build()
        // later rebuilds the master's elements, so this one is replaced there.
        map->loadFromConfig(item);
        map->setParent(master.data());
        map->setNodeId(master->nodeId());
        master->elements().append(map);
    });
}

int importPanotourProject(HlvPanoramaProject &project, const QString &kptFileName, FhProgressSPtr progress)
{
    FhPanotourImport import;
    // read() is not given the project, so a refused file leaves it as it was, and the caller gets
    // the code of the refusal.
    const int result = import.read(kptFileName);
    if (result != FhPanotourImport::Imported) {
        emit project.showErrorMessage(import.errorText(), true);
        return result;
    }
    import.build(project, progress);
    // Notices come after the build and do not change the result: they concern panos that were
    // imported with something left out.
    for (const QString &notice : import.notices())
        emit project.showErrorMessage(notice, false);
    return FhPanotourImport::Imported;
}
