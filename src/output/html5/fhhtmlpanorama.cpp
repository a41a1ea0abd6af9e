// The HTML5 writer's frame, its final write and its file hooks: media,
// skin sounds, assets and the test sound.
#include "fhhtmlpanorama.h"

#include "fhparallel.h"

#include "fhbuildinfo.h"
#include "fhhtmlmaps.h"
#include "fhhtmlnodeimageinfo.h"
#include "fhhtmlplayerfiles.h"
#include "fhhtmlplayersettings.h"
#include "fhhtmlsettingscheck.h"
#include "fhhtmlskinlibraries.h"
#include "fhhtmltexts.h"
#include "fhhtmlvrfiles.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhpofile.h"
#include "fhprogressstop.h"
#include "fhsavefile.h"
#include "fhtilecache.h"
#include "fhutf8blocks.h"
#include "fhwritefailure.h"
#include "fhxmltexts.h"
#include "fhxmlwriting.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanorama.h"
#include "htmltemplatedocument.h"
#include "skin.h"
#include "skinsound.h"
#include "xfmremapworker.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <zlib.h>

FhHtmlPanorama::FhHtmlPanorama(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputHtmlCss *output,
                               QVariantMap *templateVariables)
    : FhXmlPanorama(project, output, templateVariables, FhHtmlNodeImageInfo::instance())
    , m_html(output)
{
    m_webOutput = true;
    m_hotspotsWritten = false;
    m_templateVariables = templateVariables;
}

FhHtmlPanorama::~FhHtmlPanorama()
{
    externalCss.clear();
    externalJs.clear();
}

QString FhHtmlPanorama::contentToken(const QString &configurationText, const QString &configurationPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The text without the creation-time comment's words, wherever they stand.
    const QDomNode comment = m_document.documentElement().firstChild();
    const QString removed = comment.isComment() ? comment.nodeValue() : QString();
    const QStringView configuration(configurationText);
    // Converted a block at a time: a large tour's configuration is not
    // copied whole to be hashed.
    const auto add = [&hash](const QByteArray &bytes) {
        hash.addData(bytes);
        return true;
    };
    qsizetype done = 0;
    for (qsizetype at = removed.isEmpty() ? -1 : configuration.indexOf(removed); at >= 0;
         at = configuration.indexOf(removed, done)) {
        fhForEachUtf8Block(configuration.sliced(done, at - done), add);
        done = at + removed.size();
    }
    fhForEachUtf8Block(configuration.sliced(done), add);
    hash.addData(m_skins.scriptText());
    QStringList files = m_fileRegistry.allFiles();
    files.removeDuplicates();
    files.sort();
    // Both are in the digest already, without their creation times.
    const QString configurationFile = QFileInfo(configurationPath).absoluteFilePath();
    const QStringList scripts = m_skins.scriptPaths();
    files.removeIf([&](const QString &file) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        return absolute == configurationFile || scripts.contains(absolute);
    });
    // A tour's tiles are read back here: each file's digest on all cores,
    // taken in name order. One that cannot be read counts as absent. A
    // token only has to change with the files, so a file's digest is its
    // CRC-32 and size: several times cheaper than a SHA-1 of every tile.
    const QList<QByteArray> digests = FhParallel::mapped<QByteArray>(files, [](const QString &file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        char buffer[1 << 16];
        uLong crc = crc32_z(0, nullptr, 0);
        quint64 size = 0;
        for (;;) {
            const qint64 n = f.read(buffer, sizeof buffer);
            if (n < 0)
                return QByteArray();
            if (n == 0)
                break;
            crc = crc32_z(crc, reinterpret_cast<const Bytef *>(buffer), size_t(n));
            size += quint64(n);
        }
        QByteArray digest;
        QDataStream(&digest, QIODevice::WriteOnly) << quint32(crc) << size;
        return digest;
    });
    const QDir output(QFileInfo(outputFilePath(QStringLiteral("x"))).absolutePath());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (digests[i].isEmpty())
            continue;
        hash.addData(output.relativeFilePath(files[i]).toUtf8());
        hash.addData(digests[i]);
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

