#pragma once
// The GUI-side half of the live preview: it owns the private folder, the thread
// and the worker, and turns edits into requests: any number of edits between two
// ticks give one request; an edit during a generation gives exactly one more
// after it. The folder is removed only once the worker has stopped.

#include "fhprogress.h"
#include "updatepreviewworker.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>
#include <atomic>
#include <memory>

class QTemporaryDir;
class QThread;
class SkinModel2;

class SkinPreviewUpdater : public QObject
{
    Q_OBJECT
public:
    SkinPreviewUpdater(QSharedPointer<SkinModel2> skin, QSharedPointer<QObject> project, QObject *parent = nullptr);
    ~SkinPreviewUpdater() override;

    // Absolute path of the private folder; empty when it could not be made.
    QString folder() const { return m_folderPath; }
    FhProgressSPtr progress() const { return m_progress; }
    UpdatePreviewWorker *worker() const { return m_worker; }

    void setFilesChanged() { m_filesChanged = true; }
    bool filesChanged() const { return m_filesChanged; }
    // One tick of the preview's timer: a request when the files are out of
    // date and the skin is still there. True when one was sent.
    bool tick();
    int requestsSent() const { return m_requests; }

    // A deep copy of the document's skin, owned by the caller.
    static SkinSPtr snapshot(SkinModel2 &document);

signals:
    void signalUpdateFiles(SkinSPtr skin);
    void filesUpdated();

private:
    QWeakPointer<SkinModel2> m_skin;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folderPath;
    FhProgressSPtr m_progress;
    QThread *m_thread = nullptr;
    UpdatePreviewWorker *m_worker = nullptr;
    bool m_filesChanged = true;
    bool m_inTick = false;
    int m_requests = 0;
};
