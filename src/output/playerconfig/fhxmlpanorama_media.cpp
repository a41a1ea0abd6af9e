// The "media" element of a node (sounds, pinned media, lens flares, skin
// sounds), media file references and the video of a video panorama.
#include "fhxmlpanorama.h"

#include "fhenumtables.h"
#include "fhxmltexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramasounditemvideorect.h"
#include "javascriptskin.h"
#include "skin.h"
#include "skinelement.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"
#include "skinsound.h"

#include <QFileInfo>

namespace {

// Fixed notation with three decimals and always a point, whatever the user's locale: 1.5 becomes
// "1.500" and 0.0004 becomes "0.000".
QString f3(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

// Sets the attribute either to the reference as it stands or to the name of a copy in the media
// folder. The attribute's name is a parameter because the poster and the source files share this
// method.
void FhXmlPanorama::writeMediaFileReference(HlvConfigPanoramaSoundItem *mediaItem, const QString &fileReference,
                                            const QString &urlSafeName, QDomElement element, const QString &attribute)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The file stays where it is only if the item is external and its copy option is off. A null
    // item always means a copy.
    const bool copy = !mediaItem || mediaItem->copyfile() || !mediaItem->external();
    if (!copy) {
        element.setAttribute(attribute, fileReference);
        return;
    }
    const QString source = project->expandFilename(fileReference, false);
    // One target name serves the copy, the attribute and localizeFileReference(), so the XML names
    // the file that was written.
    const QString target = ownOutputName(QLatin1String(FhXmlTexts::mediaFolder), source, urlSafeName);
    copyOutputFile(source, target, true);
    element.setAttribute(attribute, target);
    localizeFileReference(fileReference, target, QLatin1String(FhXmlTexts::mediaFolder));
}

// Builds one element for a sound, video, image or web element and appends it to media. It also
// sets the two flags that record that a background and a sound were written.
void FhXmlPanorama::writeMediaItem(FhPanoramaNodeSPtr node, QDomElement media, HlvConfigPanoramaSoundItem *item)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const int type = item->itemType();
    // The item type is the position in this table, so its order must match the enum's values. A
    // type outside 0 to 4 falls back to the last entry, "sound".
    static const char *const names[] = {"sound", "video", "image", "webelement", "sound"};
    QDomElement e = m_document.createElement(QLatin1String(names[type >= 0 && type <= 4 ? type : 4]));
    // The two groups overlap: a video is in both and gets both sets of attributes, audio gets only
    // the sound set, and images and web elements get only the placement set.
    const bool sound = type == SoundItemAudio || type == SoundItemVideo || type == SoundItemUnknown;
    const bool placed = type == SoundItemVideo || type == SoundItemImage || type == SoundItemWebElement;
    e.setAttribute(QStringLiteral("id"), item->id());
    e.setAttribute(QStringLiteral("pan"), f3(item->position() ? item->position()->pan() : 0.0));
    e.setAttribute(QStringLiteral("tilt"), f3(item->position() ? item->position()->tilt() : 0.0));
    if (sound) {
        e.setAttribute(QStringLiteral("level"), f3(item->level()));
        e.setAttribute(QStringLiteral("mode"), item->mode());
        e.setAttribute(QStringLiteral("nodechangekeep"), item->nodeChangeKeep() == 1 ? 1 : 0);
        e.setAttribute(QStringLiteral("loop"), item->loop());
        e.setAttribute(QStringLiteral("pansize"), f3(item->panSize()));
        e.setAttribute(QStringLiteral("tiltsize"), f3(item->tiltSize()));
        e.setAttribute(QStringLiteral("field"), f3(item->fieldSize()));
        e.setAttribute(QStringLiteral("ambientlevel"), f3(item->ambientLevel()));
        e.setAttribute(QStringLiteral("startmutedmobile"), item->startMutedMobile() ? 1 : 0);
    }
    if (placed) {
        // The rectangle may be null; the attributes are still written, with zeros and a neutral
        // stretch.
        HlvConfigPanoramaSoundItemVideoRect *rect = item->videoRect();
        e.setAttribute(QStringLiteral("rotx"), f3(rect ? rect->rotX() : 0.0));
        e.setAttribute(QStringLiteral("roty"), f3(rect ? rect->rotY() : 0.0));
        e.setAttribute(QStringLiteral("rotz"), f3(rect ? rect->rotZ() : 0.0));
        // Stored as a percentage, written as a factor: 80 becomes "0.800", and an item without a
        // rectangle gets "1.000".
        e.setAttribute(QStringLiteral("stretch"), f3((rect ? rect->stretch() : 100.0) / 100.0));
        e.setAttribute(QStringLiteral("fov"), f3(rect ? rect->fov() : 0.0));
        e.setAttribute(QStringLiteral("width"), rect ? rect->dimX() : 0);
        e.setAttribute(QStringLiteral("height"), rect ? rect->dimY() : 0);
        e.setAttribute(QStringLiteral("clickmode"), item->clickMode());
        e.setAttribute(QStringLiteral("popbackmode"), item->popBackMode());
        e.setAttribute(QStringLiteral("hidepinned"), item->hidePinned() ? 1 : 0);
        e.setAttribute(QStringLiteral("handcursor"), item->handCursor() ? 1 : 0);
    }
    if (type == SoundItemVideo && !item->previewfile().isEmpty())
        writeMediaFileReference(item, item->previewfile(), item->urlSafePreviewfile(), e, QStringLiteral("poster"));
    if (type == SoundItemVideo && !item->maskFile().isEmpty()) {
        // The same rule as in writeMediaFileReference(): only an external item with copying off
        // keeps its own mask path.
        if (item->copyfile() || !item->external()) {
            const QString source = project->expandFilename(item->maskFile(), true);
            const QString target = ownOutputName(QLatin1String(FhXmlTexts::mediaFolder), source);
            copyOutputFile(source, target, true);
            e.setAttribute(QStringLiteral("maskimage"), target);
        } else {
            e.setAttribute(QStringLiteral("maskimage"), item->maskFile());
        }
    }
    if (type == SoundItemWebElement)
        e.setAttribute(QStringLiteral("code"), item->webContent());

