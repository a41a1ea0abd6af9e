#include "fhloadthreadwork.h"

#include "fhloadthread.h"
#include "fhnodeimageloader.h"
#include "fhnodeinputreader.h"
#include "fhthreadstart.h"
#include "fhwaitcondition.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>

FhLoadThreadWork::FhLoadThreadWork(HlvPanoramaProject *project) : m_project(project)
{
    m_currentCheckTimer.start();
    m_scanTimer.start();
    if (!project)
        return;
    // The node that leaves the view lets its pixels go as well, once the
    // views have moved on to the next one.
    m_leavingConnection = QObject::connect(project, &HlvPanoramaProject::beforeCurrentNodeChanged, project,
                                           [this, project]() { m_leaving = project->currentNode().toWeakRef(); });
    m_leftConnection = QObject::connect(project, &HlvPanoramaProject::afterCurrentNodeChanged, project,
                                        [this, project]() {
                                            const FhPanoramaNodeSPtr left = m_leaving.toStrongRef();
                                            m_leaving.clear();
                                            if (!left || left == project->currentNode())
                                                return;
                                            const FhPanoramaNodeWPtr weak = left.toWeakRef();
                                            QMetaObject::invokeMethod(
                                                project, [this, weak]() { releaseIdlePixels(weak.toStrongRef()); },
                                                Qt::QueuedConnection);
                                        });
}

FhLoadThreadWork::~FhLoadThreadWork()
{
    QObject::disconnect(m_leavingConnection);
    QObject::disconnect(m_leftConnection);
    stop();
}

void FhLoadThreadWork::startThread()
{
    auto *thread = new FhLoadThread(this);
    m_threads.append(thread);
    // A thread the system refused loads nothing: it is noted (a console
    // run stops for want of it) and not kept.
    if (!FhThreadStart::start(*thread)) {
        m_threads.removeOne(thread);
        delete thread;
    }
}

int FhLoadThreadWork::indexOf(const FhPanoramaNodeSPtr &node) const
{
    for (int i = 0; i < m_queue.size(); ++i)
        if (m_queue.at(i).toStrongRef() == node)
            return i;
    return -1;
}

bool FhLoadThreadWork::loadingLocked(const FhPanoramaNode *node) const
{
    for (const FhLoadThread *thread : m_threads)
        if (thread->currentNode.data() == node)
            return true;
    return false;
}

void FhLoadThreadWork::insertLocked(const FhPanoramaNodeSPtr &node, bool front)
{
    if (front)
        m_queue.prepend(node.toWeakRef());
    else
        m_queue.append(node.toWeakRef());
}

void FhLoadThreadWork::enqueue(const FhPanoramaNodeSPtr &node, bool front)
{
    if (!node)
        return;
    // Views and elements belong to the GUI thread: read them only there.
    const bool onGuiThread = m_project && QThread::currentThread() == m_project->thread();
    FhNodeLoadSnapshot snapshot;
    QByteArray sources;
    if (onGuiThread) {
        snapshot = FhNodeLoadSnapshot::capture(*node);
        sources = FhNodeImageLoader::sourceRecord(*node);
    }
    {
        QMutexLocker locker(&m_mutex);
        // Off the GUI thread no record is taken: an older one would call
        // the picture outdated for ever.
        if (onGuiThread)
            m_snapshots.insert(node.data(), snapshot);
        m_readSources.insert(node.data(), sources);
        if (front)
            m_wanted.insert(node.data());
        const int index = indexOf(node);
        if (index < 0) {
            insertLocked(node, front);
        } else {
            qDebug() << "already queued";
            if (front && index > 0) {
                qDebug() << "move to first";
                m_queue.move(index, 0);
            }
        }
    }
    m_changed.wakeAll();
}

