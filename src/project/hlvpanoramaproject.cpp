/*
 * Holds the open project in two forms kept in step: the DOM document, and the node list built over
 * its elements with a table of ids beside it. Node edits change the element first, then the list,
 * and then announce the change by signals. Without a tour the single node is the master node as
 * well; in a tour the master holds the project-wide data and stays outside the list. Reading,
 * writing, placeholders, tags and stored names are passed on to helper classes that work on this
 * object.
 */
#include "hlvpanoramaproject.h"

#include "fhpanoramaelement.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramaprojectfilter.h"
#include "fhplaceholderbudget.h"
#include "fhprojectoptions.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafhcloudproject.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "fhpanoramaelementnaming.h"
#include "fhapplicationservices.h"
#include "hlvfovmodes.h"
#include "hlvpanoramaprojectfile.h"
#include "hlvprojectplaceholders.h"
#include "hlvprojectreader.h"
#include "hlvprojectwriter.h"
#include "hlvprojecttags.h"
#include "hlvstorednames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// The first element of the node of kind T that matches, or none (also for no node).
template<class T, class Match>
T *firstElementOf(const FhPanoramaNode *node, Match matches)
{
    if (!node)
        return nullptr;
    for (FhPanoramaElement *element : node->elements()) {
        auto *candidate = qobject_cast<T *>(element);
        if (candidate && matches(candidate))
            return candidate;
    }
    return nullptr;
}

using FhPanoramaElementNaming::firstFreeNumbered;

const QString MasterId = QLatin1String(HlvProjectFile::masterId);
const QString StartTag = QLatin1String(HlvProjectFile::startTag);

} // namespace

HlvPanoramaProject::HlvPanoramaProject()
{
    // These two options are copied once, so a later FhProjectOptions::setCurrent() does not by
    // itself change a project that is already open.
    const FhProjectOptions options = FhProjectOptions::current();
    m_loadImagesImmediately = options.loadImagesImmediately;
    m_cacheUnloadImages = options.cacheUnloadImages;
    // Without an image backend there is no queue, and dequeueNodeImage() and prioritizeNodeImage()
    // then do nothing.
    if (FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance())
        m_loadQueue = backend->createLoadQueue(this);
    m_filter = new FhPanoramaProjectFilter(this);
}

HlvPanoramaProject::~HlvPanoramaProject()
{
    qDebug() << "Project destroyed" << fileName();
    // The load thread must end before any node goes.
    if (m_loadQueue) {
        if (FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance())
            backend->stopLoadQueue(m_loadQueue);
        m_loadQueue = nullptr;
    }
    delete m_filter;
    m_filter = nullptr;
    m_backgroundSoundElement.reset();
}

void HlvPanoramaProject::setBasePath(const QString &)
{
}

// ---- node list and lookup ---------------------------------------------------

FhPanoramaNodeSPtr HlvPanoramaProject::newNodeForView(HlvConfigPanorama *view)
{
    // The project takes over a view that has no parent yet; one that has a parent stays with its
    // owner.
    if (view && !view->parent())
        view->setParent(this);
    FhPanoramaNodeSPtr node(new FhPanoramaNode(view, this));
    // Listed nodes and master nodes made by this class both come through here, so a listener can
    // watch the project instead of each node.
    connect(node.data(), &FhPanoramaNode::userdataUpdated, this, &HlvPanoramaProject::emitUserdataUpdated);
    connect(node.data(), &FhPanoramaNode::previewUpdated, this, &HlvPanoramaProject::emitNodePreviewUpdated);
    return node;
}

// Fills only the list and the id table: the element has to be in the document already, and
// nodelistChanged() is left to the caller. The cached next node number also stays as it is, which
// fits ids that came from newNodeId().
FhPanoramaNodeSPtr HlvPanoramaProject::addNode(HlvConfigPanorama *view)
{
    FhPanoramaNodeSPtr node = newNodeForView(view);
    m_nodes.append(node);
    m_nodeTable.insert(node->nodeId(), node);
    emit nodeAdded(node);
    return node;
}

// Answers in the order before the removal: of three nodes, removing index 0 gives 1 and removing
// index 2 gives 1, while the only node gives -1 for no neighbour.
int HlvPanoramaProject::neighbourIndex(int index, int count)
{
    if (index > 0)
        return index - 1;
    return count < 2 ? -1 : 1;
}

QDomElement HlvPanoramaProject::nodeElement(const FhPanoramaNodeSPtr &node) const
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    return view ? view->element() : QDomElement();
}

bool HlvPanoramaProject::removeNodeAt(int index, bool force)
{
    const int count = nodeCount();
    if (index < 0 || index >= count)
        return false;
    // Without force a tour keeps at least one node, and the node of a project without a tour
    // cannot be removed.
    if (!force && (count < 2 || !isTour()))
        return false;

    // This shared pointer keeps the node alive until the signals have gone out, although the list
    // lets go of it earlier.
    FhPanoramaNodeSPtr node = m_nodes.at(index);
    node->setRemoved(true);
    if (node->progress())
        node->progress()->setCanceled(true);
    dequeueNodeImage(node);

    // The current and start node move on while the removed node is still listed, because
    // neighbourIndex() counts in the old order.
    if (currentNode() == node)
        setCurrentNodeIndex(neighbourIndex(index, count));
    // startNode() answers with the first node when none is set, so removing the first node can
    // also write its neighbour as an explicit start node.
    if (startNode() == node)
        writeStartNode(neighbourIndex(index, count));

    const QDomElement element = nodeElement(node);
    if (!element.isNull()) {
        QDomNode parent = isTour() ? QDomNode(m_tourElement) : QDomNode(m_document.documentElement());
        // Only a direct child of the expected parent is taken out; an element that hangs elsewhere
        // or nowhere is left alone.
        if (element.parentNode() == parent)
            parent.removeChild(element);
    }

    m_nodes.removeOne(node);
    m_nodeTable.remove(node->nodeId());
    // Makes newNodeId() scan again, so numbers at the top can be reused: with node1 and node7,
    // removing node7 makes the next id node2.
    m_nextNodeNumber = -1;
    emit nodeDeleted(node);
    // The master is let go of only after nodeDeleted(), so receivers of that signal can still
    // reach it.
    if (m_masterNode == node)
        m_masterNode.clear();
    emit nodelistChanged();
    return true;
}

bool HlvPanoramaProject::removeNode(FhPanoramaNodeSPtr node, bool force)
{
    const int index = indexOfNode(node);
    if (index < 0)
        return false;
    return removeNodeAt(index, force);
}

