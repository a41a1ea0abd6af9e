#pragma once
// The property panel of the skin editor window: a column of collapsible
// sections that shows the selected elements (or the skin, a skin sound or
// the opened container) and turns every change into one controller call.
// The panel never writes the skin; the model's changed() makes it refill.

#include "skinmodel2.h"
#include "skinpropertyids.h"
#include "skinrecords.h"
#include "skinpropertyselection.h"

#include <QList>
#include <QMap>
#include <QMediaPlayer>
#include <QPointer>
#include <QQuickWidget>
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
class FhMarkdownHtmlLineEdit;
class FhVideoIdEdit;
class FhTagsWidget;
class ClonerTagsTable;
class QSlider;
class FhInfoIcon;
class FhLanguageSelector;
class KeycodeLineEdit;
class ResetLabel;
class CustomPropertiesTable;
class ActionsTable;
class VariablesTable;
class ExternalFilesTable;
class SkinExternalFile;
class SkinLocalFile;
class ModifiersTable;
class LocalFilesTable;
class SkinElementCode;
class FhColorButton;
class PlaceholdersMenu;
class SplitValuesWidget;
class QDialog;
class QToolButton;
class QSlider;
class ImageLabel;
class QAudioOutput;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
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

class SkinProperties : public QWidget, public SkinPropertyIds, public SkinPropertySelection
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
    // The rows selected in the actions and modifiers tables, for cut, copy and paste.
    QList<SkinElementActionSPtr> selectedActions() const override;
    QList<SkinElementModifierSPtr> selectedModifiers() const override;
    QList<SkinVariable *> selectedVariables() const override;
    // Shows only "Actions" (true) or "Modifiers"; again, the sections open before.
    void showOnlySection(bool actions);

signals:
    void signalToggleSoloMode(bool solo);

