/*
 * Converts each node in two stages: the panorama is remapped in memory, then writeOutput() saves
 * it and notes the new names and type in a private copy of the node's input settings. Only after a
 * successful save does run() pass that copy to the controller, together with the set of properties
 * that changed. Memory therefore runs ahead of the project for a while, and the failure paths load
 * the node's input again to bring the two back together. prepare() must have split the output text
 * into m_fixedFolder and m_fileNamePart before outputPaths() can be used.
 */
#include "fhpanoconvertrun.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhimagemetadata.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhpanoinput.h"
#include "fhpanoramaelementpatch.h"
#include "fhpropertyedits.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvcubefaces.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"

#include <QFileInfo>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

// A relative path is resolved against the process's working folder, so callers pass expanded
// names.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Into (-180, 180].
double wrapPan(double degrees)
{
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    double d = std::fmod(degrees, 360.0);
    if (d <= -180.0)
        d += 360.0;
    else if (d > 180.0)
        d -= 360.0;
    return d;
}

// Every input file of the node, absolute with forward slashes.
QStringList inputFiles(const FhPanoramaNodeSPtr &node)
{
    // Covers the main file and the six face names, because an output may collide with either. A
    // node without a configuration gives an empty list.
    QStringList files;
    HlvConfigPanorama *view = node->config();
    if (!view)
        return files;
    HlvConfigPanoramaInput *input = view->input();
    auto addFile = [&](const QString &name) {
        if (!name.isEmpty())
            files << FhPanoConvertRun::forwardSlashes(
                QFileInfo(node->expandFilename(name, true)).absoluteFilePath());
    };
    addFile(input->filename());
    for (int face = 0; face < 6; ++face)
        addFile(input->cubeFaceFileName(face));
    return files;
}

// Keeps the stereo flag: the layout code names the file's shape, the flag
// what the panorama holds in memory.
void setLayout(HlvPanorama &panorama, int type, int code)
{
    // Read before the two setters and written back after them, so nothing they do to the flag
    // survives.
    const bool stereo = panorama.stereo;
    panorama.setPanoramaType(type);
    panorama.setStereoFormat(code);
    panorama.stereo = stereo;
}

// An equirectangular rendering of the panorama (both eyes of a stereo one)
// into new images of width x height; 0 on success.
int remapToEquirectangular(HlvPanorama &panorama, FhProgressSPtr work, int width, int height, int bytesPerChannel,
                           float pitch, float roll, FhTiledImageSPtr &primary, FhTiledImageSPtr &secondary)
{
    // Each eye needs its own destination image, hence a factory and not one shared image.
    auto makeImage = [&]() {
        FhTiledImageSPtr image(new FhTiledImage());
        image->create(width, height, bytesPerChannel, FhColorF(0, 0, 0, 1));
        return image;
    };
    primary = makeImage();
    // An image still empty after create() is treated as a failed allocation. 1001 is the result
    // that run() turns into its "Out of memory!" message.
    if (primary->isEmpty())
        return 1001;
    XfmRemapParameters parameters(1);
    parameters.fov = 360.0f;
    parameters.fovMode = 1;
    parameters.levelPitch = pitch;
    parameters.levelRoll = roll;
    parameters.destinations[0] = primary;
    int result = panorama.remapPanorama(work, parameters);
    // The second eye reuses the same parameters, so both get identical size and levelling. For a
    // mono panorama secondary stays null, which callers test. If this pass fails, primary is
    // already filled, so the result must be checked before either image is used.
    if (result == 0 && panorama.stereo && panorama.secondaryImage) {
        secondary = makeImage();
        if (secondary->isEmpty())
            return 1001;
        parameters.destinations[0] = secondary;
        parameters.rightEye = true;
        result = panorama.remapPanorama(work, parameters);
    }
    return result;
}

// Declares the image's own pixel size to be the full panorama. A null image, or one without
// metadata, is left alone.
void fullPanoramaMetadata(const FhImageSPtr &image)
{
    if (image && image->metadata())
        image->metadata()->setPanoramaSize(true, QSize(image->width(), image->height()));
}

// Its callers run this after applyImageMetadata(), so the zeros set here are the values that get
// saved.
void levelMetadata(const FhImageSPtr &image, bool leveling)
{
    if (leveling && image && image->metadata()) {
        image->metadata()->pitch = 0;
        image->metadata()->roll = 0;
    }
}

} // namespace

