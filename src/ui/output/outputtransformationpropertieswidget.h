#pragma once
// OutputTransformationPropertiesWidget: the Properties dock's panel for an
// image (transformation) output: image type, face names, size, background,
// view, file format, quality and output file. It has no transitions.

#include "outputpropertieswidget.h"

class HlvConfigPanoramaOutputThumb;
class QGridLayout;
class QLineEdit;
class QSlider;

class OutputTransformationPropertiesWidget : public OutputPropertiesWidget
{
    Q_OBJECT
public:
    OutputTransformationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~OutputTransformationPropertiesWidget() override;

    // The image types offered, in the order of the list.
    static QList<int> offeredTypes();

public slots:
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void updateOutput() override;

protected:
    void createWidgets() override;
    void setOutput(HlvConfigPanoramaOutputItem *output) override;

protected slots:
    void outputEdited() override;

private slots:
    void formatChanged();
    void fileChanged();
    void updateControls();

private:
    // A box and its slider at ten steps a unit.
    struct Angle
    {
        QCheckBox *useDefault = nullptr;
        FhDoubleSpinBox *box = nullptr;
        QSlider *slider = nullptr;
    };
    Angle addAngle(QGridLayout *grid, int row, const QString &label, double min, double max, bool withCheck);
    QString fileName() const;
    // Width and height for the type: automatic width, fixed aspects, and the
    // horizontal strips whose width follows the height.
    void sizeLogic(int type);

    QPointer<HlvConfigPanoramaOutputThumb> m_thumb;
    QComboBox *m_type = nullptr;
    QLabel *m_facesLabel = nullptr;
    QComboBox *m_faces = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    FhColorButton *m_background = nullptr;
    QCheckBox *m_noOversampling = nullptr;
    QCheckBox *m_crop = nullptr;
    QCheckBox *m_defaultView = nullptr;
    Angle m_pan, m_tilt, m_roll, m_fov;
    QComboBox *m_format = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_low = nullptr;
    QLabel *m_high = nullptr;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QCheckBox *m_progressive = nullptr;
    QLineEdit *m_file = nullptr;
    QLabel *m_fovMax = nullptr;
    bool m_widthWasAuto = true;
    int m_savedHeight = 10;
    bool m_stripMode = false;
};
