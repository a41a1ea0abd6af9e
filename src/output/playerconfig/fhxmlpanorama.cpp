/*
 * Builds the full player configuration of a project as a DOM document: a single node becomes the
 * root panorama element, while a tour gets a root holding one panorama element per node and, where
 * there is a master node, the data the nodes share. write() drives the run: it loads the
 * translations, starts the document, then takes the nodes in project order through writePanorama,
 * and adds the master data and version attributes last. The tile size and output type are members
 * reset for the node at hand, so the per-node steps must run inside that loop. The file steps come
 * after the document is complete and are skipped when the run was cancelled.
 */
#include "fhxmlpanorama.h"

#include "fhbuildinfo.h"
#include "fhenumtables.h"
#include "fhlanguagename.h"
#include "fhoutputoptions.h"
#include "fhtext.h"
#include "fhtranslationsprocessor.h"
#include "fhxmlnodeimageinfo.h"
#include "fhxmltexts.h"
#include "imagetiling.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QDomImplementation>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

// The output, the template variables and the image info are plain pointers that are not deleted
// here, so they have to outlive the writer. Any of them may be null: without an output or image
// info the figures fall back to defaults, and without template variables the file list is simply
// not handed over.
FhXmlPanorama::FhXmlPanorama(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *output,
                             QVariantMap *templateVariables, const FhXmlNodeImageInfo *imageInfo)
    : FhXmlBasicPanorama(project)
    , m_output(output)
    , m_templateVariables(templateVariables)
    , m_imageInfo(imageInfo)
    , m_translations(std::make_unique<FhTranslationsProcessor>(project))
{
    // An output file name of "out/tour.xml" makes the notices speak of "tour.xml". Without an
    // output, or with an empty name, the base class's "pano.xml" stays.
    if (output && !output->filename().isEmpty())
        m_documentName = QFileInfo(output->filename()).fileName();
    m_cacheRemapCube = FhOutputOptions::current().cacheRemapCube;
}

FhXmlPanorama::~FhXmlPanorama()
{
    // Both are emptied while the other members and the base's DOM document still exist, since
    // their destructors run only after this body.
    skinPrefixes.clear();
    skinDocuments.clear();
}

// A tile size set on the output wins over the node's own. With 0, or with an output that is no
// player, the size comes from the node's image, so it can differ from node to node and has to be
// worked out again for the next one. The scale is the edge plus 10 pixels over the edge: 512 gives
// 522 / 512, about 1.0195.
void FhXmlPanorama::setNodeTileSize(const FhPanoramaNodeSPtr &node)
{
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    m_tileSize = player ? player->tileSize() : 0;
    if (m_tileSize == 0 && m_imageInfo)
        m_tileSize = m_imageInfo->optimalCubeFaceSize(node);
    // A node without image has no size; a scale of 1 keeps the figures finite.
    m_tileScale = m_tileSize > 0 ? double(m_tileSize + 10) / double(m_tileSize) : 1.0;
}

