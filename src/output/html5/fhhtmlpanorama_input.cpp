// The HTML5 writer's input step: multiresolution tiles through the output
// tiler (level settings, reuse check, tiling) or single-resolution cube
// faces, and the "input" element that tells the player where they are.
#include "fhhtmlpanorama.h"

#include "cubetilefeed.h"
#include "fhhtmltexts.h"
#include "fhnodeimageloader.h"
#include "fhnodeinputreader.h"
#include "fhnodeimagetexts.h"
#include "fhnodesources.h"
#include "fhprogressstop.h"
#include "fhnodeimagerenderer.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "hlvstreamedfloor.h"
#include "imagetiling.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Why a node read band by band could not be read: what the read recorded,
// else the reader's words its picture kept, or what the file is.
QString streamedFailure(const FhPanoramaNode &node, const FhImage *read = nullptr)
{
    if (const QString recorded = FhNodeImageLoader::lastLoadFailure(node); !recorded.isEmpty())
        return recorded;
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!read || read->readFailure().isEmpty())
        read = panorama ? panorama->primaryImage().data() : nullptr;
    return FhNodeInputReader::unreadableText(FhNodeImageLoader::streamedFileName(node), read);
}

void setLeveling(QDomElement input, const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanoramaInput *view = node->config() ? node->config()->input() : nullptr;
    input.setAttribute(QStringLiteral("levelingroll"), view ? view->levelRoll() : 0.0);
    input.setAttribute(QStringLiteral("levelingpitch"), view ? view->levelPitch() : 0.0);
}

} // namespace

bool FhHtmlPanorama::isStereo(const FhPanoramaNodeSPtr &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    return panorama && panorama->stereo;
}

bool FhHtmlPanorama::reportUnloadedNode(const FhPanoramaNode &node)
{
    // The tour is still built from every other node; the one whose picture
    // failed gets no tiles, and the build names its file.
    const int result = FhNodeImageLoader::lastLoadResult(node);
    if (result == FhNodeLoadResult::Loaded)
        return true;
    if (result == FhNodeLoadResult::OutOfMemory) {
        addError(FhNodeImageTexts::tr(FhNodeImageTexts::outOfMemory));
        return false;
    }
    // With the reason the read gave, as the box shown when it failed said it.
    if (const QString failure = FhNodeImageLoader::lastLoadFailure(node); !failure.isEmpty()) {
        addError(failure);
        return false;
    }
    // Else the reader's words the picture kept, or what the file is.
    const QString file = QFileInfo(node.inputFilename(true)).absoluteFilePath();
    if (!QFileInfo::exists(file)) {
        addError(FhNodeImageTexts::tr(FhNodeImageTexts::fileMissing).arg(file));
        return false;
    }
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    addError(FhNodeInputReader::unreadableText(file, panorama ? panorama->image().data() : nullptr));
    return false;
}

int FhHtmlPanorama::htmlOutputType(const FhPanoramaNodeSPtr &node) const
{
    const QSharedPointer<HlvPanorama> image = node->panorama();
    if (image && image->panoramaType() == HlvPanorama::TypeCylindrical)
        return (m_html && m_html->no3dDistortion()) ? 4 : 2;
    return outputTypeOf(node);
}

int FhHtmlPanorama::previewMode() const
{
    return m_html ? m_html->preview() : HlvConfigPanoramaOutputPlayer::PreviewColor;
}

