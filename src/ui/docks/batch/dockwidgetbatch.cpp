#include "dockwidgetbatch.h"

#include "fhdockcontext.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhimagereaderwriter.h"
#include "fhexportrun.h"
#include "fhnodeimport.h"
#include "fhprogress.h"
#include "fhprogresswidget.h"
#include "fhnodeimageloader.h"
#include "fhpanoramaexporttexts.h"
#include "fhpanoprojectcontroller.h"
#include "fhvideofile.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

DockWidgetBatch::DockWidgetBatch(FhDockContext *window, QWidget *parent)
    : FhDockWidget(tr("Batch Processing"), QStringLiteral(":/images/Toolbar_Batch.png"), parent), m_window(window)
{
    setObjectName(QStringLiteral("batchprocessing"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(tr("Drag and drop files into the file list:")));
    m_list = new DropFileList(content);
    layout->addWidget(m_list);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    m_viewing = new QCheckBox(tr("Viewing Parameters"));
    m_userData = new QCheckBox(tr("User Data"));
    m_save = new QCheckBox(tr("Save values in project files"));
    m_noOutput = new QCheckBox(tr("Don't generate output"));
    m_noOutput->setEnabled(false);
    grid->addWidget(new QLabel(tr("Popup:")), 0, 0);
    grid->addWidget(m_viewing, 0, 1);
    grid->addWidget(m_userData, 1, 1);
    grid->addWidget(new QLabel(tr("Project:")), 2, 0);
    grid->addWidget(m_save, 2, 1);
    grid->addWidget(m_noOutput, 3, 1);
    layout->addLayout(grid);
    auto *box = new QDialogButtonBox;
    m_run = box->addButton(tr("Run..."), QDialogButtonBox::AcceptRole);
    QPushButton *add = box->addButton(tr("Add Files..."), QDialogButtonBox::ActionRole);
    layout->addWidget(box);
    setWidget(content);
    connect(m_save, &QCheckBox::toggled, m_noOutput, &QCheckBox::setEnabled);
    connect(box, &QDialogButtonBox::accepted, this, &DockWidgetBatch::runBatch);
    connect(add, &QPushButton::clicked, this, &DockWidgetBatch::addFiles);
}

DockWidgetBatch::~DockWidgetBatch() = default;

void DockWidgetBatch::addFiles()
{
    const QString patterns = imageSuffixPatterns();
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.caption = tr("Add Files");
    request.startPath = m_lastFolder;
    request.filter =
        tr("All (%1 *.mov *.hlvr);;Images (%1);;QuickTime VR (*.mov);;Halvora projects (*.hlvr)").arg(patterns);
    request.nativeDialog = nativeFileDialogs();
    const QStringList files = askFileNames(request);
    for (const QString &f : files) {
        const QFileInfo info(f);
        m_lastFolder = info.absolutePath();
        if (info.exists())
            m_list->addFile(f);
    }
}

namespace {

// An output's failures as report lines, every one: the report box scrolls
// and copies them.
QString errorLines(const QStringList &errors)
{
    return errors.join(QLatin1Char('\n'));
}

} // namespace

namespace {

// One file of the run in a project of its own: the template's text, the
// file opened into it as the window opens a dropped file (an image or
// movie becomes the single node's panorama, a project file is opened), then
// named beside its input. The author's project, its undo stack and what the
// window shows are never touched; false when the file could not be opened.
bool openBatchItem(FhPanoProjectController &controller, const QString &snapshot, const QString &path)
{
    const HlvPanoramaProjectSPtr p = controller.project();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("hlvr")) {
        if (p->open(path, FhProgressSPtr(), QString()) != 0)
            return false;
    } else {
        if (p->reopenProjectXml(snapshot, QString(), FhProgressSPtr()) != 0)
            return false;
        const bool video = FhVideoFile::videoSuffixes().contains(suffix);
        if (!video && !supportedImageSuffixes().contains(suffix) && suffix != QLatin1String("fakeimg"))
            return false;
        if (!p->currentNode() && p->nodeCount() > 0)
            p->setCurrentNode(p->nodeAt(0));
        if (!p->currentNode())
            return false;
        QString imagePath = path;
        QString videoPath;
        bool cubeStrip = false;
        if (video)
            controller.nodeImport().prepareVideoPanorama(imagePath, videoPath, cubeStrip);
        const bool replace = p->nodeCount() == 1 && p->nodeAt(0)->isImageNull();
        controller.nodeImport().slotAddNode(replace ? p->currentNode() : FhPanoramaNodeSPtr(), imagePath, videoPath,
                                            cubeStrip, replace);
        p->setCurrentNodeIndex(p->nodeCount() - 1);
    }
    p->setFileName(
        QFileInfo(QDir(p->inputFolder(true)), p->projectBaseName(false) + QStringLiteral(".hlvr")).absoluteFilePath());
    // A Generate of this file that was killed left its journal beside the
    // output: what it replaced is put back before the run writes there.
    if (const FhPanoramaNodeSPtr master = p->masterNode(); master && master->config()) {
        const FhExportRun run(p, master->config()->output()->items());
        QStringList folders;
        for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items())
            for (const QString &file : run.writtenFiles(item))
                if (const QString folder = QFileInfo(file).absolutePath(); !folders.contains(folder))
                    folders << folder;
        for (const QString &folder : std::as_const(folders))
            FhWriteJournal::recoverLeftovers(folder);
    }
    FhNodeImageLoader::loadNodeImages(*p, true, FhProgressSPtr(), true);
    return true;
}

} // namespace

