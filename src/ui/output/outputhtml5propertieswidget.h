#pragma once
// OutputHtml5PropertiesWidget: the Properties dock's panel for an HTML5
// output. Its sections write their controls from the output on a refresh and
// turn one changed control into one "Modify Web Output" command.

#include "outputpropertieswidget.h"

class AssetsEditTable;
class HlvConfigPanoramaOutputHtmlCss;
class QLineEdit;
class QRadioButton;

class OutputHtml5PropertiesWidget : public OutputPropertiesWidget
{
    Q_OBJECT
public:
    OutputHtml5PropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~OutputHtml5PropertiesWidget() override;

    // The patterns offered for the multiresolution tile file names.
    static QStringList tilePatterns();

signals:
    void signalFlyInView();

public slots:
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void updateOutput() override;

protected:
    void createWidgets() override;
    void setOutput(HlvConfigPanoramaOutputItem *output) override;

protected slots:
    void outputEdited() override;

private:
    void createAdvancedWidgets();

    QPointer<HlvConfigPanoramaOutputHtmlCss> m_html;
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