bool HlvPanoramaProject::moveNode(int index, FhPanoramaNodeSPtr node, bool after)
{
    const int old = indexOfNode(node);
    if (old < 0 || index < 0 || index >= nodeCount() || !isTour())
        return false;
    FhPanoramaNodeSPtr target = m_nodes.at(index);
    // A node moved onto itself leaves the document alone. The steps below then put it back at its
    // old index, and the signals go out all the same.
    if (target != node) {
        const QDomElement element = nodeElement(node);
        const QDomElement targetElement = nodeElement(target);
        if (!element.isNull() && !targetElement.isNull()) {
            if (after)
                m_tourElement.insertAfter(element, targetElement);
            else
                m_tourElement.insertBefore(element, targetElement);
        }
    }
    // The position is corrected for the gap the node leaves. In A B C D, moving A after C (index
    // 2) gives position 3, then 2, and the list becomes B C A D.
    int pos = after ? index + 1 : index;
    if (old < pos)
        --pos;
    m_nodes.removeAt(old);
    m_nodes.insert(pos, node);
    emit nodeMoved(node, index, after);
    emit nodelistChanged();
    return true;
}

bool HlvPanoramaProject::swapNodes(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB)
{
    const int a = indexOfNode(nodeA);
    const int b = indexOfNode(nodeB);
    if (a < 0 || b < 0 || a == b || !isTour())
        return false;
    QDomElement elementA = nodeElement(nodeA);
    QDomElement elementB = nodeElement(nodeB);
    if (!elementA.isNull() && !elementB.isNull() && elementA.parentNode() == m_tourElement
        && elementB.parentNode() == m_tourElement) {
        // Placeholders keep both places while the elements are out of the tree,
        // which also covers neighbours in either order.
        QDomNode placeA = m_tourElement.insertBefore(m_document.createComment(QString()), elementA);
        QDomNode placeB = m_tourElement.insertBefore(m_document.createComment(QString()), elementB);
        m_tourElement.removeChild(elementA);
        m_tourElement.removeChild(elementB);
        // Here the elements cross over: B takes the place kept for A, and A the place kept for B.
        // replaceChild() removes the placeholders in the same step.
        m_tourElement.replaceChild(elementB, placeA);
        m_tourElement.replaceChild(elementA, placeB);
    }
    m_nodes.swapItemsAt(a, b);
    emit nodesSwapped(nodeA, nodeB);
    emit nodelistChanged();
    return true;
}

bool HlvPanoramaProject::replaceNode(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode)
{
    const int index = indexOfNode(node);
    if (index < 0 || !newNode)
        return false;
    // Both questions come before the list changes: startNode() may answer with the first list
    // entry, which could already be the new node afterwards.
    const bool wasCurrent = currentNode() == node;
    const bool wasStart = startNode() == node;

    const QDomElement oldElement = nodeElement(node);
    const QDomElement newElement = nodeElement(newNode);
    if (!oldElement.isNull() && !newElement.isNull()) {
        QDomNode parent = oldElement.parentNode();
        if (!parent.isNull())
            parent.replaceChild(newElement, oldElement);
    }

    m_nodes[index] = newNode;
    // The old id is removed before the new one goes in. If both nodes have the same id, the other
    // order would delete the new node's entry.
    m_nodeTable.remove(node->nodeId());
    m_nodeTable.insert(newNode->nodeId(), newNode);
    // setStartNode() and setCurrentNode() look the node up in the list, so they can only follow
    // the exchange above.
    if (wasStart)
        setStartNode(newNode);
    if (wasCurrent)
        setCurrentNode(newNode);
    emit nodeReplaced(node, newNode);
    return true;
}

void HlvPanoramaProject::reserveNodes(int count)
{
    m_nodes.reserve(count);
}

FhPanoramaNodeList HlvPanoramaProject::allNodes() const
{
    FhPanoramaNodeList list;
    list.reserve(m_nodes.size());
    for (const FhPanoramaNodeSPtr &node : m_nodes)
        list.append(node);
    return list;
}

QSet<FhPanoramaNodeSPtr> HlvPanoramaProject::nodeSet() const
{
    return QSet<FhPanoramaNodeSPtr>(m_nodes.cbegin(), m_nodes.cend());
}

int HlvPanoramaProject::indexOfNode(const FhPanoramaNodeSPtr &node) const
{
    return indexOfNode(node.data());
}

// Compares addresses, not ids: another node object with the same id is not found here, while
// nodeIndexById() would match it.
int HlvPanoramaProject::indexOfNode(const FhPanoramaNode *node) const
{
    if (!node)
        return -1;
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).data() == node)
            return i;
    }
    return -1;
}

int HlvPanoramaProject::nodeIndexById(const QString &id) const
{
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i)->nodeId() == id)
            return i;
    }
    return -1;
}

FhPanoramaNodeSPtr HlvPanoramaProject::nodeById(const QString &input) const
{
    // Takes a bare id or the braced form of hotspot links, so "{node5}" becomes "node5". A lone
    // "{" becomes empty, and an empty id stands for the master node.
    QString id = input;
    if (id.startsWith(QLatin1Char('{')))
        id = id.size() >= 2 ? id.mid(1, id.size() - 2) : QString();
    if (id.isEmpty() || id == MasterId)
        return m_masterNode;
    // An unknown id gives a null pointer, which callers have to expect.
    return m_nodeTable.value(id);
}

QString HlvPanoramaProject::newNodeId()
{
    // The list is scanned only while no next number is cached; later calls just count up. With
    // node2 and node5 the first call gives node6 and the second node7, so gaps are not filled.
    if (m_nextNodeNumber <= 0) {
        int next = 1;
        const QLatin1String prefix("node");
        for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
            const QString id = node->nodeId();
            // A negative number means the id has not been parsed yet. An id such as "nodeA" gets 0
            // and so never raises the count.
            if (node->idNumber() < 0 && id.startsWith(prefix)) {
                bool ok = false;
                const int number = id.mid(prefix.size()).toInt(&ok, 10);
                node->setIdNumber(ok ? number : 0);
            }
            if (node->idNumber() + 1 > next)
                next = node->idNumber() + 1;
        }
        m_nextNodeNumber = next;
    }
    const QString id = QStringLiteral("node%1").arg(m_nextNodeNumber);
    ++m_nextNodeNumber;
    return id;
}

void HlvPanoramaProject::giveNewNodeId(const FhPanoramaNodeSPtr &node)
{
    const QString id = newNodeId();
    // The node needs a config here; the callers below test for one first.
    node->config()->setId(id);
    node->resetCachedId();
    // Nodes that came without an id were entered under the empty key, so that entry goes before
    // the node is filed under its new id.
    m_nodeTable.remove(QString());
    m_nodeTable.insert(id, node);
}