// Nothing is checked here; a null controller or dialog node is turned away by prepare() and run().
FhPanoConvertRun::FhPanoConvertRun(FhPanoProjectControllerSPtr controller, FhPanoramaNodeSPtr dialogNode,
                                   FhPanoramaNodeList nodes, FhPanoConvertOptions options)
    : m_controller(controller), m_dialogNode(dialogNode), m_nodes(nodes), m_options(options)
{
}

// Gathers the measurements for the overload below. A missing image or first face counts as width
// 0, and a node without a panorama gives 0.
int FhPanoConvertRun::autoOutputSize(const FhPanoramaNodeSPtr &node, bool usePi)
{
    const QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    if (!panorama)
        return 0;
    const FhImageSPtr image = panorama->primaryImage();
    const int face = panorama->faces[0] ? panorama->faces[0]->width() : 0;
    return autoOutputSize(panorama->panoramaType(), image ? image->width() : 0, face, panorama->cylinderHfov, usePi);
}

// With pi, a face width of 1000 gives 2 * floor(1570.8) = 3140, and an equirectangular width of
// 8000 gives a face of 2546; with 4 they give 4000 and 2000. Halving before the floor and doubling
// after it keeps the cube result even. A cylinder ignores usePi: 4000 pixels over 180 degrees
// become 8000, and a field of view of 0 or less is taken as 360.
int FhPanoConvertRun::autoOutputSize(int panoramaType, int imageWidth, int faceWidth, double hfov, bool usePi)
{
    const double k = usePi ? Pi : 4.0;
    switch (panoramaType) {
    case HlvPanorama::TypeCubeFaces:
        return 2 * int(std::floor(faceWidth * k * 0.5));
    case HlvPanorama::TypeCylindrical:
        return int(std::floor(360.0 / (hfov > 0 ? hfov : 360.0) * imageWidth));
    default:
        return int(std::floor(imageWidth / k));
    }
}

QStringList FhPanoConvertRun::faceFileNames(const QString &path, int faceNameSet)
{
    // The list index is the face index, and writeOutput() relies on that when it pairs names with
    // panorama faces. Only the last extension is split off, so "a.b.jpg" has the base name "a.b".
    const QStringList suffixes = cubeFaceSuffixSet(faceNameSet);
    const QFileInfo info(path);
    QStringList files;
    for (int face = 0; face < 6; ++face)
        files << info.path() + QLatin1Char('/') + info.completeBaseName() + suffixes.value(face) + QLatin1Char('.')
                     + info.suffix();
    return files;
}

int FhPanoConvertRun::inputTypeForCode(int code)
{
    // Horizontal and vertical variants share one input type, so the orientation is not part of the
    // result. Any code not listed becomes the automatic type.
    switch (code) {
    case ThumbnailEquirectangular:
        return InputTypeEquirectangular;
    case ThumbnailCubeFaces:
        return InputTypeCubeFaces;
    case ThumbnailHorizontalCross:
    case ThumbnailVerticalCross:
        return InputTypeCross;
    case ThumbnailHorizontalStrip:
    case ThumbnailVerticalStrip:
        return InputTypeStrip;
    case ThumbnailHorizontalTee:
    case ThumbnailVerticalTee:
        return InputTypeTee;
    case ThumbnailHorizontalStripVr:
        return InputTypeStripVr;
    default:
        return InputTypeAuto;
    }
}

