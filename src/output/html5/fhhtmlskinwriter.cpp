/*
 * Turns the output's skin document into a script with its images, and does the same for the VR
 * skin when WebXR is on. readSkins can run first to catch an unreadable skin; write then takes the
 * documents already held, or loads them itself, and generates, saves and registers the results.
 * Node images that have to wait for a node's tiles stay behind in m_waiting together with their
 * generator. The caller asks waitingNodeImageLevel which picture level they need and calls
 * writeNodeImagesOf once the tiles are done. Loaded skins and their prefixes are shared through
 * the writer, where the library step reads them too.
 */
#include "fhhtmlskinwriter.h"

#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhinputfile.h"
#include "fhnodeimageloader.h"
#include "fhoutputskinpath.h"
#include "fhtext.h"
#include "fhtranslationsprocessor.h"
#include "fhsavefile.h"
#include "fhskincolors.h"
#include "fhwritefailure.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaprojectfile.h"
#include "htmltemplate.h"
#include "javascriptskin.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinmodel2.h"
#include "skinziparchive.h"
#include "vrskin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Outside any namespace, as the resource system wants it.
static void initSkinStepResources()
{
    // Resources linked in from a static library are not registered unless they are initialised by
    // name, and the icons copied below could then not be found.
    Q_INIT_RESOURCE(halvora_output);
}

namespace {

// A folder name: its placeholders alone, as the library copy expands it.
QString expandedWith(const FhPanoramaNodeSPtr &node, const QSharedPointer<HlvPanoramaProject> &project,
                     const QString &text)
{
    // The node also resolves its own placeholders; without a node only the project can expand the
    // text.
    return node ? node->expandPlaceholders(text) : project->expandPlaceholders(text);
}

// The skin document written as XML beside the player configuration, when
// the output asks for it; false when it could not be written, which the
// build must not pass over, as it would leave the older file.
bool exportSkinXml(Skin &skin, const QString &path)
{
    // toXml is given an archive to work with, but it ends with this function: only the XML itself
    // reaches the disk.
    SkinZipArchive archive;
    const QByteArray xml = skin.toXml(&archive);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return fhWriteWholeFile(path, xml);
}

} // namespace

FhHtmlSkinWriter::FhHtmlSkinWriter(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

// Defined here, where JavaScriptSkin is a complete type. The header only declares it, and the
// unique_ptr in WaitingImages could not delete it from there.
FhHtmlSkinWriter::~FhHtmlSkinWriter() = default;

bool FhHtmlSkinWriter::loadSkin(const QString &path, QSharedPointer<SkinModel2> &document, bool vr)
{
    // No skin named is not an error, so nothing is reported. readSkins tells this case from a
    // failed load by looking at the path again.
    if (path.isEmpty())
        return false;
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    QString file = path;
    if (QFileInfo(file).isRelative())
        file = skinDir(vr).absolutePath() + QLatin1Char('/') + file;
    // "basic" becomes "basic.fhsk" in the skin folder, but "basic.v2" is left alone, because "v2"
    // already counts as a suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
    // One line for one fault, saying what is wrong, as the skin editor says
    // it when it opens the file.
    if (!QFileInfo::exists(file)) {
        m_writer.addError(SkinFileTexts::missing(file));
        return false;
    }
    if (const QString refused = FhInputFile::refusal(file); !refused.isEmpty()) {
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::unableToOpenSkin).arg(file) + QStringLiteral(": ") + refused);
        return false;
    }
    // A folder passes the existence test above, so it has to be turned away here before the reader
    // gets it.
    if (!QFileInfo(file).isFile()) {
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::unableToOpenSkin).arg(file));
        return false;
    }
    QSharedPointer<SkinModel2> model(new SkinModel2(project));
    model->resetSkin(model);
    // A skin that does not read whole is not generated: half a skin would
    // publish a tour with parts of its interface silently missing.
    if (model->load(file, false) != 0) {
        // simplified() folds line breaks and runs of spaces, which keeps the reader's message to
        // one line.
        m_writer.addError(model->loadError.isEmpty() ? FhHtmlTexts::exportText(FhHtmlTexts::unableToOpenSkin).arg(file)
                                            : model->loadError.simplified());
        return false;
    }
    // Kept and generated without their own content: said once per skin, but
    // the output is sound and stays.
    if (!model->unknownKinds.isEmpty())
        m_writer.addNotice(SkinFileTexts::unknownKinds(file, model->unknownKinds));
    // Set only on success: after a failed load the caller's pointer still holds what it held
    // before.
    document = model;
    return true;
}