int FhXmlPanorama::write(FhProgressSPtr progress)
{
    // Held to the end of the run: the methods called below lock the weak pointer again, and this
    // reference guarantees that they find the project alive.
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return 1;
    // Before the skin step, which hands the skins their translations.
    if (project->nodeCount() > 0)
        m_translations->loadTranslations(qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output));
    for (const QString &refused : m_translations->refusals())
        addError(refused);
    for (const QString &notice : m_translations->notices())
        addNotice(notice);
    // Empties the document, so nothing may be added to it before this call. A project without
    // nodes ends here with -1.
    if (!startDocument(project, progress))
        return -1;

    const bool tour = isTourOutput(project);
    // Set here for a tour, otherwise by the loop. startDocument has ruled out an empty project, so
    // the loop body runs at least once and the root is never null below.
    QDomElement root;
    FhProgressSPtr hookProgress = progress;
    if (tour) {
        root = createTourRoot(project);
        if (progress) {
            progress->setMaximum(project->nodeCount());
            progress->setValue(0);
            // In a tour the given progress counts nodes, and the steps inside a node report to a
            // sub-progress so that they do not disturb that count. A single panorama passes the
            // given progress straight on; a null one stays null.
            hookProgress = progress->subProgress();
        }
    }
    bool cancelled = false;
    for (int i = 0; i < project->nodeCount(); ++i) {
        FhPanoramaNodeSPtr node = project->nodeAt(i);
        QDomElement panorama = m_document.createElement(QStringLiteral("panorama"));
        if (tour) {
            root.appendChild(panorama);
            if (progress) {
                progress->setLabel(QCoreApplication::translate(FhXmlTexts::progressContext, FhXmlTexts::nodeProgress)
                                       .arg(node->nodeTitle(50)));
                progress->increment();
                if (progress->isCanceled()) {
                    // Leaves the loop but not the method: the master data and the version
                    // attributes are still written, and the check ahead of the file steps then
                    // returns -1. The document is incomplete in that case, its last panorama
                    // element being empty.
                    cancelled = true;
                    break;
                }
            }
        } else {
            m_document.appendChild(panorama);
            root = panorama;
            // A single panorama carries its own definitions, written before the rest of the node.
            // A tour takes them from the master node instead, after the loop.
            writeCustomProperties(node, panorama);
        }
        // Set ahead of the virtual calls, so that an override of writePanorama or writeInput
        // already finds this node's figures in place.
        setNodeTileSize(node);
        writePanorama(node, panorama, hookProgress);
        if (!tour) {
            writeTranslations(panorama);
            // With five nodes and the start node at index 3, nodes 0 and 3 stay in the DOM and 1,
            // 2 and 4 are detached. Detaching must be the last step for a node: from then on its
            // text is what counts, and a later change to the element would not reach the output.
            writeProjectUserdata(panorama);
        } else if (i > 0 && node != project->startNode()) {
            // The first and the start node stay: the page's excerpt is read from them.
            detachNodeElement(panorama);
        }
    }

    FhPanoramaNodeSPtr master = project->masterNode();
    if (tour && master) {
        QDomElement masterElement = m_document.createElement(QStringLiteral("masternode"));
        writeProjectUserdata(masterElement);
        writeAnimationSequences(master, masterElement);
        writeTranslations(masterElement);
        root.appendChild(masterElement);
    }
    // Not tied to a tour: for a single panorama the root is the panorama element itself, and the
    // maps go into that.
    if (master && master->config() && master->config()->floorplans()
        && !master->config()->floorplans()->floorplans().isEmpty())
        writeMaps(master, root);
    if (tour && master)
        writeCustomProperties(master, root);

    // Done after the loop because only then is the root known for both kinds of document. Placing
    // it before the first child puts the comment ahead of the nodes already there.
    root.insertBefore(m_document.createComment(commentText()), root.firstChild());
    root.setAttribute(QStringLiteral("appversion"), QLatin1String(FhBuildInfo::version));
    root.setAttribute(QStringLiteral("apprev"), QLatin1String(FhBuildInfo::buildRevision));

    if (progress)
        progress->setLabel(QCoreApplication::translate(FhXmlTexts::progressContext, FhXmlTexts::addingFiles));
    // Asked once more because the loop looks for a cancel only in a tour, and only before a node
    // is written. A cancel during the last node, or during a single panorama, is caught here,
    // before any of the file steps.
    if (cancelled || (progress && progress->isCanceled()))
        return -1;
    writePlayerFiles(hookProgress);
    copyAssets();
    copyTestSound();
    writeVrFiles(hookProgress);
    // Has to stay last: it takes the file registry as it stands at this moment, and a file
    // registered later would be missing from the list.
    publishFileList();
    return 0;
}

void FhXmlPanorama::writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress)
{
    panorama.setAttribute(QStringLiteral("id"), node->nodeId());
    // Comes first because it sets the output type, the flat flag and the tile size in members;
    // what a later step reads there then belongs to this node and not to the one before.
    writeInput(node, panorama, progress);
    writeView(node, panorama);
    QDomElement userdata = writeUserdata(node, panorama);
    // The floor plan positions are children of the user data element, so a node that got no such
    // element gets no positions either.
    if (!userdata.isNull())
        writeFloorplanPositions(node, userdata);
    writeHotspots(node, panorama);
    writeMedia(node, panorama);
    writeTransition(node, panorama);
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    // The attribute is left out, not written as 0, when the box is to be shown.
    if (player && player->hideAboutBox())
        panorama.setAttribute(QStringLiteral("hideabout"), 1);
}

