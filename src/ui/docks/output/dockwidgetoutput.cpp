/*
 * Shows the project's outputs in a list, edits the selected one and starts its build, preview,
 * upload or deletion. A selection runs through outputSelected, which sets m_activeOutput and the
 * project's active output, and then updateOutput, which fills the controls. An edit goes the other
 * way: a clone of the output is changed, made active and handed to the controller's element edits
 * in place of the old one, and undoRedo later rereads the list by position. Full builds pass
 * through generateCurrentOutput, live previews through runLiveUpdate. Several helper objects hold
 * the address of m_activeOutput, and m_updating marks the times when the controls are being filled
 * by code.
 */
#include "dockwidgetoutput.h"
#include "fhelementedits.h"
#include "fhoutputdocktext.h"

#include "fhdockcontext.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinputfile.h"
#include "fhpanoramaexporttexts.h"
#include "fhdockfactory.h"
#include "fhexternallink.h"
#include "fhfiledialogs.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhoutputanimationrun.h"
#include "fhoutputbuildreports.h"
#include "fhoutputcloudstatus.h"
#include "fhoutputerasebutton.h"
#include "fhmessagebox.h"
#include "fhnewoutput.h"
#include "fhoutputfoldererase.h"
#include "fhoutputfolderrules.h"
#include "fhoutputtemplatemenus.h"
#include "fhoutputgeneration.h"
#include "fhoutputliveupdate.h"
#include "fhoutputopener.h"
#include "fhoutputskinwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhpanoramanode.h"
#include "fhprogresswidget.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhvalueeditors.h"
#include "fhwebserverdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvpanoramaproject.h"
#include "hlvconfigpanoramainput.h"
#include "skinfunctions.h"
#include "hlvpanoramaprojectfile.h"
#include "skinmodel2.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimerEvent>
#include <QToolButton>
#include <QUrl>
#include <memory>

using FhOutputRules::kindOf;

