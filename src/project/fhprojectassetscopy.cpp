/*
 * Copies the open project and the files it names into another folder, so that the copy can be
 * opened there. The save goes through XML: the open project is turned to text, a second project is
 * loaded from that text, and the names are changed in the second one only. Source names are
 * resolved through the open project, new names are made relative through the copy, so the two must
 * not be swapped. A file that cannot be copied does not stop the run; it is noted with a reason,
 * and its name in the copy points back at the original where that is possible.
 */
#include "fhprojectassetscopy.h"

#include "fhinputfile.h"

#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhsavefile.h"
#include "fhsyncfolder.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaprojectfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Hidden entries count too, so a folder holding just a dot file is not empty; a folder that does
// not exist gives false.
bool hasEntries(const QDir &dir)
{
    return dir.exists() && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

QString notThere()
{
    return QCoreApplication::translate("FhProjectAssetsCopy", "the file does not exist");
}

// Copies without replacing; an existing file of the name stays and counts.
// *why says what the system said when the copy failed.
bool copyKeeping(const QString &source, const QString &target, QString *why = nullptr)
{
    if (QFileInfo::exists(target))
        return true;
    QFile file(source);
    if (file.copy(target))
        return true;
    // Set on failure only, so the caller's text stays as it was when the file was copied or
    // already there.
    if (why)
        *why = file.errorString();
    return false;
}

} // namespace

void FhProjectAssetsCopy::fail(const QString &name, const QString &reason)
{
    m_failures << name;
    // Reasons are keyed by the name as reported; a second failure of the same name replaces the
    // first reason.
    m_reasons.insert(name, reason);
}

QString FhProjectAssetsCopy::failureText(const QString &failure) const
{
    const QString reason = m_reasons.value(failure);
    return reason.isEmpty() ? failure : failure + QStringLiteral(": ") + reason;
}

FhProjectAssetsCopy::FhProjectAssetsCopy(HlvPanoramaProjectSPtr project, TranslatedFiles translatedFiles)
    : m_project(std::move(project)), m_translatedFiles(std::move(translatedFiles))
{
}

// Only finds the name, the caller makes the folder. With "translations" and "translations_1"
// present the result is "translations_2".
QString FhProjectAssetsCopy::freeFolderName(const QDir &folder, const QString &name)
{
    if (!folder.exists(name))
        return name;
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(name).arg(i);
        if (!folder.exists(candidate))
            return candidate;
    }
}

// Walks from the file's folder up to the root and compares each step with the base folder. For the
// base /p/tour, the file /p/tour/out/a is inside: /p/tour/out differs, its parent matches. The
// file itself need not exist.
bool FhProjectAssetsCopy::isInsideProjectFolder(const QString &fileName) const
{
    if (!m_project)
        return false;
    const QString base = QDir::cleanPath(QFileInfo(m_project->basePath(true)).absoluteFilePath());
    for (QDir dir(QFileInfo(fileName).absolutePath());;) {
        if (QDir::cleanPath(dir.absolutePath()) == base)
            return true;
        if (!dir.cdUp())
            return false;
    }
}

