#pragma once
// The property panel of the skin editor window: a column of collapsible
// sections that shows the selected elements (or the skin, a skin sound or
// the opened container) and turns every change into one controller call.
// The panel never writes the skin; the model's changed() makes it refill.

#include "skinmodel2.h"
#include "skinpropertyids.h"

#include <QList>
#include <QMap>
#include <QMediaPlayer>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>
#include <functional>

class FhSkinController;
class SkinElementResizable;
class FhCollapseHeader;
class FhDoubleSpinBox;
class FhEnableSpinBox;
class FhTextEdit;
class FhWarningIcon;
class FhAnchorWidget;
class FhClickLabel;
class FhColorButton;
class FhTourNodesCombobox;
class UrlDropLineEdit;
class FhFileLabelEdit;
class FhVideoIdEdit;
class FhTagsWidget;
class ClonerTagsTable;
class QSlider;
class FhInfoIcon;
class FhLanguageSelector;
class KeycodeLineEdit;
class ResetLabel;
class CustomPropertiesTable;
class QAudioOutput;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QSpinBox;
class QTemporaryFile;
class QVBoxLayout;

// A multi-line field that reports leaving it, changed or not.
#include "skinpropstextedit.h"

class SkinProperties : public QWidget, public SkinPropertyIds
{
    Q_OBJECT
public:
    // The sections in display order.
    enum Section : int {
        SectionSkinSettings = 0, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes, SectionPosition, SectionAppearance, SectionRectangle,
        SectionScrollArea, SectionText, SectionImage, SectionNodeImage, SectionSvgImage, SectionLottie, SectionPdf, SectionExternalImage, SectionHotspotTemplate,
        SectionNodeMarker, SectionCloner, SectionTimer, SectionMap, SectionVideo, SectionSeekbar, SectionCodeCustomProperties, SectionCode, SectionAccessibility,
        SectionAdvanced, SectionSound, SectionActions, SectionModifiers, SectionNotes, SectionCount
    };

    // How a sound preview is started; the default hands the file to the
    // player. Tests replace it, as there is no audio device there.
    using SoundStarter = std::function<void(QMediaPlayer *player, const QUrl &file)>;
    static void setSoundStarter(SoundStarter starter);

    SkinProperties(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> model, QWidget *window,
                   QScrollArea *scrollArea);
    ~SkinProperties() override;

    FhCollapseHeader *header(int section) const { return m_headers.value(section); }
    QWidget *content(int section) const { return m_contents.value(section); }
    // The open-state key of a section under "skineditor/".
    static QString sectionKey(int section);
    // The mask of one element's class; the mask of a selection is the AND.
    static quint64 sectionMask(const SkinElementSPtr &element);
    // The temporary file of the sound preview, empty while none plays.
    QString soundPreviewFile() const;
    QMediaPlayer *soundPlayer() const { return m_player; }

signals:
    void signalToggleSoloMode(bool solo);

public slots:
    void slotSkinChanged();
    void slotUpdateProperties();
    // The window's requests for the text, image and linked-asset sections;
    // they have nothing to act on until those sections exist.
    void slotRefreshAssets() {}
    void slotRemoveAssetsLinks(QWidget *) {}
    void setSoloMode(bool v);
    bool inSoloMode() const { return m_solo; }
    void slotShowActions();
    void slotShowModifiers();
    void slotShowPrevNextPane(bool next);
    void slotShowPrevNextPane() { slotShowPrevNextPane(false); }
    void openTextEdit() {}
    void compToolboxGraphicPicked(QStringList) {}

private slots:
    void slotPropertyModified();
    void slotPropertiesHeaderToggled(bool open);
    void slotToggleAllOpen(bool open);
    void slotEmitToggleSoloMode(bool v);
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();
    void slotLogic();
    void slotCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotValueEditor();
    void slotAddCustPropVariables();
    void slotShowHideCustomProperties();
    void generateUniqueId();
    void slotLockAspectRatio();
    void slotUnitChanged();
    void slotEnableZIndex();
    void slotDisableZIndex();
    void slotClearKeyCode();
    void slotPlayStopSkinSound();
    void slotSoundStateChanged(QMediaPlayer::PlaybackState state);
    void slotCodeFileChanged(const QString &fn);
    void slotPdfToolbarChanged();
    void slotVideoTypeChanged();
    void slotClonerSourceChanged();
    void slotClonerExposeChanged();
    void slotClonerInvertControls();
    void slotClonerTransitionControls();
    void slotNodeImageEnableControls();

public:
    void openPropertiesHeader(FhCollapseHeader *header);