FhPanoramaNodeSPtr HlvPanoramaProject::nodeByStreetviewPhotoId(const QString &photoId) const
{
    for (const FhPanoramaNodeSPtr &node : m_nodes) {
        if (node->streetviewPhotoId() == photoId)
            return node;
    }
    return FhPanoramaNodeSPtr();
}

// ---- current, start and highlighted node, selection ------------------------

QString HlvPanoramaProject::currentNodeId() const
{
    const FhPanoramaNodeSPtr node = currentNode();
    return node ? node->nodeId() : QString();
}

// Index -1 clears the current node and -2 makes the master node current, if there is one. Any
// other index outside the list keeps the current node, but the selection is cleared in every case.
FhPanoramaNodeSPtr HlvPanoramaProject::setCurrentNodeIndex(int index)
{
    deselectAllNodes();
    const FhPanoramaNodeSPtr previous = currentNode();

    // The two signals frame the assignment, so listeners still see the old node in the first and
    // the new one in the second. Choosing the current node again emits neither.
    auto makeCurrent = [this, &previous](const FhPanoramaNodeSPtr &node) {
        if (previous == node)
            return;
        emit beforeCurrentNodeChanged();
        m_currentNode = node;
        emit afterCurrentNodeChanged();
    };

    if (index == -1) {
        if (previous)
            makeCurrent(FhPanoramaNodeSPtr());
    } else if (index >= 0 && index < nodeCount()) {
        const FhPanoramaNodeSPtr node = m_nodes.at(index);
        // Needed even when the node stays current, because deselectAllNodes() above has just
        // cleared its flag too.
        node->setSelected(true);
        makeCurrent(node);
    } else if (index == -2 && m_masterNode) {
        makeCurrent(m_masterNode);
    }

    const FhPanoramaNodeSPtr current = currentNode();
    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    // This also runs when the node was current already, so choosing it again moves its unfinished
    // image forward in the queue.
    if (current && backend && !backend->isFullyLoaded(*current))
        prioritizeNodeImage(current);
    // Unloading the previous node's pixels (cache-unload setting) belongs to
    // the node image loader and joins here with it.

    if (backend)
        qDebug() << "Loaded tiles: " << backend->loadedTileCount();
    return current;
}

FhPanoramaNodeSPtr HlvPanoramaProject::setCurrentNode(FhPanoramaNodeSPtr node)
{
    if (!node)
        return setCurrentNodeIndex(-1);
    const int index = indexOfNode(node);
    // The list is asked before the master, since without a tour the master is the listed node and
    // has to be selected by its index.
    if (index >= 0)
        return setCurrentNodeIndex(index);
    if (node == m_masterNode)
        return setCurrentNodeIndex(-2);
    // A node that is neither listed nor the master clears only the selection; the current node
    // stays, and the null result tells the caller.
    deselectAllNodes();
    return FhPanoramaNodeSPtr();
}

FhPanoramaNodeSPtr HlvPanoramaProject::setCurrentNodeById(const QString &id)
{
    // An unknown id gives a null node and so clears the current node, while an empty id chooses
    // the master node.
    return setCurrentNode(nodeById(id));
}

FhPanoramaNodeSPtr HlvPanoramaProject::startNode() const
{
    // The start node is held weakly: when it was never set or no longer exists, the first node
    // stands in for it.
    const FhPanoramaNodeSPtr start = m_startNode.toStrongRef();
    if (start)
        return start;
    return m_nodes.isEmpty() ? FhPanoramaNodeSPtr() : m_nodes.first();
}

FhPanoramaNodeSPtr HlvPanoramaProject::setStartNode(FhPanoramaNodeSPtr node)
{
    if (!node)
        return writeStartNode(-1);
    const int index = indexOfNode(node);
    // A node outside the list changes nothing and gives a null result, which
    // adoptProjectDocument() relies on for a missing start id.
    if (index < 0)
        return FhPanoramaNodeSPtr();
    return writeStartNode(index);
}

FhPanoramaNodeSPtr HlvPanoramaProject::writeStartNode(int index)
{
    // An index outside the list, such as the -1 for no neighbour, means that there is no start
    // node.
    const FhPanoramaNodeSPtr candidate = index >= 0 && index < nodeCount() ? m_nodes.at(index) : FhPanoramaNodeSPtr();
    if (candidate == m_startNode.toStrongRef())
        return candidate;
    m_startNode = candidate;

    // Without a tour there is no start element to keep in step, and only the pointer and the
    // signal change.
    if (!m_tourElement.isNull()) {
        QDomElement start;
        // The loop ends on the last start element. That is the one that counts on loading too,
        // where a later one overwrites the id of an earlier one.
        for (QDomElement e = m_tourElement.firstChildElement(StartTag); !e.isNull(); e = e.nextSiblingElement(StartTag))
            start = e;
        if (candidate) {
            const QString id = candidate->nodeId();
            qDebug() << "Start node" << id;
            if (start.isNull())
                start = m_tourElement.appendChild(m_document.createElement(StartTag)).toElement();
            if (start.hasChildNodes())
                start.firstChild().setNodeValue(id);
            else
                start.appendChild(m_document.createTextNode(id));
        } else if (!start.isNull()) {
            // No start node: an old id left here would come back on the next load.
            while (start.hasChildNodes())
                start.removeChild(start.firstChild());
        }
    }
    emit startNodeChanged(candidate);
    return candidate;
}

void HlvPanoramaProject::setHighlightNode(FhPanoramaNodeSPtr node)
{
    if (m_highlightNode.toStrongRef() == node)
        return;
    m_highlightNode = node;
    emit highlightNodeChanged();
}

void HlvPanoramaProject::deselectAllNodes()
{
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes))
        node->setSelected(false);
    emit nodeSelectionChanged();
}

FhPanoramaNodeList HlvPanoramaProject::selectedNodes() const
{
    FhPanoramaNodeList list;
    for (const FhPanoramaNodeSPtr &node : m_nodes) {
        if (node->isSelected())
            list.append(node);
    }
    return list;
}

int HlvPanoramaProject::selectedNodeCount() const
{
    int count = 0;
    for (const FhPanoramaNodeSPtr &node : m_nodes) {
        if (node->isSelected())
            ++count;
    }
    return count;
}

// ---- active element, output, clip, animation and map -------------------------

FhPanoramaElement *HlvPanoramaProject::activePanoramaElement() const
{
    return m_activeElement.data();
}

void HlvPanoramaProject::setActivePanoramaElement(FhPanoramaElement *element, bool activatePanel)
{
    // The active element is announced a second time only when its panel is to be raised.
    if (element == m_activeElement.data() && !activatePanel)
        return;
    m_activeElement = element;
    // Choosing an element drops the active output, and no activeOutputChanged() is emitted for
    // that.
    m_activeOutput.clear();
    emit activePanoramaElementChanged(element, activatePanel);
}

