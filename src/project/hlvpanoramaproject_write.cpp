// Writing project files: write-back of the runtime elements, relocation of
// file names to the new project folder, the tour conversion, node creation
// and the project's file-name queries.

#include "fhasker.h"
#include "fhbuildinfo.h"
#include "fhinputfile.h"
#include "fhrunfailure.h"
#include "fhsavefile.h"
#include "fhsettingkeys.h"
#include "fhsystem.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhxmlwriting.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigviewlist.h"
#include "hlvpanoramaproject.h"

#include "hlvpanoramaprojectfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {
// Steps that put relocated names back, for a save that fails.
using UndoLog = QList<std::function<void()>>;

// Names with a placeholder or a URL in their folder part are left alone.
QString convertName(HlvPanoramaProject *project, const QString &name, bool absolute)
{
    // Only the folder part decides, so "img/$n.jpg" is still converted while "$dir/a.jpg" comes
    // back unchanged. A bare file name has the folder "." and is converted too.
    const QString folder = QFileInfo(name).path();
    if (folder.contains(QLatin1Char('$')) || folder.contains(QLatin1String("://")))
        return name;
    return absolute ? project->absoluteFilename(name, true) : project->relativeFilename(name);
}

// Converts one stored name through getter and setter, recording the old value.
void relocate(HlvPanoramaProject *project, bool absolute, UndoLog *undo, const QString &name,
              const std::function<void(const QString &)> &set)
{
    // An empty name means nothing is stored; converting it would turn "no file" into a folder
    // path.
    if (name.isEmpty())
        return;
    const QString converted = convertName(project, name, absolute);
    if (converted == name)
        return;
    set(converted);
    // The setter and the old name are copied into the step, which may run long after this call.
    // Setters should therefore hold what they write to through a guard when that object can go
    // away first.
    if (undo)
        undo->append([set, name] { set(name); });
}

// What a node's stored names become, by what each names.
using Converter = std::function<QString(HlvStoredFile kind, const QString &name)>;

// Converts one stored name through the converter, recording the old value.
void convertStored(const Converter &convert, HlvStoredFile kind, UndoLog *undo, const QString &name,
                   const std::function<void(const QString &)> &set)
{
    // Works as relocate() does, except that the converter also learns what kind of file the name
    // stands for. Unchanged names call no setter and leave no undo step.
    if (name.isEmpty())
        return;
    const QString converted = convert(kind, name);
    if (converted == name)
        return;
    set(converted);
    if (undo)
        undo->append([set, name] { set(name); });
}

// Goes through the full path in both directions: the stored name is resolved first, then shortened
// again if a relative one is wanted. With the skin folder /skins, a stored "dark" becomes
// "/skins/dark" plus the skin suffix, and relative again just "dark" with that suffix.
// Placeholders are expanded on the way, so the stored name then holds their values.
void relocateSkin(HlvPanoramaProject *project, HlvConfigPanoramaOutputHtmlCss *html, bool absolute, bool vrSkin,
                  UndoLog *undo)
{
    const QString stored = vrSkin ? html->vrSkinFile() : html->skinFile();
    if (stored.isEmpty())
        return;
    // resolveSkinFilename() edits its argument in place, so the stored name is kept apart for the
    // undo step.
    QString name = stored;
    resolveSkinFilename(project, name, vrSkin);
    if (!absolute) {
        // The prefixes removed below are written with forward slashes and would not match a name
        // with native ones.
        name = QDir::fromNativeSeparators(name);
        name.remove(projectSkinDir(vrSkin).absolutePath() + QLatin1Char('/'));
        const QString base = project->basePath(true);
        // The base must not be empty here: replacing an empty string would insert the folder mark
        // around every character of the name.
        if (!base.isEmpty()) {
            name.replace(base, QLatin1String(HlvProjectFile::projectFolderMark));
            name.replace(QStringLiteral("//"), QStringLiteral("/"));
        }
    }
    // The setter also lives on in the undo log, so it watches the output item and does nothing
    // once that is deleted.
    QPointer<HlvConfigPanoramaOutputHtmlCss> guard(html);
    auto set = [guard, vrSkin](const QString &value) {
        if (!guard)
            return;
        if (vrSkin)
            guard->setVrSkinFile(value);
        else
            guard->setSkinFile(value);
    };
    set(name);
    if (undo)
        undo->append([set, stored] { set(stored); });
}

// The names one runtime element of the node stores.
void convertElement(const Converter &convert, HlvConfigPanorama *cfg, FhPanoramaElement *e, UndoLog *undo)
{
    // The lambda below reads this variable by reference, so a branch that assigns another kind
    // changes it for its later calls.
    HlvStoredFile kind = HlvStoredFile::Media;
    auto go = [&](const QString &name, const std::function<void(const QString &)> &set) {
        convertStored(convert, kind, undo, name, set);
    };
    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(e)) {
        kind = HlvStoredFile::Patch;
        if (patch->patchKind() == PatchItemImage)
            go(patch->filename(), [patch](const QString &v) { patch->setFilename(v); });
    } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(e)) {
        // The url field names a file only for image and PDF links and for videos of the file
        // subtype. Any other link keeps its url as it is, since a path conversion would spoil it.
        const int type = point->linkType();
        const bool fileLink = type == HotspotLinkImage || type == HotspotLinkPdf
            || (type == HotspotLinkVideo && point->linkSubtype() == HotspotLinkSubtypeVideoFile);
        if (fileLink)
            go(point->url(), [point](const QString &v) { point->setUrl(v, nullptr); });
        // The hotspot's own picture does not depend on its link, so it is converted for every link
        // type.
        go(point->customImage(), [point](const QString &v) { point->setCustomImage(v, nullptr); });
    } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
        go(media->filename(), [media](const QString &v) { media->setFilename(v, nullptr); });
        go(media->previewFilename(), [media](const QString &v) { media->setPreviewFilename(v, nullptr); });
        go(media->maskFile(), [media](const QString &v) { media->setMaskFile(v); });
        // All slots are visited, used or not; convertStored() skips the empty ones. The index is
        // captured by value so that an undo step writes back to its own slot.
        for (int i = 0; i < FhPanoramaElementPinnedMedia::AltFileCount; ++i)
            go(media->altFileName(i), [media, i](const QString &v) { media->setFilenameAt(i, v, nullptr); });
    } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(e)) {
        // Maps are not written back, so the floor plan view gets the name at once.
        HlvConfigPanoramaFloorplanItem *plan =
            cfg && cfg->floorplans() ? cfg->floorplans()->floorplanWithId(map->id()) : nullptr;
        // The plan is null when there is no configuration or no floor plan with the map's id. The
        // setter then changes only the runtime element.
        QPointer<HlvConfigPanoramaFloorplanItem> guard(plan);
        go(map->floorplanFilename(), [map, guard](const QString &v) {
            map->setFloorplanFilename(v);
            if (guard)
                guard->setFloorplanFileName(v);
        });
    }
}

