// The project controller: construction, the undo stack, and the smaller
// kinds of edit (merging another project, custom properties, copy and paste
// of elements, video poster frames, Street View data, nodes from files); the
// larger kinds live in fhpanoprojectcontroller_*.cpp.

#include "fhpanoprojectcontroller.h"

#include "addclonemapundocommand.h"
#include "addclonenodeundocommand.h"
#include "addcustompropertyundocommand.h"
#include "addnodeundocommand.h"
#include "changeanimlengthundocommand.h"
#include "connectionupdatescommand.h"
#include "converttotourcommand.h"
#include "deletecustompropertyundocommand.h"
#include "deleteuserdatacustompropertyvalueundocommand.h"
#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollerstore.h"
#include "fhframeextractionwait.h"
#include "fhhotspotcopy.h"
#include "fhkeyframeread.h"
#include "fhnativepath.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"
#include "fhundotexts.h"
#include "fhuserdata.h"
#include "fhvideofile.h"
#include "fhxmlreading.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modifycustompropertyundocommand.h"
#include "modifyuserdatacustompropertyvalueundocommand.h"
#include "modifyuserdataundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "streetviewaddlevelundocommand.h"
#include "streetviewaddplaceidundocommand.h"
#include "streetviewaddreplaceplaceidundocommand.h"
#include "streetviewchangeplaceidundocommand.h"
#include "streetviewmodifyexternallinkundocommand.h"
#include "streetviewmodifylevelundocommand.h"
#include "streetviewrearrangeplaceidundocommand.h"
#include "streetviewremoveexternallinkundocommand.h"
#include "streetviewremovelevelundocommand.h"
#include "streetviewremoveplaceidundocommand.h"
#include "streetviewsetgoogleaccountundocommand.h"
#include "streetviewsetphotoidundocommand.h"

#include <QClipboard>
#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace {
const char projectSuffix[] = "hlvr";
} // namespace

FhPanoProjectController::FhPanoProjectController(QObject *parent)
    : QObject(parent)
{
    m_undoStack = new QUndoStack(this);
    m_project = HlvPanoramaProjectSPtr(new HlvPanoramaProject);
    connect(m_project.data(), &HlvPanoramaProject::showErrorMessage, this,
            &FhPanoProjectController::slotEmitShowErrorMessage);
    m_ffmpegPath = FhServiceOptions::current().ffmpegExecutable;
    m_ffmpegProcess = new QProcess(this);
    m_ffmpegProcess->setProcessChannelMode(QProcess::MergedChannels);
}

FhPanoProjectController::~FhPanoProjectController()
{
    // The linker and its linking object hold the project weakly and use the
    // stack; they go before the stack does.
    m_linker.reset();
    m_project.reset();
}

void FhPanoProjectController::push(QUndoCommand *command, const QString &text)
{
    if (!m_undoStack) {
        delete command;
        return;
    }
    command->setText(text);
    m_undoStack->push(command);
}

bool FhPanoProjectController::isSaved() const
{
    return m_undoStack && m_undoStack->isClean() && !m_unsavedChanges;
}

bool FhPanoProjectController::isProjectUntouched() const
{
    if (m_undoStack && m_undoStack->count() != 0)
        return false;
    FhPanoramaNodeList nodes = m_project->allNodes();
    // A single panorama is its own master node.
    if (!m_project->isTour() && m_project->masterNode() && !nodes.contains(m_project->masterNode()))
        nodes.append(m_project->masterNode());
    for (const FhPanoramaNodeSPtr &node : nodes) {
        if (!node->isImageNull())
            return false;
    }
    return m_project->fileName().isEmpty();
}

// ---- undo stack frame ---------------------------------------------------------------

void FhPanoProjectController::slotBeginUndoMacro(QString text)
{
    if (m_undoStack)
        m_undoStack->beginMacro(text);
}

void FhPanoProjectController::slotEndUndoMacro()
{
    if (m_undoStack)
        m_undoStack->endMacro();
}

void FhPanoProjectController::slotAddUndoDummy(QString text)
{
    push(new QUndoCommand, text);
}

void FhPanoProjectController::slotIgnoreConnectionUpdates(bool ignore)
{
    push(new ConnectionUpdatesCommand(m_project, ignore));
}

void FhPanoProjectController::slotEmitShowErrorMessage(QString msg, bool critical)
{
    emit signalShowErrorMessage(msg, critical);
}

void FhPanoProjectController::clearUndoStack()
{
    if (m_undoStack)
        m_undoStack->clear();
}

void FhPanoProjectController::slotProjectChanged()
{
    clearUndoStack();
}

void FhPanoProjectController::cleanUndoStack()
{
    if (m_undoStack)
        m_undoStack->setClean();
}

// ---- project files ------------------------------------------------------------------