FhProjectAssetsCopy::Result FhProjectAssetsCopy::save(const QString &fileName)
{
    // Cleared before the first return, so a refused save does not show the failures of the one
    // before.
    m_failures.clear();
    m_reasons.clear();
    if (!m_project)
        return ProjectNotRead;
    if (isInsideProjectFolder(fileName))
        return InsideProjectFolder;
    // Brings the configuration up to date with the elements first, as the text made next is all
    // the copy gets to know of the project.
    m_project->writeElementsToConfig();
    const QString xml = m_project->projectToString();
    HlvPanoramaProjectSPtr copy(new HlvPanoramaProject);
    if (copy->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return ProjectNotRead;
    // Must come before the assets are copied: the names stored in the copy are made relative to
    // this file.
    copy->setFileName(fileName);
    // False means a subfolder could not be made. Files that failed do not show here: the save can
    // still end as Saved, with the failures listed.
    if (!copyProjectAssets(copy, QFileInfo(fileName).absolutePath()))
        return FoldersNotMade;
    copy->writeElementsToConfig();
    return copy->writeProjectFile(fileName) == 0 ? Saved : ProjectNotWritten;
}

// Copies the referenced file and each translated variant the language maps give for it into the
// destination. Returns the absolute path of the reference's own copy, empty when that one was not
// copied, whatever became of the variants.
QString FhProjectAssetsCopy::copyAssetFile(const QString &destination, const QString &reference,
                                           QMap<QString, QString> *copiedFileNames)
{
    const HlvPanoramaProjectSPtr &p = m_project;
    QStringList files{reference};
    for (const QMap<QString, QString> &language : std::as_const(m_translatedFiles)) {
        const QString translated = language.value(reference);
        if (!translated.isEmpty())
            files << translated;
    }
    QString result;
    const QDir dir(destination);
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        if (file.isEmpty())
            continue;
        const QString source = QFileInfo(p->expandFilename(file, true)).absoluteFilePath();
        if (!QFileInfo(source).isFile()) {
            // Index 0 is the reference itself. A translated variant that does not exist is passed
            // over without a failure; one that exists but cannot be copied is reported below.
            if (i == 0)
                fail(file, notThere());
            continue;
        }
        // Two different files of one name must not share one copy: the
        // later gets a free name. A file left by an earlier run is replaced.
        QString name = QFileInfo(source).fileName();
        QString target = dir.absoluteFilePath(name);
        // m_targets maps each target written in this run to its source. With a/1.jpg copied as
        // 1.jpg, b/1.jpg becomes 1_1.jpg; named once more, b/1.jpg stops at 1_1.jpg again, because
        // that target already belongs to it.
        if (m_targets.contains(target) && m_targets.value(target) != source) {
            const QString stem = QFileInfo(name).completeBaseName();
            const QString suffix = QFileInfo(name).suffix();
            for (int n = 1;; ++n) {
                name = suffix.isEmpty() ? QStringLiteral("%1_%2").arg(stem).arg(n)
                                        : QStringLiteral("%1_%2.%3").arg(stem).arg(n).arg(suffix);
                target = dir.absoluteFilePath(name);
                if (!m_targets.contains(target) || m_targets.value(target) == source)
                    break;
            }
        }
        bool ok = true;
        QString why;
        // A target not yet written gives an empty source here and is copied; one already made from
        // this source is reused without a second copy.
        if (m_targets.value(target) != source) {
            // QFile::copy does not overwrite, so a file left from an earlier run has to go first.
            QFile::remove(target);
            QFile in(source);
            ok = in.copy(target);
            if (ok)
                m_targets.insert(target, source);
            else
                why = in.errorString();
        }
        if (!ok) {
            fail(file, why);
            continue;
        }
        if (i == 0)
            result = target;
        // Keyed by the name as stored, not the expanded path, since that is the text looked for in
        // the catalogues later. Also entered when the copy was made by an earlier call.
        if (copiedFileNames)
            copiedFileNames->insert(file, dir.dirName() + QLatin1Char('/') + name);
    }
    return result;
}

// The catalogues of a skin lie beside it in a folder named after it: for dark.x that is
// dark_translations. The folder keeps its name next to the copied skin, and catalogues already in
// the target stay.
void FhProjectAssetsCopy::copySkinTranslations(const QString &target, const QString &skin)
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