// The one list of the names a node stores; skins is the step for a web
// output's skins.
void convertNode(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, const Converter &convert,
                 const std::function<void(HlvConfigPanoramaOutputHtmlCss *)> &skins, UndoLog *undo)
{
    // Null nodes and nodes without a configuration are accepted, so callers may pass a master that
    // does not exist.
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    if (!cfg)
        return;
    HlvStoredFile kind = HlvStoredFile::Panorama;
    auto go = [&](const QString &name, const std::function<void(const QString &)> &set) {
        convertStored(convert, kind, undo, name, set);
    };

    HlvConfigPanoramaInput *input = cfg->input();
    // In a tour the master is an element of its own beside the panoramas, and its input is left
    // out. In a single panorama the master is the node itself, so its input is converted like any
    // other.
    if (input && !(project->isTour() && node->isMaster())) {
        if (input->inputType() == InputTypeCubeFaces) {
            // Cube faces are six separate files with a name each; the other input types have one
            // file name.
            for (int face = 0; face < 6; ++face)
                go(input->cubeFaceFileName(face), [input, face](const QString &v) { input->setCubeFaceFileName(face, v); });
        } else {
            go(input->filename(), [input](const QString &v) { input->setFilename(v); });
        }
        go(input->videoFile(), [input](const QString &v) { input->setVideoFile(v); });
        for (int i = 0; i < input->altVideos().size(); ++i)
            go(input->altVideoFileName(i), [input, i](const QString &v) { input->setAltVideoFileName(i, v); });
    }

    // This changes the runtime elements. Their new names reach the document with the next
    // writeElementsToConfig(), which writeProjectFile() runs before it writes.
    for (FhPanoramaElement *e : node->elements())
        convertElement(convert, cfg, e, undo);
    // Back to media for the sounds below, because the lambda sees whatever this variable holds at
    // the time of the call.
    kind = HlvStoredFile::Media;

    // The node's own background sound is written back only while its element
    // and this name agree, so both move together.
    if (HlvConfigPanoramaSound *sounds = cfg->sounds()) {
        QPointer<HlvConfigPanoramaSound> guard(sounds);
        go(sounds->backgroundFile(), [guard](const QString &v) {
            if (guard)
                guard->setBackgroundFile(v);
        });
    }
    // Project settings are looked at on the master alone, so a tour's background sound is
    // converted once and not again for each node.
    HlvConfigPanoramaProjectSettings *settings = node->isMaster() ? cfg->projectSettings() : nullptr;
    if (HlvConfigPanoramaSoundItem *sound = settings ? settings->existingBackgroundSound() : nullptr) {
        QPointer<HlvConfigPanoramaSoundItem> guard(sound);
        go(sound->filename(), [guard](const QString &v) {
            if (guard)
                guard->setFilename(v);
        });
        for (int i = 0; i < sound->altFiles().size(); ++i)
            go(sound->altFileName(i), [guard, i](const QString &v) {
                // An undo step can run after the list has become shorter, so the index is tested
                // again at that time.
                if (guard && i < guard->altFiles().size())
                    guard->altFiles().at(i)->setFilename(v);
            });
    }

    if (node->isMaster() && cfg->output()) {
        for (HlvConfigPanoramaOutputItem *item : cfg->output()->items()) {
            auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
            if (!html)
                continue;
            skins(html);
            // Assets are stored as one list. It is converted as a whole, set once if any entry
            // differs, and put back by a single undo step.
            const QStringList assets = html->assets();
            if (assets.isEmpty())
                continue;
            // Empty entries are copied through unconverted, so the other assets keep their
            // positions in the list.
            QStringList converted;
            for (const QString &asset : assets)
                converted.append(asset.isEmpty() ? asset : convert(HlvStoredFile::OutputAsset, asset));
            if (converted == assets)
                continue;
            html->setAssets(converted);
            QPointer<HlvConfigPanoramaOutputHtmlCss> guard(html);
            if (undo)
                undo->append([guard, assets] { if (guard) guard->setAssets(assets); });
        }
    }
}

// The names made absolute, or relative to the project's file.
Converter relocation(HlvPanoramaProject *project, bool absolute)
{
    // The kind is ignored, as every file is relocated by the same rule. The converter captures the
    // project pointer by value and outlives this call, but not the project. It resolves against
    // whatever file name the project has when it is called.
    return [project, absolute](HlvStoredFile, const QString &name) { return convertName(project, name, absolute); };
}