    // Adds one source child for a file. The name "#" stands for no file: the element is still
    // appended, but without an address. Everything is captured by reference, which holds because
    // the lambda is called only inside this method.
    auto addSource = [&](const QString &file, const QString &urlSafe) {
        QDomElement source = m_document.createElement(QStringLiteral("source"));
        if (file != QLatin1String("#")) {
            // External items and web output use the reference path, which decides between linking
            // and copying. In the remaining case copyMediaFile() handles the file, with the name
            // expanded by the node rather than the project.
            if (item->external() || m_webOutput)
                writeMediaFileReference(item, file, urlSafe, source, QStringLiteral("url"));
            else
                copyMediaFile(source, item->id(), node->expandFilename(file, false), node, item);
        }
        e.appendChild(source);
    };
    // The main file comes first, then the alternatives in their order. Without a main file the
    // alternatives are not written either.
    if (!item->filename().isEmpty()) {
        addSource(item->filename(), item->urlSafefilename());
        for (int i = 0; i < item->altFiles().size(); ++i)
            addSource(item->altFileName(i), item->urlSafeAltFileName(i));
    }
    // Tells writeNodeMediaPass() that this pass has its own background sound, so the tour's is
    // left out. Only audio with the background id counts, not a video or an ordinary sound.
    if (type == SoundItemAudio && item->id() == HlvConfigPanoramaSoundItem::BackgroundSoundId
        && !item->filename().isEmpty())
        m_ownBackground = true;
    // Set for audio, video and unknown items, not for images or web elements. The code here never
    // clears it, so one sound is enough for it to stay set.
    if (sound)
        m_mediaWritten = true;
    media.appendChild(e);
}

