/*
 * Walks the skin's element tree once to learn which map, PDF, Lottie and code elements it holds,
 * then turns the findings into template variables, script and style sheet addresses, copied
 * library folders and map images. writeSkinLibraries drives the other methods, which return
 * nothing: their results land in the writer's externalJs and externalCss lists, its file registry
 * and its errors. The flags are gathered over the whole tree before the map scripts and libraries
 * are dealt with, as a late element can still switch one on. Map images come last and are handed
 * to FhHtmlMaps, so a cancelled build can leave them out.
 */
#include "fhhtmlskinlibraries.h"

#include "fhhtmlmaps.h"
#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhsyncfolder.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "htmltemplate.h"
#include "skin.h"
#include "skinelementcode.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinexternalfile.h"

#include "fhnativepath.h"

#include <QDirIterator>
#include <QQueue>

#include <filesystem>
#include <system_error>

namespace {

// Every element but the root, breadth first, children in order.
QList<SkinElementSPtr> elementsBelowRoot(const Skin &skin)
{
    QList<SkinElementSPtr> result;
    if (!skin.root)
        return result;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(skin.root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        // The root is the first element dequeued and is dropped by pointer comparison, though its
        // children are still queued. A root with children A and B, where A holds C, gives A, B, C.
        if (element != skin.root)
            result.append(element);
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
    }
    return result;
}

// Asks the iterator for a first file only, so a large library is not walked to its end. A folder
// with nothing but empty subfolders counts as holding no files.
bool holdsFiles(const QDir &folder)
{
    return folder.exists() && QDirIterator(folder.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext();
}

} // namespace

FhHtmlSkinLibraries::FhHtmlSkinLibraries(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

void FhHtmlSkinLibraries::addExternalFiles(const QList<SkinExternalFile *> &files)
{
    for (const SkinExternalFile *file : files) {
        if (!file || file->url.isEmpty())
            continue;
        // 0 is a script and 1 a style sheet; an entry of another type is passed over without a
        // message.
        if (file->fileType == 0)
            m_writer.externalJs.append(file->url);
        else if (file->fileType == 1)
            m_writer.externalCss.append(file->url);
    }
}

void FhHtmlSkinLibraries::addMapScripts(bool googleMaps, bool googleClustering, bool leaflet, bool leafletClustering,
                                   const QString &apiKey)
{
    if (googleMaps) {
        // The key is put straight behind the loader address, and an empty key still leaves the
        // loader in the list.
        m_writer.externalJs.append(QLatin1String(FhHtmlTexts::googleMapsLoader) + apiKey);
        // Clustering counts only together with its map: the flag alone adds nothing. The map
        // script is appended before the cluster script that builds on it, and Leaflet below keeps
        // the same order.
        if (googleClustering)
            m_writer.externalJs.append(QLatin1String(FhHtmlTexts::googleClustererScript));
    }
    if (leaflet) {
        m_writer.externalJs.append(QLatin1String(FhHtmlTexts::leafletScript));
        m_writer.externalCss.append(QLatin1String(FhHtmlTexts::leafletCss));
        if (leafletClustering) {
            m_writer.externalJs.append(QLatin1String(FhHtmlTexts::leafletClusterScript));
            m_writer.externalCss.append(QLatin1String(FhHtmlTexts::leafletClusterCss));
            m_writer.externalCss.append(QLatin1String(FhHtmlTexts::leafletClusterDefaultCss));
        }
    }
}

void FhHtmlSkinLibraries::registerLibraryFiles(const QDir &folder)
{
    // Without NoDotAndDotDot the recursion would step into "." and "..", and never end. Files from
    // deeper folders are listed under the same category as those at the top.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            registerLibraryFiles(QDir(entry.absoluteFilePath()));
        else
            m_writer.m_fileRegistry.addFile(entry.absoluteFilePath(), QLatin1String(FhHtmlTexts::librariesFolder));
    }
}

void FhHtmlSkinLibraries::copyScriptLibrary(const QFileInfo &skinScript, const QString &library)
{
    const QDir templates = htmlTemplateDir(QLatin1String(FhHtmlTexts::librariesFolder));
    const QDir source(templates.filePath(library));
    // Without its library the page's skin stops at the first map or viewer
    // call; that must not pass as a finished build.
    if (!holdsFiles(source)) {
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::libraryMissing).arg(library, QDir::toNativeSeparators(templates.absolutePath())));
        return;
    }
    // Where the skin's script looks for it, or nowhere: a library copied
    // beside the folder that could not be made is one the page never loads.
    const QString folder = skinScript.absolutePath() + QLatin1Char('/') + QLatin1String(FhHtmlTexts::librariesFolder)
                           + QLatin1Char('/') + library;
    std::error_code made;
    // With an error code passed in, a failure is reported there instead of thrown. The return
    // value is no use as a test, since it is also false when the folder already exists.
    std::filesystem::create_directories(FhNativePath::path(folder), made);
    if (made || !QFileInfo(folder).isDir()) {
        // If no error was reported but the path is still no folder, the code made here gives the
        // message a real reason instead of the text for success.
        const std::error_code why = made ? made : std::make_error_code(std::errc::not_a_directory);
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::libraryFolderNotMade)
                              .arg(library, QDir::toNativeSeparators(folder), QString::fromLocal8Bit(why.message())));
        return;
    }
    const QDir target(folder);
    QStringList failed;
    QString reason;
    syncFolder(source, target, &failed, &reason);
    // One error stands for the whole library, with the number of failed files and the first of
    // them. Path and reason go in through one arg call, so a percent sign in the path is not taken
    // for a place marker.
    if (!failed.isEmpty())
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::libraryNotCopied)
                              .arg(library)
                              .arg(failed.size())
                              .arg(QDir::toNativeSeparators(failed.first()), reason));
    // Reads the target and not the source, so after a partly failed copy the files that did arrive
    // are still listed.
    registerLibraryFiles(target);
}

