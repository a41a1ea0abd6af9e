// Tour nodes from image and video files: drops, folder scans, files opened
// by type, and the plain add-node slot.

#include "fhnodeimport.h"

#include "fhpanoprojectcontroller.h"

#include "addnodeundocommand.h"
#include "converttotourcommand.h"
#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollerstore.h"
#include "fhenumtables.h"
#include "fhframeextractionwait.h"
#include "fhnativepath.h"
#include "fhnodeimageservices.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"
#include "fhundotexts.h"
#include "fhvideofile.h"
#include "fhvideoframes.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

// The controller is held by reference and must outlive this object.
FhNodeImport::FhNodeImport(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhNodeImport::project() const
{
    return m_controller.project();
}

namespace {
constexpr int CubeFacesPanoramaType = 2;
// Image files with this part in their name are left out of folder scans.
const char previewMarker[] = ".preview.";

// Compares with a tolerance relative to the smaller value, about one part in 10^12. If one value
// is 0, only an exact 0 matches.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

// The image files of a folder in locale-aware name order, as absolute paths.
QStringList folderImageFiles(const QString &folder, const QStringList &suffixes)
{
    // Subfolders are not entered.
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    QCollator collator;
    // The collator can rank two different names as equal; the stable sort then keeps them in the
    // order the folder listing gave.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const QFileInfo &a, const QFileInfo &b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    QStringList files;
    for (const QFileInfo &info : entries) {
        // Listed with a replacement letter, a name that is no UTF-8 opens no file.
        if (info.fileName().contains(QChar::ReplacementCharacter) && !QFileInfo::exists(info.absoluteFilePath()))
            continue;
        // The suffix is lowered first, so "a.JPG" matches a "jpg" in the list; the suffixes passed
        // in must be lower case.
        if (suffixes.contains(info.suffix().toLower()) && !info.fileName().contains(QLatin1String(previewMarker)))
            files << info.absoluteFilePath();
    }
    QStringList unusable = FhNativePath::unrepresentableNames(folder);
    // Names of other file types are dropped, so the warning speaks only of files the caller would
    // have added.
    unusable.removeIf(
        [&suffixes](const QString &name) { return !suffixes.contains(QFileInfo(name).suffix().toLower()); });
    if (!unusable.isEmpty())
        FhAsker::warning(QCoreApplication::applicationName(),
                         QCoreApplication::translate("FhPanoProjectController",
                                                     "These files in '%1' have names that are not valid UTF-8 and "
                                                     "were not added; rename them to use them: %2")
                             .arg(QDir::toNativeSeparators(folder), unusable.join(QStringLiteral(", "))));
    return files;
}
} // namespace

void FhNodeImport::slotAddNode()
{
    slotAddNode(FhPanoramaNodeSPtr());
}

// The shorter overloads each add one default and pass the call on, down to the last one, which
// pushes the command.
void FhNodeImport::slotAddNode(FhPanoramaNodeSPtr newNode)
{
    slotAddNode(newNode, QString());
}

void FhNodeImport::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename)
{
    slotAddNode(newNode, filename, QString());
}

void FhNodeImport::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename)
{
    slotAddNode(newNode, filename, videoFilename, false);
}

void FhNodeImport::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2)
{
    slotAddNode(newNode, filename, videoFilename, isVideo3x2, false);
}

// A null newNode is allowed and also affects the undo text. With replaceInput the given node's
// input is to be replaced instead of a node being added.
void FhNodeImport::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2,
                               bool replaceInput)
{
    const QString text = FhUndoTexts::addNode(!newNode.isNull(), replaceInput);
    m_controller.push(new AddNodeUndoCommand(project(), newNode, filename, videoFilename, isVideo3x2, replaceInput),
                      text);
}

// True for frames one and a half times as wide as high: 1920 x 1280 gives 1.5, while 3840 x 1920
// gives 2.0. An unreadable size counts as false.
bool FhNodeImport::isVideo3x2(const QString &videoFileName)
{
    const QSize size = FhControllerMedia::videoFrameSize(videoFileName);
    if (!size.isValid() || size.height() <= 0)
        return false;
    return fuzzyEqual(double(size.width()) / double(size.height()), 1.5);
}

// On entry fileName is the video; on return videoFileName has it and fileName is the extracted
// frame. video3x2 is set to true but never to false, so the caller must initialise it.
void FhNodeImport::prepareVideoPanorama(QString &fileName, QString &videoFileName, bool &video3x2)
{
    const QString video = fileName;
    const QString frame = m_controller.videoFrames().extractVideoFrame(video, 0);
    videoFileName = video;
    if (isVideo3x2(video))
        video3x2 = true;
    fileName = frame;
}

// Gives a still image to nodes that have a local video but no image, and returns how many got one.
// The name is written straight into the node's input, with no undo command.
int FhNodeImport::givePostersToVideoNodes()
{
    int given = 0;
    for (const FhPanoramaNodeSPtr &node : project()->nodeList()) {
        HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        // Cube face inputs keep their images in separate names, and a video behind an address
        // cannot be read as a local file.
        if (!input || !input->filename().isEmpty() || input->videoFile().isEmpty()
            || input->inputType() == InputTypeCubeFaces || input->videoFile().contains(QLatin1String("://")))
            continue;
        const QString video = node->expandFilename(input->videoFile(), true);
        if (!QFileInfo(video).isFile())
            continue;
        // A poster made earlier is used again, which saves extracting the frame.
        QString poster = FhVideoFrames::madePoster(video);
        if (poster.isEmpty())
            poster = m_controller.videoFrames().extractVideoFrame(video, 0);
        if (poster.isEmpty())
            continue;
        // A project without a file name has no folder to be relative to, so the path is stored as
        // it is.
        input->setFilename(project()->fileName().isEmpty() ? poster : project()->relativeFilename(poster));
        ++given;
        // A node read already (the window opens the first) is read again with it.
        if (FhNodeImageServices *services = FhNodeImageServices::instance(); services && !node->isImageNull())
            services->loadImage(node);
    }
    return given;
}