bool FhHtmlSkinWriter::readSkins(const FhPanoramaNodeSPtr &node)
{
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    // Without a project or HTML settings there is no skin to read, which is no reason to stop the
    // build.
    if (!project || !m_writer.m_html)
        return true;
    if (m_writer.skinDocuments.isEmpty()) {
        const QString path = fhOutputSkinPath(project, node, m_writer.m_html->skinFile(), false);
        QSharedPointer<SkinModel2> loaded;
        if (loadSkin(path, loaded, false)) {
            m_writer.skinDocuments.append(loaded);
            // The key is a raw pointer; the shared pointer appended just above keeps the document
            // alive for it. The empty prefix marks the main skin, as opposed to "vr".
            m_writer.skinPrefixes.insert(loaded.data(), QString());
        } else if (!path.isEmpty()) {
            return false;
        }
    }
    // The VR skin is kept in a member and not in skinDocuments, whose first entry write takes for
    // the main skin.
    if (m_writer.m_html->webvr() && m_writer.m_html->webvr()->enabled() && !m_vrSkinDocument) {
        const QString path = fhOutputSkinPath(project, node, m_writer.m_html->vrSkinFile(), true);
        if (!loadSkin(path, m_vrSkinDocument, true) && !path.isEmpty())
            return false;
    }
    return true;
}

void FhHtmlSkinWriter::applySkinColors(const QSharedPointer<Skin> &document, bool vr)
{
    // A skin that is not a SkinModel2 gives a null pointer here and keeps the colours it has.
    const QSharedPointer<SkinModel2> model = qSharedPointerDynamicCast<SkinModel2>(document);
    if (!model || !m_writer.m_html)
        return;
    FhSkinColors::applyOutputColors(model,
                                    vr ? m_writer.m_html->vrSkinColorsConfiguration() : m_writer.m_html->skinColorsConfiguration());
}