bool FhPanoConvertRun::prepare()
{
    const FhPanoProjectControllerSPtr controller = m_controller.toStrongRef();
    if (!controller || !m_dialogNode)
        return false;
    const QString output = m_options.outputText;
    // Several nodes written to one literal name would overwrite each other, so the text must
    // contain a "$" somewhere.
    if (m_nodes.size() >= 2 && !output.contains(QLatin1Char('$'))) {
        FhAsker::warning(tr("Warning"), tr("The output filename must contain a placeholder!"));
        return false;
    }
    // Compares the dialog node's main input only. run() repeats the test for each node, against
    // face files as well.
    const QString expanded = forwardSlashes(m_dialogNode->expandFilename(output, true));
    const QString input = forwardSlashes(QFileInfo(m_dialogNode->inputFilename(true)).absoluteFilePath());
    if (expanded == input) {
        FhAsker::warning(tr("Warning"), tr("The output filename must be different from the input image filename!"));
        return false;
    }

    // "$d" is resolved with the dialog node's folder so that folder and name can be told apart;
    // other placeholders stay for outputPaths() to expand per node. With the input in /p,
    // "$d/$(n).jpg" becomes "/p/$(n).jpg" and the name part is "$(n).jpg". Text without a slash is
    // a name part as a whole.
    const QString inputFolder = folderOf(m_dialogNode->inputFilename(true));
    QString q = forwardSlashes(output);
    q.replace(QLatin1String("$d"), inputFolder).replace(QLatin1String("$(d)"), inputFolder);
    m_fileNamePart = q.mid(q.lastIndexOf(QLatin1Char('/')) + 1);

    // Cleared first, so a repeated call does not keep the folder of an earlier one.
    m_fixedFolder.clear();
    HlvPanoramaProjectSPtr project = controller->project();
    const FhPanoramaNodeSPtr current = project ? project->currentNode() : FhPanoramaNodeSPtr();
    // With the master node current, a folder other than plain "$d" is expanded by the project and
    // shared by all nodes. Plain "$d" leaves the fixed folder empty, so each node writes beside
    // its own input.
    if (project && current && current == project->masterNode()) {
        const QString text = forwardSlashes(output);
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        const QString folderPart = slash >= 0 ? text.left(slash) : QString();
        if (folderPart != QLatin1String("$d") && folderPart != QLatin1String("$(d)"))
            m_fixedFolder = project->expandFilename(folderPart, true);
    } else if (QDir::isAbsolutePath(q) && folderOf(q) != inputFolder) {
        // Reached only for an absolute folder that differs from the dialog node's input folder.
        // Choosing that very folder, or a relative path, keeps the rule of writing beside each
        // node's own input.
        m_fixedFolder = folderOf(q);
    }
    // Set only once the checks have passed, so run() does not repeat them or their warnings.
    m_prepared = true;
    return true;
}

QStringList FhPanoConvertRun::outputPaths(const FhPanoramaNodeSPtr &node, QString *path) const
{
    // This is where an empty fixed folder turns into the node's own input folder.
    const QString folder = m_fixedFolder.isEmpty() ? folderOf(node->inputFilename(true)) : m_fixedFolder;
    const QString name = folder + QLatin1Char('/') + node->expandPlaceholders(m_fileNamePart);
    *path = forwardSlashes(node->expandFilename(name, true));
    // For six faces *path is just the pattern the names derive from; the returned list holds the
    // files really written.
    if (m_options.code == ThumbnailCubeFaces)
        return faceFileNames(*path, m_options.faceNameSet);
    return {*path};
}

void FhPanoConvertRun::reportError(const QString &text, FhProgressSPtr work)
{
    // With a progress row the message is attached to it and the run is not held up by a dialog.
    if (work)
        work->setError(text);
    else
        FhAsker::critical(tr("Conversion"), text);
}