void FhHtmlPanorama::writeInput(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress)
{
    // A photo replaced on disk since the project read it is read again: the
    // tour shows it as a fresh start would, not the pixels read before.
    if (FhNodeImageLoader::reloadIfReplaced(*node, true, true) && !FhNodeImageLoader::takesStreamedRoad(*node))
        FhNodeImageLoader::waitForImageLoaded(*node, progress);
    FhXmlPanorama::writeInput(node, panorama, progress);
    m_outputType = htmlOutputType(node);
    m_flatOutput = m_outputType == 4;
    if (!m_html || !reportUnloadedNode(*node))
        return;
    if (node->isImageNull()) {
        if (FhNodeImageLoader::needsPicture(*node))
            addError(FhHtmlTexts::exportText(FhHtmlTexts::nodeWithoutPicture)
                         .arg(node->nodeTitle(40), QDir::toNativeSeparators(node->inputFilename(true))));
        return;
    }
    // The exact rule gives a picture a pixel short of 2:1 a cylinder; the
    // author reads which projection it got and why.
    const QString projection = FhNodeImageLoader::projectionNotice(*node);
    if (!projection.isEmpty())
        addNotice(projection);
    if (m_html->levelTileEnabled()) {
        QSharedPointer<HlvPanorama> tiled;
        {
            ImageTiling tiler(multiresPlan(node));
            registerTileFiles(node, tiler);
            tiled = writeTileImages(node, progress, tiler);
            writeMultiresInput(node, panorama, tiler.layout());
        }
        // Faces rendered for the tiles alone (not the node's own picture)
        // are let go of while the build goes on.
        if (tiled && tiled != node->panorama()) {
            std::vector<FhTiledImageSPtr> images{tiled->primaryImage(), tiled->secondaryImage};
            for (const FhTiledImageSPtr &face : tiled->faces)
                images.push_back(face);
            const QWeakPointer<HlvPanorama> held = tiled;
            tiled.reset();
            if (held.isNull())
                m_pixelRelease.release(std::move(images));
        }
    } else {
        writeCubeFaces(node, progress);
        writeCubeInput(node, panorama);
    }
    // Said once the node's pixels were decoded, on whichever road.
    for (const QString &damaged : FhNodeImageLoader::readWarningTexts(*node))
        addNotice(damaged);
}

void FhHtmlPanorama::appendPreview(QDomElement input, bool strip)
{
    QDomElement preview = m_document.createElement(QStringLiteral("preview"));
    preview.setAttribute(QStringLiteral("color"), colorText(m_html->previewTrackColor()));
    if (strip)
        preview.setAttribute(QStringLiteral("strip"), 1);
    input.appendChild(preview);
}

QDomElement FhHtmlPanorama::writeMultiresInput(FhPanoramaNodeSPtr node, QDomElement panorama, const TileSetLayout &layout)
{
    QDomElement input = m_document.createElement(QStringLiteral("input"));
    panorama.appendChild(input);
    if (m_flatOutput) {
        input.setAttribute(QStringLiteral("cylinder"), 1);
        input.setAttribute(QStringLiteral("flat"), 1);
    }
    const QSharedPointer<HlvPanorama> image = node->panorama();
    if (image && image->stereo) {
        input.setAttribute(QStringLiteral("stereo"), 1);
        input.setAttribute(QStringLiteral("fliplr"), image->primaryFirst ? 1 : 0);
    }
    const QSize largest = layout.levels.isEmpty() ? QSize() : layout.levels.first();
    input.setAttribute(QStringLiteral("width"), largest.width());
    input.setAttribute(QStringLiteral("height"), largest.height());
    input.setAttribute(QStringLiteral("leveltilesize"), layout.tileSize);
    input.setAttribute(QStringLiteral("levelbias"), fixed(m_html->levelSwitchBias(), 3));
    input.setAttribute(QStringLiteral("levelbiashidpi"), fixed(m_html->levelSwitchBiasHidpi(), 3));
    input.setAttribute(QStringLiteral("overlap"), m_html->levelTileOverlap() ? 1 : 0);
    input.setAttribute(QStringLiteral("leveltileurl"), node->expandPlaceholders(m_html->levelTileFilename()));
    setLeveling(input, node);
    for (int i = 0; i < layout.levels.size(); ++i) {
        QDomElement level = m_document.createElement(QStringLiteral("level"));
        level.setAttribute(QStringLiteral("width"), layout.levels[i].width());
        level.setAttribute(QStringLiteral("height"), layout.levels[i].height());
        level.setAttribute(QStringLiteral("preload"), layout.preloaded.value(i) ? 1 : 0);
        level.setAttribute(QStringLiteral("predecode"), layout.predecoded.value(i) ? 1 : 0);
        input.appendChild(level);
    }
    appendPreview(input, previewMode() != 0 && m_outputType == 2);
    writeVideoPanorama(node, input, true);
    return input;
}

