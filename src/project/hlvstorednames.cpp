#include "hlvstorednames.h"

#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvpanoramaprojectfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
using UndoLog = HlvStoredNames::UndoLog;

// Names with a placeholder or a URL in their folder part are left alone.
QString convertName(HlvPanoramaProject *project, const QString &name, bool absolute)
{
    const QString folder = QFileInfo(name).path();
    if (folder.contains(QLatin1Char('$')) || folder.contains(QLatin1String("://")))
        return name;
    return absolute ? project->absoluteFilename(name, true) : project->relativeFilename(name);
}

// Converts one stored name through getter and setter, recording the old value.
void relocate(HlvPanoramaProject *project, bool absolute, UndoLog *undo, const QString &name,
              const std::function<void(const QString &)> &set)
{
    if (name.isEmpty())
        return;
    const QString converted = convertName(project, name, absolute);
    if (converted == name)
        return;
    set(converted);
    if (undo)
        undo->append([set, name] { set(name); });
}

// What a node's stored names become, by what each names.
using Converter = std::function<QString(HlvStoredFile kind, const QString &name)>;

// Converts one stored name through the converter, recording the old value.
void convertStored(const Converter &convert, HlvStoredFile kind, UndoLog *undo, const QString &name,
                   const std::function<void(const QString &)> &set)
{
    if (name.isEmpty())
        return;
    const QString converted = convert(kind, name);
    if (converted == name)
        return;
    set(converted);
    if (undo)
        undo->append([set, name] { set(name); });
}