namespace {

// Made on the first call, so a starter can be set before a dock exists, and one starter serves all
// docks. It stays empty until setPublishStarter is called, which is why publish tests it before
// calling it.
DockWidgetOutput::PublishStarter &publishStarter()
{
    static DockWidgetOutput::PublishStarter starter;
    return starter;
}

// Shared by all docks in the same way. While it is empty, openEditorSkin returns no skin.
DockWidgetOutput::EditorSkinSource &editorSkinSource()
{
    static DockWidgetOutput::EditorSkinSource source;
    return source;
}

// Null or an item of another kind gives an empty string, because qobject_cast then yields null.
// deleteOutput puts the word into its command text, for example "Delete Web Output".
QString kindName(HlvConfigPanoramaOutputItem *item)
{
    if (qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
        return DockWidgetOutput::tr("Web");
    if (qobject_cast<HlvConfigPanoramaOutputThumb *>(item))
        return DockWidgetOutput::tr("Transformation");
    if (qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
        return DockWidgetOutput::tr("Animation");
    return QString();
}

// Used for outputs made from defaults and from templates alike. Any element name other than
// "htmlcss" and "thumb" gets the animation text.
QString createText(const QString &element)
{
    if (element == QLatin1String("htmlcss"))
        return DockWidgetOutput::tr("Create Web Output");
    if (element == QLatin1String("thumb"))
        return DockWidgetOutput::tr("Create Transformation Output");
    return DockWidgetOutput::tr("Create Animation Output");
}

using FhOutputDockText::warningTitle;

FhAsker::Button askWarning(const QString &text, FhAsker::Buttons buttons, FhAsker::Button defaultButton)
{
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = warningTitle();
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return FhAsker::ask(request);
}

// Whether any node has an image to build from.
bool hasPanoramaImage(HlvPanoramaProject &project)
{
    // One node with an input file is enough. Empty node pointers are passed over, and a project
    // without nodes gives false, which makes generateCurrentOutput return before it writes
    // anything.
    for (int i = 0; i < project.nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project.nodeAt(i);
        if (node && !node->inputFilenames(false).isEmpty())
            return true;
    }
    return false;
}

// "out/web/index.html" gives "out/web", and a bare "index.html" gives ".". An empty name gives an
// empty folder.
QString dirPart(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QFileInfo(path).path();
}

} // namespace

// ---- construction ----------------------------------------------------------------------

DockWidgetOutput::DockWidgetOutput(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Output"), QStringLiteral(":/images/Toolbar_Output.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetOutput"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_generation = new FhOutputGeneration(this);
    connect(m_generation, &FhOutputGeneration::refused, this, &DockWidgetOutput::showRefusals);
    connect(m_generation, &FhOutputGeneration::aboutToWrite, this, [this](HlvConfigPanoramaOutputItem *item) {
        // Street View share links go into the project before a web build.
        if (kindOf(item) == 1)
            emit signalBeforeCreateHtmlOutput();
    });
    const FhApplicationServices *services = FhApplicationServices::instance();
    // Without application services the large icon sizes are used.
    const bool smallIcons = services && services->useSmallIcons();
    const QSize listIcons = smallIcons ? QSize(20, 20) : QSize(28, 28);
    const QSize menuIcons = smallIcons ? QSize(16, 16) : QSize(22, 22);
    const QSize actionIcons = smallIcons ? QSize(24, 24) : QSize(32, 32);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setMinimumWidth(350);
    m_scrollArea->setWidgetResizable(true);
    m_content = new QWidget(m_scrollArea);
    m_mainLayout = new QVBoxLayout(m_content);
    m_scrollArea->setWidget(m_content);
    setWidget(m_scrollArea);

    // The build steps come before the wiring. wireLiveUpdate needs the button, the opener and the
    // progress panel, and wireProject ends up in projectChanged, which uses the list, the folder
    // field, the skin chooser and the opener.
    buildListRow(listIcons, menuIcons);

    auto *grid = new QGridLayout;
    buildFolderRows(grid, smallIcons);
    buildActionRows(grid, smallIcons, actionIcons);
    m_mainLayout->addLayout(grid);
    m_mainLayout->addStretch();
    m_progress = new FhProgressWidget(this, true);
    m_progress->hide();
    m_mainLayout->addWidget(m_progress);
    wireLiveUpdate();
    wireProject();
}

// The output list with its add, delete and template buttons and menus, above a separator.
void DockWidgetOutput::buildListRow(QSize listIcons, QSize menuIcons)
{
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_outputList = new QComboBox(m_content);
    m_outputList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_outputList->setMaximumWidth(250);
    m_outputList->setIconSize(listIcons);
    m_outputList->hide();
    connect(m_outputList, &QComboBox::currentIndexChanged, this, &DockWidgetOutput::outputSelected);
    auto flatButton = [this, menuIcons](const QString &icon, const QString &tip) {
        auto *button = new QPushButton(m_content);
        button->setFlat(true);
        button->setIcon(QIcon(icon));
        button->setIconSize(menuIcons);
        button->setToolTip(tip);
        button->setDefault(false);
        button->setAutoDefault(false);
        return button;
    };
    m_addButton = flatButton(QStringLiteral(":/images/actions/add.png"), tr("Add Output"));
    m_addMenu = new QMenu(m_addButton);
    m_webAction = m_addMenu->addAction(tr("Web"));
    m_transformationAction = m_addMenu->addAction(tr("Transformation"));
    m_animationAction = m_addMenu->addAction(tr("Animation"));
    m_addMenu->addSeparator();
    m_fromTemplateMenu = m_addMenu->addMenu(tr("from Template"));
    // The three actions share one slot. addOutput passes the sender on, and createOutput compares
    // it with the stored action pointers to choose the element name, so a new kind needs a case
    // there as well.
    for (QAction *action : {m_webAction, m_transformationAction, m_animationAction})
        connect(action, &QAction::triggered, this, &DockWidgetOutput::addOutput);
    m_addButton->setMenu(m_addMenu);

    m_deleteButton = flatButton(QStringLiteral(":/images/actions/remove.png"), tr("Delete Output"));
    m_deleteMenu = new QMenu(m_deleteButton);
    m_deleteOutputAction = m_deleteMenu->addAction(tr("Delete Current Output"));
    m_deleteMenu->addSeparator();
    m_deleteTemplateMenu = m_deleteMenu->addMenu(tr("Delete Template"));
    connect(m_deleteOutputAction, &QAction::triggered, this, &DockWidgetOutput::deleteOutput);
    m_deleteButton->setMenu(m_deleteMenu);

    m_templateButton = flatButton(QStringLiteral(":/images/actions/template.png"),
                                  tr("Save current output settings as a template"));
    m_templateMenu = new QMenu(m_templateButton);
    m_saveTemplateAction = m_templateMenu->addAction(tr("Save as New Template"));
    m_templateMenu->addSeparator();
    m_replaceTemplateMenu = m_templateMenu->addMenu(tr("Replace Template"));
    connect(m_saveTemplateAction, &QAction::triggered, this, &DockWidgetOutput::saveOutputAsTemplate);
    m_templateButton->setMenu(m_templateMenu);
    // Gets the address of m_activeOutput instead of its value, so it can see the current selection
    // without being told of a change. The erase button, the skin chooser and the opener are given
    // the same address.
    m_templates = new FhOutputTemplateMenus(m_fromTemplateMenu, m_replaceTemplateMenu, m_deleteTemplateMenu,
                                            &m_activeOutput, this);
    connect(m_templates, &FhOutputTemplateMenus::templateChosen, this, &DockWidgetOutput::addOutputFromTemplate);

    top->addWidget(m_outputList);
    top->addWidget(m_addButton);
    top->addWidget(m_deleteButton);
    top->addWidget(m_templateButton);
    top->addStretch();
    m_mainLayout->addLayout(top);
    m_mainLayout->addSpacing(5);
    m_separator = new QFrame(m_content);
    m_separator->setFrameStyle(QFrame::HLine);
    m_separator->setFixedHeight(15);
    m_mainLayout->addWidget(m_separator);
    m_mainLayout->addSpacing(15);
}

// The first-output hint, the output folder with its erase button, and the skin chooser.
void DockWidgetOutput::buildFolderRows(QGridLayout *grid, bool smallIcons)
{
    // Fills grid rows 0 to 5, and buildActionRows goes on with 6 to 9. A row added here moves the
    // numbers there too.
    const HlvPanoramaProjectSPtr project = this->project();
    m_firstOutputHint = new QLabel(tr("Click + to add the first output!"), m_content);
    m_firstOutputHint->setWordWrap(true);
    QFont hintFont = m_firstOutputHint->font();
    hintFont.setPointSize(13);
    hintFont.setWeight(QFont::Bold);
    m_firstOutputHint->setFont(hintFont);
    grid->addWidget(m_firstOutputHint, 0, 0, 1, 2);

    m_outputFolderLabel = new QLabel(tr("Output Folder:"), m_content);
    m_outputFolder = new FhFileLabelEdit(QString(), m_content);
    m_outputFolder->directoryMode = true;
    m_outputFolder->dialogCaption = tr("Output Folder");
    m_outputFolder->clearAllowed = false;
    m_outputFolder->existingFileOnly = false;
    // The open button belongs to the folder field but is laid out on its own in this row. Hiding
    // the field does not hide it, so updateOutput shows and hides it separately.
    if (m_outputFolder->openButton) {
        m_outputFolder->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
        m_outputFolder->openButton->setText(QString());
    }
    connect(m_outputFolder, &FhFileLabelEdit::editingFinished, this, &DockWidgetOutput::outputFolderChanged);
    m_eraseButton = new FhOutputEraseButton(this->controller(), &m_activeOutput, m_content);
    if (m_outputFolder->openButton)
        m_eraseButton->setFixedHeight(m_outputFolder->openButton->sizeHint().height());
    connect(m_eraseButton, &FhOutputEraseButton::folderChanged, this, &DockWidgetOutput::updateOutput);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_outputFolder, 1);
    if (m_outputFolder->openButton)
        folderRow->addWidget(m_outputFolder->openButton);
    folderRow->addWidget(m_eraseButton);
    folderRow->addStretch();
    grid->addWidget(m_outputFolderLabel, 1, 0);
    grid->addLayout(folderRow, 1, 1);

    m_skinLabel = new QLabel(tr("Skin:"), m_content);
    // The chooser gets the addresses of the three configuration members. updateOutput loads them
    // from the selected output, and outputEdited compares them with that output to find out
    // whether something was changed.
    m_skinWidget = new FhOutputSkinWidget(project, &m_skinConfiguration, &m_skinTablesConfiguration,
                                          &m_skinColorsConfiguration, &m_activeOutput, false);
    connect(m_skinWidget, &FhOutputSkinWidget::outputSkinEdited, this, &DockWidgetOutput::outputEdited);
    connect(m_skinWidget, &FhOutputSkinWidget::signalGenerateOutput, this,
            &DockWidgetOutput::generateCurrentOutputDef);
    connect(m_skinWidget, &FhOutputSkinWidget::signalAutoGenerateOutput, this,
            &DockWidgetOutput::autoGenerateOutput);
    grid->addWidget(m_skinLabel, 2, 0);
    if (m_skinWidget->selectorWidget)
        grid->addWidget(m_skinWidget->selectorWidget, 2, 1);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0);
    if (m_skinWidget->buttonsWidget)
        grid->addWidget(m_skinWidget->buttonsWidget, 4, 1);
    const int gap = smallIcons ? 5 : 20;
    grid->addItem(new QSpacerItem(gap, gap, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0);
}

// Generate, open, package, upload, the cloud mark, the size line and the live update button.
void DockWidgetOutput::buildActionRows(QGridLayout *grid, bool smallIcons, QSize actionIcons)
{
    m_outputLabel = new QLabel(tr("Output:"), m_content);
    grid->addWidget(m_outputLabel, 6, 0, Qt::AlignTop);
    auto *actionRow = new QHBoxLayout;
    auto actionButton = [this, actionIcons](const QString &icon, const QString &tip) {
        auto *button = new QPushButton(m_content);
        button->setIcon(QIcon(icon));
        button->setToolTip(tip);
        button->setIconSize(actionIcons);
        return button;
    };
    m_generateButton = actionButton(QStringLiteral(":/images/actions/gears.png"),
                                    tr("Generate Output (Ctrl+Alt+G).\nAlt-click to generate all outputs."));
    m_openButton = actionButton(QStringLiteral(":/images/actions/display.png"), tr("Open Output"));
    m_openButton->setMinimumWidth(m_openButton->minimumHeight());
    m_packageButton = actionButton(QStringLiteral(":/images/output_fhpkg.png"), tr("Generate Fernhollow Package"));
    m_uploadButton = actionButton(QStringLiteral(":/images/cloud_upload.png"), tr("Upload to Cloud"));
    connect(m_generateButton, &QPushButton::clicked, this, &DockWidgetOutput::generateOutput);
    // The overload without arguments is picked on purpose: openOutput(bool) would take the
    // button's checked state as its liveUpdate argument.
    connect(m_openButton, &QPushButton::clicked, this, qOverload<>(&DockWidgetOutput::openOutput));
    m_opener = new FhOutputOpener(this->controller(), m_openButton, &m_activeOutput, this);
    connect(m_packageButton, &QPushButton::clicked, this, &DockWidgetOutput::generateFhpkg);
    connect(m_uploadButton, &QPushButton::clicked, this, &DockWidgetOutput::publish);
    m_cloudStatus = new FhOutputCloudStatus(this->controller(), m_content);
    for (QWidget *w : {static_cast<QWidget *>(m_generateButton), static_cast<QWidget *>(m_openButton),
                       static_cast<QWidget *>(m_packageButton), static_cast<QWidget *>(m_uploadButton),
                       static_cast<QWidget *>(m_cloudStatus)})
        actionRow->addWidget(w);
    actionRow->addStretch();
    auto *actionHolder = new QWidget(m_content);
    actionHolder->setLayout(actionRow);
    actionHolder->setMinimumHeight(smallIcons ? 30 : 60);
    grid->addWidget(actionHolder, 6, 1, Qt::AlignTop);
    m_outputSize = new QLabel(QString(), m_content);
    grid->addWidget(m_outputSize, 7, 1);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 8, 0);
    m_liveUpdateLabel = new QLabel(tr("Live Update:"), m_content);
    grid->addWidget(m_liveUpdateLabel, 9, 0, Qt::AlignTop);
    auto *liveButton = new QPushButton(m_content);
    liveButton->setCheckable(true);
    liveButton->setIcon(QIcon(QStringLiteral(":/images/liveupdate_off.png")));
    liveButton->setToolTip(tr("Toggle Live Update"));
    liveButton->setIconSize(actionIcons);
    m_liveUpdateButton = liveButton;
    auto *liveRow = new QHBoxLayout;
    liveRow->addWidget(liveButton);
    liveRow->addStretch();
    grid->addLayout(liveRow, 9, 1);
}

