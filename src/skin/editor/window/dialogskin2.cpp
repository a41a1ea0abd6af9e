// The window's construction, wiring, settings and close road, and what the
// controller and the search window ask of it.

#include "dialogskin2.h"

#include "breadcrumbswidget.h"
#include "clonertagstable.h"
#include "dialogskinwidgets.h"
#include "dlgskinsearch.h"
#include "editorscrollarea.h"
#include "fhapplicationservices.h"
#include "fhdefaultshortcuts.h"
#include "fhfiledialogs.h"
#include "fhglobalshortcuts.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "floatingdialog.h"
#include "skineditor2.h"
#include "skinpreview.h"
#include "skinproperties.h"
#include "skintree.h"
#include "treescrollarea.h"

#include <QUndoView>
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const FhGlobalShortcuts *installedRegistry = nullptr;

QWidget *makePane(const QString &title, QWidget *content, QGroupBox **boxOut = nullptr)
{
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(title, pane);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(content);
    layout->addWidget(box);
    if (boxOut)
        *boxOut = box;
    return pane;
}

} // namespace

void DialogSkin2::setShortcutRegistry(const FhGlobalShortcuts *registry)
{
    installedRegistry = registry;
}

void DialogSkin2::installFactory()
{
    FhSkinEditorWindow::setFactory([](QSharedPointer<HlvPanoramaProject> project, bool canGenerate, bool vr) {
        return new DialogSkin2(nullptr, project, canGenerate, vr);
    });
    // The outputs' skin configuration edits menu tables with the cloner tag table.
    ClonerTagsTable::installForOutputs();
}