QString FhHtmlPanorama::pageLanguage() const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const HlvConfigPanoramaProjectSettings *settings = project ? project->projectSettings() : nullptr;
    const QString language = settings ? FhPo::localeToLanguageTag(settings->language().trimmed()) : QString();
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    const auto named = [](const QString &l) { return l.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0 && tag.match(l).hasMatch(); };
    if (named(language))
        return language;
    // Without a language of the project's own the page reads in its skin's: the texts a
    // visitor meets first are the skin's buttons and panels; without a skin, the player's own,
    // which are English.
    for (const QSharedPointer<Skin> &skin : skinDocuments) {
        if (skinPrefixes.value(skin.data()).isEmpty()) {
            const QString own = FhPo::localeToLanguageTag(skin->language.trimmed());
            return named(own) ? own : QString();
        }
    }
    return QStringLiteral("en");
}

QString FhHtmlPanorama::startExcerpt() const
{
    const QDomElement root = m_document.documentElement();
    QDomElement node;
    if (root.tagName() == QLatin1String("tour")) {
        // The node the player opens: the start, else the first (as the player falls back).
        const QString start = root.attribute(QStringLiteral("start"));
        for (QDomElement p = root.firstChildElement(QStringLiteral("panorama")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("panorama"))) {
            if (node.isNull() || p.attribute(QStringLiteral("id")) == start)
                node = p;
            if (p.attribute(QStringLiteral("id")) == start)
                break;
        }
    } else if (root.tagName() == QLatin1String("panorama")) {
        node = root;
    }
    if (node.isNull())
        return {};
    QDomDocument excerpt;
    QDomElement panorama = excerpt.createElement(QStringLiteral("panorama"));
    panorama.setAttribute(QStringLiteral("id"), node.attribute(QStringLiteral("id")));
    if (root.tagName() == QLatin1String("tour")) {
        QDomElement tour = excerpt.createElement(QStringLiteral("tour"));
        tour.setAttribute(QStringLiteral("start"), node.attribute(QStringLiteral("id")));
        tour.appendChild(panorama);
        excerpt.appendChild(tour);
    } else {
        excerpt.appendChild(panorama);
    }
    static const QStringList parts = {QStringLiteral("input"), QStringLiteral("view"), QStringLiteral("flyintransition"),
                                      QStringLiteral("altinput")};
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (parts.contains(e.tagName()))
            panorama.appendChild(excerpt.importNode(e, true));
    }
    return FhXmlWriting::toString(excerpt, -1);
}

int FhHtmlPanorama::write(FhProgressSPtr progress)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return 1;
    // Whatever the session did before (failed runs, released images), every
    // node is written from its picture: one that has none is read again
    // here (before the name checks, which pass over nodes without one), and
    // one that still has none is named when its input is written.
    FhNodeImageLoader::readMissingPictures(*project);
    const QString refusal = refusedSettings();
    if (!refusal.isEmpty()) {
        addError(refusal);
        return SettingsRefused;
    }
    // A skin that cannot be read must not leave a new page and configuration
    // beside the skin script of an earlier run (or none at all).
    if (!readSkins(project->startNode()))
        return FhHtmlTexts::unreadableSkinResult;
    const int result = FhXmlPanorama::write(progress);
    if (result != 0)
        return result;
    if (readPreviewAhead && !(progress && progress->isCanceled()) && !fhIsStopRequested())
        startPreviewDrawing();

    const FhPanoramaNodeSPtr start = project->startNode();
    const QString path = start ? start->expandFilename(m_output->filename(), true)
                               : project->expandFilename(m_output->filename(), true);
    // Every node's tiles are written: the remap caches kept for the next
    // node go while the configuration's text is made. A pool thread unmaps
    // them: on this one each unmapping waits for the other cores' flushes.
    // The page's preview, one small remap, makes its own.
    FhParallel::runLater([] { XfmRemapWorker::releaseKeptCaches(); });
    const QString text = xmlText();
    if (m_templateVariables) {
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::panoramaVariable), text);
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::startExcerptVariable), startExcerpt());
        externalCss.removeDuplicates();
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::externalCssVariable), externalCss);
        externalJs.removeDuplicates();
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::externalJsVariable), externalJs);
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::versionVariable), QLatin1String(FhBuildInfo::version));
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::contentTokenVariable), contentToken(text, path));
        m_templateVariables->insert(QLatin1String(FhHtmlTexts::languageVariable), pageLanguage());
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A full disk must not leave a cut-off configuration that counts as written.
    if (!fhWriteWholeText(path, text))
        addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(path), path));
    m_fileRegistry.addFile(path);
    m_configurationPath = path;
    // The output item's list was taken from the writer's before the
    // configuration existed; publishing sends what that list holds.
    if (m_output)
        m_output->fileRegistry().addFile(path);
    return 0;
}

