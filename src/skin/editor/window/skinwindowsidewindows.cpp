/*
 * Opens the windows and dialogs that stand beside the skin editor and emits the signals meant for
 * the window's owner. The shared side state holds the colour dialog only while it exists, and a
 * flag that lets the components library be read on first use. Dialogs made here take the editor
 * window as their parent, which is reached through the host. Generating output is the command with
 * a condition: unsaved changes have to be saved first, or it stops.
 */
#include "skinwindowsidewindows.h"

#include "dialogskinwidgets.h"
#include "dlgskincolors.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinteractivetranslationsgenerator.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "fhsystem.h"
#include "skineditor2.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinmodel2.h"
#include "skinproperties.h"
#include "skinwindowseams.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSet>


void SkinWindowSideWindows::slotRefreshLinkedAssets()
{
    // The Shift key switches the command from refreshing the linked files to removing the links,
    // so its state is read before anything else.
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        m_views.properties->slotRefreshAssets();
        return;
    }
    const QString text = m_views.skinModel->selectedElements.isEmpty()
                             ? tr("Remove all links to external image files?")
                             : tr("Remove all links to external image files from the currently selected elements?");
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Remove External Links");
    request.text = text;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    request.defaultButton = FhAsker::NoButton;
    // Any answer other than Yes leaves the links as they are.
    if (FhAsker::ask(request) == FhAsker::Yes)
        m_views.properties->slotRemoveAssetsLinks(nullptr);
}

void SkinWindowSideWindows::slotSkinColors()
{
    auto *dialog = new DlgSkinColors(m_views.skinController, m_views.skinModel, &m_host.editorWindow());
    // Set before exec(), which runs its own event loop, so that the open dialog can be reached
    // through the state meanwhile.
    m_state.skinColorsDialog = dialog;
    dialog->setExternalizedColors(&m_views.skinModel->externalizedColors);
    QObject::connect(dialog, &QDialog::finished, &m_host.editorWindow(), &QWidget::raise);
    // An empty dialog has already told the user there is nothing to colour.
    if (!dialog->isEmpty())
        dialog->exec();
    // Reached whether or not the dialog was run. The pointer is cleared right after, so the state
    // does not keep the address of a deleted dialog.
    delete dialog;
    m_state.skinColorsDialog = nullptr;
}

void SkinWindowSideWindows::slotSkinTranslations()
{
    // The writer asks for a saved skin, writes the template beside it and
    // reports where it is.
    FhInteractiveTranslationsGenerator generator;
    generator.generateSkinTemplate(m_views.skinModel);
}

void SkinWindowSideWindows::slotTranslationsFolder()
{
    const QDir folder = m_views.skinModel->translationsDir();
    // Both conditions are needed: a skin without a file path is turned away even if the folder
    // happens to exist.
    if (!m_views.skinModel->filePath.isEmpty() && folder.exists()) {
        showInExplorer(folder.absolutePath());
        return;
    }
    FhAsker::warning(tr("Warning"), tr("You have to generate the translations template first."));
}

void SkinWindowSideWindows::initWidgets()
{
    // Reading the library waits until the toolbox is needed. Later calls do nothing, so each way
    // of opening the toolbox can call this first.
    if (m_state.toolboxFirstUse) {
        m_views.componentsToolbox->reloadLibrary();
        m_state.toolboxFirstUse = false;
    }
}

void SkinWindowSideWindows::slotWidgetsToolbox(bool screenshots)
{
    // The library is read before the window is shown, so the toolbox does not appear without its
    // contents on first use.
    initWidgets();
    m_views.componentsToolbox->show();
    m_views.componentsToolbox->activateWindow();
    if (screenshots)
        m_views.componentsToolbox->setActiveCategories({QStringLiteral("Built-in")});
    m_views.componentsToolbox->raise();
}

void SkinWindowSideWindows::slotWidgetsToolbox()
{
    slotWidgetsToolbox(false);
}

void SkinWindowSideWindows::widgetsToolboxPickGraphic(int type)
{
    // Picking is started before the window is shown, so the toolbox is already in that mode when
    // it appears.
    m_views.componentsToolbox->startGraphicPicking(type);
    initWidgets();
    m_views.componentsToolbox->show();
    m_views.componentsToolbox->activateWindow();
    m_views.componentsToolbox->raise();
}

void SkinWindowSideWindows::slotOpenOnlineHelp()
{
    // Without an instance of the services the command does nothing.
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(QStringLiteral("create-skin"), QString());
}

void SkinWindowSideWindows::slotRaiseMainWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        // The main window is found by its type. If several top-level windows are a QMainWindow,
        // all are raised and the last in the list is activated last.
        if (qobject_cast<QMainWindow *>(w)) {
            w->raise();
            w->activateWindow();
        }
    }
}

void SkinWindowSideWindows::slotEmitGenerateOutput()
{
    // The output reads the skin file: edits that only the editor holds would
    // be left out of it without a word.
    if (!m_views.undoStack->isClean() || m_views.skinModel->changedByLoad) {
        // Either sign of unsaved content leads here: an undo stack that is not clean, or a model
        // changed by loading, which is tracked by its own flag.
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = tr("Generate Output");
        request.text = tr("The output is generated from the skin file, which does not hold the changes shown in "
                          "the editor.\nSave the skin first?");
        request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
        request.defaultButton = FhAsker::Save;
        // The order matters: saveFile() runs only after the user has chosen Save. Cancelling and a
        // failed save both end here, before the signal is emitted.
        if (FhAsker::ask(request) != FhAsker::Save || !m_host.saveFile())
            return;
    }
    emit m_host.editorWindow().generateOutput();
    m_host.editorWindow().activateWindow();
    m_host.editorWindow().raise();
}

void SkinWindowSideWindows::slotEmitNewWindow()
{
    emit m_host.editorWindow().signalNewWindow(true);
}

void SkinWindowSideWindows::slotEmitSignalSupportPackage()
{
    emit m_host.editorWindow().signalSupportPackage(&m_host.editorWindow(), m_host.project());
}
