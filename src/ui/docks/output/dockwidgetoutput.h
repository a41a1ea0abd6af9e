#pragma once
// DockWidgetOutput: the project window's "Output" dock. It lists the
// project's outputs (web tours, transformed images, animation videos), adds
// them with their defaults or from saved templates (FhOutputTemplateStore),
// deletes and edits them through the controller's undo commands, generates,
// packs and publishes them (asking and showing; FhOutputGeneration builds),
// opens the result (web tours through the built-in web server), erases their
// folder (FhOutputFolderErase) and regenerates the shown web output while the
// user edits.
// The dock never keeps item pointers beyond guarded ones: everything is read
// back from the project on every refresh.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class FhClickLabel;
class FhcloudApi;
class FhFileLabelEdit;
class FhOutputGeneration;
class FhOutputTemplateStore;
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
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The folder of saved output templates.
QDir outputTemplateDir();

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
    QString servedPrefix() const { return m_servedPrefix; }
    // True when a browser page of the output opened last is connected to the preview server.
    bool isLivePageOpen();
    // The page opened last for the output; tests read it.
    QString lastOpenedPage() const { return m_lastOpenedPage; }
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
    QToolButton *eraseButton() const { return m_eraseButton; }
    QPushButton *generateButton() const { return m_generateButton; }
    QPushButton *openButton() const { return m_openButton; }
    // The open button's menu of animation videos; null without clip videos.
    QMenu *openMenu() const { return m_openMenu; }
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
    // window calls it by name when the folder setting changed.
    void updateTemplateMenus() override;

private slots:
    void addOutput();
    void getUniqueOutputFolder(QString &outFolder, QString baseOutPath);
    void addOutputInitValues(HlvConfigPanoramaOutputItem *newOutput);
    void deleteOutput();
    void saveOutputAsTemplate();
    void overwriteTemplate();
    void deleteTemplate();
    void outputSelected();
    void outputEdited();
    void generateOutput();
    void generateCurrentOutputDef();
    bool generateCurrentOutput(bool generateAll, QString fhpkgFile, bool publish);
    bool generateCurrentOutput(bool generateAll, QString fhpkgFile);
    bool generateCurrentOutput(bool generateAll);
    bool generateCurrentOutput();
    bool generateActiveOutput() override { return generateCurrentOutput(false, QString(), false); }
    void generateFhpkg();
    void publish();
    QString getSaveFilename(QString extension);
    void featureCheck();
    void openOutput(bool liveUpdate);
    void openOutput();
    void openAnimationOutput();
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
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Everything a window export collected, in one box after its progress
    // window has gone: the writers' texts, what was kept of an earlier output,
    // then the notices (alone they make a plain warning, not an error summary).
    void showExportErrors(const QStringList &errors, const QStringList &notices, bool cancelled);
    // What the export run's checks refused, in one box.
    void showRefusals(HlvConfigPanoramaOutputItem *item, const QStringList &refusals);
    void addTemplateEntries(const QString &name);
    FhOutputTemplateStore templateStore() const;
    bool writeTemplate(const QString &name, bool creating);
    // The frame-range road of one animation output; 0 when rendered.
    int generateAnimationOutput(HlvConfigPanoramaOutputAnimation *output, const HlvPanoramaProjectSPtr &project);
    // One live regeneration when due: not while one runs, not within a
    // second of the last one's end.
    void regenerateLiveOutput();
    bool runLiveUpdate();
    // A copy of the skin of the skin editor window open for this project;
    // null without one (the export then reads the output's skin file).
    QSharedPointer<Skin> openEditorSkin();
    QString webPagePath(HlvConfigPanoramaOutputItem *item);
    // Registers the page's folder with the preview server and opens, points
    // or reloads the browser page.
    void openServedPage(FhWebServerDialog &server, const QString &page, const QString &config, bool liveUpdate);
    // The active animation output's file name, expanded, before its suffix.
    QString animationVideoBase() const;
    // The main video for null or the "Main Animation" entry, a clip's video
    // for one of its entries, nothing for any other action.
    void openAnimationVideo(QAction *action);
    QList<HlvConfigPanoramaOutputItem *> outputItems() const;

    FhOutputGeneration *m_generation = nullptr;
    bool m_liveUpdatePending = false;
    bool m_liveUpdateRunning = false;
    QElapsedTimer m_liveUpdateClock;
    QString m_servedPrefix;
    QString m_lastOpenedPage;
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
    QToolButton *m_eraseButton = nullptr;
    QLabel *m_skinLabel = nullptr;
    FhOutputSkinWidget *m_skinWidget = nullptr;
    QLabel *m_outputLabel = nullptr;
    QVariantMap m_skinConfiguration;
    QVariantMap m_skinTablesConfiguration;
    QVariantMap m_skinColorsConfiguration;
    QPushButton *m_generateButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QMenu *m_openMenu = nullptr;
    QAction *m_openVideoAction = nullptr;
    QList<QAction *> m_openMenuEntries;
    QPushButton *m_packageButton = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QLabel *m_outputSize = nullptr;
    QLabel *m_firstOutputHint = nullptr;
    QLabel *m_liveUpdateLabel = nullptr;
    QPointer<QAbstractButton> m_liveUpdateButton;
    int m_liveUpdateTimerId = 0;
    int m_liveUpdateCount = 0;
    QMap<QAction *, QString> m_fromTemplateEntries;
    QMap<QAction *, QString> m_replaceTemplateEntries;
    QMap<QAction *, QString> m_deleteTemplateEntries;
    QAction *m_webAction = nullptr;
    QAction *m_transformationAction = nullptr;
    QAction *m_animationAction = nullptr;
    QAction *m_saveTemplateAction = nullptr;
    QAction *m_deleteOutputAction = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    FhClickLabel *m_cloudStatus = nullptr;
    QPointer<QMenu> m_statusMenu;
    QString m_lastTemplateName;
    bool m_updating = false;
    bool m_savingProject = false;
};
