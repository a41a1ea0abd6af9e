#include "dockwidgetoutput.h"

#include "fhdockcontext.h"
#include "fhanimationexport.h"
#include "fhanimationrangedialog.h"
#include "fhanimationrenderrun.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhpanoramaexporttexts.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhdockfactory.h"
#include "fhexternallink.h"
#include "fhfiledialogs.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhmessagebox.h"
#include "fhnodeimagerenderer.h"
#include "fhoutputfoldererase.h"
#include "fhoutputfolderrules.h"
#include "fhoutputgeneration.h"
#include "fhoutputskinwidget.h"
#include "fhoutputtemplatestore.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhpanoramanode.h"
#include "fhprogresswidget.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhvalueeditors.h"
#include "fhwebserverdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvpanoramaproject.h"
#include "htmltemplate.h"
#include "htmltemplateform.h"
#include "hlvconfigpanoramainput.h"
#include "skinfunctions.h"
#include "hlvpanoramaprojectfile.h"
#include "skinmodel2.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimerEvent>
#include <QToolButton>
#include <QUrl>
#include <memory>

namespace {

DockWidgetOutput::PublishStarter &publishStarter()
{
    static DockWidgetOutput::PublishStarter starter;
    return starter;
}

DockWidgetOutput::WebServerProvider &webServerProvider()
{
    static DockWidgetOutput::WebServerProvider provider;
    return provider;
}

DockWidgetOutput::EditorSkinSource &editorSkinSource()
{
    static DockWidgetOutput::EditorSkinSource source;
    return source;
}

DockWidgetOutput::CloudApiProvider &cloudApiProvider()
{
    static DockWidgetOutput::CloudApiProvider provider;
    return provider;
}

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

int kindOf(HlvConfigPanoramaOutputItem *item)
{
    if (qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
        return 1;
    if (qobject_cast<HlvConfigPanoramaOutputThumb *>(item))
        return 2;
    if (qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
        return 3;
    return 0;
}

HlvConfigPanoramaOutputItem *itemForElement(const QDomNode &node)
{
    const QString name = node.nodeName();
    if (name == QLatin1String("htmlcss"))
        return new HlvConfigPanoramaOutputHtmlCss(node);
    if (name == QLatin1String("thumb"))
        return new HlvConfigPanoramaOutputThumb(node);
    if (name == QLatin1String("animation"))
        return new HlvConfigPanoramaOutputAnimation(node);
    return nullptr;
}

QString createText(const QString &element)
{
    if (element == QLatin1String("htmlcss"))
        return DockWidgetOutput::tr("Create Web Output");
    if (element == QLatin1String("thumb"))
        return DockWidgetOutput::tr("Create Transformation Output");
    return DockWidgetOutput::tr("Create Animation Output");
}

QString warningTitle() { return DockWidgetOutput::tr("Warning"); }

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
    for (int i = 0; i < project.nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project.nodeAt(i);
        HlvConfigPanoramaInput *input = node && node->config() ? node->config()->input() : nullptr;
        if (input && (!input->filename().isEmpty() || !input->filenameFront().isEmpty()))
            return true;
    }
    return false;
}

QString dirPart(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QFileInfo(path).path();
}

} // namespace

QDir outputTemplateDir()
{
    return FhOutputTemplateStore::defaultFolder(FhSettings::value(FhSettingKeys::general::outputtemplatedir7));
}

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
    const HlvPanoramaProjectSPtr project = this->project();
    const FhApplicationServices *services = FhApplicationServices::instance();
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

    auto *grid = new QGridLayout;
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
    if (m_outputFolder->openButton) {
        m_outputFolder->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
        m_outputFolder->openButton->setText(QString());
    }
    connect(m_outputFolder, &FhFileLabelEdit::editingFinished, this, &DockWidgetOutput::outputFolderChanged);
    m_eraseButton = new QToolButton(m_content);
    m_eraseButton->setIcon(QIcon(QStringLiteral(":/images/actions/trash.png")));
    m_eraseButton->setToolTip(tr("Erase Output Folder\nLong-press to keep tiles"));
    m_eraseButton->setFixedWidth(30);
    if (m_outputFolder->openButton)
        m_eraseButton->setFixedHeight(m_outputFolder->openButton->sizeHint().height());
    m_eraseButton->setPopupMode(QToolButton::DelayedPopup);
    auto *eraseMenu = new QMenu(m_eraseButton);
    connect(eraseMenu->addAction(tr("Erase Output Folder But Keep Tiles")), &QAction::triggered, this,
            &DockWidgetOutput::eraseOutputFolderKeepTiles);
    m_eraseButton->setMenu(eraseMenu);
    connect(m_eraseButton, &QToolButton::clicked, this, qOverload<>(&DockWidgetOutput::eraseOutputFolder));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_outputFolder, 1);
    if (m_outputFolder->openButton)
        folderRow->addWidget(m_outputFolder->openButton);
    folderRow->addWidget(m_eraseButton);
    folderRow->addStretch();
    grid->addWidget(m_outputFolderLabel, 1, 0);
    grid->addLayout(folderRow, 1, 1);

    m_skinLabel = new QLabel(tr("Skin:"), m_content);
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
    connect(m_openButton, &QPushButton::clicked, this, qOverload<>(&DockWidgetOutput::openOutput));
    connect(m_packageButton, &QPushButton::clicked, this, &DockWidgetOutput::generateFhpkg);
    connect(m_uploadButton, &QPushButton::clicked, this, &DockWidgetOutput::publish);
    m_cloudStatus = new FhClickLabel(m_content);
    m_cloudStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_cloudStatus, &QWidget::customContextMenuRequested, this, &DockWidgetOutput::showStatusContextMenu);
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
    m_mainLayout->addLayout(grid);
    m_mainLayout->addStretch();
    m_progress = new FhProgressWidget(this, true);
    m_progress->hide();
    m_mainLayout->addWidget(m_progress);
    connect(liveButton, &QPushButton::toggled, this, &DockWidgetOutput::toggleAutoGenerate);
    liveButton->setChecked(FhSettings::value(FhSettingKeys::output::liveupdate));

    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetOutput::slotVisibilityChanged);
    m_watcher = new QFileSystemWatcher(this);
    const QString skins = skinDir(false).absolutePath();
    if (QFileInfo::exists(skins))
        m_watcher->addPath(skins);
    if (project && !project->basePath(true).isEmpty() && QFileInfo::exists(project->basePath(true)))
        m_watcher->addPath(project->basePath(true));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_skinWidget, &FhOutputSkinWidget::updateSkinsList);

    updateTemplateMenus();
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
    for (QObject *object : std::as_const(watched))
        if (object)
            object->installEventFilter(focus);
}

