// Commands on the selection as a whole (select all, deselect, hide, lock,
// expand), which commands the selection enables, arranging, and the side
// windows and signals for the window's owner.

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

// Derives the enabled state of the selection commands from the number of selected elements and the
// active element. The commands below call it last, after changed() has gone out. With two elements
// selected, align and match size are enabled, but distribute needs three and expand needs exactly
// one.
void DialogSkin2::slotSelectionChanged()
{
    const int n = skinModel->selectedElements.size();
    const SkinElementSPtr active = skinModel->activeElement();
    // Cut and copy stay enabled at n = 0, so their handlers cannot take a non-empty selection for
    // granted.
    cutAct->setEnabled(true);
    copyAct->setEnabled(true);
    alignMenu->setEnabled(n >= 2);
    distributeMenu->setEnabled(n >= 3);
    centerMenu->setEnabled(n >= 1);
    centerMenu->setTitle(n == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"));
    matchSizeMenu->setEnabled(n >= 2);
    componentSelectionAct->setEnabled(n >= 1);
    // The type test looks at the active element, not at the list entry; only a scroll area or a
    // cloner can be expanded. expandElement() does not repeat this test, so it depends on the
    // state set here.
    expandAct->setEnabled(n == 1 && active
                          && (dynamic_cast<SkinElementScrollarea *>(active.data())
                              || dynamic_cast<SkinElementCloner *>(active.data())));
    showActionsAct->setEnabled(n == 1);
    showModifiersAct->setEnabled(n == 1);
    for (QAction *a : {lockAct, hideAct, revealCanvasAct, revealTreeAct, findElementUsageAct, renameElementAct})
        a->setEnabled(n >= 1);
    slotUpdateActionTexts();
}

// Everything is cleared before changed() is emitted, so directly connected slots already see the
// empty selection. expandElement() and slotToolSelected() also rely on this method.
void DialogSkin2::deselect()
{
    skinModel->selectedElements.clear();
    skinModel->setActiveElement(SkinElementSPtr());
    // The selected sound is held apart from the element list, so clearing the list would leave it
    // selected.
    skinModel->selectedSound = nullptr;
    emit skinModel->changed();
    slotSelectionChanged();
}

// Adds to the current selection instead of replacing it. With children A and B under the root, C
// under A, and B already selected, the list ends as B, A, C. The root itself is not added.
void DialogSkin2::selectAll()
{
    // Breadth first from the root: every depth, hidden and locked too. The
    // list is filled in one go and the views told once: one notice per
    // element made Ctrl+A on a large skin take minutes.
    QSet<SkinElement *> selected;
    // The set answers "already selected?" without searching the list for each element, and it
    // keeps duplicates out.
    for (const SkinElementSPtr &e : std::as_const(skinModel->selectedElements))
        selected.insert(e.data());
    QList<SkinElementSPtr> queue{skinModel->root};
    // The queue grows while it is walked, so its size is read again on each pass and an index is
    // used: appending can invalidate iterators.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: the append at the end of the loop body may move the queue's
        // storage while e is still in use.
        const SkinElementSPtr e = queue.at(next);
        if (!e)
            continue;
        if (e != skinModel->root && !selected.contains(e.data())) {
            selected.insert(e.data());
            skinModel->selectedElements.append(e);
        }
        // Children are queued even when the element itself was already selected; otherwise the
        // unselected elements below it would be missed.
        queue << e->children;
    }
    // An existing active element is kept. If there was none, the first list entry becomes active,
    // which is the oldest one selected before the call, if there was one.
    if (!skinModel->activeElement() && !skinModel->selectedElements.isEmpty())
        skinModel->setActiveElement(skinModel->selectedElements.first());
    skinModel->updateContentBounds();
    emit skinModel->changed();
    slotSelectionChanged();
}

