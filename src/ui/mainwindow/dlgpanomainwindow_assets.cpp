// Save with assets (a self-contained copy of the project with every file it
// refers to, the references in the copy rewritten) and quick share (the
// current node as one shareable equirectangular JPEG).

#include "dlgpanomainwindow.h"

#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhimagemetadata.h"
#include "fhnodeimagerenderer.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhprogresswidget.h"
#include "fhsyncfolder.h"
#include "fhsystem.h"
#include "fhtiledimage.h"
#include "fhtranslationsprocessor.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvpanorama.h"
#include "hlvpanoramaprojectfile.h"
#include "xfmremapparameters.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtMath>

namespace {

// Hidden entries count as content; a folder that does not exist counts as empty.
bool hasEntries(const QDir &dir)
{
    return dir.exists() && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

// Copies without replacing; an existing file of the name stays and counts.
bool copyKeeping(const QString &source, const QString &target)
{
    return QFileInfo::exists(target) || QFile::copy(source, target);
}

} // namespace

// Appends the number to the whole name, which suits folders: "translations" becomes
// "translations_1", then "translations_2". The test looks at the disk, so the name is free at the
// time of the call.
QString DlgPanoMainWindow::freeName(const QDir &folder, const QString &name)
{
    if (!folder.exists(name))
        return name;
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(name).arg(i);
        if (!folder.exists(candidate))
            return candidate;
    }
}

// ---- save with assets ------------------------------------------------------------------

