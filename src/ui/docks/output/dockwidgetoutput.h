#pragma once
// DockWidgetOutput: the project window's "Output" dock. It lists the
// project's outputs (web tours, transformed images, animation videos), adds
// them whole through one create command (FhNewOutput names them), deletes and
// edits them through the controller's undo commands, and places the parts
// that are concepts of their own: the template menus (FhOutputTemplateMenus),
// generating with what it asks and tells (FhOutputGeneration,
// FhOutputBuildReports), opening (FhOutputOpener), erasing the folder
// (FhOutputEraseButton), the cloud mark (FhOutputCloudStatus) and live update
// (FhOutputLiveUpdate).
// The dock never keeps item pointers beyond guarded ones: everything is read
// back from the project on every refresh.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"
#include "fhskineditorwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class FhOutputCloudStatus;
class FhcloudApi;
class FhFileLabelEdit;
class FhOutputEraseButton;
class FhOutputGeneration;
class FhOutputLiveUpdate;
class FhOutputOpener;
class FhOutputTemplateMenus;
class FhOutputSkinWidget;
class FhProgressWidget;
class FhSkinEditorWindow;
class FhWebServerDialog;
class FocusEventFilter;
class HlvConfigPanoramaOutputAnimation;
class HlvConfigPanoramaOutputItem;
class QAction;
class Skin;
class QComboBox;
class QFileSystemWatcher;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;


class DockWidgetOutput : public FhPanoDockWidget, public FhOutputDockCalls
{
    Q_OBJECT
public:
    // Starts a cloud publishing run for a generated web output; tests record it.
    using PublishStarter = std::function<void(QSharedPointer<FhPanoProjectController> controller,
                                              QWidget *parent, HlvConfigPanoramaOutputItem *output)>;
    // The running preview web server, started when needed; null when there is none.
    using WebServerProvider = std::function<FhWebServerDialog *()>;
    // The skin an open skin editor window shows, with its unsaved edits;
    // null when the window holds none.
    using EditorSkinSource = std::function<Skin *(FhSkinEditorWindow *editor)>;
    // The application's cloud client; null before the cloud was set up.
    using CloudApiProvider = std::function<FhcloudApi *()>;