void DockWidgetOutput::wireLiveUpdate()
{
    // Gets the address of m_progress, because closeEvent sets that pointer to null later. The two
    // callbacks are assigned before the button's signal is connected, so they are in place for the
    // first toggle.
    m_liveUpdate = new FhOutputLiveUpdate(m_liveUpdateButton, m_opener, &m_progress, this);
    m_liveUpdate->ready = [this] { return m_activeOutput && this->project(); };
    m_liveUpdate->build = [this] { return runLiveUpdate(); };
    connect(m_liveUpdateButton, &QPushButton::toggled, this, &DockWidgetOutput::toggleAutoGenerate);
    // The toggled signal is already connected, so a stored "on" runs through toggleAutoGenerate
    // just like a click. No output is selected yet at this point, so the ready callback answers
    // false until one is.
    m_liveUpdateButton->setChecked(FhSettings::value(FhSettingKeys::output::liveupdate));
}

// The skin folder watch, the template menus, the project's signals and the focus filter.
void DockWidgetOutput::wireProject()
{
    const HlvPanoramaProjectSPtr project = this->project();
    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetOutput::slotVisibilityChanged);
    m_watcher = new QFileSystemWatcher(this);
    const QString skins = skinDir(false).absolutePath();
    // A QFileSystemWatcher cannot watch a path that does not exist, so a folder is tested before
    // it is added. A change in a watched folder makes the chooser reread its skins.
    if (QFileInfo::exists(skins))
        m_watcher->addPath(skins);
    if (project && !project->basePath(true).isEmpty() && QFileInfo::exists(project->basePath(true)))
        m_watcher->addPath(project->basePath(true));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_skinWidget, &FhOutputSkinWidget::updateSkinsList);

    updateTemplateMenus();
    // The first filling is done by hand, before the project's signals are connected. From then on
    // the same slot answers panoramaProjectInitialized.
    projectChanged();
    if (project) {
        connect(project.data(), &HlvPanoramaProject::afterCurrentNodeChanged, this,
                &DockWidgetOutput::currentNodeChanged);
        connect(project.data(), &HlvPanoramaProject::panoramaProjectInitialized, this,
                &DockWidgetOutput::projectChanged);
        connect(project.data(), &HlvPanoramaProject::basePathChanged, this, &DockWidgetOutput::basePathChanged);
        connect(project.data(), &HlvPanoramaProject::panoramaProjectSaved, this,
                &DockWidgetOutput::panoramaProjectSaved);
        connect(project.data(), &HlvPanoramaProject::fhcloudIdChanged, this,
                &DockWidgetOutput::setFhcloudOnlineStatus);
    }
    setFocusPolicy(Qt::StrongFocus);
    auto *focus = new FocusEventFilter(this);
    connect(focus, &FocusEventFilter::signalFocusIn, this, &DockWidgetOutput::slotFocusIn);
    // The skin chooser's controls count as the dock's own: a press there
    // makes the dock's output the project's active one.
    QList<QObject *> watched{this,
                             m_scrollArea,
                             m_outputList,
                             m_skinWidget->selectorWidget,
                             m_skinWidget->comboBox(),
                             m_skinWidget->comboBox() ? m_skinWidget->comboBox()->lineEdit() : nullptr,
                             m_skinWidget->buttonsWidget,
                             m_skinWidget->editorButton(),
                             m_skinWidget->openButton(),
                             m_skinWidget->configureButton(),
                             m_generateButton,
                             m_openButton,
                             m_packageButton,
                             m_uploadButton};
    // The chooser may lack some of its controls, and the list then holds null entries that are
    // passed over here.
    for (QObject *object : std::as_const(watched))
        if (object)
            object->installEventFilter(focus);
}

DockWidgetOutput::~DockWidgetOutput()
{
    // Deleted in the body, while the members whose addresses it holds (the active output and the
    // three configurations) still exist. They are destroyed only after the body has run.
    delete m_skinWidget;
}

void DockWidgetOutput::registerDock(WebServerProvider provider)
{
    // An empty provider leaves one that was set earlier in place.
    if (provider)
        setWebServerProvider(std::move(provider));
    FhDockFactory::registerDock(QStringLiteral("output"), [](FhDockContext &context) -> FhDockWidget * {
        const QSharedPointer<FhPanoProjectController> controller = context.dockController();
        auto *dock = new DockWidgetOutput(controller, context.dockWindow());
        // This connection is made in the factory, not in the constructor: a dock created in
        // another way does not reload its list when the project reports an edited output.
        if (const HlvPanoramaProjectSPtr project = controller ? controller->project() : nullptr)
            connect(project.data(), &HlvPanoramaProject::activeOutputEdited, dock, &DockWidgetOutput::undoRedo);
        // Street View share links go into the project before a web build writes them out.
        FhDockContext *window = &context;
        // The window is the context object of the connection, so the lambda with its plain pointer
        // is not called any more once the window is destroyed.
        connect(dock, &DockWidgetOutput::signalBeforeCreateHtmlOutput, context.dockWindow(),
                [window] { window->transferStreetviewShareLinks(); });
        return dock;
    });
}

void DockWidgetOutput::setPublishStarter(PublishStarter starter) { publishStarter() = std::move(starter); }

void DockWidgetOutput::setWebServerProvider(WebServerProvider provider)
{
    FhOutputOpener::setWebServerProvider(std::move(provider));
}