public slots:
    void slotSkinChanged();
    void slotUpdateProperties();
    // The window's requests for the text, image and linked-asset sections;
    // they have nothing to act on until those sections exist.
    // Reloads the linked files of the selection, or of the whole skin.
    void slotRefreshAssets();
    // Forgets the links of the selection (or skin), keeping the stored pictures.
    void slotRemoveAssetsLinks(QWidget *sender);
    void setSoloMode(bool v);
    bool inSoloMode() const { return m_solo; }
    void slotShowActions() { showOnlySection(true); }
    void slotShowModifiers() { showOnlySection(false); }
    void slotShowPrevNextPane(bool next);
    void slotShowPrevNextPane() { slotShowPrevNextPane(false); }
    // Edits the text of the selected text elements in a dialog.
    void openTextEdit();
    // Finishes a pick from the components toolbox: normal, over and pressed file.
    void compToolboxGraphicPicked(QStringList filenames);
    // Image section.
    void changeImage();
    void setImageFromFilename(QString fn, bool svg, QWidget *senderButton);
    void loadImageFile(QString fn, QImage &img);
    void clearImage();
    void convertToButton();
    // The natural size of the selected pictures, or half of it.
    void resetImageSize();
    void getGraphicFromCompToolbox();
    // Code element section.
    void slotCodeModified();
    void slotSaveCode();
    void slotCodeFilenameChanged();
    void slotSetupCodeWidgets();
    // Custom properties of code elements: rebuilt from a script, shown, stored.
    void slotParseCodeProperties(QString code);
    void slotSetCodePropFields(QVariantMap props);
    void slotCodePropModified();
    // Lottie animation section.
    void changeLottie();
    void setLottieFromFilename(QString fn);
    void lottieStatusChanged(QQuickWidget::Status status);
    void slotLottieHoverChanged();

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
    // Map section: rows by map type, enabling by map, API, radar, clustering and overlay.
    void slotMapTypeToggled(bool hideAll);
    void slotMapTypeToggled();
    void slotMapTypeButtonClicked();
    void slotMapChanged();
    void slotMapApiChanged();
    void slotRadarEnabled();
    void slotMarkerClusteringEnabled();
    void slotFloorplanOverlayChanged();
    void slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction, int originalActionIndex);
    void slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex);
    void slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                            SkinElementModifierSPtr originalModifier);
    void slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex);
    void slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotDeleteActionsModifiers(bool modifiers);
    void slotCutCopy(bool cut);
    void slotPaste();
    // Variables and external files.
    void slotCreateVariable(SkinVariable *var);
    void slotModifyVariable(SkinVariable *var, SkinVariable *modVar);
    void slotDeleteVariable(SkinVariable *var);
    void slotRearrangeVariable(int oldIndex, int newIndex);
    void slotDeleteAllVariables();
    void slotFindVariable(SkinVariable *var, bool rename);
    void slotSelectVariable(SkinVariable *var);
    void slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile, QList<SkinExternalFile *> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    // Rectangle and text sections.
    void slotBackgroundEnabled();
    void slotRectangleBorder();
    void slotResetBorderWidth();
    void slotResetBorderColor();
    void slotResetBorderRadius();
    void slotDefaultFontChanged();
    void slotInsertPlaceholder(QString placeholder);
    void slotResetPadding();
    void showContextMenuRefreshButtons(QPoint pos);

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
    QLabel *hotspotPositionNote = nullptr; // shown for hotspot templates only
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
    // Rectangle
    QLabel *backgroundLabel = nullptr, *backgroundEnabledLabel = nullptr, *backgroundColorLabel = nullptr;
    QCheckBox *backgroundEnabled = nullptr;
    FhColorButton *backgroundColor = nullptr;
    QLabel *borderLabel = nullptr, *imageBorderLabel = nullptr, *imageBorderRadiusLabel = nullptr;
    ResetLabel *borderWidthLabel = nullptr, *borderRadiusLabel = nullptr, *borderColorLabel = nullptr;
    SplitValuesWidget *borderWidthSplit = nullptr, *borderRadiusSplit = nullptr, *borderColorSplit = nullptr,
                      *imageBorderRadiusSplit = nullptr;
    QList<QWidget *> rectangleRows[6];
    // Text
    FhMarkdownHtmlLineEdit *textField = nullptr;
    QToolButton *placeholderButton = nullptr;
    PlaceholdersMenu *placeholders = nullptr;
    FhColorButton *textColor = nullptr;
    QCheckBox *defaultFont = nullptr;
    QLabel *fontSizeLabel = nullptr, *fontWeightLabel = nullptr;
    QSpinBox *fontSize = nullptr;
    QComboBox *fontWeight = nullptr, *textAlign = nullptr, *textAlignVertical = nullptr;
    QCheckBox *wordWrap = nullptr, *autoSize = nullptr, *scrollBar = nullptr, *elide = nullptr;
    ResetLabel *paddingLabel = nullptr;
    SplitValuesWidget *paddingSplit = nullptr;
    // Variables and the skin's external files
    VariablesTable *variablesTable = nullptr;
    ExternalFilesTable *externalFilesTable = nullptr;
    // Actions and modifiers
    ActionsTable *actionsTable = nullptr;
    ModifiersTable *modifiersTable = nullptr;
    // Image
    QLabel *imageNormalLabel = nullptr, *imageOverLabel = nullptr, *imagePressedLabel = nullptr;
    ImageLabel *imageNormal = nullptr, *imageOver = nullptr, *imagePressed = nullptr;
    QToolButton *imageChange[3] = {}, *imageRemoveOver = nullptr, *imageRemovePressed = nullptr,
                *convertButtonImage = nullptr;
    QPushButton *imagePick[3] = {};
    QPushButton *imageRefresh[3] = {};
    QComboBox *imageFormat = nullptr;
    QSpinBox *imageQuality = nullptr;
    QSlider *imageQualitySlider = nullptr;
    QLabel *imageQualityLabel = nullptr, *imageQualityLow = nullptr, *imageQualityHigh = nullptr;
    QLineEdit *imageAltText = nullptr;
    QCheckBox *imageLazyLoading = nullptr;
    QList<QWidget *> imageRows[4]; // normal, over, pressed, convert
    // SVG Image
    ImageLabel *svgPreview[3] = {};
    QToolButton *svgChange[3] = {}, *svgRemoveOver = nullptr, *svgRemovePressed = nullptr, *convertButtonSvg = nullptr;
    QPushButton *svgPick[3] = {};
    QPushButton *svgRefresh[3] = {};
    QCheckBox *svgFirstFrame = nullptr;
    QLineEdit *svgAltText = nullptr;
    // What the user last chose or removed per state: normal, over, pressed.
    FhSkinImage heldImages[3];
    QPointer<QPushButton> pickRequester;
    // The text dialog while it is open.
    QPointer<QDialog> textDialog;
    // Logic buttons and their warning icons, by logic property code.
    QMap<int, QPushButton *> logicButtons;
    QMap<int, FhWarningIcon *> logicWarnings;
    // Code element
    FhTextEdit *codeEdit = nullptr;
    QPushButton *codeEditorButton = nullptr, *codeSaveButton = nullptr;
    QCheckBox *codeFromFile = nullptr;
    FhFileLabelEdit *codeFileEdit = nullptr;
    // Made for the first shown code element, whose lists they edit.
    ExternalFilesTable *codeExternalFilesTable = nullptr;
    LocalFilesTable *codeLocalFilesTable = nullptr;
    // Custom properties: the field, declared type and default of each id.
    QMap<QString, QWidget *> codePropFields;
    QMap<QString, QString> codePropTypes;
    QMap<QString, QVariant> codePropDefaults;
    QStringList codePropIds;
    QLabel *codePropsMessage = nullptr;
    FhInfoIcon *codePropsInfo = nullptr;
    // Lottie animation
    ImageLabel *lottiePreview = nullptr;
    QToolButton *lottieChange = nullptr;
    QPushButton *lottiePick = nullptr, *lottieRefresh = nullptr;
    QComboBox *lottieHover = nullptr, *lottieScaling = nullptr;
    QCheckBox *lottieAutoPlay = nullptr, *lottieBackwards = nullptr;
    QLabel *lottieLoopLabel = nullptr;
    QSpinBox *lottieLoop = nullptr;
    FhInfoIcon *lottieLoopInfo = nullptr;
    FhDoubleSpinBox *lottieSpeed = nullptr;
    FhAnchorWidget *lottieAlignment = nullptr;
    FhColorButton *lottieBackground = nullptr;
    // The view of the latest chosen animation, rendered once it is ready.
    QPointer<QQuickWidget> lottieView;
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
    // Map
    QRadioButton *mapTypeMap = nullptr, *mapTypeFloorplan = nullptr;
    QButtonGroup *mapTypeGroup = nullptr;
    QLabel *mapLabel = nullptr, *mapApiLabel = nullptr, *mapApiKeyLabel = nullptr, *mapZoomLabel = nullptr,
           *mapSatelliteLabel = nullptr, *mapUiLabel = nullptr, *mapNodeChangeLabel = nullptr,
           *mapRadarColorLabel = nullptr, *mapRadarSizeLabel = nullptr, *mapClusteringLabel = nullptr,
           *mapCloneLabel = nullptr, *mapPinOrderLabel = nullptr, *mapAlignmentLabel = nullptr,
           *mapOverlayLabel = nullptr, *mapOpacityLabel = nullptr;
    QComboBox *mapCombo = nullptr, *mapApi = nullptr, *mapMarkerClone = nullptr, *mapPinOrder = nullptr,
              *mapOverlay = nullptr;
    QLineEdit *mapApiKey = nullptr;
    FhInfoIcon *mapApiKeyInfo = nullptr, *mapSimpleInfo = nullptr;
    QCheckBox *mapSimpleFloorplan = nullptr, *mapDisable3d = nullptr, *mapControls = nullptr,
              *mapFractionalZoom = nullptr, *mapCenterNode = nullptr, *mapSwitchFloorplans = nullptr,
              *mapRadarEnabled = nullptr, *mapClustering = nullptr, *mapUnloadOnHide = nullptr;
    QSpinBox *mapInitialZoom = nullptr, *mapRadarSize = nullptr;
    FhColorButton *mapRadarColor = nullptr;
    FhWarningIcon *mapMarkerWarning = nullptr;
    FhAnchorWidget *mapAlignment = nullptr;
    FhDoubleSpinBox *mapOverlayOpacity = nullptr;