void relocateElement(HlvPanoramaProject *project, HlvConfigPanorama *cfg, FhPanoramaElement *e, bool absolute,
                     UndoLog *undo)
{
    convertElement(relocation(project, absolute), cfg, e, undo);
}

void relocateNode(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, bool absolute, UndoLog *undo)
{
    // A web output has two skins, a normal and a VR one, each with its own folder. They take
    // relocateSkin() instead of the plain conversion because their names may be relative to the
    // skin folder.
    convertNode(
        project, node, relocation(project, absolute),
        [&](HlvConfigPanoramaOutputHtmlCss *html) {
            relocateSkin(project, html, absolute, false, undo);
            relocateSkin(project, html, absolute, true, undo);
        },
        undo);
}

// The names one output stores: its configuration, its page when stored,
// its skins and assets.
void relocateOutputItem(HlvPanoramaProject *project, HlvConfigPanoramaOutputItem *item, bool absolute)
{
    // Unlike relocateNode(), this includes the output's own file name and page. It keeps no undo
    // log, so the caller cannot take the change back.
    QPointer<HlvConfigPanoramaOutputItem> guard(item);
    relocate(project, absolute, nullptr, item->filename(), [guard](const QString &v) {
        if (guard)
            guard->setFilename(v);
    });
    if (HlvConfigPanoramaOutputHtml *html = item->html(); html && html->isFilenameStored())
        relocate(project, absolute, nullptr, html->filename(), [guard](const QString &v) {
            // The page is fetched again through the item instead of being captured, so a page
            // object replaced in the meantime is not written to.
            if (guard && guard->html())
                guard->html()->setFilename(v);
        });
    // Skins and assets exist for web outputs only; for any other output the work ends here.
    auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
    if (!web)
        return;
    relocateSkin(project, web, absolute, false, nullptr);
    relocateSkin(project, web, absolute, true, nullptr);
    const QStringList assets = web->assets();
    QStringList converted;
    for (const QString &asset : assets)
        converted.append(asset.isEmpty() ? asset : convertName(project, asset, absolute));
    if (converted != assets)
        web->setAssets(converted);
}

// The outputs' configuration and page names, relative to the project file
// (a name far outside its folder stays absolute).
void relocateOutputs(HlvPanoramaProject *project, UndoLog *undo)
{
    const FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanorama *cfg = master ? master->config() : nullptr;
    if (!cfg || !cfg->output())
        return;
    for (HlvConfigPanoramaOutputItem *item : cfg->output()->items()) {
        QPointer<HlvConfigPanoramaOutputItem> guard(item);
        // Only absolute names need work. A relative one already counts from the project's folder
        // and is left as it is.
        if (QFileInfo(item->filename()).isAbsolute())
            relocate(project, false, undo, item->filename(), [guard](const QString &v) {
                if (guard)
                    guard->setFilename(v);
            });
        // A page name that is not stored follows the configuration's name:
        // stored here, it would stay behind when the project moves.
        HlvConfigPanoramaOutputHtml *html = item->html();
        if (html && html->isFilenameStored() && QFileInfo(html->filename()).isAbsolute())
            relocate(project, false, undo, html->filename(), [guard](const QString &v) {
                if (guard && guard->html())
                    guard->html()->setFilename(v);
            });
    }
}

// After a save into another folder, the outputs' folders and the translations
// folder that were relative to the old project file name the same folders from
// the new one (absolute where no relative form applies); an output whose old
// folder cannot be written keeps its name and moves with the copy.
void rebaseProjectFolders(HlvPanoramaProject *project, const std::function<void(const QString &)> &useName,
                          const QString &oldName, const QString &newName, UndoLog *undo)
{
    // Both file names must be set, and the project must already carry the new one;
    // rebaseAllNames() sees to this and calls here only when the folders differ. Saved from /a to
    // /b, an output "out/index.html" has to mean /a/out/index.html still, and is rewritten to say
    // so from /b.
    const FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanorama *cfg = master ? master->config() : nullptr;
    if (!cfg)
        return;
    // Absolute names mean the same from either place, and names with a placeholder folder or a URL
    // are not paths to resolve, so these are passed over.
    auto rebase = [&](const QString &name, const std::function<void(const QString &)> &set) {
        if (name.isEmpty() || QFileInfo(name).isAbsolute())
            return;
        const QString folder = QFileInfo(name).path();
        if (folder.contains(QLatin1Char('$')) || name.contains(QLatin1String("://")))
            return;
        // The project resolves names against its current file name. It therefore takes the old one
        // to find the absolute path and must be given the new one back before the relative form is
        // made.
        useName(oldName);
        const QString absolute = project->absoluteFilename(name, true);
        useName(newName);
        const QString converted = project->relativeFilename(absolute);
        if (converted == name)
            return;
        set(converted);
        if (undo)
            undo->append([set, name] { set(name); });
    };
    // An output the old place cannot take (a read-only mount, a folder this
    // user may not write) goes with the copy: its name stays as it was,
    // beside the new file.
    const auto writableBefore = [&](const QString &name) {
        // The old name is set just for this lookup; the new one has to be back before rebase() or
        // the next output is handled.
        useName(oldName);
        QString folder = QFileInfo(project->absoluteFilename(name, true)).absolutePath();
        useName(newName);
        // An output folder may not have been created yet, so the nearest existing parent is
        // tested: for /a/out/web with only /a present, that is /a. At the root the parent equals
        // the folder itself, which ends the loop.
        while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
            folder = QFileInfo(folder).absolutePath();
        return QFileInfo(folder).isWritable();
    };
    if (cfg->output()) {
        for (HlvConfigPanoramaOutputItem *item : cfg->output()->items()) {
            QPointer<HlvConfigPanoramaOutputItem> guard(item);
            // Skipping the item leaves its page name alone too, so configuration and page stay
            // together. Absolute names need no test, since rebase() would return for them anyway.
            if (!item->filename().isEmpty() && !QFileInfo(item->filename()).isAbsolute()
                && !writableBefore(item->filename()))
                continue;
            rebase(item->filename(), [guard](const QString &v) {
                if (guard)
                    guard->setFilename(v);
            });
            // A derived page name (not stored) moves with the configuration's
            // name rebased just above; rebased itself, it would be resolved
            // against the old folder from the new name.
            if (HlvConfigPanoramaOutputHtml *html = item->html(); html && html->isFilenameStored())
                rebase(html->filename(), [guard](const QString &v) {
                    if (guard && guard->html())
                        guard->html()->setFilename(v);
                });
        }
    }
    // The translations folder is rebased without the test for write access that the outputs get.
    if (HlvConfigPanoramaProjectSettings *settings = cfg->projectSettings()) {
        QPointer<HlvConfigPanoramaProjectSettings> guard(settings);
        rebase(settings->translationsPath(), [guard](const QString &v) {
            if (guard)
                guard->setTranslationsPath(v);
        });
    }
    useName(newName);
}