void DockWidgetBatch::runBatch()
{
    if (m_running) {
        m_running = false;
        return;
    }
    const HlvPanoramaProjectSPtr project = m_window ? m_window->project() : HlvPanoramaProjectSPtr();
    if (!project)
        return;
    if (project->isTour()) {
        FhAsker::critical(tr("Create All"), tr("You cannot batch process a tour! Please create just a single node project!"));
        return;
    }
    if (FhAsker::question(tr("Create All"),
                          tr("This will recreate and overwrite all output files for all files in this list!\n"
                             "Do you want to continue?"),
                          FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::Yes)
        != FhAsker::Yes)
        return;
    // The template as the author has it now; the author's project itself
    // is only read.
    const QString snapshot = project->projectToString();
    m_running = true;
    m_run->setText(tr("Stop"));
    // One report per file, said together at the end: a file whose every
    // tile failed is one paragraph, not a box per tile.
    QStringList reports;
    int done = 0;
    for (int i = 0; i < m_list->count() && m_running; ++i) {
        m_list->setCurrentRow(i);
        const QString path = m_list->item(i)->data(Qt::UserRole).toString();
        const QString shown = QDir::toNativeSeparators(path);
        // Each file in a controller and project of its own, gone with the
        // file: nothing of it reaches the window, its docks or its backups.
        FhPanoProjectController controller;
        const HlvPanoramaProjectSPtr item = controller.project();
        // What the file's project says goes into its report, no box each.
        QStringList said;
        QObject::connect(item.data(), &HlvPanoramaProject::showErrorMessage, this,
                         [&said](const QString &message, bool) { said << message; });
        const bool opened = openBatchItem(controller, snapshot, path);
        QCoreApplication::processEvents();
        QStringList notWritten = std::exchange(said, {});
        if (!opened) {
            if (notWritten.isEmpty())
                notWritten << tr("'%1' could not be opened.").arg(shown);
            reports << tr("'%1':\n%2").arg(shown, notWritten.join(QLatin1Char('\n')));
            continue;
        }
        if (m_viewing->isChecked())
            m_window->openProperties();
        if (m_userData->isChecked())
            m_window->openProperties();
        if (m_save->isChecked())
            item->writeProjectFile(item->fileName());
        notWritten << std::exchange(said, {});
        // The option counts only while it can be changed, that is while the
        // values are saved; a check left over from before is no choice.
        const bool generate = !(m_noOutput->isEnabled() && m_noOutput->isChecked());
        QStringList written;
        if (generate && item->masterNode()) {
            // The same progress window as a single output's generation; its
            // Cancel also stops the run.
            FhProgressDialog progress(window());
            progress.setModal(true);
            // What the writers say goes into the file's report, no box each.
            progress.setCollectErrors(true);
            progress.show();
            const QList<HlvConfigPanoramaOutputItem *> items = item->masterNode()->config()->output()->items();
            // The checks of every export; a refused file is reported and the next one goes on.
            FhExportRun run(item, items);
            if (const QStringList refused = run.refusals(); !refused.isEmpty()) {
                progress.close();
                notWritten << tr("'%1' was not generated:\n\n%2").arg(shown, refused.join(QLatin1Char('\n')));
                reports << notWritten.join(QLatin1Char('\n'));
                continue;
            }
            for (HlvConfigPanoramaOutputItem *output : items) {
                const QString name = run.outputName(output);
                const int code = run.exportOutput(output, progress.progress(), QString(), FhExportReporting::CallerReports);
                const bool cancelled = progress.panel() && progress.panel()->isCanceled();
                QStringList errors = run.errors() + std::exchange(said, {});
                if (code != 0 && errors.isEmpty() && !cancelled)
                    errors << tr("Error %1").arg(code);
                if (cancelled)
                    notWritten << tr("%1: stopped before it was complete.").arg(name);
                else if (code == FhExportResult::FolderRefused)
                    notWritten << tr("%1 was not generated: %2").arg(name, errors.join(QStringLiteral("; ")));
                else if (!errors.isEmpty())
                    notWritten << tr("%1 was not written completely:\n%2").arg(name, errorLines(errors));
                else
                    written << tr("%1 was written.").arg(name);
                if (cancelled) {
                    m_running = false;
                    break;
                }
            }
        }
        if (notWritten.isEmpty()) {
            ++done;
            reports << tr("'%1' was generated.").arg(shown);
        } else {
            reports << tr("'%1':\n%2").arg(shown, (written + notWritten).join(QLatin1Char('\n')));
        }
    }
    m_running = false;
    m_run->setText(tr("Run..."));
    // The summary, as the console's line per file; a run that wrote
    // everything it was given needs none.
    if (done < reports.size()) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = tr("Create All");
        request.text = tr("%1 of %2 files were generated completely.").arg(done).arg(reports.size())
                       + QStringLiteral("\n\n") + reports.join(QStringLiteral("\n\n"));
        request.offersCopy = true;
        FhAsker::ask(request);
    }
}