// Adds a node for each file in one undo step and makes the node of the first file current. Returns
// the node handled last, or null when there was none. Videos go in as an extracted frame plus the
// video itself, and cube faces that belong to a node already added are passed over.
FhPanoramaNodeSPtr FhNodeImport::addNodesFromFiles(QStringList files, FhProgressSPtr progress, bool fromViewer)
{
    // Replacing applies to a single file from the viewer, and only while the option to add a new
    // node on drop is off.
    const bool replaceRequest =
        !FhControllerOptions::current().addNewNodeOnDrop && fromViewer
        && files.size() == 1 && !files.first().isEmpty();
    if (progress) {
        progress->start();
        progress->setMaximum(int(files.size()));
        progress->setLabel(tr("Creating Nodes"));
    }
    m_controller.slotBeginUndoMacro(tr("Adding Nodes"));
    // Reserves room for the files plus a few spare nodes before the loop starts adding.
    project()->reserveNodes(project()->nodeCount() + int(files.size()) + 5);

    const FhPanoramaNodeSPtr master = project()->masterNode();
    // A single panorama that is still empty becomes a tour before several files go in. A project
    // with a loaded image is not converted here.
    if (!project()->isTour() && master && master->isImageNull() && files.size() > 1)
        m_controller.push(new ConvertToTourCommand(project(), true), FhUndoTexts::convertToTour());

    const QStringList videoSuffixes = FhControllerMedia::videoSuffixes();
    QStringList skip;
    FhPanoramaNodeSPtr result;
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        if (skip.contains(file))
            continue;
        QString input = file;
        QString video;
        bool video3x2 = false;
        if (videoSuffixes.contains(QFileInfo(file).suffix().toLower())) {
            input = m_controller.videoFrames().extractVideoFrame(file, 0);
            video = file;
            video3x2 = isVideo3x2(file);
        }
        if (progress)
            progress->setValue(i);

        bool filled = false;
        const bool emptySingle = project()->nodeCount() == 1 && project()->nodeAt(0)->isImageNull();
        // Only the first file can fill an existing node: either the sole node that has no image
        // yet, or the first node when replacing was requested. Later files each get a new node.
        if (i == 0 && (emptySingle || replaceRequest) && project()->nodeCount() > 0) {
            slotAddNode(project()->nodeAt(0), input, video, video3x2, true);
            filled = true;
        } else {
            slotAddNode(FhPanoramaNodeSPtr(), input, video, video3x2, false);
        }
        // If the project still has no nodes, there is none to select or inspect.
        if (project()->nodeCount() == 0)
            continue;
        const FhPanoramaNodeSPtr node = project()->nodeAt(project()->nodeCount() - 1);
        if (i == 0) {
            // No current node first, so that making the filled node current reloads it.
            if (filled)
                project()->setCurrentNodeIndex(-1);
            project()->setCurrentNode(node);
        }
        FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
        // Without a registered backend the type is unknown, and each face file in the list becomes
        // a node of its own.
        if (backend && backend->panoramaType(*node) == CubeFacesPanoramaType) {
            const QStringList faces = node->cubeFaceFilenames(input, true);
            // With a full set of six faces, the first file already stands for the whole cube. The
            // six names go on the skip list, so six face files in a drop give one node, not six.
            // The match is by exact text, so the files should be given as full paths.
            if (faces.size() > 5) {
                for (const QString &face : faces)
                    skip << node->expandFilename(face, true);
            }
        }
        result = node;
    }

    m_controller.slotEndUndoMacro();
    if (progress)
        progress->stop();
    // Listeners are told once after all files, not for each node.
    emit project()->tagsUpdated();
    return result;
}

// Remembers the folder as an absolute path, even if no image is found in it, then adds its image
// files. As fromViewer is false, a folder with one image never asks to replace the input of a
// loaded node.
void FhNodeImport::addNodesFromPaths(QString folder, FhProgressSPtr progress)
{
    if (FhControllerStore *store = FhControllerStore::installed())
        store->setLastPath(QDir(folder).absolutePath());
    const QStringList files = folderImageFiles(folder, FhControllerMedia::imageSuffixes());
    if (progress) {
        progress->start();
        if (files.size() > 1) {
            progress->setMaximum(int(files.size()));
            progress->setLabel(tr("Adding Nodes"));
        }
    }
    addNodesFromFiles(files, progress, false);
}

// Only lists files and adds no nodes. "mov" joins the image suffixes here, so such files are
// collected too, unlike in addNodesFromPaths().
QStringList FhNodeImport::collectDroppedImageFiles(QString folder)
{
    QStringList suffixes = FhControllerMedia::imageSuffixes();
    suffixes << QStringLiteral("mov");
    return folderImageFiles(folder, suffixes);
}