// Every stored name of the project read relative to the file from and
// stored relative to the file to: the road of Save As, and of every copy of
// the project's XML brought back from outside its document.
void rebaseAllNames(HlvPanoramaProject *project, const std::function<void(const QString &)> &useName,
                    const QString &from, const QString &to, UndoLog *undo)
{
    // Each name takes two steps: made absolute while the project carries the old file name, then
    // relative under the new one. From /a/p to /b/p, "img/x.jpg" first becomes /a/img/x.jpg and is
    // then expressed from /b. Using one file name for both steps would make it point at
    // /b/img/x.jpg. In a single panorama the master is also in the node list and simply passes
    // through twice.
    const FhPanoramaNodeSPtr master = project->masterNode();
    useName(from);
    relocateNode(project, master, true, undo);
    const FhPanoramaNodeList nodes = project->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        // The name is switched back for every node, because the previous round left the project
        // under the new one. A project without an old file has no folder to read from, so the new
        // name serves for both steps.
        useName(from.isEmpty() ? to : from);
        relocateNode(project, node, true, undo);
        if (!to.isEmpty())
            useName(to);
        relocateNode(project, node, false, undo);
    }
    useName(to.isEmpty() ? from : to);
    relocateNode(project, master, false, undo);
    // Skipped when only the file's base name changes: from /a/one to /a/two, relative folders
    // still mean the same.
    if (!from.isEmpty() && !to.isEmpty() && QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath())
        rebaseProjectFolders(project, useName, from, to, undo);
}

// Called before every write of the document, so the root tells which revision and version wrote
// it. Setting an attribute that exists replaces its value.
void stampRoot(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    root.setAttribute(QString::fromLatin1(HlvProjectFile::revisionAttribute),
                      QString::fromLatin1(FhBuildInfo::buildRevision));
    root.setAttribute(QString::fromLatin1(HlvProjectFile::versionAttribute), QCoreApplication::applicationVersion());
}
} // namespace

// ---- helpers beside the class ---------------------------------------------------

QDir projectSkinDir(bool vrSkin)
{
    using namespace HlvProjectFile;
    return settingOrVendorDataFolder(vrSkin ? FhSettingKeys::general::skin_vrdir.name : FhSettingKeys::general::skin_dir.name,
                                     QLatin1StringView(vrSkin ? vrSkinsFolder : skinsFolder));
}

// Changes the caller's string. The order matters: separators first, then placeholders, then the
// folder for relative names, and the suffix last.
void resolveSkinFilename(HlvPanoramaProject *project, QString &skinFileName, bool vrSkin,
                         const FhPanoramaNodeSPtr &node)
{
    skinFileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The given node expands the placeholders if there is one, otherwise the project's current
    // node, and the project itself only when neither exists.
    const FhPanoramaNodeSPtr expander = node ? node : project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (expander)
        skinFileName = expander->expandPlaceholders(skinFileName);
    else if (project)
        skinFileName = project->expandPlaceholders(skinFileName);
    // Tested after the expansion, since placeholders may leave nothing. Without this an empty name
    // would become the skin folder plus a suffix and look like a real file.
    if (skinFileName.isEmpty())
        return;
    // Placeholders can expand to an absolute path, so this can be decided only now.
    if (QFileInfo(skinFileName).isRelative())
        skinFileName = projectSkinDir(vrSkin).absolutePath() + QLatin1Char('/') + skinFileName;
    // Any existing suffix counts, so only a name without one gets the skin suffix added.
    if (QFileInfo(skinFileName).suffix().isEmpty())
        skinFileName += QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
}

// Removes what the elements contain but keeps the elements and their attributes. The list is live:
// when a listed element lies inside another one it disappears with it, so the size is read again
// in each round.
void clearElementChildren(QDomNodeList list)
{
    for (int i = 0; i < list.size(); ++i) {
        QDomNode element = list.at(i);
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
    }
}

// ---- write-back -------------------------------------------------------------------

void HlvPanoramaProject::writeElementsToConfig()
{
    // A single panorama's master is in this list already. Only a tour has a separate master, which
    // is written on its own below.
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes))
        node->writeElementsToConfig();
    if (isTour() && m_masterNode)
        m_masterNode->writeElementsToConfig();
}

// The signal comes after the write-back and before the text is made, so what its listeners change
// in the document is still included.
QString HlvPanoramaProject::projectToString()
{
    writeElementsToConfig();
    stampRoot(m_document);
    emit beforeSave();
    return FhXmlWriting::toString(m_document, 2);
}

