#include "fhasker.h"
#include "fhenumtables.h"
#include "fhapplicationservices.h"
#include "fhinputfile.h"
#include "fhpanoramaimagebackend.h"
#include "fhrunfailure.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhurlsafenames.h"
#include "fhurlsafevideofilename.h"
#include "fhxmlreading.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputflash.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputqtvr.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"
#include "hlvprojectdiskrecord.h"
#include "hlvprojectreader.h"
#include "hlvpanoramaprojectfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QVersionNumber>

// Resources of a static library must be registered by name, outside any namespace.
static void initProjectResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(halvora_project);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
// Whether the file's bytes are UTF-8 by what they say of themselves (no
// byte order mark, no declared encoding or UTF-8): the parser then reads
// the bytes as they are. Any other file is read as UTF-8 text, as always.
bool readsAsUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return false;
    if (!bytes.startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return end >= 0;
    QByteArray value = declaration.mid(at + 8).trimmed();
    if (!value.startsWith('='))
        return false;
    value = value.mid(1).trimmed();
    const char quote = value.isEmpty() ? 0 : value.at(0);
    const qsizetype close = quote == '"' || quote == '\'' ? value.indexOf(quote, 1) : -1;
    return close > 0 && value.mid(1, close - 1).toLower() == "utf-8";
}

// The bytes of a file not read as UTF-8 made into the UTF-8 of the text it
// has always been read as: each byte that is no UTF-8 a U+FFFD, and the
// encoding its declaration names read as UTF-8, which the text is (a parser
// given text makes UTF-8 of it and holds to that). Parsing the text itself
// held the file three times over beside the DOM, two bytes a character for
// the text and the parser's UTF-8 of it: a Latin-1 project peaked at 24 times
// its size, where the cap allows for 17. The declared name, which the
// document keeps as it was written, is handed back in *declared.
QByteArray asUtf8Text(const QByteArray &bytes, QString *declared)
{
    QByteArray utf8 = QString::fromUtf8(bytes).toUtf8();
    const qsizetype start = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (utf8.mid(start, 5) != "<?xml")
        return utf8;
    const qsizetype end = utf8.indexOf("?>", start);
    const qsizetype at = end < 0 ? -1 : utf8.indexOf("encoding", start);
    if (at < 0 || at > end)
        return utf8;
    const qsizetype equals = utf8.indexOf('=', at);
    qsizetype open = equals + 1;
    while (open < end && (utf8.at(open) == ' ' || utf8.at(open) == '\t' || utf8.at(open) == '\r' || utf8.at(open) == '\n'))
        ++open;
    const char quote = open < end ? utf8.at(open) : 0;
    const qsizetype close = quote == '"' || quote == '\'' ? utf8.indexOf(quote, open + 1) : -1;
    if (equals > 0 && equals < end && close > open && close < end) {
        *declared = QString::fromUtf8(utf8.mid(open + 1, close - open - 1));
        utf8.replace(open + 1, close - open - 1, "UTF-8");
    }
    return utf8;
}

// The document's declaration names the encoding its file declared.
void restoreDeclaredEncoding(QDomDocument &document, const QString &declared)
{
    QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    if (declared.isEmpty() || declaration.isNull() || declaration.target() != QLatin1String("xml"))
        return;
    QString data = declaration.data();
    const QString ours = QStringLiteral("encoding='UTF-8'");
    if (const qsizetype at = data.indexOf(ours); at >= 0) {
        data.replace(at, ours.size(), QStringLiteral("encoding='%1'").arg(declared));
        declaration.setData(data);
    }
}

// Writes value when key has no element or an empty text.
void setIfEmpty(FhConfigNode *node, const char *key, const char *value)
{
    if (node && node->getString(QByteArray(key)).isEmpty())
        node->setString(QByteArray(key), QString::fromLatin1(value));
}