bool FhLoadThreadWork::prioritize(const FhPanoramaNodeSPtr &node, bool enqueueIfMissing)
{
    if (!node)
        return false;
    const bool onGuiThread = m_project && QThread::currentThread() == m_project->thread();
    const FhNodeLoadSnapshot snapshot = onGuiThread && enqueueIfMissing ? FhNodeLoadSnapshot::capture(*node)
                                                                        : FhNodeLoadSnapshot();
    const QByteArray sources = snapshot.valid ? FhNodeImageLoader::sourceRecord(*node) : QByteArray();
    QMutexLocker locker(&m_mutex);
    if (enqueueIfMissing)
        m_wanted.insert(node.data());
    const int index = indexOf(node);
    if (index > 0) {
        m_queue.move(index, 0);
    } else if (index < 0 && enqueueIfMissing && !loadingLocked(node.data())) {
        if (snapshot.valid)
            m_snapshots.insert(node.data(), snapshot);
        m_readSources.insert(node.data(), sources);
        insertLocked(node, true);
    }
    return index >= 0;
}

bool FhLoadThreadWork::isNodeQueued(const FhPanoramaNodeSPtr &node) const
{
    QMutexLocker locker(&m_mutex);
    return node && indexOf(node) >= 0;
}

bool FhLoadThreadWork::isNodeLoading(const FhPanoramaNodeSPtr &node) const
{
    QMutexLocker locker(&m_mutex);
    return node && loadingLocked(node.data());
}

int FhLoadThreadWork::queueLength() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_queue.size());
}

void FhLoadThreadWork::remove(const FhPanoramaNodeSPtr &node)
{
    {
        QMutexLocker locker(&m_mutex);
        const int index = indexOf(node);
        if (index >= 0)
            m_queue.removeAt(index);
        m_snapshots.remove(node.data());
        m_wanted.remove(node.data());
        m_released.remove(node.data());
    }
    m_changed.wakeAll();
}

void FhLoadThreadWork::clear()
{
    {
        QMutexLocker locker(&m_mutex);
        m_queue.clear();
        m_snapshots.clear();
    }
    m_changed.wakeAll();
}

void FhLoadThreadWork::cancelCurrentLoads()
{
    {
        QMutexLocker locker(&m_mutex);
        m_queue.clear();
        m_snapshots.clear();
        for (FhLoadThread *thread : std::as_const(m_threads))
            if (thread->currentNode && thread->currentNode->progress())
                thread->currentNode->progress()->setCanceled(true);
    }
    m_changed.wakeAll();
}

void FhLoadThreadWork::stop()
{
    {
        QMutexLocker locker(&m_mutex);
        m_queue.clear();
        // Under the lock: a thread that looked before is waiting by the
        // time the wake below comes, one that looks after sees it.
        m_stopRequested.store(true, std::memory_order_release);
    }
    cancelCurrentLoads();
    for (FhLoadThread *thread : std::as_const(m_threads)) {
        if (!thread->wait(StopWaitMs)) {
            // A read that does not poll its cancel flag: deleting the
            // thread now would pull the queue from under it.
            qWarning() << "Load thread still running after" << StopWaitMs << "ms; waiting for it to end";
            thread->wait();
        }
        delete thread;
    }
    m_threads.clear();
    m_changed.wakeAll();
}

void FhLoadThreadWork::waitWhileIdle(int ms)
{
    QMutexLocker locker(&m_mutex);
    if (!isStopRequested())
        FhWaitCondition::wait(m_changed, &m_mutex, ulong(ms));
}

void FhLoadThreadWork::waitForChange(int ms)
{
    QMutexLocker locker(&m_mutex);
    FhWaitCondition::wait(m_changed, &m_mutex, ulong(ms));
}

int FhLoadThreadWork::lastResult(const FhPanoramaNode *node) const
{
    QMutexLocker locker(&m_mutex);
    return m_results.value(node, 0);
}

void FhLoadThreadWork::recordResult(const FhPanoramaNode *node, int result)
{
    {
        QMutexLocker locker(&m_mutex);
        m_results.insert(node, result);
        if (result == 0)
            m_failures.remove(node);
    }
    m_changed.wakeAll();
}

