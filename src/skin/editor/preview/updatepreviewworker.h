#pragma once
// The live preview's file writer and the GUI-side half that feeds it.
//
// UpdatePreviewWorker lives on a thread of its own and writes the skin
// script, the collected images, the placeholder pictures and the map and
// Lottie libraries into the preview folder. It never sees the editor's
// document: every request carries a copy of the skin made on the GUI thread,
// so one generation reads one consistent state while the user goes on
// editing.
//
// SkinPreviewUpdater owns the private folder, the thread and the worker, and
// turns edits into requests: any number of edits between two ticks give one
// request; an edit during a generation gives exactly one more after it. The
// folder is removed only once the worker has stopped.

#include "fhprogress.h"
#include "skin.h"

#include <QDir>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include <atomic>
#include <memory>

class QTemporaryDir;
class QThread;
class SkinModel2;

Q_DECLARE_METATYPE(SkinSPtr)

class UpdatePreviewWorker : public QObject
{
    Q_OBJECT
public:
    UpdatePreviewWorker(const QString &folder, QSharedPointer<QObject> project, FhProgressSPtr progress);

    // Generations run so far (read by the GUI for the tests' sake).
    int generations() const { return m_generations.load(); }

public slots:
    // Writes the preview files of this copy of the skin, then signals.
    void generatePreviewFiles(SkinSPtr skin);
    // Copies the resource into tempDir's "media" under its own name; an
    // existing file stays.
    void copyBgImage(QDir &tempDir, QString fn);

signals:
    void signalFilesUpdated();

private:
    void syncLibrary(const QDir &tempDir, const QDir &source, const QString &name);

    QString m_folder;
    QWeakPointer<QObject> m_project;
    QWeakPointer<FhProgress> m_progress;
    std::atomic<int> m_generations{0};
};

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