void FhPanoProjectController::addRecentFile(const QString &fileName)
{
    FhControllerStore *store = FhControllerStore::installed();
    QStringList list = store ? store->recentFiles() : QStringList();
    if (fileName.startsWith(QLatin1String(":/")))
        return;
    const qsizetype index = list.indexOf(fileName);
    if (index > 0) {
        list.move(index, 0);
    } else if (index < 0) {
        if (!fileName.isEmpty())
            list.prepend(fileName);
        while (list.size() > MaxRecentFiles)
            list.removeLast();
    }
    if (store)
        store->setRecentFiles(list);
    emit signalRecentFilesChanged();
}

QString FhPanoProjectController::askSaveFileName(const QString &caption)
{
    QString start = m_project->fileName();
    if (start.isEmpty()) {
        const QString folder = m_project->inputFolder(true);
        if (!folder.isEmpty())
            start = QDir(folder).absoluteFilePath(m_project->projectBaseName(false) + QLatin1Char('.') +
                                                  QLatin1String(projectSuffix));
    }
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    FhProjectFileDialog::Request request;
    request.caption = caption;
    request.startPath = start;
    request.filter = tr("Halvora project file (*.hlvr)");
    request.nativeDialog = FhControllerOptions::current().nativeDialogs;
    QString fileName = FhProjectFileDialog::getSaveFileName(request);
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + QLatin1String(projectSuffix);
    return fileName;
}

int FhPanoProjectController::writeAndMark(const QString &newFileName)
{
    const int result = m_project->save(newFileName, FhProgressSPtr());
    if (result != 0)
        return result;
    cleanUndoStack();
    m_unsavedChanges = false;
    return 0;
}

bool FhPanoProjectController::saveAs()
{
    // The project's flag asks for a new name after content was dropped on load.
    m_project->setUnsavedChanges(false);
    const QString fileName = askSaveFileName(tr("Save Halvora project file"));
    if (fileName.isEmpty())
        return false;
    bool written = false;
    if (m_project->fileName().isEmpty()) {
        m_project->setFileName(fileName);
        // Saved for the first time: the outputs' folders are taken relative to
        // the project file, however the outputs were added.
        m_project->makeOutputFilenamesRelative();
        written = writeAndMark() == 0;
    } else {
        // The save itself takes the new name, so that the names stored relative
        // to the old file are read there and stored relative to the new one; a
        // failed write leaves the project under its old name with its names.
        written = writeAndMark(fileName) == 0;
    }
    // Only a file that was written is offered again.
    if (written)
        addRecentFile(fileName);
    return written;
}

bool FhPanoProjectController::save()
{
    if (!m_project->fileName().isEmpty() && !m_project->hasUnsavedChanges())
        return writeAndMark() == 0;
    return saveAs();
}

// ---- linking --------------------------------------------------------------------------

FhPanoLinker *FhPanoProjectController::linker()
{
    if (!m_linker)
        m_linker = std::make_unique<FhPanoLinker>(m_project, m_undoStack.data());
    return m_linker.get();
}

void FhPanoProjectController::ensureAutomaticLinking()
{
    linker()->ensureAutomaticLinking();
}

// ---------------------------------------------------------------------------
// Merging the nodes and maps of another project file into the open one.

namespace {
// The link type of a hotspot to a node (merged links and Street View links).
constexpr int NodeLinkType = 2;
} // namespace

void FhPanoProjectController::addProject(FhProgressSPtr progress, QString fileName)
{
    // Connected to nothing: what it reports while loading reaches nobody.
    const HlvPanoramaProjectSPtr other(new HlvPanoramaProject);
    if (progress) {
        progress->setLabel(tr("Loading project"));
        progress->start();
    }
    if (other->open(fileName, progress, QString()) != 0) {
        FhAsker::critical(tr("Error"), tr("Error loading project '%1'!").arg(QFileInfo(fileName).fileName()));
        if (progress)
            progress->stop();
        return;
    }

    slotBeginUndoMacro(FhUndoTexts::addProject());
    slotIgnoreConnectionUpdates(true);

    QMap<QString, QString> idMap;
    for (const FhPanoramaNodeSPtr &node : other->nodeList()) {
        other->makeFilenamesAbsoluteOrRelative(node, true);
        other->writeElementsToConfig();
        const QString oldId = node->nodeId();
        push(new AddCloneNodeUndoCommand(m_project, node));
        if (m_project->nodeCount() == 0)
            continue;
        const FhPanoramaNodeSPtr clone = m_project->nodeAt(m_project->nodeCount() - 1);
        idMap.insert(oldId, clone->nodeId());
        m_project->makeFilenamesAbsoluteOrRelative(clone, false);
    }

    int mapCount = 0;
    const FhPanoramaNodeSPtr otherMaster = other->masterNode();
    HlvConfigPanorama *masterView = otherMaster ? otherMaster->config() : nullptr;
    if (masterView && masterView->floorplans()) {
        const QList<HlvConfigPanoramaFloorplanItem *> maps = masterView->floorplans()->floorplans();
        for (HlvConfigPanoramaFloorplanItem *map : maps) {
            push(new AddCloneMapUndoCommand(m_project, map));
            ++mapCount;
        }
    }

    for (const QString &newId : idMap) {
        const FhPanoramaNodeSPtr clone = m_project->nodeById(newId);
        if (!clone)
            continue;
        // Copied: the loop must not see the list change under it.
        const QList<FhPanoramaElement *> elements = clone->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
            if (!hotspot || hotspot->linkType() != NodeLinkType)
                continue;
            FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
            if (!copy)
                continue;
            const QString url = hotspot->url();
            const QString oldTarget = url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
            const QString newTarget = idMap.value(oldTarget);
            // The live hotspot takes the new state; the copy keeps the old one.
            hotspot->setUrl(QStringLiteral("{%1}").arg(newTarget), nullptr);
            slotModifyPanoramaElement(clone, QString(), copy, hotspot, HotspotUrl);
            delete copy;
        }
    }

    slotIgnoreConnectionUpdates(false);
    slotEndUndoMacro();
    if (mapCount > 0)
        emit m_project->floorplanUndoRedo();
    if (progress)
        progress->stop();
}