QString FhLoadThreadWork::lastFailure(const FhPanoramaNode *node) const
{
    QMutexLocker locker(&m_mutex);
    return m_failures.value(node);
}

void FhLoadThreadWork::recordFailure(const FhPanoramaNode *node, const QString &text)
{
    QMutexLocker locker(&m_mutex);
    m_failures.insert(node, text);
}

QString FhLoadThreadWork::lastReadWarning(const FhPanoramaNode *node) const
{
    QMutexLocker locker(&m_mutex);
    return m_readWarnings.value(node);
}

void FhLoadThreadWork::recordReadWarning(const FhPanoramaNode *node, const QString &text)
{
    QMutexLocker locker(&m_mutex);
    if (text.isEmpty())
        m_readWarnings.remove(node);
    else
        m_readWarnings.insert(node, text);
}

QByteArray FhLoadThreadWork::readSources(const FhPanoramaNode *node) const
{
    QMutexLocker locker(&m_mutex);
    return m_readSources.value(node);
}

FhPanoramaNodeSPtr FhLoadThreadWork::takeNext(FhLoadThread *thread, FhNodeLoadSnapshot &snapshot)
{
    QMutexLocker locker(&m_mutex);
    thread->currentNode.reset();
    while (!m_queue.isEmpty()) {
        const FhPanoramaNodeSPtr node = m_queue.takeFirst().toStrongRef();
        if (!node)
            continue; // deleted while queued
        bool elsewhere = false;
        for (const FhLoadThread *other : std::as_const(m_threads))
            if (other != thread && other->currentNode == node)
                elsewhere = true;
        if (elsewhere) {
            if (indexOf(node) < 0)
                m_queue.append(node.toWeakRef());
            return FhPanoramaNodeSPtr();
        }
        thread->currentNode = node;
        snapshot = m_snapshots.take(node.data());
        m_released.remove(node.data());
        return node;
    }
    return FhPanoramaNodeSPtr();
}

void FhLoadThreadWork::finishLoad(FhLoadThread *thread, const FhPanoramaNode *node, int result)
{
    FhPanoramaNodeWPtr idle;
    {
        QMutexLocker locker(&m_mutex);
        m_results.insert(node, result);
        if (result == 0)
            m_failures.remove(node);
        // The images just read carry what their decode recovered from.
        m_readWarnings.remove(node);
        // Pixels asked for are kept for the asker; the others go once the
        // load has made the node's preview, on the GUI thread, where the
        // current node is known.
        if (!m_wanted.remove(node) && result == 0 && thread->currentNode.data() == node)
            idle = thread->currentNode.toWeakRef();
        thread->currentNode.reset();
    }
    m_changed.wakeAll();
    if (HlvPanoramaProject *project = m_project; project && !idle.isNull())
        QMetaObject::invokeMethod(
            project, [this, idle]() { releaseIdlePixels(idle.toStrongRef()); }, Qt::QueuedConnection);
}

void FhLoadThreadWork::markWanted(const FhPanoramaNode *node)
{
    QMutexLocker locker(&m_mutex);
    if (node)
        m_wanted.insert(node);
}

bool FhLoadThreadWork::wasReleased(const FhPanoramaNode *node) const
{
    QMutexLocker locker(&m_mutex);
    return m_released.contains(node);
}

namespace {

// A picture read from one file as it is (no stereo pair split from it, no
// stitched crop placed in a larger canvas, not changed since): reading that
// file again gives the same pixels, so they may go.
FhTiledImageSPtr reloadableImage(const HlvPanorama &panorama)
{
    const int type = panorama.panoramaType();
    if (type != HlvPanorama::TypeEquirectangular && type != HlvPanorama::TypeCylindrical
        && type != HlvPanorama::TypeFlat)
        return FhTiledImageSPtr();
    const FhTiledImageSPtr image = panorama.primaryImage();
    const bool pair = panorama.stereo || (panorama.secondaryImage && !panorama.secondaryImage->isEmpty());
    if (!image || pair || image->sourcePath().isEmpty()
        || image->loadState() != FhImage::LoadComplete || FhNodeInputReader::hasCropInfo(*image)
        || panorama.isDirty())
        return FhTiledImageSPtr();
    return image;
}

} // namespace