// The file name goes with the text because the relative names inside it mean something only
// together with the file they were taken under.
HlvProjectSnapshot HlvPanoramaProject::snapshot()
{
    HlvProjectSnapshot taken;
    taken.m_text = projectToString();
    taken.m_fileName = fileName();
    return taken;
}

// Loads the text and then moves its names from the snapshot's file to this project's file. If
// loading fails its code is returned and no name is rebased; if both file names are equal there is
// nothing to move.
int HlvPanoramaProject::restoreSnapshot(const HlvProjectSnapshot &snapshot, FhProgressSPtr progress)
{
    const int result = loadProjectXml(snapshot.m_text, progress);
    if (result != 0 || snapshot.m_fileName == fileName())
        return result;
    const QString now = fileName();
    // The base class setter switches the name without panoramaProjectFilenameChanged(), so
    // listeners do not see the names used in between.
    rebaseAllNames(this, [this](const QString &name) { FhProject::setFileName(name); }, snapshot.m_fileName, now,
                   nullptr);
    // Needed when this project has no file of its own: rebaseAllNames() then ends under the
    // snapshot's file name, which must not stay.
    FhProject::setFileName(now);
    return 0;
}

// Writes through a second project object, so this one keeps its file name, stored names and
// modified state for its user. Error messages of the copy are passed on as this project's own.
// Returns 0 on success, otherwise the code of the step that failed.
int HlvPanoramaProject::writeCopy(const QString &fileName, const std::function<void(HlvPanoramaProject &)> &change)
{
    const HlvPanoramaProjectSPtr copy(new HlvPanoramaProject);
    connect(copy.get(), &HlvPanoramaProject::showErrorMessage, this, &HlvPanoramaProject::showErrorMessage);
    // The copy is only written: its pictures are never needed.
    copy->setImageLoadingSuspended(true);
    // Must come before restoreSnapshot(), which rebases the names to the file name the copy has at
    // that moment.
    copy->setFileName(fileName);
    if (const int result = copy->restoreSnapshot(snapshot(), FhProgressSPtr()); result != 0)
        return result;
    // Runs after the names are rebased and before the file is written, so the changes apply to the
    // copy alone.
    if (change)
        change(*copy);
    return copy->writeProjectFile(fileName);
}

// For a node whose names were taken while the project had another file name. They are made
// absolute under that name and relative under the present one; when the two are equal nothing is
// done.
void HlvPanoramaProject::rebaseNodeNames(const FhPanoramaNodeSPtr &node, const QString &takenUnder)
{
    const QString now = fileName();
    if (!node || takenUnder == now)
        return;
    // An empty name has no folder to resolve against, so the present file name is used for the
    // first step as well.
    FhProject::setFileName(takenUnder.isEmpty() ? now : takenUnder);
    relocateNode(this, node, true, nullptr);
    FhProject::setFileName(now);
    relocateNode(this, node, false, nullptr);
}

// The same two steps as rebaseNodeNames(), for one output with its page, skins and assets.
void HlvPanoramaProject::rebaseOutputNames(HlvConfigPanoramaOutputItem *item, const QString &takenUnder)
{
    const QString now = fileName();
    if (!item || takenUnder == now)
        return;
    FhProject::setFileName(takenUnder.isEmpty() ? now : takenUnder);
    relocateOutputItem(this, item, true);
    FhProject::setFileName(now);
    relocateOutputItem(this, item, false);
}

// The node may be null. A map element then gets its new name without the floor plan in the
// configuration following it.
void HlvPanoramaProject::makeElementFilenamesAbsoluteOrRelative(const FhPanoramaNodeSPtr &node,
                                                                FhPanoramaElement *element, bool absolute)
{
    if (element)
        relocateElement(this, node ? node->config() : nullptr, element, absolute, nullptr);
}

// The map decides every new name, and returning the same name leaves it untouched. No undo log is
// kept.
void HlvPanoramaProject::mapStoredFilenames(const HlvStoredFileMap &map)
{
    writeElementsToConfig();
    // Each node once: a single panorama's master is its node.
    FhPanoramaNodeList nodes = m_nodes;
    // A tour's master is not among the nodes but stores the outputs and the project's background
    // sound, so it is added. The contains test keeps a single panorama from being mapped twice,
    // which would feed already mapped names to the map again.
    if (m_masterNode && !nodes.contains(m_masterNode))
        nodes.prepend(m_masterNode);
    const Converter convert = map;
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes))
        convertNode(
            this, node, convert,
            [&convert](HlvConfigPanoramaOutputHtmlCss *html) {
                // Here the skin name goes to the map exactly as stored. It is not resolved to a
                // full path first, as relocateSkin() does.
                if (const QString skin = html->skinFile(); !skin.isEmpty())
                    if (const QString to = convert(HlvStoredFile::Skin, skin); to != skin)
                        html->setSkinFile(to);
                if (const QString skin = html->vrSkinFile(); !skin.isEmpty())
                    if (const QString to = convert(HlvStoredFile::VrSkin, skin); to != skin)
                        html->setVrSkinFile(to);
            },
            nullptr);
}

QString HlvPanoramaProject::storedFilename(const QString &name, bool absolute)
{
    return name.isEmpty() ? name : convertName(this, name, absolute);
}