// ---------------------------------------------------------------------------
// Custom property definitions and their values in nodes and hotspots.

namespace {
constexpr int UserdataPropertyType = 0;
constexpr int HotspotPropertyType = 1;
} // namespace

void FhPanoProjectController::slotCustomPropertiesAddProp(QString varName, int varType, QString description,
                                                          int propType, QString defaultValue)
{
    push(new AddCustomPropertyUndoCommand(m_project, varName, varType, description, propType, defaultValue),
         tr("Add Custom Property"));
}

void FhPanoProjectController::slotCustomPropertiesModifyProp(QString varName, QString newDescription,
                                                             QString newDefaultValue, bool description)
{
    push(new ModifyCustomPropertyUndoCommand(m_project, varName, newDescription, newDefaultValue),
         description ? tr("Modify Custom Property Description") : tr("Modify Custom Property Default Value"));
}

void FhPanoProjectController::slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName,
                                                                           QString value)
{
    push(new ModifyUserdataCustomPropertyValueUndoCommand(m_project, nodeId, varName, value),
         tr("Modify Custom Property Value"));
}

void FhPanoProjectController::slotCustomPropertiesDeleteProp(QString varName)
{
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    HlvConfigPanoramaCustomProperty *definition = masterView ? masterView->customPropertyByName(varName) : nullptr;
    if (!definition)
        return;
    const int propertyType = definition->propertyType();

    slotBeginUndoMacro(tr("Delete Custom Property"));
    push(new DeleteCustomPropertyUndoCommand(m_project, varName));
    if (propertyType == UserdataPropertyType) {
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
            HlvConfigPanorama *view = node->config();
            HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
            HlvConfigPanoramaCustomPropsValues *values = userdata ? userdata->customProps() : nullptr;
            if (values && values->valueByName(varName))
                push(new DeleteUserdataCustomPropertyValueUndoCommand(m_project, node->nodeId(), varName));
        }
    } else if (propertyType == HotspotPropertyType) {
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
            const QList<FhPanoramaElement *> elements = node->elements();
            for (FhPanoramaElement *element : elements) {
                auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
                if (!hotspot)
                    continue;
                // One edit per value entry, as each is a step of its own in the list.
                while (hotspot->customPropertyIndex(varName) >= 0) {
                    FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
                    if (!copy)
                        break;
                    hotspot->customPropertyValues().removeAt(hotspot->customPropertyIndex(varName));
                    slotModifyPanoramaElement(node, QString(), copy, hotspot,
                                              HotspotCustomPropertyValue);
                    delete copy;
                }
            }
        }
    }
    slotEndUndoMacro();
}

void FhPanoProjectController::checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName)
{
    for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
        HlvConfigPanorama *view = node->config();
        if (!view)
            continue;
        const bool sameNode = node->nodeId() == nodeId;
        for (const HlvConfigPanoramaAnimationClip *clip : view->clips()) {
            if (sameNode && clip->title() == clipTitle)
                continue;
            if (clip->additionalTrackTitles().contains(variableName))
                return;
        }
    }
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    if (masterView && masterView->customPropertyByName(variableName))
        slotCustomPropertiesDeleteProp(variableName);
}

// ---------------------------------------------------------------------------
// Copy and paste of panorama elements and clips through the system clipboard,
// as an XML text with the root "pinnedelements".

namespace {
const char rootTag[] = "pinnedelements";
const char patchTag[] = "patch";
const char pointTag[] = "poinths";
const char polyTag[] = "polyhs";
const char mediaTag[] = "media";
const char lensflareTag[] = "lensflare";
const char clipTag[] = "clip";
constexpr int ClipboardIndent = 2;

// Null in a console run: there is no clipboard without a GUI application.
QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QDomElement appendChild(QDomDocument &doc, QDomElement &root, const char *tag)
{
    QDomElement child = doc.createElement(QLatin1String(tag));
    root.appendChild(child);
    return child;
}
} // namespace