// Writes the media that belong to owner into the element of node. The two differ when the master
// node's media are added to another node; files are then looked up through the owner but copied
// for the node.
void FhXmlPanorama::writeNodeMediaPass(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr owner, QDomElement media, bool ownPass)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaSound *sounds = owner->config() ? owner->config()->sounds() : nullptr;
    // An owner without a sound list ends the pass here, so it adds no tour sound either.
    if (!sounds)
        return;
    // Reset for each pass, so a background sound from the master's pass does not hold back the
    // tour sound in the node's own pass.
    m_ownBackground = false;
    // A background file set directly on the sound list is written under the fixed id "_background"
    // and counts as the pass's own background.
    if (!sounds->backgroundFile().isEmpty()) {
        QDomElement e = m_document.createElement(QStringLiteral("sound"));
        e.setAttribute(QStringLiteral("mode"), 1);
        e.setAttribute(QStringLiteral("id"), QStringLiteral("_background"));
        e.setAttribute(QStringLiteral("level"), f3(sounds->backgroundLevel()));
        if (sounds->backgroundExternal())
            e.setAttribute(QStringLiteral("url"), sounds->backgroundFile());
        else
            copyMediaFile(e, QStringLiteral("_background"), owner->expandFilename(sounds->backgroundFile(), true), node, nullptr);
        media.appendChild(e);
        m_mediaWritten = true;
        m_ownBackground = true;
    }
    for (HlvConfigPanoramaSoundItem *item : sounds->soundItems()) {
        // Items without a file are skipped, except web elements, whose content is carried in the
        // code attribute.
        if (!item->filename().isEmpty() || item->itemType() == SoundItemWebElement)
            writeMediaItem(node, media, item);
    }
    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    HlvConfigPanoramaSoundItem *tourSound = settings ? settings->existingBackgroundSound() : nullptr;
    // Has to follow the loop, since only then is it known whether the pass has its own background.
    // In a tour output the master's pass skips the tour sound and leaves it to the node's own
    // pass; in other outputs both passes may write it.
    if (tourSound && !m_ownBackground && (ownPass || !isTourOutput(project)))
        writeMediaItem(node, media, tourSound);
    // Lens flares are written without touching the flag that marks written sounds.
    for (HlvConfigPanoramaLensflareItem *flare : sounds->lensflares()) {
        QDomElement e = m_document.createElement(QStringLiteral("lensflare"));
        e.setAttribute(QStringLiteral("id"), flare->id());
        e.setAttribute(QStringLiteral("pan"), f3(flare->position() ? flare->position()->pan() : 0.0));
        e.setAttribute(QStringLiteral("tilt"), f3(flare->position() ? flare->position()->tilt() : 0.0));
        e.setAttribute(QStringLiteral("blinding"), f3(flare->blinding()));
        e.setAttribute(QStringLiteral("alpha"), f3(flare->alpha()));
        e.setAttribute(QStringLiteral("type"), flare->lensflareType());
        e.setAttribute(QStringLiteral("color"), colorText(flare->color()));
        media.appendChild(e);
    }
}

// Copies the files that the skin's video and PDF elements use; no XML is written. The walk starts
// at the root's children, so the root itself is not looked at.
void FhXmlPanorama::copySkinElementFiles(Skin *skin)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !skin->root)
        return;
    // The same folder the skin's element code is generated with.
    const QString prefix = skinPrefixes.value(skin);
    const QString folder = JavaScriptSkin::mediaFolderForPrefix(prefix);
    // The VR skin shows the poster of a YouTube or Vimeo video in its place.
    const bool posterStandsIn = prefix == QLatin1String("vr");
    auto copy = [&](const QString &file) {
        if (file.isEmpty())
            return;
        // The project's placeholders first, as the element code is the same
        // for every node: the file is the expanded name. A name still holding
        // a placeholder the player fills in (a hotspot's or clone's "$hu")
        // names no file here to copy and is not missing.
        const QString source = project->expandFilename(file, true);
        // A "$" alone does not rule a file out: if a file with that exact name exists on disk, it
        // is copied.
        if (source.isEmpty() || (source.contains(QLatin1Char('$')) && !QFileInfo::exists(source)))
            return;
        // Only the last part of the path is kept, so "clips/intro.mp4" ends up as "intro.mp4"
        // directly in the skin's media folder.
        copyOutputFile(source, folder + QLatin1Char('/') + QFileInfo(source).fileName(), true);
    };
    // Breadth first below the root: children after their parent, in child order.
    QList<SkinElementSPtr> queue = skin->root->children;
    // The list grows while it is walked, so the size is read again on each turn and elements are
    // reached by index; iterators would not survive the appending.
    for (int i = 0; i < queue.size(); ++i) {
        SkinElement *element = queue.at(i).data();
        if (auto *video = dynamic_cast<SkinElementVideo *>(element)) {
            // Type 0 copies both the video and its poster. Types 2 and 3 copy the poster only, and
            // only for the skin with the "vr" prefix; any other type copies nothing.
            if (video->videoType == 0) {
                copy(video->fileOrUrl);
                copy(video->posterFile);
            } else if (posterStandsIn && (video->videoType == 2 || video->videoType == 3)) {
                copy(video->posterFile);
            }
        } else if (auto *pdf = dynamic_cast<SkinElementPdf *>(element)) {
            copy(pdf->pdfFile);
        }
        queue += element->children;
    }
}