    // ---- widgets (public for the tests that drive them) ----
    // Skin settings, margins, notes
    QSpinBox *canvasWidth = nullptr, *canvasHeight = nullptr, *canvasGrid = nullptr;
    QSpinBox *marginTop = nullptr, *marginBottom = nullptr, *marginLeft = nullptr, *marginRight = nullptr;
    FhLanguageSelector *language = nullptr;
    QLineEdit *embeddedStylesheet = nullptr;
    QPushButton *stylesheetEdit = nullptr;
    FhTextEdit *skinNotes = nullptr;
    QLabel *projectPropertiesLabel = nullptr;
    FhInfoIcon *projectPropertiesInfo = nullptr;
    CustomPropertiesTable *customProperties = nullptr;
    QPushButton *addCustomProperties = nullptr;
    // Sound
    QLineEdit *soundId = nullptr;
    FhDoubleSpinBox *soundLevel = nullptr;
    QSpinBox *soundLoop = nullptr;
    QPushButton *soundPreview = nullptr;
    // Position
    QLineEdit *elementId = nullptr;
    FhWarningIcon *idWarning = nullptr;
    ResetLabel *positionLabel = nullptr;
    FhClickLabel *xLabel = nullptr, *yLabel = nullptr;
    FhDoubleSpinBox *posX = nullptr, *posY = nullptr, *width = nullptr, *height = nullptr;
    QLineEdit *posXCss = nullptr, *posYCss = nullptr, *widthCss = nullptr, *heightCss = nullptr;
    QComboBox *xUnit = nullptr, *yUnit = nullptr, *widthUnit = nullptr, *heightUnit = nullptr;
    FhAnchorWidget *anchor = nullptr;
    QPushButton *lockAspect = nullptr;
    QPushButton *resetSize = nullptr, *resetSizeHalf = nullptr;
    QList<QWidget *> sizeRowWidgets;
    QSpacerItem *sizeSpacer = nullptr;
    QGridLayout *positionGrid = nullptr;
    // Appearance
    ResetLabel *scalingLabel = nullptr, *angleLabel = nullptr, *alphaLabel = nullptr;
    FhDoubleSpinBox *scaleX = nullptr, *scaleY = nullptr, *angle = nullptr, *alpha = nullptr;
    FhAnchorWidget *center = nullptr;
    QCheckBox *visible = nullptr, *handCursor = nullptr, *masking = nullptr;
    QLabel *maskingLabel = nullptr;
    // Accessibility
    QSpinBox *tabIndex = nullptr;
    QLineEdit *ariaLabel = nullptr, *ariaDescription = nullptr;
    SkinPropsTextEdit *ariaDetails = nullptr;
    QComboBox *ariaRole = nullptr;
    QCheckBox *ariaHidden = nullptr;
    // Advanced
    FhEnableSpinBox *zIndex = nullptr;
    QCheckBox *zIndexDefault = nullptr, *permeable = nullptr, *noTranslation = nullptr;
    QLineEdit *hotspotProxy = nullptr, *cssClasses = nullptr, *cssStyles = nullptr, *cssStylesInner = nullptr;
    QPushButton *cssClassesEdit = nullptr, *cssStylesEdit = nullptr, *cssStylesInnerEdit = nullptr;
    QLabel *cssStylesInnerLabel = nullptr;
    KeycodeLineEdit *keyCode = nullptr;
    QPushButton *keyCodeClear = nullptr;
    // Notes
    FhTextEdit *notes = nullptr;
    // Logic buttons and their warning icons, by logic property code.
    QMap<int, QPushButton *> logicButtons;
    QMap<int, FhWarningIcon *> logicWarnings;
    // Hotspot template
    QCheckBox *hotspotDistort = nullptr;
    FhDoubleSpinBox *hotspotDistance = nullptr;
    QPushButton *hotspotAddImage = nullptr;
    // Scroll area
    FhDoubleSpinBox *scrollInnerWidth = nullptr, *scrollInnerHeight = nullptr;
    QLineEdit *scrollInnerWidthCss = nullptr, *scrollInnerHeightCss = nullptr;
    QComboBox *scrollInnerWidthUnit = nullptr, *scrollInnerHeightUnit = nullptr;
    FhAnchorWidget *scrollAlignment = nullptr;
    QComboBox *scrollHorizontal = nullptr, *scrollVertical = nullptr;
    FhColorButton *scrollForeground = nullptr, *scrollBackground = nullptr, *scrollCorner = nullptr;
    QSpinBox *scrollbarWidth = nullptr;
    // Node marker
    FhTourNodesCombobox *markerNode = nullptr;
    QComboBox *markerNormalClone = nullptr, *markerActiveClone = nullptr;
    FhWarningIcon *markerNormalWarning = nullptr, *markerActiveWarning = nullptr;
    // Timer
    QComboBox *timerType = nullptr, *timerRepeat = nullptr;
    FhDoubleSpinBox *timerTimeout = nullptr;
    // Seekbar
    FhColorButton *seekbarPlayback = nullptr, *seekbarDownload = nullptr, *seekbarPlayheadColor = nullptr;
    QCheckBox *seekbarPlayhead = nullptr;
    QSpinBox *seekbarPlayheadSize = nullptr;
    QLabel *seekbarPlayheadColorLabel = nullptr, *seekbarPlayheadSizeLabel = nullptr;
    QComboBox *seekbarMedia = nullptr;
    // External image
    UrlDropLineEdit *externalUrl = nullptr;
    QCheckBox *externalUnload = nullptr, *externalEnlarge = nullptr, *externalClip = nullptr,
              *externalScrollbars = nullptr;
    QComboBox *externalScaling = nullptr;
    FhAnchorWidget *externalAlignment = nullptr;
    QLineEdit *externalAltText = nullptr;
    // PDF document
    FhFileLabelEdit *pdfFile = nullptr;
    FhWarningIcon *pdfFileWarning = nullptr;
    QCheckBox *pdfToolbar = nullptr, *pdfSidebar = nullptr, *pdfTextSearch = nullptr, *pdfFullscreen = nullptr,
              *pdfPrinting = nullptr, *pdfTools = nullptr, *pdfLinks = nullptr, *pdfUnload = nullptr;
    QSpinBox *pdfStartPage = nullptr;
    // The labels and boxes that only matter with the toolbar.
    QList<QWidget *> pdfToolbarOptions;
    // Video
    QComboBox *videoType = nullptr;
    FhFileLabelEdit *videoFile = nullptr, *videoPosterFile = nullptr;
    FhWarningIcon *videoFileWarning = nullptr, *videoPosterWarning = nullptr;
    QLineEdit *videoUrl = nullptr, *videoPosterUrl = nullptr;
    FhVideoIdEdit *videoId = nullptr;
    QLabel *videoFileLabel = nullptr, *videoUrlLabel = nullptr, *videoIdLabel = nullptr,
           *videoPosterFileLabel = nullptr, *videoPosterUrlLabel = nullptr;
    QCheckBox *videoAutoplay = nullptr, *videoControls = nullptr, *videoLoop = nullptr, *videoMute = nullptr,
              *videoUnload = nullptr;
    // Cloner
    QComboBox *clonerDirection = nullptr, *clonerRepeatUnit = nullptr, *clonerSource = nullptr,
              *clonerSkinId = nullptr;
    QCheckBox *clonerInvert = nullptr, *clonerInvertOrder = nullptr, *clonerAutoSize = nullptr,
              *clonerCenter = nullptr, *clonerTransition = nullptr, *clonerExpose = nullptr,
              *clonerSkipEmpty = nullptr, *clonerInheritTags = nullptr, *clonerScrollToView = nullptr;
    FhDoubleSpinBox *clonerTransitionTime = nullptr, *clonerRepeat = nullptr;
    QLabel *clonerTransitionLabel = nullptr, *clonerTimeLabel = nullptr, *clonerSecondsLabel = nullptr,
           *clonerRepeatLabel = nullptr, *clonerFilterLabel = nullptr, *clonerFilterKindLabel = nullptr,
           *clonerDescriptionLabel = nullptr, *clonerActiveNodeLabel = nullptr;
    QPushButton *clonerRepeatLogic = nullptr;
    FhTagsWidget *clonerTags = nullptr;
    ClonerTagsTable *clonerTable = nullptr;
    QLineEdit *clonerDescription = nullptr;
    // Node image
    FhTourNodesCombobox *nodeImageNode = nullptr;
    QComboBox *nodeImageProjection = nullptr, *nodeImageView = nullptr;
    FhDoubleSpinBox *nodeImagePan = nullptr, *nodeImageTilt = nullptr, *nodeImageRoll = nullptr,
                    *nodeImageFov = nullptr;
    QSlider *nodeImagePanSlider = nullptr, *nodeImageTiltSlider = nullptr, *nodeImageRollSlider = nullptr,
            *nodeImageFovSlider = nullptr;
    QLabel *nodeImageFovMaxLabel = nullptr;

private:
    void createSkinSettingsSection(QWidget *host);
    void createSoundSection();
    void createPositionSection();
    void createAppearanceSection();
    void createAccessibilitySection();
    void createAdvancedSection();
    QPushButton *createLogicButton();
    QWidget *logicLabelCell(QWidget *label, int code);
    QIcon logicButtonIcon(int code) const;
    // The resource name of that icon (also kept on the button as "logicIcon").
    QString logicIconFile(int code) const;
    QPushButton *createValueEditorButton();
    void fillUnitCombo(QComboBox *combo, bool withAuto);

