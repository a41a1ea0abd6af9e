#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigkeys.h"

#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigviewlist.h"

namespace {
const char *const SequenceTag = "sequence";
const char *const SequenceElementTag = "sequenceelement";
using HlvConfigKeys::ClipTag;
} // namespace
HlvConfigPanoramaAnimation::HlvConfigPanoramaAnimation(QDomNode node)
    : FhConfigNode(node)
{
    // The playing order of older files; a view of every animation made one
    // where there was none, and a project saved and opened again gained one.
    m_sequence = HlvConfigViewList::optionalChild<HlvConfigPanoramaAnimationSequence>(this, SequenceTag);
    HlvConfigViewList::collect(this, SequenceElementTag, m_sequenceElements);
    HlvConfigViewList::collect(this, ClipTag, m_clips);
}

HlvConfigPanoramaAnimation::~HlvConfigPanoramaAnimation()
{
    delete m_sequence;
    qDeleteAll(m_sequenceElements);
    qDeleteAll(m_clips);
}

HlvConfigPanoramaAnimationSequenceElement *HlvConfigPanoramaAnimation::addSequenceElement(const QString &nodeId,
                                                                                          const QString &clipTitle,
                                                                                          TransitionType transition)
{
    auto *element = HlvConfigViewList::create<HlvConfigPanoramaAnimationSequenceElement>(this, SequenceElementTag);
    element->setNodeId(nodeId);
    element->setClipTitle(clipTitle);
    element->setTransitionType(transition);
    return HlvConfigViewList::enter(this, m_sequenceElements, element);
}

void HlvConfigPanoramaAnimation::removeSequenceElement(HlvConfigPanoramaAnimationSequenceElement *element)
{
    HlvConfigViewList::remove(this, m_sequenceElements, element);
}

QList<int> HlvConfigPanoramaAnimation::sequenceElementIndexes(const QString &nodeId, const QString &clipTitle) const
{
    QList<int> indexes;
    for (int i = 0; i < m_sequenceElements.size(); ++i) {
        const HlvConfigPanoramaAnimationSequenceElement *e = m_sequenceElements.at(i);
        if (e->nodeId() == nodeId && e->clipTitle() == clipTitle)
            indexes.append(i);
    }
    return indexes;
}

void HlvConfigPanoramaAnimation::removeSequence()
{
    if (!m_sequence)
        return;
    HlvConfigViewList::detachElement(this, m_sequence->node());
    delete m_sequence;
    m_sequence = nullptr;
}

void HlvConfigPanoramaAnimation::removeAllClips()
{
    HlvConfigViewList::detachAll(this, m_clips);
}
