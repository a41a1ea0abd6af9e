#pragma once
// The animation panel of the Properties dock, shown while a clip is the
// active element: the tour's animation sequences (create, rename, remove,
// choose), the clips of the active sequence in order, and the current clip's
// title, duration and loop flag. Edits go through the controller's animation
// slots; the panel refreshes itself from the project's animation signals.
//
// AnimationClipsTable: the rows of the active sequence.
// AnimSequenceComboBox: a sequence picker for other panels that refills
// itself from the tour whenever it opens.

#include "fhedittable.h"
#include "fhpanowidget.h"
#include "propertiespanelinterface.h"

#include <QComboBox>
#include <QPointer>
#include <QWeakPointer>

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

class AnimationClipsTable : public FhEditTable
{
    Q_OBJECT
public:
    AnimationClipsTable(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    void refreshRows();
    // The table's own test hook for the drag a user makes with a row handle.
    void moveRowTo(int from, int to) { moveRow(from, to); }
    void deleteRowAt(int row) { deleteRow(row); }
    void addClipRow() { activateRow(rowCount); }
    QString text(int row, int column) { return cellText(row, column); }
    void selectRow(int row);
    void clearSelection()
    {
        selection.clear();
        update();
    }

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;

private slots:
    void slotSelectionChanged();
    void updateClipsCombobox();

private:
    HlvPanoramaProjectSPtr project() const;
    HlvConfigPanoramaAnimation *activeAnimation() const;

    QWeakPointer<FhPanoProjectController> m_controller;
    QPointer<QComboBox> m_nodePicker;
    QPointer<QComboBox> m_clipPicker;
};

class AnimSequenceComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AnimSequenceComboBox(QSharedPointer<FhPanoProjectController> controller);
    void showPopup() override;

private:
    QWeakPointer<FhPanoProjectController> m_controller;
};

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
    void slotPropertyEdited();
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