// Returns 0 or -1 and reports every failure through showErrorMessage(). It neither changes the
// project's file name nor marks it unmodified; that is left to save(), so copies can be written
// the same way.
int HlvPanoramaProject::writeProjectFile(const QString &fileName)
{
    // Whatever is thrown on the way (a writer, the text of the document)
    // fails the save as a full disk does: the previous file stays.
    try {
        writeElementsToConfig();
        stampRoot(m_document);
        emit beforeSave();
        // Written beside the target and renamed over it only when complete, so a
        // crash or a full disk leaves the previous file as it was.
        FhSaveFile file(fileName);
        // Cleared because a successful call does not reset errno: an older error would otherwise
        // be shown as the reason for this one.
        errno = 0;
        bool ok = file.open(QIODevice::WriteOnly);
        // The system's reason a file cannot be made ("File name too long"),
        // also where the temporary file beside it was what failed.
        const int openError = errno;
        // The reason is collected as it appears, first from opening and later from the rename, and
        // is added to the message at the end if there is one.
        QString refused = ok ? QString() : file.errorString();
        if (!ok && (refused.isEmpty() || refused == QLatin1String("Unknown error")) && openError != 0)
            refused = QString::fromLocal8Bit(std::strerror(openError));
        // Attributes in name order: the same project gives the same file on
        // every save. Written straight into the file, with no text of the
        // whole document in memory beside it.
        m_lastWriteChanges.clear();
        // Collects what the writer had to replace in the text, which becomes the notice in
        // m_lastWriteChanges.
        FhXmlWriting::Report report;
        if (ok)
            ok = FhXmlWriting::write(&file, m_document, 2, &report);
        // A project its reader would refuse does not replace the one on disk,
        // and the user learns why.
        if (const QString why = ok ? FhInputFile::writeRefusal(file.pos(), FhInputFile::Kind::Project) : QString();
            !why.isEmpty()) {
            // The temporary file must be given up explicitly, since it is complete by now and
            // merely not wanted.
            file.cancelWriting();
            emit showErrorMessage(tr("The project '%1' is not written: %2.").arg(fileName, why), false);
            return -1;
        }
        // Only this step replaces the target, so it runs when opening and writing have both
        // succeeded.
        if (ok)
            ok = file.commit();
        // A name the file cannot be given fails as the copy is renamed onto it.
        if (!ok && refused.isEmpty() && file.error() == QFileDevice::RenameError
            && file.errorString() != QLatin1String("Unknown error"))
            refused = file.errorString();
        if (!ok) {
            emit showErrorMessage(refused.isEmpty() ? tr("Error creating file '%1'!").arg(fileName)
                                                    : tr("Error creating file '%1'!").arg(fileName)
                                                          + QLatin1Char('\n') + refused,
                                  false);
            return -1;
        }
        // Kept here and not shown, as this method also writes copies; save() shows it for its own
        // file.
        m_lastWriteChanges = FhXmlWriting::replacedText(report.replaced, fileName);
        return 0;
    } catch (...) {
        emit showErrorMessage(FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Write, fileName),
                              false);
        return -1;
    }
}

// Serves to compare file contents with each other; the overload below gives the same digest for
// the same bytes read from disk.
QByteArray HlvPanoramaProject::fileContentDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Reads from the device itself, so the file is not loaded into one array first. An unreadable file
// gives an empty array, where an existing empty file gives a real digest.
QByteArray HlvPanoramaProject::fileContentDigest(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

// The path is stored in absolute form, so the same file given relatively still compares equal
// later. An empty name forgets both file and digest, after which fileChangedOnDisk() reports no
// change.
void HlvPanoramaProject::noteFileOnDisk(const QString &fileName, const QByteArray &digest)
{
    m_diskFile = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    m_diskDigest = fileName.isEmpty() ? QByteArray() : digest;
}

// The digest is given out only while the project still carries the file it was taken from. Under
// another name, or with none, the answer is empty.
QByteArray HlvPanoramaProject::readDigest() const
{
    if (m_diskFile.isEmpty() || fileName().isEmpty() || QFileInfo(fileName()).absoluteFilePath() != m_diskFile)
        return QByteArray();
    return m_diskDigest;
}

// For a project restored without its digest: as long as the file exists it then counts as changed,
// and save() asks before overwriting it.
void HlvPanoramaProject::takeRecoveredBase(const QString &fileName, const QByteArray &readDigest)
{
    // No digest of the file matches this one.
    noteFileOnDisk(fileName, readDigest.isEmpty() ? QByteArrayLiteral("unknown") : readDigest);
}

// Answers only for the file noted last. Another target, or a file that no longer exists, counts as
// unchanged, so save() does not ask about it. Contents are compared and not times, so a file
// rewritten with the same bytes is no change.
bool HlvPanoramaProject::fileChangedOnDisk(const QString &fileName) const
{
    if (m_diskFile.isEmpty() || QFileInfo(fileName).absoluteFilePath() != m_diskFile || !QFileInfo::exists(fileName))
        return false;
    return fileContentDigest(fileName) != m_diskDigest;
}

QString HlvPanoramaProject::changedOnDiskText(const QString &fileName)
{
    return tr("The project file '%1' was changed on disk since this window read it (another window or program "
              "saved it).\nDo you want to overwrite it with the project shown here?")
        .arg(QDir::toNativeSeparators(fileName));
}

// An empty name saves to the present file. Names are rebased in the live project before writing,
// so a failed write has to undo them. Returns 0 when saved and -1 when the user declines or the
// write fails.
int HlvPanoramaProject::save(const QString &newFileName, FhProgressSPtr progress)
{
    writeElementsToConfig();
    const QString oldName = fileName();
    // A file changed since this project read it is overwritten only when the
    // user says so; nobody there to answer keeps the other version.
    const QString target = newFileName.isEmpty() ? oldName : newFileName;
    if (fileChangedOnDisk(target)) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = tr("Save Project");
        request.text = changedOnDiskText(target);
        request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
        request.labels = {{FhAsker::Save, tr("Overwrite")}};
        request.defaultButton = FhAsker::Cancel;
        // Refusing leaves here before any name is changed, so there is nothing to undo yet.
        if (FhAsker::ask(request) != FhAsker::Save)
            return -1;
    }
    // Played backwards after a failure, because one name can be logged twice: "img/x.jpg" to
    // /a/img/x.jpg, then to its form seen from /b. Undoing the second step first ends at
    // "img/x.jpg"; the other order would end at the absolute path.
    UndoLog undo;

    // Also runs when saving to the same file: absolute names are then turned into relative ones
    // where relativeFilename() finds such a form.
    rebaseAllNames(this, [this](const QString &name) { FhProject::setFileName(name); }, oldName,
                   newFileName.isEmpty() ? oldName : newFileName, &undo);

    // This class's own setter, unlike the one used while rebasing: now the new name is meant to
    // last and listeners are told.
    if (!newFileName.isEmpty())
        setFileName(newFileName);
    if (fileName() != oldName)
        emit basePathChanged();

    if (writeProjectFile(fileName()) != 0) {
        // Nothing was written: the project keeps its old file and its names.
        for (auto it = undo.crbegin(); it != undo.crend(); ++it)
            (*it)();
        // Listeners have already heard of the new name and base path, so both signals are sent
        // again for the old ones.
        if (fileName() != oldName) {
            setFileName(oldName);
            emit basePathChanged();
        } else {
            FhProject::setFileName(oldName);
        }
        return -1;
    }
    // Notes the file just written, so that the next save does not take this project's own output
    // for a change made by someone else.
    noteFileOnDisk(fileName(), fileContentDigest(fileName()));
    emit panoramaProjectSaved();
    markUnmodified();
    // Said once for the save the user asked for; a backup says nothing.
    if (!m_lastWriteChanges.isEmpty())
        emit showErrorMessage(m_lastWriteChanges, false);
    return 0;
}