// The type a node is given in the output, which can differ from that of its source image: 1
// becomes 2, and 3 becomes 4 when the player is set to no 3D distortion. Other types pass
// unchanged, and without image info the result is 0.
int FhXmlPanorama::outputTypeOf(const FhPanoramaNodeSPtr &node) const
{
    int type = m_imageInfo ? m_imageInfo->panoramaType(node) : 0;
    // Equirectangular panoramas go out as cube faces.
    if (type == 1)
        type = 2;
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    if (type == 3 && player && player->no3dDistortion())
        type = 4;
    return type;
}

// Records the node's output type, flat flag and tile size in members. It relies on neither the
// element nor the progress, so both parameters stay unnamed.
void FhXmlPanorama::writeInput(FhPanoramaNodeSPtr node, QDomElement, FhProgressSPtr)
{
    m_outputType = outputTypeOf(node);
    m_flatOutput = (m_outputType == 4);
    setNodeTileSize(node);
}

// Returns the view element already attached to the panorama, or a null element, with nothing
// attached, when the project, the node's configuration or its viewing parameters are missing.
QDomElement FhXmlPanorama::writeView(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node->config() || !node->config()->viewingparameter())
        return QDomElement();
    HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter();
    QDomElement view = m_document.createElement(QStringLiteral("view"));
    panorama.appendChild(view);
    view.setAttribute(QStringLiteral("pannorth"), g6(node->panNorth()));
    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    view.setAttribute(QStringLiteral("fovmode"), settings ? settings->fovMode() : 2);

    QDomElement start = m_document.createElement(QStringLiteral("start"));
    start.setAttribute(QStringLiteral("pan"), g6(vp->pan()->start()));
    start.setAttribute(QStringLiteral("tilt"), g6(vp->tilt()->start()));
    start.setAttribute(QStringLiteral("fov"), g6(vp->fov()->start()));
    start.setAttribute(QStringLiteral("projection"), vp->projection());
    view.appendChild(start);

    QDomElement flyin = m_document.createElement(QStringLiteral("flyin"));
    flyin.setAttribute(QStringLiteral("pan"), g6(vp->flyInStart()->pan()));
    flyin.setAttribute(QStringLiteral("tilt"), g6(vp->flyInStart()->tilt()));
    flyin.setAttribute(QStringLiteral("fov"), g6(vp->flyInStart()->fov()));
    flyin.setAttribute(QStringLiteral("projection"), vp->flyInProjection());
    view.appendChild(flyin);

    HlvConfigFovMinMaxDefault *fov = vp->fov();
    // Asks for the type of the source image, not outputTypeOf: a cylinder that goes out flat
    // because of the distortion setting still gets its limits from the cylinder's geometry.
    const bool cylinder = m_imageInfo && m_imageInfo->panoramaType(node) == 3;
    QDomElement min = m_document.createElement(QStringLiteral("min"));
    QDomElement max = m_document.createElement(QStringLiteral("max"));
    if (cylinder) {
        const double h = node->config()->input() ? node->config()->input()->hFov() : 360.0;
        const QSize size = m_imageInfo->imageSize(node);
        // Half the vertical angle of the cylinder. The width scaled to 360 degrees is the
        // circumference, and half the height over the radius is height * pi / circumference. An
        // image of 4000 x 1000 covering 180 degrees has a circumference of 8000, so atan(1000 * pi
        // / 8000) is about 21.4 degrees. An image without width gives 0 instead of a division by
        // zero.
        const double v = size.width() > 0
            ? std::atan(size.height() * M_PI / (size.width() * 360.0 / h)) * 180.0 / M_PI : 0.0;
        // The pan limits come from the picture's angle alone and the stored ones are not
        // consulted: 180 degrees gives -90 to 90.
        min.setAttribute(QStringLiteral("pan"), g6(-h / 2.0));
        // The stored tilt limits can narrow the picture's range but not widen it. With 21.4
        // degrees from the image, a stored -90 becomes -21.4, while a stored -10 stays.
        min.setAttribute(QStringLiteral("tilt"), g6(std::max(-v, vp->tilt()->minimum())));
        max.setAttribute(QStringLiteral("pan"), g6(h / 2.0));
        max.setAttribute(QStringLiteral("tilt"), g6(std::min(v, vp->tilt()->maximum())));
    } else {
        min.setAttribute(QStringLiteral("pan"), g6(vp->pan()->minimum()));
        min.setAttribute(QStringLiteral("tilt"), g6(vp->tilt()->minimum()));
        max.setAttribute(QStringLiteral("pan"), g6(vp->pan()->maximum()));
        max.setAttribute(QStringLiteral("tilt"), g6(vp->tilt()->maximum()));
    }
    // The minimum carries either a pixel figure or an angle, never both; the stored unit decides
    // which.
    if (fov->fovMinUnit() == FovMinPixels) {
        if (cylinder)
            min.setAttribute(QStringLiteral("fovpixel"), fov->minimumPixels());
        else
            min.setAttribute(QStringLiteral("fovpixel"), g6(fov->minimumPixels()));
    } else {
        min.setAttribute(QStringLiteral("fov"), g6(fov->minimum()));
    }
    max.setAttribute(QStringLiteral("fov"), g6(fov->maximum()));
    // This limit and the fisheye one are optional: a stereographic value up to 1 or a fisheye
    // value of 0 leaves its attribute out altogether.
    if (fov->maxFovStereographic() > 1.0)
        max.setAttribute(QStringLiteral("fovstereographic"), g6(fov->maxFovStereographic()));
    if (fov->maxFovFisheye() != 0.0)
        max.setAttribute(QStringLiteral("fovfisheye"), g6(fov->maxFovFisheye()));
    if (!cylinder)
        max.setAttribute(QStringLiteral("scaletofit"), vp->scaleToFit() ? 1 : 0);
    view.appendChild(min);
    view.appendChild(max);
    return view;
}