void FhPanoProjectController::slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode)
{
    QClipboard *board = clipboard();
    if (elements.isEmpty() || !board)
        return;
    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(rootTag));
    doc.appendChild(root);
    for (FhPanoramaElement *element : elements) {
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
            HlvConfigPanoramaPatchItem view(appendChild(doc, root, patchTag));
            patch->saveToConfig(&view);
        } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
            HlvConfigPanoramaHotspotItem view(appendChild(doc, root, pointTag));
            point->saveToConfig(&view);
        } else if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(element)) {
            HlvConfigPanoramaHotspotItem view(appendChild(doc, root, polyTag));
            poly->saveToConfig(&view);
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
            HlvConfigPanoramaSoundItem view(appendChild(doc, root, mediaTag));
            media->saveToConfig(&view);
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(element)) {
            HlvConfigPanoramaLensflareItem view(appendChild(doc, root, lensflareTag));
            flare->saveToConfig(&view);
        } else if (auto *clip = qobject_cast<FhPanoramaElementClip *>(element)) {
            // The stored clip is the current one; a clip without one is written as it is.
            HlvConfigPanorama *nodeView = copyNode ? copyNode->config() : nullptr;
            if (HlvConfigPanoramaAnimationClip *stored = nodeView ? nodeView->clipByTitle(clip->title()) : nullptr)
                clip->loadFromConfig(stored);
            HlvConfigPanoramaAnimationClip view(appendChild(doc, root, clipTag));
            clip->saveToConfig(&view);
        }
    }
    board->setText(doc.toString(ClipboardIndent));
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes)
{
    slotPasteElements(nodes, false, 0, 0);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos)
{
    slotPasteElements(nodes, usePos, 0, 0);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan)
{
    slotPasteElements(nodes, usePos, pan, 0);
}

void FhPanoProjectController::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt)
{
    QClipboard *board = clipboard();
    const QString text = board ? board->text() : QString();
    if (text.isEmpty())
        return;
    QDomDocument doc;
    if (!FhXmlReading::parse(doc, text))
        return;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String(rootTag))
        return;

    bool macroOpen = false;
    auto openMacro = [this, &macroOpen](const QString &macroText) {
        slotBeginUndoMacro(macroText);
        macroOpen = true;
    };
    if (root.childNodes().count() >= 2)
        openMacro(tr("Paste Elements"));

    const bool severalSelected = m_project->selectedNodes().size() > 1;
    bool clipPasted = false;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        for (const FhPanoramaNodeSPtr &node : nodes) {
            if (!node)
                continue;
            FhPanoramaElement *element = nullptr;
            QString kindText;
            if (tag == QLatin1String(patchTag)) {
                HlvConfigPanoramaPatchItem view(child);
                auto *patch = new FhPanoramaElementPatch;
                patch->loadFromConfig(&view);
                if (usePos) {
                    patch->setPan(pan);
                    patch->setTilt(tilt);
                }
                element = patch;
                kindText = tr("Paste Patch");
            } else if (tag == QLatin1String(pointTag)) {
                HlvConfigPanoramaHotspotItem view(child);
                auto *point = new FhPanoramaElementPointHotspot;
                point->loadFromConfig(&view);
                point->setId(node->uniqueElementName(PanoramaElementPointHotspot));
                if (usePos) {
                    point->setPan(pan);
                    point->setTilt(tilt);
                }
                element = point;
                kindText = tr("Paste Point Hotspot");
            } else if (tag == QLatin1String(polyTag)) {
                HlvConfigPanoramaHotspotItem view(child);
                auto *poly = new FhPanoramaElementPolyHotspot;
                poly->loadFromConfig(&view);
                poly->setId(node->uniqueElementName(PanoramaElementPolyHotspot));
                element = poly;
                kindText = tr("Paste Polygon Hotspot");
            } else if (tag == QLatin1String(mediaTag)) {
                HlvConfigPanoramaSoundItem view(child);
                auto *media = new FhPanoramaElementPinnedMedia;
                media->loadFromConfig(&view);
                kindText = tr("Paste Media Element");
                if (media->isBackgroundSound()) {
                    // A node has one background sound: the pasted one replaces it.
                    for (FhPanoramaElement *existing : node->elements()) {
                        auto *sound = qobject_cast<FhPanoramaElementPinnedMedia *>(existing);
                        if (sound && sound->isBackgroundSound()) {
                            if (!macroOpen)
                                openMacro(kindText);
                            slotDeletePanoramaElement(node, QString(), sound);
                            break;
                        }
                    }
                } else {
                    media->setId(node->uniqueElementName(media->elementKind()));
                    if (usePos) {
                        media->setPan(pan);
                        media->setTilt(tilt);
                    }
                }
                element = media;
            } else if (tag == QLatin1String(lensflareTag)) {
                HlvConfigPanoramaLensflareItem view(child);
                auto *flare = new FhPanoramaElementPinnedLensflare;
                flare->loadFromConfig(&view);
                flare->setId(node->uniqueElementName(PanoramaElementLensflare));
                if (usePos) {
                    flare->setPan(pan);
                    flare->setTilt(tilt);
                }
                element = flare;
                kindText = tr("Paste Lensflare");
            } else if (tag == QLatin1String(clipTag)) {
                // Clips belong to tour nodes: the master node and the nodes after it get none.
                if (node == m_project->masterNode())
                    break;
                if (!macroOpen)
                    openMacro(tr("Paste Animation Clip"));
                HlvConfigPanoramaAnimationClip source(child);
                const QString nodeId = node->nodeId();
                const QString clipTitle = node->uniqueClipTitle();
                slotAnimationCreateClip(nodeId, clipTitle, AnimationType(0), QString(), source.flyIn(),
                                        source.videoPano(), source.length());
                push(new ChangeAnimLengthUndoCommand(m_project, nodeId, clipTitle, source.length()),
                     tr("Change Clip Duration"));
                slotAnimationModifyClip(nodeId, clipTitle, clipTitle, AnimationType(source.animationType()),
                                        source.loop());
                const QVariantMap titles = source.additionalTrackTitles();
                const QVariantMap types = source.additionalTrackTypes();
                for (auto it = titles.cbegin(); it != titles.cend(); ++it)
                    slotAnimationAddAdditionalTrack(nodeId, clipTitle, it.value().toString(), it.key(),
                                                    types.value(it.key(), 0).toInt());
                for (const HlvConfigPanoramaAnimationKeyframe *pasted : source.keyframes()) {
                    FhKeyframe record = keyframeFromConfig(*pasted);
                    HlvConfigPanorama *nodeView = node->config();
                    HlvConfigPanoramaAnimationClip *target = nodeView ? nodeView->clipByTitle(clipTitle) : nullptr;
                    HlvConfigPanoramaAnimationKeyframe *existing =
                        target ? target->keyframeAt(record.time, record.property, record.additionalTrackId) : nullptr;
                    if (existing) {
                        FhKeyframe oldKeyframe = keyframeFromConfig(*existing);
                        FhKeyframe newKeyframe = oldKeyframe;
                        newKeyframe.value = record.value;
                        newKeyframe.valueString = record.valueString;
                        newKeyframe.inTime = record.inTime;
                        newKeyframe.inValue = record.inValue;
                        newKeyframe.outTime = record.outTime;
                        newKeyframe.outValue = record.outValue;
                        slotAnimationModifyKeyframe(QString(), nodeId, clipTitle, &oldKeyframe, &newKeyframe, true);
                    } else {
                        slotAnimationCreateKeyframe(nodeId, clipTitle, &record, true);
                    }
                }
                clipPasted = true;
                continue;
            } else {
                break; // unknown tag: skipped for every node
            }
            if (!macroOpen && severalSelected)
                openMacro(kindText);
            slotCreatePanoramaElement(node, kindText, element, false);
        }
    }
    if (macroOpen)
        slotEndUndoMacro();
    if (clipPasted)
        emit m_project->animationUpdateClips();
}