void DlgPanoMainWindow::saveWithAssets()
{
    // The open project is turned into XML and loaded again as a second project. File names are
    // rewritten in that second one, so the open project keeps its own references.
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // Finishes an edit still in progress, so that its value is part of the XML made below.
    commitOpenEdit();
    QString fileName;
    QString folder;
    const QString base = QDir::cleanPath(QFileInfo(p->basePath(true)).absoluteFilePath());
    // Asks until the user cancels or picks a folder outside the project's own.
    for (;;) {
        fileName = controller->askSaveFileName(tr("Save Halvora project and assets"));
        if (fileName.isEmpty())
            return;
        folder = QFileInfo(fileName).absolutePath();
        bool inside = false;
        // Climbs from the chosen folder to the root and compares each step with the project
        // folder. For a project in /work/tour and a choice of /work/tour/copy, the second step
        // matches and the choice is refused.
        for (QDir dir(folder);;) {
            if (QDir::cleanPath(dir.absolutePath()) == base) {
                inside = true;
                break;
            }
            if (!dir.cdUp())
                break;
        }
        if (!inside)
            break;
        FhAsker::warning(tr("Warning"), tr("You cannot 'save with assets' to the same folder as your original project "
                                           "(or any of its subfolders).\nPlease choose a different folder."));
    }

    // The elements' current values have to be in the configuration before it is turned into text.
    p->writeElementsToConfig();
    const QString xml = p->projectToString();
    HlvPanoramaProjectSPtr copy(new HlvPanoramaProject);
    if (copy->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return;
    // Set before the assets are copied, so the copy has its new place when references are made
    // relative through it.
    copy->setFileName(fileName);
    if (!copyProjectAssets(copy, folder))
        return;
    // The copying changed file names on the elements; this carries them into the configuration,
    // without which the written file would keep the old ones.
    copy->writeElementsToConfig();
    // The result is kept until the list of failed files has been shown, so a failed write does not
    // hide that list.
    const int written = copy->writeProjectFile(fileName);
    // What could not be copied is said, so a copy that still points outside
    // its folder is no surprise.
    if (!assetCopyFailures.isEmpty()) {
        // Shows at most 20 names: 23 failures give 20 lines and a last one counting the 3 others.
        QStringList shown = assetCopyFailures.mid(0, 20);
        if (assetCopyFailures.size() > shown.size())
            shown << tr("... and %n more", nullptr, int(assetCopyFailures.size() - shown.size()));
        FhAsker::warning(tr("Warning"), tr("These files could not be copied; the copy still refers to them:\n%1")
                                            .arg(shown.join(QLatin1Char('\n'))));
    }
    if (written != 0) {
        FhAsker::critical(tr("Error"), tr("The project file '%1' could not be written.").arg(fileName));
        return;
    }
    if (FhAsker::question(tr("Open Project"),
                          tr("Project successfully saved. Do you want to open the newly created project now?"),
                          FhAsker::Buttons(FhAsker::Yes) | FhAsker::No) == FhAsker::Yes)
        openHlvrFile(fileName);
}

// Copies one referenced file and its translated variants into the destination and returns the path
// of the copy, or an empty string if the reference itself could not be copied. Callers then leave
// the stored name as it was. assetTargets remembers, for the whole run, which source each target
// came from.
QString DlgPanoMainWindow::copyAssetFile(const QString &destination, const QString &reference,
                                         FhTranslationsProcessor &po, QMap<QString, QString> *copiedFileNames)
{
    const HlvPanoramaProjectSPtr p = project();
    // Index 0 is the reference itself and later entries are its translations; the tests on i below
    // depend on that order.
    QStringList files{reference};
    for (const QString &language : po.languages()) {
        const QString translated = po.projectTranslations().value(language).value(reference);
        if (!translated.isEmpty())
            files << translated;
    }
    QString result;
    const QDir dir(destination);
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        if (file.isEmpty())
            continue;
        // Names are resolved against the open project, since the relative ones were written for
        // its folder and not for the copy's.
        const QString source = QFileInfo(p->expandFilename(file, true)).absoluteFilePath();
        if (!QFileInfo(source).isFile()) {
            // A missing reference is reported, but a translation that leads to no file is passed
            // over.
            if (i == 0)
                assetCopyFailures << file;
            continue;
        }
        // Two different files of one name must not share one copy: the
        // later gets a free name. A file left by an earlier run is replaced.
        QString name = QFileInfo(source).fileName();
        QString target = dir.absoluteFilePath(name);
        // With /a/pic.jpg already copied, /b/pic.jpg becomes pic_1.jpg and /c/pic.jpg becomes
        // pic_2.jpg.
        if (assetTargets.contains(target) && assetTargets.value(target) != source) {
            const QString stem = QFileInfo(name).completeBaseName();
            const QString suffix = QFileInfo(name).suffix();
            for (int n = 1;; ++n) {
                name = suffix.isEmpty() ? QStringLiteral("%1_%2").arg(stem).arg(n)
                                        : QStringLiteral("%1_%2.%3").arg(stem).arg(n).arg(suffix);
                target = dir.absoluteFilePath(name);
                // The search also stops at a name this same source already has, so a second
                // reference to /b/pic.jpg shares pic_1.jpg.
                if (!assetTargets.contains(target) || assetTargets.value(target) == source)
                    break;
            }
        }
        bool ok = true;
        // A target not yet recorded gives an empty string here, which differs from the source and
        // leads to a copy. A file copied earlier in this run is left as it is.
        if (assetTargets.value(target) != source) {
            // QFile::copy refuses to overwrite, so a leftover file has to go first.
            QFile::remove(target);
            ok = QFile::copy(source, target);
            if (ok)
                assetTargets.insert(target, source);
        }
        if (!ok) {
            assetCopyFailures << file;
            continue;
        }
        if (i == 0)
            result = target;
        // Records the name as the project wrote it against its new place, for example
        // "media/song.mp3". copyProjectAssets uses these pairs to rewrite the translation
        // catalogues.
        if (copiedFileNames)
            copiedFileNames->insert(file, dir.dirName() + QLatin1Char('/') + name);
    }
    return result;
}

