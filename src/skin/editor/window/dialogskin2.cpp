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

// Not owned. Each window reads it once, in its constructor, so a registry set later reaches only
// the windows opened after that. Null makes the window build its own table.
const FhGlobalShortcuts *installedRegistry = nullptr;

// Wraps the content in a titled group box inside a plain widget, so a whole pane can go either
// into the splitter or into a floating window. The pane is returned without a parent: the caller
// must add it to a splitter or layout, which then owns it.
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

// After this call, whoever asks the base class's factory for an editor gets a DialogSkin2. The
// window has no parent and deletes itself when closed, so the receiver must not delete it again or
// keep a plain pointer to it past the close.
void DialogSkin2::installFactory()
{
    FhSkinEditorWindow::setFactory([](QSharedPointer<HlvPanoramaProject> project, bool canGenerate, bool vr) {
        return new DialogSkin2(nullptr, project, canGenerate, vr);
    });
    // The outputs' skin configuration edits menu tables with the cloner tag table.
    ClonerTagsTable::installForOutputs();
}

// The order of the steps matters. The model and controller come first because every view takes
// them; then the panes, their connections, the actions, the menus and the tool bar. readSettings()
// comes near the end, since it sets states on the tree, the properties panel and the actions, all
// of which must exist by then.
DialogSkin2::DialogSkin2(QWidget *parent, QSharedPointer<HlvPanoramaProject> project, bool canGenerateOutput,
                         bool vrSkin)
    : FhSkinEditorWindow(parent)
    , m_project(project)
{
    m_views.canGenerateOutput = canGenerateOutput;
    m_views.vrSkin = vrSkin;
    // Without an installed registry the stored bindings are read over the
    // default table, so a binding changed since reaches this window.
    std::unique_ptr<FhGlobalShortcuts> ownRegistry;
    // The registry made below is owned outside the if block, so the plain pointer stays valid
    // until the constructor ends, past the createActions() call that uses it.
    const FhGlobalShortcuts *shortcuts = installedRegistry;
    if (!shortcuts) {
        ownRegistry = std::make_unique<FhGlobalShortcuts>();
        ownRegistry->loadSettings();
        registerDefaultShortcuts(*ownRegistry);
        shortcuts = ownRegistry.get();
    }

    // The model is given its own shared pointer in a second step, because that pointer exists only
    // once the model has been constructed.
    m_views.skinModel = QSharedPointer<SkinModel2>(new SkinModel2(project));
    m_views.skinModel->resetSkin(m_views.skinModel);
    m_views.skinController = QSharedPointer<FhSkinController>(new FhSkinController(m_views.skinModel, this));
    m_views.undoStack = m_views.skinController->undoStack();
    connect(m_views.skinController.data(), &FhSkinController::signalDeselect, this, &DialogSkin2::deselect);
    connect(m_views.skinController.data(), &FhSkinController::signalSelectionChanged, this,
            &DialogSkin2::slotSelectionChanged);

    // Read before any pane is built, because the two flags decide whether a pane goes into the
    // splitter or into a window of its own.
    m_panes.treeFloating = FhSettings::value(FhSettingKeys::skineditor::treefloating);
    m_panes.propertiesFloating = FhSettings::value(FhSettingKeys::skineditor::propertiesfloating);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(3);
    m_views.splitter = new QSplitter(Qt::Horizontal, this);

    // Tree pane.
    m_views.treeScrollArea = new TreeScrollArea(m_views.skinController, this);
    m_views.tree = new SkinTree(m_views.skinController, m_views.skinModel, this);
    m_views.treeScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_views.treeScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area does not stretch the tree. Its resizeEvent() calls fitToViewport() instead, which
    // gives the rows the viewport's width, so no horizontal scroll bar is needed.
    m_views.treeScrollArea->setWidgetResizable(false);
    m_views.treeScrollArea->setWidget(m_views.tree);
    // The tree takes the focus, not the area around it (one Tab stop each).
    m_views.treeScrollArea->setFocusPolicy(Qt::NoFocus);
    m_views.treePane = makePane(tr("Tree"), m_views.treeScrollArea);
    m_views.treePane->setMinimumWidth(180);
    if (m_panes.treeFloating) {
        m_panes.treeWindow = new FloatingDialog(this, 0);
        m_panes.treeWindow->setWindowTitle(tr("Tree View"));
        m_panes.treeWindow->setAcceptDrops(true);
        // A layout constructed with the window as parent installs itself, which is why layout()
        // finds it a few lines on.
        new QVBoxLayout(m_panes.treeWindow);
        connect(m_panes.treeWindow, &QDialog::finished, this, &DialogSkin2::slotDetachTree);
        // Geometry is restored before show(), so the window comes up at its stored place instead
        // of jumping there.
        if (FhSettings::contains(FhSettingKeys::skineditor::treewindow))
            m_panes.treeWindow->restoreGeometry(FhSettings::value(FhSettingKeys::skineditor::treewindow));
        m_panes.treeWindow->layout()->addWidget(m_views.treePane);
        m_views.treePane->show();
        m_panes.treeWindow->show();
    } else {
        m_views.splitter->addWidget(m_views.treePane);
    }

    // Canvas pane.
    m_views.canvasScrollArea = new EditorScrollArea(m_views.skinModel);
    m_views.canvasScrollArea->setBackgroundRole(QPalette::Dark);
    m_views.canvas = new SkinEditor2(m_views.skinController, m_views.skinModel, this);
    m_views.canvasScrollArea->setWidget(m_views.canvas);
    m_views.canvasScrollArea->setFocusPolicy(Qt::NoFocus);
    m_views.canvasPane = makePane(tr("Canvas"), m_views.canvasScrollArea);
    // The canvas is always docked, and the order of these calls is the order from left to right.
    // With the tree docked the canvas has index 1 in the splitter, with the tree floating index 0.
    m_views.splitter->addWidget(m_views.canvasPane);

    // Properties pane.
    auto *propertiesScroll = new QScrollArea;
    // The fields inside take the focus, not the area around them.
    propertiesScroll->setFocusPolicy(Qt::NoFocus);
    propertiesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    propertiesScroll->setWidgetResizable(true);
    m_views.properties = new SkinProperties(m_views.skinController, m_views.skinModel, this, propertiesScroll);
    propertiesScroll->setWidget(m_views.properties);
    m_views.propertiesPane = makePane(tr("Properties"), propertiesScroll);
    m_views.propertiesPane->setMinimumWidth(340);
    if (m_panes.propertiesFloating) {
        m_panes.propertiesWindow = new FloatingDialog(this, 1);
        m_panes.propertiesWindow->setWindowTitle(tr("Properties View"));
        new QVBoxLayout(m_panes.propertiesWindow);
        connect(m_panes.propertiesWindow, &QDialog::finished, this, &DialogSkin2::slotDetachProperties);
        if (FhSettings::contains(FhSettingKeys::skineditor::propertieswindow))
            m_panes.propertiesWindow->restoreGeometry(
                FhSettings::value(FhSettingKeys::skineditor::propertieswindow));
        m_panes.propertiesWindow->layout()->addWidget(m_views.propertiesPane);
        m_views.propertiesPane->show();
        m_panes.propertiesWindow->show();
    } else {
        m_views.splitter->addWidget(m_views.propertiesPane);
    }

    // Every change of the model refreshes the canvas, then the tree, then the properties, as
    // direct connections run in the order they were made. The breadcrumbs are connected further
    // down, once they exist, and so come last.
    connect(m_views.skinModel.data(), &SkinModel2::changed, m_views.canvas, &SkinEditor2::slotUpdateEditor);
    connect(m_views.skinModel.data(), &SkinModel2::changed, m_views.tree, &SkinTree::slotUpdateTree);
    connect(m_views.skinModel.data(), &SkinModel2::changed, m_views.properties, &SkinProperties::slotUpdateProperties);
    connect(m_views.skinModel.data(), &SkinModel2::activeElementStateChanged, this,
            &DialogSkin2::slotUpdateActionTexts);
    connect(m_views.skinController.data(), &FhSkinController::signalUpdateEditor, m_views.canvas,
            &SkinEditor2::slotUpdateEditor);

    // Wiring between the views.
    connect(m_views.treeScrollArea, &TreeScrollArea::signalDeselect, this, &DialogSkin2::deselect);
    connect(m_views.tree, &SkinTree::signalDeselect, this, &DialogSkin2::deselect);
    connect(m_views.tree, &SkinTree::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    // Scrolling makes a round trip: the tree asks for a y, the area moves its scroll bar, and the
    // new value comes back through setScrollPosition(). It ends there, because the scroll bar
    // signals only when its value really changes.
    connect(m_views.tree, &SkinTree::signalScrollToYPos, m_views.treeScrollArea, &TreeScrollArea::slotScrollToYPos);
    connect(m_views.treeScrollArea, &TreeScrollArea::signalDeselect, m_views.tree, &SkinTree::slotDeselectSounds);
    connect(m_views.treeScrollArea, &TreeScrollArea::signalScrollPosChanged, m_views.tree,
            &SkinTree::setScrollPosition);
    connect(m_views.canvas, &SkinEditor2::signalResetTool, this, &DialogSkin2::slotResetTool);
    connect(m_views.canvas, &SkinEditor2::signalSelectionChanged, this, &DialogSkin2::slotSelectionChanged);
    connect(m_views.canvas, &SkinEditor2::signalAddDragDropMarker, this, &DialogSkin2::slotAddDragDropMarker);
    // Components, icons and animations arrive from the canvas, the tree and, further down, the
    // toolbox, and all end in the same three slots. A change to one of these slots therefore
    // affects all three sources.
    connect(m_views.canvas, &SkinEditor2::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(m_views.canvas, &SkinEditor2::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(m_views.canvas, &SkinEditor2::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(m_views.canvas, &SkinEditor2::signalLoadDroppedFile, this, &DialogSkin2::loadDroppedFile);
    connect(m_views.tree, &SkinTree::signalAddDragDropWidget, this, &DialogSkin2::slotAddDragDropWidget);
    connect(m_views.tree, &SkinTree::signalAddDragDropIcon, this, &DialogSkin2::slotAddDragDropIcon);
    connect(m_views.tree, &SkinTree::signalAddDragDropLottie, this, &DialogSkin2::slotAddDragDropLottie);
    connect(m_views.canvas, &SkinEditor2::signalRequestMoveCanvas, m_views.canvasScrollArea,
            &EditorScrollArea::requestMoveCanvas);
    connect(m_views.canvas, &SkinEditor2::signalEditSkinElementText, m_views.properties, &SkinProperties::openTextEdit);
    // The tree is the context object of the connection, so the lambda is dropped together with the
    // tree. The focus reason tells the tree that the focus came as if by the Tab key.
    connect(m_views.canvas, &SkinEditor2::signalFocusTree, m_views.tree,
            [this] { m_views.tree->setFocus(Qt::TabFocusReason); });
    connect(m_views.canvasScrollArea, &EditorScrollArea::signalCanvasClicked, this, &DialogSkin2::deselect);
    connect(m_views.properties, &SkinProperties::signalToggleSoloMode, this, &DialogSkin2::slotToggleSoloMode);

    // The stored sizes apply to the panes already in the splitter, so this has to follow the last
    // addWidget().
    if (FhSettings::contains(FhSettingKeys::skineditor::splittervalue))
        m_views.splitter->restoreState(FhSettings::value(FhSettingKeys::skineditor::splittervalue));

    m_views.toolBar = new QToolBar(this);
    // The callback receives each action with its table row and connects it through wireCommand().
    // The menus and the tool bar are built afterwards, from actions that already exist; the menu
    // bar and the recent files menu are used right after createMenus().
    m_actions.createActions(shortcuts,
                            [this](QAction *action, const SkinWindowCommandRow &row) { wireCommand(action, row); });
    m_actions.createMenus();
    m_mainLayout->setMenuBar(m_commands.menuBar);
    m_files.attachRecentFiles(m_commands.recentFilesMenu);
    m_toolBar.buildToolBar();
    m_mainLayout->addWidget(m_views.toolBar);
    // Deselect's platform key is Ctrl+Shift+A on Linux, the default of "Show Actions".
    {
        // The list is a snapshot of the actions below this window, so it is taken after the menus
        // and the tool bar are built. Actions created later, such as those of the toolbox, are not
        // compared.
        const QList<QAction *> all = findChildren<QAction *>();
        fhYieldTakenKeys(m_commands.selectAllAct, {QKeySequence(QKeySequence::SelectAll)}, all);
        fhYieldTakenKeys(m_commands.deselectAct, {QKeySequence(QKeySequence::Deselect)}, all);
        fhYieldTakenKeys(m_commands.undoAct, QKeySequence::keyBindings(QKeySequence::Undo), all);
        fhYieldTakenKeys(m_commands.redoAct, fhRedoKeys(), all);
    }

    m_views.breadcrumbs = new BreadcrumbsWidget(m_views.skinModel, this);
    m_views.breadcrumbs->setContentsMargins(10, 2, 2, 2);
    m_views.breadcrumbs->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_views.breadcrumbs->hide();
    connect(m_views.skinModel.data(), &SkinModel2::changed, m_views.breadcrumbs, &BreadcrumbsWidget::updateBreadcrumbs);
    m_mainLayout->addWidget(m_views.breadcrumbs);
    // Only the splitter has a stretch factor, so it takes the spare height while the bars and the
    // button row keep theirs.
    m_mainLayout->addWidget(m_views.splitter, 1);
    m_mainLayout->addSpacing(5);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_views.closeButton = new QPushButton(tr("Close"), this);
    // In a dialog, push buttons are auto-default, and Return in an input field could then press
    // Close.
    m_views.closeButton->setAutoDefault(false);
    m_views.closeButton->setDefault(false);
    // On press, not on release.
    connect(m_views.closeButton, &QPushButton::pressed, this, &DialogSkin2::accept);
    buttonRow->addWidget(m_views.closeButton);
    m_mainLayout->addLayout(buttonRow);

    m_views.componentsToolbox = new DialogSkinWidgets(this, project, m_views.skinModel);
    connect(m_views.componentsToolbox, &DialogSkinWidgets::signalInsertWidgetIntoSkin, this,
            &DialogSkin2::slotAddDragDropWidget);
    connect(m_views.componentsToolbox, &DialogSkinWidgets::signalInsertIconIntoSkin, this,
            &DialogSkin2::slotAddDragDropIcon);
    connect(m_views.componentsToolbox, &DialogSkinWidgets::signalInsertLottieIntoSkin, this,
            &DialogSkin2::slotAddDragDropLottie);
    connect(m_views.componentsToolbox, &DialogSkinWidgets::signalGraphicPicked, m_views.properties,
            &SkinProperties::compToolboxGraphicPicked);
    // When the toolbox closes, the editor comes back to the front instead of some other window.
    connect(m_views.componentsToolbox, &QDialog::finished, this, &QWidget::raise);

    setSkinEditorTitle();
    setWindowIcon(QIcon(QStringLiteral(":/images/Toolbar_SkinEditor.png")));
    // Ending the dialog through accept() deletes the window as well, so nothing may use it after
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    // Needs every pane, the tool bar and the button row in place, as it links widgets that must
    // already exist.
    m_view.applyTabOrder();
    readSettings();
    // Called once by hand, since no selection signal has come yet, to bring whatever depends on
    // the selection in line with the new skin.
    slotSelectionChanged();
    // The properties show the new skin's settings from the start, not only
    // after the first change of the model.
    m_views.properties->slotUpdateProperties();
    m_toolBar.computeToolbarWidths(m_mainLayout->contentsMargins());
}

// The controller and the model are released with the members, before the base class deletes the
// child widgets. The connections are cut first, so that nothing the controller or the undo stack
// emits on its way out reaches a window half taken down.
DialogSkin2::~DialogSkin2()
{
    if (m_views.skinController) {
        disconnect(m_views.skinController.data(), nullptr, nullptr, nullptr);
        if (m_views.undoStack)
            disconnect(m_views.undoStack, nullptr, nullptr, nullptr);
    }
    // The undo view lets go of the stack while the stack still exists.
    if (m_toolBarWidgets.undoView)
        m_toolBarWidgets.undoView->setStack(nullptr);
    delete m_views.componentsToolbox;
    m_views.componentsToolbox = nullptr;
    // The pointer may already be null; deleting null does nothing, which also covers the timer
    // when backups are off.
    delete m_searchDialog.data();
    delete m_views.autobackupTimer;
    m_views.autobackupTimer = nullptr;
    // The views go with the widget tree; they hold the document weakly.
}

// Counterpart of writeSettings(), run once at the end of construction. Most values go both to the
// view that obeys them and to the check mark of their action.
void DialogSkin2::readSettings()
{
    loadSettings(QStringLiteral("skineditor"));
    // The default size applies only when no geometry has been stored yet.
    if (!FhSettings::contains(FhSettingKeys::skineditor::geometry))
        resize(1200, 800);

    // A file no longer there stays listed, marked, for Locate or Remove.
    updateRecentFilesMenu();

    m_views.lastPath = FhSettings::value(FhSettingKeys::general::lastpath);
    if (m_views.lastPath.isEmpty())
        m_views.lastPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    // The interval is in minutes and the timer takes milliseconds: 10 becomes 600000. At zero or
    // less no timer is made and the pointer stays null, which is why the closing code tests it.
    const int interval = FhSettings::value(FhSettingKeys::general::autobackupinterval);
    if (interval > 0) {
        m_views.autobackupTimer = new QTimer(this);
        connect(m_views.autobackupTimer, &QTimer::timeout, this, &DialogSkin2::autobackup);
        m_views.autobackupTimer->start(interval * 60000);
    }

    const bool compact = FhSettings::value(FhSettingKeys::skineditor::treecompactview);
    m_views.tree->setCompactMode(compact);
    m_commands.compactTreeAct->setChecked(compact);
    const bool solo = FhSettings::value(FhSettingKeys::skineditor::propertiessolomode);
    m_views.properties->setSoloMode(solo);
    m_commands.propertiesSoloAct->setChecked(solo);
    // setChecked() does not emit triggered(), the signal wireCommand() connects commands to. The
    // slots that apply these states are therefore called by hand, after the check marks are set.
    m_commands.snapGridAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::snaptogrid));
    m_commands.snapGuidesAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::snaptoguides));
    slotSnapping();
    m_commands.offCanvasAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::showoffcanvas));
    slotShowOffCanvasElements();
    m_commands.previewAsMobileAction->setChecked(FhSettings::value(FhSettingKeys::skineditor::previewismobile));
    m_commands.liveUpdateOnSaveAct->setChecked(FhSettings::value(FhSettingKeys::skineditor::liveupdateonsave));
}

