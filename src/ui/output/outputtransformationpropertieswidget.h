#pragma once
// OutputTransformationPropertiesWidget: the Properties dock's panel for an
// image (transformation) output: image type, face names, size, background,
// view, file format, quality and output file. It has no transitions.

#include "outputpropertieswidget.h"

#include <QDialog>

class FhDefaultValueCombobox;
class FhFileLabelEdit;
class HlvConfigPanoramaOutputThumb;

class QGridLayout;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;
class TransformationPreviewLabel;

// The side of the square box the preview is fitted into: the label's
// preview size while docked, its smaller side while in its own window.
int previewBoxSide(const TransformationPreviewLabel *label);

class OutputTransformationPropertiesWidget : public OutputPropertiesWidget
{
    Q_OBJECT
public:
    OutputTransformationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~OutputTransformationPropertiesWidget() override;

    // The image types offered, in the order of the list.
    static QList<int> offeredTypes();

    TransformationPreviewLabel *previewLabel() const { return m_previewLabel; }
    QDialog *previewWindow() const { return m_previewWindow; }
    bool previewTimerRunning() const;

public slots:
    void slotVisibilityChanged(bool visible) override;
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void currentNodeChanged() override;
    void basePathChanged() override;
    void updateOutput() override;
    void outputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput) override;

protected:
    void createWidgets() override;
    void closeEvent(QCloseEvent *event) override;
    void setOutput(HlvConfigPanoramaOutputItem *output) override;

protected slots:
    void outputEdited() override;

private slots:
    void formatChanged();
    void fileChanged();
    void updateControls();
    void transferDefaultView(bool wasUpdating);
    void useCurrentView();
    void notUseDefaults();
    void updatePreview();
    void updatePreviewTimer();
    void previewDetach();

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

    void createPreviewWidgets();

    QPointer<HlvConfigPanoramaOutputThumb> m_thumb;
    QGroupBox *m_previewGroup = nullptr;
    TransformationPreviewLabel *m_previewLabel = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    QWidget *m_previewContainer = nullptr;
    QPointer<QDialog> m_previewWindow;
    QTimer *m_previewTimer = nullptr;
    bool m_previewDirty = false;
    bool m_previewBusy = false;
    FhDefaultValueCombobox *m_type = nullptr;
    QLabel *m_facesLabel = nullptr;
    QComboBox *m_faces = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    FhColorButton *m_background = nullptr;
    QCheckBox *m_noOversampling = nullptr;
    QCheckBox *m_crop = nullptr;
    QCheckBox *m_defaultView = nullptr;
    QPushButton *m_currentView = nullptr;
    Angle m_pan, m_tilt, m_roll, m_fov;
    FhDefaultValueCombobox *m_format = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_low = nullptr;
    QLabel *m_high = nullptr;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QCheckBox *m_progressive = nullptr;
    FhFileLabelEdit *m_file = nullptr;
    QLabel *m_fovMax = nullptr;
    bool m_widthWasAuto = true;
    int m_savedHeight = 10;
    bool m_stripMode = false;
};