DialogSkin2::DialogSkin2(QWidget *parent, QSharedPointer<HlvPanoramaProject> project, bool canGenerateOutput,
                         bool vrSkin)
    : FhSkinEditorWindow(parent)
    , m_canGenerateOutput(canGenerateOutput)
    , m_vrSkin(vrSkin)
    , m_project(project)
{
    // Without an installed registry the stored bindings are read over the
    // default table, so a binding changed since reaches this window.
    std::unique_ptr<FhGlobalShortcuts> ownRegistry;
    const FhGlobalShortcuts *shortcuts = installedRegistry;
    if (!shortcuts) {
        ownRegistry = std::make_unique<FhGlobalShortcuts>();
        ownRegistry->loadSettings();
        registerDefaultShortcuts(*ownRegistry);
        shortcuts = ownRegistry.get();
    }

    m_skinModel = QSharedPointer<SkinModel2>(new SkinModel2(project));
    skinModel->resetSkin(skinModel);
    m_skinController = QSharedPointer<FhSkinController>(new FhSkinController(skinModel, this));
    m_undoStack = skinController->undoStack();
    connect(skinController.data(), &FhSkinController::signalDeselect, this, &DialogSkin2::deselect);
    connect(skinController.data(), &FhSkinController::signalSelectionChanged, this,
            &DialogSkin2::slotSelectionChanged);

    m_panes.treeFloating = FhSettings::value(FhSettingKeys::skineditor::treefloating);
    m_panes.propertiesFloating = FhSettings::value(FhSettingKeys::skineditor::propertiesfloating);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(3);
    m_splitter = new QSplitter(Qt::Horizontal, this);

    // Tree pane.
    m_treeScrollArea = new TreeScrollArea(skinController, this);
    m_tree = new SkinTree(skinController, skinModel, this);
    treeScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    treeScrollArea->setWidgetResizable(false);
    treeScrollArea->setWidget(tree);
    // The tree takes the focus, not the area around it (one Tab stop each).
    treeScrollArea->setFocusPolicy(Qt::NoFocus);
    m_treePane = makePane(tr("Tree"), treeScrollArea);
    treePane->setMinimumWidth(180);
    if (treeFloating) {
        m_panes.treeWindow = new FloatingDialog(this, 0);
        treeWindow->setWindowTitle(tr("Tree View"));
        treeWindow->setAcceptDrops(true);
        new QVBoxLayout(treeWindow);
        connect(treeWindow, &QDialog::finished, this, &DialogSkin2::slotDetachTree);
        if (FhSettings::contains(FhSettingKeys::skineditor::treewindow))
            treeWindow->restoreGeometry(FhSettings::value(FhSettingKeys::skineditor::treewindow));
        treeWindow->layout()->addWidget(treePane);
        treePane->show();
        treeWindow->show();
    } else {
        splitter->addWidget(treePane);
    }

    // Canvas pane.
    m_canvasScrollArea = new EditorScrollArea(skinModel);
    canvasScrollArea->setBackgroundRole(QPalette::Dark);
    m_canvas = new SkinEditor2(skinController, skinModel, this);
    canvasScrollArea->setWidget(canvas);
    canvasScrollArea->setFocusPolicy(Qt::NoFocus);
    m_canvasPane = makePane(tr("Canvas"), canvasScrollArea);
    splitter->addWidget(canvasPane);

    // Properties pane.
    auto *propertiesScroll = new QScrollArea;
    // The fields inside take the focus, not the area around them.
    propertiesScroll->setFocusPolicy(Qt::NoFocus);
    propertiesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    propertiesScroll->setWidgetResizable(true);
    m_properties = new SkinProperties(skinController, skinModel, this, propertiesScroll);
    propertiesScroll->setWidget(properties);
    m_propertiesPane = makePane(tr("Properties"), propertiesScroll);
    propertiesPane->setMinimumWidth(340);
    if (propertiesFloating) {
        m_panes.propertiesWindow = new FloatingDialog(this, 1);
        propertiesWindow->setWindowTitle(tr("Properties View"));
        new QVBoxLayout(propertiesWindow);
        connect(propertiesWindow, &QDialog::finished, this, &DialogSkin2::slotDetachProperties);
        if (FhSettings::contains(FhSettingKeys::skineditor::propertieswindow))
            propertiesWindow->restoreGeometry(
                FhSettings::value(FhSettingKeys::skineditor::propertieswindow));
        propertiesWindow->layout()->addWidget(propertiesPane);
        propertiesPane->show();
        propertiesWindow->show();
    } else {
        splitter->addWidget(propertiesPane);
    }

    connect(skinModel.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
    connect(skinModel.data(), &SkinModel2::changed, tree, &SkinTree::slotUpdateTree);
    connect(skinModel.data(), &SkinModel2::changed, properties, &SkinProperties::slotUpdateProperties);
    connect(skinModel.data(), &SkinModel2::activeElementStateChanged, this, &DialogSkin2::slotUpdateActionTexts);
    connect(skinController.data(), &FhSkinController::signalUpdateEditor, canvas, &SkinEditor2::slotUpdateEditor);

    // Wiring between the views.
    connect(treeScrollArea, &TreeScrollArea::signalDeselect, this, &DialogSkin2::deselect);
    connect(tree, &SkinTree::signalDeselect, this, &DialogSkin2::deselect);
    connect(tree, &SkinTree::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(tree, &SkinTree::signalScrollToYPos, treeScrollArea, &TreeScrollArea::slotScrollToYPos);
    connect(treeScrollArea, &TreeScrollArea::signalDeselect, tree, &SkinTree::slotDeselectSounds);
    connect(treeScrollArea, &TreeScrollArea::signalScrollPosChanged, tree,
            &SkinTree::setScrollPosition);
    connect(canvas, &SkinEditor2::signalResetTool, this, &DialogSkin2::slotResetTool);
    connect(canvas, &SkinEditor2::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(canvas, &SkinEditor2::signalAddDragDropMarker, this, &DialogSkin2::slotAddDragDropMarker);
    connect(canvas, &SkinEditor2::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(canvas, &SkinEditor2::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(canvas, &SkinEditor2::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(canvas, &SkinEditor2::signalLoadDroppedFile, this, &DialogSkin2::loadDroppedFile);
    connect(tree, &SkinTree::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(tree, &SkinTree::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(tree, &SkinTree::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(canvas, &SkinEditor2::signalRequestMoveCanvas, canvasScrollArea, &EditorScrollArea::requestMoveCanvas);
    connect(canvas, &SkinEditor2::signalEditSkinElementText, properties, &SkinProperties::openTextEdit);
    connect(canvas, &SkinEditor2::signalFocusTree, tree, [this] { tree->setFocus(Qt::TabFocusReason); });
    connect(canvasScrollArea, &EditorScrollArea::signalCanvasClicked, this, &DialogSkin2::deselect);
    connect(properties, &SkinProperties::signalToggleSoloMode, this, &DialogSkin2::slotToggleSoloMode);

    if (FhSettings::contains(FhSettingKeys::skineditor::splittervalue))
        splitter->restoreState(FhSettings::value(FhSettingKeys::skineditor::splittervalue));

    m_mainToolBar = new QToolBar(this);
    m_actions.createActions(shortcuts);
    m_actions.createMenus();
    m_mainLayout->setMenuBar(menuBar);
    m_files.attachRecentFiles(recentFilesMenu);
    m_toolBar.buildToolBar();
    m_mainLayout->addWidget(toolBar);
    // Deselect's platform key is Ctrl+Shift+A on Linux, the default of "Show Actions".
    {
        const QList<QAction *> all = findChildren<QAction *>();
        fhYieldTakenKeys(selectAllAct, {QKeySequence(QKeySequence::SelectAll)}, all);
        fhYieldTakenKeys(deselectAct, {QKeySequence(QKeySequence::Deselect)}, all);
        fhYieldTakenKeys(undoAct, QKeySequence::keyBindings(QKeySequence::Undo), all);
        fhYieldTakenKeys(redoAct, fhRedoKeys(), all);
    }

    m_breadcrumbs = new BreadcrumbsWidget(skinModel, this);
    breadcrumbs->setContentsMargins(10, 2, 2, 2);
    breadcrumbs->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    breadcrumbs->hide();
    connect(skinModel.data(), &SkinModel2::changed, breadcrumbs, &BreadcrumbsWidget::updateBreadcrumbs);
    m_mainLayout->addWidget(breadcrumbs);
    m_mainLayout->addWidget(splitter, 1);
    m_mainLayout->addSpacing(5);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_closeButton = new QPushButton(tr("Close"), this);
    closeButton->setAutoDefault(false);
    closeButton->setDefault(false);
    // On press, not on release.
    connect(closeButton, &QPushButton::pressed, this, &DialogSkin2::accept);
    buttonRow->addWidget(closeButton);
    m_mainLayout->addLayout(buttonRow);

    m_componentsToolbox = new DialogSkinWidgets(this, project, skinModel);
    connect(componentsToolbox, &DialogSkinWidgets::signalInsertWidgetIntoSkin, this,
            &DialogSkin2::slotAddDragDropWidget);
    connect(componentsToolbox, &DialogSkinWidgets::signalInsertIconIntoSkin, this,
            &DialogSkin2::slotAddDragDropIcon);
    connect(componentsToolbox, &DialogSkinWidgets::signalInsertLottieIntoSkin, this,
            &DialogSkin2::slotAddDragDropLottie);
    connect(componentsToolbox, &DialogSkinWidgets::signalGraphicPicked, properties,
            &SkinProperties::compToolboxGraphicPicked);
    connect(componentsToolbox, &QDialog::finished, this, &QWidget::raise);

    setSkinEditorTitle();
    setWindowIcon(QIcon(QStringLiteral(":/images/Toolbar_SkinEditor.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    m_view.applyTabOrder();
    readSettings();
    slotSelectionChanged();
    // The properties show the new skin's settings from the start, not only
    // after the first change of the model.
    properties->slotUpdateProperties();
    m_toolBar.computeToolbarWidths(m_mainLayout->contentsMargins());
}

DialogSkin2::~DialogSkin2()
{
    if (skinController) {
        disconnect(skinController.data(), nullptr, nullptr, nullptr);
        if (undoStack)
            disconnect(undoStack, nullptr, nullptr, nullptr);
    }
    if (undoView)
        undoView->setStack(nullptr);
    delete componentsToolbox;
    m_componentsToolbox = nullptr;
    delete searchDialog.data();
    delete autobackupTimer;
    m_autobackupTimer = nullptr;
    // The views go with the widget tree; they hold the document weakly.
}

void DialogSkin2::readSettings()
{
    loadSettings(QStringLiteral("skineditor"));
    if (!FhSettings::contains(FhSettingKeys::skineditor::geometry))
        resize(1200, 800);

    // A file no longer there stays listed, marked, for Locate or Remove.
    updateRecentFilesMenu();

    m_lastPath = FhSettings::value(FhSettingKeys::general::lastpath);
    if (lastPath.isEmpty())
        m_lastPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    const int interval = FhSettings::value(FhSettingKeys::general::autobackupinterval);
    if (interval > 0) {
        m_autobackupTimer = new QTimer(this);
        connect(autobackupTimer, &QTimer::timeout, this, &DialogSkin2::autobackup);
        autobackupTimer->start(interval * 60000);
    }

    const bool compact = FhSettings::value(FhSettingKeys::skineditor::treecompactview);
    tree->setCompactMode(compact);
    compactTreeAct->setChecked(compact);
    const bool solo = FhSettings::value(FhSettingKeys::skineditor::propertiessolomode);
    properties->setSoloMode(solo);
    propertiesSoloAct->setChecked(solo);
    snapGridAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::snaptogrid));
    snapGuidesAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::snaptoguides));
    slotSnapping();
    offCanvasAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::showoffcanvas));
    slotShowOffCanvasElements();
    previewAsMobileAction->setChecked(FhSettings::value(FhSettingKeys::skineditor::previewismobile));
    liveUpdateOnSaveAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::liveupdateonsave));
}

void DialogSkin2::writeSettings()
{
    FhSettings::setValue(FhSettingKeys::general::lastpath, lastPath);
    FhSettings::setValue(FhSettingKeys::skineditor::splittervalue, splitter->saveState());
    FhSettings::setValue(FhSettingKeys::skineditor::treecompactview, tree->compactMode());
    FhSettings::setValue(FhSettingKeys::skineditor::propertiessolomode, properties->inSoloMode());
    FhSettings::setValue(FhSettingKeys::skineditor::snaptogrid, snapGridAct->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::snaptoguides, snapGuidesAct->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::showoffcanvas, offCanvasAct->isChecked());
    if (treeFloating && treeWindow)
        FhSettings::setValue(FhSettingKeys::skineditor::treewindow, treeWindow->saveGeometry());
    if (propertiesFloating && propertiesWindow)
        FhSettings::setValue(FhSettingKeys::skineditor::propertieswindow, propertiesWindow->saveGeometry());
    FhSettings::setValue(FhSettingKeys::skineditor::previewismobile, previewAsMobileAction->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::liveupdateonsave, liveUpdateOnSaveAct->isChecked());
}

void DialogSkin2::accept()
{
    writeSettings();
    if (!maybeSave())
        return; // the window stays: its backups go on and the recovery record stays
    // Closing normally: nothing to recover at the next start.
    m_files.dropBackupRecord();
    if (autobackupTimer)
        autobackupTimer->stop();
    QDialog::accept();
}

void DialogSkin2::closeAnswered()
{
    writeSettings();
    // Closing normally: nothing to recover at the next start.
    m_files.dropBackupRecord();
    if (autobackupTimer)
        autobackupTimer->stop();
    QDialog::accept();
}

void DialogSkin2::reject()
{
    accept();
}

void DialogSkin2::resizeEvent(QResizeEvent *event)
{
    FhSkinEditorWindow::resizeEvent(event);
    m_toolBar.fitToWidth(event);
}

void DialogSkin2::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier
                                                             | Qt::AltModifier | Qt::MetaModifier);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (event->key() == Qt::Key_PageUp)
            properties->slotShowPrevNextPane(false);
        else if (event->key() == Qt::Key_PageDown)
            properties->slotShowPrevNextPane(true);
    }
    // Every key is consumed: Escape does not close, Return presses nothing.
    event->accept();
}

// ---- hosts ------------------------------------------------------------------

QStringList DialogSkin2::chooseFiles(const QString &title, const QString &filter, const QString &folder)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.caption = title;
    request.startPath = folder;
    request.filter = filter;
    request.nativeDialog = nativeFileDialogs();
    const QStringList files = askFileNames(request);
    raise();
    return files;
}

int DialogSkin2::displayState() const
{
    return canvas ? canvas->previewState : 0;
}

SkinEditorTools::ElementTool DialogSkin2::currentTool() const
{
    return canvas ? canvas->currentTool : SkinEditorTools::ToolSelect;
}

SkinPropertySelection *DialogSkin2::propertySelection()
{
    // The controller's cut, copy and paste of actions, modifiers and
    // variables work on the rows selected in the panel's tables.
    return properties;
}