    DockWidgetOutput(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetOutput() override;

    // Makes the project window build this dock on first use.
    static void registerDock(WebServerProvider provider = {});
    static void setPublishStarter(PublishStarter starter);
    static void setWebServerProvider(WebServerProvider provider);
    static void setCloudApiProvider(CloudApiProvider provider);
    static void setEditorSkinSource(EditorSkinSource source);

    void setActiveOutput(HlvConfigPanoramaOutputItem *item, bool activatePanel);
    void updateOutputList();
    QString expandFilename(const QString &path);
    QMap<QString, QPointer<FhSkinEditorWindow>> skinEditorWindows() const;

    HlvConfigPanoramaOutputItem *activeOutput() const { return m_activeOutput; }
    QString servedPrefix() const;
    // True when a browser page of the output opened last is connected to the preview server.
    bool isLivePageOpen();
    // The page opened last for the output; tests read it.
    QString lastOpenedPage() const;
    int liveUpdateCount() const { return m_liveUpdateCount; }

    // Controls, for the project window and tests.
    QComboBox *outputList() const { return m_outputList; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *templateButton() const { return m_templateButton; }
    QMenu *addMenu() const { return m_addMenu; }
    QMenu *fromTemplateMenu() const { return m_fromTemplateMenu; }
    QMenu *deleteMenu() const { return m_deleteMenu; }
    QMenu *templateMenu() const { return m_templateMenu; }
    QMenu *replaceTemplateMenu() const { return m_replaceTemplateMenu; }
    QMenu *deleteTemplateMenu() const { return m_deleteTemplateMenu; }
    FhFileLabelEdit *outputFolderField() const { return m_outputFolder; }
    QToolButton *eraseButton() const;
    QPushButton *generateButton() const { return m_generateButton; }
    QPushButton *openButton() const { return m_openButton; }
    // The open button's menu of animation videos; null without clip videos.
    QMenu *openMenu() const;
    QPushButton *packageButton() const { return m_packageButton; }
    QPushButton *uploadButton() const { return m_uploadButton; }
    QLabel *outputSizeLabel() const { return m_outputSize; }
    QLabel *cloudStatusLabel() const;
    // The cloud status label's open context menu, while it is open.
    QMenu *statusMenu() const;
    QLabel *firstOutputHint() const { return m_firstOutputHint; }
    QAbstractButton *liveUpdateButton() const { return m_liveUpdateButton; }
    FhOutputSkinWidget *skinWidget() const { return m_skinWidget; }
    QAction *webAction() const { return m_webAction; }
    QAction *transformationAction() const { return m_transformationAction; }
    QAction *animationAction() const { return m_animationAction; }
    QAction *saveTemplateAction() const { return m_saveTemplateAction; }
    QAction *deleteOutputAction() const { return m_deleteOutputAction; }

signals:
    void signalBeforeCreateHtmlOutput();

public slots:
    void updateOutput();
    void setOpenOutputButtonState();
    void setFhcloudOnlineStatus();
    void showStatusContextMenu(QPoint pos);
    void projectChanged() override;
    void basePathChanged();
    void currentNodeChanged();
    void outputSkinsChanged() override;
    void slotVisibilityChanged();
    void undoRedo();
    void autoGenerateOutput();
    void openSkinEditor() override;
    // Rebuilds the template menus from the template folder; the project
    // window asks for it (through the dock calls) when the folder setting changed.
    void updateTemplateMenus() override;

private slots:
    void addOutput();
    void addOutputFromTemplate(const QString &name);
    void deleteOutput();
    void saveOutputAsTemplate();
    void outputSelected();
    void outputEdited();
    void generateOutput();
    void generateCurrentOutputDef();
    bool generateCurrentOutput(bool generateAll, QString fhpkgFile, bool publish);
    bool generateCurrentOutput(bool generateAll, QString fhpkgFile);
    bool generateCurrentOutput(bool generateAll);
    bool generateCurrentOutput();
    bool generateActiveOutput() override { return generateCurrentOutput(false, QString(), false); }
    QList<FhSkinEditorWindow *> projectSkinEditors() const override;
    FhSkinEditorWindow *openRecoveredSkinEditor(const FhRecoveryEntry &entry) override;
    void generateFhpkg();
    void publish();
    QString getSaveFilename(QString extension);
    void featureCheck();
    void openOutput(bool liveUpdate);
    void openOutput();
    void outputFolderChanged();
    void eraseOutputFolder(bool keepTiles);
    void eraseOutputFolder();
    void eraseOutputFolderKeepTiles();
    void panoramaProjectSaved();
    void slotFocusIn() override;
    void slotFocusOut();
    void toggleAutoGenerate(bool liveUpdate);

protected slots:
    void updateOutputSize();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the export run's checks refused, in one box.
    void showRefusals(HlvConfigPanoramaOutputItem *item, const QStringList &refusals);
    // The parts of the dock, top to bottom, and its wiring; the constructor's steps.
    void buildListRow(QSize listIcons, QSize menuIcons);
    void buildFolderRows(QGridLayout *grid, bool smallIcons);
    void buildActionRows(QGridLayout *grid, bool smallIcons, QSize actionIcons);
    void wireLiveUpdate();
    void wireProject();
    // A new output of the kind of action, or from the template of that name.
    void createOutput(QAction *action, const QString &templateName);
    bool runLiveUpdate();
    // A copy of the skin of the skin editor window open for this project;
    // null without one (the export then reads the output's skin file).
    QSharedPointer<Skin> openEditorSkin();
    QList<HlvConfigPanoramaOutputItem *> outputItems() const;

    FhOutputGeneration *m_generation = nullptr;
    QPointer<FhProgressWidget> m_progress;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QPointer<HlvConfigPanoramaOutputItem> m_activeOutput;
    QPointer<HlvConfigPanoramaOutputItem> m_shownOutput;
    QComboBox *m_outputList = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_templateButton = nullptr;
    QMenu *m_addMenu = nullptr;
    QMenu *m_fromTemplateMenu = nullptr;
    QMenu *m_deleteMenu = nullptr;
    QMenu *m_templateMenu = nullptr;
    QMenu *m_replaceTemplateMenu = nullptr;
    QMenu *m_deleteTemplateMenu = nullptr;
    QFrame *m_separator = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QLabel *m_outputFolderLabel = nullptr;
    FhFileLabelEdit *m_outputFolder = nullptr;
    FhOutputEraseButton *m_eraseButton = nullptr;
    QLabel *m_skinLabel = nullptr;
    FhOutputSkinWidget *m_skinWidget = nullptr;
    QLabel *m_outputLabel = nullptr;
    QVariantMap m_skinConfiguration;
    QVariantMap m_skinTablesConfiguration;
    QVariantMap m_skinColorsConfiguration;
    QPushButton *m_generateButton = nullptr;
    QPushButton *m_openButton = nullptr;
    FhOutputOpener *m_opener = nullptr;
    QPushButton *m_packageButton = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QLabel *m_outputSize = nullptr;
    QLabel *m_firstOutputHint = nullptr;
    QLabel *m_liveUpdateLabel = nullptr;
    QPointer<QAbstractButton> m_liveUpdateButton;
    FhOutputLiveUpdate *m_liveUpdate = nullptr;
    int m_liveUpdateCount = 0;
    FhOutputTemplateMenus *m_templates = nullptr;
    QAction *m_webAction = nullptr;
    QAction *m_transformationAction = nullptr;
    QAction *m_animationAction = nullptr;
    QAction *m_saveTemplateAction = nullptr;
    QAction *m_deleteOutputAction = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    FhOutputCloudStatus *m_cloudStatus = nullptr;
    bool m_updating = false;
    bool m_savingProject = false;
};
