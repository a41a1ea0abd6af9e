// Animation sequences of the master node, the clips of one node and their
// keyframes; a looping clip gets closing keyframes back to its start values.
#include "fhxmlpanorama.h"

#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"

#include <cmath>

namespace {

// These titles mark the two special kinds of clip. isSpecialClip() takes them as prefixes,
// writeAnimationSettings() looks clips up by them, and writeAnimationClip() writes them in place
// of the clip's own title when the clip carries the matching flag.
const QString flyInTitle = QStringLiteral("__FlyIn");
const QString videoPanoTitle = QStringLiteral("__VideoPano");

// Share of the gap between two keyframes at which a default handle sits.
constexpr double handleShare = 0.3;

using Keyframe = HlvConfigPanoramaAnimationKeyframe;

// The record is a copy, so writeAnimationClip() can change its handles for a loop without touching
// the stored keyframe.
FhAnimationClipKeyframe readKeyframe(const Keyframe *k)
{
    FhAnimationClipKeyframe record;
    record.readConfig(k);
    return record;
}

// Out handle of a track's last keyframe that would reach past the clip's end.
void setDefaultOutHandle(FhAnimationClipKeyframe &k, int length)
{
    // The new handle time lies 30 percent of the way to the clip's end: a keyframe at 10 in a clip
    // of length 20 gets 13.
    const double t = k.time + handleShare * (length - k.time);
    if (k.type == KeyframeHold) {
        k.outTime = 0.0;
        k.outValue = 0.0;
    } else if (k.type == KeyframeLinear || k.outTime == k.time) {
        // Besides linear keyframes this branch takes a handle of zero length, which would make the
        // last branch divide by zero.
        k.outTime = t;
        k.outValue = k.value;
    } else {
        // Shortens the handle along its own line, so the curve leaves the keyframe at the same
        // slope. With time 10, value 0, a handle at time 30 and value 40, and t = 13, the value
        // becomes 40 * 3 / 20 = 6. This comes before outTime is overwritten, as it needs the old
        // one.
        k.outValue = k.value + (k.outValue - k.value) * (t - k.time) / (k.outTime - k.time);
        k.outTime = t;
    }
}

// Closing Bezier keyframe at the clip's end with the track's first value.
FhAnimationClipKeyframe closingKeyframe(double value, double reference, int previousTime, int property,
                                        const QString &trackId, int time, bool panTrack)
{
    // A pan takes the shorter way round: first value 350 and last value 10 give -10, a turn of 20
    // degrees back instead of 340 forward. Without this the loop would spin almost full circle at
    // its end. A difference of exactly 180 is left alone.
    if (panTrack) {
        while (value - reference > 180.0)
            value -= 360.0;
        while (reference - value > 180.0)
            value += 360.0;
    }
    FhAnimationClipKeyframe k;
    k.time = time;
    k.property = property;
    k.type = KeyframeBezier;
    k.value = value;
    k.additionalTrackId = trackId;
    // The in handle covers the last 30 percent of the gap since the track's last keyframe: 10 and
    // an end at 20 give 17. Its value equals the keyframe's own, so the track runs level into the
    // end.
    k.inTime = time - handleShare * (time - previousTime);
    k.inValue = value;
    return k;
}

// First (smallest time) and last (largest time) keyframe of one track; of
// equal times the earlier in list order wins.
struct TrackEnds
{
    // Both stay null for a track without keyframes, which has to be tested before use. A track
    // with a single keyframe has it as first and last. The pointers are borrowed from the clip.
    Keyframe *first = nullptr;
    Keyframe *last = nullptr;
    void add(Keyframe *k)
    {
        if (!first || k->time() < first->time())
            first = k;
        if (!last || k->time() > last->time())
            last = k;
    }
};

// Decides which clips are passed over when the successor in a sequence is sought. When clip is
// null, as for an element whose node or clip is not found, the title alone decides; otherwise a
// set flag counts too, whatever the title.
bool isSpecialClip(const QString &title, HlvConfigPanoramaAnimationClip *clip)
{
    if (title.startsWith(flyInTitle) || title.startsWith(videoPanoTitle))
        return true;
    return clip && (clip->flyIn() || clip->videoPano());
}

} // namespace