QLabel *DockWidgetOutput::cloudStatusLabel() const { return m_cloudStatus; }

QToolButton *DockWidgetOutput::eraseButton() const { return m_eraseButton; }

QMenu *DockWidgetOutput::statusMenu() const { return m_cloudStatus->statusMenu(); }

void DockWidgetOutput::setEditorSkinSource(EditorSkinSource source) { editorSkinSource() = std::move(source); }

void DockWidgetOutput::setCloudApiProvider(CloudApiProvider provider)
{
    FhOutputCloudStatus::setCloudApiProvider(std::move(provider));
}

// ---- the list and the selection ---------------------------------------------------------

QList<HlvConfigPanoramaOutputItem *> DockWidgetOutput::outputItems() const
{
    const HlvPanoramaProjectSPtr project = this->project();
    // The list comes from the master node's configuration, whichever node is current. A missing
    // link in the chain gives an empty list, so callers can index or search the result after
    // testing its size alone.
    if (!project || !project->masterNode() || !project->masterNode()->config() ||
        !project->masterNode()->config()->output())
        return {};
    return project->masterNode()->config()->output()->items();
}

// Keeps the dock's pointer and the project's in step, so edits should switch outputs through here.
// Without a project neither is changed. activatePanel is handed on to the project: edits and new
// outputs pass true, a reload after undo passes false.
void DockWidgetOutput::setActiveOutput(HlvConfigPanoramaOutputItem *item, bool activatePanel)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    m_activeOutput = item;
    project->setActiveOutput(item, activatePanel);
}

void DockWidgetOutput::updateOutputList()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !project->masterNode())
        return;
    // Clearing and refilling would otherwise call outputSelected for a half-filled list. Since no
    // signal gets out, the caller has to choose the entry and refresh the controls itself, as
    // undoRedo and projectChanged do.
    const QSignalBlocker blocker(m_outputList);
    m_outputList->clear();
    const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
    for (int i = 0; i < items.size(); ++i) {
        HlvConfigPanoramaOutputItem *item = items.at(i);
        QString icon;
        switch (kindOf(item)) {
        case 1: icon = QStringLiteral(":/images/output_html5.png"); break;
        case 2: icon = QStringLiteral(":/images/output_transformation.png"); break;
        case 3: icon = QStringLiteral(":/images/output_animation.png"); break;
        default: break;
        }
        QString folder = dirPart(item->filename());
        // Only an absolute name is turned into a project-relative folder, and only when the
        // project has a base path. Otherwise the folder is listed as stored.
        if (QFileInfo(item->filename()).isAbsolute() && !project->basePath(true).isEmpty())
            folder = project->relativeFilename(folder);
        // The entry carries its position in outputItems, not a pointer. Edits and undo replace the
        // item objects, and a position can be looked up again and checked against the current
        // size.
        m_outputList->addItem(icon.isEmpty() ? QIcon() : QIcon(icon), QDir::toNativeSeparators(folder), i);
    }
    m_outputList->setVisible(m_outputList->count() > 0);
}

void DockWidgetOutput::outputSelected()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    if (m_outputList->count() == 0) {
        m_activeOutput = nullptr;
    } else {
        // An entry without data counts as position 0. A position outside the current items selects
        // nothing, so a list that is out of date cannot lead to a read past the end.
        const int position = m_outputList->currentData().isValid() ? m_outputList->currentData().toInt() : 0;
        const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
        m_activeOutput = position >= 0 && position < items.size() ? items.at(position) : nullptr;
    }
    project->setActiveOutput(m_activeOutput, false);
    m_outputSize->hide();
    updateOutputSize();
    updateOutput();
}

void DockWidgetOutput::updateOutput()
{
    // Works from m_activeOutput and m_shownOutput, the output the controls displayed before.
    // Comparing the two lets it leave the kind-dependent widgets and the skin data alone when they
    // still fit.
    HlvConfigPanoramaOutputItem *item = m_activeOutput;
    if (!item) {
        for (QWidget *w : {static_cast<QWidget *>(m_deleteButton), static_cast<QWidget *>(m_templateButton),
                           static_cast<QWidget *>(m_separator), static_cast<QWidget *>(m_outputFolderLabel),
                           static_cast<QWidget *>(m_outputFolder), static_cast<QWidget *>(m_eraseButton),
                           static_cast<QWidget *>(m_generateButton), static_cast<QWidget *>(m_openButton),
                           static_cast<QWidget *>(m_packageButton), static_cast<QWidget *>(m_uploadButton),
                           static_cast<QWidget *>(m_skinLabel), static_cast<QWidget *>(m_outputLabel),
                           static_cast<QWidget *>(m_liveUpdateLabel), static_cast<QWidget *>(m_cloudStatus)})
            w->hide();
        if (m_outputFolder->openButton)
            m_outputFolder->openButton->hide();
        if (m_skinWidget->selectorWidget)
            m_skinWidget->selectorWidget->hide();
        if (m_skinWidget->buttonsWidget)
            m_skinWidget->buttonsWidget->hide();
        if (m_liveUpdateButton)
            m_liveUpdateButton->hide();
        m_firstOutputHint->show();
        m_outputSize->setText(QString());
        // Forgetting the shown output makes the next one count as a change of kind, which brings
        // back the label and the open button that were hidden above.
        m_shownOutput = nullptr;
        return;
    }
    for (QWidget *w : {static_cast<QWidget *>(m_deleteButton), static_cast<QWidget *>(m_templateButton),
                       static_cast<QWidget *>(m_separator), static_cast<QWidget *>(m_outputFolderLabel),
                       static_cast<QWidget *>(m_outputFolder), static_cast<QWidget *>(m_eraseButton),
                       static_cast<QWidget *>(m_generateButton)})
        w->show();
    if (m_outputFolder->openButton)
        m_outputFolder->openButton->show();
    m_firstOutputHint->hide();
    m_liveUpdateLabel->hide();
    if (m_liveUpdateButton)
        m_liveUpdateButton->hide();

    HlvConfigPanoramaOutputItem *shownBefore = m_shownOutput;
    const bool web = kindOf(item) == 1;
    // True when nothing was shown before or when a known kind replaces a different one. Going from
    // one web output to another leaves the widgets as they are, while going from web to animation
    // hides the skin, package and upload controls. An item of kind 0 does not count as a change
    // after another output.
    const bool kindChanged = !shownBefore || (kindOf(item) != 0 && kindOf(item) != kindOf(shownBefore));
    const bool wasWeb = shownBefore && kindOf(shownBefore) == 1;
    const QString skinBefore = wasWeb ? static_cast<HlvConfigPanoramaOutputHtmlCss *>(shownBefore)->skinFile()
                                      : QString();
    m_shownOutput = item;
    if (kindChanged) {
        for (QWidget *w : {static_cast<QWidget *>(m_skinLabel), static_cast<QWidget *>(m_packageButton),
                           static_cast<QWidget *>(m_uploadButton), m_skinWidget->selectorWidget,
                           m_skinWidget->buttonsWidget})
            if (w)
                w->setVisible(web);
        m_outputLabel->show();
        m_openButton->show();
    }
    // The setters below can trigger the same signals as the user's input. outputEdited and
    // outputFolderChanged return while this flag is set, so filling the controls does not create
    // an undo step.
    m_updating = true;
    setOpenOutputButtonState();
    setFhcloudOnlineStatus();
    if (web) {
        auto *html = static_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        m_outputFolder->setFile(dirPart(html->filename()));
        m_skinWidget->setSkinFile(html->skinFile());
        // The skin's own data is reread only when the skin file differs from the one shown before
        // or the last output was no web output.
        if (!wasWeb || skinBefore != html->skinFile())
            m_skinWidget->outputSkinsChanged();
        m_skinConfiguration = html->skinConfiguration();
        m_skinTablesConfiguration = html->skinTablesConfiguration();
        m_skinColorsConfiguration = html->skinColorsConfiguration();
        m_liveUpdateLabel->show();
        if (m_liveUpdateButton)
            m_liveUpdateButton->show();
    } else if (kindOf(item) == 3) {
        const QString name = QDir::fromNativeSeparators(item->filename());
        // Only the folder part decides. "clips/$n/a.mp4" has a "$" there, so "clips/$n" is shown
        // unexpanded and can be edited without losing it. "clips/a_$n.mp4" has none in "clips", so
        // the whole name is expanded and the folder of the result is shown. A name without a slash
        // gives an empty folder part and is expanded too.
        const QString before = name.left(qMax(0, name.lastIndexOf(QLatin1Char('/'))));
        if (!before.contains(QLatin1Char('$')))
            m_outputFolder->setFile(dirPart(expandFilename(item->filename())));
        else
            m_outputFolder->setFile(before);
    } else {
        m_outputFolder->setFile(dirPart(item->filename()));
    }
    m_updating = false;
}