// Most states are read back from the actions' check marks, so a mark that disagrees with its view
// would be stored as it shows.
void DialogSkin2::writeSettings()
{
    FhSettings::setValue(FhSettingKeys::general::lastpath, m_views.lastPath);
    FhSettings::setValue(FhSettingKeys::skineditor::splittervalue, m_views.splitter->saveState());
    FhSettings::setValue(FhSettingKeys::skineditor::treecompactview, m_views.tree->compactMode());
    FhSettings::setValue(FhSettingKeys::skineditor::propertiessolomode, m_views.properties->inSoloMode());
    FhSettings::setValue(FhSettingKeys::skineditor::snaptogrid, m_commands.snapGridAct->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::snaptoguides, m_commands.snapGuidesAct->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::showoffcanvas, m_commands.offCanvasAct->isChecked());
    // Stored only while the pane floats. A docked pane leaves the earlier geometry in the
    // settings, so the window returns to its old place when it floats again.
    if (m_panes.treeFloating && m_panes.treeWindow)
        FhSettings::setValue(FhSettingKeys::skineditor::treewindow, m_panes.treeWindow->saveGeometry());
    if (m_panes.propertiesFloating && m_panes.propertiesWindow)
        FhSettings::setValue(FhSettingKeys::skineditor::propertieswindow, m_panes.propertiesWindow->saveGeometry());
    FhSettings::setValue(FhSettingKeys::skineditor::previewismobile, m_commands.previewAsMobileAction->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::liveupdateonsave, m_commands.liveUpdateOnSaveAct->isChecked());
}