// Older files kept every clip inside "Animation01", naming its node, and the
// playing order in a "sequence" of "element" children; clips now live in
// their node and the order in "sequenceelement" children.
void migrateOldAnimations(HlvPanoramaProject *project)
{
    FhPanoramaNodeSPtr master = project->masterNode();
    if (!master || !master->config())
        return;
    HlvConfigPanoramaAnimation *animation = master->config()->animationByTitle(HlvProjectReader::defaultAnimationTitle());
    if (!animation)
        return;
    // Clips of the older layout move whether or not the file kept their
    // playing order.
    if (!animation->clips().isEmpty()) {
        const QList<HlvConfigPanoramaAnimationClip *> oldClips = animation->clips();
        QStringList dropped;
        for (HlvConfigPanoramaAnimationClip *old : oldClips) {
            FhPanoramaNodeSPtr node = project->nodeById(old->nodeId());
            if (!node || !node->config()) {
                dropped << HlvProjectReader::tr("'%1' (node '%2')").arg(old->title(), old->nodeId());
                continue;
            }
            const auto type = AnimationType(old->animationType());
            HlvConfigPanoramaAnimationClip *clip = node->config()->addClip(old->title(), type);
            clip->setLength(old->length());
            clip->setAnimationType(type);
            bool hasProjection = false;
            for (HlvConfigPanoramaAnimationKeyframe *k : old->keyframes()) {
                HlvConfigPanoramaAnimationKeyframe *nk = clip->addKeyframe();
                nk->setTime(k->time());
                nk->setValue(k->value());
                nk->setTransitionTime(k->transitionTime());
                nk->setKeyframeType(k->keyframeType());
                nk->setKeyframeProperty(k->keyframeProperty());
                nk->valueIn()->setTime(k->valueIn()->time());
                nk->valueIn()->setValue(k->valueIn()->value());
                nk->valueOut()->setTime(k->valueOut()->time());
                nk->valueOut()->setValue(k->valueOut()->value());
                if (k->keyframeProperty() == KeyframePropertyProjection)
                    hasProjection = true;
            }
            if (!hasProjection) {
                // Older clips played in the rectilinear projection without saying so.
                HlvConfigPanoramaAnimationKeyframe *nk = clip->addKeyframe();
                nk->setTime(0);
                nk->setValue(double(ProjectionRectilinear));
                nk->setTransitionTime(0.0);
                nk->setKeyframeType(KeyframeLinear);
                nk->setKeyframeProperty(KeyframePropertyProjection);
            }
            auto *element = new FhPanoramaElementClip;
            element->loadFromConfig(clip);
            element->setNodeId(node->nodeId());
            element->setParent(node.data());
            node->elements().append(element);
        }
        const QList<HlvConfigPanoramaAnimationSequenceElement *> steps =
            animation->sequence() ? animation->sequence()->elements() : QList<HlvConfigPanoramaAnimationSequenceElement *>();
        for (HlvConfigPanoramaAnimationSequenceElement *step : steps) {
            for (HlvConfigPanoramaAnimationClip *old : oldClips) {
                if (!project->nodeById(old->nodeId()))
                    continue;
                if (step->clipTitle() == old->title())
                    animation->addSequenceElement(old->nodeId(), old->title(), TransitionType(step->transitionType()));
            }
        }
        animation->removeAllClips();
        // Said once for all of them, as the project opens.
        if (!dropped.isEmpty())
            emit project->showErrorMessage(
                HlvProjectReader::tr("This project's animation contains clips of nodes that are not in the tour: "
                                       "%1.\nThese clips are left out and will be removed from the project when you "
                                       "save it.")
                    .arg(dropped.join(QStringLiteral(", "))),
                false);
    }
    animation->removeSequence();
}

// Flash and QuickTime VR outputs are no longer generated: the user is told,
// and they go at the next save.
void removeRetiredOutputs(HlvPanoramaProject *project)
{
    FhPanoramaNodeSPtr master = project->masterNode();
    if (!master || !master->config() || !master->config()->output())
        return;
    HlvConfigPanoramaOutput *output = master->config()->output();
    QList<HlvConfigPanoramaOutputItem *> &items = output->items();
    for (int i = 0; i < items.size();) {
        HlvConfigPanoramaOutputItem *item = items.at(i);
        QString message;
        if (qobject_cast<HlvConfigPanoramaOutputFlash *>(item))
            message = HlvProjectReader::tr("This project contains a flash output.\nFlash output is no longer "
                                             "supported and will be removed from the project when you save it.");
        else if (qobject_cast<HlvConfigPanoramaOutputQtvr *>(item))
            message = HlvProjectReader::tr("This project contains a QuicktimeVR output.\nQuicktimeVR output is no "
                                             "longer supported and will be removed from the project when you save it.");
        if (message.isEmpty()) {
            ++i;
            continue;
        }
        emit project->showErrorMessage(message, false);
        items.removeAt(i);
        output->node().removeChild(item->node());
        delete item;
        project->setUnsavedChanges(true);
    }
}