DockWidgetOutput::~DockWidgetOutput()
{
    delete m_skinWidget;
}

void DockWidgetOutput::registerDock(WebServerProvider provider)
{
    if (provider)
        setWebServerProvider(std::move(provider));
    const FhDockKind kind{QStringLiteral("output"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Output")),
                          QStringLiteral(":/images/Toolbar_Output.png"), Qt::RightDockWidgetArea, true,
                          QStringLiteral("Main_Output")};
    FhDockFactory::registerDock(kind, [](FhDockContext &context) -> FhDockWidget * {
        const QSharedPointer<FhPanoProjectController> controller = context.dockController();
        auto *dock = new DockWidgetOutput(controller, context.dockWindow());
        if (const HlvPanoramaProjectSPtr project = controller ? controller->project() : nullptr)
            connect(project.data(), &HlvPanoramaProject::activeOutputEdited, dock, &DockWidgetOutput::undoRedo);
        // Street View share links go into the project before a web build writes them out.
        FhDockContext *window = &context;
        connect(dock, &DockWidgetOutput::signalBeforeCreateHtmlOutput, context.dockWindow(),
                [window] { window->transferStreetviewShareLinks(); });
        return dock;
    });
}

void DockWidgetOutput::setPublishStarter(PublishStarter starter) { publishStarter() = std::move(starter); }

void DockWidgetOutput::setWebServerProvider(WebServerProvider provider) { webServerProvider() = std::move(provider); }

QLabel *DockWidgetOutput::cloudStatusLabel() const { return m_cloudStatus; }

QMenu *DockWidgetOutput::statusMenu() const { return m_statusMenu.data(); }

void DockWidgetOutput::setEditorSkinSource(EditorSkinSource source) { editorSkinSource() = std::move(source); }

void DockWidgetOutput::setCloudApiProvider(CloudApiProvider provider) { cloudApiProvider() = std::move(provider); }

// ---- the list and the selection ---------------------------------------------------------

QList<HlvConfigPanoramaOutputItem *> DockWidgetOutput::outputItems() const
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !project->masterNode() || !project->masterNode()->config() ||
        !project->masterNode()->config()->output())
        return {};
    return project->masterNode()->config()->output()->items();
}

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
        if (QFileInfo(item->filename()).isAbsolute() && !project->basePath(true).isEmpty())
            folder = project->relativeFilename(folder);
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
    m_updating = true;
    setOpenOutputButtonState();
    setFhcloudOnlineStatus();
    if (web) {
        auto *html = static_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        m_outputFolder->setFile(dirPart(html->filename()));
        m_skinWidget->setSkinFile(html->skinFile());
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
    if (!project || project->basePath(true).isEmpty())
        return path;
    FhPanoramaNodeSPtr node = project->currentNode();
    if (!node && project->nodeCount() > 0)
        node = project->nodeAt(0);
    if (node)
        return node->expandFilename(path, true);
    return project->expandFilename(path, true);
}

QMap<QString, QPointer<FhSkinEditorWindow>> DockWidgetOutput::skinEditorWindows() const
{
    return m_skinWidget->skinEditors;
}

void DockWidgetOutput::projectChanged()
{
    if (m_savingProject)
        return;
    m_updating = true;
    m_activeOutput = nullptr;
    m_shownOutput = nullptr;
    updateOutputList();
    m_skinWidget->updateSkinsList();
    currentNodeChanged();
    basePathChanged();
    outputSelected();
    m_servedPrefix.clear();
    m_updating = false;
}

void DockWidgetOutput::basePathChanged()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    const bool wasUpdating = m_updating;
    m_updating = true;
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
    if (project && !project->currentNode())
        m_activeOutput = nullptr;
}

void DockWidgetOutput::outputSkinsChanged() { m_skinWidget->outputSkinsChanged(); }

void DockWidgetOutput::slotVisibilityChanged()
{
    if (isVisible())
        undoRedo();
}

void DockWidgetOutput::undoRedo()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    const int index = m_outputList->currentIndex();
    updateOutputList();
    {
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
    m_progress = nullptr;
    if (const HlvPanoramaProjectSPtr project = this->project())
        project->setActiveOutput(nullptr, false);
    FhPanoDockWidget::closeEvent(event);
}

// ---- adding, editing and deleting -------------------------------------------------------

