#pragma once
// DockWidgetAnimation: the "Animation" dock of the project window. It holds
// the clip objects of the current node and keeps one current, shows it in
// the track area, passes every edit of a clip to the controller (it is the
// clips' edit sink), keeps the editor view showing the clip's view at the
// playhead, plays clips back (FhAnimationPlayback, which also drives and
// knows the video panorama), records keyframes from the view
// (FhAnimationKeyframeGenerator), and marks the times the node's viewing
// limits would clip (FhAnimationClipping). It follows the project's signals to rebuild after undo and
// outside changes.

#include "fhanimationclip.h"
#include "fhanimationclipping.h"
#include "fhanimationkeyframegenerator.h"
#include "fhanimationplayback.h"
#include "fhanimationeditsink.h"
#include "fhdockcalls.h"
#include "fhenumtables.h"
#include "fhpanodockwidget.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <memory>

class FhAnimateProperties2;
class FhFileLabelEdit;
class FhPanoramaElement;
class FhPanoramaViewer;
class FocusEventFilter;
class HlvConfigPanoramaAnimation;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DockWidgetAnimation : public FhPanoDockWidget, public FhAnimationEditSink, public FhAnimationDockCalls
{
    Q_OBJECT

public:
    DockWidgetAnimation(QSharedPointer<FhPanoProjectController> controller, FhPanoramaViewer *viewer,
                        HlvPanoramaProjectSPtr project, QWidget *parent);
    ~DockWidgetAnimation() override;

    // Registers the dock's maker with the project window's dock factory.
    static void registerDock();

    FhAnimateProperties2 *trackArea() const { return m_trackArea; }
    FhAnimationClip *currentClip() const { return m_currentClip; }
    // The project clip of the current clip (the window's Animation menu follows it).
    HlvConfigPanoramaAnimationClip *currentClipView() const override;
    const QList<FhAnimationClip *> &clips() const { return m_clips; }
    QPushButton *backwardButton() const { return m_bwdButton; }
    QPushButton *playPauseButton() const { return m_playButton; }
    QPushButton *forwardButton() const { return m_fwdButton; }
    FhPanoramaViewer *viewer() const { return m_viewer; }
    int clipLength() const { return m_clipLength; }
    double viewPan() const { return m_pan; }
    double viewTilt() const { return m_tilt; }
    double viewFov() const { return m_fov; }
    // The keyframe generator puts back the view values an edit moved.
    void setViewTilt(double tilt) { m_tilt = tilt; }
    void setViewFov(double fov) { m_fov = fov; }
    // The projection at the play head, as the last view update read it.
    int projectionFrom() const { return m_projectionFrom; }
    // The sequence being played (null when none is chosen).
    HlvConfigPanoramaAnimation *activeAnimation() const;
    // The project the dock was made for; null once it is gone.
    HlvPanoramaProjectSPtr animatedProject() const { return m_projectRef.toStrongRef(); }
    double videoDuration() const { return m_playback->videoDuration(); }
    double videoLoopOffset() const { return m_playback->videoLoopOffset(); }
    bool isPlaying() const { return m_playback->isPlaying(); }
    bool isClippingRunning() const { return m_clippingRunning; }
    bool isClippingDirty() const { return m_clippingDirty; }
    // Repaint requests sent to the viewer (the throttle's output).
    int viewRefreshCount() const { return m_viewRefreshCount; }
    void setVideo(std::unique_ptr<FhAnimationVideo> video);
    FhAnimationVideo *video() const { return m_playback->video(); }
    // The dialog of the last addEditAdditionalTrack while it runs.
    QDialog *trackDialog() const { return m_trackDialog; }

    bool isClippedAt(int property, int time) const;
    bool isTrackClipped(int property) const;
    bool isVideoPanoramaPlaying() const;
    void playVideoPanorama();

    void addClip(QString nodeId, QString clipTitle);
    void initClips();
    void setAnimLength();

    // The edit sink.
    void slotCreateKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe, bool emitSignal = true) override;
    void slotModifyKeyframe(QString modTitle, FhAnimationClip *clip, FhKeyframe *keyframeOld, FhKeyframe *keyframeNew,
                            bool emitSignal = true) override;
    void slotDeleteKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe) override;
    void animLengthChanged(FhAnimationClip *clip, int length) override;
    void slotChangeClipLength(FhAnimationClip *clip, int length) override;
    void slotBeginUndoMacro(QString text) override;
    void slotEndUndoMacro() override;
    void showWarning(QString text) override;
    void currentValuesChanged() override;
    void updatePainter() override;
    void editDone() override { applyClippingRule(); }
    // Marks the clipping for a new calculation after an edit of the clip.
    void applyClippingRule();

