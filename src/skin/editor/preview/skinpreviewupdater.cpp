#include "skinpreviewupdater.h"

#include "fhhtmlpanorama.h"
#include "skinmodel2.h"
#include "updatepreviewworker.h"

#include <QTemporaryDir>
#include <QThread>

// Outside any namespace: the resources' init functions are declared in place.
static void initPreviewResources()
{
    static const bool once = [] {
        Q_INIT_RESOURCE(canvas);
        Q_INIT_RESOURCE(halvora_output);
        FhHtmlPanorama::playerSourcePath(); // registers the player runtime
        return true;
    }();
    Q_UNUSED(once);
}

SkinPreviewUpdater::SkinPreviewUpdater(QSharedPointer<SkinModel2> skin, QSharedPointer<QObject> project,
                                       QObject *parent)
    : QObject(parent)
    , m_skin(skin)
    , m_progress(new FhProgress)
{
    initPreviewResources();
    qRegisterMetaType<SkinSPtr>();
    // A private folder per window: no other program or window can guess
    // it, and nothing removes it while the worker still writes there.
    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("fhsw_skinpreview_XXXXXX")));
    if (m_dir->isValid())
        m_folderPath = QDir(m_dir->path()).absolutePath();

    m_worker = new UpdatePreviewWorker(m_folderPath, project, m_progress);
    m_thread = new QThread;
    connect(this, &SkinPreviewUpdater::signalUpdateFiles, m_worker, &UpdatePreviewWorker::generatePreviewFiles);
    connect(m_worker, &UpdatePreviewWorker::signalFilesUpdated, this, &SkinPreviewUpdater::filesUpdated);
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

SkinPreviewUpdater::~SkinPreviewUpdater()
{
    m_progress->setCanceled(true);
    disconnect(m_worker, nullptr, this, nullptr);
    m_thread->quit();
    if (m_thread->wait(1000)) {
        delete m_worker;
        delete m_thread;
        return; // the folder goes with m_dir
    }
    // Still generating: the folder is removed once the worker has stopped.
    QTemporaryDir *dir = m_dir.release();
    UpdatePreviewWorker *worker = m_worker;
    QThread *thread = m_thread;
    connect(thread, &QThread::finished, thread, [dir, worker, thread] {
        delete worker;
        delete dir;
        thread->deleteLater();
    });
}

SkinSPtr SkinPreviewUpdater::snapshot(SkinModel2 &document)
{
    SkinSPtr copy(new Skin(document.owner.toStrongRef()));
    copy->selfRef = copy;
    copy->reset();
    copy->copyFrom(document);
    copy->filePath = document.filePath;
    return copy;
}

bool SkinPreviewUpdater::tick()
{
    if (m_inTick)
        return false;
    m_inTick = true;
    bool sent = false;
    if (m_filesChanged) {
        if (const QSharedPointer<SkinModel2> skin = m_skin.toStrongRef()) {
            emit signalUpdateFiles(snapshot(*skin));
            ++m_requests;
            sent = true;
        }
        m_filesChanged = false;
    }
    m_inTick = false;
    return sent;
}