bool FhProjectAssetsCopy::copyProjectAssets(HlvPanoramaProjectSPtr copy, const QString &target)
{
    const HlvPanoramaProjectSPtr &open = m_project;
    m_failures.clear();
    m_reasons.clear();
    // Forgets the targets of an earlier run, so files left by it are replaced and not taken for
    // name clashes.
    m_targets.clear();
    QDir dir(target);
    for (const char *sub : {"panoramas", "patches", "media", "assets"}) {
        if (!dir.exists(QLatin1String(sub)) && !dir.mkpath(QLatin1String(sub)))
            return false;
    }
    const QString panoramas = dir.absoluteFilePath(QStringLiteral("panoramas"));
    const QString patches = dir.absoluteFilePath(QStringLiteral("patches"));
    const QString media = dir.absoluteFilePath(QStringLiteral("media"));
    const QString assets = dir.absoluteFilePath(QStringLiteral("assets"));
    QMap<QString, QString> copiedFileNames;
    auto rel = [&copy](const QString &path) { return copy->relativeFilename(path); };

    // The faces of a cube whose node names one of them travel with it.
    for (const FhPanoramaNodeSPtr &node : copy->nodeList()) {
        // This loop has to run before the names are mapped below: the copy's node still holds the
        // name as the open project stored it, which the open project's node can expand.
        HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        const QString stored = input ? input->getString("filename", QString()) : QString();
        const FhPanoramaNodeSPtr original = open->nodeById(node->nodeId());
        // The project layer knows a picture only through the image backend.
        const FhPanoramaImageBackend *images = FhPanoramaImageBackend::instance();
        // Also 0 when there is no matching node or no image backend; the missing node is ruled out
        // in the next condition.
        const int type = original && images ? images->panoramaType(*original) : 0;
        if (original && input && input->inputType() == 1 && (type == 2 || type == 0) && !stored.isEmpty()) {
            const QStringList faces = original->cubeFaceFilenames(original->expandFilename(stored, true), true);
            // All six or none. The face the node names is met again in the mapping below, where
            // copyAssetFile finds it already copied and just returns its path.
            if (faces.size() >= 6)
                for (int f = 0; f < 6; ++f)
                    copyAssetFile(panoramas, faces.at(f), nullptr);
        }
    }

    // Every name the copy stores, through this one rebase: a file copied is
    // named by its copy, relative to the copy's file; one that was not by
    // the absolute name of the original, so that the copy still finds it.
    const auto original = [&open](const QString &stored) {
        // Looks for the placeholder in the folder part only: "$d/a.jpg" and URLs are kept as
        // stored, while "a$n.jpg" is expanded and made absolute.
        const QString folder = QFileInfo(stored).path();
        if (folder.contains(QLatin1Char('$')) || stored.contains(QLatin1String("://")))
            return stored;
        return QFileInfo(open->expandFilename(stored, true)).absoluteFilePath();
    };
    // What the function returns is the name the copy gets, so each branch has to return something
    // usable on failure too.
    copy->mapStoredFilenames([&](HlvStoredFile kind, const QString &stored) -> QString {
        switch (kind) {
        case HlvStoredFile::Skin:
        case HlvStoredFile::VrSkin: {
            const bool vr = kind == HlvStoredFile::VrSkin;
            QString skin = stored;
            // Changes skin in place to the file found; stored keeps the project's own spelling for
            // the failure list.
            resolveSkinFilename(open.data(), skin, vr);
            if (!QFileInfo(skin).isFile()) {
                fail(stored, notThere());
                return stored;
            }
            copySkinTranslations(target, skin);
            const QString name = QFileInfo(skin).fileName();
            QString why;
            // Skins go to the top of the target folder, not into a subfolder, and are named with
            // the project folder mark instead of a relative path.
            if (copyKeeping(skin, dir.absoluteFilePath(name), &why))
                return QLatin1String(HlvProjectFile::projectFolderMark) + name;
            fail(stored, why);
            return QFileInfo(skin).absoluteFilePath();
        }
        case HlvStoredFile::OutputAsset: {
            const QFileInfo source(open->expandFilename(stored, true));
            if (!source.exists()) {
                fail(stored, notThere());
                return original(stored);
            }
            const QString destination = QDir(assets).absoluteFilePath(source.fileName());
            // An output asset may be a whole folder, which is synchronised into assets under its
            // own name.
            if (source.isDir()) {
                QDir(assets).mkpath(source.fileName());
                syncFolder(QDir(source.absoluteFilePath()), QDir(destination));
            } else if (QString why; !copyKeeping(source.absoluteFilePath(), destination, &why)) {
                fail(stored, why);
                return source.absoluteFilePath();
            }
            return rel(destination);
        }
        case HlvStoredFile::Panorama:
        case HlvStoredFile::Patch:
        case HlvStoredFile::Media: {
            const QString folder = kind == HlvStoredFile::Panorama ? panoramas
                                   : kind == HlvStoredFile::Patch  ? patches
                                                                   : media;
            // Only media names are recorded for the catalogues; panoramas and patches are copied
            // without an entry.
            const QString c =
                copyAssetFile(folder, stored, kind == HlvStoredFile::Media ? &copiedFileNames : nullptr);
            return c.isEmpty() ? original(stored) : rel(c);
        }
        }
        return stored;
    });

    const FhPanoramaNodeSPtr openMaster = open->masterNode();
    HlvConfigPanoramaProjectSettings *openSettings =
        openMaster && openMaster->config() ? openMaster->config()->projectSettings() : nullptr;
    const QString translations =
        QFileInfo(open->expandFilename(openSettings ? openSettings->translationsPath() : QStringLiteral("translations"),
                                       true))
            .absoluteFilePath();
    // With no folder or an empty one, the copy's translations path is left as loaded.
    if (QDir source(translations); hasEntries(source)) {
        // The folder is always a new one, so catalogues already in the target are neither kept in
        // place of these nor rewritten.
        const QString name = freeFolderName(dir, source.dirName());
        dir.mkpath(name);
        const QDir out(dir.absoluteFilePath(name));
        for (const QString &file :
             source.entryList({QStringLiteral("*.po"), QStringLiteral("*.pot")}, QDir::Files)) {
            const QString copied = out.absoluteFilePath(file);
            // Read whole with the catalogue reader's cap: one past it is
            // copied as it is and named, not rewritten.
            QByteArray bytes;
            QString why;
            // The copy is read back, not the source, so the rewriting below never touches the
            // project's own catalogue.
            if (!copyKeeping(source.absoluteFilePath(file), copied, &why)
                || !FhInputFile::read(copied, FhInputFile::Kind::Catalogue, &bytes, &why)) {
                fail(source.absoluteFilePath(file), why);
                continue;
            }
            // Rewritten as bytes: a line that is not UTF-8 is copied as it
            // is, not as the U+FFFD a reader shows for it.
            const bool po = QFileInfo(file).suffix() == QLatin1String("po");
            // Catalogue entries that are media names must follow the files: msgid "img/a.jpg"
            // becomes msgid "media/a.jpg". The pattern includes both quotes, so a text that merely
            // contains the name does not match. In .po files a msgstr holding the name is changed
            // as well.
            for (auto it = copiedFileNames.constBegin(); it != copiedFileNames.constEnd(); ++it) {
                const QString pattern = QStringLiteral(" \"%1\"");
                bytes.replace((QStringLiteral("msgid") + pattern.arg(it.key())).toUtf8(),
                              (QStringLiteral("msgid") + pattern.arg(it.value())).toUtf8());
                if (po)
                    bytes.replace((QStringLiteral("msgstr") + pattern.arg(it.key())).toUtf8(),
                                  (QStringLiteral("msgstr") + pattern.arg(it.value())).toUtf8());
            }
            // Written whole: a catalogue cut short by a full disk is no catalogue.
            if (!fhWriteWholeFile(copied, bytes))
                fail(source.absoluteFilePath(file),
                     QCoreApplication::translate("FhProjectAssetsCopy", "the catalogue could not be rewritten"));
        }
        const FhPanoramaNodeSPtr master = copy->masterNode();
        if (master && master->config() && master->config()->projectSettings())
            master->config()->projectSettings()->setTranslationsPath(rel(out.absolutePath()));
    }

    return true;
}