public slots:
    void currentNodeChanged();
    void updateClips();
    void activePanoramaElementChanged(FhPanoramaElement *el);
    void undoRedo();
    void setActiveAnimation();
    void setActiveAnimationSequenceClip();
    void setCurrentClip(FhAnimationClip *clip, bool setProjectClip);
    void setCurrentClip(FhAnimationClip *clip) { setCurrentClip(clip, true); }
    void setCurrentClip(QString clipTitle, bool setProjectClip);
    void setCurrentClip(QString clipTitle) { setCurrentClip(clipTitle, true); }
    void slotSelectionChanged();
    void selectAllKeyframes() override;
    void deselectKeyframes() override;
    void pointHotspotNewAnimPos(QString id, double pan, double tilt);

    // Playback.
    void playPausePlayback() override;
    void bwdPlayback() override;
    void fwdPlayback() override;

    // Additional tracks.
    void toggleProjectionsTrack(bool show) override;
    void toggleAdditionalTracks(bool show) override;
    void addEditAdditionalTrack(QString description, QString propId, int propType, bool editTrack) override;
    void addEditAdditionalTrack(QString description, QString propId, int propType)
    {
        addEditAdditionalTrack(description, propId, propType, false);
    }
    void addEditAdditionalTrack(QString description, QString propId) { addEditAdditionalTrack(description, propId, 1); }
    void addEditAdditionalTrack(QString description) { addEditAdditionalTrack(description, QString()); }
    void addEditAdditionalTrack() { addEditAdditionalTrack(QString()); }
    void removeAdditionalTrack(QString trackId) override;
    void toggleHotspotAdditionalTracks(QString hotspotId) override;

    // Keyframe generation and clipping.
    void calculateClipping();
    void createKeyframesAll();
    void createKeyframesMagic();
    void createKeyframesActiveHotspot();
    void createKeyframesForHotspot(QString hotspotId);
    void resetClipping();
    void clippingCalculationAsync();

private slots:
    void slotFocusIn() override;
    void createClip(QString clipTitle, AnimationType animType, bool flyIn, bool videoPano);
    void removeClip(QString clipTitle);
    void duplicateClip(QString clipTitle, QString newClipTitle);
    void videoPanoTimeChanged(double time);
    // The player stopped at the end of the video.
    void videoPanoFinished();
    void slotVideoDurationAvailable();
    void addTrackTypeChanged();
    void addTrackDialogAccepted();
    void editTrackDialogAccepted();
    bool checkAdditionalVariableTrackParameters(QString trackTitle, QString variableName, bool edited);
    bool checkAdditionalHotspotTrackParameters(QString hotspotId);
    void slotClippingTimer();
    void updateViewer();
    void updateGLView();
    void updateViewerValues();
    void slotTimelineMouseDown(double time);
    void slotPanChanged(double pan);
    void slotTiltChanged(double tilt);
    void slotFovChanged(double fov);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void warn(const QString &text);
    // Default value of a new skin variable track from the skins of the HTML5 outputs.
    void defaultFromSkins(HlvPanoramaProjectSPtr project, const QString &variableName, int variableType,
                          FhKeyframe &keyframe);

    QWeakPointer<HlvPanoramaProject> m_projectRef;
    FocusEventFilter *m_focusFilter = nullptr;
    QPushButton *m_bwdButton = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_fwdButton = nullptr;
    FhPanoramaViewer *m_viewer = nullptr;
    FhAnimateProperties2 *m_trackArea = nullptr;
    FhAnimationClipping m_clipping;
    QList<FhAnimationClip *> m_clips;
    QPointer<HlvConfigPanoramaAnimation> m_activeAnimation;
    QPointer<FhAnimationClip> m_currentClip;
    int m_clipLength = 100;
    double m_pan = 0;
    double m_tilt = 0;
    double m_fov = 90;
    int m_projectionFrom = 0;
    int m_projectionTo = 0;
    double m_projectionBlend = 0;
    bool m_updatingFromProject = false;
    bool m_clippingDirty = false;
    bool m_clippingRunning = false;
    QTimer m_clippingTimer;
    QTimer m_viewRefreshTimer;
    qint64 m_lastViewRefresh = 0;
    int m_viewRefreshCount = 0;

    std::unique_ptr<FhAnimationPlayback> m_playback;
    std::unique_ptr<FhAnimationKeyframeGenerator> m_keyframes;
    QPointer<QDialog> m_trackDialog;
    QLabel *m_trackTypeLabel = nullptr;
    QComboBox *m_trackTypeCombo = nullptr;
    QLabel *m_hotspotLabel = nullptr;
    QComboBox *m_hotspotCombo = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    FhFileLabelEdit *m_subtitleFile = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLineEdit *m_descriptionEdit = nullptr;
    QLabel *m_variableNameLabel = nullptr;
    QLineEdit *m_variableNameEdit = nullptr;
    QLabel *m_variableTypeLabel = nullptr;
    QComboBox *m_variableTypeCombo = nullptr;
    QString m_editedTrackId;
};