FhPanoConvertRun::Outcome FhPanoConvertRun::run(FhProgressSPtr nodeRow)
{
    const FhPanoProjectControllerSPtr controller = m_controller.toStrongRef();
    if (!controller || !m_dialogNode)
        return Refused;
    if (!m_prepared && !prepare())
        return Refused;

    // Opened after the refusals, so a refused run leaves no empty macro. Every return from here on
    // has to close it.
    controller->slotBeginUndoMacro(tr("Convert Input"));
    if (nodeRow) {
        nodeRow->setMaximum(int(m_nodes.size()));
        nodeRow->start();
    }
    const int code = m_options.code;
    for (int n = 0; n < m_nodes.size(); ++n) {
        const FhPanoramaNodeSPtr node = m_nodes.at(n);
        // A Cancel pressed while the previous node was written is seen here.
        QCoreApplication::processEvents();
        // Null when there is no row, so each direct use of work has to be guarded.
        const FhProgressSPtr work = nodeRow ? nodeRow->subProgress() : FhProgressSPtr();
        if (nodeRow)
            nodeRow->setLabel(tr("Node '%1'").arg(node->nodeTitle(30)));
        QSharedPointer<HlvPanorama> panorama = node->panorama();
        HlvConfigPanorama *view = node->config();
        // Nothing to convert here, yet the row still advances so that its count reaches the
        // maximum.
        if (!panorama || !view) {
            if (nodeRow)
                nodeRow->setValue(n + 1);
            continue;
        }

        // A name pattern such as "$(n).jpg" can land on another node's own
        // source or faces: such a node is left as it is.
        QString path;
        const QStringList outputs = outputPaths(node, &path);
        const QStringList inputs = inputFiles(node);
        bool clash = false;
        for (const QString &file : outputs)
            clash = clash || inputs.contains(forwardSlashes(QFileInfo(file).absoluteFilePath()));
        // Only this node is skipped. It has not been loaded or changed yet, so there is nothing to
        // restore.
        if (clash) {
            reportError(tr("The output filename must be different from the input image filename!"), work);
            if (nodeRow)
                nodeRow->setValue(n + 1);
            continue;
        }

        const int size = m_options.size > 0 ? m_options.size : autoOutputSize(node, m_options.usePi);
        // A working copy of the node's settings. codes collects which properties were changed in
        // it, and run() owns the copy until slotModifyInputSet() receives it.
        auto *input = new FhPanoInput;
        input->readFromConfig(view->input());
        PanoInputPropertySet codes;
        int result = 0;

        // With patches switched off, an image that has a patch time is read again so that the
        // output starts from the unpatched input.
        if (!m_options.applyPatches && node->patchTime().isValid())
            node->reloadInputImage(work);
        if (!FhNodeImageLoader::isLoaded(*node))
            FhNodeImageLoader::loadImageNow(*node, work);
        // The type and pixels read below are valid only once loading has finished.
        FhNodeImageLoader::waitForImageLoaded(*node, work);

        const bool levelled = input->levelPitch != 0.0 || input->levelRoll != 0.0;
        // With levelling off the angles are 0, so the renderers add no rotation and the node keeps
        // its own values.
        const float pitch = m_options.applyLeveling ? float(input->levelPitch) : 0.0f;
        const float roll = m_options.applyLeveling ? float(input->levelRoll) : 0.0f;
        const int type = panorama->panoramaType();
        // Becomes true when the rendered pixels have taken over the levelling.
        bool levelStep = false;
        // Picks the pixel step from the current type and the target layout. A cube panorama going
        // to another cube layout matches no branch: its faces are merely rearranged on writing and
        // the node keeps its levelling. An equirectangular image that needs no levelling is
        // likewise written as it is.
        if (type == HlvPanorama::TypeCubeFaces && code == ThumbnailEquirectangular) {
            result = panorama->convertCubeToEquirectangular(work, size, pitch, roll);
            levelStep = m_options.applyLeveling;
        } else if ((type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical)
                   && code != ThumbnailEquirectangular) {
            result = HlvCubeFaces::renderCubeFaces(*panorama, work, size, pitch, roll);
            levelStep = m_options.applyLeveling;
        } else if (type == HlvPanorama::TypeEquirectangular && m_options.applyLeveling && levelled) {
            // Levels at the old size and pixel depth. The outcome is not stored in result, so a
            // failure here does not stop the node from being written.
            const FhTiledImageSPtr old = panorama->primaryImage();
            FhTiledImageSPtr primary, secondary;
            if (old && remapToEquirectangular(*panorama, work, old->width(), old->height(), old->bytesPerChannel(),
                                              pitch, roll, primary, secondary) == 0) {
                primary->copyMetadataFrom(old);
                fullPanoramaMetadata(primary);
                panorama->setPrimaryImage(primary);
                if (secondary) {
                    secondary->copyMetadataFrom(panorama->secondaryImage);
                    panorama->secondaryImage = secondary;
                }
                levelStep = true;
            }
            // A failed levelling keeps the image and the node's levelling.
        } else if (type == HlvPanorama::TypeCylindrical && code == ThumbnailEquirectangular) {
            FhTiledImageSPtr primary, secondary;
            // The height is half the width, the shape of a full sphere: 8000 gives 8000 x 4000.
            result = remapToEquirectangular(*panorama, work, size, size / 2, panorama->imageFormat(), pitch, roll,
                                            primary, secondary);
            if (result == 0) {
                primary->copyMetadataFrom(panorama->primaryImage());
                panorama->setPrimaryImage(primary);
                if (secondary)
                    panorama->secondaryImage = secondary;
                // The type changes only after the new images are in place, so a failed remap
                // leaves the panorama a cylinder.
                setLayout(*panorama, HlvPanorama::TypeEquirectangular, ThumbnailEquirectangular);
                levelStep = m_options.applyLeveling;
            }
        }
        // The angles are now part of the pixels; left in the settings, they would be applied a
        // second time.
        if (levelStep && result == 0) {
            input->levelPitch = 0.0;
            input->levelRoll = 0.0;
            codes << PanoInputLevelPitch << PanoInputLevelRoll;
        }

        if (result == 0) {
            // No pixels are exchanged here; only the order of the eyes flips. If primaryFirst was
            // true it becomes false and stereoLR becomes true.
            if (m_options.swapEyes) {
                panorama->primaryFirst = !panorama->primaryFirst;
                input->stereoLR = !panorama->primaryFirst;
                codes << PanoInputStereoLR;
            }
            emit panorama->imageInvalid();
            bool outOfMemory = false;
            // A write error has already been reported inside the call; running out of memory is
            // only flagged and gets its message below.
            if (!writeOutput(node, *input, codes, path, work, &outOfMemory)) {
                // The copy was never handed over, so it is freed here.
                delete input;
                // The panorama in memory was remapped; the node's input did not change.
                FhNodeImageLoader::loadImageNow(*node, work);
                if (outOfMemory)
                    FhAsker::critical(tr("Conversion"), tr("Out of memory!"));
                // Nodes converted before this one keep their new inputs and stay in the same
                // macro.
                controller->slotEndUndoMacro();
                return Failed;
            }
            // A successful writeOutput() has set both of these for every layout.
            codes << PanoInputFilename << PanoInputType;
            controller->propertyEdits().slotModifyInputSet(node, input, codes, tr("Modify Input"));
            // The copy was handed over in the call above; null makes the delete further down do
            // nothing.
            input = nullptr;
            if (m_options.applyPatches) {
                // The patches are now part of the written image, so their elements have to go.
                // They are gathered first because deleting them changes the element list being
                // walked.
                QList<FhPanoramaElementPatch *> patches;
                for (FhPanoramaElement *element : node->elements())
                    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element))
                        patches << patch;
                for (FhPanoramaElementPatch *patch : patches)
                    controller->slotDeletePanoramaElement(node, tr("Delete Patch"), patch);
            } else {
                // The patch elements stay in this case, so the node is loaded afresh from its new
                // files.
                FhNodeImageLoader::loadImageNow(*node, work);
            }
        }
        delete input;
        // A step that failed or was cancelled may have replaced faces or the
        // image in memory; the node shows its unchanged input again.
        if (result != 0)
            FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr());

        // Lack of memory ends the whole run. Any other failed result, unless it comes with a
        // cancel, moves on to the next node.
        if (result == 1001) {
            FhAsker::critical(tr("Conversion"), tr("Out of memory!"));
            controller->slotEndUndoMacro();
            return Failed;
        }
        // Tested after the node is finished, so a node that was already written keeps its new
        // input.
        if ((work && work->isCanceled()) || (nodeRow && nodeRow->isCanceled())) {
            controller->slotEndUndoMacro();
            return Cancelled;
        }
        if (nodeRow)
            nodeRow->setValue(n + 1);
    }
    controller->slotEndUndoMacro();
    return Completed;
}

