/*
 * Holds the state that the panel's sections share. The section structs group pointers to controls,
 * null until the builders run, while m_edited points to the output whose values the controls show
 * and against which edits are compared. For a section, a create step builds the controls, a
 * refresh step fills them from an output and a compare step writes differences into a clone of it.
 * updateOutput() runs the refresh steps and outputEdited() the compare steps, each in an order
 * that some of the steps depend on.
 */
#pragma once
// OutputHtml5PropertiesWidget: the Properties dock's panel for an HTML5
// output. Its sections write their controls from the output on a refresh and
// turn one changed control into one "Modify Web Output" command. The
// sections' builders, refreshes and comparisons live in one source file per
// pair of sections; the comparison runs in the panel's fixed field order.

#include "dialogcubefacequality.h"
#include "outputpropertieswidget.h"

#include <QVariantMap>
#include <array>
#include <memory>

// Names are enough here, as the header only holds pointers to these types. A source file that uses
// their members includes the full headers itself.
class AnimSequenceComboBox;
class AssetsEditTable;

class FhFileLineEdit;
class FhOutputSkinWidget;
class LevelsEditTable;
class QFileSystemWatcher;
class FhFileLabelEdit;
class FhInfoIcon;
class HtmlTemplateForm;
class QPushButton;
class HlvConfigPanoramaOutputHtmlCss;
class MenuLinksEditTable;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSlider;

class OutputHtml5PropertiesWidget : public OutputPropertiesWidget
{
    Q_OBJECT
public:
    OutputHtml5PropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    void connectSignals(PropertiesPanelSignals *relay) override;
    // Defined in the source file because deleting m_form needs the complete HtmlTemplateForm,
    // which is only declared here.
    ~OutputHtml5PropertiesWidget() override;

    // The patterns offered for the multiresolution tile file names.
    static QStringList tilePatterns();