void HlvPanoramaProject::setActiveOutput(QPointer<HlvConfigPanoramaOutputItem> output, bool activatePanel)
{
    if (m_activeOutput && output != m_activeOutput)
        setActivePanoramaElement(nullptr, false);
    m_activeOutput = output;
    emit activeOutputChanged(output, activatePanel);
}

void HlvPanoramaProject::activateClip(const QString &nodeId, const QString &title)
{
    // An empty node id searches the master node, as nodeById() takes it.
    const FhPanoramaNodeSPtr node = nodeById(nodeId);
    // Nothing found clears the selection and still raises the panel.
    setActivePanoramaElement(firstElementOf<FhPanoramaElementClip>(
                                 node.data(), [&](const FhPanoramaElementClip *clip) { return clip->title() == title; }),
                             true);
}

void HlvPanoramaProject::setActiveMap(const QString &mapId, bool activatePanel)
{
    FhPanoramaElementMap *map = firstElementOf<FhPanoramaElementMap>(
        m_masterNode.data(), [&](const FhPanoramaElementMap *candidate) { return candidate->id() == mapId; });
    // Nothing found clears the selection and still raises the panel.
    setActivePanoramaElement(map, map ? activatePanel : true);
}

void HlvPanoramaProject::setCurrentClip(const QString &title)
{
    const FhPanoramaNodeSPtr node = currentNode();
    // The first clip with the title wins, and a title that is not found leaves no current clip.
    m_currentClip = firstElementOf<FhPanoramaElementClip>(
        node.data(), [&](const FhPanoramaElementClip *clip) { return clip->title() == title; });
}

void HlvPanoramaProject::setActiveAnimation(const QString &title)
{
    // Animations are looked up in the master node's config. Without one the active animation
    // becomes null, and the signal still goes out.
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    m_activeAnimation = view ? view->animationByTitle(title) : nullptr;
    emit activeAnimationChanged();
}

void HlvPanoramaProject::setActiveAnimationSequenceClip(HlvConfigPanoramaAnimationSequenceElement *element)
{
    m_activeSequenceElement = element;
    // The signal comes before the clip is activated, so its receivers still see the element that
    // was active before.
    emit activeAnimationSequenceClipChanged();
    if (element)
        activateClip(element->nodeId(), element->clipTitle());
}

// ---- editor view state -------------------------------------------------------

void HlvPanoramaProject::setCurrentView(double pan, double tilt, double fov)
{
    m_currentPan = pan;
    m_currentTilt = tilt;
    m_currentFov = fov;
    emit currentViewChanged(pan, tilt, fov);
}

void HlvPanoramaProject::moveCurrentView(double pan, double tilt, double fov)
{
    // Passes on a request to move and stores nothing: the current pan, tilt and field of view
    // change only through setCurrentView().
    emit currentViewMoved(pan, tilt, fov);
}

void HlvPanoramaProject::setCurrentAspectRatio(float aspect)
{
    m_currentAspectRatio = aspect;
    emit currentAspectRatioChanged(aspect);
}

void HlvPanoramaProject::setCurrentProjection(int projection, bool easeIn)
{
    m_currentProjection = projection;
    emit currentProjectionChanged(Projection(projection), easeIn);
}

void HlvPanoramaProject::setFovMode(int mode)
{
    m_fovMode = mode;
    emit fovModeChanged();
}

double HlvPanoramaProject::horizontalFov() const
{
    return HlvFovModes::horizontal(m_currentFov, m_currentAspectRatio, m_fovMode, m_currentProjection);
}

double HlvPanoramaProject::verticalFov() const
{
    return HlvFovModes::vertical(m_currentFov, m_currentAspectRatio, m_fovMode, m_currentProjection);
}

// ---- links and export names ----------------------------------------------------

void HlvPanoramaProject::updateConnections()
{
    // While the flag is set the nodes keep their old counts, so this has to be called again after
    // it is cleared.
    if (ignoreConnectionUpdates)
        return;
    incomingLinkCounts.clear();
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        for (FhPanoramaElement *element : node->elements()) {
            auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
            if (!hotspot)
                continue;
            const QString url = hotspot->url();
            // Cuts off the braces of a node link, so "{node3}" counts for node3. Other addresses
            // are cut in the same way and matter only if the rest equals a node id.
            const QString key = url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
            incomingLinkCounts[key] += 1;
        }
    }
    // A second pass is needed because links can point at nodes earlier or later in the list: the
    // incoming totals are complete only after every node has been read.
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        node->setInLinkCount(incomingLinkCounts[node->nodeId()]);
        int outgoing = 0;
        for (FhPanoramaElement *element : node->elements()) {
            auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
            if (!hotspot)
                continue;
            // Outgoing links are counted by their type or form, whether or not the target node
            // exists, so their sum can exceed that of the incoming ones.
            if (hotspot->linkType() == HotspotLinkNode
                || (hotspot->linkType() == HotspotLinkUnknown && hotspot->url().startsWith(QLatin1Char('{'))))
                ++outgoing;
        }
        node->setOutLinkCount(outgoing);
    }
    emit connectionsChanged();
}

void HlvPanoramaProject::updateNodeBaseNames()
{
    // Numbered afresh on every call: the same project always gets the same names.
    QSet<QString> used;
    // One counter serves the whole project and does not restart for each base name: a, a, b, b
    // become a, a_1, b, b_2.
    int running = 0;
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        const QString base = node->inputFileBaseName(false);
        QString name = base;
        while (used.contains(name)) {
            ++running;
            name = QStringLiteral("%1_%2").arg(base).arg(running);
        }
        node->setExportBaseName(name);
        used.insert(name);
    }
}

// ---- master-node lookups -------------------------------------------------------

QString HlvPanoramaProject::fhcloudId() const
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    return view ? view->fhcloudProject()->id() : QString();
}

QString HlvPanoramaProject::fhcloudAccountId() const
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    return view ? view->fhcloudProject()->accountId() : QString();
}

void HlvPanoramaProject::setFhcloudId(const QString &id, const QString &account)
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    if (view) {
        view->fhcloudProject()->setId(id);
        view->fhcloudProject()->setAccountId(account);
    }
    // Emitted even when there is no master node to store the two ids in.
    emit fhcloudIdChanged(id, account);
}

HlvConfigPanoramaFloorplanItem *HlvPanoramaProject::floorplanById(const QString &id) const
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    return view && view->floorplans() ? view->floorplans()->floorplanWithId(id) : nullptr;
}

HlvConfigPanoramaCustomProperty *HlvPanoramaProject::customPropertyByName(const QString &name) const
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    return view ? view->customPropertyByName(name) : nullptr;
}