// The normal way to close. Settings are written before the question about unsaved work, so they
// are kept even if the user then decides to stay. The backup record goes only after maybeSave()
// has agreed; dropped earlier, it would be missing for a window that stays open.
void DialogSkin2::accept()
{
    writeSettings();
    if (!maybeSave())
        return; // the window stays: its backups go on and the recovery record stays
    // Closing normally: nothing to recover at the next start.
    m_files.dropBackupRecord();
    // Stopped so that no further timeout runs autobackup() after the record has been dropped.
    if (m_views.autobackupTimer)
        m_views.autobackupTimer->stop();
    QDialog::accept();
}

// The same steps as accept() without maybeSave(): nothing is asked here, so the caller must have
// settled what happens to unsaved changes first.
void DialogSkin2::closeAnswered()
{
    writeSettings();
    // Closing normally: nothing to recover at the next start.
    m_files.dropBackupRecord();
    if (m_views.autobackupTimer)
        m_views.autobackupTimer->stop();
    QDialog::accept();
}

// Qt also sends the title bar's close button here, so that way out saves the settings and asks
// about changes too. If accept() returns early the window is still visible, and Qt then ignores
// the close.
void DialogSkin2::reject()
{
    accept();
}

void DialogSkin2::resizeEvent(QResizeEvent *event)
{
    FhSkinEditorWindow::resizeEvent(event);
    // Runs after the base class has handled the new size.
    m_toolBar.fitToWidth(event);
}