void DockWidgetOutput::addOutput()
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    auto *action = qobject_cast<QAction *>(sender());
    if (!project || !controller || !action || outputItems().isEmpty() && !project->masterNode())
        return;
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    if (!master || !master->output())
        return;
    QDomDocument document = master->output()->node().ownerDocument();

    if (m_fromTemplateEntries.contains(action)) {
        QDomDocument templ;
        switch (templateStore().read(m_fromTemplateEntries.value(action), templ)) {
        case FhOutputTemplateStore::ReadResult::NotOpened:
            FhAsker::warning(warningTitle(), tr("Error opening template file!"));
            return;
        case FhOutputTemplateStore::ReadResult::NotParsed:
            FhAsker::warning(warningTitle(), tr("Error reading template file!"));
            return;
        case FhOutputTemplateStore::ReadResult::Read:
            break;
        }
        QDomNode node = document.importNode(templ.firstChild(), true);
        const QString name = node.nodeName();
        if (name == QLatin1String("flash")) {
            FhAsker::warning(warningTitle(), tr("Flash output is no longer supported."));
            return;
        }
        if (name == QLatin1String("qtvr")) {
            FhAsker::warning(warningTitle(), tr("QuicktimeVR output is no longer supported."));
            return;
        }
        HlvConfigPanoramaOutputItem *item = itemForElement(node);
        if (!item)
            return;
        controller->slotCreateOutput(item, node, createText(name));
        setActiveOutput(item, true);
    } else {
        const QString name = action == m_webAction              ? QStringLiteral("htmlcss")
                             : action == m_transformationAction ? QStringLiteral("thumb")
                                                                : QStringLiteral("animation");
        QDomElement element = document.createElement(name);
        HlvConfigPanoramaOutputItem *item = itemForElement(element);
        if (name == QLatin1String("htmlcss")) {
            addOutputInitValues(item);
        } else if (name == QLatin1String("thumb")) {
            addOutputInitValues(item);
            if (item->html())
                item->html()->setEnabled(false);
        } else if (item->html()) {
            item->html()->setEnabled(false);
        }
        controller->slotCreateOutput(item, element, createText(name));
        setActiveOutput(item, true);
        if (name == QLatin1String("thumb"))
            project->emitOutputCreated(item);

        // A folder and file names of its own, so outputs never overwrite each other.
        if (item->html()) {
            const bool enabled = FhSettings::value(FhSettingKeys::output::htmlenabled);
            item->html()->setEnabled(enabled && item->html()->enabled());
        }
        const QString base = QDir::fromNativeSeparators(
            FhSettings::value(FhSettingKeys::general::outputfolder));
        QString folder = base;
        getUniqueOutputFolder(folder, base);
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString stem = folder + FhSettings::value(FhSettingKeys::general::outputfile);
        const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
        auto clashes = [&](const std::function<QString(HlvConfigPanoramaOutputItem *)> &key, const QString &value) {
            for (HlvConfigPanoramaOutputItem *other : items)
                if (other != item && key(other) == value)
                    return true;
            return false;
        };
        int n = 0;
        QString fileName = stem;
        while (clashes([](HlvConfigPanoramaOutputItem *o) { return o->filename(); }, fileName))
            fileName = stem + QStringLiteral("_%1").arg(++n);
        if (name == QLatin1String("htmlcss")) {
            fileName += QStringLiteral(".xml");
        } else if (name == QLatin1String("thumb")) {
            // A tour's master node has no image: one image per node.
            if (project->isTour())
                fileName += QStringLiteral("_$n");
            const FhDefaultValueCombobox format(QStringLiteral("transformationformat"));
            const QVariant stored = format.defaultValue();
            fileName += QLatin1Char('.') + (stored.isValid() ? stored.toString() : QStringLiteral("png"));
        } else {
            fileName += QStringLiteral(".tiff");
        }
        item->setFilename(fileName);
        QString page = folder + QStringLiteral("index.html");
        const QString pageDir = QFileInfo(page).path();
        auto pageOf = [](HlvConfigPanoramaOutputItem *o) {
            return o->html() ? o->html()->filename() : QStringLiteral("output/index.html");
        };
        while (clashes(pageOf, page))
            page = QDir(pageDir).filePath(QStringLiteral("index_%1.html").arg(++n));
        if (item->html())
            item->html()->setFilename(page);
    }
    project->setActiveOutput(m_activeOutput, false);
    updateOutputList();
    const int position = outputItems().indexOf(m_activeOutput.data());
    const int entry = m_outputList->findData(position);
    if (entry >= 0)
        m_outputList->setCurrentIndex(entry);
    updateOutput();
}

void DockWidgetOutput::getUniqueOutputFolder(QString &outFolder, QString baseOutPath)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || outFolder == QLatin1String("."))
        return;
    // An unsaved project keeps the folder relative: it is taken from the
    // project file's folder once the project is saved, not from the photos'.
    QString relative = outFolder;
    QString candidate = expandFilename(outFolder);
    int h = 1;
    if (QFileInfo(candidate).isDir()) {
        do {
            relative = baseOutPath + QStringLiteral("-%1").arg(h++);
            candidate = project->expandFilename(relative, true);
        } while (QFileInfo(candidate).isDir());
    }
    const bool saved = !project->fileName().isEmpty();
    const QList<HlvConfigPanoramaOutputItem *> items = outputItems();
    bool clash = true;
    while (clash) {
        clash = false;
        outFolder = saved ? project->relativeFilename(candidate) : relative;
        for (HlvConfigPanoramaOutputItem *other : items) {
            if (other == m_activeOutput.data())
                continue;
            if (saved) {
                const QString otherFolder =
                    project->relativeFilename(QFileInfo(project->expandFilename(other->filename(), true)).absolutePath());
                if (otherFolder == outFolder) {
                    candidate = project->expandFilename(baseOutPath + QStringLiteral("-%1").arg(h++), true);
                    clash = true;
                }
            } else {
                const QString name = other->filename();
                if (name.left(qMax(0, name.lastIndexOf(QLatin1Char('/')))) == relative) {
                    relative = baseOutPath + QStringLiteral("-%1").arg(h++);
                    candidate = project->expandFilename(relative, true);
                    clash = true;
                }
            }
        }
    }
}

void DockWidgetOutput::addOutputInitValues(HlvConfigPanoramaOutputItem *newOutput)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !newOutput)
        return;
    if (auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(newOutput)) {
        const QDir folder = htmlTemplateDir(QStringLiteral("html5"));
        QString name = web->html() ? web->html()->htmlTemplate() : QStringLiteral("normal.fht");
        name = name.contains(QLatin1Char('$')) ? project->expandFilename(name, true) : folder.absoluteFilePath(name);
        HtmlTemplate record;
        loadHtmlTemplate(record, name);
        FhPanoramaNodeSPtr current = project->currentNode();
        try {
            std::unique_ptr<HtmlTemplateForm> form(runTemplateFormScript(
                record, project, current ? static_cast<QObject *>(current->config()) : nullptr, web));
            if (form && web->html())
                web->html()->setMap(QByteArrayLiteral("values"), form->values());
        } catch (...) {
            // A broken template leaves the page values empty; the other defaults still apply.
        }
        FhPanoramaNodeSPtr node = current ? current : (project->nodeCount() > 0 ? project->nodeAt(0) : nullptr);
        if (node)
            web->setTileSize(FhNodeImageRenderer::optimalCubeFaceSize(*node));
        if (project->fovMode() != 0 && web->transition())
            web->transition()->setZoomFov(40);
    } else if (auto *thumb = qobject_cast<HlvConfigPanoramaOutputThumb *>(newOutput)) {
        const FhDefaultValueCombobox type(QStringLiteral("transformationtype"));
        const QVariant stored = type.defaultValue();
        thumb->setType(stored.isValid() ? stored.toInt() : thumb->type());
    }
}