void FhHtmlPanorama::publishFileList()
{
    FhXmlPanorama::publishFileList();
}

QDomElement FhHtmlPanorama::writeHotspots(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    return FhXmlPanorama::writeHotspots(node, panorama);
}

QDomElement FhHtmlPanorama::writeMedia(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    return FhXmlPanorama::writeMedia(node, panorama);
}

void FhHtmlPanorama::copyMediaFile(QDomElement element, const QString &, const QString &file, FhPanoramaNodeSPtr,
                                   HlvConfigPanoramaSoundItem *)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const QString source = project->expandFilename(file, true);
    const QString target = ownOutputName(QLatin1String(FhXmlTexts::mediaFolder), source);
    copyOutputFile(source, target, true);
    element.setAttribute(QStringLiteral("url"), target);
}

void FhHtmlPanorama::writeSkinSound(QDomElement element, SkinSound *sound)
{
    if (!sound)
        return;
    const QString name = QString::fromLatin1(FhHtmlTexts::skinSoundFile).arg(QString::fromUtf8(sound->id.toLatin1()));
    const QString path = outputFilePath(name);
    // A sound id comes from the skin file: one that climbs out of the output
    // folder is not written anywhere else.
    if (!isInsideOutputFolder(path)) {
        addError(FhXmlTexts::exportText(FhXmlTexts::nameOutsideOutput).arg(name));
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!fhWriteWholeFile(path, sound->data))
        addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(path), path));
    element.setAttribute(QStringLiteral("url"), name);
    m_fileRegistry.addFile(path);
}

void FhHtmlPanorama::copyAssets()
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_html)
        return;
    for (const QString &entry : m_html->assets()) {
        const QString source = project->expandFilename(entry, true);
        const QString target = ownOutputName(QLatin1String(FhHtmlTexts::assetsFolder), source);
        if (QFileInfo(source).isDir()) {
            if (!copyOutputFolder(source, target, true))
                addError(FhHtmlTexts::exportText(FhHtmlTexts::cannotCopyAssets).arg(entry));
        } else {
            copyOutputFile(source, target, true);
        }
    }
}

// Outside any namespace, as the resource system wants it.
static void initOutputResources()
{
    Q_INIT_RESOURCE(halvora_output);
}

void FhHtmlPanorama::copyTestSound()
{
    initOutputResources();
    if (m_mediaWritten)
        copyOutputFile(QLatin1String(FhHtmlTexts::testSoundResource), QLatin1String(FhHtmlTexts::testSoundFile), true);
}

QString FhHtmlPanorama::playerSourcePath()
{
    return FhHtmlPlayerFiles::sourcePath();
}

QByteArray FhHtmlPanorama::playerScriptBytes(const QString &runtimeText)
{
    return FhHtmlPlayerFiles::scriptBytes(runtimeText);
}

QByteArray FhHtmlPanorama::playerScriptBytes(const QByteArray &runtimeBytes)
{
    return FhHtmlPlayerFiles::scriptBytes(runtimeBytes);
}

void FhHtmlPanorama::writePlayerFiles(FhProgressSPtr progress)
{
    // Whatever node pictures still wait (a node no tiles were written for).
    m_skins.writeNodeImagesOf(nullptr, progress);
    FhHtmlPlayerFiles(*this).write();
}

void FhHtmlPanorama::writeVrFiles(FhProgressSPtr progress)
{
    FhHtmlVrFiles(*this).write(progress);
}