void FhHtmlSkinLibraries::writeSkinLibraries(FhProgressSPtr progress, const QString &skinScriptPath,
                                        const QSharedPointer<Skin> &document)
{
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    if (!project || !document || !m_writer.m_html)
        return;

    bool googleMaps = false, googleClustering = false, leaflet = false, leafletClustering = false;
    bool simpleFloorplan = false, tiledFloorplan = false, pdf = false, lottie = false;
    QString apiKey;
    QStringList overlayIds;
    for (const SkinElementSPtr &element : elementsBelowRoot(*document)) {
        if (auto *map = dynamic_cast<SkinElementMap *>(element.data())) {
            // Such a map is skipped whole: it sets no flag and gives neither key nor overlay.
            if (map->mapId == QLatin1String("_none"))
                continue;
            if (map->isFloorplan) {
                if (map->simpleFloorplan)
                    simpleFloorplan = true;
                else
                    tiledFloorplan = true;
            }
            // The last non-empty key in breadth-first order wins, unless the master node's floor
            // plan settings name one further down.
            if (!map->apiKey.isEmpty())
                apiKey = map->apiKey;
            // Google Maps is used only for mapApi 0 without a floor plan. A tiled floor plan needs
            // Leaflet whatever its mapApi says, and a simple one needs neither library. So mapApi
            // 0 with isFloorplan set and simpleFloorplan unset sets leaflet and tiledFloorplan,
            // not googleMaps.
            if (map->mapApi != 0 || map->isFloorplan) {
                if (!(map->isFloorplan && map->simpleFloorplan)) {
                    leaflet = true;
                    leafletClustering = leafletClustering || map->markerClustering;
                }
            } else {
                googleMaps = true;
                googleClustering = googleClustering || map->markerClustering;
            }
            if (!map->floorplanOverlay.isEmpty())
                overlayIds.append(map->floorplanOverlay);
        } else if (dynamic_cast<SkinElementPdf *>(element.data())) {
            pdf = true;
        } else if (dynamic_cast<SkinElementLottie *>(element.data())) {
            lottie = true;
        } else if (auto *code = dynamic_cast<SkinElementCode *>(element.data())) {
            // Appended during the walk, so the files of code elements stand in the lists ahead of
            // the map scripts.
            addExternalFiles(code->codeExternalFiles);
        }
    }
    const FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanoramaFloorplans *floorplans = master && master->config() ? master->config()->floorplans() : nullptr;
    if (floorplans && !floorplans->googleApiKey().isEmpty())
        apiKey = floorplans->googleApiKey();

    // Only the variables and the page's outside addresses depend on this map being there; the
    // library copies and images below are made either way.
    if (m_writer.m_templateVariables) {
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        m_writer.m_templateVariables->insert(QLatin1String(FhHtmlTexts::googleMapsVariable), flag(googleMaps));
        m_writer.m_templateVariables->insert(QLatin1String(FhHtmlTexts::googleClustererVariable), flag(googleClustering));
        m_writer.m_templateVariables->insert(QLatin1String(FhHtmlTexts::leafletVariable), flag(leaflet));
        if (!apiKey.isEmpty())
            m_writer.m_templateVariables->insert(QLatin1String(FhHtmlTexts::googleMapsKeyVariable), apiKey);
        bool youTube = false, vimeo = false;
        // The element flags come from the one document passed in, but outside files and video
        // services are taken from the skins the writer holds at this point. Both video flags live
        // outside the loop, so several skins add a service's script once.
        for (const QSharedPointer<Skin> &skin : std::as_const(m_writer.skinDocuments)) {
            if (!skin)
                continue;
            addExternalFiles(skin->externalFiles);
            skin->videoServicesUsed(youTube, vimeo, SkinElementSPtr());
        }
        addMapScripts(googleMaps, googleClustering, leaflet, leafletClustering, apiKey);
        if (youTube)
            m_writer.externalJs.append(QLatin1String(FhHtmlTexts::youTubeApi));
        if (vimeo)
            m_writer.externalJs.append(QLatin1String(FhHtmlTexts::vimeoApi));
        if (lottie)
            m_writer.externalJs.append(QLatin1String(FhHtmlTexts::lottieScript));
    }

    const QFileInfo skinScript(skinScriptPath);
    const QDir imageFolder(skinScript.absoluteDir().filePath(project->expandPlaceholders(m_writer.m_html->skinImagePath())));
    // The pin image serves simple floor plans as well, while the Leaflet folder is copied for
    // Leaflet maps alone.
    if (leaflet || simpleFloorplan) {
        m_writer.copyOutputFile(QLatin1String(FhHtmlTexts::mapPinResource), imageFolder.filePath(QLatin1String(FhHtmlTexts::mapPinFile)),
                       true);
        if (leaflet)
            copyScriptLibrary(skinScript, QStringLiteral("leaflet"));
    }
    if (googleClustering)
        copyScriptLibrary(skinScript, QStringLiteral("google_markerclusterer"));
    if (leafletClustering)
        copyScriptLibrary(skinScript, QStringLiteral("leaflet_markercluster"));
    if (pdf)
        copyScriptLibrary(skinScript, QStringLiteral("pdfjs"));
    if (lottie)
        copyScriptLibrary(skinScript, QStringLiteral("lottie"));
    // Libraries copied so far stay in place and stay registered; a cancelled build only goes
    // without the map images.
    if (progress && progress->isCanceled())
        return;

    if (simpleFloorplan)
        FhHtmlMaps(m_writer).writeSimpleFloorplanImages(project, imageFolder, progress);
    FhHtmlMaps(m_writer).writeFloorplanOverlays(project, overlayIds, imageFolder);
    // Progress is asked again because the user may have cancelled while the simple floor plans or
    // overlays were being written.
    if (tiledFloorplan && !(progress && progress->isCanceled()))
        FhHtmlMaps(m_writer).writeTiledFloorplans(project, imageFolder, progress);
}
