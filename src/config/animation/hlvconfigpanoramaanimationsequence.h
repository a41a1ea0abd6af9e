#pragma once
// HlvConfigPanoramaAnimationSequence: the steps of an animation (see
// hlvconfigpanoramaanimation.h).

#include "hlvconfigviewproperty.h"
#include <QList>
#include "hlvconfigpanoramaanimationsequenceelement.h"

// Older layout: the steps as "element" children.
class HlvConfigPanoramaAnimationSequence : public FhConfigNode
{
    Q_OBJECT
public:
    explicit HlvConfigPanoramaAnimationSequence(QDomNode node);
    ~HlvConfigPanoramaAnimationSequence() override;

    QList<HlvConfigPanoramaAnimationSequenceElement *> &elements() { return m_elements; }
    const QList<HlvConfigPanoramaAnimationSequenceElement *> &elements() const { return m_elements; }

private:
    QList<HlvConfigPanoramaAnimationSequenceElement *> m_elements;
};