// Files of earlier revisions may lack the URL-safe copy names of their files.
// One index of the names given so far serves every element: asking the
// project for each would walk all elements once per name.
void completeUrlSafeNames(HlvPanoramaProject *project)
{
    FhUrlSafeNames names(project);
    const FhPanoramaNodeList nodes = project->nodeList();
    for (int n = 0; n < nodes.size(); ++n) {
        const FhPanoramaNodeSPtr &node = nodes.at(n);
        HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        if (input && !input->videoFile().isEmpty() && !input->videoFile().contains(QLatin1String("://"))) {
            input->setUrlSafeVideoFile(updateUrlSafeVideoFileName(project, input->videoFile()));
            for (int i = 0; i < 3; ++i) {
                const QString alt = input->altVideoFileName(i);
                if (!alt.isEmpty())
                    input->setUrlSafeAltVideoFileName(i, updateUrlSafeVideoFileName(project, alt));
            }
        }
        for (FhPanoramaElement *e : node->elements()) {
            if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
                if (media->urlSafeFilename().isEmpty()) {
                    media->setUrlSafeFilename(media->makeUrlSafeFileName(names, media->filename()));
                    names.add(n, media);
                }
                if (media->urlSafePreviewFilename().isEmpty()) {
                    media->setPreviewFilename(media->previewFilename(), names);
                    names.add(n, media);
                }
                for (int i = 0; i < FhPanoramaElementPinnedMedia::AltFileCount; ++i) {
                    if (media->urlSafeAltFileName(i).isEmpty()) {
                        media->setUrlSafeAltFileName(i, media->makeUrlSafeFileName(names, media->altFileName(i)));
                        names.add(n, media);
                    }
                }
            } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(e)) {
                if (point->urlSafeCustomImage().isEmpty()) {
                    point->setCustomImage(point->customImage(), names);
                    names.add(n, point);
                }
                const int type = point->linkType();
                if ((type == HotspotLinkImage || type == HotspotLinkVideo || type == HotspotLinkPdf)
                    && point->urlSafeUrl().isEmpty()) {
                    point->setUrlSafeUrl(point->makeUrlSafeFileName(names, point->url()));
                    names.add(n, point);
                }
            }
        }
    }
}

// The newer-version warning (with warnNewer), and what files before major
// version 7 kept elsewhere.
void migrateOldMajorVersions(HlvPanoramaProject *project, bool warnNewer)
{
    const QDomElement root = project->document().documentElement();
    const int fileMajor =
        QVersionNumber::fromString(root.attribute(QString::fromLatin1(HlvProjectFile::versionAttribute))).majorVersion();
    const int appMajor = QVersionNumber::fromString(QCoreApplication::applicationVersion()).majorVersion();
    if (warnNewer && fileMajor > appMajor)
        FhAsker::warning(HlvProjectReader::tr("Warning"),
                         HlvProjectReader::tr("This project file was created with a newer version of Halvora.\n"
                                                "Some features may not work."));
    if (fileMajor >= 7)
        return;
    FhPanoramaNodeSPtr master = project->masterNode();
    HlvConfigPanorama *cfg = master ? master->config() : nullptr;
    HlvConfigPanoramaProjectSettings *settings = cfg ? cfg->projectSettings() : nullptr;
    if (!cfg || !settings)
        return;
    HlvConfigPanoramaUserdata *from = cfg->userdata();
    if (HlvConfigPanoramaUserdata *to = settings->userdata(); from && to) {
        to->setTitle(from->getString(QByteArrayLiteral("title")));
        to->setDescription(from->description());
        to->setAuthor(from->author());
        to->setCopyright(from->copyright());
        to->setComment(from->comment());
        settings->setUseNodeAltitude(from->getInt(QByteArrayLiteral("usealtitude"), 0) != 0);
    }

    QString fovMode = QStringLiteral("vertical");
    if (HlvConfigPanoramaOutput *output = cfg->output()) {
        for (HlvConfigPanoramaOutputItem *item : output->items()) {
            const QString mode = item->getString(QByteArrayLiteral("fovmode"), QStringLiteral("vertical"));
            if (mode != QLatin1String("vertical"))
                fovMode = mode;
        }
    }
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        HlvConfigPanoramaViewingparameter *vp = node->config() ? node->config()->viewingparameter() : nullptr;
        if (!vp || !vp->fov())
            continue;
        setIfEmpty(vp->fov(), "start", "70");
        setIfEmpty(vp->fov(), "max", "120");
    }
    settings->setString(QByteArrayLiteral("fovmode"), fovMode);
}