HlvConfigPanoramaProjectSettings *HlvPanoramaProject::projectSettings() const
{
    HlvConfigPanorama *view = m_masterNode ? m_masterNode->config() : nullptr;
    // Null without a master node, so callers have to test the result.
    return view ? view->projectSettings() : nullptr;
}

QString HlvPanoramaProject::inputFolder(bool expand) const
{
    // startNode() falls back on the first node, so the current node is asked only when the list is
    // empty.
    if (const FhPanoramaNodeSPtr start = startNode())
        return start->inputFolder(expand);
    if (const FhPanoramaNodeSPtr current = currentNode())
        return current->inputFolder(expand);
    return QString();
}

void HlvPanoramaProject::addChangedInputNodeId(const QString &id)
{
    if (!m_changedInputNodeIds.contains(id))
        m_changedInputNodeIds.append(id);
}

// ---- load queue seam -------------------------------------------------------------

void HlvPanoramaProject::dequeueNodeImage(const FhPanoramaNodeSPtr &node)
{
    FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    if (m_loadQueue && backend)
        backend->dequeueNode(m_loadQueue, node);
}

void HlvPanoramaProject::prioritizeNodeImage(const FhPanoramaNodeSPtr &node)
{
    FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    if (m_loadQueue && backend)
        backend->prioritizeNode(m_loadQueue, node);
}

// ---- emit slots ----------------------------------------------------------------

void HlvPanoramaProject::emitUserdataUpdated(QString nodeId) { emit userdataUpdated(nodeById(nodeId)); }
void HlvPanoramaProject::emitViewingParametersChanged() { emit viewingParametersChanged(); }
void HlvPanoramaProject::emitBasePathChanged() { emit basePathChanged(); }
void HlvPanoramaProject::emitPanoramaElementAdded() { emit panoramaElementAdded(); }
void HlvPanoramaProject::emitPanoramaElementRemoved() { emit panoramaElementRemoved(); }
void HlvPanoramaProject::emitNodeMetaDataReady(FhPanoramaNodeSPtr node) { emit nodeMetaDataReady(node); }
void HlvPanoramaProject::emitNodeSelectionChanged() { emit nodeSelectionChanged(); }
void HlvPanoramaProject::emitTourPixelsChanged() { emit tourPixelsChanged(); }
void HlvPanoramaProject::emitNodeInputReplaced(FhPanoramaNodeSPtr node) { emit nodeInputReplaced(node); }
void HlvPanoramaProject::emitPanoramaProjectInitialized() { emit panoramaProjectInitialized(); }
void HlvPanoramaProject::emitFloorplanUndoRedo() { emit floorplanUndoRedo(); }
void HlvPanoramaProject::emitNodePreviewUpdated(FhPanoramaNode *node) { emit nodePreviewUpdated(node); }
void HlvPanoramaProject::emitTagColorsChanged() { emit tagColorsChanged(); }
void HlvPanoramaProject::emitMutedTagsChanged() { emit mutedTagsChanged(); }
void HlvPanoramaProject::emitOutputSkinsChanged() { emit outputSkinsChanged(); }
void HlvPanoramaProject::emitActiveOutputEdited() { emit activeOutputEdited(); }
void HlvPanoramaProject::emitOutputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput) { emit outputCreated(newOutput); }
void HlvPanoramaProject::emitActiveMapEdited() { emit activeMapEdited(); }
void HlvPanoramaProject::emitStreetviewDataChanged() { emit streetviewDataChanged(); }
void HlvPanoramaProject::emitAnimationChanged() { emit animationChanged(); }
void HlvPanoramaProject::emitAnimationUpdateClips() { emit animationUpdateClips(); }
void HlvPanoramaProject::emitTagsUpdated() { emit tagsUpdated(); }
void HlvPanoramaProject::emitRepaintThumbnails() { emit repaintThumbnails(); }
void HlvPanoramaProject::emitLevelingChanged() { emit levelingChanged(); }
void HlvPanoramaProject::emitUseAltitudeChanged() { emit useAltitudeChanged(); }
void HlvPanoramaProject::emitProjectSettingsChanged() { emit projectSettingsChanged(); }
void HlvPanoramaProject::emitInputTypeChanged(HlvConfigPanoramaInput::InputType inputType) { emit inputTypeChanged(inputType); }
void HlvPanoramaProject::emitPointHotspotNewAnimPos(QString hotspotId, double pan, double tilt) { emit pointHotspotNewAnimPos(hotspotId, pan, tilt); }
void HlvPanoramaProject::emitNewSkinEditorWindow(bool v) { emit newSkinEditorWindow(v); }
void HlvPanoramaProject::emitTranslationsFolderCreated(QString path) { emit translationsFolderCreated(path); }
void HlvPanoramaProject::emitSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project) { emit supportPackage(parent, project); }

QImage HlvPanoramaProject::previewImage(int width, int height, FhProgressSPtr progress)
{
    // The picture of the base class stands in when there are no nodes, when there is no image
    // backend, or when the backend returns a null image.
    if (nodeCount() > 0)
        if (FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance()) {
            const QImage image = backend->projectPreviewImage(*this, width, height, progress);
            if (!image.isNull())
                return image;
        }
    return FhProject::previewImage(width, height, progress);
}

// ---- placeholders, tags and names -------------------------------------------------

QString HlvPanoramaProject::expandVariables(const QString &input)
{
    FhPlaceholderBudget::Scope scope(this, this, "project variables", input);
    const HlvProjectPlaceholders forms(*this);
    // The project's own forms are expanded first and the base class works on their result. The
    // description is handed over as a callable that refers to local objects, so it must not be
    // kept beyond this call.
    return scope.result(input, FhProject::expandVariables(forms.expandForms(input)),
                        [&forms, &input] { return forms.describe(input); });
}

QString HlvPanoramaProject::expandPlaceholders(const QString &input)
{
    FhPlaceholderBudget::Scope scope(this, this, "project placeholders", input);
    const HlvProjectPlaceholders forms(*this);
    return scope.result(input, FhProject::expandPlaceholders(forms.expandForms(input)),
                        [&forms, &input] { return forms.describe(input); });
}

QString HlvPanoramaProject::variableValue(const QString &name)
{
    if (name == QLatin1String("i"))
        return inputFolder(false);
    if (name == QLatin1String("t"))
        return timeStampText();
    // An empty optional means that the name is not one of the project's and goes on to the base
    // class; a value that is an empty string ends the search here.
    if (const std::optional<QString> value = HlvProjectPlaceholders(*this).value(name))
        return *value;
    return FhProject::variableValue(name);
}