QString DockWidgetOutput::expandFilename(const QString &path)
{
    const HlvPanoramaProjectSPtr project = this->project();
    return project ? FhNewOutput::expandFilename(*project, path) : path;
}

QMap<QString, QPointer<FhSkinEditorWindow>> DockWidgetOutput::skinEditorWindows() const
{
    return m_skinWidget->skinEditors;
}

QList<FhSkinEditorWindow *> DockWidgetOutput::projectSkinEditors() const
{
    QList<FhSkinEditorWindow *> editors;
    // The map holds guarded pointers, which turn null when an editor window is destroyed. Such
    // entries stay in the map and are left out here.
    for (const QPointer<FhSkinEditorWindow> &editor : m_skinWidget->skinEditors)
        if (editor)
            editors << editor.data();
    return editors;
}

FhSkinEditorWindow *DockWidgetOutput::openRecoveredSkinEditor(const FhRecoveryEntry &entry)
{
    return m_skinWidget ? m_skinWidget->openRecoveredSkinEditor(entry) : nullptr;
}

void DockWidgetOutput::projectChanged()
{
    // generateCurrentOutput sets this flag around saveAs. Without the return, a project signal
    // raised by the save would clear m_activeOutput and select another entry in the middle of the
    // build.
    if (m_savingProject)
        return;
    m_updating = true;
    m_activeOutput = nullptr;
    // Cleared together with m_activeOutput, so that updateOutput does not compare the new
    // project's output with one of the old project.
    m_shownOutput = nullptr;
    updateOutputList();
    m_skinWidget->updateSkinsList();
    currentNodeChanged();
    basePathChanged();
    // updateOutputList blocks the list's signals, so the selection has to be taken over by this
    // direct call.
    outputSelected();
    m_opener->clearServedPrefix();
    m_updating = false;
}

void DockWidgetOutput::basePathChanged()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    // projectChanged calls this with the flag already set. Restoring the old value, not plain
    // false, keeps the flag set for the rest of that method.
    const bool wasUpdating = m_updating;
    m_updating = true;
    // The folder field's base path doubles as the record of which folder was watched last. It has
    // to be read before it is overwritten, or the old folder would stay in the watcher.
    const QString previous = m_outputFolder->basePath;
    const QString next = project->basePath(true);
    m_outputFolder->basePath = next;
    if (!previous.isEmpty())
        m_watcher->removePath(previous);
    if (!next.isEmpty() && QFileInfo::exists(next))
        m_watcher->addPath(next);
    m_updating = wasUpdating;
}

void DockWidgetOutput::currentNodeChanged()
{
    const HlvPanoramaProjectSPtr project = this->project();
    // The active output is dropped only when the project has no current node. Moving between nodes
    // leaves it alone, because the outputs come from the master node.
    if (project && !project->currentNode())
        m_activeOutput = nullptr;
}

void DockWidgetOutput::outputSkinsChanged() { m_skinWidget->outputSkinsChanged(); }

void DockWidgetOutput::slotVisibilityChanged()
{
    // Becoming visible does a full reload. This also gives the project an active output again
    // after closeEvent has taken it away.
    if (isVisible())
        undoRedo();
}

void DockWidgetOutput::undoRedo()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    // The selection is kept by position because an undone or redone command can leave other item
    // objects in the list. If position 2 was selected and the list shrinks to two entries, 2 is
    // out of range and entry 0 is chosen.
    const int index = m_outputList->currentIndex();
    updateOutputList();
    {
        // Blocked so that outputSelected does not run as well. The active output is set and the
        // controls are refreshed once, below.
        const QSignalBlocker blocker(m_outputList);
        m_outputList->setCurrentIndex(index >= 0 && index < m_outputList->count() ? index : 0);
    }
    const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
    if (project->masterNode() && m_outputList->count() > 0) {
        const int position = m_outputList->currentData().toInt();
        setActiveOutput(position >= 0 && position < items.size() ? items.at(position) : nullptr, false);
    } else {
        setActiveOutput(nullptr, false);
    }
    updateOutput();
}

void DockWidgetOutput::openSkinEditor()
{
    if (kindOf(m_activeOutput) == 1)
        m_skinWidget->openSkinEditor();
}

void DockWidgetOutput::closeEvent(QCloseEvent *event)
{
    // The live update helper holds the address of this pointer, so it sees the null as well, and
    // runLiveUpdate then builds without a panel. Only the project's active output is cleared here,
    // while m_activeOutput keeps its value.
    m_progress = nullptr;
    if (const HlvPanoramaProjectSPtr project = this->project())
        project->setActiveOutput(nullptr, false);
    FhPanoDockWidget::closeEvent(event);
}

// ---- adding, editing and deleting -------------------------------------------------------

void DockWidgetOutput::addOutput() { createOutput(qobject_cast<QAction *>(sender()), QString()); }

void DockWidgetOutput::addOutputFromTemplate(const QString &name) { createOutput(nullptr, name); }