// The settings belong to the output, not the node, so the nodes of a tour all get the same
// transition. An output that is no player, or has no transition settings, adds no element.
void FhXmlPanorama::writeTransition(FhPanoramaNodeSPtr, QDomElement panorama)
{
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    HlvConfigPanoramaOutputTransition *t = player ? player->transition() : nullptr;
    if (!t)
        return;
    QDomElement transition = m_document.createElement(QStringLiteral("transition"));
    transition.setAttribute(QStringLiteral("enabled"), t->enabled() ? 1 : 0);
    const int type = t->transitionType();
    transition.setAttribute(QStringLiteral("type"), enumKeyword(FhEnumTable::TransitionType, type));
    const int delay = enumValue(FhEnumTable::TransitionDelay, t->getString("transitiondelay"), 0);
    transition.setAttribute(QStringLiteral("delay"), enumKeyword(FhEnumTable::TransitionDelay, delay));
    transition.setAttribute(QStringLiteral("softedge"), t->softEdge());
    // A cut has no duration: a stored time of 2 is written as 0 and stays untouched in the
    // settings.
    if (type != TransitionCut)
        transition.setAttribute(QStringLiteral("blendtime"), double(t->transitionTime()));
    else
        transition.setAttribute(QStringLiteral("blendtime"), 0);
    transition.setAttribute(QStringLiteral("zoomspeed"), g6(t->zoomSpeed()));
    transition.setAttribute(QStringLiteral("zoomfov"), g6(t->zoomFov()));
    transition.setAttribute(QStringLiteral("zoomafterinfov"), g6(t->zoomAfterInFov()));
    transition.setAttribute(QStringLiteral("zoomafteroutfov"), g6(t->zoomAfterOutFov()));
    transition.setAttribute(QStringLiteral("zoomin"), t->zoomInEnabled());
    transition.setAttribute(QStringLiteral("zoomout"), t->zoomOutEnabled());
    transition.setAttribute(QStringLiteral("zoomoutpause"), t->zoomOutWait() ? 1 : 0);
    transition.setAttribute(QStringLiteral("blendcolor"), colorText(t->transitionColor()));
    panorama.appendChild(transition);
}

