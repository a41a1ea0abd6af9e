#pragma once
// The animation panel of the Properties dock, shown while a clip is the
// active element: the tour's animation sequences (create, rename, remove,
// choose), the clips of the active sequence in order, and the current clip's
// title, duration and loop flag. Edits go through the controller's animation
// slots; the panel refreshes itself from the project's animation signals.

#include "fhpanowidget.h"
#include "propertiespanelinterface.h"

#include <QComboBox>
#include <QWeakPointer>

class AnimationClipsTable;
class FhWarningIcon;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationClip;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// "mm:ss" or "mm:ss.t" of a length in tenths of a second.
QString animationLengthText(int length);
// Fills a sequence picker: "Default Sequence" for the default one, data = title.
void fillAnimationSequences(QComboBox *combo, const HlvPanoramaProjectSPtr &project);

class AnimationPropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    AnimationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }

    QComboBox *sequenceList() const { return m_sequences; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QLineEdit *sequenceTitle() const { return m_sequenceTitle; }
    AnimationClipsTable *clipsTable() const { return m_table; }
    QLineEdit *clipTitle() const { return m_clipTitle; }
    QDoubleSpinBox *minutes() const { return m_minutes; }
    QDoubleSpinBox *seconds() const { return m_seconds; }
    QCheckBox *loop() const { return m_loop; }
    FhWarningIcon *loopWarning() const { return m_loopWarning; }

public slots:
    void setActiveClip(HlvConfigPanoramaAnimationClip *activeClip) override;
    void setActiveSequenceClip();
    void updateValues() override;

private slots:
    // One slot per field: an edit writes the field edited and nothing else.
    void slotSequenceTitleEdited();
    void slotClipTitleEdited();
    void slotDurationEdited();
    void slotLoopEdited();
    void slotDurationEditingFinished();
    void slotAnimationSelected();
    void enableControls(QString currAnim);
    void slotAddAnimation();
    void slotRemoveAnimation();

private:
    bool checkSequenceTitle(QString title);
    QString currentNodeId() const;

    HlvConfigPanoramaAnimationClip *m_activeClip = nullptr;
    HlvConfigPanoramaAnimation *m_currentSequence = nullptr;
    bool m_noFeedback = false;
    QComboBox *m_sequences = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLineEdit *m_sequenceTitle = nullptr;
    AnimationClipsTable *m_table = nullptr;
    QLineEdit *m_clipTitle = nullptr;
    QDoubleSpinBox *m_minutes = nullptr;
    QDoubleSpinBox *m_seconds = nullptr;
    QCheckBox *m_loop = nullptr;
    FhWarningIcon *m_loopWarning = nullptr;
};