void DockWidgetOutput::deleteOutput()
{
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!controller || !project() || !m_activeOutput)
        return;
    controller->slotDeleteOutput(m_activeOutput, tr("Delete %1 Output").arg(kindName(m_activeOutput)));
}

void DockWidgetOutput::outputEdited()
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (m_updating || !project || !controller || !m_activeOutput)
        return;
    HlvConfigPanoramaOutputItem *output = m_activeOutput;
    if (auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(output)) {
        auto *copy = new HlvConfigPanoramaOutputHtmlCss(web->element().cloneNode(true));
        int code = 0;
        const QString chosen = QDir::fromNativeSeparators(m_skinWidget->skinFile());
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
            code = OutputSkinConfiguration;
        }
        if (code == 0) {
            delete copy;
            return;
        }
        setActiveOutput(copy, true);
        controller->slotModifyOutput(output, copy, code, tr("Modify Web Output"));
    } else if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(output)) {
        const QString expandedOld = project->expandFilename(animation->filename(), true);
        const QString oldFolder = QFileInfo(expandedOld).absolutePath();
        QString chosen = QDir::fromNativeSeparators(m_outputFolder->filePath);
        QString newName;
        if (!chosen.contains(QLatin1Char('$'))) {
            if (chosen == QDir::fromNativeSeparators(project->relativeFilename(oldFolder)))
                return;
            newName = project->relativeFilename(
                QDir(QFileInfo(project->expandFilename(chosen, true)).absoluteFilePath())
                    .filePath(QFileInfo(expandedOld).fileName()));
        } else {
            if (!chosen.endsWith(QLatin1Char('/')))
                chosen += QLatin1Char('/');
            newName = chosen + QFileInfo(animation->filename()).fileName();
            if (newName == animation->filename())
                return;
        }
        auto *copy = new HlvConfigPanoramaOutputAnimation(animation->element().cloneNode(true));
        copy->setFilename(newName);
        setActiveOutput(copy, true);
        controller->slotModifyOutput(output, copy, OutputFilename, tr("Modify Animation Output"));
    }
}

// ---- templates ------------------------------------------------------------------------------

void DockWidgetOutput::addTemplateEntries(const QString &name)
{
    QAction *from = m_fromTemplateMenu->addAction(name);
    connect(from, &QAction::triggered, this, &DockWidgetOutput::addOutput);
    m_fromTemplateEntries.insert(from, name);
    QAction *replace = m_replaceTemplateMenu->addAction(name);
    connect(replace, &QAction::triggered, this, &DockWidgetOutput::overwriteTemplate);
    m_replaceTemplateEntries.insert(replace, name);
    QAction *remove = m_deleteTemplateMenu->addAction(name);
    connect(remove, &QAction::triggered, this, &DockWidgetOutput::deleteTemplate);
    m_deleteTemplateEntries.insert(remove, name);
}

void DockWidgetOutput::updateTemplateMenus()
{
    m_fromTemplateMenu->clear();
    m_replaceTemplateMenu->clear();
    m_deleteTemplateMenu->clear();
    m_fromTemplateEntries.clear();
    m_replaceTemplateEntries.clear();
    m_deleteTemplateEntries.clear();
    for (const QString &name : templateStore().names())
        addTemplateEntries(name);
}

FhOutputTemplateStore DockWidgetOutput::templateStore() const
{
    return FhOutputTemplateStore(outputTemplateDir());
}

bool DockWidgetOutput::writeTemplate(const QString &name, bool creating)
{
    if (!m_activeOutput || !templateStore().write(name, m_activeOutput->element())) {
        FhAsker::warning(warningTitle(), creating ? tr("Error creating template file!") : tr("Error opening template file!"));
        return false;
    }
    return true;
}

void DockWidgetOutput::saveOutputAsTemplate()
{
    if (!m_activeOutput)
        return;
    QString name = m_lastTemplateName;
    while (true) {
        bool ok = false;
        name = FhAsker::getText(tr("Template Name"), tr("Template Name:"), name, &ok);
        if (!ok)
            return;
        if (FhOutputRules::isValidTemplateName(name))
            break;
        FhAsker::warning(warningTitle(), tr("The template name you entered is invalid.\nYou may only use characters "
                                            "'A-Z', 'a-z', '0-9' and '_'!"));
    }
    m_lastTemplateName = name;
    const bool existed = templateStore().contains(name);
    if (existed && FhAsker::question(warningTitle(), tr("A template with the given name already exists in your "
                                                        "templates folder. \nDo you want to replace it?")) !=
                       FhAsker::Yes)
        return;
    if (!writeTemplate(name, true))
        return;
    if (!existed)
        addTemplateEntries(name);
}

void DockWidgetOutput::overwriteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_replaceTemplateEntries.contains(action))
        return;
    writeTemplate(m_replaceTemplateEntries.value(action), false);
}

void DockWidgetOutput::deleteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_deleteTemplateEntries.contains(action))
        return;
    const QString name = m_deleteTemplateEntries.value(action);
    if (FhAsker::question(tr("Delete Template"), tr("Delete template %1?").arg(name)) != FhAsker::Yes)
        return;
    if (!templateStore().remove(name)) {
        FhAsker::warning(warningTitle(), tr("Error deleting template file!"));
        return;
    }
    for (auto *map : {&m_fromTemplateEntries, &m_replaceTemplateEntries}) {
        const QList<QAction *> actions = map->keys(name);
        for (QAction *a : actions) {
            map->remove(a);
            a->deleteLater();
        }
    }
    m_deleteTemplateEntries.remove(action);
    action->deleteLater();
}