void DialogSkin2::keyPressEvent(QKeyEvent *event)
{
    // The mask drops other modifier bits such as the keypad's, so Ctrl+Shift+PageUp works from the
    // number pad as well. The comparison is exact: with Alt held in addition, nothing switches.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier
                                                             | Qt::AltModifier | Qt::MetaModifier);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (event->key() == Qt::Key_PageUp)
            m_views.properties->slotShowPrevNextPane(false);
        else if (event->key() == Qt::Key_PageDown)
            m_views.properties->slotShowPrevNextPane(true);
    }
    // Every key is consumed: Escape does not close, Return presses nothing.
    event->accept();
}

// At most one connection is made per action: an element tool comes before a command, a command
// before a run function, and a row with none of them stays unconnected. changed() fires for any
// change of the action, such as its text or enabled state, so slotToolSelected() cannot take a
// call as proof that a tool was just picked.
void DialogSkin2::wireCommand(QAction *action, const SkinWindowCommandRow &row)
{
    if (row.elementTool)
        connect(action, &QAction::changed, this, &DialogSkin2::slotToolSelected);
    else if (row.command)
        connect(action, &QAction::triggered, this, row.command);
    else if (row.run)
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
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
    // Brings the editor back to the front after the file dialog has closed.
    raise();
    return files;
}

// The controller is given this window before the canvas is created, so a question can come before
// there is an answer; state 0 stands in until then.
int DialogSkin2::displayState() const
{
    return m_views.canvas ? m_views.canvas->previewState : 0;
}

// Falls back to the selection tool for as long as there is no canvas.
SkinEditorTools::ElementTool DialogSkin2::currentTool() const
{
    return m_views.canvas ? m_views.canvas->currentTool : SkinEditorTools::ToolSelect;
}

SkinPropertySelection *DialogSkin2::propertySelection()
{
    // The controller's cut, copy and paste of actions, modifiers and
    // variables work on the rows selected in the panel's tables.
    return m_views.properties;
}