// Works on a node of the copy: each file an element names is copied, and the element gets the new
// relative name if that succeeded. Patches, custom hotspot images and floor plans pass no map, so
// their names are not rewritten in the catalogues.
void DlgPanoMainWindow::copyNodeElementFiles(FhPanoramaNodeSPtr node, HlvPanoramaProject &copy,
                                             const QString &patches, const QString &media,
                                             FhTranslationsProcessor &po, QMap<QString, QString> &copiedFileNames)
{
    if (!node)
        return;
    auto rel = [&copy](const QString &path) { return copy.relativeFilename(path); };
    for (FhPanoramaElement *element : node->elements()) {
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
            const QString c = copyAssetFile(patches, patch->filename(), po, nullptr);
            if (!c.isEmpty())
                patch->setFilename(rel(c));
        } else if (auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
            const int type = hotspot->linkType();
            // Links of other types, and videos that are not of the file subtype, keep their url
            // because it is not treated as a file to copy.
            if (type == HotspotLinkImage || type == HotspotLinkPdf ||
                (type == HotspotLinkVideo && hotspot->linkSubtype() == HotspotLinkSubtypeVideoFile)) {
                const QString c = copyAssetFile(media, hotspot->url(), po, &copiedFileNames);
                if (!c.isEmpty())
                    hotspot->setUrl(rel(c), nullptr);
            }
            if (!hotspot->customImage().isEmpty()) {
                const QString c = copyAssetFile(media, hotspot->customImage(), po, nullptr);
                if (!c.isEmpty())
                    hotspot->setCustomImage(rel(c), nullptr);
            }
        } else if (auto *pinned = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
            if (!pinned->filename().isEmpty()) {
                const QString c = copyAssetFile(media, pinned->filename(), po, &copiedFileNames);
                if (!c.isEmpty())
                    pinned->setFilename(rel(c), nullptr);
            }
            if (!pinned->previewFilename().isEmpty()) {
                const QString c = copyAssetFile(media, pinned->previewFilename(), po, &copiedFileNames);
                if (!c.isEmpty())
                    pinned->setPreviewFilename(rel(c), nullptr);
            }
            if (!pinned->maskFile().isEmpty()) {
                const QString c = copyAssetFile(media, pinned->maskFile(), po, &copiedFileNames);
                if (!c.isEmpty())
                    pinned->setMaskFile(rel(c));
            }
            // Each of the three alternative slots is handled by itself; an empty slot stays empty
            // and the others keep their index.
            for (int i = 0; i < 3; ++i) {
                if (pinned->altFileName(i).isEmpty())
                    continue;
                const QString c = copyAssetFile(media, pinned->altFileName(i), po, &copiedFileNames);
                if (!c.isEmpty())
                    pinned->setFilenameAt(i, rel(c), nullptr);
            }
        } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(element)) {
            if (map->floorplanFilename().isEmpty())
                continue;
            const QString c = copyAssetFile(media, map->floorplanFilename(), po, nullptr);
            if (c.isEmpty())
                continue;
            map->setFloorplanFilename(rel(c));
            // The floor plan name is held by the map element and by the configuration's own item,
            // so both have to change together.
            if (HlvConfigPanoramaFloorplanItem *item = copy.floorplanById(map->id()))
                item->setFloorplanFileName(rel(c));
        }
    }
}

// Takes along the catalogues beside a skin: for blue.v2.skin that is the folder
// blue.v2_translations. Catalogues already in the target stay as they are.
void DlgPanoMainWindow::copySkinTranslations(const QString &target, const QString &skin)
{
    const QFileInfo info(skin);
    const QString name = info.completeBaseName() + QStringLiteral("_translations");
    const QDir source(info.absoluteDir().absoluteFilePath(name));
    if (!hasEntries(source))
        return;
    QDir out(target);
    out.mkpath(name);
    for (const QString &file : source.entryList({QStringLiteral("*.po"), QStringLiteral("*.pot")}, QDir::Files))
        copyKeeping(source.absoluteFilePath(file), out.absoluteFilePath(name + QLatin1Char('/') + file));
}