// Gathers the node's media in a fixed order: the master's, the node's own, then the sounds of each
// skin. The media element is appended even if it stays empty; a null element comes back only when
// the project is gone.
QDomElement FhXmlPanorama::writeMedia(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QDomElement();
    QDomElement media = m_document.createElement(QStringLiteral("media"));
    panorama.appendChild(media);
    FhPanoramaNodeSPtr master = project->masterNode();
    // For the master node itself this pass is skipped, otherwise its media would be written twice.
    if (master && master != node)
        writeNodeMediaPass(node, master, media, false);
    writeNodeMediaPass(node, node, media, true);
    for (const QSharedPointer<Skin> &skin : skinDocuments) {
        if (!skin)
            continue;
        for (SkinSound *sound : skin->sounds) {
            QDomElement e = m_document.createElement(QStringLiteral("sound"));
            e.setAttribute(QStringLiteral("id"), sound->id);
            e.setAttribute(QStringLiteral("level"), f3(sound->level));
            e.setAttribute(QStringLiteral("mode"), 7);
            e.setAttribute(QStringLiteral("keep"), 1);
            e.setAttribute(QStringLiteral("loop"), sound->loop);
            media.appendChild(e);
            // The element is already in the tree, but as a shared handle it can still be filled
            // here.
            writeSkinSound(e, sound);
            m_mediaWritten = true;
        }
        // Runs for each skin, with or without sounds, because its elements may need files of their
        // own.
        copySkinElementFiles(skin.data());
    }
    return media;
}

// Adds one source child to the video element, linking a web address and copying a local file into
// the video folder.
void FhXmlPanorama::writeVideoSource(const QString &source, const QString &urlSafeName, QDomElement video)
{
    QDomElement e = m_document.createElement(QStringLiteral("source"));
    video.appendChild(e);
    // Anything containing "://" is taken as an address and written unchanged, with no copy.
    if (source.contains(QLatin1String("://"))) {
        e.setAttribute(QStringLiteral("url"), source);
        return;
    }
    const QString fileName = QFileInfo(source).fileName();
    // An empty path, or one ending in a slash, has no file name. The source element is already
    // appended by then and stays without a url.
    if (fileName.isEmpty())
        return;
    const QString target = ownOutputName(QLatin1String(FhXmlTexts::videoFolder), source, urlSafeName);
    copyOutputFile(source, target, true);
    e.setAttribute(QStringLiteral("url"), target);
}

// Without a config, an input or a main video file nothing is added, so alternatives alone do not
// produce a video element.
void FhXmlPanorama::writeVideoPanorama(FhPanoramaNodeSPtr node, QDomElement parent, bool withAlternatives)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node->config() || !node->config()->input())
        return;
    HlvConfigPanoramaInput *input = node->config()->input();
    if (input->videoFile().isEmpty())
        return;
    QDomElement video = m_document.createElement(QStringLiteral("video"));
    parent.appendChild(video);
    // Every type other than equirectangular is written as "3x2", and only that format carries a
    // bleed.
    if (input->videoType() == ProjectionEqui) {
        video.setAttribute(QStringLiteral("format"), QStringLiteral("equirectangular"));
    } else {
        video.setAttribute(QStringLiteral("format"), QStringLiteral("3x2"));
        video.setAttribute(QStringLiteral("bleed"), QStringLiteral("4"));
    }
    // Looping is the fallback: an empty or unknown action leaves "loop" in place. For "opennode"
    // the attribute holds the id of the next node instead of a keyword.
    const QString action = input->getString("videoendaction");
    QString endAction = QStringLiteral("loop");
    if (action == QLatin1String("stop"))
        endAction = QStringLiteral("stop");
    else if (action == QLatin1String("exit"))
        endAction = QStringLiteral("exit");
    else if (action == QLatin1String("opennode"))
        endAction = input->nextNodeId();
    video.setAttribute(QStringLiteral("endaction"), endAction);
    video.setAttribute(QStringLiteral("targetview"), input->targetView());
    video.setAttribute(QStringLiteral("startonload"), input->startOnLoad() ? 1 : 0);
    video.setAttribute(QStringLiteral("startmutedmobile"), input->startMutedMobile() ? 1 : 0);
    video.setAttribute(QStringLiteral("level"), input->videoLevel());
    // The main video goes first, so it is the first source child; the alternatives follow in their
    // order only when the caller asks for them.
    writeVideoSource(project->expandFilename(input->videoFile(), true), input->urlSafeVideoFile(), video);
    if (!withAlternatives)
        return;
    for (int i = 0; i < input->altVideos().size(); ++i)
        writeVideoSource(project->expandFilename(input->altVideoFileName(i), true), input->urlSafeAltVideoFileName(i), video);
}
