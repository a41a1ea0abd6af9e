#pragma once
// FhAnimationEditSink: where a clip sends its edits. It passes each keyframe,
// length and macro request to the project controller with the id of the
// clip's node and the clip's title, so every edit is an undo command. The
// Animation dock derives from it and adds the viewer, painter and clipping
// reactions; on its own it is the sink of a clip without a dock. Holds the
// controller weakly; not a QObject so that a dock can derive from it.

#include "fhkeyframe.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class FhAnimationClip;
class FhPanoProjectController;

class FhAnimationEditSink
{
public:
    explicit FhAnimationEditSink(QSharedPointer<FhPanoProjectController> controller);
    virtual ~FhAnimationEditSink();

    QSharedPointer<FhPanoProjectController> editController() const { return m_controller.toStrongRef(); }

    virtual void slotCreateKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe, bool emitSignal = true);
    virtual void slotModifyKeyframe(QString modTitle, FhAnimationClip *clip, FhKeyframe *keyframeOld,
                                    FhKeyframe *keyframeNew, bool emitSignal = true);
    virtual void slotDeleteKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe);
    // Nothing when the length is the one last taken in; else recorded.
    virtual void animLengthChanged(FhAnimationClip *clip, int length);
    // Always recorded, also an unchanged length.
    virtual void slotChangeClipLength(FhAnimationClip *clip, int length);
    virtual void slotBeginUndoMacro(QString text);
    virtual void slotEndUndoMacro();
    // A warning box through the asker.
    virtual void showWarning(QString text);
    // Reactions of a dock: the view at the playhead, a repaint, the clipping.
    virtual void currentValuesChanged() {}
    virtual void updatePainter() {}
    virtual void editDone() {}

    // Length of the clip as last taken in (100 without a clip).
    int sinkClipLength() const { return m_clipLength; }
    void setSinkClipLength(int length) { m_clipLength = length; }

private:
    QString nodeIdOf(const FhAnimationClip *clip) const;

    QWeakPointer<FhPanoProjectController> m_controller;
    int m_clipLength = 100;
};