namespace {

// A language of the menu named as the project's own language tables name it ("English", not
// the locale's "American English", for "en"); a code the locale database does not know keeps
// its own spelling.
QString menuLanguageName(const QString &code)
{
    return QLocale(code).language() == QLocale::C ? code : languageDisplayName(code);
}

} // namespace

void FhXmlPanorama::writeTranslations(QDomElement parent)
{
    // Built here, after the node loop's work on the single panorama or the whole tour, so that
    // keys renamed by localizeFileReference along the way are already in place.
    m_translations->buildProjectTranslationsJson();
    const QString json = m_translations->projectTranslationsJson();
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaProjectSettings *settings = project ? project->projectSettings() : nullptr;
    // Without translated texts there is no element at all, and so no language list either.
    if (json.isEmpty() || !settings)
        return;
    QDomElement translations = m_document.createElement(QStringLiteral("translations"));
    QDomElement jsonElement = m_document.createElement(QStringLiteral("json"));
    jsonElement.appendChild(m_document.createTextNode(json));
    translations.appendChild(jsonElement);
    // The project's own language as stored, and the catalogues the texts hold, by the rule
    // that read them: one the project never stored a name or code for is named after its
    // language. In the order of their stored keys (catalogues by file name).
    const QVariantMap names = settings->translationsNames();
    const QVariantMap enabled = settings->translationsEnabled();
    const QVariantMap available = settings->translationsAvailable();
    // Sorted by key, which gives the languages a stable order from one export to the next.
    // Inserting a key twice replaces the entry, so a file name cannot be listed twice.
    QMap<QString, QPair<QString, QString>> languages; // key to code and name
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        // Stored entries ending in ".po" are left to the next loop, which goes by the catalogues
        // the translations processor holds. A catalogue that is merely stored as enabled is
        // therefore not offered.
        if (!it.key().endsWith(QLatin1String(".po")) && enabled.value(it.key()).toBool())
            languages.insert(it.key(), {available.value(it.key()).toString(), it.value().toString()});
    }
    for (const FhTranslationsProcessor::Catalogue &catalogue : m_translations->projectCatalogues()) {
        const QString code = available.value(catalogue.fileName).toString();
        QString name = names.value(catalogue.fileName).toString();
        if (name.isEmpty())
            name = menuLanguageName(catalogue.language);
        // Stored values win and the catalogue's own language fills the gaps: a catalogue for "de"
        // with neither code nor name stored is offered with the code "de" and the name looked up
        // for it.
        languages.insert(catalogue.fileName, {code.isEmpty() ? catalogue.language : code, name});
    }
    // The project's own language is always offered, so a visitor who switched can come back:
    // first, named in itself, where no stored entry gives it.
    QList<QPair<QString, QString>> offered;
    const QString own = settings->language().trimmed();
    const bool ownListed = std::any_of(languages.cbegin(), languages.cend(), [&](const QPair<QString, QString> &l) { return l.first == own; });
    // With "en" as the project's language and only a "de" catalogue, the list is en, de. If an
    // entry already has the code "en", nothing is added and that entry keeps its place in key
    // order. An empty language, or "C" in either case, names no real language and is skipped.
    if (!own.isEmpty() && own.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0 && !ownListed)
        offered.append({own, menuLanguageName(own)});
    offered.append(languages.values());
    for (const auto &[code, name] : std::as_const(offered)) {
        QDomElement language = m_document.createElement(QStringLiteral("projecttranslation"));
        language.setAttribute(QStringLiteral("langcode"), code);
        language.setAttribute(QStringLiteral("langname"), name);
        translations.appendChild(language);
    }
    parent.appendChild(translations);
}

