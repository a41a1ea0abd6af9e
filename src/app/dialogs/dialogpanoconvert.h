#pragma once
// DialogPanoConvert: "Convert Panorama", which rewrites the input images of
// one or more tour nodes into another panorama layout and points the nodes
// at the new files (FhPanoConvertRun, one undo macro). Opened modally by the
// node input panel for the current node; converts the selected nodes when
// two or more are selected, the whole tour when the master node is current.
// Holds the controller weakly; the scratch project serves only its file-name
// helpers for the file chooser.

#include "fhdialog.h"
#include "fhpanoprojectcontroller.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

class DialogPanoConvert : public FhDialog
{
    Q_OBJECT
public:
    DialogPanoConvert(FhPanoProjectControllerSPtr controller, FhPanoramaNodeSPtr node, QWidget *parent);
    ~DialogPanoConvert() override;

    static int autoOutputSize(FhPanoramaNodeSPtr node);

    const FhPanoramaNodeList &nodes() const { return m_nodes; }

    // The controls, for the panel that opens the dialog and for tests.
    QComboBox *typeCombo() const { return m_type; }
    QComboBox *faceNameCombo() const { return m_faceNames; }
    QLabel *faceNameLabel() const { return m_faceNameLabel; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QSpinBox *sizeSpin() const { return m_size; }
    QComboBox *formatCombo() const { return m_format; }
    QSpinBox *qualitySpin() const { return m_quality; }
    QSlider *qualitySlider() const { return m_qualitySlider; }
    QCheckBox *applyPatchesCheck() const { return m_applyPatches; }
    QCheckBox *applyLevelingCheck() const { return m_applyLeveling; }
    QCheckBox *swapCheck() const { return m_swap; }
    QLineEdit *outputEdit() const { return m_output; }

public slots:
    virtual void openFileOutput();

protected:
    virtual void createFormatGroup();

protected slots:
    void convert();
    void saveAsDefault();
    void updateControls();
    void outputFormatChanged(int ind);
    void outputFileChanged();

private:
    QWeakPointer<FhPanoProjectController> m_controller;
    FhPanoramaNodeSPtr m_node;
    FhPanoramaNodeList m_nodes;
    HlvPanoramaProjectSPtr m_scratchProject;
    bool m_updating = false;

    QGroupBox *m_group = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_faceNameLabel = nullptr;
    QComboBox *m_faceNames = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QSpinBox *m_size = nullptr;
    QLabel *m_pxLabel = nullptr;
    QComboBox *m_format = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QSpinBox *m_quality = nullptr;
    QLabel *m_lowLabel = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QLabel *m_highLabel = nullptr;
    QCheckBox *m_applyPatches = nullptr;
    QCheckBox *m_applyLeveling = nullptr;
    QCheckBox *m_swap = nullptr;
    QLineEdit *m_output = nullptr;
    QPushButton *m_select = nullptr;
};