void FhHtmlPanorama::resolveMapElements(const QSharedPointer<Skin> &document)
{
    FhHtmlMaps(*this).resolveMapElements(document);
}

void FhHtmlPanorama::writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress)
{
    FhXmlPanorama::writePanorama(node, panorama, progress);
    writePlayerSettings(panorama, node);
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // A stopped run reads no picture for a page it will not make.
    const bool stopped = (progress && progress->isCanceled()) || fhIsStopRequested();
    if (!stopped) {
        // Its tiles are written: the skins' pictures of it come of the level
        // they kept, which only the page's preview needs after them.
        const bool held = FhNodeImageLoader::isLoaded(*node);
        m_skins.writeNodeImagesOf(node.data(), progress);
        if (node->panorama() && !(readPreviewAhead && project && node == project->startNode())) {
            node->panorama()->keptSource.reset();
            node->panorama()->keptSourceLevel = 0;
            // Pixels read for those pictures alone go with them.
            if (!held && FhNodeImageLoader::isLoaded(*node))
                FhNodeImageLoader::releaseReadPixels(*node);
        }
    }
    if (readPreviewAhead && !stopped && project && project->nodeCount() > 0
        && node == project->nodeAt(project->nodeCount() - 1)) {
        startPreviewRead();
        if (onlyPreviewReadsPictures())
            startPreviewDrawing();
    }
}

bool FhHtmlPanorama::onlyPreviewReadsPictures() const
{
    // After the last node's tiles, the VR pictures and the skins' pictures
    // still to be written read the nodes' pictures; nothing else does.
    const bool vrPictures = m_html && m_html->webvr() && m_html->webvr()->enabled();
    return !vrPictures && !m_skins.nodeImagesWait();
}

void FhHtmlPanorama::startPreviewRead()
{
    // The built-in pages save the preview as a JPEG.
    HtmlTemplateDocument::prepareImageWriter(QByteArrayLiteral("jpg"));
    // The page's preview is rendered from the start node's picture, which a
    // node tiled band by band never held whole: from the level its tiles
    // kept of it as they were made, else from the picture read here.
    // Once the last node's tiles are written that read runs on the load
    // thread beside the configuration, the player files and the template's
    // start, not after them. Only a picture the preview reads whole anyway:
    // a larger one is previewed from a level reduced from its bands.
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr start = project ? project->startNode() : FhPanoramaNodeSPtr();
    if (!start || !start->config())
        return;
    const QSharedPointer<HlvPanorama> panorama = start->panorama();
    const FhImageSPtr header = panorama ? panorama->primaryImage() : FhImageSPtr();
    if (!header || !panorama->keptSource.isNull() || header->loadState() != FhImage::LoadHeader
        || FhNodeImageLoader::isLoaded(*start) || FhNodeImageLoader::isNodeQueued(*project, start)
        || FhNodeImageLoader::isNodeLoading(*project, start) || !FhNodeImageRenderer::picturesReadItWhole(*start))
        return;
    FhNodeImageLoader::loadNodeImage(*project, start, true);
}

void FhHtmlPanorama::startPreviewDrawing(int remapThreads)
{
    // Only from the kept level: nothing else reads it now (the skins' and VR
    // pictures are written), and no read of the picture waits on this thread.
    // Once: it may start as soon as the start node's tiles are written.
    if (m_previewAhead.image.valid())
        return;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr start = project ? project->startNode() : FhPanoramaNodeSPtr();
    const QSharedPointer<HlvPanorama> panorama = start ? start->panorama() : QSharedPointer<HlvPanorama>();
    if (!m_html || !panorama || !start->config() || panorama->keptSource.isNull() || FhNodeImageLoader::isImageOutdated(*start))
        return;
    // The size the built-in pages ask for.
    const int width = m_html->windowWidth() > 0 ? m_html->windowWidth() : 640;
    const int height = m_html->windowHeight() > 0 ? m_html->windowHeight() : 480;
    const int level = FhNodeImageRenderer::previewSourceLevel(*start, width, height);
    if (level <= 0 || level < panorama->keptSourceLevel)
        return;
    m_previewAhead = HtmlTemplateDocument::drawPreviewAhead(project, width, height, remapThreads);
}