// Defaults that files of older revisions relied on without writing them.
void applyRevisionDefaults(HlvPanoramaProject *project)
{
    FhPanoramaNodeSPtr master = project->masterNode();
    if (!master || !master->config() || !master->config()->output())
        return;
    const int rev = project->document().documentElement().attribute(
        QString::fromLatin1(HlvProjectFile::revisionAttribute)).toInt();
    for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items()) {
        if (rev <= 15300)
            setIfEmpty(item, "leveltilefilename", "tiles/$n/cf_%c/l_%l/c_%x/tile_%y.jpg");
        if (rev > 16996)
            continue;
        if (auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item)) {
            setIfEmpty(html->transition(), "enabled", "0");
            setIfEmpty(html, "levelswitchbiashidpi", "0.4");
            setIfEmpty(html, "fullscreencontext", "0");
            setIfEmpty(html, "preview", "grayscale");
        } else if (auto *thumb = qobject_cast<HlvConfigPanoramaOutputThumb *>(item)) {
            setIfEmpty(thumb, "type", "angular");
            setIfEmpty(thumb, "width", "200");
            setIfEmpty(thumb, "height", "100");
        } else if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item)) {
            setIfEmpty(animation, "width", "640");
            setIfEmpty(animation, "height", "480");
        }
    }
    // An animation output's "lossless" video quality stays as it is.
}
} // namespace

QString HlvProjectReader::defaultAnimationTitle()
{
    return QStringLiteral("Animation01");
}

QString HlvProjectReader::newProjectTemplatePath()
{
    initProjectResources();
    return QString::fromLatin1(HlvProjectFile::newProjectResource);
}

QString HlvProjectReader::parseErrorText(const FhXmlReadError &error)
{
    if (error.namesLine)
        return tr("Error: %1").arg(error.message);
    return tr("Error: %1\nLine %2, Column %3").arg(error.message).arg(error.line).arg(error.column);
}

bool HlvProjectReader::fail(int code, const QString &error)
{
    m_code = code;
    m_error = error;
    return false;
}

bool HlvProjectReader::readFile(const QString &fileName)
{
    initProjectResources();
    m_fileName = fileName;
    if (const QString refused = FhInputFile::refusal(fileName, FhInputFile::Kind::Project); !refused.isEmpty())
        return fail(-1, tr("File can't be opened: %1").arg(refused));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The system's reason: missing, not readable, too many open files.
        return fail(-1, tr("File can't be opened: %1").arg(file.errorString()));
    }
    m_bytes = file.readAll();
    // What the file held as it was read: a save over it asks when it holds
    // something else by then (another window's or program's save).
    m_digest = HlvProjectDiskRecord::digest(m_bytes);
    return true;
}

bool HlvProjectReader::parseFile()
{
    // The DOM is built from the bytes themselves, which go before the
    // project is made from it: no text copy of the file stays beside it.
    QByteArray bytes = std::exchange(m_bytes, QByteArray());
    if (bytes.contains('\0'))
        bytes.removeIf([](char c) { return c == 0; });
    m_document = QDomDocument();
    FhXmlReadError error;
    // Bytes that are no UTF-8 are taken as text, as they always were
    // (the byte reader would refuse them), and charged as that text: a
    // byte of Latin-1 is three of UTF-8 once read.
    QString declared;
    if (!readsAsUtf8(bytes) || !QUtf8StringView(bytes).isValidUtf8()) {
        bytes = asUtf8Text(std::exchange(bytes, QByteArray()), &declared);
        if (const QString why = FhInputFile::writeRefusal(bytes.size(), FhInputFile::Kind::Project); !why.isEmpty())
            return fail(-1, tr("File can't be opened: %1").arg(tr("read as UTF-8 text, %1").arg(why)));
    }
    const bool parsed = FhXmlReading::parse(m_document, bytes, &error);
    bytes = QByteArray();
    if (!parsed)
        return fail(-2, parseErrorText(error));
    restoreDeclaredEncoding(m_document, declared);
    return true;
}