void HlvPanoramaProject::makeOutputFilenamesRelative()
{
    relocateOutputs(this, nullptr);
}

void HlvPanoramaProject::makeFilenamesAbsoluteOrRelative(FhPanoramaNodeSPtr node, bool absolute)
{
    relocateNode(this, node, absolute, nullptr);
}

void HlvPanoramaProject::makeSkinFilenameAbsoluteOrRelative(HlvConfigPanoramaOutputHtmlCss *htmlCfg, bool absolute,
                                                            bool vrSkin)
{
    if (htmlCfg)
        relocateSkin(this, htmlCfg, absolute, vrSkin, nullptr);
}

// ---- tour conversion and node creation ----------------------------------------

bool HlvPanoramaProject::convertToTour(bool convertToMaster)
{
    // Works only on a single panorama with exactly one node and a known master element; otherwise
    // nothing is changed and the result is false.
    if (isTour() || m_masterElement.isNull() || nodeCount() != 1)
        return false;
    const FhPanoramaNodeSPtr node = m_nodes.first();
    // The animation entries of the node are emptied below and its views rebuilt, so the title is
    // what the active one can be found by afterwards. The flag beside it is needed because a title
    // may be empty.
    const QString activeTitle = m_activeAnimation ? m_activeAnimation->title() : QString();
    const bool hadActiveAnimation = m_activeAnimation != nullptr;

    QDomElement root = m_document.documentElement();
    // The tour takes the place of the panorama in the document. The original element then moves
    // into it as the first node, and its copy becomes the master after the tour.
    QDomElement tour = m_document.createElement(QString::fromLatin1(HlvProjectFile::tourTag));
    root.insertBefore(tour, m_masterElement);
    QDomElement nodeElement = m_masterElement;
    // A deep copy, so both elements start with the full content and each is then stripped of what
    // belongs to the other.
    QDomElement copy = nodeElement.cloneNode(true).toElement();
    // Appending an element that already has a parent moves it, so it is gone from the root without
    // being removed there.
    tour.appendChild(nodeElement);
    root.appendChild(copy);
    m_tourElement = tour;
    m_masterElement = copy;

    auto clear = [](const QDomElement &panorama, const char *tag) {
        clearElementChildren(panorama.elementsByTagName(QString::fromLatin1(tag)));
    };
    // Chooses who keeps the shared content. If true, the master keeps user data, hotspots, sounds,
    // floor plans and patches and the node loses them. If false, the node keeps its content and
    // the master's input, user data, hotspots and sounds are emptied.
    if (convertToMaster) {
        const QDomNodeList inputs = nodeElement.elementsByTagName(QStringLiteral("input"));
        // Just the patches below the input are emptied, so the node still knows its panorama
        // files.
        for (int i = 0; i < inputs.size(); ++i)
            clearElementChildren(inputs.at(i).toElement().elementsByTagName(QStringLiteral("patch")));
        clear(nodeElement, "userdata");
        clear(nodeElement, "hotspots");
        clear(nodeElement, "sounds");
        clear(nodeElement, "floorplans");
    } else {
        clear(copy, "input");
        clear(copy, "userdata");
        clear(copy, "hotspots");
        clear(copy, "sounds");
    }
    // From here on it is the same for both cases: the view settings belong to the node, so the
    // master loses them.
    clear(copy, "viewingparameter");
    clear(copy, "clip");
    clear(copy, "streetview");
    // Outputs, animations and the street view project stay with the master, so the node's are
    // emptied.
    clear(nodeElement, "output");
    clear(nodeElement, "animation");
    clear(nodeElement, "streetviewproject");

    // The node's views still describe what was just emptied: build them anew.
    if (node->config())
        node->config()->reload();
    // The runtime elements still show hotspots and patches that have just left the node's XML.
    // Without rebuilding them the next write-back would put them there again.
    if (convertToMaster)
        node->buildElements(node->nodeId());

    // A node of a tour is looked up by its id, while a single panorama may have done without one.
    if (node->nodeId().isEmpty() && node->config())
        giveNewNodeId(node);
    node->setIdNumber(-1);

    auto *view = new HlvConfigPanorama(copy);
    view->setId(QString::fromLatin1(HlvProjectFile::masterId));
    m_masterNode = newNodeForView(view);
    m_masterNode->resetCachedId();

    // The animations now live in the master's copy, so the active one is chosen again there by its
    // title.
    if (hadActiveAnimation)
        setActiveAnimation(activeTitle);
    return true;
}

