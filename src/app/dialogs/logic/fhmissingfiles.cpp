/*
 * Finds files that a panorama project refers to but that are not on disk, and points such
 * references to new places. collect() walks the nodes, their elements and the outputs of the
 * master node, and makes a MissingFile record for each absent file. relocate() takes a record
 * back, uses its kind to find the same place in the project and passes the change to the
 * controller. A record must keep the path text exactly as stored, because floor plans, skins and
 * assets are found again by comparing it. The element pointer and the index serve the same purpose
 * for elements and numbered slots.
 */
#include "fhmissingfiles.h"

#include "fhelementedits.h"
#include "fhenumtables.h"
#include "fhmap.h"
#include "fhmapedits.h"
#include "fhnodeimageloader.h"
#include "fhpanoinput.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpropertyedits.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaprojectfile.h"

#include <QFileInfo>

namespace {

using namespace MissingFileKind;

// QFileInfo::exists also accepts folders, so an asset that is a folder passes this test.
bool existsOnDisk(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The project test: placeholders expanded, relative names joined to the
// project folder, URLs left as they are.
bool existsForProject(HlvPanoramaProject &project, const QString &text)
{
    return existsOnDisk(project.expandFilename(text, true));
}

// resolveSkinFilename rewrites its argument, so it works on a copy and the caller's text stays as
// stored, ready for a record.
bool existsAsSkin(HlvPanoramaProject &project, const QString &text, bool vr)
{
    QString resolved = text;
    resolveSkinFilename(&project, resolved, vr);
    return existsOnDisk(resolved);
}

// The record is allocated here and belongs to whoever receives the list. A null element and an
// index of -1 mean that the kind needs neither.
void add(QList<MissingFile *> &list, const QString &path, int kind, const FhPanoramaNodeSPtr &node,
         FhPanoramaElement *element = nullptr, int index = -1)
{
    auto *record = new MissingFile(path, kind, node);
    record->element = element;
    record->index = index;
    list.append(record);
}

// Node test of a non-empty text; empty texts are never reported.
void checkNodeFile(QList<MissingFile *> &list, const QString &path, int kind, const FhPanoramaNodeSPtr &node,
                   FhPanoramaElement *element, int index = -1)
{
    if (!path.isEmpty() && !FhMissingFiles::fileExistsForNode(path, node))
        add(list, path, kind, node, element, index);
}

bool showsMedia(const FhPanoramaElementPointHotspot *hotspot)
{
    return hotspot->linksToFile();
}

// Input files are tested against the project, unlike element files, which are tested against their
// node. A node without a configuration adds nothing.
void collectInput(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, QList<MissingFile *> &list)
{
    HlvConfigPanorama *view = node->config();
    if (!view)
        return;
    HlvConfigPanoramaInput *input = view->input();
    // Cube faces are six separate files, so up to six records can come from one node. The face
    // number 0 to 5 goes into the index, which relocate() uses to replace just that face.
    if (input->inputType() == InputTypeCubeFaces) {
        for (int face = 0; face < 6; ++face) {
            const QString name = input->cubeFaceFileName(face);
            if (!name.isEmpty() && !existsForProject(project, name))
                add(list, name, InputImageCubeFace, node, nullptr, face);
        }
    } else {
        const QString name = input->filename();
        if (!name.isEmpty() && !existsForProject(project, name))
            add(list, name, InputImage, node);
    }
    const QString video = input->videoFile();
    // A web address stays as it is when expanded and would fail the test on disk, so it is left
    // out before that.
    if (!video.isEmpty() && !video.contains(QLatin1String("://")) && !existsForProject(project, video))
        add(list, video, VideoPanorama, node);
    // The index is the slot in the list, not a count of missing files: with an empty slot 0 and a
    // missing file in slot 1, the record gets index 1.
    for (int i = 0; i < input->altVideos().size(); ++i) {
        const QString alt = input->altVideoFileName(i);
        if (!alt.isEmpty() && !alt.contains(QLatin1String("://")) && !existsForProject(project, alt))
            add(list, alt, VideoPanoramaAlternative, node, nullptr, i);
    }
}

// A null master, or one without a configuration or output, gives an empty list, so callers can
// loop over the result without checks of their own.
QList<HlvConfigPanoramaOutputHtmlCss *> htmlOutputs(const FhPanoramaNodeSPtr &master)
{
    QList<HlvConfigPanoramaOutputHtmlCss *> outputs;
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    if (!view || !view->output())
        return outputs;
    for (HlvConfigPanoramaOutputItem *item : view->output()->items())
        if (auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
            outputs.append(html);
    return outputs;
}

// A view over a deep copy of the output, so that only the controller's
// command changes the live project.
HlvConfigPanoramaOutputHtmlCss *modifiedCopy(HlvConfigPanoramaOutputHtmlCss *output)
{
    return new HlvConfigPanoramaOutputHtmlCss(output->node().cloneNode(true));
}

} // namespace

// Answers whether a reference needs no attention, which is wider than being on disk. Backslashes
// become slashes first, so paths typed on Windows work elsewhere. A plain path without a node
// counts as missing.
bool FhMissingFiles::fileExistsForNode(const QString &path, const FhPanoramaNodeSPtr &node)
{
    QString text = path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Text with a '$' or "://" is not tested on disk and counts as present, so "media/$x.mp3" is
    // not reported.
    if (text.contains(QLatin1Char('$')) || text.contains(QLatin1String("://")))
        return true;
    return node && existsOnDisk(node->expandFilename(text, true));
}

// Expands a record's text by the rules of its kind without changing the record. Empty text comes
// back empty.
QString FhMissingFiles::resolvedPath(HlvPanoramaProject &project, const MissingFile &record)
{
    QString text = record.path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty())
        return text;
    // Skins have their own lookup, the same one that collect() uses to decide whether a skin is
    // missing.
    if (record.kind == SkinFile || record.kind == VrSkinFile) {
        resolveSkinFilename(&project, text, record.kind == VrSkinFile);
        return text;
    }
    // The node's expansion is preferred; the project's is the fallback for records without a node.
    return record.node ? record.node->expandFilename(text, true) : project.expandFilename(text, true);
}

// Appends to the list and leaves earlier records alone, so it can be called for one node after
// another. A null node adds nothing.
void FhMissingFiles::collectElementFiles(const FhPanoramaNodeSPtr &node, QList<MissingFile *> &list)
{
    if (!node)
        return;
    for (FhPanoramaElement *element : node->elements()) {
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
            // Patches of another kind are passed over, even if they hold a file name.
            if (patch->patchKind() == 0)
                checkNodeFile(list, patch->filename(), PatchFile, node, patch);
        } else if (auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
            // The URL is checked just for hotspots that link to a file, while the custom image is
            // checked regardless. One hotspot can therefore give two records.
            if (showsMedia(hotspot))
                checkNodeFile(list, hotspot->url(), PointHotspotMedia, node, hotspot);
            checkNodeFile(list, hotspot->customImage(), PointHotspotCustomImage, node, hotspot);
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
            // The media kind decides the record kind, and with it which setter relocate() will
            // call later.
            switch (media->mediaKind()) {
            case SoundItemAudio: {
                // A background sound is the same element type as a pinned sound; this flag keeps
                // their record kinds apart, for the main file and the alternatives.
                const bool background = media->isBackgroundSound();
                checkNodeFile(list, media->filename(), background ? BackgroundSound : PinnedSound, node, media);
                // Empty slots give no record, but the others keep their slot number, so relocate()
                // writes to the right one.
                for (int i = 0; i < 3; ++i)
                    checkNodeFile(list, media->altFileName(i),
                                  background ? BackgroundSoundAlternative : PinnedSoundAlternative, node, media, i);
                break;
            }
            case SoundItemImage:
                checkNodeFile(list, media->filename(), PinnedImage, node, media);
                for (int i = 0; i < 3; ++i)
                    checkNodeFile(list, media->altFileName(i), PinnedImageAlternative, node, media, i);
                break;
            case SoundItemVideo:
                // A video can give up to six records: the file, its preview, its mask and three
                // alternatives.
                checkNodeFile(list, media->filename(), PinnedVideo, node, media);
                checkNodeFile(list, media->previewFilename(), PinnedVideoPreview, node, media);
                checkNodeFile(list, media->maskFile(), PinnedVideoMask, node, media);
                for (int i = 0; i < 3; ++i)
                    checkNodeFile(list, media->altFileName(i), PinnedVideoAlternative, node, media, i);
                break;
            default:
                break;
            }
        } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(element)) {
            checkNodeFile(list, map->floorplanFilename(), FloorPlan, node, map);
        }
    }
}