// Changes the panorama in memory and the caller's copy of the settings, but never the node's
// stored input. When it returns false, the caller must discard the copy.
bool FhPanoConvertRun::writeOutput(const FhPanoramaNodeSPtr &node, FhPanoInput &input, PanoInputPropertySet &codes,
                                   const QString &path, FhProgressSPtr work, bool *outOfMemory)
{
    HlvPanoramaProject *project = node->project();
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    const int code = m_options.code;
    // A project that was never saved has no folder to be relative to, so equirectangular and face
    // names are then stored as full paths.
    const bool hasFileName = project && !project->fileName().isEmpty();
    const QString relative = project ? forwardSlashes(project->relativeFilename(path)) : path;
    const QString writeError = tr("Error writing '%1'.");

    if (code == ThumbnailEquirectangular) {
        input.filename = hasFileName ? relative : path;
        const FhTiledImageSPtr image = panorama->primaryImage();
        if (!image) {
            *outOfMemory = true;
            return false;
        }
        FhNodeImageRenderer::applyImageMetadata(*node, image);
        // written is what goes to disk, image is what the panorama keeps; they differ only for
        // stereo.
        FhImageSPtr written = image;
        // Both eyes go into one stacked file. The full panorama size is set only in the mono case,
        // where the file's pixel size equals one panorama.
        if (panorama->stereo && panorama->secondaryImage) {
            FhTiledImageSPtr stacked(new FhTiledImage());
            HlvCubeLayouts::stackStereoEquirectangular(*panorama, stacked);
            written = stacked;
        } else {
            fullPanoramaMetadata(written);
        }
        levelMetadata(written, m_options.applyLeveling);
        written->writerOptions().insert("quality", m_options.quality);
        if (!written->save(path, work)) {
            reportError(writeError.arg(path), work);
            return false;
        }
        // Done only after the save succeeded, so the source path never names a file that was not
        // written.
        image->setSourcePath(path);
        input.type = InputTypeEquirectangular;
        setLayout(*panorama, HlvPanorama::TypeEquirectangular, ThumbnailEquirectangular);
        return true;
    }

    if (work) {
        work->setLabel(tr("Saving..."));
        work->setMaximum(code == ThumbnailCubeFaces ? 9 : 5);
        work->start();
        work->increment();
    }
    input.filename = relative;
    if (code == ThumbnailCubeFaces) {
        // Derived exactly as in outputPaths(), so these are the names already tested for a clash.
        const QStringList files = faceFileNames(path, m_options.faceNameSet);
        const double north = node->panNorth();
        // Padded to six entries so that the indexed assignment below stays in range.
        while (input.cubeFaceFilenames.size() < 6)
            input.cubeFaceFilenames.append(QString());
        for (int face = 0; face < 6; ++face) {
            const FhTiledImageSPtr image = panorama->faces[size_t(face)];
            // A missing face is reported as lack of memory and ends the run.
            if (!image || image->isEmpty()) {
                *outOfMemory = true;
                return false;
            }
            FhNodeImageRenderer::applyImageMetadata(*node, image);
            // Faces 0 to 3 are a quarter turn apart, while 4 and 5 take north itself. With north
            // at 100 the headings are 100, -170, -80, 10, 100 and 100.
            if (image->metadata())
                image->metadata()->heading = wrapPan(face < 4 ? north + 90.0 * face : north);
            image->writerOptions().insert("quality", m_options.quality);
            if (!image->save(files.at(face), work)) {
                // The face that failed, not the pattern it came from.
                reportError(writeError.arg(files.at(face)), work);
                // Faces saved before this one remain on disk, but the node does not refer to them.
                return false;
            }
            if (work)
                work->increment();
            input.cubeFaceFilenames[face] =
                hasFileName ? forwardSlashes(node->relativeFilename(files.at(face))) : files.at(face);
        }
        // The face names count as changed only for this layout.
        codes << PanoInputCubeFaceFiles;
        if (work)
            work->stop();
        input.type = InputTypeCubeFaces;
    } else {
        FhTiledImageSPtr layout(new FhTiledImage());
        HlvCubeLayouts::assembleCubeLayout(*panorama, layout, code, FhColorF(0, 0, 0, 0));
        // A layout without any size means the image could not be built.
        if (layout->width() == 0 || layout->height() == 0) {
            *outOfMemory = true;
            return false;
        }
        if (work)
            work->increment();
        const FhImageSPtr source = panorama->image();
        // The order matters: the source's metadata comes first, the node's values go over it, and
        // the levelling reset comes last.
        layout->copyMetadataFrom(source);
        layout->copyProfileFrom(source);
        FhNodeImageRenderer::applyImageMetadata(*node, layout);
        levelMetadata(layout, m_options.applyLeveling);
        layout->writerOptions().insert("quality", m_options.quality);
        if (!layout->save(path, work)) {
            reportError(writeError.arg(path), work);
            return false;
        }
        if (work)
            work->increment();
        input.type = inputTypeForCode(code);
    }
    // In both cube branches the pixels live in the faces, so the type is cube faces while code
    // records the file's shape.
    setLayout(*panorama, HlvPanorama::TypeCubeFaces, code);
    return true;
}

// Takes its argument by value, so the caller's string is not altered. The path comparisons and the
// searches for the last slash depend on this single separator.
QString FhPanoConvertRun::forwardSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
