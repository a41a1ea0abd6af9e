/*
 * Turns one copy of a skin into the files the preview shows. The request first runs the script
 * generator into the folder, then walks the element tree and adds the pictures and libraries that
 * certain elements need. The closing signal tells the GUI side that the folder is ready to be
 * read. Folder, project and progress are fixed at construction, and the last two are held weakly,
 * so this object keeps neither alive.
 */
#include "updatepreviewworker.h"

#include "fhsavefile.h"
#include "fhsyncfolder.h"
#include "htmltemplate.h"
#include "htmltemplatenames.h"
#include "javascriptskin.h"
#include "skinelementmap.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QQueue>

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
    // A strong reference for the whole run: SkinPreviewUpdater's destructor may stop waiting after
    // a second and drop its own, and the cancel state must outlive that.
    const FhProgressSPtr progress = m_progress.toStrongRef();
    // The folder is empty when the temporary one could not be made; QDir would read that as the
    // current directory. Nothing is counted or signalled in this case.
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
        fhWriteWholeText(tempDir.filePath(QStringLiteral("skin.js")), lines.join(QLatin1Char('\n')));
    }

    const QDir libraries = htmlTemplateDir(HtmlTemplateNames::libraryFolder);
    QQueue<SkinElementSPtr> queue;
    if (skin->root) {
        for (const SkinElementSPtr &child : std::as_const(skin->root->children))
            queue.enqueue(child);
    }
    // Breadth first over all descendants of the root; the root itself is not examined.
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
            // With mapApi 0, no floorplan and clustering on, only google_markerclusterer is
            // copied; with mapApi 1 the pin, leaflet and leaflet_markercluster are.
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
    // Counted before the signal, so whoever reacts to it already reads the new number.
    ++m_generations;
    emit signalFilesUpdated();
}

void UpdatePreviewWorker::copyBgImage(QDir &tempDir, QString fn)
{
    tempDir.mkpath(QStringLiteral("media"));
    // QFile::copy never overwrites, so a second video element or a later generation leaves the
    // first copy in place.
    QFile::copy(fn, tempDir.filePath(QStringLiteral("media/") + QFileInfo(fn).fileName()));
}

void UpdatePreviewWorker::syncLibrary(const QDir &tempDir, const QDir &source, const QString &name)
{
    const QString target = QStringLiteral("3rdParty/") + name;
    tempDir.mkpath(target);
    syncFolder(QDir(source.filePath(name)), QDir(tempDir.filePath(target)));
}