// Fills the target folder and points the copy's references at it: first the nodes, then the master
// node and background sound, the project's translations, and last the skins and extra assets of
// the HTML outputs. It returns false if a subfolder cannot be made; single files that fail are
// collected in assetCopyFailures and do not stop the run.
bool DlgPanoMainWindow::copyProjectAssets(HlvPanoramaProjectSPtr copy, const QString &target)
{
    const HlvPanoramaProjectSPtr open = project();
    assetCopyFailures.clear();
    // Entries from an earlier run would make copyAssetFile believe a file was already copied and
    // skip it.
    assetTargets.clear();
    QDir dir(target);
    for (const char *sub : {"panoramas", "patches", "media", "assets"}) {
        if (!dir.exists(QLatin1String(sub)) && !dir.mkpath(QLatin1String(sub))) {
            FhAsker::warning(tr("Warning"), tr("Error creating subfolders inside the target folder!"));
            return false;
        }
    }
    const QString panoramas = dir.absoluteFilePath(QStringLiteral("panoramas"));
    const QString patches = dir.absoluteFilePath(QStringLiteral("patches"));
    const QString media = dir.absoluteFilePath(QStringLiteral("media"));
    const QString assets = dir.absoluteFilePath(QStringLiteral("assets"));
    FhTranslationsProcessor po(open);
    // Loaded before the first file, since copyAssetFile looks up the translated variants of each
    // reference here.
    po.loadTranslations(nullptr);
    QMap<QString, QString> copiedFileNames;
    auto rel = [&copy](const QString &path) { return copy->relativeFilename(path); };

    for (const FhPanoramaNodeSPtr &node : copy->nodeList()) {
        HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        if (input) {
            // Kept in its old form because the face lookup below still needs the name as the open
            // project knows it, after the input has been given the new one.
            const QString stored = input->getString("filename", QString());
            if (!stored.isEmpty()) {
                const QString c = copyAssetFile(panoramas, stored, po, nullptr);
                if (!c.isEmpty())
                    input->setString("filename", rel(c));
            }
            // The open project's node of the same id supplies the panorama type and resolves the
            // old name; without a panorama the type counts as 0.
            const FhPanoramaNodeSPtr original = open->nodeById(node->nodeId());
            const int type = original && original->panorama() ? original->panorama()->panoramaType() : 0;
            if (original && input->inputType() == 1 && (type == 2 || type == 0) && !stored.isEmpty()) {
                // Here one stored name leads to six face files. They are copied beside it and the
                // returned paths are dropped, as the configuration holds no separate reference for
                // them. A face that is also the stored file is not copied twice.
                const QStringList faces =
                    original->cubeFaceFilenames(original->expandFilename(stored, true), true);
                if (faces.size() >= 6)
                    for (int f = 0; f < 6; ++f)
                        copyAssetFile(panoramas, faces.at(f), po, nullptr);
            }
            // These faces are named one by one in the input, so each gets its own new reference.
            for (int f = 0; f < 6; ++f) {
                const QString face = input->cubeFaceFileName(f);
                if (face.isEmpty())
                    continue;
                const QString c = copyAssetFile(panoramas, face, po, nullptr);
                if (!c.isEmpty())
                    input->setCubeFaceFileName(f, rel(c));
            }
            if (!input->videoFile().isEmpty()) {
                const QString c = copyAssetFile(panoramas, input->videoFile(), po, nullptr);
                if (!c.isEmpty())
                    input->setVideoFile(rel(c));
            }
            for (int i = 0; i < int(input->altVideos().size()); ++i) {
                if (input->altVideoFileName(i).isEmpty())
                    continue;
                const QString c = copyAssetFile(panoramas, input->altVideoFileName(i), po, nullptr);
                if (!c.isEmpty())
                    input->setAltVideoFileName(i, rel(c));
            }
        }
        copyNodeElementFiles(node, *copy, patches, media, po, copiedFileNames);
    }
    // In a tour the master node's elements are gone through separately; its input is not touched
    // here.
    if (copy->isTour())
        copyNodeElementFiles(copy->masterNode(), *copy, patches, media, po, copiedFileNames);

    // Its names do go into the map, so catalogue entries for the sound are rewritten like those of
    // other media.
    if (FhPanoramaElementPinnedMedia *sound = copy->backgroundSoundElement()) {
        // The project's own background sound keeps an absolute name.
        const QString c = copyAssetFile(media, sound->filename(), po, &copiedFileNames);
        if (!c.isEmpty())
            sound->setFilename(c, nullptr);
        for (int i = 0; i < 3; ++i) {
            if (sound->altFileName(i).isEmpty())
                continue;
            const QString a = copyAssetFile(media, sound->altFileName(i), po, &copiedFileNames);
            if (!a.isEmpty())
                sound->setFilenameAt(i, a, nullptr);
        }
    }

    const FhPanoramaNodeSPtr openMaster = open->masterNode();
    HlvConfigPanoramaProjectSettings *openSettings =
        openMaster && openMaster->config() ? openMaster->config()->projectSettings() : nullptr;
    // Without project settings the folder name falls back to "translations"; either way it is
    // resolved against the open project.
    const QString translations =
        QFileInfo(open->expandFilename(openSettings ? openSettings->translationsPath() : QStringLiteral("translations"),
                                       true))
            .absoluteFilePath();
    if (QDir source(translations); hasEntries(source)) {
        // The catalogues are rewritten below, so they get a folder of their own. If the target
        // already has "translations", this run uses "translations_1".
        const QString name = freeName(dir, source.dirName());
        dir.mkpath(name);
        const QDir out(dir.absoluteFilePath(name));
        for (const QString &file :
             source.entryList({QStringLiteral("*.po"), QStringLiteral("*.pot")}, QDir::Files)) {
            const QString copied = out.absoluteFilePath(file);
            copyKeeping(source.absoluteFilePath(file), copied);
            QFile catalogue(copied);
            if (!catalogue.open(QIODevice::ReadOnly))
                continue;
            // The text is read completely and the file closed before it is opened again for
            // writing, which empties it.
            QString text = QString::fromUtf8(catalogue.readAll());
            catalogue.close();
            const bool po = QFileInfo(file).suffix() == QLatin1String("po");
            for (auto it = copiedFileNames.constBegin(); it != copiedFileNames.constEnd(); ++it) {
                // The leading space and both quotes make the match cover a whole entry: msgid
                // "song.mp3" becomes msgid "media/song.mp3", while msgid "my song.mp3" stays. The
                // msgid has to follow the reference, because translations are looked up by it.
                const QString pattern = QStringLiteral(" \"%1\"");
                text.replace(QStringLiteral("msgid") + pattern.arg(it.key()),
                             QStringLiteral("msgid") + pattern.arg(it.value()));
                // This flag hides the translations processor of the same name inside the loop.
                // Templates (.pot) have their msgid changed but not their msgstr.
                if (po)
                    text.replace(QStringLiteral("msgstr") + pattern.arg(it.key()),
                                 QStringLiteral("msgstr") + pattern.arg(it.value()));
            }
            if (catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate))
                catalogue.write(text.toUtf8());
        }
        const FhPanoramaNodeSPtr master = copy->masterNode();
        // Reached when there were catalogues to copy; otherwise the copy keeps the path it was
        // loaded with.
        if (master && master->config() && master->config()->projectSettings())
            master->config()->projectSettings()->setTranslationsPath(rel(out.absolutePath()));
    }

    const FhPanoramaNodeSPtr master = copy->masterNode();
    if (master && master->config() && master->config()->output()) {
        for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items()) {
            auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
            if (!html)
                continue;
            // The normal skin and the VR skin take the same steps, differing in which pair of
            // getter and setter is used.
            for (const bool vr : {false, true}) {
                const QString stored = vr ? html->vrSkinFile() : html->skinFile();
                if (stored.isEmpty())
                    continue;
                QString skin = stored;
                // Changes the name in place to the skin's actual path, using the open project; the
                // stored form is kept for the failure list.
                resolveSkinFilename(open.data(), skin, vr);
                if (!QFileInfo(skin).isFile()) {
                    assetCopyFailures << stored;
                    continue;
                }
                const QString name = QFileInfo(skin).fileName();
                if (copyKeeping(skin, dir.absoluteFilePath(name))) {
                    // The skin goes straight into the target folder and not into a subfolder, so
                    // the reference is "$d/" and the bare file name.
                    const QString value = QStringLiteral("$d/") + name;
                    vr ? html->setVrSkinFile(value) : html->setSkinFile(value);
                } else {
                    assetCopyFailures << stored;
                }
                copySkinTranslations(target, skin);
            }
            QStringList list = html->assets();
            // The loop runs over an unchanged copy while the list itself is being edited.
            const QStringList entries = list;
            for (const QString &entry : entries) {
                const QFileInfo source(open->expandFilename(entry, true));
                if (!source.exists()) {
                    assetCopyFailures << entry;
                    continue;
                }
                const QString destination = QDir(assets).absoluteFilePath(source.fileName());
                // An entry may be a whole folder. It is created under assets first and then filled
                // by syncFolder; a plain file is copied unless one of that name is already there.
                if (source.isDir()) {
                    QDir(assets).mkpath(source.fileName());
                    syncFolder(QDir(source.absoluteFilePath()), QDir(destination));
                } else if (!copyKeeping(source.absoluteFilePath(), destination)) {
                    assetCopyFailures << entry;
                    continue;
                }
                // Looks for the entry by its old text. If "a.js" is listed twice, the first pass
                // replaces the first one and the second pass finds the other.
                const int at = int(list.indexOf(entry));
                if (at >= 0)
                    list[at] = rel(destination);
            }
            html->setAssets(list);
        }
    }
    return true;
}