void FhHtmlPanorama::dropPreviewDrawing()
{
    if (m_previewAhead.image.valid())
        m_previewAhead.image.wait();
    m_previewAhead = {};
}

void FhHtmlPanorama::writePlayerSettings(QDomElement panorama, FhPanoramaNodeSPtr node)
{
    FhHtmlPlayerSettings(*this).write(panorama, node);
}

void FhHtmlPanorama::writeSkinLibraries(FhProgressSPtr progress, const QString &skinScriptPath,
                                        const QSharedPointer<Skin> &document)
{
    FhHtmlSkinLibraries(*this).writeSkinLibraries(progress, skinScriptPath, document);
}

bool FhHtmlPanorama::loadSkin(const QString &path, QSharedPointer<SkinModel2> &document, bool vr)
{
    return m_skins.loadSkin(path, document, vr);
}

bool FhHtmlPanorama::readSkins(const FhPanoramaNodeSPtr &node)
{
    return m_skins.readSkins(node);
}

void FhHtmlPanorama::applySkinColors(const QSharedPointer<Skin> &document, bool vr)
{
    m_skins.applySkinColors(document, vr);
}

void FhHtmlPanorama::writeSkin(FhPanoramaNodeSPtr node, FhProgressSPtr progress)
{
    m_skins.write(node, progress);
}

QString FhHtmlPanorama::refusedSettings()
{
    return FhHtmlSettingsCheck(*this).refusedSettings();
}

QList<FhHtmlPanorama::FaceFile> FhHtmlPanorama::singleResFiles(const FhPanoramaNodeSPtr &node)
{
    QList<FaceFile> files;
    const QString facePattern = m_html->cubeFileName();
    for (int face = 0; face < faceCount(node); ++face)
        files.append(FaceFile{outputFilePath(cubeFaceFileName(node, face)), facePattern, -1});
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizes = m_html->resizeItems();
    for (int k = 0; k < resizes.size(); ++k)
        if (resizes[k]->tileSize() > 0)
            for (int face = 0; face < faceCount(node); ++face)
                files.append(
                    FaceFile{outputFilePath(altCubeFaceFileName(node, k, face)), resizes[k]->cubeFileName(), k});
    if (previewMode() != 0)
        for (int face = 0; face < 6; ++face)
            files.append(FaceFile{outputFilePath(cubeFaceFileName(node, face, QString(),
                                                          QLatin1String(FhHtmlTexts::previewSuffix))),
                          facePattern, -1});
    return files;
}

bool FhHtmlPanorama::claimFiles(const FhPanoramaNodeSPtr &node, const QStringList &files)
{
    const QString id = node->nodeId();
    qint32 idNumber = m_ownerNumbers.value(id, -1);
    std::vector<qint32> numbers;
    numbers.reserve(size_t(files.size()));
    for (const QString &file : files) {
        const qint32 number = m_fileRegistry.nameNumber(file);
        numbers.push_back(number);
        const qint32 owner = size_t(number) < m_fileOwners.size() ? m_fileOwners[size_t(number)] : -1;
        if (owner < 0 || owner == idNumber)
            continue;
        const QString ownerId = m_ownerIds.at(owner);
        const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
        const FhPanoramaNodeSPtr other = project ? project->nodeById(ownerId) : FhPanoramaNodeSPtr();
        addError(FhHtmlTexts::exportText(FhHtmlTexts::fileOfTwoNodes)
                     .arg(file, other ? other->nodeTitle(40) : ownerId, node->nodeTitle(40)));
        return false;
    }
    if (idNumber < 0) {
        idNumber = qint32(m_ownerIds.size());
        m_ownerIds.append(id);
        m_ownerNumbers.insert(id, idNumber);
    }
    for (const qint32 number : numbers) {
        if (size_t(number) >= m_fileOwners.size())
            m_fileOwners.resize(size_t(number) + 1, -1);
        m_fileOwners[size_t(number)] = idNumber;
    }
    return true;
}