// Exactly one of the two sources is used: a template name, or the menu action when the name is
// empty. Both ways make an element in the project's document, wrap it in an item and pass it to
// slotCreateOutput, and they meet again below to select the new entry. A return before that leaves
// the project as it was.
void DockWidgetOutput::createOutput(QAction *action, const QString &templateName)
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!project || !controller || (!action && templateName.isEmpty())
        || (outputItems().isEmpty() && !project->masterNode()))
        return;
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    if (!master || !master->output())
        return;
    // The new element must belong to the document that holds the existing outputs, so it is
    // created or imported through this one.
    QDomDocument document = master->output()->node().ownerDocument();

    if (!templateName.isEmpty()) {
        QDomDocument templ;
        QString why;
        switch (m_templates->templateStore().read(templateName, templ, &why)) {
        // The store's reason may be empty. Then the general sentence stands alone, otherwise a
        // second line names the template file and the reason.
        case FhOutputTemplateStore::ReadResult::NotOpened:
            FhAsker::warning(warningTitle(), why.isEmpty() ? tr("Error opening template file!")
                                                           : tr("Error opening template file!") + QLatin1Char('\n')
                                                                 + FhInputFile::sentence(m_templates->templateStore().filePath(templateName), why));
            return;
        case FhOutputTemplateStore::ReadResult::NotParsed:
            FhAsker::warning(warningTitle(), tr("Error reading template file!"));
            return;
        case FhOutputTemplateStore::ReadResult::Read:
            break;
        }
        // A node of the template's own document cannot simply be placed in the project's.
        // importNode makes a copy that belongs to the project's document, and true takes all its
        // children along.
        QDomNode node = document.importNode(templ.firstChild(), true);
        const QString name = node.nodeName();
        // These two old kinds are caught by name before createItem, so the user gets a reason.
        // When createItem yields nothing, the method ends without a message.
        if (name == QLatin1String("flash")) {
            FhAsker::warning(warningTitle(), tr("Flash output is no longer supported."));
            return;
        }
        if (name == QLatin1String("qtvr")) {
            FhAsker::warning(warningTitle(), tr("QuicktimeVR output is no longer supported."));
            return;
        }
        HlvConfigPanoramaOutputItem *item = HlvConfigPanoramaOutput::createItem(node);
        if (!item)
            return;
        controller->elementEdits().slotCreateOutput(item, node, createText(name));
        setActiveOutput(item, true);
    } else {
        const QString name = action == m_webAction              ? QStringLiteral("htmlcss")
                             : action == m_transformationAction ? QStringLiteral("thumb")
                                                                : QStringLiteral("animation");
        QDomElement element = document.createElement(name);
        // Named before its command runs: one undo takes the whole creation back.
        FhNewOutputDefaults defaults;
        defaults.htmlEnabled = FhSettings::value(FhSettingKeys::output::htmlenabled);
        defaults.folder = FhSettings::value(FhSettingKeys::general::outputfolder);
        defaults.file = FhSettings::value(FhSettingKeys::general::outputfile);
        // The combo boxes are temporaries, built only to ask for the default value of their
        // setting and destroyed at the end of the line. They are not shown.
        defaults.transformationFormat = FhDefaultValueCombobox(QStringLiteral("transformationformat")).defaultValue();
        defaults.transformationType = FhDefaultValueCombobox(QStringLiteral("transformationtype")).defaultValue();
        HlvConfigPanoramaOutputItem *item = FhNewOutput(project, defaults).make(name, element);
        if (!item)
            return;
        controller->elementEdits().slotCreateOutput(item, element, createText(name));
        setActiveOutput(item, true);
        if (name == QLatin1String("thumb"))
            project->emitOutputCreated(item);
    }
    project->setActiveOutput(m_activeOutput, false);
    updateOutputList();
    // The list was refilled, so the new item is found by its place in outputItems and then by the
    // data of the entry. An item that is not in the list gives -1, which matches no entry, and the
    // selection stays where it is.
    const int position = outputItems().indexOf(m_activeOutput.data());
    const int entry = m_outputList->findData(position);
    if (entry >= 0)
        m_outputList->setCurrentIndex(entry);
    // Needed besides setCurrentIndex, which emits no signal when the index stays the same. The
    // first output of a project is such a case: the refilled list already stands at entry 0, so
    // outputSelected is not called.
    updateOutput();
}

void DockWidgetOutput::deleteOutput()
{
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!controller || !project() || !m_activeOutput)
        return;
    // The deletion is handed to the element edits with its command text. Neither the list nor
    // m_activeOutput is changed in this method.
    controller->elementEdits().slotDeleteOutput(m_activeOutput, tr("Delete %1 Output").arg(kindName(m_activeOutput)));
}

// Does not change the output itself. It compares the controls with the stored values, puts the
// differences into a deep clone and lets slotModifyOutput exchange the two. Web and animation
// outputs are handled here, while a transformation falls through both branches because
// outputFolderChanged deals with its folder.
void DockWidgetOutput::outputEdited()
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (m_updating || !project || !controller || !m_activeOutput)
        return;
    // Taken before setActiveOutput points m_activeOutput at the copy, since slotModifyOutput needs
    // both the old output and the new one.
    HlvConfigPanoramaOutputItem *output = m_activeOutput;
    if (auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(output)) {
        auto *copy = new HlvConfigPanoramaOutputHtmlCss(web->element().cloneNode(true));
        int code = 0;
        const QString chosen = QDir::fromNativeSeparators(m_skinWidget->skinFile());
        // Both sides are brought to forward slashes first. Otherwise "a\b" and "a/b" would count
        // as a changed skin on Windows.
        if (chosen != QDir::fromNativeSeparators(web->skinFile())) {
            copy->setSkinFile(chosen);
            code = OutputSkinFile;
        }
        if (web->skinConfiguration() != m_skinConfiguration ||
            web->skinTablesConfiguration() != m_skinTablesConfiguration ||
            web->skinColorsConfiguration() != m_skinColorsConfiguration) {
            copy->setSkinConfiguration(m_skinConfiguration);
            copy->setSkinTablesConfiguration(m_skinTablesConfiguration);
            copy->setSkinColorsConfiguration(m_skinColorsConfiguration);
            // When the skin file changed as well, this code replaces the one set above. The copy
            // still carries both changes.
            code = OutputSkinConfiguration;
        }
        // No difference was found, so the clone is freed and no empty step is added to the undo
        // history.
        if (code == 0) {
            delete copy;
            return;
        }
        setActiveOutput(copy, true);
        controller->elementEdits().slotModifyOutput(output, copy, code, tr("Modify Web Output"));
    } else if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(output)) {
        const QString expandedOld = project->expandFilename(animation->filename(), true);
        const QString oldFolder = QFileInfo(expandedOld).absolutePath();
        QString chosen = QDir::fromNativeSeparators(m_outputFolder->filePath);
        QString newName;
        if (!chosen.contains(QLatin1Char('$'))) {
            // A folder without "$" is compared in its project-relative form, the form in which a
            // relative entry is typed. If it is the old folder, there is nothing to do.
            if (chosen == QDir::fromNativeSeparators(project->relativeFilename(oldFolder)))
                return;
            newName = project->relativeFilename(
                QDir(QFileInfo(project->expandFilename(chosen, true)).absoluteFilePath())
                    .filePath(QFileInfo(expandedOld).fileName()));
        } else {
            if (!chosen.endsWith(QLatin1Char('/')))
                chosen += QLatin1Char('/');
            // The folder keeps its "$" text, and the file name comes from the unexpanded old name.
            // With "clips/a.mp4" stored and "clips/$n" entered, the slash is added and the new
            // name is "clips/$n/a.mp4".
            newName = chosen + QFileInfo(animation->filename()).fileName();
            if (newName == animation->filename())
                return;
        }
        auto *copy = new HlvConfigPanoramaOutputAnimation(animation->element().cloneNode(true));
        copy->setFilename(newName);
        setActiveOutput(copy, true);
        controller->elementEdits().slotModifyOutput(output, copy, OutputFilename, tr("Modify Animation Output"));
    }
}

// ---- templates ------------------------------------------------------------------------------

void DockWidgetOutput::updateTemplateMenus() { m_templates->updateTemplateMenus(); }

void DockWidgetOutput::saveOutputAsTemplate() { m_templates->saveOutputAsTemplate(); }

// ---- generating --------------------------------------------------------------------------