// The caller owns the returned records and has to delete them. Their element pointers are plain
// ones, so a record must not be used for relocating after its element is gone.
QList<MissingFile *> FhMissingFiles::collect(HlvPanoramaProject &project)
{
    QList<MissingFile *> list;
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        collectInput(project, node, list);
        collectElementFiles(node, list);
    }
    const FhPanoramaNodeSPtr master = project.masterNode();
    // The master's own elements count just in a tour. Its outputs and the project sound are
    // checked below in either case.
    if (project.isTour() && master && !master->elements().isEmpty())
        collectElementFiles(master, list);
    if (!master)
        return list;
    // Two outputs that use the same missing skin give two records with the same path.
    for (HlvConfigPanoramaOutputHtmlCss *output : htmlOutputs(master)) {
        const QString skin = output->skinFile();
        if (!skin.isEmpty() && !existsAsSkin(project, skin, false))
            add(list, skin, SkinFile, master);
        const QString vrSkin = output->vrSkinFile();
        if (!vrSkin.isEmpty() && !existsAsSkin(project, vrSkin, true))
            add(list, vrSkin, VrSkinFile, master);
        for (const QString &asset : output->assets()) {
            const QString resolved = project.expandFilename(asset, true);
            if (existsOnDisk(resolved))
                continue;
            // The asset is not on disk, so nothing there tells a file from a folder and the name
            // has to: "data/logo.png" counts as a file, "data/images" as a folder.
            const bool hasDot = QFileInfo(resolved).fileName().contains(QLatin1Char('.'));
            add(list, asset, hasDot ? OutputAssetFile : OutputAssetFolder, master);
        }
    }
    // This test treats web addresses and text with a '$' as present, unlike the test used for
    // assets above.
    if (FhPanoramaElementPinnedMedia *sound = project.backgroundSoundElement()) {
        const QString name = sound->filename();
        if (!name.isEmpty() && !fileExistsForNode(name, master))
            add(list, name, ProjectBackgroundSound, master, sound);
    }
    return list;
}

