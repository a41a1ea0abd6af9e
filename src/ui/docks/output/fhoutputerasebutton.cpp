#include "fhoutputerasebutton.h"
#include "fhoutputdocktext.h"

#include "fhasker.h"
#include "fhnewoutput.h"
#include "fhoutputfoldererase.h"
#include "fhpanoprojectcontroller.h"
#include "hlvpanoramaproject.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

using FhOutputDockText::dockTr;

using FhOutputDockText::warningTitle;

} // namespace

FhOutputEraseButton::FhOutputEraseButton(QSharedPointer<FhPanoProjectController> controller,
                                         const QPointer<HlvConfigPanoramaOutputItem> *activeOutput, QWidget *parent)
    : QToolButton(parent), m_controller(controller), m_activeOutput(activeOutput)
{
    setIcon(QIcon(QStringLiteral(":/images/actions/trash.png")));
    setToolTip(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Erase Output Folder\nLong-press to keep tiles")));
    setFixedWidth(30);
    setPopupMode(QToolButton::DelayedPopup);
    auto *eraseMenu = new QMenu(this);
    connect(eraseMenu->addAction(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Erase Output Folder But Keep Tiles"))),
            &QAction::triggered, this, [this] { eraseOutputFolder(true); });
    setMenu(eraseMenu);
    connect(this, &QToolButton::clicked, this, [this] { eraseOutputFolder(false); });
}

void FhOutputEraseButton::eraseOutputFolder(bool keepTiles)
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    HlvConfigPanoramaOutputItem *output = *m_activeOutput;
    // Before the first save output paths have no folder to resolve against.
    if (!project || !output || project->basePath(false).isEmpty())
        return;
    const QString folder = QFileInfo(FhNewOutput::expandFilename(*project, output->filename())).absolutePath();
    switch (FhOutputFolderErase::eraseRefusal(folder, project->basePath(true), QDir::homePath())) {
    case FhOutputFolderErase::EraseRefusal::Root:
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "You cannot erase the output directory since it is the root path of your system!")));
        return;
    case FhOutputFolderErase::EraseRefusal::ProjectFiles:
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "You cannot erase the output directory since it contains the project files!")));
        return;
    case FhOutputFolderErase::EraseRefusal::HomeFolder:
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "You cannot erase the output directory since it contains your home folder!")));
        return;
    case FhOutputFolderErase::EraseRefusal::None:
        break;
    }
    const QString question = keepTiles ? dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Do you really want to erase the output folders content, including all "
                                            "subdirectories, except the tiles folder?"))
                                       : dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Do you really want to erase the output folders content, including all "
                                            "subdirectories?"));
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = warningTitle();
    request.text = question;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    request.defaultButton = FhAsker::No;
    if (FhAsker::ask(request) == FhAsker::No)
        return;
    if (!QDir(folder).exists()) {
        // Removed behind the dock's back: the open button may still offer it.
        emit folderChanged();
        return;
    }
    const QStringList keep =
        keepTiles ? FhOutputFolderErase::tileFolders(*project, output) : QStringList();
    if (!FhOutputFolderErase::eraseEntries(folder, keep)) {
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "There has been a problem erasing the output folder!")));
        return;
    }
    emit folderChanged();
}
