#pragma once
// OutputHtml5PropertiesWidget: the Properties dock's panel for an HTML5
// output. Its sections write their controls from the output on a refresh and
// turn one changed control into one "Modify Web Output" command. The
// sections' builders, refreshes and comparisons live in one source file per
// pair of sections; the comparison runs in the panel's fixed field order.

#include "outputpropertieswidget.h"

class AnimSequenceComboBox;
class AssetsEditTable;
class FhInfoIcon;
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
    ~OutputHtml5PropertiesWidget() override;

    // The patterns offered for the multiresolution tile file names.
    static QStringList tilePatterns();

    MenuLinksEditTable *menuLinksTable() const { return m_ctl.menuLinks; }
    FhInfoIcon *flyInInfoIcon() const { return m_rot.flyInInfo; }

signals:
    void signalFlyInView();

public slots:
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void projectChanged() override;
    void currentNodeChanged() override;
    void basePathChanged() override;
    void updateOutput() override;

protected:
    void createWidgets() override;
    void setOutput(HlvConfigPanoramaOutputItem *output) override;

protected slots:
    void outputEdited() override;

private slots:
    void transitionFlyInInfoClicked();
    void autoRotUseAnimationChanged();
    void updateAutoRotNodeFilter();
    void linkActivated(QString link);
    void slotMenuLinkModifiedOrAdded(HlvConfigPanoramaOutputItem *outputConfig,
                                     HlvConfigPanoramaOutputItem *modifiedOutputConfig, QString text);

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

    QPointer<HlvConfigPanoramaOutputHtmlCss> m_edited;
    AutoRotation m_rot;
    Control m_ctl;
    QLineEdit *m_skinFile = nullptr;
    QCheckBox *m_svgToPng = nullptr;
    QLineEdit *m_imagePath = nullptr;
    QSpinBox *m_inlineSize = nullptr;
    QCheckBox *m_exportXml = nullptr;
    QRadioButton *m_sharp = nullptr;
    QRadioButton *m_smooth = nullptr;
    QLineEdit *m_outputFile = nullptr;
    QComboBox *m_tilePattern = nullptr;
    QCheckBox *m_overlap = nullptr;
    FhDoubleSpinBox *m_switchBias = nullptr;
    FhDoubleSpinBox *m_switchBiasHidpi = nullptr;
    QSpinBox *m_levelsLoaded = nullptr;
    AssetsEditTable *m_assets = nullptr;
};