// ---------------------------------------------------------------------------
// Poster frames of video panoramas through the FFmpeg executable, and the
// placeholder image written when no frame can be had.

namespace {
constexpr int PlaceholderWidth = 4000;
constexpr int PlaceholderHeight = 2000;
constexpr int PlaceholderTextPixels = 60;
constexpr int PlaceholderBoxHeight = 160;
// How long a cancelled FFmpeg gets to end before the placeholder is written.
constexpr int KillWaitMs = 5000;

// A name FFmpeg reads as a local file only: the "file:" protocol with an
// absolute path, so no other protocol and no option can be smuggled in.
QString localFileArgument(const QString &fileName)
{
    return QStringLiteral("file:") + QFileInfo(fileName).absoluteFilePath();
}
} // namespace

QString FhPanoProjectController::videoFrameFileName(const QString &videoFileName)
{
    const QFileInfo video(videoFileName);
    const QDir folder(video.path());
    for (int n = 1;; ++n) {
        const QString name = video.baseName() + QStringLiteral("-%1.tif").arg(n, 2, 10, QLatin1Char('0'));
        if (!folder.exists(name))
            return QFileInfo(folder.filePath(name)).absoluteFilePath();
    }
}

QString FhPanoProjectController::ffmpegPositionText(double timeMs)
{
    const int s = int(timeMs / 1000);
    const int m = int(s / 60);
    const int ms = int(timeMs - s * 1000.0);
    return QStringLiteral("%1:%2.%3")
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s - m * 60, 2, 10, QLatin1Char('0'))
        .arg(ms, 3, 10, QLatin1Char('0'));
}