QStringList HlvPanoramaProject::allTags() const { return HlvProjectTags(*this).all(); }
QStringList HlvPanoramaProject::floorplanTags() const { return HlvProjectTags(*this).floorplan(); }
QStringList HlvPanoramaProject::mutedTags() const { return HlvProjectTags(*this).muted(); }
QStringList HlvPanoramaProject::unmutedAutoTags() const { return HlvProjectTags(*this).unmutedAuto(); }
QVariantMap HlvPanoramaProject::exportAutoTags() const { return HlvProjectTags(*this).exportAuto(); }

void HlvPanoramaProject::setTagMuted(const QString &tag, bool mute)
{
    if (HlvProjectTags(*this).setMuted(tag, mute))
        emit mutedTagsChanged();
}

QString HlvPanoramaProject::uniqueMapId(bool floorPlan) const
{
    const QString prefix = floorPlan ? QStringLiteral("FloorPlan") : QStringLiteral("Map");
    HlvConfigPanoramaFloorplans *plans = nullptr;
    if (FhPanoramaNodeSPtr master = masterNode(); master && master->config())
        plans = master->config()->floorplans();
    // Map and floor plan ids are compared with the same list, the master node's floor plans.
    // Without such a list nothing is taken, and the first candidate is used.
    return firstFreeNumbered(prefix, [plans](const QString &candidate) {
        if (!plans)
            return false;
        for (HlvConfigPanoramaFloorplanItem *item : plans->floorplans()) {
            if (item->id() == candidate)
                return true;
        }
        return false;
    });
}

FhPanoramaElementPinnedMedia *HlvPanoramaProject::backgroundSoundElement()
{
    HlvConfigPanoramaSoundItem *view = nullptr;
    if (m_masterNode && m_masterNode->config() && m_masterNode->config()->projectSettings())
        view = m_masterNode->config()->projectSettings()->existingBackgroundSound();
    // The element lives as long as the project: a panel still holding it
    // from before the sound was removed reads stale values, never freed memory.
    if (!view)
        return nullptr;
    if (!m_backgroundSoundElement)
        m_backgroundSoundElement = std::make_unique<FhPanoramaElementPinnedMedia>();
    // The same element is filled again on each call, so a pointer handed out earlier stays valid
    // and shows the new values. The project keeps ownership of it.
    m_backgroundSoundElement->loadFromConfig(view);
    return m_backgroundSoundElement.get();
}

// ---- reading: the reader's document becomes the project ---------------------------

QString HlvPanoramaProject::newProjectTemplatePath() { return HlvProjectReader::newProjectTemplatePath(); }

QString HlvPanoramaProject::parseErrorText(const FhXmlReadError &error) { return HlvProjectReader::parseErrorText(error); }

int HlvPanoramaProject::open(const QString &fileName, FhProgressSPtr progress, const QString &fileNameToSet)
{
    return HlvProjectReader::open(*this, m_disk, fileName, progress, fileNameToSet);
}

int HlvPanoramaProject::reopenProjectXml(const QString &xmlText, const QString &fileName, FhProgressSPtr progress)
{
    // Here the text is the source, so unlike open() no disk record is handed to the reader.
    return HlvProjectReader::reopen(*this, xmlText, fileName, progress);
}

int HlvPanoramaProject::loadProjectXml(const QString &xmlText, FhProgressSPtr progress)
{
    return HlvProjectReader::load(*this, xmlText, progress);
}

void HlvPanoramaProject::clearNodes()
{
    // Waiting image loads are taken back while the list still names their nodes.
    for (const FhPanoramaNodeSPtr &node : m_nodes)
        dequeueNodeImage(node);
    // Master, current and start node go first, so receivers of nodeDeleted() no longer find a
    // removed node in these roles. No signal for the change of the current node is sent here. The
    // document and the cached node number are left to the caller.
    m_masterNode.reset();
    m_currentNode.clear();
    m_startNode.clear();
    // The signals run over a copy, since a receiver that changed the list would upset a loop over
    // it. The list is emptied only afterwards, so receivers can still look the nodes up.
    const FhPanoramaNodeList old = m_nodes;
    for (const FhPanoramaNodeSPtr &node : old)
        emit nodeDeleted(node);
    m_nodes.clear();
    m_nodeTable.clear();
    emit nodelistChanged();
}

int HlvPanoramaProject::adoptProjectDocument(HlvProjectReader &reader, FhProgressSPtr progress)
{
    // The new document is tested before anything here is cleared, so a failed reading returns with
    // the old nodes and elements still in place.
    if (!reader.findParts())
        return reader.report(*this);

    // The old elements are let go of before clearNodes(), so its signals do not reach listeners
    // while these handles still point into the old document.
    m_tourElement = QDomElement();
    m_masterElement = QDomElement();
    m_startNode.clear();
    m_masterNode.reset();
    m_currentNode.clear();
    m_nextNodeNumber = -1;
    clearNodes();
    // The document and both elements have to come from the same reader, because later edits insert
    // and remove children through these handles.
    m_document = reader.document();
    m_masterElement = reader.masterElement();
    m_tourElement = reader.tourElement();

    // Without a tour the master element is the one node, so the same object is listed and serves
    // as master. In a tour the master is made without addNode() and stays out of the list and the
    // id table.
    if (m_tourElement.isNull()) {
        m_masterNode = addNode(new HlvConfigPanorama(m_masterElement));
    } else {
        m_masterNode = newNodeForView(new HlvConfigPanorama(m_masterElement));
        // The number takes in comments and text as well. The loop steps the progress for every
        // child, so the two agree.
        const int count = int(m_tourElement.childNodes().size());
        if (progress) {
            progress->setMaximum(count);
            progress->setValue(0);
            progress->setProcessEvents(true);
            progress->setLabel(tr("Reading project"));
        }
        reserveNodes(count + 10);
        QString startId;
        for (QDomNode n = m_tourElement.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (progress) {
                progress->increment();
                // A cancel stops only the reading of nodes; the rest of the method works on those
                // read so far.
                if (progress->isCanceled())
                    break;
            }
            if (!n.isElement())
                continue;
            if (n.nodeName() == QLatin1String(HlvProjectFile::panoramaTag))
                addNode(new HlvConfigPanorama(n));
            else if (n.nodeName() == QLatin1String(HlvProjectFile::startTag))
                startId = n.toElement().text();
        }
        // The start element may stand before or after its node, so the id is looked up once all
        // nodes are in. An empty id gives the master node, which is not listed in a tour, and
        // setStartNode() then leaves the start unset.
        if (FhPanoramaNodeSPtr start = nodeById(startId))
            setStartNode(start);
    }

    // New ids wait until all nodes are read: newNodeId() takes the highest number in the list, and
    // an earlier call could repeat an id that comes further down.
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        if (node->nodeId().isEmpty() && node->config())
            giveNewNodeId(node);
    }

    updateNodeBaseNames();
    // A console export of an older file must be the window's: the
    // migrations need no application object; the warning and the stamp
    // below are the window's.
    FhApplicationServices *app = FhApplicationServices::instance();
    HlvProjectReader::bringUpToDate(*this, app != nullptr);
    if (app) {
        m_document.documentElement().setAttribute(QString::fromLatin1(HlvProjectFile::revisionAttribute),
                                                  app->buildRevision());
        m_document.documentElement().setAttribute(QString::fromLatin1(HlvProjectFile::versionAttribute),
                                                  QCoreApplication::applicationVersion());
    }
    // Comes after the migrations and the stamp, so their changes to the document do not make a
    // project that was just opened count as modified.
    markUnmodified();

    HlvConfigPanoramaProjectSettings *settings = projectSettings();
    m_fovMode = settings ? settings->fovMode() : FovModeDiagonal;
    emit fovModeChanged();

    emit afterLoad();
    // The current node is set directly, not through setCurrentNodeIndex(), so both signals go out
    // after each load, even when the project has no nodes or the first one is a tour's only node.
    emit beforeCurrentNodeChanged();
    if (!m_nodes.isEmpty())
        m_currentNode = m_nodes.first();
    else
        m_currentNode.clear();
    emit afterCurrentNodeChanged();
    if (FhPanoramaNodeSPtr current = currentNode())
        current->setSelected(true);
    return 0;
}

