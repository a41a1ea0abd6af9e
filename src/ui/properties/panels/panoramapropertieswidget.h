/*
 * Gives the dock a form for one panorama node on top of FhPropsPanel: updateValues brings the
 * model into the controls, and the private slots take up what happens in them. The controls are
 * raw pointers that start as null, and the getters hand them out unchecked, so a getter gives a
 * control only once that control has been made. The maker of the converter dialog is shared by the
 * class and comes from registerPropertyPanels, which stores it before it registers this panel.
 */
#pragma once
// PanoramaPropertiesWidget: the Panorama tab of the Properties dock. Edits
// where the current node's panorama comes from (one file or six cube faces,
// input type, stereo order, field of view of cylindrical inputs), its input
// video with alternative files and playback, the end action of the video,
// the node's background sound and the leveling. Every edit is one record
// with one code, sent through the controller.

#include "fhpanoinput.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "fhpropspanel.h"

#include <functional>

// Names are enough here, as the class holds and returns these types only as pointers. Code that
// calls into a control has to include that control's header itself.
class BgSoundPropertiesWidget;
class FhDoubleSpinBox;
class FhFileLabelEdit;
class FhTourNodesCombobox;
class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;

class PanoramaPropertiesWidget : public FhPropsPanel
{
    Q_OBJECT
public:
    // Makes the panorama converter dialog; the window installs it, as the
    // dialog lives above this library.
    using ConverterFactory = std::function<QDialog *(QSharedPointer<FhPanoProjectController> controller,
                                                     FhPanoramaNodeSPtr node, QWidget *parent)>;
    void connectSignals(PropertiesPanelSignals *relay) override;
    // Static, so one maker serves all instances of the panel. registerPropertyPanels passes on an
    // empty function when the window supplies none, so the stored maker has to be tested before it
    // is called.
    static void setConverterFactory(ConverterFactory factory);

    PanoramaPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);

    QComboBox *typeList() const { return m_type; }
    FhFileLabelEdit *fileEdit() const { return m_file; }
    // QList::value gives a null pointer for an index outside the list, so a wrong face number
    // yields null and no assertion.
    FhFileLabelEdit *faceEdit(int i) const { return m_faces.value(i); }
    QRadioButton *leftRight() const { return m_lr; }
    QRadioButton *rightLeft() const { return m_rl; }
    QDoubleSpinBox *hFov() const { return m_hfov; }
    FhFileLabelEdit *videoEdit() const { return m_video; }
    // Null for an index outside the list, as with faceEdit; the index counts from 0.
    FhFileLabelEdit *altVideoEdit(int i) const { return m_altVideos.value(i); }
    QComboBox *videoTypeList() const { return m_videoType; }
    QDoubleSpinBox *videoLevel() const { return m_videoLevel; }
    QCheckBox *startOnLoad() const { return m_startOnLoad; }
    QCheckBox *startMuted() const { return m_startMuted; }
    FhTourNodesCombobox *endActionPicker() const { return m_endPicker; }
    QComboBox *endActionList() const { return m_endList; }
    QComboBox *targetViewList() const { return m_targetView; }
    FhDoubleSpinBox *pitch() const { return m_pitch; }
    FhDoubleSpinBox *roll() const { return m_roll; }
    QPushButton *copyTypeButton() const { return m_copyType; }
    QPushButton *copyStereoButton() const { return m_copyStereo; }
    QPushButton *copyLevelingButton() const { return m_copyLeveling; }
    BgSoundPropertiesWidget *backgroundSound() const { return m_bgSound; }

signals:
    // Carries neither node nor path, so a receiver has to look up the new input itself.
    void inputImageChanged();

public slots:
    void updateValues() override;

private slots:
    void slotInputEdited();
    void slotInputVideoChanged();
    void slotAltVideoChanged();
    void slotGenerateAltVideo();
    void slotMediaFileConverted(int index, QString filename);
    void slotTargetViewChanged();
    void slotCopyInputParamToTour();
    void slotTypeChanged();
    void slotConvert();

private:
    FhPanoramaNodeSPtr currentNode() const;
    void updateRowVisibility();
    void showAltRow(int i, bool open);
    QPushButton *copyButton(const QString &tip);
    FhFileLabelEdit *fileField(const QString &caption, const QString &filter);
    static QString fullPathOrText(const FhFileLabelEdit *edit);
    static QString shownText(const FhFileLabelEdit *edit);

    bool m_noFeedback = false;
    bool m_ffmpeg = false;

    QComboBox *m_type = nullptr;
    QPushButton *m_copyType = nullptr;
    QLabel *m_stereoLabel = nullptr;
    QRadioButton *m_lr = nullptr;
    QRadioButton *m_rl = nullptr;
    QPushButton *m_copyStereo = nullptr;
    QLabel *m_hfovLabel = nullptr;
    QDoubleSpinBox *m_hfov = nullptr;
    QLabel *m_fileLabel = nullptr;
    FhFileLabelEdit *m_file = nullptr;
    // Labels and edits are kept in separate lists, so code that treats a face as a whole needs the
    // same index in both.
    QList<QLabel *> m_faceLabels;
    QList<FhFileLabelEdit *> m_faces;
    FhFileLabelEdit *m_video = nullptr;
    // Empty until the controls are made; until then altVideoEdit returns null for any index.
    QList<FhFileLabelEdit *> m_altVideos;
    QList<QPushButton *> m_altConvert;
    QDoubleSpinBox *m_videoLevel = nullptr;
    QComboBox *m_videoType = nullptr;
    QCheckBox *m_startOnLoad = nullptr;
    QCheckBox *m_startMuted = nullptr;
    FhTourNodesCombobox *m_endPicker = nullptr;
    QComboBox *m_endList = nullptr;
    QLabel *m_targetLabel = nullptr;
    QComboBox *m_targetView = nullptr;
    BgSoundPropertiesWidget *m_bgSound = nullptr;
    FhDoubleSpinBox *m_pitch = nullptr;
    FhDoubleSpinBox *m_roll = nullptr;
    QPushButton *m_copyLeveling = nullptr;
};