    // The accessors from here on hand out the panel's own widgets. Ownership stays with the panel,
    // so a caller must not delete them or keep them longer than the panel lives.
    MenuLinksEditTable *menuLinksTable() const { return m_ctl.menuLinks; }
    FhInfoIcon *flyInInfoIcon() const { return m_rot.flyInInfo; }
    // The form of the chosen HTML template; null while none could be run.
    HtmlTemplateForm *templateForm() const { return m_form.get(); }
    LevelsEditTable *levelsTable() const { return m_img.levels; }
    // Null while no dialog is open: the dialog deletes itself on closing, and the QPointer
    // follows.
    DialogCubefaceQuality *cubefaceQualityDialog() const { return m_img.qualityDialog; }
    FhOutputSkinWidget *vrSkinChooser() const { return m_vr.skin; }
    QFileSystemWatcher *folderWatcher() const { return m_vr.watcher; }
    // The effective JPEG quality of each cube face (front, right, back, left, top, bottom).
    std::array<int, 6> faceQualities() const { return m_img.faces; }

signals:
    void signalFlyInView();

public slots:
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void projectChanged() override;
    void currentNodeChanged() override;
    void basePathChanged() override;
    // Fills every section from m_edited, and returns without touching them if there is none.
    void updateOutput() override;
    void outputSkinsChanged() override;

protected:
    void createWidgets() override;
    // Changes which output is edited but does not refresh the controls; updateOutput() does that.
    void setOutput(HlvConfigPanoramaOutputItem *output) override;

protected slots:
    // Does nothing while m_updating is set, so a refresh cannot turn into an edit.
    void outputEdited() override;

private slots:
    void transitionFlyInInfoClicked();
    void autoRotUseAnimationChanged();
    void updateAutoRotNodeFilter();
    void linkActivated(QString link);
    void slotMenuLinkModifiedOrAdded(HlvConfigPanoramaOutputItem *outputConfig,
                                     HlvConfigPanoramaOutputItem *modifiedOutputConfig, QString text);
    void hotspotTextboxAutosizeChanged();
    void updateHtmlTemplate();
    void editHtmlTemplate();
    void htmlOutputFormatChanged(int index);
    void htmlOutputFileChanged();
    void updateOptimalLabel();
    // The first argument is the output before the change, the second the finished clone with the
    // new level. The slot does no comparison of its own.
    void slotLevelModifiedOrAdded(HlvConfigPanoramaOutputItem *outputConfig,
                                  HlvConfigPanoramaOutputItem *modifiedOutputConfig, QString text);
    // Changes only which rows are visible. The choice itself is stored by outputEdited(),
    // connected to the same button.
    void multiResToggled();
    // The link's text is the face size as plain digits, put there by updateOptimalLabel().
    void optimalValueClicked(QString link);
    void openCubefaceQuality();
    void autoLevelsToggled();

private:
    // Each compare step writes the differing fields into copy and sets code
    // to the last one's code.
    void createAutoRotationWidgets();
    void refreshAutoRotation(const HlvConfigPanoramaOutputHtmlCss &h);
    void compareAutoRotation(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy,
                             int &code);
    void createControlWidgets();
    void refreshControl(const HlvConfigPanoramaOutputHtmlCss &h);
    void compareControl(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    void createHotspotWidgets();
    void refreshHotspots(const HlvConfigPanoramaOutputHtmlCss &h);
    void compareHotspots(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    void createHtmlWidgets();
    void refreshTemplateList();
    void refreshHtml(const HlvConfigPanoramaOutputHtmlCss &h);
    void compareHtml(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    // Apart from compareHtml() because the skin file name is compared between the two, and the
    // order decides which code a command gets when several fields differ.
    void compareHtmlFile(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    // The HTML file widget's path with "/" separators.
    QString htmlFilePath() const;
    void dropTemplateForm();
    void rebuildFormats();
    void createVrWidgets();
    void createImageWidgets();
    // The VR section is refreshed in two steps. This one needs m_lastRefreshed to be still the
    // output of the previous refresh, so it runs before that member changes; refreshVrChecks() has
    // no such need.
    void refreshVrSkin(const HlvConfigPanoramaOutputHtmlCss &h);
    void refreshImage(const HlvConfigPanoramaOutputHtmlCss &h);
    void refreshVrChecks(const HlvConfigPanoramaOutputHtmlCss &h);
    // The image fields are compared in two steps with the tile pattern between them: first
    // quality, resolution kind and tile size, later the settings for cube faces and preview.
    void compareImageKind(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    void compareImageFaces(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy,
                           int &code);
    void compareVr(const HlvConfigPanoramaOutputHtmlCss &was, HlvConfigPanoramaOutputHtmlCss &copy, int &code);
    void createAdvancedWidgets();

    struct AutoRotation
    {
        QGroupBox *flyIn = nullptr;
        FhInfoIcon *flyInInfo = nullptr;
        QDoubleSpinBox *flyInSpeed = nullptr;
        QGroupBox *rotation = nullptr;
        FhDoubleSpinBox *panSpeed = nullptr;
        FhDoubleSpinBox *delay = nullptr;
        FhDoubleSpinBox *returnToHorizon = nullptr;
        QRadioButton *horizon = nullptr;
        QRadioButton *defaultView = nullptr;
        QCheckBox *afterLoaded = nullptr;
        FhDoubleSpinBox *nodeDelay = nullptr;
        QCheckBox *nodeRandom = nullptr;
        QLabel *nodeFilterLabel = nullptr;
        QComboBox *nodeFilter = nullptr;
        QGroupBox *animation = nullptr;
        AnimSequenceComboBox *sequence = nullptr;
        QCheckBox *clipsRandom = nullptr;
        QCheckBox *syncVideo = nullptr;
    };
    // setOutput() uses menuLinks without a null test, so this section has to be built before an
    // output is set.
    struct Control
    {
        MenuLinksEditTable *menuLinks = nullptr;
        QCheckBox *projections = nullptr;
        QCheckBox *fullscreen = nullptr;
        QCheckBox *vr = nullptr;
        QCheckBox *hideAbout = nullptr;
        QSpinBox *sensitivity = nullptr;
        QSlider *sensitivitySlider = nullptr;
        QCheckBox *inertia = nullptr;
        QCheckBox *mouseOff = nullptr;
        QCheckBox *dragMode = nullptr;
        QCheckBox *rubberBand = nullptr;
        QCheckBox *zoomAtCursor = nullptr;
        QCheckBox *dblClick = nullptr;
        QCheckBox *wheelOff = nullptr;
        QCheckBox *wheelInvert = nullptr;
        FhDoubleSpinBox *wheelSpeed = nullptr;
    };

    struct Hotspots
    {
        QGroupBox *textbox = nullptr;
        QSpinBox *width = nullptr;
        QLabel *times = nullptr;
        QSpinBox *height = nullptr;
        QCheckBox *autoSize = nullptr;
        FhColorButton *textColor = nullptr;
        QCheckBox *wrap = nullptr;
        QCheckBox *background = nullptr;
        FhColorButton *backgroundColor = nullptr;
        QCheckBox *border = nullptr;
        FhColorButton *borderColor = nullptr;
        QSpinBox *radius = nullptr;
        QComboBox *viewMode = nullptr;
        FhColorButton *polyBackground = nullptr;
        FhColorButton *polyBorder = nullptr;
        QCheckBox *handCursor = nullptr;
    };
    // The window height feeds the optimal face size shown in the Image section, and
    // updateOptimalLabel() skips its work while that box is still null.
    struct Page
    {
        QSpinBox *windowWidth = nullptr;
        QSpinBox *windowHeight = nullptr;
        QGroupBox *htmlFile = nullptr;
        QComboBox *templates = nullptr;
        QPushButton *editTemplate = nullptr;
        QComboBox *formats = nullptr;
        FhFileLabelEdit *file = nullptr;
    };

    // The chooser is given the addresses of the three maps below, so they have to stay in place
    // for as long as it lives. It is no child of the panel, and the destructor deletes it.
    struct Vr
    {
        QCheckBox *enabled = nullptr;
        QCheckBox *toggleButton = nullptr;
        FhOutputSkinWidget *skin = nullptr;
        QFileSystemWatcher *watcher = nullptr;
        // Copies of the stored maps; the chooser edits them in place.
        QVariantMap configuration;
        QVariantMap tables;
        QVariantMap colors;
    };
    // Besides the controls this holds values that no control shows: the six face qualities, which
    // are reached through the quality dialog.
    struct Image
    {
        QSpinBox *quality = nullptr;
        QSlider *qualitySlider = nullptr;
        QRadioButton *multiRes = nullptr;
        QRadioButton *singleRes = nullptr;
        QLabel *levelTileSizeLabel = nullptr;
        QSpinBox *levelTileSize = nullptr;
        QLabel *levelsLabel = nullptr;
        QRadioButton *autoLevels = nullptr;
        QRadioButton *manualLevels = nullptr;
        LevelsEditTable *levels = nullptr;
        QLabel *cubeSizeLabel = nullptr;
        QSpinBox *cubeSize = nullptr;
        QLabel *optimalTitle = nullptr;
        QLabel *optimal = nullptr;
        QPushButton *tileQuality = nullptr;
        QLabel *interlacingLabel = nullptr;
        QCheckBox *progressive = nullptr;
        QLabel *namesLabel = nullptr;
        // Its basePath also serves as the record of the project folder being watched;
        // basePathChanged() reads the old folder from it before setting the new one.
        FhFileLineEdit *cubeFile = nullptr;
        QLabel *faceNamesLabel = nullptr;
        QComboBox *faceNames = nullptr;
        QComboBox *previewType = nullptr;
        QSpinBox *previewResolution = nullptr;
        FhColorButton *previewColor = nullptr;
        QSpinBox *previewQuality = nullptr;
        QSlider *previewSlider = nullptr;
        // Effective values, so a face without a quality of its own holds the overall one and not
        // 0. The dialog gets a pointer to this array, which therefore has to outlive it. The 90s
        // stand until the first refresh.
        std::array<int, 6> faces{90, 90, 90, 90, 90, 90};
        QPointer<DialogCubefaceQuality> qualityDialog;
    };

    // Turns null by itself when the output is deleted, which is why the methods test it before
    // use. The panel does not own the output.
    QPointer<HlvConfigPanoramaOutputHtmlCss> m_edited;
    // The output shown by the previous refresh, used to decide whether the list of VR skins has to
    // be reloaded. Null before the first refresh or once that output is gone.
    QPointer<HlvConfigPanoramaOutputHtmlCss> m_lastRefreshed;
    Vr m_vr;
    Image m_img;
    // Belongs to the Advanced section but is shown and hidden by the resolution choice in the
    // Image section.
    QGroupBox *m_multiGroup = nullptr;
    AutoRotation m_rot;
    Control m_ctl;
    Hotspots m_hs;
    Page m_page;
    // Owned by the panel and null while there is no form, so it is tested before use.
    std::unique_ptr<HtmlTemplateForm> m_form;
    // The form's parameter controls, shown by the "HTML Template" dialog.
    QPointer<QWidget> m_formWidget;
    QLineEdit *m_skinFile = nullptr;
    QCheckBox *m_svgToPng = nullptr;
    FhFileLabelEdit *m_imagePath = nullptr;
    QSpinBox *m_inlineSize = nullptr;
    QCheckBox *m_exportXml = nullptr;
    // An exclusive pair that stands for one stored flag, smoothHsMovement: comparing m_smooth
    // alone is enough.
    QRadioButton *m_sharp = nullptr;
    QRadioButton *m_smooth = nullptr;
    FhFileLabelEdit *m_outputFile = nullptr;
    QComboBox *m_tilePattern = nullptr;
    QCheckBox *m_overlap = nullptr;
    FhDoubleSpinBox *m_switchBias = nullptr;
    FhDoubleSpinBox *m_switchBiasHidpi = nullptr;
    QSpinBox *m_levelsLoaded = nullptr;
    AssetsEditTable *m_assets = nullptr;
};