void FhHtmlSkinWriter::write(FhPanoramaNodeSPtr node, FhProgressSPtr progress)
{
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    if (!project || !m_writer.m_html)
        return;
    initSkinStepResources();
    // Generators left from an earlier run go first, or their images would be mixed with those of
    // this run.
    m_waiting.clear();

    QSharedPointer<Skin> skin;
    // Reached with an empty list when readSkins did not run or no skin is named. A failed load
    // leaves skin null, which skips the main skin but not the VR part.
    if (m_writer.skinDocuments.isEmpty()) {
        QSharedPointer<SkinModel2> loaded;
        if (loadSkin(fhOutputSkinPath(project, node, m_writer.m_html->skinFile(), false), loaded, false)) {
            skin = loaded;
            m_writer.skinDocuments.append(skin);
            m_writer.skinPrefixes.insert(skin.data(), QString());
        }
    } else {
        skin = m_writer.skinDocuments.first();
    }

    const bool htmlPage = m_writer.m_html->html() && m_writer.m_html->html()->enabled();
    const QString skinName = m_writer.m_html->skinOutFilename();
    // The script goes beside the page when there is one, else to the output path. The XML export
    // below goes by the output path in both cases, so the two folders can differ.
    const QString scriptPath = htmlPage ? m_writer.htmlFilePath(skinName) : m_writer.outputFilePath(skinName);
    const QString scriptFolder = QFileInfo(scriptPath).absolutePath();
    // "x" is never written; it only serves to get the folder out of outputFilePath.
    const QString configurationFolder = QFileInfo(m_writer.outputFilePath(QStringLiteral("x"))).absolutePath();

    // Path and text are recorded before the file is written, so both are there even if writing
    // fails. Creation lines are left out of the text, as they would make it differ between two
    // builds of the same skin.
    auto writeScript = [this](const QString &path, const QStringList &lines) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_scriptPaths.append(QFileInfo(path).absoluteFilePath());
        for (const QString &line : lines)
            if (!line.startsWith(QLatin1String(FhHtmlTexts::skinCreationLinePrefix)))
                m_scriptText += line.toUtf8() + '\n';
        if (!fhWriteWholeText(path, lines.join(QLatin1Char('\n')))) {
            m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(path), path));
            return false;
        }
        return true;
    };
    // Takes over the generator, which ends with this call unless node images have to wait. The
    // script lines are complete at once, since they need only the names of those images.
    auto generate = [&](std::unique_ptr<JavaScriptSkin> generator, const QString &category) {
        generator->project = project;
        generator->outputFolder = scriptFolder;
        QDir().mkpath(scriptFolder);
        generator->generateFiles();
        const QStringList lines = generator->generate();
        // The pictures of a node whose tiles read its picture in bands wait
        // for those tiles (the script names them, not their pixels).
        QSet<const FhPanoramaNode *> waiting;
        for (int i = 0; i < project->nodeCount(); ++i) {
            FhPanoramaNode &each = *project->nodeAt(i);
            // Both conditions are needed: a node on the streamed road for which the skin gives a
            // level below 0 has nothing to wait for.
            if (FhNodeImageLoader::takesStreamedRoad(each) && generator->nodeImageSourceLevel(each) >= 0)
                waiting.insert(&each);
        }
        // The set is captured by copy because the generator may be kept in m_waiting long after
        // the local set is gone.
        generator->rendersNodeImagesOf = [waiting](const FhPanoramaNode &n) { return !waiting.contains(&n); };
        generator->generateNodeImages(progress);
        QStringList written;
        generator->outputFiles(&written);
        for (const QString &warning : std::as_const(generator->warnings))
            m_writer.addError(warning);
        // Warnings and files have been handed on by now. Left in a kept generator, they would be
        // reported a second time by writeNodeImagesOf.
        generator->warnings.clear();
        generator->files.clear();
        if (!waiting.isEmpty())
            m_waiting.push_back(WaitingImages{std::move(generator), waiting, category});
        return std::make_pair(lines, written);
    };

    if (skin) {
        // Colours and map elements are settled before the generator is built, so that script,
        // libraries and XML come from the same state of the document.
        applySkinColors(skin, false);
        m_writer.resolveMapElements(skin);
        auto generator = std::make_unique<JavaScriptSkin>(
            skin, expandedWith(node, project, m_writer.m_html->skinImagePath()), false);
        generator->mediaFolder = JavaScriptSkin::mediaFolderForPrefix(m_writer.skinPrefixes.value(skin.data()));
        generator->skinConfiguration = m_writer.m_html->skinConfiguration();
        generator->skinTablesConfiguration = m_writer.m_html->skinTablesConfiguration();
        generator->maxInlineSize = m_writer.m_html->skinMaxInlineSize();
        generator->svgToPng = m_writer.m_html->skinSvgToPng();
        generator->translations = m_writer.m_translations->skinTranslationsJson();
        const auto [lines, written] = generate(std::move(generator), QStringLiteral("skin"));
        m_writer.writeSkinLibraries(progress, scriptPath, skin);
        if (m_writer.m_html->skinExportXml()) {
            const QString xmlPath = configurationFolder + QLatin1Char('/') + QLatin1String(FhHtmlTexts::skinXmlFile);
            if (!exportSkinXml(*skin, xmlPath))
                m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(xmlPath), xmlPath));
        }
        // The images are registered even if the script cannot be saved; the script itself is
        // listed only after a successful write.
        m_writer.m_fileRegistry.addFiles(written, QStringLiteral("skin"));
        // Listed with the other output files, so packages and uploads carry it.
        if (writeScript(scriptPath, lines))
            m_writer.m_fileRegistry.addFile(scriptPath, QStringLiteral("skin"));
    }

    if (!m_writer.m_html->webvr() || !m_writer.m_html->webvr()->enabled())
        return;
    // Uses the document readSkins has kept, and loads one only if there is none. A failed load
    // ends the step here with the main skin already written.
    QSharedPointer<SkinModel2> vrModel = m_vrSkinDocument;
    if (!vrModel && !loadSkin(fhOutputSkinPath(project, node, m_writer.m_html->vrSkinFile(), true), vrModel, true))
        return;
    const QSharedPointer<Skin> vrSkin = vrModel;
    applySkinColors(vrSkin, true);
    const QString prefix = QStringLiteral("vr");
    m_writer.skinDocuments.append(vrSkin);
    m_writer.skinPrefixes.insert(vrSkin.data(), prefix);

    QString imageFolder = m_writer.m_html->skinImagePath();
    // Keeps the VR images apart from the main skin's: "skin/images" becomes "skin/images_vr". A
    // path without the word "images" stays as it is.
    imageFolder.replace(QStringLiteral("images"), QStringLiteral("images_") + prefix);
    auto generator = std::make_unique<VrSkin>(vrSkin, expandedWith(node, project, imageFolder), false);
    generator->mediaFolder = JavaScriptSkin::mediaFolderForPrefix(prefix);
    generator->skinConfiguration = m_writer.m_html->vrSkinConfiguration();
    generator->skinTablesConfiguration = m_writer.m_html->vrSkinTablesConfiguration();
    generator->maxInlineSize = m_writer.m_html->skinMaxInlineSize();
    // Fixed for VR, where the main skin follows the output's setting.
    generator->svgToPng = true;
    // The VR script quotes the text, so it travels as the body of a string.
    generator->translations = escapeJavaScript(m_writer.m_translations->vrSkinTranslationsJson());
    // Named as the page template names it, so the page finds the file.
    const QString vrPath = scriptFolder + QLatin1Char('/') + htmlVrSkinFileName(QFileInfo(scriptPath).fileName());
    const auto [lines, written] = generate(std::move(generator), QStringLiteral("vrskin"));
    m_writer.m_fileRegistry.addFiles(written, QStringLiteral("vrskin"));
    if (writeScript(vrPath, lines))
        m_writer.m_fileRegistry.addFile(vrPath, QStringLiteral("vrskin"));
    // These icons are copied only on the VR path, after the script, and even if saving that script
    // failed.
    m_writer.copyOutputFile(QLatin1String(FhHtmlTexts::vrShowIconResource), QLatin1String(FhHtmlTexts::vrShowIconFile), true);
    m_writer.copyOutputFile(QLatin1String(FhHtmlTexts::vrHideIconResource), QLatin1String(FhHtmlTexts::vrHideIconFile), true);
    if (m_writer.m_html->skinExportXml()) {
        const QString xmlPath = configurationFolder + QLatin1Char('/') + QLatin1String(FhHtmlTexts::vrSkinXmlFile);
        if (!exportSkinXml(*vrSkin, xmlPath))
            m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(xmlPath), xmlPath));
    }
}

