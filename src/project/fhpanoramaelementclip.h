/*
 * A clip is filled either by loadFromConfig or through the setters and addKeyframe, and
 * saveToConfig writes it out again. The setters only store their value; no signal is sent and no
 * view is touched until the clip is saved.
 */
#pragma once
// An animation clip of a node: its keyframes and track settings. The clip
// owns its keyframe records.

#include "fhpanoramaelement.h"

#include <QList>
#include <QVariantMap>

class HlvConfigPanoramaAnimationClip;

// Plain values with no link back to the clip or the view. The in and out members mirror the two
// Bezier handles and stay 0 where the view has none.
struct FhClipKeyframe
{
    int time = 0;
    double value = 0.0;
    double transitionTime = 0.0;
    int type = 0;      // KeyframeType
    int property = 0;  // KeyframeProperty
    int inTime = 0;
    double inValue = 0.0;
    int outTime = 0;
    double outValue = 0.0;
    QString additionalTrackId;
};

class FhPanoramaElementClip : public FhPanoramaElement
{
    Q_OBJECT
public:
    FhPanoramaElementClip();
    ~FhPanoramaElementClip() override;

    int elementKind() const override;
    void loadFromConfig(HlvConfigPanoramaAnimationClip *cfg);
    void saveToConfig(HlvConfigPanoramaAnimationClip *cfg) const;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int animationType() const { return m_animationType; }
    void setAnimationType(int v) { m_animationType = v; }
    bool flyIn() const { return m_flyIn; }
    void setFlyIn(bool v) { m_flyIn = v; }
    bool videoPano() const { return m_videoPano; }
    void setVideoPano(bool v) { m_videoPano = v; }
    // Tenths of a second.
    int length() const { return m_length; }
    void setLength(int v) { m_length = v; }
    bool loop() const { return m_loop; }
    void setLoop(bool v) { m_loop = v; }
    QVariantMap additionalTrackTitles() const { return m_additionalTrackTitles; }
    void setAdditionalTrackTitles(const QVariantMap &m) { m_additionalTrackTitles = m; }
    QVariantMap additionalTrackTypes() const { return m_additionalTrackTypes; }
    void setAdditionalTrackTypes(const QVariantMap &m) { m_additionalTrackTypes = m; }
    // The list is read-only, but the records can be edited through its pointers. They live until
    // clearKeyframes, the next loadFromConfig or the end of the clip.
    const QList<FhClipKeyframe *> &keyframes() const { return m_keyframes; }
    // Takes ownership.
    void addKeyframe(FhClipKeyframe *keyframe) { m_keyframes.append(keyframe); }
    void clearKeyframes();

private:
    QString m_title;
    int m_animationType = 0;
    bool m_flyIn = false;
    bool m_videoPano = false;
    // A new clip lasts one second: 10 tenths.
    int m_length = 10;
    bool m_loop = false;
    QVariantMap m_additionalTrackTitles;
    QVariantMap m_additionalTrackTypes;
    // Bare pointers are workable here because a QObject can't be copied by default, so no second
    // clip deletes the same records.
    QList<FhClipKeyframe *> m_keyframes;
};