private:
    void createSkinSettingsSection(QWidget *host);
    void createSoundSection();
    void createPositionSection();
    void createAppearanceSection();
    void createAccessibilitySection();
    void createAdvancedSection();
    void createRectangleSection();
    void createTextSection();
    void createImageSection();
    void createSvgImageSection();
    bool dispatchSvg(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active);
    void fillSvg(const QList<SkinElementSPtr> &elements);
    void createLogicTables();
    void createVariablesAndFiles();
    void refreshVariablesAndFiles();
    // Shows the single selected element, or the opened container, in the tables.
    void updateLogicTables(const SkinModel2SPtr &model);
    QList<int> m_rememberedOpen;
    bool dispatchImage(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active);
    void applyImageMask(quint64 mask);
    void fillImage(const QList<SkinElementSPtr> &elements);
    void fillRefreshButtons(const QList<SkinElementSPtr> &elements);
    // The linked-asset slot a refresh button stands for, or -1.
    int assetSlotOf(const QObject *button) const;
    QString chooseOpenFile(const QString &title, const QString &filter);
    // The edits of the rectangle and text sections; false when `s` is none of theirs.
    bool dispatchRectangleText(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active);
    void applyRectangleTextMask(quint64 mask);
    void fillRectangleText(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    bool dispatchText(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active);
    void fillText(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void createCodeSection();
    void fillCode(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void setCodeFileTables(const SkinElementSPtr &owner);
    void openCodeEditor();
    void codeFromFileToggled();
    // Reading a script file: those of the skin's folder, agreed ones or picked ones.
    bool codeFileAgreed(const QString &fn) const;
    void syncCodeProperties(SkinElementCode *code);
    void createLottieSection();
    void fillLottie(const QList<SkinElementSPtr> &elements);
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
    // Every element but the root, maps and node markers, sorted: what a
    // marker or a map pin may be cloned from.
    QStringList cloneCandidateIds(const SkinModel2SPtr &model) const;
    void createMapSection();
    // The project's map lists and the item lists of the map section's combos.
    void refreshMapLists(const SkinModel2SPtr &model);
    void fillMap(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);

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
    // The script source of the shown code element may have changed.
    bool m_codeReload = false;
    // The code element whose file lists the tables show.
    SkinElementSPtr m_codeFilesOwner;
    QStringList m_markerCloneIds;
    QStringList m_mapCloneIds;
    // The project's floor plan ids, sorted; rebuilt on every refresh.
    QStringList m_floorplanIds;
    // Script files the skin names that may be read: in its folder or agreed to.
    QStringList m_watchedCodeFiles;
};