QDomElement FhHtmlPanorama::writeCubeInput(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    QDomElement input = m_document.createElement(QStringLiteral("input"));
    panorama.appendChild(input);
    if (m_outputType == 3 || m_outputType == 4) {
        input.setAttribute(QStringLiteral("cylinder"), 1);
        if (m_flatOutput)
            input.setAttribute(QStringLiteral("flat"), 1);
    }
    const QSharedPointer<HlvPanorama> image = node->panorama();
    const bool stereo = image && image->stereo;
    if (stereo) {
        input.setAttribute(QStringLiteral("stereo"), 1);
        input.setAttribute(QStringLiteral("fliplr"), image->primaryFirst ? 1 : 0);
    }
    input.setAttribute(QStringLiteral("tilesize"), m_tileSize);
    input.setAttribute(QStringLiteral("tilescale"), fixed(m_tileScale, 6));
    setLeveling(input, node);
    for (int i = 0; i < (stereo ? 12 : 6); ++i)
        input.setAttribute(QStringLiteral("tile%1url").arg(i), cubeFaceFileName(node, i));
    if (m_html->webvr() && m_html->webvr()->enabled())
        input.setAttribute(QStringLiteral("tilevrurl"), cubeFaceFileName(node, -2));
    if (previewMode() != 0)
        for (int i = 0; i < 6; ++i)
            input.setAttribute(QStringLiteral("prev%1url").arg(i),
                               cubeFaceFileName(node, i, QString(), QLatin1String(FhHtmlTexts::previewSuffix)));
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizes = m_html->resizeItems();
    for (int k = 0; k < resizes.size(); ++k) {
        QDomElement alt = m_document.createElement(QStringLiteral("altinput"));
        alt.setAttribute(QStringLiteral("screensize"), resizes[k]->screenSize());
        alt.setAttribute(QStringLiteral("tilesize"), resizes[k]->tileSize());
        alt.setAttribute(QStringLiteral("tilescale"), fixed(m_tileScale, 6));
        for (int i = 0; i < 6; ++i)
            alt.setAttribute(QStringLiteral("tile%1url").arg(i), altCubeFaceFileName(node, k, i));
        panorama.appendChild(alt);
    }
    appendPreview(input, false);
    writeVideoPanorama(node, input, true);
    return input;
}

TilePlan FhHtmlPanorama::multiresPlan(FhPanoramaNodeSPtr node)
{
    m_inputMode = inputModeFor(m_outputType);
    TilePlan plan = tilePlan(node, m_inputMode, &m_cubeFaceSize, nullptr);
    plan.fileNamePattern = outputFilePattern(node->expandPlaceholders(m_html->levelTileFilename()));
    return plan;
}

void FhHtmlPanorama::registerTileFiles(FhPanoramaNodeSPtr node, const ImageTiling &tiler)
{
    // One category per node: publishing judges a tile set by its last file.
    tiler.registerTileFiles(m_fileRegistry, QStringLiteral("tiles_") + node->nodeId(), node->panorama().data());
    m_madeRecords.append(tiler.tileRecordName());
}

TilePlan FhHtmlPanorama::tilePlan(const FhPanoramaNodeSPtr &node, int inputMode, int *cubeFaceSize, QSize *base) const
{
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    const FhImageSPtr image = panorama ? panorama->image() : FhImageSPtr();
    const QSize imageSize = image ? QSize(image->width(), image->height()) : QSize();
    QList<int> widths;
    for (const HlvConfigPanoramaOutputLevelTile *entry : m_html->levelTiles())
        widths.append(entry->width());
    const int faceSize = widths.isEmpty() ? FhNodeImageRenderer::optimalCubeFaceSize(*node)
                                          : *std::max_element(widths.cbegin(), widths.cend());
    TilePlan plan = TilePlan::ofOutput(*m_html);
    plan.displayType = inputMode == 2 ? ImageTiling::DisplayCube : ImageTiling::DisplayFlat;
    plan.fullSize = inputMode == 2 ? QSize(faceSize, faceSize) : imageSize;
    plan.levelWidths = widths;
    if (cubeFaceSize)
        *cubeFaceSize = faceSize;
    if (base)
        *base = plan.fullSize;
    return plan;
}