    void applyMask(quint64 mask);
    void fillWidgets();
    void fillSkin(const SkinModel2SPtr &model);
    void fillSound(SkinSound *sound);
    void fillElements(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void setVisibilityPositionDimensionFields();
    void updateLogic(const SkinModel2SPtr &model);
    void setAspectRatioForModElement(SkinElementResizable *modifiedElement);
    void sendElement(const SkinElementSPtr &carrier, PropertiesElements id);
    void unitChanged(QComboBox *combo);
    void stopSoundPreview();
    void saveOpenStates() const;
    // The active element when an edit of a section for elements of `kind`
    // may go out (model and controller alive, not filling); else null.
    SkinElementSPtr editTarget(int kind) const;
    void createHotspotSection();
    void fillHotspot(const QList<SkinElementSPtr> &elements);
    void addHotspotCustImgElement();
    void createScrollAreaSection();
    void fillScrollArea(const QList<SkinElementSPtr> &elements);
    void scrollUnitChanged(QComboBox *combo);
    void createMarkerSection();
    void fillMarker(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void createTimerSection();
    void fillTimer(const QList<SkinElementSPtr> &elements);
    void createSeekbarSection();
    void fillSeekbar(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    // The media a seek bar can follow: file videos of the skin, the video
    // panorama, the sounds, then the project's pinned audio and video.
    QStringList seekbarMediaIds(const SkinModel2SPtr &model) const;
    void createExternalSection();
    void fillExternal(const QList<SkinElementSPtr> &elements);
    void createPdfSection();
    void fillPdf(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void createVideoSection();
    void fillVideo(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void createClonerSection();
    void fillCloner(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    // The empty entry, the built-in hotspot skin ids, then the skin's templates.
    void fillClonerSkinIds(const SkinModel2SPtr &model);
    void createNodeImageSection();
    void fillNodeImage(const QList<SkinElementSPtr> &elements);

    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window = nullptr;
    QString m_lastPath;
    bool m_solo = false;
    bool m_filling = false;
    quint64 m_lastMask = 0;
    int m_lastVariableCount = -1;
    QList<FhCollapseHeader *> m_headerList;
    QList<FhCollapseHeader *> m_headers;
    QList<QWidget *> m_contents;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QTemporaryFile *m_soundFile = nullptr;
    QFileSystemWatcher *m_codeWatcher = nullptr;
    QStringList m_markerCloneIds;
};
