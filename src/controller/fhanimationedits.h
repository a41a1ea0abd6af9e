/*
 * Turns requests from the user interface into undo commands and hands them to the controller,
 * keeping no project data itself. Clips are addressed by node id and title, animations by title.
 * Where one request touches both a clip and the sequences that use it, the commands are grouped in
 * a macro so that a single undo reverts them. The subtitle import converts timecodes with the
 * static parser and then goes through the class's own keyframe slots. The menu filler collects
 * actions in a map, which the static sorter turns into a list ordered for display.
 */
#pragma once
// FhAnimationEdits: the animation edits of a project: sequences, clips, keyframes and additional
// tracks, keyframes from SubRip subtitle files, and the variables offered for new tracks.
// Callers hold it through the controller's animationEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhenumtables.h"
#include "fhkeyframe.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

class FhPanoProjectController;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationClip;
class QAction;

// This is not a QObject: the macro below supplies tr(), and the methods named as slots are
// ordinary member functions that are called directly.
class FhAnimationEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhAnimationEdits(FhPanoProjectController &controller);

    // Returns tenths of a second, the unit in which the import sets keyframe times.
    static int getTimeFromSRTTimecode(QString timecode);
    // Returns the map passed in as result, emptied and refilled; it stays empty when clip is null.
    QMap<QAction *, int> &fillAdditionalTrackMenu(QMap<QAction *, int> &result, HlvConfigPanoramaAnimationClip *clip);
    static QList<QAction *> sortActionsByText(QMap<QAction *, int> actions);
    void slotAnimationAddAnimation(QString animTitle);
    void slotAnimationModifyAnimation(QString oldAnimTitle, QString newAnimTitle);
    void slotAnimationRemoveAnimation(QString animTitle);
    void slotAnimationAddSequenceElement(QString animTitle, QString nodeId, QString clipTitle,
                                         TransitionType transitionType);
    void slotAnimationRearrangeSequenceElement(QString animTitle, int oldIndex, int newIndex);
    void slotAnimationRemoveSequenceElement(QString animTitle, int index);
    void slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType, QString animationTitle,
                                 bool flyIn = false, bool videoPano = false, int videoPanoDuration = 0);
    void slotAnimationDuplicateClip(QString nodeId, QString clipTitle, QString newClipTitle, QString animationTitle);
    // Pass the same title twice to change only the type and the loop flag.
    void slotAnimationModifyClip(QString nodeId, QString oldTitle, QString newTitle, AnimationType newAnimType,
                                 bool loop);
    void slotAnimationRemoveClip(QString nodeId, QString clipTitle);
    void slotAnimationChangeClipLength(QString nodeId, QString clipTitle, int length);
    void slotAnimationCreateKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe, bool emitSignal = true);
    void slotAnimationModifyKeyframe(QString modTitle, QString nodeId, QString clipTitle, FhKeyframe *keyframeOld,
                                     FhKeyframe *keyframeNew, bool emitSignal = true);
    void slotAnimationDeleteKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe);
    void slotAnimationAddAdditionalTrack(QString nodeId, QString clipTitle, QString trackTitle, QString variableName,
                                         int variableType);
    void slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle, QString oldVariableName,
                                          QString newTrackTitle, QString newVariableName);
    void slotAnimationRemoveAdditionalTrack(QString nodeId, QString clipTitle, QString variableName);
    void slotModifyAnimation(HlvConfigPanoramaAnimation *animation, HlvConfigPanoramaAnimation *oldAnimation);
    void slotAnimationCreateKeyframesFromSRTFile(QString nodeId, QString clipTitle, QString variableName,
                                                 QString srtFilename);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    // Held by reference, so the controller must outlive this object.
    FhPanoProjectController &m_controller;
};