void DockWidgetOutput::generateOutput()
{
    // The list itself walks through the outputs, because a build works on m_activeOutput. The
    // result of a build is not looked at, so one that fails does not keep the rest from being
    // built.
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        const int remembered = m_outputList->currentIndex();
        for (int i = 0; i < m_outputList->count(); ++i) {
            m_outputList->setCurrentIndex(i);
            // Called directly because setCurrentIndex is silent when the index is already current,
            // as for entry 0 when the list stands there at the start.
            outputSelected();
            generateCurrentOutput(true, QString(), false);
        }
        m_outputList->setCurrentIndex(remembered);
        return;
    }
    generateCurrentOutput(false, QString(), false);
}

void DockWidgetOutput::generateCurrentOutputDef() { generateCurrentOutput(false, QString(), false); }

bool DockWidgetOutput::generateCurrentOutput(bool generateAll, QString fhpkgFile)
{
    return generateCurrentOutput(generateAll, fhpkgFile, false);
}

bool DockWidgetOutput::generateCurrentOutput(bool generateAll)
{
    return generateCurrentOutput(generateAll, QString(), false);
}

bool DockWidgetOutput::generateCurrentOutput() { return generateCurrentOutput(false, QString(), false); }

bool DockWidgetOutput::generateCurrentOutput(bool generateAll, QString fhpkgFile, bool publish)
{
    Q_UNUSED(generateAll)
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!project || !controller || !m_activeOutput)
        return false;
    // The message boxes, the save and the dialogs below let events run, and the output can be
    // deleted meanwhile. The guarded pointer turns null then, which is why it is tested again
    // after those steps.
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    // An output without a file name or a project without an input image ends here silently, before
    // a question is asked or the configuration is written.
    if (output->filename().isEmpty() || !hasPanoramaImage(*project))
        return false;
    // Brings the configuration up to date first, so that the save, the checks and the build below
    // work from the current state.
    project->writeElementsToConfig();
    if (FhSettings::value(FhSettingKeys::output::forceprojectfile) && project->fileName().isEmpty()) {
        FhMessageBox::showOnce(tr("The project must be saved before exporting the first file.\nThe project directory "
                                  "is used as the base for all exported files."),
                               QStringLiteral("projectsaved"));
        // Holds projectChanged off during the save, so the selection survives it. A cancelled save
        // ends the build.
        m_savingProject = true;
        const bool saved = controller->saveAs();
        m_savingProject = false;
        if (!saved || !output)
            return false;
    }
    // Only shows warnings and cannot stop the build. Refusing is the task of the check further
    // down.
    featureCheck();
    if (!output)
        return false;
    // The console's batch export runs the same checks: nothing is written
    // when one refuses.
    m_generation->setProject(project);
    if (!m_generation->check(output))
        return false;
    auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(output.data());
    // An animation never writes its own file name but numbered frames and a
    // video: those are asked about once the frames to render are known.
    if (fhpkgFile.isEmpty() && !animation && !FhOutputBuildReports::confirmOverwrite({expandFilename(output->filename())}))
        return false;
    // Run as part of all outputs, an animation is not asked about its frames, so its files can be
    // listed and confirmed before the build begins.
    if (animation && generateAll && !FhOutputBuildReports::confirmOverwrite(m_generation->filesToWrite(animation, {})))
        return false;
    int result = 1;
    if (animation && !generateAll) {
        // A single animation output asks which frames or clips to render;
        // a generate-all run renders the whole sequence.
        result = FhOutputAnimationRun::run(*m_generation, animation, project, m_outputFolder->filePath, window());
    } else {
        FhProgressDialog dialog(window());
        dialog.setModal(true);
        // Collected, not a box per failed file behind the progress window.
        dialog.setCollectErrors(true);
        FhProgressSPtr progress = dialog.progress();
        dialog.show();
        // The build reports nothing itself: what it and the writers
        // collected is shown here, in one box.
        result = m_generation->generate(output, progress, fhpkgFile);
        FhOutputBuildReports::reportRun(dialog, *m_generation, result);
    }
    // Stricter than the result alone: a run that returns 0 but collected errors counts as
    // incomplete. publish then uploads nothing and a package is not shown in its folder, whereas
    // opening the output after a build asks only for result 0.
    const bool complete = result == 0 && m_generation->errors().isEmpty();
    if (!fhpkgFile.isEmpty()) {
        if (complete)
            showInExplorer(fhpkgFile);
    } else if (result == 0 && !publish && FhSettings::value(FhSettingKeys::export_::openaftercreate)) {
        openOutput(false);
    }
    updateOutput();
    updateOutputSize();
    return complete;
}

void DockWidgetOutput::showRefusals(HlvConfigPanoramaOutputItem *item, const QStringList &refusals)
{
    Q_UNUSED(item)
    FhOutputBuildReports::showRefusals(refusals);
}

void DockWidgetOutput::featureCheck()
{
    const HlvPanoramaProjectSPtr project = this->project();
    // Warnings exist for web outputs only. For another kind or an empty selection the cast gives
    // null and nothing is shown.
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_activeOutput.data());
    if (!project || !html)
        return;
    m_generation->setProject(project);
    FhOutputBuildReports::showWebBuildWarnings(m_generation->webBuildWarnings(html));
}

QString DockWidgetOutput::getSaveFilename(QString extension)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return QString();
    // The starting point is the project file, then the input folder, then the user's documents
    // folder, whichever is first not empty.
    QString path = project->fileName();
    if (path.isEmpty())
        path = project->inputFolder(true);
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString base = QFileInfo(project->fileName()).completeBaseName();
    const QFileInfo info(path);
    // The path can be the project file or one of the fallback folders, so a folder is taken as it
    // is and a file gives its parent. completeBaseName removes only the last suffix:
    // "/p/my.tour.abc" with ".fhpkg" gives "/p/my.tour.fhpkg".
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDir(folder).filePath(base + extension);
}

void DockWidgetOutput::generateFhpkg()
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Save Fernhollow Package File");
    request.startPath = getSaveFilename(QStringLiteral(".fhpkg"));
    request.filter = tr("Fernhollow Package (*.fhpkg)");
    request.nativeDialog = nativeFileDialogs();
    const QString file = askFileName(request);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // The package name changes the course of the build: its overwrite question is skipped, and a
    // complete package is shown in its folder afterwards instead of the output being opened.
    generateCurrentOutput(false, file, false);
}

void DockWidgetOutput::publish()
{
    if (kindOf(m_activeOutput) != 1)
        return;
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    // The upload starts only after a complete build. The true argument keeps the finished page
    // from being opened, and the guarded pointer is tested because the build lets events run in
    // which the output may be deleted.
    if (!generateCurrentOutput(false, QString(), true) || !output)
        return;
    if (publishStarter())
        publishStarter()(controller(), this, output);
}

// ---- opening ------------------------------------------------------------------------------

void DockWidgetOutput::setOpenOutputButtonState()
{
    if (project())
        m_opener->setOpenOutputButtonState();
}

void DockWidgetOutput::openOutput() { openOutput(false); }

void DockWidgetOutput::openOutput(bool liveUpdate) { m_opener->openOutput(liveUpdate); }

bool DockWidgetOutput::isLivePageOpen() { return m_opener->isLivePageOpen(); }

QString DockWidgetOutput::servedPrefix() const { return m_opener->servedPrefix(); }

QString DockWidgetOutput::lastOpenedPage() const { return m_opener->lastOpenedPage(); }

QMenu *DockWidgetOutput::openMenu() const { return m_opener->openMenu(); }

// Saving asks for a live update in the same way as the skin chooser's automatic signal does.
void DockWidgetOutput::panoramaProjectSaved() { autoGenerateOutput(); }