const char *FhMissingFiles::kindName(int kind)
{
    // The kind is the index into this table, so a new kind needs its name at the matching
    // position. The strings are just marked for translation; the caller has to translate them in
    // the context "DialogRelocateFiles".
    static const char *const names[Count] = {
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Input Image"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Input Image Cube Face"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Video Panorama"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Video Panorama Alternative File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Background Sound"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Background Sound Alternative File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Patch File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Point Hotspot Media File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Point Hotspot Custom Image"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Sound File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Sound Alternative File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Image File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Image Alternative File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Video File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Video Alternative File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Video Preview File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Pinned Video Mask File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Floor Plan File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Skin File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "VR Skin File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Output Asset File"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Output Asset Folder"),
        QT_TRANSLATE_NOOP("DialogRelocateFiles", "Project Background Sound"),
    };
    // A kind outside the table gives an empty string, not a null pointer.
    return kind >= 0 && kind < Count ? names[kind] : "";
}

QString FhMissingFiles::skinText(HlvPanoramaProject &project, const QString &newPath)
{
    const QString absolute = project.expandFilename(newPath, true);
    // The length test below keeps very short bases such as "/" from matching nearly every path.
    // With the base "/work/tour", the path "/work/tour/skins/a.skin" becomes the project mark
    // followed by "/skins/a.skin", while a skin elsewhere keeps its absolute path.
    const QString base = project.basePath(true);
    // Only the leading folder becomes the placeholder: the same folder name
    // deeper in the path is part of the skin's own place.
    if (base.size() > 2 && absolute.startsWith(base))
        return QLatin1String(HlvProjectFile::projectFolderMark) + absolute.mid(base.size());
    return absolute;
}

