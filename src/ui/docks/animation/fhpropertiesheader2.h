#pragma once
// FhPropertiesHeader2: the 40-pixel strip at the top of the track area. Its
// left part (as wide as the track area's header column) holds the clip
// selector and the clip, magic keyframe and keyframe navigation buttons; its
// right part the zoom bar above the time ruler. It asks for clip titles,
// refuses duplicate fly-in and video panorama clips and reports every request
// as a signal; it never edits the project, apart from the magic keyframe
// speed, a user setting. Holds the project weakly and the clip not at all.

#include "fhenumtables.h"
#include "fhanimationclip.h"
#include "hlvpanoramaproject.h"

#include <QImage>
#include <QPointer>
#include <QWeakPointer>
#include <QWidget>


class FhScaleScrollbar2;
class FhTimeline2;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class FhPropertiesHeader2 : public QWidget
{
    Q_OBJECT
public:
    FhPropertiesHeader2(HlvPanoramaProjectSPtr project, QWidget *parent = nullptr);
    ~FhPropertiesHeader2() override;

    FhScaleScrollbar2 *zoomBar() const { return m_zoomBar; }
    FhTimeline2 *ruler() const { return m_ruler; }
    QComboBox *clipSelector() const { return m_clipSelector; }
    QToolButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *magicButton() const { return m_magicButton; }
    QPushButton *magicSettingsButton() const { return m_magicSettingsButton; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *toggleButton() const { return m_toggleButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QAction *flyInAction() const { return m_flyInAction; }
    QAction *videoPanoAction() const { return m_videoPanoAction; }
    QAction *duplicateAction() const { return m_duplicateAction; }
    QLabel *rightSpacer() const { return m_rightSpacer; }

    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int width);
    int clipLength() const { return m_clipLength; }
    int currentTime() const { return m_currentTime; }
    bool playing() const { return m_playing; }
    void setPlaying(bool playing) { m_playing = playing; }
    FhAnimationClip *currentClip() const { return m_currentClip; }

signals:
    void currentTimeChanged(int time);
    void scrollPositionChanged(float pos);
    void scrollScaleChanged(float scale);
    void animLengthChanged(int length);
    void dragPositionChanged(float pos);
    void timelineMouseDown(double time);
    void signalSetDragMode(bool b);
    void createClip(QString clipTitle, AnimationType animType, bool flyIn, bool videoPano);
    void removeClip(QString clipTitle);
    void duplicateClip(QString clipTitle, QString newClipTitle);
    void changeCurrentClip(QString clipTitle);
    void toggleKeyframes();
    void magicKeyframes();
    void jumpToNextKeyframe();
    void jumpToPrevKeyframe();

public slots:
    void setCurrentNode();
    void setCurrentClip(FhAnimationClip *clip);
    void addClip();
    void setAnimLength(int length);
    void setCurrentTime(int time);
    void setTimelinePosition(float position);
    void setDragPosition(float position);
    void resetTimeline();
    // Refills the clip selector from the current node, keeping the selection by title.
    void update();

private slots:
    void slotClipSelected();
    void slotDuplicateClip();
    void slotFlyInClip();
    void slotVideoPanoClip();
    void slotRemoveClip();
    void slotMagicKeyframesPressed();
    void slotMagicKeyframesSettings();
    void slotPrevKeyframe() { emit jumpToPrevKeyframe(); }
    void slotNextKeyframe() { emit jumpToNextKeyframe(); }
    void slotToggleKeyframe() { emit toggleKeyframes(); }
    void slotScrollPositionChanged(float pos);
    void slotScrollScaleChanged(float scale);
    void slotCurrentTimeChanged(int time);
    void slotDragPositionChanged(float pos) { emit dragPositionChanged(pos); }
    void slotSetDragMode(bool b) { emit signalSetDragMode(b); }
    void slotTimelineMouseDown(double time) { emit timelineMouseDown(time); }
    void showTimelineContextMenu(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FhPanoramaNodeSPtr currentNode() const;
    // A special clip (fly-in, video panorama) once per node.
    void requestSpecialClip(const QString &title, bool videoPanoKind);
    void warn(const QString &text);
    int selectorIndexOf(const QString &title) const;

    QWeakPointer<HlvPanoramaProject> m_project;
    QImage m_rightArrow;
    QImage m_leftArrow;
    QImage m_rightArrowDisabled;
    QImage m_leftArrowDisabled;
    FhScaleScrollbar2 *m_zoomBar = nullptr;
    FhTimeline2 *m_ruler = nullptr;
    QWidget *m_controlPanel = nullptr;
    QLabel *m_rightSpacer = nullptr;
    QComboBox *m_clipSelector = nullptr;
    QToolButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_magicButton = nullptr;
    QPushButton *m_magicSettingsButton = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_toggleButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QAction *m_flyInAction = nullptr;
    QAction *m_videoPanoAction = nullptr;
    QAction *m_duplicateAction = nullptr;
    int m_columnWidth = 100;
    int m_clipLength = 0;
    int m_currentTime = 0;
    bool m_playing = false;
    QPointer<FhAnimationClip> m_currentClip;
};