// Joins the values of the earliest keyframes of properties 0 to 3 with slashes. If only tracks 0
// and 2 have keyframes, starting at 12.5 and 70, the result is 12.5/0/70/4. An unknown node or
// clip gives an empty string, not the defaults.
QString FhXmlPanorama::clipStartView(FhPanoramaNodeSPtr node, const QString &clipTitle)
{
    if (!node || !node->config())
        return QString();
    HlvConfigPanoramaAnimationClip *clip = node->config()->clipByTitle(clipTitle);
    if (!clip)
        return QString();
    TrackEnds tracks[4];
    for (Keyframe *k : clip->keyframes()) {
        const int p = k->keyframeProperty();
        // Any other property has no place in the view and would index past the array.
        if (p >= 0 && p <= 3)
            tracks[p].add(k);
    }
    auto start = [&](int p) { return tracks[p].first ? shortest(tracks[p].first->value()) : QStringLiteral("0"); };
    const QString projection = tracks[3].first ? g6(tracks[3].first->value()) : QStringLiteral("4");
    return QStringLiteral("%1/%2/%3/%4").arg(start(0), start(1), start(2), projection);
}

void FhXmlPanorama::writeKeyframe(QDomElement clipElement, const FhAnimationClipKeyframe &k,
                                  HlvConfigPanoramaAnimationClip *clip)
{
    QDomElement e = m_document.createElement(QStringLiteral("keyframe"));
    e.setAttribute(QStringLiteral("time"), k.time);
    e.setAttribute(QStringLiteral("value"), g6(k.value));
    e.setAttribute(QStringLiteral("valuestring"), k.valueString);
    e.setAttribute(QStringLiteral("transitiontime"), g6(float(k.transitionTime)));
    e.setAttribute(QStringLiteral("property"), k.property);
    e.setAttribute(QStringLiteral("type"), k.type);
    // Only the two Bezier types carry handles into the document; what setDefaultOutHandle() puts
    // into a hold or linear record does not show there.
    if (k.type == KeyframeBezier || k.type == KeyframeContinuousBezier) {
        e.setAttribute(QStringLiteral("bezierintime"), g6(float(k.inTime)));
        e.setAttribute(QStringLiteral("bezierinvalue"), g6(float(k.inValue)));
        e.setAttribute(QStringLiteral("bezierouttime"), g6(float(k.outTime)));
        e.setAttribute(QStringLiteral("bezieroutvalue"), g6(float(k.outValue)));
    }
    e.setAttribute(QStringLiteral("additionaltrackid"), k.additionalTrackId);
    if (!k.additionalTrackId.isEmpty() && clip) {
        const QVariantMap types = clip->additionalTrackTypes();
        // An id the clip does not list gets no type attribute, rather than the 0 that value()
        // would yield for it.
        if (types.contains(k.additionalTrackId))
            e.setAttribute(QStringLiteral("additionaltracktype"), types.value(k.additionalTrackId).toInt());
    }
    clipElement.appendChild(e);
}

QDomElement FhXmlPanorama::writeAnimationSequences(FhPanoramaNodeSPtr masterNode, QDomElement masterElement)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QDomElement();
    QDomElement sequences = m_document.createElement(QStringLiteral("animationsequences"));
    // A QDomElement is a handle to a shared node, so it can be appended first and filled
    // afterwards. Without a master configuration the empty element therefore stays in the
    // document.
    masterElement.appendChild(sequences);
    if (!masterNode || !masterNode->config())
        return sequences;
    for (HlvConfigPanoramaAnimation *animation : masterNode->config()->animations()) {
        QDomElement sequence = m_document.createElement(QStringLiteral("sequence"));
        sequence.setAttribute(QStringLiteral("title"), animation->title());
        int i = 0;
        for (HlvConfigPanoramaAnimationSequenceElement *element : animation->sequenceElements()) {
            QDomElement e = m_document.createElement(QStringLiteral("sequenceelement"));
            e.setAttribute(QStringLiteral("index"), i++);
            e.setAttribute(QStringLiteral("nodeid"), element->nodeId());
            e.setAttribute(QStringLiteral("cliptitle"), element->clipTitle());
            // An element whose node is not found keeps its node id and clip title but gets no
            // startview; one whose clip alone is missing gets an empty startview.
            if (FhPanoramaNodeSPtr node = project->nodeById(element->nodeId()))
                e.setAttribute(QStringLiteral("startview"), clipStartView(node, element->clipTitle()));
            sequence.appendChild(e);
        }
        sequences.appendChild(sequence);
    }
    return sequences;
}

