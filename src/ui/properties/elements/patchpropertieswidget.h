#pragma once
// PatchPropertiesWidget: the Properties dock's page of the active patch: its
// position, type, image file and format, quality and blur intensity. Every
// edit is one "Modify Patch" step; the controller folds successive steps of
// the position, quality and intensity together. Its actions extract the
// patch area into the image file (for one node or every node of a tour),
// open that file, have the node images repainted, and replace an image
// patch by a point hotspot, a pinned image or a pinned video in one step.

#include "fhpanowidget.h"
#include "fhvalueeditors.h"
#include "propertiespanelinterface.h"

#include <QPointer>

class FhDefaultValueCombobox;
class FhDoubleSpinBox;
class FhFileLabelEdit;
class FhPanSpinBox;
class FhPanoramaElement;
class FhPanoramaElementPatch;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class PatchPropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    PatchPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }

    // The path with its file name's suffix replaced (or added); a "." in a
    // folder name is not a suffix.
    static QString withSuffix(const QString &path, const QString &suffix);

    // What an extracted patch image says of where it came from: its aspect
    // ratio (0 when the size is unknown) and, when its description holds the
    // "Patch - Pan: ..., Tilt: ..., Roll: ..., FoV: ..." text, the position.
    struct PatchPosition
    {
        bool found = false;
        double pan = 0;
        double tilt = 0;
        double fov = 0;
        double roll = 0;
        double aspectRatio = 0;
    };
    static PatchPosition readPatchPosition(const QString &fileName);

    QCheckBox *lockBox() const { return m_lock; }
    QDoubleSpinBox *panBox() const;
    QDoubleSpinBox *rollBox() const;
    QComboBox *typeBox() const { return m_type; }
    QComboBox *formatBox() const;
    FhFileLabelEdit *fileEdit() const { return m_file; }
    QSpinBox *qualityBox() const { return m_quality; }
    QSlider *intensitySlider() const { return m_intensity; }
    QPushButton *extractButton() const { return m_extract; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *applyButton() const { return m_apply; }
    // 0 point hotspot, 1 pinned image, 2 pinned video.
    QPushButton *convertButton(int i) const { return m_convert.value(i); }

public slots:
    void updateIfActive(FhPanoramaElement *element) override;
    void updateValues() override;

private slots:
    void slotPropertyEdited();
    void updateControls();
    void slotFileChanged();
    void slotFormatChanged();
    void slotLockToggled();
    void slotExtract();
    void slotOpen();
    void slotApply();
    QString convertPickFile(bool isHotspot);
    void slotConvert();

private:
    // After an extraction: the patch is locked in place, without an undo step.
    void lockWithoutEdit(FhPanoramaElementPatch *patch);
    void selectFormat(const QString &suffix);

    QPointer<FhPanoramaElementPatch> m_activeElement;
    bool m_noFeedback = false;
    // What the controls showed of the stored patch (see FhShownValues).
    void takeShownValues();
    FhShownValues m_shown;

    QCheckBox *m_lock = nullptr;
    FhPanSpinBox *m_pan = nullptr;
    FhPanSpinBox *m_tilt = nullptr;
    FhDoubleSpinBox *m_roll = nullptr;
    FhDoubleSpinBox *m_fov = nullptr;
    FhDoubleSpinBox *m_aspect = nullptr;
    QCheckBox *m_afterLevelling = nullptr;
    QComboBox *m_type = nullptr;
    FhDefaultValueCombobox *m_format = nullptr;
    QList<QWidget *> m_imageRows;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    FhFileLabelEdit *m_file = nullptr;
    QList<QWidget *> m_intensityRow;
    QSlider *m_intensity = nullptr;
    QPushButton *m_extract = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_apply = nullptr;
    QList<QWidget *> m_convertRow;
    QList<QPushButton *> m_convert;
};