bool FhLoadThreadWork::releaseIdlePixels(const FhPanoramaNodeSPtr &node)
{
    return releasesIdlePixels() && releasePixels(node, false);
}

bool FhLoadThreadWork::releaseReadPixels(const FhPanoramaNodeSPtr &node)
{
    return releasePixels(node, true);
}

bool FhLoadThreadWork::releasePixels(const FhPanoramaNodeSPtr &node, bool readByCaller)
{
    if (!node || !m_project || node->isRemoved() || m_project->currentNode() == node)
        return false;
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    if (!panorama)
        return false;
    // Under the mutex a waiter marks the node wanted before it looks at the
    // flags: it either keeps the pixels or finds them gone and loads again.
    // The caller that read them is the waiter whose mark it lifts.
    QMutexLocker locker(&m_mutex);
    if (readByCaller)
        m_wanted.remove(node.data());
    if (m_wanted.contains(node.data()) || indexOf(node) >= 0 || loadingLocked(node.data()) || !panorama->decoded
        || !panorama->complete)
        return false;
    const FhTiledImageSPtr image = reloadableImage(*panorama);
    if (!image || !image->unloadTiles())
        return false;
    // As after a header read: the next load reads the file and builds the
    // levels anew. The preview stays for the node's thumbnail.
    image->setHasPyramid(false);
    panorama->decoded = false;
    panorama->loading = true;
    panorama->complete = false;
    m_released.insert(node.data());
    return true;
}

void FhLoadThreadWork::runIdleDuties(FhLoadThread *thread)
{
    if (m_threads.isEmpty() || m_threads.first() != thread || !thread->autoReload() || !m_project)
        return;
    HlvPanoramaProject *project = m_project;
    if (m_currentCheckTimer.elapsed() > CurrentCheckMs) {
        m_currentCheckTimer.restart();
        // The checks read views and node times: they run on the GUI thread.
        QMetaObject::invokeMethod(
            project,
            [this, project]() {
                if (project->isImageLoadingSuspended())
                    return;
                const FhPanoramaNodeSPtr current = project->currentNode();
                // Read again from its file, header and all: a photo replaced
                // by another of another size is that photo, not new pixels
                // poured into the old one's frame.
                if (current && !isNodeLoading(current))
                    FhNodeImageLoader::reloadIfReplaced(*current, true, false);
            },
            Qt::QueuedConnection);
    }
    if (!m_scanList.isEmpty()) {
        const FhPanoramaNodeWPtr entry = m_scanList.takeFirst();
        QMetaObject::invokeMethod(
            project,
            [this, project, entry]() {
                const FhPanoramaNodeSPtr node = entry.toStrongRef();
                if (!node || project->isImageLoadingSuspended() || isNodeLoading(node))
                    return;
                FhNodeImageLoader::reloadIfReplaced(*node, false, false);
            },
            Qt::QueuedConnection);
    } else if (m_scanTimer.elapsed() > ScanMs) {
        m_scanTimer.restart();
        // The node list belongs to the GUI thread; the scan list is filled there.
        QMetaObject::invokeMethod(
            project,
            [this, project]() {
                QList<FhPanoramaNodeWPtr> list = FhNodeImageLoader::nodeWeakList(*project);
                QMutexLocker locker(&m_mutex);
                m_pendingScan = list;
                m_scanPending = true;
            },
            Qt::QueuedConnection);
    }
    {
        QMutexLocker locker(&m_mutex);
        if (m_scanPending) {
            m_scanList = m_pendingScan;
            m_pendingScan.clear();
            m_scanPending = false;
        }
    }
}