QDomElement FhXmlPanorama::writeAnimationSettings(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QDomElement();
    QDomElement animation = m_document.createElement(QStringLiteral("animation"));
    panorama.appendChild(animation);
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output);
    if (html && html->autorotate()) {
        HlvConfigPanoramaOutputHtmlCssAutorotate *a = html->autorotate();
        animation.setAttribute(QStringLiteral("useinautorotation"), a->useAnimation() ? 1 : 0);
        animation.setAttribute(QStringLiteral("syncanimationwithvideo"), a->syncAnimWithVideo() ? 1 : 0);
        animation.setAttribute(QStringLiteral("animsequence"), a->animSequence());
        animation.setAttribute(QStringLiteral("clipsrandom"), a->clipsRandom() ? 1 : 0);
    }
    // The autorotation attributes are set before this test, so they are written even for a node
    // without a configuration.
    if (!node || !node->config())
        return animation;
    HlvConfigPanorama *config = node->config();
    FhPanoramaNodeSPtr master = project->masterNode();
    if (master && master->config()) {
        // Sequences are stored in the master node, clips in their own nodes. Every sequence is
        // walked for the node being written, and just the elements naming that node become clips.
        // A clip used by several elements is written once for each, with that element's own
        // successor.
        for (HlvConfigPanoramaAnimation *sequence : master->config()->animations()) {
            const auto &elements = sequence->sequenceElements();
            const int count = int(elements.size());
            for (int j = 0; j < count; ++j) {
                // Looks for the clip that follows element j, wrapping at the end: with 4 elements
                // and j = 2 it tries 3, 0 and 1. Special clips are passed over. When nothing
                // qualifies next stays j, so a clip alone in its sequence follows itself.
                int next = j;
                for (int step = 1; step < count; ++step) {
                    const int k = (j + step) % count;
                    HlvConfigPanoramaAnimationSequenceElement *candidate = elements.at(k);
                    FhPanoramaNodeSPtr owner = project->nodeById(candidate->nodeId());
                    HlvConfigPanoramaAnimationClip *clip = owner && owner->config()
                        ? owner->config()->clipByTitle(candidate->clipTitle()) : nullptr;
                    if (!isSpecialClip(candidate->clipTitle(), clip)) {
                        next = k;
                        break;
                    }
                }
                HlvConfigPanoramaAnimationSequenceElement *element = elements.at(j);
                if (element->nodeId() != node->nodeId())
                    continue;
                if (HlvConfigPanoramaAnimationClip *clip = config->clipByTitle(element->clipTitle()))
                    writeAnimationClip(animation, sequence, clip, next, element);
            }
        }
    }
    // The fixed title is tried before the flag, so a clip bearing that title is found even when
    // its flag is not set.
    auto special = [&](const QString &title, bool flyIn) -> HlvConfigPanoramaAnimationClip * {
        if (HlvConfigPanoramaAnimationClip *clip = config->clipByTitle(title))
            return clip;
        for (HlvConfigPanoramaAnimationClip *clip : config->clips()) {
            if (flyIn ? clip->flyIn() : clip->videoPano())
                return clip;
        }
        return nullptr;
    };
    // Special clips are written here outside any sequence: the null sequence and the -1 lead to an
    // empty animation title, no successor and transition type 0.
    if (HlvConfigPanoramaAnimationClip *clip = special(flyInTitle, true))
        writeAnimationClip(animation, nullptr, clip, -1, nullptr);
    if (HlvConfigPanoramaAnimationClip *clip = special(videoPanoTitle, false))
        writeAnimationClip(animation, nullptr, clip, -1, nullptr);
    return animation;
}