QStringList FhPanoProjectController::ffmpegFrameArguments(const QString &videoFileName, double timeMs,
                                                          const QString &frameFile)
{
    QStringList args{QStringLiteral("-i"), localFileArgument(videoFileName), QStringLiteral("-f"),
                     QStringLiteral("image2"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24")};
    if (timeMs > 0)
        args << QStringLiteral("-ss") << ffmpegPositionText(timeMs);
    // One frame into one file: without these FFmpeg treats the name as a
    // numbered pattern and fails on the second frame.
    args << QStringLiteral("-frames:v") << QStringLiteral("1") << QStringLiteral("-update") << QStringLiteral("1");
    args << QFileInfo(frameFile).absoluteFilePath();
    return args;
}

bool FhPanoProjectController::writePlaceholderFrame(const QString &frameFile)
{
    QImage image(PlaceholderWidth, PlaceholderHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Text needs the fonts of a GUI application; a console run writes the white image.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString text = tr("Please provide a poster frame!");
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(PlaceholderTextPixels);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int w = image.width();
        const int h = image.height();
        const int boxWidth = w / 4 - 100;
        const int top = h / 2 - 80;
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
        // Box centres at every quarter of the width; the copies at both edges
        // are cut in half so the text reads across the seam.
        painter.translate(w / 8, 0);
        for (int i = 0; i < 4; ++i)
            painter.drawText(QRect(i * (w / 4) + 50, top, boxWidth, PlaceholderBoxHeight), flags, text);
        painter.translate(-w / 4, 0);
        painter.drawText(QRect(50, top, boxWidth, PlaceholderBoxHeight), flags, text);
    }
    return image.save(frameFile);
}

QString FhPanoProjectController::extractVideoFrame(QString videoFileName, double timeMs)
{
    const QString frameFile = videoFrameFileName(videoFileName);
    const QFileInfo video(videoFileName);
    bool accepted = false;

    if (m_ffmpegPath.isEmpty() || !QFile::exists(m_ffmpegPath)) {
        FhAsker::ask({FhAsker::Warning, tr("Warning"),
                      FhVideoFile::ffmpegMissingForFramesText(),
                      FhAsker::Ok, FhAsker::Ok, {}});
    } else if (!video.isFile()) {
        // Only a local file goes to FFmpeg; anything else gets the placeholder.
    } else if (m_ffmpegProcess && m_ffmpegProcess->state() == QProcess::NotRunning) {
        connect(m_ffmpegProcess, &QProcess::finished, this, &FhPanoProjectController::ffmpegFinished,
                Qt::UniqueConnection);
        connect(m_ffmpegProcess, &QProcess::errorOccurred, this, &FhPanoProjectController::ffmpegError,
                Qt::UniqueConnection);

        FhFrameExtractionWait::Request request;
        request.windowTitle = tr("Extract frame from video");
        request.label = tr("Extracting frame...");
        request.cancelText = tr("Cancel");
        auto *wait = new FhFrameExtractionWait(request, this);
        m_extractionWait = wait;

        m_ffmpegProcess->start(m_ffmpegPath, ffmpegFrameArguments(videoFileName, timeMs, frameFile),
                               QIODevice::ReadWrite);
        // FFmpeg reads keys from its input; an ended input keeps it from waiting there.
        m_ffmpegProcess->closeWriteChannel();
        accepted = wait->exec();
        m_extractionWait = nullptr;
        delete wait;

        if (m_ffmpegProcess->state() != QProcess::NotRunning) {
            // Cancelled: FFmpeg must not write the frame file after the placeholder.
            m_ffmpegProcess->kill();
            m_ffmpegProcess->waitForFinished(KillWaitMs);
        }
        // A normal end with exit code 0 still counts only with a readable file.
        if (accepted) {
            const QFileInfo written(frameFile);
            accepted = written.isFile() && written.size() > 0;
        }
    }

    if (accepted)
        return frameFile;
    return writePlaceholderFrame(frameFile) ? frameFile : QString();
}

void FhPanoProjectController::ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!m_extractionWait)
        return;
    if (exitStatus == QProcess::NormalExit && exitCode == 0)
        m_extractionWait->accept();
    else
        m_extractionWait->reject();
}

void FhPanoProjectController::ffmpegError(QProcess::ProcessError error)
{
    Q_UNUSED(error)
    if (m_extractionWait)
        m_extractionWait->reject();
}

// ---------------------------------------------------------------------------
// Street View data of nodes and of the project, and link hotspots between
// downloaded Street View photos.

namespace {
constexpr double NoPanOffset = -99999;
} // namespace

// The first place of an untitled node also names it, in the same undo step.
void FhPanoProjectController::pushPlaceIdCommand(const FhPanoramaNodeSPtr &node, QUndoCommand *command,
                                                 const QString &text, const QString &placeTitle)
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    HlvConfigPanoramaStreetview *streetview = view ? view->streetview() : nullptr;
    const bool nameNode = userdata && userdata->title().isEmpty() && (!streetview || streetview->placeIds().isEmpty())
                       && !placeTitle.isEmpty();
    if (nameNode) {
        auto *record = new FhUserdata(userdata);
        record->title = placeTitle;
        auto *userdataCommand = new ModifyUserdataUndoCommand(m_project, node, record);
        slotBeginUndoMacro(text);
        push(userdataCommand);
    }
    push(command, text);
    if (nameNode)
        slotEndUndoMacro();
}

void FhPanoProjectController::slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle)
{
    pushPlaceIdCommand(node, new StreetviewAddPlaceIdUndoCommand(m_project, node, placeId), tr("Add Place ID"),
                       placeTitle);
}