QSharedPointer<HlvPanorama> FhHtmlPanorama::writeTileImages(FhPanoramaNodeSPtr node, FhProgressSPtr progress,
                                                            ImageTiling &tiler)
{
    // The panorama the tiles are made from: the node's, or faces rendered
    // for them alone (the streamed road).
    QSharedPointer<HlvPanorama> input = node->panorama();
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // A stopped run begins no node's decode, remap or tiles.
    if ((progress && progress->isCanceled()) || fhIsStopRequested())
        return input;
    if (!project || !input || !claimFiles(node, m_fileRegistry.files(QStringLiteral("tiles_") + node->nodeId())))
        return input;
    const int type = input->panoramaType();
    const bool cubeFromImage =
        (type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical) && m_inputMode == 2;
    // A strip of cube faces still to be cut from its file.
    const int stripLayout = type == HlvPanorama::TypeCubeFaces && m_inputMode == 2
                                ? FhNodeImageLoader::streamedSource(*node).cubeLayout
                                : 0;
    // A node whose file can be decoded band by band while its faces are
    // rendered (or, of a strip, cut) is never loaded whole for its tiles.
    QString refusal = cubeFromImage || stripLayout != 0 ? FhNodeImageLoader::streamedRoadRefusal(*node) : QString();
    // A strip's faces are cut from the bands as they are, never resampled.
    const int stripEdge = stripLayout != 0 ? FhNodeImageRenderer::optimalCubeFaceSize(*node) : 0;
    if (stripLayout != 0 && refusal.isEmpty() && m_cubeFaceSize != stripEdge)
        refusal = QStringLiteral("faces of %1 pixels, not the strip's %2").arg(m_cubeFaceSize).arg(stripEdge);
    const bool streamed = (cubeFromImage || stripLayout != 0) && refusal.isEmpty();
    if ((cubeFromImage || stripLayout != 0) && !streamed)
        qInfo("Tiles of %s are made from the whole picture: %s", qUtf8Printable(node->inputFilename(true)),
              qUtf8Printable(refusal));
    QDateTime lastModified = FhNodeImageLoader::lastModified(*node);
    // File times miss a photo swapped for another of the same size and an
    // older time (a copy that keeps times, an unpacked archive), a patch
    // picture replaced, another project's photo tiled into the same folder
    // and a layout whose levels changed: the node's one record says what
    // made its tiles and its preview strip, each apart.
    QStringList lines{QStringLiteral("cube face %1 input mode %2 output type %3")
                          .arg(m_cubeFaceSize)
                          .arg(m_inputMode)
                          .arg(m_outputType)};
    lines += FhNodeSources::patchLines(*node);
    const QByteArray record = tiler.tileRecord(input.data(), FhNodeSources::files(*node), lines);
    const QByteArray kept = tiler.keptTileRecord();
    bool rebuild = false;
    bool previewOnly = false;
    bool writePreview = true;
    if (FhNodeImageLoader::isImageOutdated(*node)) {
        // Read again before tiling: the pixels held now are the replaced
        // photo's, and a load only queued would be waited for as present.
        if (!streamed)
            FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr());
        lastModified = QDateTime::currentDateTime();
        rebuild = true;
    } else {
        rebuild = !tiler.areTilesCurrent(input.data(), kept, record);
        writePreview = rebuild ? !tiler.isPreviewCurrent(kept, record) || kept.isEmpty() : false;
        previewOnly = !rebuild && !tiler.isPreviewCurrent(kept, record);
    }
    if (rebuild || previewOnly)
        tiler.dropTileRecord();
    if (!rebuild && !previewOnly) {
        tiler.removeStaleFiles(kept, record);
    } else if (previewOnly) {
        if (streamed) {
            // A node read band by band is not loaded whole for its strip
            // either: faces of the strip's size, with the source level the
            // strip is made from, as the full run renders them.
            QSharedPointer<HlvPanorama> faces(new HlvPanorama());
            faces->cylinderHfov = input->cylinderHfov;
            const int result = HlvCubeFaces::renderCubeFacesFromFile(
                *faces, FhNodeImageLoader::streamedSource(*node), progress,
                std::max(1, tiler.layout().previewFaceSize), 0.0f, 0.0f);
            FhNodeImageLoader::recordReadWarning(
                *node, faces->primaryImage() ? faces->primaryImage()->readWarning() : QString());
            if (progress && progress->isCanceled())
                return input;
            if (result != 0) {
                addError(result == 1001 ? FhNodeImageTexts::tr(FhNodeImageTexts::outOfMemory)
                                        : streamedFailure(*node, faces->primaryImage().data()));
                return input;
            }
            input = faces;
        } else {
            FhNodeImageLoader::waitForImageLoaded(*node, progress);
        }
        if (progress && progress->isCanceled())
            return input;
        const TileRunResult strip = tiler.writeCubePreview(*input, progress, FhProgressSPtr());
        if (!strip) {
            QStringList failed = strip.failedFiles;
            failed.removeDuplicates();
            if (!failed.isEmpty())
                addError(tiler.saveErrorText(failed));
        } else if (!(progress && progress->isCanceled()) && !tiler.writeTileRecord(record)) {
            addError(tiler.saveErrorText(tiler.tileRecordName()));
        }
        return input;
    }

    const int levelCount = int(tiler.layout().levels.size());
    FhProgressSPtr levelProgress;
    if (progress) {
        progress->setMaximum((input->stereo ? 12 : 6) * levelCount);
        progress->start();
        progress->setLabel(QCoreApplication::translate(FhHtmlTexts::tileProgressContext, FhHtmlTexts::tileImages));
        levelProgress = progress->subProgress();
    }
    bool fromFile = false;
    // What the feed wrote while the faces were rendered.
    FedCubeLevels fed;
    if (rebuild) {
        if (streamed) {
            // The faces live in a panorama of their own: the node's stays the
            // header-only picture (or strip) the rest of the build sees.
            QSharedPointer<HlvPanorama> faces(new HlvPanorama());
            // The tiles are written while the faces are rendered, on the
            // threads that wait for the decode; the tiler below then writes
            // what is left (the preview strip).
            CubeTileFeed feed(tiler);
            feed.setProgress(levelProgress);
            // These faces serve the tiles alone: streamed out at every size,
            // each face tile is let go once the tiles that read it are
            // written, and its memory serves the faces still to render.
            feed.setReleaseFaceBytes(0);
            feed.setWritesPreview(writePreview);
            const int faceSize =
                m_cubeFaceSize > 0 ? m_cubeFaceSize : FhNodeImageRenderer::optimalCubeFaceSize(*node);
            faces->cylinderHfov = input ? input->cylinderHfov : 360.0;
            HlvCubeFaces::StreamedSource source = FhNodeImageLoader::streamedSource(*node);
            // The page's preview (in the window's size of the built-in
            // pages) is rendered from the level of the start node's picture
            // kept here, not from a second decode of it.
            if (readPreviewAhead && m_html && node == project->startNode())
                source.keptLevel = FhNodeImageRenderer::previewSourceLevel(
                    *node, m_html->windowWidth() > 0 ? m_html->windowWidth() : 640,
                    m_html->windowHeight() > 0 ? m_html->windowHeight() : 480);
            // So are the skins' pictures of the node, written after its tiles
            // (a smaller level of theirs comes of the kept one's pyramid).
            const int imagesLevel = m_skins.waitingNodeImageLevel(*node);
            if (imagesLevel > 0)
                source.keptLevel = source.keptLevel > 0 ? std::min(source.keptLevel, imagesLevel) : imagesLevel;
            // The last node is the start node and only its preview reads the
            // kept level: the preview is drawn as soon as that level is
            // final, beside the faces' last blocks and the rest of the tiles.
            const bool previewBesideTiles = readPreviewAhead && node == project->startNode()
                                            && node == project->nodeAt(project->nodeCount() - 1)
                                            && onlyPreviewReadsPictures();
            FhTiledImageSPtr early;
            if (previewBesideTiles && source.keptLevel > 0)
                feed.setKeptLevelReady([&](const FhTiledImageSPtr &level, int index) {
                    if ((progress && progress->isCanceled()) || fhIsStopRequested())
                        return;
                    // On a road thread: this thread waits for the road, and
                    // nothing else here reads the node's kept level until it ends.
                    node->panorama()->keptSource = level;
                    node->panorama()->keptSourceLevel = index;
                    early = level;
                    // Beside the road's threads: on few of its own.
                    startPreviewDrawing(HlvStreamedFloor::DrawThreads);
                });
            // The levelling is the player's, as for the faces of a loaded image.
            const int result =
                HlvCubeFaces::renderCubeFacesFromFile(*faces, source, progress, faceSize, 0.0f, 0.0f, &feed);
            FhNodeImageLoader::recordReadWarning(
                *node, faces->primaryImage() ? faces->primaryImage()->readWarning() : QString());
            if (early) {
                if (result == 0 && faces->keptSource == early && !(progress && progress->isCanceled())) {
                    // Already the node's, and perhaps being read.
                    faces->keptSource.reset();
                } else {
                    // The road did not hand that level back: what was drawn of it is void.
                    dropPreviewDrawing();
                    node->panorama()->keptSource.reset();
                    node->panorama()->keptSourceLevel = 0;
                }
            }
            if (result == 99)
                FhNodeImageLoader::reportStreamedFailure(*node, progress, faces->primaryImage().data());
            if (progress && progress->isCanceled())
                return input;
            if (result == 99 || result == 1001) {
                addError(result == 99 ? streamedFailure(*node, faces->primaryImage().data())
                                      : FhNodeImageTexts::tr(FhNodeImageTexts::outOfMemory));
                return input;
            }
            // Any other failure of the remap: the faces come from the loaded image.
            fromFile = result == 0;
            if (fromFile && !faces->keptSource.isNull()) {
                node->panorama()->keptSource = std::exchange(faces->keptSource, FhTiledImageSPtr());
                node->panorama()->keptSourceLevel = faces->keptSourceLevel;
            }
            fed = feed.takeWritten();
            // The last node is the start node: its kept level is in, and its
            // preview is drawn beside the rest of its tiles and the page.
            if (fromFile && previewBesideTiles && !(progress && progress->isCanceled()) && !fhIsStopRequested())
                startPreviewDrawing();
            if (fromFile) {
                input = faces;
                if (progress) {
                    progress->setMaximum(6 * levelCount);
                    progress->start();
                    progress->setLabel(
                        QCoreApplication::translate(FhHtmlTexts::tileProgressContext, FhHtmlTexts::tileImages));
                }
            }
        }
        if (!fromFile) {
            if (cubeFromImage)
                FhNodeImageRenderer::renderCubeFacesForOutput(*node, m_cubeFaceSize, progress, lastModified);
            else
                FhNodeImageLoader::waitForImageLoaded(*node, progress);
        }
        if (progress && progress->isCanceled())
            return input;
        const TileRunResult written = m_inputMode != 2
                                          ? tiler.tileMultiresLevels(*input, progress, levelProgress, true)
                                          : tiler.tileCube(*input, progress, levelProgress, fed, writePreview);
        // The tiler only tells its progress sink; the build's error list
        // must show files that are missing from the output.
        if (!written) {
            // One clause for one cause: a folder that cannot be written
            // stops every tile of the node, not each in a sentence of its own.
            QStringList failed = written.failedFiles;
            failed.removeDuplicates();
            if (!failed.isEmpty())
                addError(tiler.saveErrorText(failed));
        } else if (!(progress && progress->isCanceled())) {
            if (!tiler.writeTileRecord(record))
                addError(tiler.saveErrorText(tiler.tileRecordName()));
            tiler.removeStaleFiles(kept, record);
        }
    }
    if (cubeFromImage && !fromFile && !m_cacheRemapCube)
        FhNodeImageRenderer::releaseCubeFaces(*node);
    return input;
}
