#pragma once
// FhLoadThreadWork: the project's load queue: the nodes waiting for their
// pixels, the snapshot of what each load needs (taken on the GUI thread when
// the node is queued), the current node of every load thread and the
// background change checks. Owned by the project's image backend; the
// queue refers to nodes weakly and owns its threads until stop.

#include "fhnodeloadsnapshot.h"
#include "fhpanoramanode.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QWaitCondition>
#include <atomic>

class FhLoadThread;
class HlvPanoramaProject;

class FhLoadThreadWork
{
public:
    static constexpr int CurrentCheckMs = 2000;
    static constexpr int ScanMs = 30000;
    static constexpr int StopWaitMs = 10000;

    explicit FhLoadThreadWork(HlvPanoramaProject *project);
    virtual ~FhLoadThreadWork();
    FhLoadThreadWork(const FhLoadThreadWork &) = delete;
    FhLoadThreadWork &operator=(const FhLoadThreadWork &) = delete;

    // Creates and starts one load thread.
    void startThread();

    void enqueue(const FhPanoramaNodeSPtr &node, bool front);
    // True when the node was queued on entry.
    bool prioritize(const FhPanoramaNodeSPtr &node, bool enqueueIfMissing);
    bool isNodeQueued(const FhPanoramaNodeSPtr &node) const;
    bool isNodeLoading(const FhPanoramaNodeSPtr &node) const;
    // Drops the node's waiting entry.
    void remove(const FhPanoramaNodeSPtr &node);
    void clear();
    void cancelCurrentLoads();
    // Cancels every load and returns once every thread has really ended.
    void stop();
    bool isStopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }
    int queueLength() const;

    // What an idle thread waits for between looks at the queue: up to ms,
    // cut short by any change and by stop(), so that a stop is never held
    // up by a thread sleeping out its pause.
    void waitWhileIdle(int ms);
    // Waits up to ms for a load to end or the queue to change.
    void waitForChange(int ms);
    // Result code of the node's last load by a thread (0 when none failed).
    int lastResult(const FhPanoramaNode *node) const;
    // Keeps the result of a load done outside the threads (a streamed read).
    void recordResult(const FhPanoramaNode *node, int result);
    // The sentence of the node's last failed load, with its reason (empty
    // after a load that succeeded), for whoever names the node later.
    QString lastFailure(const FhPanoramaNode *node) const;
    void recordFailure(const FhPanoramaNode *node, const QString &text);
    // What the decoder recovered from (damaged data) when the node's file was
    // last decoded outside the threads (its faces read straight from it);
    // empty when nothing was. A load by a thread keeps it on its images
    // instead, and drops what was recorded here.
    QString lastReadWarning(const FhPanoramaNode *node) const;
    void recordReadWarning(const FhPanoramaNode *node, const QString &text);
    // The record of the node's sources (each file's size, time and content
    // digest) as they were when its pixels were last asked for; empty when
    // none was taken. The load check compares it, not times alone.
    QByteArray readSources(const FhPanoramaNode *node) const;

    // Someone will read the node's pixels once loaded (a waiter, a load put
    // in front): its next load keeps them. A load nobody asked for (the
    // window reading every node for its thumbnail) lets them go again.
    void markWanted(const FhPanoramaNode *node);
    // Whether the node's pixels were let go after such a load: making it
    // current or waiting for it loads them again.
    bool wasReleased(const FhPanoramaNode *node) const;
    // Lets the pixels of a node nobody asked for go, keeping its picture's
    // header and preview, unless it is current, wanted, queued or loading
    // (GUI thread; also done for the node that stops being current). True
    // when they went.
    bool releaseIdlePixels(const FhPanoramaNodeSPtr &node);
    // The same for pixels a caller waited for and has done with (an
    // output's small pictures of a node, once made), whatever the export's
    // run keeps otherwise: read for them alone, they stayed until the run
    // ended, a megabyte a photo of a tour of many small ones.
    bool releaseReadPixels(const FhPanoramaNodeSPtr &node);
    // Off: no pixels go (an export's run, which reads every node's anyway
    // and would only decode them twice). On by default.
    void setReleasesIdlePixels(bool releases) { m_releasesIdlePixels.store(releases); }
    bool releasesIdlePixels() const { return m_releasesIdlePixels.load(); }

    // ---- used by the load threads ----
    // Takes the next node for the thread; null when there is none.
    FhPanoramaNodeSPtr takeNext(FhLoadThread *thread, FhNodeLoadSnapshot &snapshot);
    // The thread's load has ended (either way); wakes the waiters.
    void finishLoad(FhLoadThread *thread, const FhPanoramaNode *node, int result);
    // Flags and node state shared with the GUI thread are written and read
    // under this mutex.
    QMutex &mutex() const { return m_mutex; }
    void runIdleDuties(FhLoadThread *thread);
    HlvPanoramaProject *project() const { return m_project; }

private:
    int indexOf(const FhPanoramaNodeSPtr &node) const;
    bool loadingLocked(const FhPanoramaNode *node) const;
    void insertLocked(const FhPanoramaNodeSPtr &node, bool front);
    bool releasePixels(const FhPanoramaNodeSPtr &node, bool readByCaller);

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QList<FhPanoramaNodeWPtr> m_queue;
    QHash<const FhPanoramaNode *, FhNodeLoadSnapshot> m_snapshots;
    QHash<const FhPanoramaNode *, int> m_results;
    QHash<const FhPanoramaNode *, QString> m_failures;
    QHash<const FhPanoramaNode *, QString> m_readWarnings;
    QHash<const FhPanoramaNode *, QByteArray> m_readSources;
    QSet<const FhPanoramaNode *> m_wanted;
    QSet<const FhPanoramaNode *> m_released;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_releasesIdlePixels{true};
    QList<FhLoadThread *> m_threads;
    HlvPanoramaProject *m_project = nullptr;
    QList<FhPanoramaNodeWPtr> m_scanList;
    QList<FhPanoramaNodeWPtr> m_pendingScan; // filled on the GUI thread, under the mutex
    bool m_scanPending = false;
    QMetaObject::Connection m_leavingConnection;
    QMetaObject::Connection m_leftConnection;
    FhPanoramaNodeWPtr m_leaving; // the current node while it changes (GUI thread)
    QElapsedTimer m_currentCheckTimer;
    QElapsedTimer m_scanTimer;
};