void relocateSkin(HlvPanoramaProject *project, HlvConfigPanoramaOutputHtmlCss *html, bool absolute, bool vrSkin,
                  UndoLog *undo)
{
    const QString stored = vrSkin ? html->vrSkinFile() : html->skinFile();
    if (stored.isEmpty())
        return;
    QString name = stored;
    resolveSkinFilename(project, name, vrSkin);
    if (!absolute) {
        name = QDir::fromNativeSeparators(name);
        name.remove(projectSkinDir(vrSkin).absolutePath() + QLatin1Char('/'));
        const QString base = project->basePath(true);
        if (!base.isEmpty()) {
            name.replace(base, QLatin1String(HlvProjectFile::projectFolderMark));
            name.replace(QStringLiteral("//"), QStringLiteral("/"));
        }
    }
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
    HlvStoredFile kind = HlvStoredFile::Media;
    auto go = [&](const QString &name, const std::function<void(const QString &)> &set) {
        convertStored(convert, kind, undo, name, set);
    };
    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(e)) {
        kind = HlvStoredFile::Patch;
        if (patch->patchKind() == PatchItemImage)
            go(patch->filename(), [patch](const QString &v) { patch->setFilename(v); });
    } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(e)) {
        if (point->linksToFile())
            go(point->url(), [point](const QString &v) { point->setUrl(v, nullptr); });
        go(point->customImage(), [point](const QString &v) { point->setCustomImage(v, nullptr); });
    } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
        go(media->filename(), [media](const QString &v) { media->setFilename(v, nullptr); });
        go(media->previewFilename(), [media](const QString &v) { media->setPreviewFilename(v, nullptr); });
        go(media->maskFile(), [media](const QString &v) { media->setMaskFile(v); });
        for (int i = 0; i < FhPanoramaElementPinnedMedia::AltFileCount; ++i)
            go(media->altFileName(i), [media, i](const QString &v) { media->setFilenameAt(i, v, nullptr); });
    } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(e)) {
        // Maps are not written back, so the floor plan view gets the name at once.
        HlvConfigPanoramaFloorplanItem *plan =
            cfg && cfg->floorplans() ? cfg->floorplans()->floorplanWithId(map->id()) : nullptr;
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
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    if (!cfg)
        return;
    HlvStoredFile kind = HlvStoredFile::Panorama;
    auto go = [&](const QString &name, const std::function<void(const QString &)> &set) {
        convertStored(convert, kind, undo, name, set);
    };

    HlvConfigPanoramaInput *input = cfg->input();
    if (input && !(project->isTour() && node->isMaster())) {
        if (input->inputType() == InputTypeCubeFaces) {
            for (int face = 0; face < 6; ++face)
                go(input->cubeFaceFileName(face), [input, face](const QString &v) { input->setCubeFaceFileName(face, v); });
        } else {
            go(input->filename(), [input](const QString &v) { input->setFilename(v); });
        }
        go(input->videoFile(), [input](const QString &v) { input->setVideoFile(v); });
        for (int i = 0; i < input->altVideos().size(); ++i)
            go(input->altVideoFileName(i), [input, i](const QString &v) { input->setAltVideoFileName(i, v); });
    }

    for (FhPanoramaElement *e : node->elements())
        convertElement(convert, cfg, e, undo);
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
    HlvConfigPanoramaProjectSettings *settings = node->isMaster() ? cfg->projectSettings() : nullptr;
    if (HlvConfigPanoramaSoundItem *sound = settings ? settings->existingBackgroundSound() : nullptr) {
        QPointer<HlvConfigPanoramaSoundItem> guard(sound);
        go(sound->filename(), [guard](const QString &v) {
            if (guard)
                guard->setFilename(v);
        });
        for (int i = 0; i < sound->altFiles().size(); ++i)
            go(sound->altFileName(i), [guard, i](const QString &v) {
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
            const QStringList assets = html->assets();
            if (assets.isEmpty())
                continue;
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
    return [project, absolute](HlvStoredFile, const QString &name) { return convertName(project, name, absolute); };
}

void relocateElement(HlvPanoramaProject *project, HlvConfigPanorama *cfg, FhPanoramaElement *e, bool absolute,
                     UndoLog *undo)
{
    convertElement(relocation(project, absolute), cfg, e, undo);
}

void relocateNode(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, bool absolute, UndoLog *undo)
{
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
    QPointer<HlvConfigPanoramaOutputItem> guard(item);
    relocate(project, absolute, nullptr, item->filename(), [guard](const QString &v) {
        if (guard)
            guard->setFilename(v);
    });
    if (HlvConfigPanoramaOutputHtml *html = item->html(); html && html->isFilenameStored())
        relocate(project, absolute, nullptr, html->filename(), [guard](const QString &v) {
            if (guard && guard->html())
                guard->html()->setFilename(v);
        });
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
    const FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanorama *cfg = master ? master->config() : nullptr;
    if (!cfg)
        return;
    auto rebase = [&](const QString &name, const std::function<void(const QString &)> &set) {
        if (name.isEmpty() || QFileInfo(name).isAbsolute())
            return;
        const QString folder = QFileInfo(name).path();
        if (folder.contains(QLatin1Char('$')) || name.contains(QLatin1String("://")))
            return;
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
        useName(oldName);
        QString folder = QFileInfo(project->absoluteFilename(name, true)).absolutePath();
        useName(newName);
        while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
            folder = QFileInfo(folder).absolutePath();
        return QFileInfo(folder).isWritable();
    };
    if (cfg->output()) {
        for (HlvConfigPanoramaOutputItem *item : cfg->output()->items()) {
            QPointer<HlvConfigPanoramaOutputItem> guard(item);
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
    const FhPanoramaNodeSPtr master = project->masterNode();
    useName(from);
    relocateNode(project, master, true, undo);
    const FhPanoramaNodeList nodes = project->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        useName(from.isEmpty() ? to : from);
        relocateNode(project, node, true, undo);
        if (!to.isEmpty())
            useName(to);
        relocateNode(project, node, false, undo);
    }
    useName(to.isEmpty() ? from : to);
    relocateNode(project, master, false, undo);
    if (!from.isEmpty() && !to.isEmpty() && QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath())
        rebaseProjectFolders(project, useName, from, to, undo);
}
} // namespace

HlvStoredNames::HlvStoredNames(HlvPanoramaProject &project)
    : m_project(project)
{
}

QString HlvStoredNames::stored(const QString &name, bool absolute) const
{
    return name.isEmpty() ? name : convertName(&m_project, name, absolute);
}

void HlvStoredNames::relocateNode(const FhPanoramaNodeSPtr &node, bool absolute, UndoLog *undo) const
{
    ::relocateNode(&m_project, node, absolute, undo);
}

void HlvStoredNames::relocateElement(HlvConfigPanorama *cfg, FhPanoramaElement *element, bool absolute) const
{
    ::relocateElement(&m_project, cfg, element, absolute, nullptr);
}

void HlvStoredNames::relocateSkin(HlvConfigPanoramaOutputHtmlCss *html, bool absolute, bool vrSkin) const
{
    ::relocateSkin(&m_project, html, absolute, vrSkin, nullptr);
}

void HlvStoredNames::relocateOutputItem(HlvConfigPanoramaOutputItem *item, bool absolute) const
{
    ::relocateOutputItem(&m_project, item, absolute);
}

void HlvStoredNames::relocateOutputs(UndoLog *undo) const
{
    ::relocateOutputs(&m_project, undo);
}

void HlvStoredNames::rebaseAll(const QString &from, const QString &to, UndoLog *undo) const
{
    HlvPanoramaProject &project = m_project;
    rebaseAllNames(&project, [&project](const QString &name) { project.FhProject::setFileName(name); }, from, to, undo);
}

void HlvStoredNames::map(const HlvStoredFileMap &map) const
{
    // Each node once: a single panorama's master is its node.
    FhPanoramaNodeList nodes = m_project.nodeList();
    const FhPanoramaNodeSPtr master = m_project.masterNode();
    if (master && !nodes.contains(master))
        nodes.prepend(master);
    const Converter convert = map;
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes))
        convertNode(
            &m_project, node, convert,
            [&convert](HlvConfigPanoramaOutputHtmlCss *html) {
                if (const QString skin = html->skinFile(); !skin.isEmpty())
                    if (const QString to = convert(HlvStoredFile::Skin, skin); to != skin)
                        html->setSkinFile(to);
                if (const QString skin = html->vrSkinFile(); !skin.isEmpty())
                    if (const QString to = convert(HlvStoredFile::VrSkin, skin); to != skin)
                        html->setVrSkinFile(to);
            },
            nullptr);
}
