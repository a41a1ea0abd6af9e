#pragma once
// One tour animation: a sequence of clips played on nodes. The older layout
// (a "sequence" of "element" children and "clip" children inside the
// animation) is kept readable for the project reader, which converts it. An
// animation owns all its child views; removed ones go to the caller.

#include "hlvconfigviewproperty.h"

#include <QList>
#include "hlvconfigpanoramaanimationsequenceelement.h"
#include "hlvconfigpanoramaanimationsequence.h"

class HlvConfigPanoramaAnimationClip;

class HlvConfigPanoramaAnimation : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(title, setTitle, "title", "Animation01")
public:
    explicit HlvConfigPanoramaAnimation(QDomNode node);
    ~HlvConfigPanoramaAnimation() override;

    QList<HlvConfigPanoramaAnimationSequenceElement *> &sequenceElements() { return m_sequenceElements; }
    const QList<HlvConfigPanoramaAnimationSequenceElement *> &sequenceElements() const { return m_sequenceElements; }
    // A transition without keyword writes no "transitiontype".
    HlvConfigPanoramaAnimationSequenceElement *addSequenceElement(const QString &nodeId, const QString &clipTitle,
                                                                  TransitionType transition);
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeSequenceElement(HlvConfigPanoramaAnimationSequenceElement *element);
    // Ascending indexes of the steps that play clipTitle on nodeId.
    QList<int> sequenceElementIndexes(const QString &nodeId, const QString &clipTitle) const;

    // Older layout, null once removed.
    HlvConfigPanoramaAnimationSequence *sequence() const { return m_sequence; }
    // Removes the older "sequence" element and deletes its view.
    void removeSequence();
    QList<HlvConfigPanoramaAnimationClip *> &clips() { return m_clips; }
    const QList<HlvConfigPanoramaAnimationClip *> &clips() const { return m_clips; }
    // Detaches every older clip element; the views leave the list, not deleted.
    void removeAllClips();

private:
    HlvConfigPanoramaAnimationSequence *m_sequence = nullptr;
    QList<HlvConfigPanoramaAnimationSequenceElement *> m_sequenceElements;
    QList<HlvConfigPanoramaAnimationClip *> m_clips;
};