// ---- quick share ------------------------------------------------------------------------

QString DlgPanoMainWindow::quickShareProposal(const QString &base)
{
    // Tries hall_share.jpg, then hall_share_1.jpg and so on. The count ends at _999, and that name
    // is returned without a further test.
    QString proposal = base + QStringLiteral(".jpg");
    for (int i = 1; QFileInfo::exists(proposal) && i < 1000; ++i)
        proposal = base + QStringLiteral("_%1.jpg").arg(i);
    return proposal;
}

// Gives the width of the full 360 degree image; the caller takes half of it as the height. A cube
// face 1000 wide gives 3140 with pi and 4000 without. A cylinder 3000 wide covering 180 degrees
// gives 6000, and one without a field of view gives 0, which means no image. Other types are
// rounded down to an even width, 5001 to 5000.
int DlgPanoMainWindow::quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi)
{
    if (panoramaType == HlvPanorama::TypeCubeFaces)
        return 2 * int(std::floor(imageWidth * (usePi ? M_PI : 4.0) * 0.5));
    if (panoramaType == HlvPanorama::TypeCylindrical)
        return hfov > 0 ? int(std::floor(360.0 / hfov * imageWidth)) : 0;
    return 2 * int(std::floor(imageWidth * 0.5));
}

void DlgPanoMainWindow::openQuickShare()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    // There has to be a current node with a loaded image, since the picture is made from the
    // panorama in memory.
    if (!node || node->isImageNull() || !node->panorama())
        return;
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QSettings settings;
    // The proposed folder is the project's own, then the last one used, then the user's documents.
    QString folder = p->fileName().isEmpty() ? QString() : QFileInfo(p->fileName()).absolutePath();
    if (folder.isEmpty())
        folder = settings.value(QStringLiteral("general/lastpath")).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    folder = QDir::fromNativeSeparators(folder);
    // The file name is simply appended below, so the folder must end in a slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // baseName stops at the first dot: hall.v2.tif leads to hall_share.
    const QString base =
        folder + QFileInfo(node->inputFilename(false)).baseName() + QStringLiteral("_share");

    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Quick Share");
    request.startPath = quickShareProposal(base);
    request.filter = tr("Image File (*.jpg)");
    request.nativeDialog = nativeFileDialogs();
    const QString fileName = askFileName(request);
    if (fileName.isEmpty())
        return;

    FhTiledImageSPtr image(new FhTiledImage);
    auto *dialog = new FhProgressDialog(this);
    dialog->show();
    FhProgressSPtr sink = dialog->progress();
    if (sink) {
        sink->setLabel(tr("Transformation"));
        sink->start();
    }
    const FhImageSPtr source = panorama->image();
    const int type = panorama->panoramaType();
    // A missing source image counts as width 0, which makes n 0 and skips the rendering.
    const int n = quickShareWidth(type, source ? source->width() : 0, panorama->cylinderHfov,
                                  settings.value(QStringLiteral("general/usepiconvert"), true).toBool());
    bool written = false;
    if (n > 0 && source) {
        // Twice as wide as high, the shape of a full equirectangular image, with the channel depth
        // of the source.
        image->create(n, n / 2, source->bytesPerChannel(), FhColorF(0, 0, 0, 1));
        XfmRemapParameters parameters(1);
        parameters.fov = 360.0f;
        HlvConfigPanorama *config = node->config();
        HlvConfigPanoramaInput *input = config ? config->input() : nullptr;
        HlvConfigPanoramaViewingparameter *view = config ? config->viewingparameter() : nullptr;
        // The middle of the shared picture is the start of the node's pan, and the input's
        // levelling is applied as tilt and roll. Each value falls back to 0 when its part of the
        // configuration is missing.
        parameters.pan = view && view->pan() ? float(view->pan()->start()) : 0.0f;
        parameters.tilt = input ? float(input->levelPitch()) : 0.0f;
        parameters.roll = input ? float(input->levelRoll()) : 0.0f;
        parameters.destinations[0] = image;
        panorama->remapPanorama(sink, parameters);
        qDebug() << "Save file: " << fileName;
        // Converts colours if the setting is on and the image has a profile whose description does
        // not begin with sRGB; an image without a profile keeps its values.
        if (settings.value(QStringLiteral("output/convertsrgb"), true).toBool() && !image->iccProfile().isEmpty() &&
            !image->iccProfileDescription().startsWith(QLatin1String("sRGB")))
            image->colorTransform(QByteArray());
        image->copyMetadataFrom(source);
        // Comes after the source's metadata has been copied, so what the node sets is not
        // overwritten by it.
        FhNodeImageRenderer::applyImageMetadata(*node, image);
        FhImageSPtr result = FhNodeImageRenderer::cropToViewLimits(*node, image, parameters, true, sink);
        // When the crop returns nothing, the full image is saved.
        if (!result)
            result = image;
        if (result->metadata()) {
            // The levelling is already in the pixels through tilt and roll; leaving the angles in
            // the metadata would let a viewer apply them a second time.
            result->metadata()->pitch = 0;
            result->metadata()->roll = 0;
        }
        result->writerOptions().insert("quality", 85);
        written = result->save(fileName, sink);
    }
    dialog->close();
    // Deletion waits for the event loop, so the dialog still exists while the rest of this
    // function runs.
    dialog->deleteLater();
    // Only a file that was written is shown; a failed write is said.
    if (written && QFileInfo::exists(fileName))
        showInExplorer(fileName);
    else if (n > 0)
        FhAsker::warning(tr("Quick Share"), tr("The image '%1' could not be written.").arg(fileName));
}