// ---- generating --------------------------------------------------------------------------

void DockWidgetOutput::generateOutput()
{
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        const int remembered = m_outputList->currentIndex();
        for (int i = 0; i < m_outputList->count(); ++i) {
            m_outputList->setCurrentIndex(i);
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

// Asks before a run replaces files, when the settings ask for it; true
// when it may go on.
static bool confirmOverwrite(const QStringList &files)
{
    if (!FhSettings::value(FhSettingKeys::output::confirmoverwrite))
        return true;
    // The last one named: an animation's video rather than one of its frames.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (!QFileInfo::exists(*it))
            continue;
        return FhAsker::question(DockWidgetOutput::tr("Create Output"),
                                 DockWidgetOutput::tr("This will recreate and overwrite the file '%1'! Do you want "
                                                      "to continue?")
                                     .arg(QFileInfo(*it).fileName()),
                                 FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::Yes) == FhAsker::Yes;
    }
    return true;
}

bool DockWidgetOutput::generateCurrentOutput(bool generateAll, QString fhpkgFile, bool publish)
{
    Q_UNUSED(generateAll)
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!project || !controller || !m_activeOutput)
        return false;
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    if (output->filename().isEmpty() || !hasPanoramaImage(*project))
        return false;
    project->writeElementsToConfig();
    if (FhSettings::value(FhSettingKeys::output::forceprojectfile) && project->fileName().isEmpty()) {
        FhMessageBox::showOnce(tr("The project must be saved before exporting the first file.\nThe project directory "
                                  "is used as the base for all exported files."),
                               QStringLiteral("projectsaved"));
        m_savingProject = true;
        const bool saved = controller->saveAs();
        m_savingProject = false;
        if (!saved || !output)
            return false;
    }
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
    if (fhpkgFile.isEmpty() && !animation && !confirmOverwrite({expandFilename(output->filename())}))
        return false;
    if (animation && generateAll && !confirmOverwrite(m_generation->filesToWrite(animation, {})))
        return false;
    int result = 1;
    if (animation && !generateAll) {
        // A single animation output asks which frames or clips to render;
        // a generate-all run renders the whole sequence.
        result = generateAnimationOutput(animation, project);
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
        QStringList errors = dialog.panel() ? dialog.panel()->errors() : QStringList();
        for (const QString &error : m_generation->errors())
            if (!errors.contains(error))
                errors.append(error);
        dialog.hide();
        showExportErrors(errors, m_generation->notices(), m_generation->wasCancelled());
    }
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
    FhAsker::warning(tr("Create Output"), tr("The output was not generated:\n\n%1").arg(refusals.join(QLatin1Char('\n'))));
}

void DockWidgetOutput::showExportErrors(const QStringList &errors, const QStringList &notices, bool cancelled)
{
    const QString told = notices.join(QStringLiteral("\n\n"));
    if (errors.isEmpty()) {
        if (!told.isEmpty())
            FhAsker::warning(QCoreApplication::applicationName(), told);
        return;
    }
    // A full disk fails every tile alike: the first ones say where.
    constexpr int shown = 12;
    QStringList lines = errors.mid(0, shown);
    if (errors.size() > shown)
        lines << tr("… and %n more.", nullptr, int(errors.size() - shown));
    const QString summary = cancelled ? FhPanoramaExportTexts::tr(FhPanoramaExportTexts::generateCancelled)
                                      : FhPanoramaExportTexts::tr(FhPanoramaExportTexts::errorsDuringBuild)
                                            .arg(errors.size());
    QString text = summary + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    if (!told.isEmpty())
        text += QStringLiteral("\n\n") + told;
    FhAsker::warning(QCoreApplication::applicationName(), text);
}

int DockWidgetOutput::generateAnimationOutput(HlvConfigPanoramaOutputAnimation *output,
                                              const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    HlvConfigPanoramaAnimation *animation = master ? master->animationByTitle(output->animation()) : nullptr;
    if (!animation)
        return 1;
    FhAnimationExport exporter(project, animation, output);
    FhAnimationRangeDialog range(project, exporter.frameCount - 1, output->framerate(), exporter.clipPairs, nullptr);
    if (range.exec() != QDialog::Accepted)
        return 1;
    if (range.renderRange && output->generateMovie()) {
        const QString folder =
            project->expandFilename(QDir::fromNativeSeparators(m_outputFolder->filePath), true);
        const QString fileName = QFileInfo(output->filename()).fileName();
        const QStringList present =
            QDir(folder).entryList({FhOutputRules::frameNameFilter(fileName)}, QDir::Files | QDir::Hidden);
        if (FhOutputRules::firstMissingFrame(present, fileName, exporter.frameCount, range.startFrame,
                                             range.endFrame) >= 0) {
            FhAsker::Request request;
            request.icon = FhAsker::Critical;
            request.title = warningTitle();
            request.text = tr("'Generate video file' is selected for this output!\nFrames are missing to "
                              "successfully generate the video.\nTherefore the output is cancelled.");
            request.buttons = FhAsker::Ok;
            request.defaultButton = FhAsker::Ok;
            FhAsker::ask(request);
            return 1;
        }
    }
    FhOutputGeneration::AnimationRange frames;
    frames.firstFrame = range.startFrame;
    frames.lastFrame = range.endFrame;
    frames.everyClip = range.renderAllClips;
    if (range.renderClip) {
        frames.clipTitle = range.clipName;
        frames.nodeId = range.clipNodeId;
    }
    m_generation->setProject(project);
    if (!confirmOverwrite(m_generation->filesToWrite(output, frames)))
        return 1;
    // Shown, so a long render can be followed and cancelled (which also
    // stops FFmpeg, polled by the run).
    FhProgressDialog dialog(window());
    dialog.setModal(true);
    dialog.setCollectErrors(true);
    FhProgressSPtr progress = dialog.progress();
    dialog.show();
    const int result = m_generation->renderAnimation(output, frames, &dialog, progress);
    dialog.showErrors();
    return result;
}