// Moves the translations of a file reference from the project's name for it to its name in the
// output, and copies the translated files along. If "intro.mp3" goes out as "media/intro.mp3", the
// latter becomes the key, and each language that names a file of its own gets the output name of
// that copy as its value. References that are no translation key, or whose name does not change,
// are left alone.
void FhXmlPanorama::localizeFileReference(const QString &fileReference, const QString &outputPath,
                                          const QString &outputFolder)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // A reference, not a copy: the renamed key must end up in the processor's own list.
    QStringList &keys = m_translations->projectKeys();
    const qsizetype at = keys.indexOf(fileReference);
    if (!project || at < 0 || fileReference == outputPath)
        return;
    QString folder = outputFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    for (auto &texts : m_translations->projectTranslations()) {
        const auto found = texts.constFind(fileReference);
        if (found == texts.constEnd())
            continue;
        // Copied before the entry is removed, since removing it invalidates the iterator.
        const QString translated = found.value();
        texts.remove(fileReference);
        // An empty translation is dropped with the old key and gets no entry under the new one.
        if (translated.isEmpty())
            continue;
        // A translated web address stays as it is; a local file is copied
        // under its own name beside the original's copy.
        QString value = translated;
        if (!translated.contains(QLatin1String("://"))) {
            const QString source = project->expandFilename(translated, false);
            // The name that comes back, not the one asked for, is both the target of the copy and
            // the stored value, so the text and the file agree.
            value = ownOutputName(folder, source);
            copyOutputFile(source, value, true);
        }
        texts.insert(outputPath, value);
    }
    // Replaced in place, so the order and number of keys stay the same. It waits until the
    // languages are done; with the old key gone, a second call for the same reference returns
    // early and copies nothing again.
    keys[at] = outputPath;
}

// Writes the definitions (name, types, default), not the values a node gives them. The element is
// appended to whatever parent the caller passes: the panorama itself, or the root of a tour.
void FhXmlPanorama::writeCustomProperties(FhPanoramaNodeSPtr node, QDomElement parent)
{
    if (!m_project.toStrongRef() || !node || !node->config())
        return;
    for (HlvConfigPanoramaCustomProperty *definition : node->config()->customProperties()) {
        QDomElement element = m_document.createElement(QStringLiteral("customproperty"));
        element.setAttribute(QStringLiteral("variablename"), definition->variableName());
        element.setAttribute(QStringLiteral("variabletype"), fhXmlCustomValueType(definition));
        element.setAttribute(QStringLiteral("propertytype"), fhXmlCustomPropertyType(definition));
        element.setAttribute(QStringLiteral("defaultvalue"), definition->defaultValue());
        parent.appendChild(element);
    }
}

void FhXmlPanorama::writeFloorplanPositions(FhPanoramaNodeSPtr node, QDomElement userdata)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node->config() || !node->config()->userdata())
        return;
    for (HlvConfigPanoramaFloorplanCoordinates *coords : node->config()->userdata()->floorplanCoordinatesList()) {
        HlvConfigPanoramaFloorplanItem *plan = project->floorplanById(coords->floorplanId());
        // A position whose floor plan is gone costs that one entry and a debug line; the export
        // goes on and no error is recorded.
        if (!plan) {
            qDebug().noquote() << "Floorplan missing: " + coords->floorplanId();
            continue;
        }
        QDomElement element = m_document.createElement(QStringLiteral("mapcoords"));
        element.setAttribute(QStringLiteral("mapid"), coords->floorplanId());
        const double scale = ImageTiling::mapDegreesPerPixel(QSize(plan->imageWidth(), plan->imageHeight()));
        const double w = plan->imageWidth();
        const double h = plan->imageHeight();
        // Positions are stored in pixels of the plan and written twice, in map degrees and in
        // percent. On a plan of 1000 x 500, the point 250, 100 is 25 and 20 percent. The degrees
        // of y are negated because pixels count downwards: with a scale of 0.1 the same point is
        // 25, -10.
        element.setAttribute(QStringLiteral("x"), g6(coords->x() * scale));
        element.setAttribute(QStringLiteral("y"), g6(coords->y() * -scale));
        // A floor plan never measured has no size; 0 instead of a not-a-number text.
        element.setAttribute(QStringLiteral("x_floorplan_percent"), w > 0 ? g6(coords->x() / w * 100.0) : QStringLiteral("0"));
        element.setAttribute(QStringLiteral("y_floorplan_percent"), h > 0 ? g6(coords->y() / h * 100.0) : QStringLiteral("0"));
        userdata.appendChild(element);
    }
}