// The active element decides for the whole selection, so a mixed selection ends up uniform. If the
// active element is shown and another is hidden, both end up hidden; the next call shows both.
// Without an active element nothing changes.
void DialogSkin2::hideElements()
{
    const SkinElementSPtr active = skinModel->activeElement();
    if (!active)
        return;
    // guiHide is the inverse of "shown in the canvas".
    const bool visible = !active->guiHide;
    for (const SkinElementSPtr &e : std::as_const(skinModel->selectedElements))
        e->guiHide = visible;
    // The bounds are refreshed before changed() goes out, so slots that run directly on the signal
    // do not work with the old ones.
    skinModel->updateContentBounds();
    emit skinModel->changed();
    emit skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

// Works like hideElements(), on the lock flag: every selected element gets the opposite of the
// active element's state.
void DialogSkin2::lockElements()
{
    const SkinElementSPtr active = skinModel->activeElement();
    if (!active)
        return;
    // Read once before the loop, because the loop may flip the active element itself. Read inside
    // it, an unlocked active element in the middle of three would lock the first two and unlock
    // the third.
    const bool locked = active->guiLock;
    for (const SkinElementSPtr &e : std::as_const(skinModel->selectedElements))
        e->guiLock = !locked;
    skinModel->updateContentBounds();
    emit skinModel->changed();
    emit skinModel->activeElementStateChanged();
    slotSelectionChanged();
}

// The container is opened first, so the changed() that deselect() emits finds it already open. The
// local shared pointer keeps the element valid while the model gives up its selection.
void DialogSkin2::expandElement()
{
    const SkinElementSPtr active = skinModel->activeElement();
    if (!active)
        return;
    skinModel->setOpenedContainer(active);
    deselect();
}

// ---- arranging ------------------------------------------------------------

void DialogSkin2::slotAlignElements()
{
    // The sending action selects the edge. LeftEdges is the starting value, so the left action
    // needs only the last test, which also turns away any other sender, such as the null one of a
    // direct call.
    const QObject *from = sender();
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == alignTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == alignVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == alignBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == alignHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == alignRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != alignLeftAct)
        return;
    skinController->slotAlignElements(pos);
}

// The same mapping as for aligning, with the same enum but the distribute actions.
void DialogSkin2::slotDistributeElements()
{
    const QObject *from = sender();
    FhSkinController::AlignDistributePosition pos = FhSkinController::LeftEdges;
    if (from == distTopAct)
        pos = FhSkinController::TopEdges;
    else if (from == distVertCenterAct)
        pos = FhSkinController::VerticalCenters;
    else if (from == distBottomAct)
        pos = FhSkinController::BottomEdges;
    else if (from == distHorCenterAct)
        pos = FhSkinController::HorizontalCenters;
    else if (from == distRightAct)
        pos = FhSkinController::RightEdges;
    else if (from != distLeftAct)
        return;
    skinController->slotDistributeElements(pos);
}

// Gives the coordinate of e that matters to an align or distribute action. For an element at x =
// 10 with width 25, left gives 10, centre 22 (22.5 cut off) and right 35. A null argument or
// unknown action gives 0, which a caller cannot tell from a real coordinate of 0.
int DialogSkin2::getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
{
    if (!action || !e)
        return 0;
    const auto is = [action](const QAction *align, const QAction *distribute) {
        return action == align || action == distribute;
    };
    const double x = e->canvasLeft();
    const double y = e->canvasTop();
    if (is(alignLeftAct, distLeftAct))
        return int(x);
    if (is(alignHorCenterAct, distHorCenterAct))
        return int(x + e->pixelWidth() * 0.5);
    if (is(alignRightAct, distRightAct))
        return int(x + e->pixelWidth());
    if (is(alignTopAct, distTopAct))
        return int(y);
    if (is(alignVertCenterAct, distVertCenterAct))
        return int(y + e->pixelHeight() * 0.5);
    if (is(alignBottomAct, distBottomAct))
        return int(y + e->pixelHeight());
    return 0;
}

void DialogSkin2::slotCenterElements()
{
    const QObject *from = sender();
    // One flag per axis; a sender that is neither action passes false for both.
    skinController->slotCenterElements(from == centerHorAct, from == centerVertAct);
}

void DialogSkin2::slotMatchSize()
{
    const QObject *from = sender();
    // The "both" action sets both flags, so one call covers width and height.
    skinController->slotMatchSizes(from == matchWidthAct || from == matchBothAct,
                                   from == matchHeightAct || from == matchBothAct);
}

// ---- side windows -------------------------------------------------------------