// The result tells whether the record is dealt with: false keeps its row in the list. True does
// not prove a change, because a record whose element is not of the expected type also ends with
// true.
bool FhMissingFiles::relocate(FhPanoProjectController &controller, HlvPanoramaProject &project,
                              const MissingFile &record, const QString &newPath)
{
    const FhPanoramaNodeSPtr node = record.node;
    switch (record.kind) {
    case InputImage:
    case InputImageCubeFace: {
        auto *input = new FhPanoInput(node);
        if (record.kind == InputImage) {
            input->filename = newPath;
        } else {
            // The list can be shorter than the face number, so it is filled with empty names
            // first. With two names and index 4, writing straight away would run past the end.
            while (input->cubeFaceFilenames.size() < FhPanoInput::CubeFaceCount)
                input->cubeFaceFilenames.append(QString());
            input->cubeFaceFilenames[record.index] = newPath;
        }
        // The edit is made before loading is tried, so false at this point means that the new name
        // is set but its image did not load.
        controller.slotModifyInput(node, input, record.kind == InputImage ? PanoInputFilename : PanoInputCubeFaceFiles,
                                   QString());
        // The row stays until the image loads from its new place.
        return FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr()) == 0;
    }
    case VideoPanorama: {
        auto *input = new FhPanoInput(node);
        input->videoFile = newPath;
        controller.slotModifyInput(node, input, PanoInputVideoFile, QString());
        return true;
    }
    case VideoPanoramaAlternative: {
        auto *input = new FhPanoInput(node);
        // Filled up for the same reason as the cube faces: the slot of the record may lie past the
        // end of the stored list.
        while (input->altVideoFiles.size() < FhPanoInput::AltVideoCount)
            input->altVideoFiles.append(QString());
        input->altVideoFiles[record.index] = newPath;
        controller.slotModifyInput(node, input, PanoInputAltVideoFiles, QString());
        return true;
    }
    case PatchFile:
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(record.element)) {
            // The copy has to be taken before the setter runs, since the element itself is changed
            // and the copy is the sole record of its former state. It lives on the stack, so the
            // pointer to it is good just until this block ends.
            FhPanoramaElementPatch old(*patch);
            patch->setFilename(newPath);
            controller.slotModifyPanoramaElement(node, QString(), &old, patch, PatchImageFile);
        }
        return true;
    case PointHotspotMedia:
    case PointHotspotCustomImage:
        if (auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(record.element)) {
            FhPanoramaElementPointHotspot old(*hotspot);
            if (record.kind == PointHotspotMedia)
                hotspot->setUrl(newPath, nullptr);
            else
                hotspot->setCustomImage(newPath, nullptr);
            // The property code has to name the field that was set above, so both choices test the
            // same kind.
            controller.slotModifyPanoramaElement(node, QString(), &old, hotspot,
                                                 record.kind == PointHotspotMedia ? HotspotUrl : PointHotspotImageFile);
        }
        return true;
    case BackgroundSound:
    case PinnedSound:
    case PinnedImage:
    case PinnedVideo:
    case BackgroundSoundAlternative:
    case PinnedSoundAlternative:
    case PinnedImageAlternative:
    case PinnedVideoAlternative:
    case PinnedVideoPreview:
    case PinnedVideoMask:
        if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(record.element)) {
            FhPanoramaElementPinnedMedia old(*media);
            // Holds for the main file of a sound, image or video; the cases for alternatives,
            // preview and mask replace it together with their setter.
            int code = MediaFile;
            switch (record.kind) {
            case BackgroundSoundAlternative:
            case PinnedSoundAlternative:
            case PinnedImageAlternative:
            case PinnedVideoAlternative:
                // The index is the slot noted by collectElementFiles, so the other alternatives
                // stay as they are.
                media->setFilenameAt(record.index, newPath, nullptr);
                code = MediaFileListEntry;
                break;
            case PinnedVideoPreview:
                media->setPreviewFilename(newPath, nullptr);
                code = MediaPreviewImage;
                break;
            case PinnedVideoMask:
                media->setMaskFile(newPath);
                code = MediaMaskFile;
                break;
            default:
                media->setFilename(newPath, nullptr);
                break;
            }
            controller.slotModifyPanoramaElement(node, QString(), &old, media, PanoramaElementProperty(code));
        }
        return true;
    case FloorPlan: {
        HlvConfigPanorama *view = node ? node->config() : nullptr;
        // The floor plan is looked up in the node's configuration by its stored file name, not
        // through the element in the record.
        HlvConfigPanoramaFloorplanItem *item =
            view ? view->floorplans()->floorplanWithFileName(record.path) : nullptr;
        if (!item)
            return false; // nothing was changed: the row stays
        auto *map = new FhMap;
        // Just the file name is filled in; the property code in the call below says that this is
        // the field to take over.
        map->fileName = newPath;
        controller.mapEdits().slotModifyFloorplan(item, map, MapPropertyImageFile, QString());
        return true;
    }
    case SkinFile:
    case VrSkinFile: {
        const bool vr = record.kind == VrSkinFile;
        const QString text = skinText(project, newPath);
        // Each output that holds the old text is changed. With two such outputs the first record
        // fixes both, and the second one finds no match and changes nothing.
        for (HlvConfigPanoramaOutputHtmlCss *output : htmlOutputs(project.masterNode())) {
            if ((vr ? output->vrSkinFile() : output->skinFile()) != record.path)
                continue;
            // The controller gets the live output and the changed copy, which together show the
            // state before and after.
            HlvConfigPanoramaOutputHtmlCss *modified = modifiedCopy(output);
            if (vr)
                modified->setVrSkinFile(text);
            else
                modified->setSkinFile(text);
            controller.elementEdits().slotModifyOutput(output, modified, vr ? OutputVrSkinFile : OutputSkinFile,
                                                       QString());
        }
        return true;
    }
    case OutputAssetFile:
    case OutputAssetFolder:
        for (HlvConfigPanoramaOutputHtmlCss *output : htmlOutputs(project.masterNode())) {
            QStringList assets = output->assets();
            // Replaces the first match in each output. An asset listed twice has two records, so
            // the second call reaches the second entry.
            const qsizetype at = assets.indexOf(record.path);
            if (at < 0)
                continue;
            assets[at] = newPath;
            HlvConfigPanoramaOutputHtmlCss *modified = modifiedCopy(output);
            modified->setAssets(assets);
            controller.elementEdits().slotModifyOutput(output, modified, OutputAssets, QString());
        }
        return true;
    case ProjectBackgroundSound:
        if (auto *sound = qobject_cast<FhPanoramaElementPinnedMedia *>(record.element)) {
            // Here the copy carries the new name and the live sound is left alone, the reverse of
            // the element cases above.
            auto *modified = new FhPanoramaElementPinnedMedia(*sound);
            modified->setFilename(newPath, nullptr);
            controller.propertyEdits().slotModifyProjectBgSound(modified, QString(), MediaFile);
        }
        return true;
    // An unknown kind changes nothing and counts as dealt with.
    default:
        return true;
    }
}