void DockWidgetOutput::featureCheck()
{
    const HlvPanoramaProjectSPtr project = this->project();
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_activeOutput.data());
    if (!project || !html)
        return;
    m_generation->setProject(project);
    const FhOutputGeneration::WebBuildWarnings warnings = m_generation->webBuildWarnings(html);
    if (warnings.mapsWithoutKey)
        FhMessageBox::showOnce(tr("This skin contains map elements which are using the Google Maps API, but a "
                                  "Google Maps API key has not been applied.\nThese maps will not work without "
                                  "a valid Google Maps API key."),
                               QStringLiteral("htmlskin"));
    // Flat panoramas have no single-resolution web form: one warning per flat node.
    for (int i = 0; i < warnings.flatNodesWithoutLevels; ++i)
        FhAsker::warning(warningTitle(),
                         tr("This project contains flat panoramas and 'Single Res' in the Image panel has "
                            "been selected.\nWeb output of flat panoramas does not support 'Single Res'."));
}

QString DockWidgetOutput::getSaveFilename(QString extension)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return QString();
    QString path = project->fileName();
    if (path.isEmpty())
        path = project->inputFolder(true);
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString base = QFileInfo(project->fileName()).completeBaseName();
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDir(folder).filePath(base + extension);
}

void DockWidgetOutput::generateFhpkg()
{
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save Fernhollow Package File"), getSaveFilename(QStringLiteral(".fhpkg")),
        tr("Fernhollow Package (*.fhpkg)"), nullptr, fileDialogOptions());
    if (file.isEmpty())
        return;
    generateCurrentOutput(false, file, false);
}

void DockWidgetOutput::publish()
{
    if (kindOf(m_activeOutput) != 1)
        return;
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    if (!generateCurrentOutput(false, QString(), true) || !output)
        return;
    if (publishStarter())
        publishStarter()(controller(), this, output);
}

// ---- opening ------------------------------------------------------------------------------

QString DockWidgetOutput::webPagePath(HlvConfigPanoramaOutputItem *item)
{
    if (!item || !item->html())
        return QString();
    return expandFilename(item->html()->filename());
}

QString DockWidgetOutput::animationVideoBase() const
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !m_activeOutput)
        return QString();
    return FhOutputRules::videoBase(project->expandFilename(m_activeOutput->filename(), true));
}

void DockWidgetOutput::setOpenOutputButtonState()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    // Later: the old menu may be the one whose entry is running now.
    if (m_openMenu)
        m_openMenu->deleteLater();
    m_openMenu = nullptr;
    m_openVideoAction = nullptr;
    m_openMenuEntries.clear();
    m_openButton->setMenu(nullptr);
    if (!m_activeOutput) {
        m_openButton->setEnabled(false);
        return;
    }
    QString path = expandFilename(m_activeOutput->filename());
    if (kindOf(m_activeOutput) != 2 && m_activeOutput->html() && m_activeOutput->html()->enabled())
        path = webPagePath(m_activeOutput);
    auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(m_activeOutput.data());
    if (!animation) {
        m_openButton->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
        return;
    }
    const QString base = animationVideoBase();
    const bool mainVideo = QFile::exists(base + QStringLiteral(".mp4"));
    QList<QPair<QString, QString>> clips; // key, label
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    if (HlvConfigPanoramaAnimation *sequence = master ? master->animationByTitle(animation->animation()) : nullptr) {
        for (HlvConfigPanoramaAnimationSequenceElement *element : sequence->sequenceElements()) {
            const QString key = FhOutputRules::clipVideoKey(element->nodeId(), element->clipTitle());
            if (!QFile::exists(base + QLatin1Char('-') + key + QStringLiteral(".mp4")))
                continue;
            const FhPanoramaNodeSPtr node = project->nodeById(element->nodeId());
            const QString title = node ? node->nodeTitle() : QString();
            clips.append({key, title + QLatin1Char('-') + FhOutputRules::cleanClipTitle(element->clipTitle())});
        }
    }
    m_openButton->setEnabled(mainVideo || !clips.isEmpty());
    if (clips.isEmpty())
        return;
    m_openMenu = new QMenu(this);
    if (mainVideo) {
        m_openVideoAction = m_openMenu->addAction(tr("Main Animation"));
        connect(m_openVideoAction, &QAction::triggered, this, &DockWidgetOutput::openAnimationOutput);
        m_openMenu->addSeparator();
    }
    for (const QPair<QString, QString> &clip : std::as_const(clips)) {
        QAction *action = m_openMenu->addAction(clip.second);
        action->setData(clip.first);
        connect(action, &QAction::triggered, this, &DockWidgetOutput::openAnimationOutput);
        m_openMenuEntries.append(action);
    }
    m_openButton->setMenu(m_openMenu);
}

void DockWidgetOutput::openOutput() { openOutput(false); }

void DockWidgetOutput::openOutput(bool liveUpdate)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !m_activeOutput || m_activeOutput->filename().isEmpty())
        return;
    QString target = expandFilename(m_activeOutput->filename());
    if (m_activeOutput->html() && m_activeOutput->html()->enabled()) {
        const QString page = webPagePath(m_activeOutput);
        if (QFileInfo(page).suffix().toLower() == QLatin1String("fhpkg")) {
            showInExplorer(page);
            return;
        }
        const bool serverEnabled = FhSettings::value(FhSettingKeys::webserver::enabled);
        FhWebServerDialog *server = serverEnabled && webServerProvider() ? webServerProvider()() : nullptr;
        if (server) {
            openServedPage(*server, page, target, liveUpdate);
            return;
        }
        m_lastOpenedPage = page;
        target = page;
    } else if (kindOf(m_activeOutput) == 3) {
        openAnimationVideo(nullptr);
    }
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists())
        return;
    if (info.isDir())
        showInExplorer(info.absoluteFilePath());
    else
        openInBrowser(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void DockWidgetOutput::openServedPage(FhWebServerDialog &server, const QString &page, const QString &config,
                                      bool liveUpdate)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    const QString root = FhOutputRules::serveRoot(QFileInfo(page).absolutePath(), QFileInfo(config).absolutePath(),
                                                  project->basePath(true));
    const QString prefix = server.addBasePath(root);
    const QString relative = QDir(root).relativeFilePath(QFileInfo(page).absoluteFilePath());
    // A new token per opening makes the browser load the page afresh.
    const QString token = QString::number(QRandomGenerator::global()->generate(), 36);
    m_lastOpenedPage = page;
    if (liveUpdate && prefix == m_servedPrefix && server.wsIsPrefixOpen(prefix)) {
        server.wsSendAction(prefix, QStringLiteral("reload"), QString());
        return;
    }
    if (prefix == m_servedPrefix && server.wsIsPrefixOpen(prefix)) {
        server.wsSendAction(prefix, QStringLiteral("goto"),
                            QStringLiteral("/%1~%2/%3").arg(prefix, token, relative));
        return;
    }
    if (liveUpdate)
        return;
    m_servedPrefix = prefix;
    openInBrowser(QUrl(
        QStringLiteral("http://localhost:%1/%2~%3/%4").arg(server.serverPort()).arg(prefix, token, relative)));
}