int FhHtmlSkinWriter::waitingNodeImageLevel(FhPanoramaNode &node) const
{
    // The main and the VR skin may both wait for one node. If one reads level 2 and the other
    // level 1, the answer is 1, because the larger picture can serve both; 0 is the full picture
    // and beats any other.
    int level = -1;
    for (const WaitingImages &w : m_waiting) {
        if (!w.nodes.contains(&node))
            continue;
        const int own = w.generator->nodeImageSourceLevel(node);
        if (own >= 0)
            level = level < 0 ? own : std::min(level, own);
    }
    return level;
}

bool FhHtmlSkinWriter::nodeImagesWait() const
{
    // Looks into the sets, since an entry stays in m_waiting after its last node has been served.
    return std::any_of(m_waiting.begin(), m_waiting.end(), [](const WaitingImages &w) { return !w.nodes.isEmpty(); });
}

void FhHtmlSkinWriter::writeNodeImagesOf(const FhPanoramaNode *node, FhProgressSPtr progress)
{
    for (WaitingImages &w : m_waiting) {
        // With a node, a generator that does not wait for it is passed over; with null, only one
        // whose set is already empty.
        if (node ? !w.nodes.contains(node) : w.nodes.isEmpty())
            continue;
        // A copy, because w.nodes shrinks at the end of the round while the generator's filter
        // keeps using this set.
        const QSet<const FhPanoramaNode *> now = node ? QSet<const FhPanoramaNode *>{node} : w.nodes;
        JavaScriptSkin &generator = *w.generator;
        // Replaces the filter set in write, which left out the waiting nodes, with its opposite:
        // now only the nodes of this call are drawn.
        generator.rendersNodeImagesOf = [now](const FhPanoramaNode &n) { return now.contains(&n); };
        generator.generateNodeImages(progress);
        QStringList written;
        generator.outputFiles(&written);
        for (const QString &warning : std::as_const(generator.warnings))
            m_writer.addError(warning);
        generator.warnings.clear();
        generator.files.clear();
        m_writer.m_fileRegistry.addFiles(written, w.category);
        // Taken out once written, so calling again for the same node draws nothing, and a final
        // call with null picks up just the rest.
        w.nodes -= now;
    }
}