// ---- output folder and size -----------------------------------------------------------------

void DockWidgetOutput::outputFolderChanged()
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    // The m_updating test keeps updateOutput, which writes into this field, from being taken for a
    // choice by the user.
    if (!project || !controller || !m_activeOutput || m_updating)
        return;
    const QString chosen = QDir::fromNativeSeparators(m_outputFolder->filePath);
    const bool placeholders = chosen.contains(QLatin1Char('$'));
    const QString expanded = QFileInfo(project->expandFilename(chosen, true)).absoluteFilePath();
    // The question is left out for a folder with "$" in it and for one that is missing or empty.
    // Its preselected answer is No.
    if (!placeholders && QDir(expanded).exists() &&
        !QDir(expanded).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        if (askWarning(tr("The output folder you selected is not empty!\nUse it anyway?"),
                       FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No) == FhAsker::No) {
            // Answering No puts the output's present folder back into the field. The flag is set
            // meanwhile, so that this does not count as another edit.
            m_updating = true;
            const QString current = QFileInfo(expandFilename(m_activeOutput->filename())).absolutePath();
            m_outputFolder->setFile(project->basePath(true).isEmpty() ? current : project->relativeFilename(current));
            m_updating = false;
            return;
        }
    }
    const QString current = QFileInfo(project->absoluteFilename(project->relativeFilename(m_activeOutput->filename()), true)).absolutePath();
    // The folder resolves to the one already in use, so no undo step is made.
    if (current == expanded)
        return;
    // An animation has its own rules for "$" in the folder, and outputEdited applies them. This
    // has to return before the macro is opened below.
    if (kindOf(m_activeOutput) == 3) {
        outputEdited();
        return;
    }
    const bool web = kindOf(m_activeOutput) == 1;
    const QString text = web ? tr("Modify Web Output") : tr("Modify Transformation Output");
    // From here on no path leaves the method before slotEndUndoMacro. A return added in between
    // would leave the macro open and draw later commands into it.
    controller->slotBeginUndoMacro(text);
    QString folderText = placeholders ? chosen : project->relativeFilename(expanded);
    // The folder needs a closing slash before the file name is appended: "web" becomes "web/". The
    // project's own folder "." becomes "./" and is then cleared, so the stored name is
    // "index.html" and not "./index.html". An empty folder gets no slash, since "/" would point to
    // the root of the file system.
    if (!folderText.endsWith(QLatin1Char('/')) && !folderText.isEmpty())
        folderText += QLatin1Char('/');
    if (folderText == QLatin1String("./"))
        folderText.clear();
    // Kept as a plain pointer because setActiveOutput below redirects m_activeOutput to the copy,
    // and the command needs the old output too.
    HlvConfigPanoramaOutputItem *output = m_activeOutput;
    HlvConfigPanoramaOutputItem *copy = HlvConfigPanoramaOutput::createItem(output->element().cloneNode(true));
    copy->setFilename(folderText + QFileInfo(output->filename()).fileName());
    // A page whose name is derived moves with the configuration's name.
    if (web && copy->html() && output->html() && output->html()->isFilenameStored())
        copy->html()->setFilename(folderText + QFileInfo(output->html()->filename()).fileName());
    setActiveOutput(copy, true);
    controller->elementEdits().slotModifyOutput(output, copy, OutputFilename, text);
    controller->slotEndUndoMacro();
}

void DockWidgetOutput::eraseOutputFolder() { eraseOutputFolder(false); }

void DockWidgetOutput::eraseOutputFolderKeepTiles() { eraseOutputFolder(true); }

void DockWidgetOutput::eraseOutputFolder(bool keepTiles) { m_eraseButton->eraseOutputFolder(keepTiles); }

void DockWidgetOutput::updateOutputSize()
{
    if (!m_activeOutput) {
        m_outputSize->hide();
        return;
    }
    const QFileInfo info(expandFilename(m_activeOutput->filename()));
    if (!info.exists())
        return;
    m_outputSize->setText(tr("Output Size: %1").arg(FhOutputRules::formatOutputSize(info.size())));
}

void DockWidgetOutput::setFhcloudOnlineStatus()
{
    // The cloud mark is asked for only when a web output is selected, because kindOf gives 1 for
    // those alone.
    if (project())
        m_cloudStatus->showFor(kindOf(m_activeOutput) == 1);
}

void DockWidgetOutput::showStatusContextMenu(QPoint pos) { m_cloudStatus->showContextMenu(pos); }

// ---- live update ---------------------------------------------------------------------------

void DockWidgetOutput::toggleAutoGenerate(bool liveUpdate) { m_liveUpdate->toggleAutoGenerate(liveUpdate); }

void DockWidgetOutput::autoGenerateOutput() { m_liveUpdate->autoGenerateOutput(); }

// Makes the output chosen in this dock the project's active one again after the focus was
// elsewhere. It looks the item up as outputSelected does but passes true to activate the panel,
// and it leaves the controls as they are.
void DockWidgetOutput::slotFocusIn()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    if (m_outputList->count() == 0) {
        m_activeOutput = nullptr;
    } else {
        const int position = m_outputList->currentData().toInt();
        const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
        m_activeOutput = position >= 0 && position < items.size() ? items.at(position) : nullptr;
    }
    project->setActiveOutput(m_activeOutput, true);
}

void DockWidgetOutput::slotFocusOut() {}

// Builds a preview of the selected web output and opens it. Unlike generateCurrentOutput it asks
// no overwrite question and does not demand a saved project. The result is true only when the
// preview returned 0 and the output still exists, which is also the condition for opening the
// page.
bool DockWidgetOutput::runLiveUpdate()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || kindOf(m_activeOutput) != 1)
        return false;
    // Guarded, because the output may be deleted while the preview runs. It is tested again before
    // the page is opened.
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    // After the dock was closed there is no panel: the build then runs without a display.
    // A preview the user cancelled must not cancel every later one.
    if (m_progress)
        m_progress->setCanceled(false);
    FhProgressSPtr progress = m_progress ? m_progress->progress() : FhProgressSPtr();
    if (!progress)
        progress = FhProgressSPtr::create();
    // Written before the preview, so that it works from the current state of the elements.
    project->writeElementsToConfig();
    const QSharedPointer<Skin> skin = openEditorSkin();
    if (m_progress)
        m_progress->show();
    // Counts the previews started, whether or not they succeed.
    ++m_liveUpdateCount;
    m_generation->setProject(project);
    const int result = m_generation->preview(output, progress, skin);
    if (m_progress)
        m_progress->showErrors();
    if (result != 0 || !output)
        return false;
    openOutput(true);
    return true;
}

QSharedPointer<Skin> DockWidgetOutput::openEditorSkin()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !editorSkinSource())
        return {};
    // The open editors are looked up by the project's file name. A missing entry or a closed
    // window gives null, and the method then returns no skin.
    FhSkinEditorWindow *editor = skinEditorWindows().value(project->fileName()).data();
    Skin *edited = editor ? editorSkinSource()(editor) : nullptr;
    if (!edited)
        return {};
    // A copy: the export must not touch the document the user is editing.
    auto model = QSharedPointer<SkinModel2>::create(project);
    // The model is handed its own shared pointer, so it has to be created through QSharedPointer.
    // The reset comes before copyFrom, because afterwards it would act on the copied content.
    model->resetSkin(model);
    model->copyFrom(*edited);
    return model;
}