void DockWidgetOutput::openAnimationOutput() { openAnimationVideo(qobject_cast<QAction *>(sender())); }

void DockWidgetOutput::openAnimationVideo(QAction *action)
{
    if (!project() || !m_activeOutput)
        return;
    const QString base = animationVideoBase();
    QString video;
    if (!action || action == m_openVideoAction)
        video = base + QStringLiteral(".mp4");
    else if (m_openMenuEntries.contains(action))
        video = base + QLatin1Char('-') + action->data().toString() + QStringLiteral(".mp4");
    if (video.isEmpty())
        return;
    m_lastOpenedPage = video;
    QDesktopServices::openUrl(QUrl::fromLocalFile(video));
}

void DockWidgetOutput::panoramaProjectSaved() { autoGenerateOutput(); }

// ---- output folder and size -----------------------------------------------------------------

void DockWidgetOutput::outputFolderChanged()
{
    const HlvPanoramaProjectSPtr project = this->project();
    const QSharedPointer<FhPanoProjectController> controller = this->controller();
    if (!project || !controller || !m_activeOutput || m_updating)
        return;
    const QString chosen = QDir::fromNativeSeparators(m_outputFolder->filePath);
    const bool placeholders = chosen.contains(QLatin1Char('$'));
    const QString expanded = QFileInfo(project->expandFilename(chosen, true)).absoluteFilePath();
    if (!placeholders && QDir(expanded).exists() &&
        !QDir(expanded).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        if (askWarning(tr("The output folder you selected is not empty!\nUse it anyway?"),
                       FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No) == FhAsker::No) {
            m_updating = true;
            const QString current = QFileInfo(expandFilename(m_activeOutput->filename())).absolutePath();
            m_outputFolder->setFile(project->basePath(true).isEmpty() ? current : project->relativeFilename(current));
            m_updating = false;
            return;
        }
    }
    const QString current = QFileInfo(project->absoluteFilename(project->relativeFilename(m_activeOutput->filename()), true)).absolutePath();
    if (current == expanded)
        return;
    if (kindOf(m_activeOutput) == 3) {
        outputEdited();
        return;
    }
    const bool web = kindOf(m_activeOutput) == 1;
    const QString text = web ? tr("Modify Web Output") : tr("Modify Transformation Output");
    controller->slotBeginUndoMacro(text);
    QString folderText = placeholders ? chosen : project->relativeFilename(expanded);
    if (!folderText.endsWith(QLatin1Char('/')) && !folderText.isEmpty())
        folderText += QLatin1Char('/');
    if (folderText == QLatin1String("./"))
        folderText.clear();
    HlvConfigPanoramaOutputItem *output = m_activeOutput;
    HlvConfigPanoramaOutputItem *copy = itemForElement(output->element().cloneNode(true));
    copy->setFilename(folderText + QFileInfo(output->filename()).fileName());
    // A page whose name is derived moves with the configuration's name.
    if (web && copy->html() && output->html() && output->html()->isFilenameStored())
        copy->html()->setFilename(folderText + QFileInfo(output->html()->filename()).fileName());
    setActiveOutput(copy, true);
    controller->slotModifyOutput(output, copy, OutputFilename, text);
    controller->slotEndUndoMacro();
}

void DockWidgetOutput::eraseOutputFolder() { eraseOutputFolder(false); }

void DockWidgetOutput::eraseOutputFolderKeepTiles() { eraseOutputFolder(true); }

void DockWidgetOutput::eraseOutputFolder(bool keepTiles)
{
    const HlvPanoramaProjectSPtr project = this->project();
    // Before the first save output paths have no folder to resolve against.
    if (!project || !m_activeOutput || project->basePath(false).isEmpty())
        return;
    const QString folder = QFileInfo(expandFilename(m_activeOutput->filename())).absolutePath();
    switch (FhOutputFolderErase::eraseRefusal(folder, project->basePath(true), QDir::homePath())) {
    case FhOutputFolderErase::EraseRefusal::Root:
        FhAsker::warning(warningTitle(), tr("You cannot erase the output directory since it is the root path of your system!"));
        return;
    case FhOutputFolderErase::EraseRefusal::ProjectFiles:
        FhAsker::warning(warningTitle(), tr("You cannot erase the output directory since it contains the project files!"));
        return;
    case FhOutputFolderErase::EraseRefusal::HomeFolder:
        FhAsker::warning(warningTitle(), tr("You cannot erase the output directory since it contains your home folder!"));
        return;
    case FhOutputFolderErase::EraseRefusal::None:
        break;
    }
    const QString question = keepTiles ? tr("Do you really want to erase the output folders content, including all "
                                            "subdirectories, except the tiles folder?")
                                       : tr("Do you really want to erase the output folders content, including all "
                                            "subdirectories?");
    if (askWarning(question, FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No) == FhAsker::No)
        return;
    if (!QDir(folder).exists()) {
        // Removed behind the dock's back: the open button may still offer it.
        updateOutput();
        return;
    }
    const QStringList keep =
        keepTiles ? FhOutputFolderErase::tileFolders(*project, m_activeOutput) : QStringList();
    if (!FhOutputFolderErase::eraseEntries(folder, keep)) {
        FhAsker::warning(warningTitle(), tr("There has been a problem erasing the output folder!"));
        return;
    }
    updateOutput();
}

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
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    if (kindOf(m_activeOutput) != 1) {
        m_cloudStatus->hide();
        return;
    }
    const bool uploaded = !project->fhcloudId().isEmpty();
    m_cloudStatus->setPixmap(iconPixmapFromFile(
        m_cloudStatus, uploaded ? QStringLiteral(":/images/connect_on.png") : QStringLiteral(":/images/connect_off.png"),
        QSize(34, 34)));
    m_cloudStatus->setToolTip(uploaded ? tr("This project has been uploaded.") : tr("This project has not been uploaded yet!"));
    m_cloudStatus->show();
}