// Hands the files of this run on in two forms: the registry itself is merged into the output's,
// and the templates get a list of paths relative to the folder of the output file, so
// "/out/images/a.jpg" beside "/out/pano.xml" is listed as "images/a.jpg".
void FhXmlPanorama::publishFileList()
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_output)
        return;
    const QDir base = QFileInfo(project->expandFilename(m_output->filename(), true)).absoluteDir();
    QStringList list;
    for (const QString &file : m_fileRegistry.allFiles())
        list.append(base.relativeFilePath(file));
    m_output->fileRegistry().merge(m_fileRegistry);
    if (m_templateVariables)
        m_templateVariables->insert(QLatin1String(FhXmlTexts::fileListVariable), QVariant(list));
}

// Resolves a name against the folder of the output file, not the current directory. An absolute
// name comes back as given, with its placeholders unexpanded; so does any name when the project or
// the output is missing.
QString FhXmlPanorama::outputFilePath(const QString &relativeName)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_output || QDir::isAbsolutePath(relativeName))
        return relativeName;
    const QDir folder = QFileInfo(project->expandFilename(m_output->filename(), true)).absoluteDir();
    return QDir::cleanPath(folder.filePath(project->expandPlaceholders(relativeName)));
}

QString FhXmlPanorama::outputFilePattern(const QString &relativePattern)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_output || QDir::isAbsolutePath(relativePattern))
        return relativePattern;
    const QDir folder = QFileInfo(project->expandFilename(m_output->filename(), true)).absoluteDir();
    // Joined by hand, unlike in outputFilePath, because just the folder goes through
    // filePatternLiteral: wildcards in the given pattern keep their meaning, while such characters
    // in a folder name, as in "tour[1]", are meant to stand for themselves.
    return QDir::cleanPath(filePatternLiteral(folder.absolutePath()) + QLatin1Char('/')
                           + project->expandPlaceholders(relativePattern));
}

// Like outputFilePath, but relative to the page's file, whose folder can be another than that of
// the configuration.
QString FhXmlPanorama::htmlFilePath(const QString &relativeName)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_output || !m_output->html() || QDir::isAbsolutePath(relativeName))
        return relativeName;
    const QDir folder = QFileInfo(project->expandFilename(m_output->html()->filename(), true)).absoluteDir();
    return QDir::cleanPath(folder.filePath(project->expandPlaceholders(relativeName)));
}

// Builds the name from the pattern, the suffix and the face. With a pattern that expands to
// "images/a_o.jpg" and the suffix "_x", face -1 gives "images/a_o_x.jpg" and face -2 gives
// "images/a_o_xvr.jpg". Faces from 0 on add a face suffix, and those from 6 on an "l" after it.
QString FhXmlPanorama::cubeFaceFileName(FhPanoramaNodeSPtr node, int face, const QString &pattern,
                                        const QString &suffix)
{
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    QString name = pattern;
    if (name.isEmpty())
        name = player ? player->cubeFileName() : QStringLiteral("images/$n_o.jpg");
    name = node->expandPlaceholders(name);
    const QFileInfo info(name);
    // Only the last extension is split off, so dots within the name survive: "a.b.jpg" keeps
    // "a.b". A pattern without a folder gets the path ".".
    QString result = info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
    // Must be tested before the general negative case, which would otherwise take -2 as well.
    if (face == -2) {
        result += QStringLiteral("vr.") + info.suffix();
    } else if (face < 0) {
        result += QLatin1Char('.') + info.suffix();
    } else {
        const QStringList faces = cubeFaceSuffixSet(
            cubeFaceSuffixSetIndex(player ? player->cubeFaceNaming() : QStringLiteral("_5")));
        // Faces 6 to 11 reuse the suffixes of 0 to 5: face 8 takes entry 2 and then the "l". An
        // entry missing from the set yields an empty suffix, not an access out of range.
        result += faces.value(face % 6);
        if (face >= 6)
            result += QLatin1Char('l');
        result += QLatin1Char('.') + info.suffix();
    }
    return result;
}

void FhXmlPanorama::copyAssets() {}
void FhXmlPanorama::copyTestSound() {}
void FhXmlPanorama::copyMediaFile(QDomElement, const QString &, const QString &, FhPanoramaNodeSPtr,
                                  HlvConfigPanoramaSoundItem *) {}
void FhXmlPanorama::writeSkinSound(QDomElement, SkinSound *) {}