void DialogSkin2::slotRefreshLinkedAssets()
{
    // Shift is looked up when the slot runs, so the same command refreshes the assets normally and
    // removes their links with Shift held.
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        properties->slotRefreshAssets();
        return;
    }
    const QString text = skinModel->selectedElements.isEmpty()
                             ? tr("Remove all links to external image files?")
                             : tr("Remove all links to external image files from the currently selected elements?");
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Remove External Links");
    request.text = text;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    request.defaultButton = FhAsker::NoButton;
    // No button is preset as the default, and any answer but Yes leaves the links alone.
    if (FhAsker::ask(request) == FhAsker::Yes)
        properties->slotRemoveAssetsLinks(nullptr);
}

void DialogSkin2::slotSkinColors()
{
    auto *dialog = new DlgSkinColors(skinController, skinModel, this);
    skinColorsDialog = dialog;
    // The dialog gets the address of the model's own colours, not a copy.
    dialog->setExternalizedColors(&skinModel->externalizedColors);
    connect(dialog, &QDialog::finished, this, &QWidget::raise);
    // An empty dialog has already told the user there is nothing to colour.
    if (!dialog->isEmpty())
        dialog->exec();
    // The window is the dialog's parent and would keep it until its own end, so without this
    // delete each opening would leave one more dialog behind. The member is reset so that it does
    // not dangle.
    delete dialog;
    skinColorsDialog = nullptr;
}

void DialogSkin2::slotSkinTranslations()
{
    // The writer asks for a saved skin, writes the template beside it and
    // reports where it is.
    FhInteractiveTranslationsGenerator generator;
    generator.generateSkinTemplate(skinModel);
}

void DialogSkin2::slotTranslationsFolder()
{
    const QDir folder = skinModel->translationsDir();
    // A skin without a file path counts as having no template, whatever the folder test would say.
    if (!skinModel->filePath.isEmpty() && folder.exists()) {
        showInExplorer(folder.absolutePath());
        return;
    }
    FhAsker::warning(tr("Warning"), tr("You have to generate the translations template first."));
}

// Loads the library on the first call only. Both ways of opening the toolbox come through here, so
// the load waits until the toolbox is first wanted.
void DialogSkin2::initWidgets()
{
    if (toolboxFirstUse) {
        componentsToolbox->reloadLibrary();
        toolboxFirstUse = false;
    }
}

void DialogSkin2::slotWidgetsToolbox(bool screenshots)
{
    initWidgets();
    componentsToolbox->show();
    componentsToolbox->activateWindow();
    if (screenshots)
        componentsToolbox->setActiveCategories({QStringLiteral("Built-in")});
    componentsToolbox->raise();
}

void DialogSkin2::slotWidgetsToolbox()
{
    slotWidgetsToolbox(false);
}

void DialogSkin2::widgetsToolboxPickGraphic(int type)
{
    componentsToolbox->startGraphicPicking(type);
    initWidgets();
    componentsToolbox->show();
    componentsToolbox->activateWindow();
    componentsToolbox->raise();
}

void DialogSkin2::slotOpenOnlineHelp()
{
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(QStringLiteral("create-skin"), QString());
}

void DialogSkin2::slotRaiseMainWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    // Each main window is raised; if there are several, the last one in the list makes the last
    // request for activation.
    for (QWidget *w : tops) {
        if (qobject_cast<QMainWindow *>(w)) {
            w->raise();
            w->activateWindow();
        }
    }
}

void DialogSkin2::slotEmitGenerateOutput()
{
    // The output reads the skin file: edits that only the editor holds would
    // be left out of it without a word.
    if (!undoStack->isClean() || skinModel->changedByLoad) {
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = tr("Generate Output");
        request.text = tr("The output is generated from the skin file, which does not hold the changes shown in "
                          "the editor.\nSave the skin first?");
        request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
        request.defaultButton = FhAsker::Save;
        // saveFile() runs only after the answer Save. If it returns false, the method stops before
        // the signal, and no output is generated from an outdated file.
        if (FhAsker::ask(request) != FhAsker::Save || !saveFile())
            return;
    }
    // The window is activated and raised after the signal, so it comes forward once directly
    // connected slots have returned.
    emit generateOutput();
    activateWindow();
    raise();
}

void DialogSkin2::slotEmitNewWindow()
{
    emit signalNewWindow(true);
}

void DialogSkin2::slotEmitSignalSupportPackage()
{
    // The project is held weakly, so receivers get a null pointer if it no longer exists.
    emit signalSupportPackage(this, m_project.toStrongRef());
}