void FhXmlPanorama::writeAnimationClip(QDomElement parent, HlvConfigPanoramaAnimation *sequence,
                                       HlvConfigPanoramaAnimationClip *clip, int next,
                                       HlvConfigPanoramaAnimationSequenceElement *element)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !clip)
        return;
    QDomElement e = m_document.createElement(QStringLiteral("clip"));
    parent.appendChild(e);
    e.setAttribute(QStringLiteral("animtitle"), sequence ? sequence->title() : QString());
    // A flag overrides the clip's own title, fly-in before video panorama, so a flagged clip goes
    // out under the fixed title whatever it is called.
    e.setAttribute(QStringLiteral("cliptitle"), clip->flyIn() ? flyInTitle : clip->videoPano() ? videoPanoTitle : clip->title());
    e.setAttribute(QStringLiteral("nodeid"), clip->nodeId());
    e.setAttribute(QStringLiteral("length"), clip->length());
    e.setAttribute(QStringLiteral("animtype"), clip->animationType());
    // An index outside the sequence, -1 included, means no successor: its title and node id are
    // then written empty and the start view is left out.
    HlvConfigPanoramaAnimationSequenceElement *nextElement =
        sequence && next >= 0 && next < sequence->sequenceElements().size() ? sequence->sequenceElements().at(next) : nullptr;
    e.setAttribute(QStringLiteral("nextcliptitle"), nextElement ? nextElement->clipTitle() : QString());
    e.setAttribute(QStringLiteral("nextclipnodeid"), nextElement ? nextElement->nodeId() : QString());
    if (nextElement) {
        if (FhPanoramaNodeSPtr nextNode = project->nodeById(nextElement->nodeId()))
            e.setAttribute(QStringLiteral("nextclipstartview"), clipStartView(nextNode, nextElement->clipTitle()));
    }
    e.setAttribute(QStringLiteral("transitiontype"), element ? element->transitionType() : 0);

    const bool loop = clip->loop();
    const int length = clip->length();
    // Ends of tracks 0 to 2, gathered for looping clips only. Property 3, the projection in
    // clipStartView(), gets no closing keyframe.
    TrackEnds view[3];
    QStringList pairs;
    QMap<QString, TrackEnds> pairPan, pairSecond;
    if (loop) {
        for (Keyframe *k : clip->keyframes()) {
            const int p = k->keyframeProperty();
            if (p >= 0 && p <= 2)
                view[p].add(k);
            const QStringList parts = k->additionalTrackId().split(QLatin1Char('|'));
            // Additional tracks come in pairs: an id such as a|pan, and a second one with another
            // word after the bar. An id without exactly one bar belongs to no pair and is not
            // closed.
            if (p == KeyframePropertyAdditional && parts.size() == 2) {
                // The list keeps the order in which the pairs first appear, and the closing
                // keyframes follow it; the maps alone would give them sorted by name.
                if (!pairs.contains(parts.at(0)))
                    pairs.append(parts.at(0));
                (parts.at(1) == QLatin1String("pan") ? pairPan : pairSecond)[parts.at(0)].add(k);
            }
        }
    }
    // Compares pointers, so of several keyframes at the same time only the one TrackEnds kept
    // counts as the end.
    auto isTrackEnd = [&](Keyframe *k) {
        for (const TrackEnds &t : view)
            if (t.last == k)
                return true;
        for (const QString &a : pairs)
            if (pairPan.value(a).last == k || pairSecond.value(a).last == k)
                return true;
        return false;
    };
    for (Keyframe *k : clip->keyframes()) {
        FhAnimationClipKeyframe record = readKeyframe(k);
        // In a loop the closing keyframe sits at the clip's end, so the handle before it may not
        // reach further. Other keyframes, and clips that do not loop, keep their handles as
        // stored.
        if (loop && isTrackEnd(k) && record.outTime > length)
            setDefaultOutHandle(record, length);
        writeKeyframe(e, record, clip);
    }
    if (!loop)
        return;
    // Tracks without keyframes have nothing to return to and get no closing keyframe.
    for (int p = 0; p <= 2; ++p) {
        // A pan track that starts at 350 and is last set to 10 at time 10, in a clip of length 20,
        // gets a keyframe at 20 with value -10 and its in handle at 17.
        if (view[p].first)
            writeKeyframe(e, closingKeyframe(view[p].first->value(), view[p].last->value(), view[p].last->time(), p,
                                             QString(), length, p == KeyframePropertyPan), clip);
    }
    for (const QString &a : pairs) {
        for (int second = 0; second <= 1; ++second) {
            // The pan track of a pair comes first and is the one that takes the shorter way round;
            // the second returns to its plain first value. Either may be missing, as value() then
            // yields empty ends.
            const TrackEnds t = second ? pairSecond.value(a) : pairPan.value(a);
            if (!t.first)
                continue;
            writeKeyframe(e, closingKeyframe(t.first->value(), t.last->value(), t.last->time(), KeyframePropertyAdditional,
                                             t.first->additionalTrackId(), length, !second), clip);
        }
    }
}
