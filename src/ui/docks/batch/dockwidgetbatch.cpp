#include "dockwidgetbatch.h"

#include "fhdockcontext.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhimagereaderwriter.h"
#include "fhexportrun.h"
#include "fhprogress.h"
#include "fhprogresswidget.h"
#include "fhrecentfiles.h"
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

// An output's failures as report lines: the first few, then how many more
// (a read-only folder fails every tile alike).
QString errorLines(const QStringList &errors)
{
    constexpr qsizetype shownLines = 5;
    QStringList lines = errors.mid(0, shownLines);
    if (errors.size() > shownLines)
        lines << DockWidgetBatch::tr("... and %n more.", nullptr, int(errors.size() - shownLines));
    return lines.join(QLatin1Char('\n'));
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
    const QString fileName = project->fileName();
    const QString snapshot = project->projectToString();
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
    m_running = true;
    m_window->setBatchRunning(true);
    m_run->setText(tr("Stop"));
    // One report per file, said together at the end: a file whose every
    // tile failed is one paragraph, not a box per tile.
    QStringList reports;
    int done = 0;
    for (int i = 0; i < m_list->count() && m_running; ++i) {
        m_window->refreshTourBrowser();
        project->setFileName(QString());
        project->loadProjectXml(snapshot, FhProgressSPtr());
        m_list->setCurrentRow(i);
        const QString path = m_list->item(i)->data(Qt::UserRole).toString();
        const QString shown = QDir::toNativeSeparators(path);
        m_window->openFileByType(path, QString());
        project->setFileName(QFileInfo(QDir(project->inputFolder(true)),
                                       project->projectBaseName(false) + QStringLiteral(".hlvr"))
                                 .absoluteFilePath());
        QCoreApplication::processEvents();
        if (m_viewing->isChecked())
            m_window->openProperties();
        if (m_userData->isChecked())
            m_window->openProperties();
        // What opening the file said (a photo it could not read) belongs to its report.
        QStringList notWritten = m_window->takeBatchMessages();
        if (m_save->isChecked())
            project->writeProjectFile(project->fileName());
        notWritten << m_window->takeBatchMessages();
        // The option counts only while it can be changed, that is while the
        // values are saved; a check left over from before is no choice.
        const bool generate = !(m_noOutput->isEnabled() && m_noOutput->isChecked());
        QStringList written;
        if (generate && project->masterNode()) {
            // The same progress window as a single output's generation; its
            // Cancel also stops the run.
            FhProgressDialog progress(window());
            progress.setModal(true);
            // What the writers say goes into the file's report, no box each.
            progress.setCollectErrors(true);
            progress.show();
            const QList<HlvConfigPanoramaOutputItem *> items = project->masterNode()->config()->output()->items();
            // The checks of every export; a refused file is reported and the next one goes on.
            FhExportRun run(project, items);
            if (const QStringList refused = run.refusals(); !refused.isEmpty()) {
                progress.close();
                notWritten << tr("'%1' was not generated:\n\n%2").arg(shown, refused.join(QLatin1Char('\n')));
                reports << notWritten.join(QLatin1Char('\n'));
                continue;
            }
            for (HlvConfigPanoramaOutputItem *item : items) {
                const QString name = run.outputName(item);
                const int code = run.exportOutput(item, progress.progress(), QString(), FhExportReporting::CallerReports);
                const bool cancelled = progress.panel() && progress.panel()->isCanceled();
                QStringList errors = run.errors() + m_window->takeBatchMessages();
                if (code != 0 && errors.isEmpty() && !cancelled)
                    errors << tr("Error %1").arg(code);
                if (cancelled)
                    notWritten << tr("%1: stopped before it was complete.").arg(name);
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
    m_window->refreshTourBrowser();
    // The author's project comes back as opened, so every dock shows its
    // outputs, not those of the last file of the run.
    project->reopenProjectXml(snapshot, fileName, FhProgressSPtr());
    m_run->setText(tr("Run..."));
    m_window->setBatchRunning(false);
    // The summary, as the console's line per file; a run that wrote
    // everything it was given needs none.
    if (done < reports.size())
        FhAsker::warning(tr("Create All"), tr("%1 of %2 files were generated completely.").arg(done).arg(reports.size())
                                               + QStringLiteral("\n\n") + reports.join(QStringLiteral("\n\n")));
}
