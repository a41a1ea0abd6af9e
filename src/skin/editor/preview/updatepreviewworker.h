#pragma once
// The live preview's file writer (SkinPreviewUpdater is the GUI-side half
// that feeds it).
//
// UpdatePreviewWorker lives on a thread of its own and writes the skin
// script, the collected images, the placeholder pictures and the map and
// Lottie libraries into the preview folder. It never sees the editor's
// document: every request carries a copy of the skin made on the GUI thread,
// so one generation reads one consistent state while the user goes on
// editing.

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
