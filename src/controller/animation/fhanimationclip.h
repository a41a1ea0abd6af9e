#pragma once
// FhAnimationClip: the editing model of one animation clip of a tour node
// while the timeline shows it. Built from the clip's project element, it owns
// its keyframes, indexes them by track (one per property, plus one per
// additional track id), keeps the selection, and hands every edit to its edit
// sink, which records it through the controller; it never writes the project
// itself. While one of its own edits runs (editInProgress) it ignores the
// rebuild that the project's change notification asks for, as it already
// holds the new state. Tracks and snapshots never own; `keyframes` does, and
// the snapshot and saved-neighbour maps own their copies.

#include "fhanimationkeyframecurve.h"
#include "fhenumtables.h"
#include "fhkeyframe.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include "fhkeyframeclipboard.h"

class FhAnimationEditSink;
class HlvConfigPanoramaCustomProperty;

using FhKeyframeTrack = FhAnimationTrack;

// The first entry filed under time whose keyframe has the track id; null when none.
FhKeyframe *keyframeInTrackAt(const FhKeyframeTrack *track, int time, const QString &additionalTrackId);
// Erases the first entry under the keyframe's time with its track id.
void removeKeyframeFromTrack(FhKeyframeTrack *track, const FhKeyframe *keyframe);
// Text of the earliest keyframe of the first clip track bound to the custom
// property's variable with its value type; empty when none.
QString findVariableInAnimationTracks(HlvPanoramaProjectSPtr project, HlvConfigPanoramaCustomProperty *customProperty);

class FhAnimationClip : public QObject
{
    Q_OBJECT
public:
    FhAnimationClip(FhAnimationEditSink *dock, FhPanoramaNodeSPtr node, HlvConfigPanoramaAnimationClip *config);
    ~FhAnimationClip() override;

    QString title;
    int length = 100;
    bool loop = false;
    bool multiTrackSelection = false;
    FhPanoramaNodeSPtr node;
    QMap<int, FhKeyframeTrack *> tracks;
    QMap<int, FhKeyframeTrack *> keyframeSnapshot;
    QMap<int, FhKeyframeTrack *> savedNeighbours;
    QMap<QString, FhKeyframeTrack *> additionalTracks;
    QList<FhKeyframe *> keyframes;
    QPointer<HlvConfigPanoramaAnimationClip> config;
    bool flyIn = false;
    bool videoPano = false;
    bool videoPanoWithoutKeyframes = false;
    FhAnimationEditSink *dock = nullptr;
    bool rebuilding = false;
    bool editInProgress = false;

    // Queries.
    FhKeyframeTrack *track(KeyframeProperty property, const QString &additionalTrackId = QString());
    FhKeyframe *keyframeAt(KeyframeProperty property, int time, const QString &additionalTrackId = QString()) const;
    FhKeyframe *findNextKeyframe(KeyframeProperty property, int time, const QString &additionalTrackId = QString());
    FhKeyframe *findPreviousKeyframe(KeyframeProperty property, int time,
                                     const QString &additionalTrackId = QString());
    FhKeyframe *followingKeyframe(const FhKeyframe *keyframe) const;
    FhKeyframe *precedingKeyframe(const FhKeyframe *keyframe) const;
    int selectedKeyframeCount() const;
    int selectedKeyframeCountPerProp(KeyframeProperty prop, const QString &additionalTrackId = QString()) const;
    QMultiMap<int, FhKeyframe *> selectedKeyframes() const;
    void valuesAtTime(double time, double *pan, double *tilt, double *fov) const;
    void projectionAtTime(int time, int *fromProjection, int *toProjection, double *blend) const;

    // Track maintenance.
    void insertKeyframe(FhKeyframe *keyframe);
    void markFirstKeyframe(FhKeyframe *keyframe);
    void markLastKeyframe(FhKeyframe *keyframe);
    void setDefaultHandles(FhKeyframe *keyframe);
    void clearKeyframes();
    void removeKeyframe(FhKeyframe *keyframe);
    void removeKeyframeFromAdditionalTrack(FhKeyframe *keyframe);
    void updateFirstKeyframes();
    void updateLastKeyframes();
    void notifyCurrentValuesChanged();

    // Editing many keyframes at once: drag, stretch, inversion.
    void snapshotSelectedKeyframes();
    bool moveSelectedKeyframes(int deltaTime);
    bool canMoveKeyframes(KeyframeProperty prop, int deltaTime) const;
    void moveKeyframesPerProp(KeyframeProperty prop, int deltaTime);
    void moveKeyframeValues(KeyframeProperty prop, double deltaValue);
    void stretchSelectedKeyframes(int pivotTime, double factor);
    bool canStretchKeyframes(KeyframeProperty prop, int pivotTime, double factor) const;
    void stretchKeyframesPerProp(KeyframeProperty prop, int pivotTime, double factor);
    void commitKeyframeChanges(bool stretch);
    void discardKeyframeSnapshot();
    // Mirrors the selection in time; refused whole (nothing recorded, the
    // snapshot freed) when a keyframe would land on an unselected keyframe
    // of its own track. True when applied.
    bool invertKeyframeTimes();
    void clampKeyframeHandles(FhKeyframe *keyframe);
    void beginUndoMacro(QString text);
    void endUndoMacro();

public slots:
    void updateClip();
    void selectAllKeyframes();
    void deselectKeyframes();
    void deselectKeyframesPerProp(KeyframeProperty prop, QString additionalTrackId);
    void deselectKeyframesPerProp(KeyframeProperty prop);
    void setKeyframesSelectionChanged();
    void createKeyframe(FhKeyframe *keyframe);
    void createKeyframeInternal(FhKeyframe *keyframe);
    void modifyKeyframe(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe);
    void modifyKeyframeInternal(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe);
    void deleteKeyframe();
    void deleteKeyframeAtTime(int time, KeyframeProperty prop, QString additionalTrackId);
    void deleteKeyframeAtTime(int time, KeyframeProperty prop);
    void changeKeyframeType(KeyframeType type);
    void copyKeyframe();
    void pasteKeyframes(QList<HlvConfigPanoramaAnimationKeyframe *> pasteKeyframes, int pasteTime);
    void setClipLength(int length);

private:
    // Every property that has a track, ascending.
    QList<int> properties() const { return tracks.keys(); }
    void recomputeMultiTrackSelection();
    void freeCopies(QMap<int, FhKeyframeTrack *> &maps, int prop);
    // Takes the selected keyframes of track t out, each paired with its
    // snapshot copy (made now for a keyframe not seen before); the snapshot
    // track is left empty for the caller to refill at the new times.
    QList<QPair<FhKeyframe *, FhKeyframe *>> takeSelectedWithSnapshot(FhKeyframeTrack *t,
                                                                      FhKeyframeTrack *&copies);
};
