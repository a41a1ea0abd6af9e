#include "skinwindowsidewindows.h"

#include "dialogskin2.h"

#include "dialogskinwidgets.h"
#include "dlgskincolors.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinteractivetranslationsgenerator.h"
#include "fhskincontroller.h"
#include "fhsystem.h"
#include "skineditor2.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinproperties.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSet>


void SkinWindowSideWindows::slotRefreshLinkedAssets()
{
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        m_window.properties->slotRefreshAssets();
        return;
    }
    const QString text = m_window.skinModel->selectedElements.isEmpty()
                             ? tr("Remove all links to external image files?")
                             : tr("Remove all links to external image files from the currently selected elements?");
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Remove External Links");
    request.text = text;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    request.defaultButton = FhAsker::NoButton;
    if (FhAsker::ask(request) == FhAsker::Yes)
        m_window.properties->slotRemoveAssetsLinks(nullptr);
}

void SkinWindowSideWindows::slotSkinColors()
{
    auto *dialog = new DlgSkinColors(m_window.skinController, m_window.skinModel, &m_window);
    m_state.skinColorsDialog = dialog;
    dialog->setExternalizedColors(&m_window.skinModel->externalizedColors);
    QObject::connect(dialog, &QDialog::finished, &m_window, &QWidget::raise);
    // An empty dialog has already told the user there is nothing to colour.
    if (!dialog->isEmpty())
        dialog->exec();
    delete dialog;
    m_state.skinColorsDialog = nullptr;
}

void SkinWindowSideWindows::slotSkinTranslations()
{
    // The writer asks for a saved skin, writes the template beside it and
    // reports where it is.
    FhInteractiveTranslationsGenerator generator;
    generator.generateSkinTemplate(m_window.skinModel);
}

void SkinWindowSideWindows::slotTranslationsFolder()
{
    const QDir folder = m_window.skinModel->translationsDir();
    if (!m_window.skinModel->filePath.isEmpty() && folder.exists()) {
        showInExplorer(folder.absolutePath());
        return;
    }
    FhAsker::warning(tr("Warning"), tr("You have to generate the translations template first."));
}

void SkinWindowSideWindows::initWidgets()
{
    if (m_state.toolboxFirstUse) {
        m_window.componentsToolbox->reloadLibrary();
        m_state.toolboxFirstUse = false;
    }
}

void SkinWindowSideWindows::slotWidgetsToolbox(bool screenshots)
{
    initWidgets();
    m_window.componentsToolbox->show();
    m_window.componentsToolbox->activateWindow();
    if (screenshots)
        m_window.componentsToolbox->setActiveCategories({QStringLiteral("Built-in")});
    m_window.componentsToolbox->raise();
}

void SkinWindowSideWindows::slotWidgetsToolbox()
{
    slotWidgetsToolbox(false);
}

void SkinWindowSideWindows::widgetsToolboxPickGraphic(int type)
{
    m_window.componentsToolbox->startGraphicPicking(type);
    initWidgets();
    m_window.componentsToolbox->show();
    m_window.componentsToolbox->activateWindow();
    m_window.componentsToolbox->raise();
}

void SkinWindowSideWindows::slotOpenOnlineHelp()
{
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(QStringLiteral("create-skin"), QString());
}

void SkinWindowSideWindows::slotRaiseMainWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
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
    if (!m_window.undoStack->isClean() || m_window.skinModel->changedByLoad) {
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = tr("Generate Output");
        request.text = tr("The output is generated from the skin file, which does not hold the changes shown in "
                          "the editor.\nSave the skin first?");
        request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
        request.defaultButton = FhAsker::Save;
        if (FhAsker::ask(request) != FhAsker::Save || !m_window.saveFile())
            return;
    }
    emit m_window.generateOutput();
    m_window.activateWindow();
    m_window.raise();
}

void SkinWindowSideWindows::slotEmitNewWindow()
{
    emit m_window.signalNewWindow(true);
}

void SkinWindowSideWindows::slotEmitSignalSupportPackage()
{
    emit m_window.signalSupportPackage(&m_window, m_window.project());
}
