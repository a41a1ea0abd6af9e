#include "updatepreviewworker.h"
#include "fhsavefile.h"

#include "fhhtmlpanorama.h"
#include "fhsyncfolder.h"
#include "htmltemplate.h"
#include "htmltemplatenames.h"
#include "javascriptskin.h"
#include "skinelementrectangle.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QQueue>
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

namespace {

const QString videoBackground = QStringLiteral(":/images/skin_video_bg.png");
const QString pdfBackground = QStringLiteral(":/images/skin_pdf_bg.png");
const QString mapPin = QStringLiteral(":/images/map_pin_skin.png");

} // namespace

UpdatePreviewWorker::UpdatePreviewWorker(const QString &folder, QSharedPointer<QObject> project,
                                         FhProgressSPtr progress)
    : m_folder(folder)
    , m_project(project)
    , m_progress(progress)
{
}

void UpdatePreviewWorker::generatePreviewFiles(SkinSPtr skin)
{
    const FhProgressSPtr progress = m_progress.toStrongRef();
    if (!skin || m_folder.isEmpty())
        return;
    QDir tempDir(m_folder);
    {
        JavaScriptSkin generator(skin, QStringLiteral("images"), true);
        generator.project = m_project;
        generator.generateFiles();
        generator.outputFolder = m_folder;
        generator.svgToPng = false;
        const QStringList lines = generator.generate();
        generator.generateNodeImages(progress);
        generator.outputFiles(nullptr);
        fhWriteWholeFile(tempDir.filePath(QStringLiteral("skin.js")), lines.join(QLatin1Char('\n')).toUtf8());
    }

    const QDir libraries = htmlTemplateDir(HtmlTemplateNames::libraryFolder);
    QQueue<SkinElementSPtr> queue;
    if (skin->root) {
        for (const SkinElementSPtr &child : std::as_const(skin->root->children))
            queue.enqueue(child);
    }
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
        const int kind = element->kind();
        if (kind == SkinKind::Video) {
            copyBgImage(tempDir, videoBackground);
        } else if (kind == SkinKind::Pdf) {
            copyBgImage(tempDir, pdfBackground);
        } else if (const auto *map = dynamic_cast<const SkinElementMap *>(element.data())) {
            if (map->mapApi != 0 || map->isFloorplan) {
                tempDir.mkpath(QStringLiteral("images"));
                QFile::copy(mapPin, tempDir.filePath(QStringLiteral("images/_fhMapPin.png")));
                syncLibrary(tempDir, libraries, QStringLiteral("leaflet"));
                if (map->markerClustering)
                    syncLibrary(tempDir, libraries, QStringLiteral("leaflet_markercluster"));
            } else if (map->markerClustering) {
                syncLibrary(tempDir, libraries, QStringLiteral("google_markerclusterer"));
            }
        } else if (kind == SkinKind::Lottie) {
            syncLibrary(tempDir, libraries, QStringLiteral("lottie"));
        }
    }
    ++m_generations;
    emit signalFilesUpdated();
}

void UpdatePreviewWorker::copyBgImage(QDir &tempDir, QString fn)
{
    tempDir.mkpath(QStringLiteral("media"));
    QFile::copy(fn, tempDir.filePath(QStringLiteral("media/") + QFileInfo(fn).fileName()));
}

void UpdatePreviewWorker::syncLibrary(const QDir &tempDir, const QDir &source, const QString &name)
{
    const QString target = QStringLiteral("3rdParty/") + name;
    tempDir.mkpath(target);
    syncFolder(QDir(source.filePath(name)), QDir(tempDir.filePath(target)));
}

// ---- the GUI side -------------------------------------------------------------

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