void FhPanoProjectController::slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId,
                                                              QString placeTitle)
{
    pushPlaceIdCommand(node, new StreetviewAddReplacePlaceIdUndoCommand(m_project, node, placeId),
                       tr("Add/Replace Place ID"), placeTitle);
}

void FhPanoProjectController::slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId)
{
    push(new StreetviewRemovePlaceIdUndoCommand(m_project, node, placeId), tr("Remove Place ID"));
}

void FhPanoProjectController::slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId,
                                                          QString newPlaceId)
{
    push(new StreetviewChangePlaceIdUndoCommand(m_project, node, oldPlaceId, newPlaceId), tr("Edit Place ID"));
}

void FhPanoProjectController::slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex)
{
    push(new StreetviewRearrangePlaceIdUndoCommand(m_project, node, oldIndex, newIndex), tr("Rearrange Place IDs"));
}

void FhPanoProjectController::slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    push(new StreetviewAddExternalLinkUndoCommand(m_project, node, externalPhotoId), tr("Add External Link"));
}

void FhPanoProjectController::slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                                               QString newExternalPhotoId)
{
    push(new StreetviewModifyExternalLinkUndoCommand(m_project, node, oldExternalPhotoId, newExternalPhotoId),
         tr("Modify External Link"));
}

void FhPanoProjectController::slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    push(new StreetviewRemoveExternalLinkUndoCommand(m_project, node, externalPhotoId), tr("Remove External Link"));
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId)
{
    slotStreetviewSetPhotoId(node, newPhotoId, NoPanOffset);
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset)
{
    push(new StreetviewSetPhotoIdUndoCommand(m_project, node, newPhotoId, QDateTime::currentDateTime(), panOffset),
         tr("Update Street View Photo ID"));
}

void FhPanoProjectController::slotStreetviewSetGoogleAccount(QString newAccountId)
{
    push(new StreetviewSetGoogleAccountUndoCommand(m_project, newAccountId), tr("Set Google Account ID"));
}

void FhPanoProjectController::slotStreetviewAddLevel(QString tag, QString title, double levelIndex)
{
    push(new StreetviewAddLevelUndoCommand(m_project, tag, title, levelIndex), tr("Add Level"));
}

void FhPanoProjectController::slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex)
{
    push(new StreetviewModifyLevelUndoCommand(m_project, oldTag, tag, title, levelIndex), tr("Modify Level"));
}

void FhPanoProjectController::slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg)
{
    push(new StreetviewRemoveLevelUndoCommand(m_project, levelCfg), tr("Remove Level"));
}

FhPanoramaElementPointHotspot *FhPanoProjectController::findLinkHotspot(FhPanoramaNodeSPtr from,
                                                                         FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    for (FhPanoramaElement *element : from->elements()) {
        auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element);
        if (!point || point->elementKind() != PanoramaElementPointHotspot || point->linkType() != NodeLinkType)
            continue;
        QString target = point->url();
        if (target.startsWith(QLatin1Char('{')) && target.endsWith(QLatin1Char('}')))
            target = target.mid(1, target.size() - 2);
        if (m_project->nodeById(target) == to)
            return point;
    }
    return nullptr;
}

double FhPanoProjectController::wrappedLinkPan(double degrees)
{
    const double p = degrees / 360.0 + 0.5;
    const double f = p - std::floor(p);
    return f == 0.0 ? 180.0 : (f - 0.5) * 360.0;
}

FhPanoramaElementHotspot *FhPanoProjectController::linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from,
                                                                                  FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setId(from->uniqueElementName(PanoramaElementPointHotspot));
    HlvConfigPanorama *view = from->config();
    HlvConfigPanoramaViewingparameter *vp = view ? view->viewingparameter() : nullptr;
    const double north = vp ? vp->panNorth() : 0.0;
    hotspot->setPan(wrappedLinkPan(north + nodeBearing(from, to)));
    hotspot->setTilt(0);
    hotspot->setAutoPlace(true);
    hotspot->setTitle(QStringLiteral("$(ut)"));
    hotspot->setLinkType(NodeLinkType);
    hotspot->setUrl(QStringLiteral("{%1}").arg(to->nodeId()), nullptr);
    hotspot->setTarget(QStringLiteral("$fwd"));
    slotCreatePanoramaElement(from, tr("Create Point Hotspot"), hotspot, true);
    return hotspot;
}

// ---------------------------------------------------------------------------
// Tour nodes from image and video files: drops, folder scans, files opened
// by type, and the plain add-node slot.