void DockWidgetOutput::showStatusContextMenu(QPoint pos)
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project)
        return;
    if (m_statusMenu)
        m_statusMenu->deleteLater();
    m_statusMenu = new QMenu(this);
    m_statusMenu->setAttribute(Qt::WA_DeleteOnClose);
    const bool linked = !project->fhcloudId().isEmpty();
    QAction *disconnect = m_statusMenu->addAction(tr("Disconnect from Fernhollow Cloud"));
    QAction *selectAccount = m_statusMenu->addAction(tr("Select Fernhollow Cloud Account"));
    disconnect->setEnabled(linked);
    selectAccount->setEnabled(linked);
    connect(disconnect, &QAction::triggered, this, [this] {
        if (const QSharedPointer<FhPanoProjectController> controller = this->controller())
            controller->slotSetFhcloudId(QString(), QString());
    });
    connect(selectAccount, &QAction::triggered, this, [this] {
        const HlvPanoramaProjectSPtr project = this->project();
        FhcloudApi *api = cloudApiProvider() ? cloudApiProvider()() : nullptr;
        if (!project || !api)
            return;
        if (FhcloudAccountSPtr account = api->accountById(project->fhcloudAccountId()))
            api->setCurrentAccount(account);
    });
    m_statusMenu->popup(m_cloudStatus->mapToGlobal(pos));
}

// ---- live update ---------------------------------------------------------------------------

void DockWidgetOutput::toggleAutoGenerate(bool liveUpdate)
{
    FhSettings::setValue(FhSettingKeys::output::liveupdate, liveUpdate);
    if (liveUpdate) {
        // The icon follows on the first tick, once it is known whether a page is connected.
        if (m_liveUpdateTimerId == 0)
            m_liveUpdateTimerId = startTimer(100, Qt::CoarseTimer);
        return;
    }
    if (m_liveUpdateTimerId != 0) {
        killTimer(m_liveUpdateTimerId);
        m_liveUpdateTimerId = 0;
    }
    if (m_progress)
        m_progress->hide();
    if (m_liveUpdateButton)
        m_liveUpdateButton->setIcon(QIcon(QStringLiteral(":/images/liveupdate_off.png")));
}

bool DockWidgetOutput::isLivePageOpen()
{
    // A served prefix means the preview server was running when the page was
    // opened; asking for it then starts nothing.
    if (m_servedPrefix.isEmpty() || !webServerProvider())
        return false;
    FhWebServerDialog *server = webServerProvider()();
    return server && server->wsIsPrefixOpen(m_servedPrefix);
}

void DockWidgetOutput::autoGenerateOutput()
{
    if (FhSettings::value(FhSettingKeys::output::liveupdate) && isLivePageOpen())
        m_liveUpdatePending = true;
}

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

void DockWidgetOutput::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_liveUpdateTimerId) {
        FhPanoDockWidget::timerEvent(event);
        return;
    }
    if (!m_activeOutput || !project())
        return;
    if (m_liveUpdatePending)
        regenerateLiveOutput();
    if (m_progress) {
        const FhProgressSPtr progress = m_progress->progress();
        if (progress && (progress->isCanceled() || progress->fraction() != 0.0))
            m_progress->hide();
    }
    if (m_liveUpdateButton)
        m_liveUpdateButton->setIcon(QIcon(isLivePageOpen() ? QStringLiteral(":/images/liveupdate_on.png")
                                                           : QStringLiteral(":/images/liveupdate_lost.png")));
}

void DockWidgetOutput::regenerateLiveOutput()
{
    if (m_liveUpdateRunning)
        return;
    // Runs are at least a second apart, counted from the end of the last one;
    // the pending mark stays for the tick after the pause.
    if (m_liveUpdateClock.isValid() && m_liveUpdateClock.elapsed() <= 999)
        return;
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || !m_activeOutput)
        return;
    m_liveUpdatePending = false;
    m_liveUpdateRunning = true;
    try {
        runLiveUpdate();
    } catch (...) {
        // A failed preview build must not take the window down; the next edit tries again.
    }
    m_liveUpdateClock.start();
    m_liveUpdateRunning = false;
}

bool DockWidgetOutput::runLiveUpdate()
{
    const HlvPanoramaProjectSPtr project = this->project();
    if (!project || kindOf(m_activeOutput) != 1)
        return false;
    QPointer<HlvConfigPanoramaOutputItem> output = m_activeOutput;
    // After the dock was closed there is no panel: the build then runs without a display.
    // A preview the user cancelled must not cancel every later one.
    if (m_progress)
        m_progress->setCanceled(false);
    FhProgressSPtr progress = m_progress ? m_progress->progress() : FhProgressSPtr();
    if (!progress)
        progress = FhProgressSPtr::create();
    project->writeElementsToConfig();
    const QSharedPointer<Skin> skin = openEditorSkin();
    if (m_progress)
        m_progress->show();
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
    FhSkinEditorWindow *editor = skinEditorWindows().value(project->fileName()).data();
    Skin *edited = editor ? editorSkinSource()(editor) : nullptr;
    if (!edited)
        return {};
    // A copy: the export must not touch the document the user is editing.
    auto model = QSharedPointer<SkinModel2>::create(project);
    model->resetSkin(model);
    model->copyFrom(*edited);
    return model;
}