// Adding a second node to a single panorama first turns the project into a tour, with the existing
// node keeping its content. The first node of an empty project stays a single panorama.
FhPanoramaNodeSPtr HlvPanoramaProject::createNode(bool emitNodelistChanged)
{
    if (!isTour() && nodeCount() >= 1)
        convertToTour(false);
    // A new document has no root element yet, and anything appended to a null element would be
    // lost.
    QDomElement root = m_document.documentElement();
    if (root.isNull()) {
        root = m_document.createElement(QString::fromLatin1(HlvProjectFile::rootTag));
        m_document.appendChild(root);
    }
    QDomElement element = m_document.createElement(QString::fromLatin1(HlvProjectFile::panoramaTag));
    if (isTour())
        m_tourElement.appendChild(element);
    else
        root.appendChild(element);
    auto *view = new HlvConfigPanorama(element);
    // The id is set before the node is added, since nodes are kept in a table by their id.
    view->setId(newNodeId());
    FhPanoramaNodeSPtr node = addNode(view);
    // The only node of a project that is no tour is its master as well. convertToTour() relies on
    // both members being set here.
    if (nodeCount() == 1 && !isTour()) {
        m_masterNode = node;
        m_masterElement = element;
    }
    if (emitNodelistChanged)
        emit nodelistChanged();
    return node;
}

// Like createNode(), but for an element that already has content, placed at a given position. The
// element itself is put into the document, not a copy of it.
FhPanoramaNodeSPtr HlvPanoramaProject::insertNode(QDomNode panoramaElement, int index)
{
    if (!isTour() && nodeCount() >= 1)
        convertToTour(false);
    if (isTour()) {
        // The element goes before that of the node now at this index, so the order in the file
        // matches the node list: index 1 of nodes A, B gives A, new, B.
        if (index >= 0 && index < nodeCount() && m_nodes.at(index)->config())
            m_tourElement.insertBefore(panoramaElement, m_nodes.at(index)->config()->node());
        else
            m_tourElement.appendChild(panoramaElement);
    } else {
        QDomElement root = m_document.documentElement();
        if (root.isNull()) {
            root = m_document.createElement(QString::fromLatin1(HlvProjectFile::rootTag));
            m_document.appendChild(root);
        }
        root.appendChild(panoramaElement);
    }
    FhPanoramaNodeSPtr node = insertNodeAt(new HlvConfigPanorama(panoramaElement), index);
    if (nodeCount() == 1 && !isTour()) {
        m_masterNode = node;
        m_masterElement = panoramaElement.toElement();
    }
    emit nodelistChanged();
    return node;
}

// Adds the node to the list and the table and signals it, but does not touch the document: the
// caller has to have placed the element there. The view must have its id by now, as that is the
// key in the table.
FhPanoramaNodeSPtr HlvPanoramaProject::insertNodeAt(HlvConfigPanorama *view, int index)
{
    FhPanoramaNodeSPtr node = newNodeForView(view);
    // An index past the end is allowed and means the last place: 9 with three nodes becomes 3.
    index = qBound(0, index, nodeCount());
    m_nodes.insert(index, node);
    m_nodeTable.insert(node->nodeId(), node);
    m_nextNodeNumber = -1;
    emit nodeInserted(node, index);
    return node;
}

// ---- file-name queries --------------------------------------------------------------

QString HlvPanoramaProject::basePath(bool absolute)
{
    // The result ends in a slash, so names can be appended directly: /p/tour.xml gives "/p/".
    if (!fileName().isEmpty())
        return QDir::cleanPath(QFileInfo(fileName()).absolutePath()) + QLatin1Char('/');
    if (!absolute)
        return QString();
    // Without a project file the input's folder stands in, but only for callers that want an
    // absolute path.
    QString folder = inputFolder(false);
    // An empty folder must stay empty, since a lone slash would mean the root of the file system.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString HlvPanoramaProject::projectBaseName(bool withPath)
{
    // The name up to its first dot, so "tour.v2.xml" gives "tour". For a project with a file the
    // path is not added, whatever withPath says.
    if (!fileName().isEmpty())
        return QFileInfo(fileName()).baseName();
    if (m_nodes.isEmpty())
        return QStringLiteral("unknown");
    if (m_nodes.size() == 1)
        return m_nodes.first()->inputFileBaseName(withPath);
    // With several nodes the folder of the start node's input names the project:
    // /photos/museum/a.jpg gives "museum", or /photos/museum with the path. A bare file name has
    // the folder ".", which names nothing, so the first node's input is used instead.
    if (FhPanoramaNodeSPtr start = startNode(); start && start->config()) {
        const QDir folder = QFileInfo(start->inputFilename(false)).dir();
        const QString name = folder.dirName();
        if (!name.isEmpty() && name != QLatin1String("."))
            return withPath ? folder.absolutePath() : name;
    }
    return m_nodes.first()->inputFileBaseName(withPath);
}

bool HlvPanoramaProject::isModified()
{
    return FhProject::isModified();
}

// Looks at the images and not at the number of nodes: a project whose nodes all have a null image
// counts as empty, just like one without nodes.
bool HlvPanoramaProject::isEmpty()
{
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        if (!node->isImageNull())
            return false;
    }
    return true;
}

// Signals on every call, even for an unchanged name. Code that only switches the name for a moment
// calls FhProject::setFileName() directly to avoid this.
void HlvPanoramaProject::setFileName(const QString &name)
{
    FhProject::setFileName(name);
    emit panoramaProjectFilenameChanged();
}