bool HlvProjectReader::parseText(const QString &xmlText)
{
    QString text = xmlText;
    text.remove(QChar(0));
    m_document = QDomDocument();
    FhXmlReadError error;
    if (!FhXmlReading::parse(m_document, text, &error))
        return fail(-2, parseErrorText(error));
    return true;
}

bool HlvProjectReader::findParts()
{
    const QDomElement root = m_document.documentElement();
    if (root.tagName() != QLatin1String(HlvProjectFile::rootTag))
        return fail(-3, tr("Error: No configuration node!"));
    m_master = QDomElement();
    m_tour = QDomElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        if (m_master.isNull() && n.nodeName() == QLatin1String(HlvProjectFile::panoramaTag))
            m_master = n.toElement();
        else if (m_tour.isNull() && n.nodeName() == QLatin1String(HlvProjectFile::tourTag))
            m_tour = n.toElement();
    }
    if (m_master.isNull())
        return fail(-4, tr("Error: No master panorama element found!"));
    return true;
}

void HlvProjectReader::bringUpToDate(HlvPanoramaProject &project, bool warnNewer)
{
    migrateOldAnimations(&project);
    removeRetiredOutputs(&project);
    completeUrlSafeNames(&project);
    migrateOldMajorVersions(&project, warnNewer);
    applyRevisionDefaults(&project);
}

int HlvProjectReader::report(HlvPanoramaProject &project) const
{
    emit project.showErrorMessage(m_error, true);
    return m_code;
}

int HlvProjectReader::open(HlvPanoramaProject &project, HlvProjectDiskRecord &disk, const QString &fileName,
                           FhProgressSPtr progress, const QString &fileNameToSet)
{
    HlvProjectReader reader;
    if (!reader.readFile(fileName))
        return reader.report(project);
    if (progress) {
        progress->start();
        progress->setProcessEvents(true);
    }
    // Loads of the previous document's nodes stop before it is replaced.
    if (FhLoadThreadWork *queue = project.loadQueue()) {
        if (FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance())
            backend->cancelCurrentLoads(queue);
    }
    const QString name = fileNameToSet.isEmpty()                  ? fileName
                         : fileNameToSet == QLatin1String("*") ? QString()
                                                                : fileNameToSet;
    // A reader that throws fails the open with a sentence, not the program.
    try {
        const int adopted = reader.parseFile() ? project.adoptProjectDocument(reader, progress) : reader.report(project);
        const int result = finishReopen(project, adopted, name);
        if (result == 0)
            disk.note(name == fileName ? fileName : QString(), reader.readDigest());
        return result;
    } catch (...) {
        emit project.showErrorMessage(
            FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Read, fileName), true);
        return -1;
    }
}

int HlvProjectReader::reopen(HlvPanoramaProject &project, const QString &xmlText, const QString &fileName,
                             FhProgressSPtr progress)
{
    return finishReopen(project, load(project, xmlText, progress), fileName);
}

int HlvProjectReader::load(HlvPanoramaProject &project, const QString &xmlText, FhProgressSPtr progress)
{
    // Parsed into a document of its own: the open project stays untouched
    // unless the text is a project.
    HlvProjectReader reader;
    return reader.parseText(xmlText) ? project.adoptProjectDocument(reader, progress) : reader.report(project);
}

int HlvProjectReader::finishReopen(HlvPanoramaProject &project, int result, const QString &fileName)
{
    if (result != 0)
        return result;
    project.setFileName(fileName);
    project.setActivePanoramaElement(nullptr, true);
    project.setActiveAnimation(defaultAnimationTitle());
    emit project.panoramaProjectInitialized();
    project.updateConnections();
    emit project.nodelistChanged();
    return 0;
}
