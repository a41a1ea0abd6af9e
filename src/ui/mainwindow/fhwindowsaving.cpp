// The project window's saving road: the edit being typed committed first,
// save and save as, the unsaved-changes question, closing with the state the
// next start restores, and the default project.

#include "fhwindowsaving.h"

#include "dlgpanomainwindow.h"

#include "fhsettings.h"
#include "fhskineditorwindow.h"
#include "panothumbnailview.h"
#include "fhasker.h"
#include "fhdockcalls.h"
#include "fhexportrun.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhfiledialogs.h"
#include "fhgeometry.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhrecentfiles.h"
#include "fhsystem.h"
#include "fhvideofile.h"
#include "fhviewersettings.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <utility>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUndoStack>

bool FhWindowSaving::projectIsUnsaved() const
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    return m_window.dockController() && p && (!m_window.dockController()->isSaved() || p->hasUnsavedChanges());
}

void FhWindowSaving::commitOpenEdit()
{
    QPointer<QWidget> focused = QApplication::focusWidget();
    bool ours = false;
    for (QWidget *w = focused; w && !ours; w = w->parentWidget())
        ours = w == &m_window;
    if (!ours)
        return;
    // Fields commit when they lose the focus; a save by its key leaves it
    // where it is.
    focused->clearFocus();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

bool FhWindowSaving::checkModifiedSave()
{
    commitOpenEdit();
    // The skin editors of the project's outputs go with it: each is asked
    // first, and a Cancel there keeps the project and every editor open.
    QList<QPointer<FhSkinEditorWindow>> editors;
    if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        for (FhSkinEditorWindow *editor : output->projectSkinEditors()) {
            if (!editor->isVisible())
                continue;
            if (!editor->maybeSave())
                return false;
            editors << editor;
        }
    const auto closeEditors = [&editors] {
        for (const QPointer<FhSkinEditorWindow> &editor : std::as_const(editors))
            if (editor)
                editor->closeAnswered();
    };
    if (!projectIsUnsaved()) {
        closeEditors();
        return true;
    }
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = DlgPanoMainWindow::tr("Unsaved changes");
    request.text = DlgPanoMainWindow::tr("Save changes?");
    request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Discard | FhAsker::Cancel;
    // No default: a box closed without a choice counts as Cancel.
    request.defaultButton = FhAsker::Cancel;
    switch (FhAsker::ask(request)) {
    case FhAsker::Save:
        if (!saveFile())
            return false;
        closeEditors();
        return true;
    case FhAsker::Discard: closeEditors(); return true;
    default: return false;
    }
}

bool FhWindowSaving::saveFile()
{
    commitOpenEdit();
    if (!m_window.dockController()->save())
        return false;
    if (m_window.dockViewer())
        m_window.dockViewer()->setFocus();
    m_window.updateLabels();
    return true;
}

int FhWindowSaving::saveAsFile()
{
    commitOpenEdit();
    if (m_window.dockViewer())
        m_window.dockViewer()->setFocus();
    if (!m_window.dockController()->saveAs())
        return 1;
    m_window.updateLabels();
    if (auto *d = m_window.dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
    if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->projectChanged();
    return 0;
}

void FhWindowSaving::closeWindow() { m_window.close(); }

void FhWindowSaving::closeEvent(QCloseEvent *event)
{
    if (m_state.closing)
        return;
    m_state.closing = true;
    if (m_window.dockViewer())
        m_window.dockViewer()->setFocus();
    if (m_status.progress)
        m_status.progress->setCanceled(true);
    // The skin editors this window opened (a recovered one too) close with
    // it: each is asked first, and a Cancel keeps the window and all of them.
    QList<QPointer<FhSkinEditorWindow>> own;
    bool agreed = true;
    for (const QPointer<FhSkinEditorWindow> &editor : m_skinEditors) {
        if (!editor || !editor->isVisible())
            continue;
        if (!editor->maybeSave()) {
            agreed = false;
            break;
        }
        own << editor;
    }
    if (agreed && checkModifiedSave()) {
        for (const QPointer<FhSkinEditorWindow> &editor : std::as_const(own))
            if (editor)
                editor->closeAnswered();
        saveCloseState();
        if (const HlvPanoramaProjectSPtr p = m_window.project())
            p->setCurrentNodeIndex(-1);
        if (FhDockWidget *plan = m_window.dock(QStringLiteral("floorplan"))) {
            plan->hide();
            plan->close();
            plan->deleteLater();
        }
        event->accept();
        return;
    }
    if (m_status.progress)
        m_status.progress->setCanceled(false);
    event->ignore();
    m_state.closing = false;
}

void FhWindowSaving::saveCloseState()
{
    // The geometry with its frame: a position alone is read back as the
    // client area's under some window managers, and the window crept up.
    FhSettings::setValue(FhSettingKeys::mainwindow::geometry, m_window.saveGeometry());
    FhSettings::setValue(FhSettingKeys::mainwindow::posv6, m_window.pos());
    FhSettings::setValue(FhSettingKeys::mainwindow::sizev6, m_window.size());
    FhSettings::setValue(FhSettingKeys::mainwindow::windowState, m_window.saveState());
    for (const QString &name : FhDockFactory::saveOrder()) {
        FhDockWidget *d = m_window.dock(name);
        // A dock this window never made (or the standard arrangement took
        // away) stays away at the next start, instead of opening by default.
        if (!d) {
            FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(name), false);
            continue;
        }
        FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(name), d->isVisible());
        FhSettings::setValue(FhSettingKeys::dockwidgets::isfloating(name), d->isFloating());
        const QString area = FhDockFactory::areaName(m_window.dockWidgetArea(d));
        if (!d->isFloating() && !area.isEmpty())
            FhSettings::setValue(FhSettingKeys::dockwidgets::dockarea(name), area);
        FhSettings::setValue(FhSettingKeys::dockwidgets::geometry(name), d->saveGeometry());
    }
    if (m_views.viewerSettings)
        FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(QStringLiteral("viewersettings")),
                             m_views.viewerSettings->isVisible());
}

void FhWindowSaving::saveAsDefault()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (p->isTour()) {
        FhAsker::critical(
            DlgPanoMainWindow::tr("Save as Default"),
            DlgPanoMainWindow::tr("A tour cannot be saved as a default. Please create a single-node project."));
        return;
    }
    if (!p->masterNode() || !p->masterNode()->config())
        return;
    // A copy without the panorama, its names found from the default's
    // folder; the author's project stays as it is.
    p->writeCopy(m_window.defaultProjectFile(), [](HlvPanoramaProject &copy) {
        const FhPanoramaNodeSPtr master = copy.masterNode();
        if (HlvConfigPanoramaInput *input = master && master->config() ? master->config()->input() : nullptr)
            input->setString("filename", QString());
    });
}

void FhWindowSaving::deleteDefault()
{
    if (FhAsker::question(
            DlgPanoMainWindow::tr("Reset Default Settings"),
            DlgPanoMainWindow::tr("Do you really want to reset your default settings to the system default settings?"),
            FhAsker::Buttons(FhAsker::Yes) | FhAsker::No) == FhAsker::Yes)
        QFile::remove(m_window.defaultProjectFile());
}

void FhWindowSaving::saveAsDroplet()
{
    if (m_window.project()->isTour()) {
        FhAsker::critical(DlgPanoMainWindow::tr("Droplet"),
                          DlgPanoMainWindow::tr("You cannot create a droplet from a tour! Please create just a single "
                                                "node project!"));
        return;
    }
    m_window.showDropletDialog();
}
