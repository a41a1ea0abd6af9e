#include "fhpanoprojectcontroller.h"

#include "connectionupdatescommand.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollerstore.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>

namespace {
const char projectSuffix[] = "hlvr";
} // namespace

FhPanoProjectController::FhPanoProjectController(QObject *parent)
    : QObject(parent)
{
    m_undoStack = new QUndoStack(this);
    m_project = HlvPanoramaProjectSPtr(new HlvPanoramaProject);
    connect(m_project.data(), &HlvPanoramaProject::showErrorMessage, this,
            &FhPanoProjectController::slotEmitShowErrorMessage);
    m_ffmpegPath = FhServiceOptions::current().ffmpegExecutable;
    m_ffmpegProcess = new QProcess(this);
    m_ffmpegProcess->setProcessChannelMode(QProcess::MergedChannels);
}

FhPanoProjectController::~FhPanoProjectController()
{
    // The linker and its linking object hold the project weakly and use the
    // stack; they go before the stack does.
    m_linker.reset();
    m_project.reset();
}

void FhPanoProjectController::push(QUndoCommand *command, const QString &text)
{
    if (!m_undoStack) {
        delete command;
        return;
    }
    command->setText(text);
    m_undoStack->push(command);
}

bool FhPanoProjectController::isSaved() const
{
    return m_undoStack && m_undoStack->isClean() && !m_unsavedChanges;
}

bool FhPanoProjectController::isProjectUntouched() const
{
    if (m_undoStack && m_undoStack->count() != 0)
        return false;
    FhPanoramaNodeList nodes = m_project->allNodes();
    // A single panorama is its own master node.
    if (!m_project->isTour() && m_project->masterNode() && !nodes.contains(m_project->masterNode()))
        nodes.append(m_project->masterNode());
    for (const FhPanoramaNodeSPtr &node : nodes) {
        if (!node->isImageNull())
            return false;
    }
    return m_project->fileName().isEmpty();
}

// ---- undo stack frame ---------------------------------------------------------------

void FhPanoProjectController::slotBeginUndoMacro(QString text)
{
    if (m_undoStack)
        m_undoStack->beginMacro(text);
}

void FhPanoProjectController::slotEndUndoMacro()
{
    if (m_undoStack)
        m_undoStack->endMacro();
}

void FhPanoProjectController::slotAddUndoDummy(QString text)
{
    push(new QUndoCommand, text);
}

void FhPanoProjectController::slotIgnoreConnectionUpdates(bool ignore)
{
    push(new ConnectionUpdatesCommand(m_project, ignore));
}

void FhPanoProjectController::slotEmitShowErrorMessage(QString msg, bool critical)
{
    emit signalShowErrorMessage(msg, critical);
}

void FhPanoProjectController::clearUndoStack()
{
    if (m_undoStack)
        m_undoStack->clear();
}

void FhPanoProjectController::slotProjectChanged()
{
    clearUndoStack();
}

void FhPanoProjectController::cleanUndoStack()
{
    if (m_undoStack)
        m_undoStack->setClean();
}

// ---- project files ------------------------------------------------------------------

void FhPanoProjectController::addRecentFile(const QString &fileName)
{
    FhControllerStore *store = FhControllerStore::installed();
    QStringList list = store ? store->recentFiles() : QStringList();
    if (fileName.startsWith(QLatin1String(":/")))
        return;
    const qsizetype index = list.indexOf(fileName);
    if (index > 0) {
        list.move(index, 0);
    } else if (index < 0) {
        if (!fileName.isEmpty())
            list.prepend(fileName);
        while (list.size() > MaxRecentFiles)
            list.removeLast();
    }
    if (store)
        store->setRecentFiles(list);
    emit signalRecentFilesChanged();
}

QString FhPanoProjectController::askSaveFileName(const QString &caption)
{
    QString start = m_project->fileName();
    if (start.isEmpty()) {
        const QString folder = m_project->inputFolder(true);
        if (!folder.isEmpty())
            start = QDir(folder).absoluteFilePath(m_project->projectBaseName(false) + QLatin1Char('.') +
                                                  QLatin1String(projectSuffix));
    }
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    FhProjectFileDialog::Request request;
    request.caption = caption;
    request.startPath = start;
    request.filter = tr("Halvora project file (*.hlvr)");
    request.nativeDialog = FhControllerOptions::current().nativeDialogs;
    QString fileName = FhProjectFileDialog::getSaveFileName(request);
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + QLatin1String(projectSuffix);
    return fileName;
}

int FhPanoProjectController::writeAndMark(const QString &newFileName)
{
    const int result = m_project->save(newFileName, FhProgressSPtr());
    if (result != 0)
        return result;
    cleanUndoStack();
    m_unsavedChanges = false;
    return 0;
}

bool FhPanoProjectController::saveAs()
{
    // The project's flag asks for a new name after content was dropped on load.
    m_project->setUnsavedChanges(false);
    const QString fileName = askSaveFileName(tr("Save Halvora project file"));
    if (fileName.isEmpty())
        return false;
    bool written = false;
    if (m_project->fileName().isEmpty()) {
        m_project->setFileName(fileName);
        // Saved for the first time: the outputs' folders are taken relative to
        // the project file, however the outputs were added.
        m_project->makeOutputFilenamesRelative();
        written = writeAndMark() == 0;
    } else {
        // The save itself takes the new name, so that the names stored relative
        // to the old file are read there and stored relative to the new one; a
        // failed write leaves the project under its old name with its names.
        written = writeAndMark(fileName) == 0;
    }
    // Only a file that was written is offered again.
    if (written)
        addRecentFile(fileName);
    return written;
}

bool FhPanoProjectController::save()
{
    if (!m_project->fileName().isEmpty() && !m_project->hasUnsavedChanges())
        return writeAndMark() == 0;
    return saveAs();
}

// ---- linking --------------------------------------------------------------------------

FhPanoLinker *FhPanoProjectController::linker()
{
    if (!m_linker)
        m_linker = std::make_unique<FhPanoLinker>(m_project, m_undoStack.data());
    return m_linker.get();
}

void FhPanoProjectController::ensureAutomaticLinking()
{
    linker()->ensureAutomaticLinking();
}