// ---- writing: the writer and the stored names ----------------------------------

void HlvPanoramaProject::writeElementsToConfig()
{
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes))
        node->writeElementsToConfig();
    // The master of a tour is not in the list and needs its own call. Without a tour it is the
    // listed node and has been written by the loop.
    if (isTour() && m_masterNode)
        m_masterNode->writeElementsToConfig();
}

// A writer lives for one call only; what has to last from one save to the next is kept in m_disk,
// which each writer is given.
QString HlvPanoramaProject::projectToString() { return HlvProjectWriter(*this, m_disk).projectToString(); }
HlvProjectSnapshot HlvPanoramaProject::snapshot() { return HlvProjectWriter(*this, m_disk).snapshot(); }

int HlvPanoramaProject::restoreSnapshot(const HlvProjectSnapshot &snapshot, FhProgressSPtr progress)
{
    return HlvProjectWriter(*this, m_disk).restoreSnapshot(snapshot, progress);
}

int HlvPanoramaProject::writeCopy(const QString &fileName, const std::function<void(HlvPanoramaProject &)> &change)
{
    return HlvProjectWriter(*this, m_disk).writeCopy(fileName, change);
}

int HlvPanoramaProject::writeProjectFile(const QString &fileName) { return HlvProjectWriter(*this, m_disk).writeProjectFile(fileName); }
int HlvPanoramaProject::save(const QString &newFileName, FhProgressSPtr) { return HlvProjectWriter(*this, m_disk).save(newFileName); }

QString HlvPanoramaProject::lastWriteChanges() const { return m_disk.lastWriteChanges(); }
QByteArray HlvPanoramaProject::fileContentDigest(const QByteArray &bytes) { return HlvProjectDiskRecord::digest(bytes); }
QByteArray HlvPanoramaProject::fileContentDigest(const QString &fileName) { return HlvProjectDiskRecord::digest(fileName); }
QByteArray HlvPanoramaProject::readDigest() const { return m_disk.digestOf(fileName()); }
bool HlvPanoramaProject::fileChangedOnDisk(const QString &fileName) const { return m_disk.changed(fileName); }
QString HlvPanoramaProject::changedOnDiskText(const QString &fileName) { return HlvProjectWriter::changedOnDiskText(fileName); }

void HlvPanoramaProject::takeRecoveredBase(const QString &fileName, const QByteArray &readDigest)
{
    // No digest of the file matches this one.
    m_disk.note(fileName, readDigest.isEmpty() ? QByteArrayLiteral("unknown") : readDigest);
}

void HlvPanoramaProject::rebaseNodeNames(const FhPanoramaNodeSPtr &node, const QString &takenUnder)
{
    const QString now = fileName();
    if (!node || takenUnder == now)
        return;
    // The names take a detour through absolute ones: they are made absolute under the file name
    // they were stored with, then relative under the present one. The base class setter is called
    // directly so that panoramaProjectFilenameChanged() is not emitted for this. An empty
    // takenUnder means the present name.
    FhProject::setFileName(takenUnder.isEmpty() ? now : takenUnder);
    HlvStoredNames(*this).relocateNode(node, true);
    // The project's own file name has to be back before the second step, which makes the names
    // relative to it.
    FhProject::setFileName(now);
    HlvStoredNames(*this).relocateNode(node, false);
}

void HlvPanoramaProject::rebaseOutputNames(HlvConfigPanoramaOutputItem *item, const QString &takenUnder)
{
    const QString now = fileName();
    if (!item || takenUnder == now)
        return;
    // The same detour through absolute names as in rebaseNodeNames(), here for one output item.
    FhProject::setFileName(takenUnder.isEmpty() ? now : takenUnder);
    HlvStoredNames(*this).relocateOutputItem(item, true);
    FhProject::setFileName(now);
    HlvStoredNames(*this).relocateOutputItem(item, false);
}

void HlvPanoramaProject::makeElementFilenamesAbsoluteOrRelative(const FhPanoramaNodeSPtr &node,
                                                                FhPanoramaElement *element, bool absolute)
{
    if (element)
        HlvStoredNames(*this).relocateElement(node ? node->config() : nullptr, element, absolute);
}

void HlvPanoramaProject::mapStoredFilenames(const HlvStoredFileMap &map)
{
    // Edits held by the element objects go into the config first, so that they are there when the
    // names are mapped.
    writeElementsToConfig();
    HlvStoredNames(*this).map(map);
}

QString HlvPanoramaProject::storedFilename(const QString &name, bool absolute) { return HlvStoredNames(*this).stored(name, absolute); }

void HlvPanoramaProject::makeOutputFilenamesRelative() { HlvStoredNames(*this).relocateOutputs(); }

void HlvPanoramaProject::makeFilenamesAbsoluteOrRelative(FhPanoramaNodeSPtr node, bool absolute)
{
    HlvStoredNames(*this).relocateNode(node, absolute);
}

// ---- tour conversion, node creation and file-name queries --------------------------