namespace {
constexpr int CubeFacesPanoramaType = 2;
const char previewMarker[] = ".preview.";

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

// The image files of a folder in locale-aware name order, as absolute paths.
QStringList folderImageFiles(const QString &folder, const QStringList &suffixes)
{
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    QCollator collator;
    std::stable_sort(entries.begin(), entries.end(), [&collator](const QFileInfo &a, const QFileInfo &b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    QStringList files;
    for (const QFileInfo &info : entries) {
        // Listed with a replacement letter, a name that is no UTF-8 opens no file.
        if (info.fileName().contains(QChar::ReplacementCharacter) && !QFileInfo::exists(info.absoluteFilePath()))
            continue;
        if (suffixes.contains(info.suffix().toLower()) && !info.fileName().contains(QLatin1String(previewMarker)))
            files << info.absoluteFilePath();
    }
    QStringList unusable = FhNativePath::unrepresentableNames(folder);
    unusable.removeIf([&suffixes](const QString &name) { return !suffixes.contains(QFileInfo(name).suffix().toLower()); });
    if (!unusable.isEmpty())
        FhAsker::warning(QCoreApplication::applicationName(),
                         QCoreApplication::translate("FhPanoProjectController",
                                                     "These files in '%1' have names that are not valid UTF-8 and "
                                                     "were not added; rename them to use them: %2")
                             .arg(QDir::toNativeSeparators(folder), unusable.join(QStringLiteral(", "))));
    return files;
}
} // namespace

void FhPanoProjectController::slotAddNode()
{
    slotAddNode(FhPanoramaNodeSPtr());
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode)
{
    slotAddNode(newNode, QString());
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename)
{
    slotAddNode(newNode, filename, QString());
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename)
{
    slotAddNode(newNode, filename, videoFilename, false);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename,
                                          bool isVideo3x2)
{
    slotAddNode(newNode, filename, videoFilename, isVideo3x2, false);
}

void FhPanoProjectController::slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename,
                                          bool isVideo3x2, bool replaceInput)
{
    const QString text = FhUndoTexts::addNode(!newNode.isNull(), replaceInput);
    push(new AddNodeUndoCommand(m_project, newNode, filename, videoFilename, isVideo3x2, replaceInput), text);
}

bool FhPanoProjectController::isVideo3x2(const QString &videoFileName)
{
    const QSize size = FhControllerMedia::videoFrameSize(videoFileName);
    if (!size.isValid() || size.height() <= 0)
        return false;
    return fuzzyEqual(double(size.width()) / double(size.height()), 1.5);
}

void FhPanoProjectController::prepareVideoPanorama(QString &fileName, QString &videoFileName, bool &video3x2)
{
    const QString video = fileName;
    const QString frame = extractVideoFrame(video, 0);
    videoFileName = video;
    if (isVideo3x2(video))
        video3x2 = true;
    fileName = frame;
}

FhPanoramaNodeSPtr FhPanoProjectController::addNodesFromFiles(QStringList files, FhProgressSPtr progress,
                                                              bool fromViewer)
{
    const bool replaceRequest =
        !FhControllerOptions::current().addNewNodeOnDrop && fromViewer
        && files.size() == 1 && !files.first().isEmpty();
    if (progress) {
        progress->start();
        progress->setMaximum(int(files.size()));
        progress->setLabel(tr("Creating Nodes"));
    }
    slotBeginUndoMacro(tr("Adding Nodes"));
    m_project->reserveNodes(m_project->nodeCount() + int(files.size()) + 5);

    const FhPanoramaNodeSPtr master = m_project->masterNode();
    if (!m_project->isTour() && master && master->isImageNull() && files.size() > 1)
        push(new ConvertToTourCommand(m_project, true), FhUndoTexts::convertToTour());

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
            input = extractVideoFrame(file, 0);
            video = file;
            video3x2 = isVideo3x2(file);
        }
        if (progress)
            progress->setValue(i);

        bool filled = false;
        const bool emptySingle = m_project->nodeCount() == 1 && m_project->nodeAt(0)->isImageNull();
        if (i == 0 && (emptySingle || replaceRequest) && m_project->nodeCount() > 0) {
            slotAddNode(m_project->nodeAt(0), input, video, video3x2, true);
            filled = true;
        } else {
            slotAddNode(FhPanoramaNodeSPtr(), input, video, video3x2, false);
        }
        if (m_project->nodeCount() == 0)
            continue;
        const FhPanoramaNodeSPtr node = m_project->nodeAt(m_project->nodeCount() - 1);
        if (i == 0) {
            // No current node first, so that making the filled node current reloads it.
            if (filled)
                m_project->setCurrentNodeIndex(-1);
            m_project->setCurrentNode(node);
        }
        FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
        if (backend && backend->panoramaType(*node) == CubeFacesPanoramaType) {
            const QStringList faces = node->cubeFaceFilenames(input, true);
            if (faces.size() > 5) {
                for (const QString &face : faces)
                    skip << node->expandFilename(face, true);
            }
        }
        result = node;
    }

    slotEndUndoMacro();
    if (progress)
        progress->stop();
    emit m_project->tagsUpdated();
    return result;
}

void FhPanoProjectController::addNodesFromPaths(QString folder, FhProgressSPtr progress)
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

QStringList FhPanoProjectController::collectDroppedImageFiles(QString folder)
{
    QStringList suffixes = FhControllerMedia::imageSuffixes();
    suffixes << QStringLiteral("mov");
    return folderImageFiles(folder, suffixes);
}