bool HlvPanoramaProject::convertToTour(bool convertToMaster)
{
    // Only a project with one node and a master element can become a tour; in other cases nothing
    // is changed.
    if (isTour() || m_masterElement.isNull() || nodeCount() != 1)
        return false;
    const FhPanoramaNodeSPtr node = m_nodes.first();
    // The active animation belongs to the view whose animations are emptied below. Its title is
    // kept so that it can be found again in the new master once that is in place.
    const QString activeTitle = m_activeAnimation ? m_activeAnimation->title() : QString();
    const bool hadActiveAnimation = m_activeAnimation != nullptr;

    QDomElement root = m_document.documentElement();
    QDomElement tour = m_document.createElement(QString::fromLatin1(HlvProjectFile::tourTag));
    root.insertBefore(tour, m_masterElement);
    QDomElement nodeElement = m_masterElement;
    // The old element becomes the tour's node and its deep copy the master, so the node object and
    // its config keep working on the element they know. appendChild() moves the old element out of
    // the root, and the copy then goes in behind the tour.
    QDomElement copy = nodeElement.cloneNode(true).toElement();
    tour.appendChild(nodeElement);
    root.appendChild(copy);
    m_tourElement = tour;
    m_masterElement = copy;

    auto clear = [](const QDomElement &panorama, const char *tag) {
        clearElementChildren(panorama.elementsByTagName(QString::fromLatin1(tag)));
    };
    // With convertToMaster the patches, user data, hotspots, sounds and floor plans stay with the
    // master, and the node's are emptied.
    if (convertToMaster) {
        const QDomNodeList inputs = nodeElement.elementsByTagName(QStringLiteral("input"));
        for (int i = 0; i < inputs.size(); ++i)
            clearElementChildren(inputs.at(i).toElement().elementsByTagName(QStringLiteral("patch")));
        clear(nodeElement, "userdata");
        clear(nodeElement, "hotspots");
        clear(nodeElement, "sounds");
        clear(nodeElement, "floorplans");
    } else {
        // Otherwise the node keeps its input, user data, hotspots and sounds, and the master's
        // copies of them are emptied.
        clear(copy, "input");
        clear(copy, "userdata");
        clear(copy, "hotspots");
        clear(copy, "sounds");
    }
    // In both cases viewing parameters, clips and street view data stay with the node, while
    // outputs, animations and the street view project stay with the master. Without this both
    // would hold the same data twice.
    clear(copy, "viewingparameter");
    clear(copy, "clip");
    clear(copy, "streetview");
    clear(nodeElement, "output");
    clear(nodeElement, "animation");
    clear(nodeElement, "streetviewproject");

    // The node's views still describe what was just emptied: build them anew.
    if (node->config())
        node->config()->reload();
    // Only in this case have the node's hotspots and sounds just been emptied, so its element
    // objects have to be built again to match.
    if (convertToMaster)
        node->buildElements(node->nodeId());

    if (node->nodeId().isEmpty() && node->config())
        giveNewNodeId(node);
    // Marks the number as not parsed, so the next scan in newNodeId() reads it from the id again.
    node->setIdNumber(-1);

    auto *view = new HlvConfigPanorama(copy);
    // The copy needs the reserved id in place of the one it was cloned with; nodeById() answers
    // that id with the master node.
    view->setId(QString::fromLatin1(HlvProjectFile::masterId));
    m_masterNode = newNodeForView(view);
    m_masterNode->resetCachedId();

    if (hadActiveAnimation)
        setActiveAnimation(activeTitle);
    return true;
}

FhPanoramaNodeSPtr HlvPanoramaProject::createNode(bool emitNodelistChanged)
{
    // A second node needs a tour. The conversion leaves the first node its own input, hotspots and
    // sounds.
    if (!isTour() && nodeCount() >= 1)
        convertToTour(false);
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
    // The id has to be set before addNode(), which files the node in the table under the id it has
    // then.
    view->setId(newNodeId());
    FhPanoramaNodeSPtr node = addNode(view);
    // The first node of a project without a tour is its master too, so both handles point at it.
    if (nodeCount() == 1 && !isTour()) {
        m_masterNode = node;
        m_masterElement = element;
    }
    // A caller that passes false, for example to add many nodes, has to emit nodelistChanged()
    // itself when it is done.
    if (emitNodelistChanged)
        emit nodelistChanged();
    return node;
}

FhPanoramaNodeSPtr HlvPanoramaProject::insertNode(QDomNode panoramaElement, int index)
{
    if (!isTour() && nodeCount() >= 1)
        convertToTour(false);
    if (isTour()) {
        // An index equal to the node count appends to the tour element here and to the list in
        // insertNodeAt().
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

FhPanoramaNodeSPtr HlvPanoramaProject::insertNodeAt(HlvConfigPanorama *view, int index)
{
    FhPanoramaNodeSPtr node = newNodeForView(view);
    index = qBound(0, index, nodeCount());
    m_nodes.insert(index, node);
    m_nodeTable.insert(node->nodeId(), node);
    // The node brings its own id, which may exceed the cached number. If node4 was next and node9
    // is inserted, the new scan goes on with node10.
    m_nextNodeNumber = -1;
    emit nodeInserted(node, index);
    return node;
}

QString HlvPanoramaProject::basePath(bool absolute)
{
    // A saved project answers with its own folder, whatever absolute says. A result that is not
    // empty ends in a slash, so a relative name can be appended directly.
    if (!fileName().isEmpty())
        return QDir::cleanPath(QFileInfo(fileName()).absolutePath()) + QLatin1Char('/');
    if (!absolute)
        return QString();
    QString folder = inputFolder(false);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString HlvPanoramaProject::projectBaseName(bool withPath)
{
    // baseName() stops at the first dot, so "house.v2.xml" gives "house". withPath has no effect
    // once the project has a file name.
    if (!fileName().isEmpty())
        return QFileInfo(fileName()).baseName();
    if (m_nodes.isEmpty())
        return QStringLiteral("unknown");
    if (m_nodes.size() == 1)
        return m_nodes.first()->inputFileBaseName(withPath);
    // An unsaved tour is named after the folder of its start picture: "/shots/lobby/a.jpg" gives
    // "lobby", or "/shots/lobby" with the path.
    if (FhPanoramaNodeSPtr start = startNode(); start && start->config()) {
        const QDir folder = QFileInfo(start->inputFilename(false)).dir();
        const QString name = folder.dirName();
        // A file name without a folder gives ".", which is no name, so the first node's input file
        // is used instead.
        if (!name.isEmpty() && name != QLatin1String("."))
            return withPath ? folder.absolutePath() : name;
    }
    return m_nodes.first()->inputFileBaseName(withPath);
}

// Tells whether no node has an image, so a project with nodes can still count as empty.
bool HlvPanoramaProject::isEmpty()
{
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_nodes)) {
        if (!node->isImageNull())
            return false;
    }
    return true;
}

void HlvPanoramaProject::setFileName(const QString &name)
{
    // The signal belongs to this override only; the rebase methods call the base class setter to
    // change the name for a moment without it.
    FhProject::setFileName(name);
    emit panoramaProjectFilenameChanged();
}
