#include "fhanimationclip.h"

#include "fhanimationeditsink.h"
#include "fhconfignode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"

#include <algorithm>
#include <cmath>

namespace {

// Search limits of the neighbour look-ups (not the clip length).
constexpr int followingLimit = 10000;
constexpr int nextLimit = 100000;
// Share of a gap at which a default handle sits.
constexpr double handleShare = 0.3;

bool sameTrack(const FhKeyframe &a, const FhKeyframe &b)
{
    return a.property == b.property && (a.property != KeyframePropertyAdditional || a.additionalTrackId == b.additionalTrackId);
}

bool isBezierType(int type)
{
    return type == KeyframeBezier || type == KeyframeContinuousBezier;
}

// Shortens a handle along its line so that it ends at time f.
void shortenHandle(double &handleTime, double &handleValue, double keyTime, double keyValue, double f)
{
    handleValue = keyValue + (handleValue - keyValue) / (handleTime - keyTime) * (f - keyTime);
    handleTime = f;
}

} // namespace

// ---- free functions --------------------------------------------------------------------------

FhKeyframe *keyframeInTrackAt(const FhKeyframeTrack *track, int time, const QString &additionalTrackId)
{
    if (!track)
        return nullptr;
    for (auto it = track->lowerBound(time); it != track->cend() && it.key() == time; ++it) {
        if (it.value()->additionalTrackId == additionalTrackId)
            return it.value();
    }
    return nullptr;
}

void removeKeyframeFromTrack(FhKeyframeTrack *track, const FhKeyframe *keyframe)
{
    if (!track || !keyframe)
        return;
    for (auto it = track->lowerBound(keyframe->time); it != track->end() && it.key() == keyframe->time; ++it) {
        if (it.value()->additionalTrackId == keyframe->additionalTrackId) {
            track->erase(it);
            return;
        }
    }
}

QString findVariableInAnimationTracks(HlvPanoramaProjectSPtr project, HlvConfigPanoramaCustomProperty *customProperty)
{
    if (!project || !customProperty)
        return QString();
    const QString name = customProperty->variableName();
    const int type = customProperty->valueType();
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        HlvConfigPanorama *view = node ? node->config() : nullptr;
        if (!view)
            continue;
        for (HlvConfigPanoramaAnimationClip *clip : view->clips()) {
            if (!clip->additionalTrackTitles().contains(name))
                continue;
            if (FhConfigNode::decodeInt(clip->additionalTrackTypes().value(name).toString(), 0) != type)
                continue;
            HlvConfigPanoramaAnimationKeyframe *earliest = nullptr;
            for (HlvConfigPanoramaAnimationKeyframe *k : clip->keyframes()) {
                if (k->keyframeProperty() != KeyframePropertyAdditional || k->additionalTrackId() != name)
                    continue;
                if (!earliest || k->time() < earliest->time())
                    earliest = k;
            }
            if (!earliest)
                continue;
            return type == 1 ? FhConfigNode::encodeDouble(earliest->value()) : earliest->valueString();
        }
    }
    return QString();
}

bool FhKeyframeClipboard::parse(const QString &text)
{
    tracks.clear();
    keyframes.clear();
    document = QDomDocument();
    if (!document.setContent(text))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String(rootTag()))
        return false;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String(trackTag())) {
            Track t{e.attribute(QStringLiteral("id")), e.attribute(QStringLiteral("title")),
                    e.attribute(QStringLiteral("type"))};
            // A copy names a track once per copied keyframe: paste asks about
            // each track once and adds it once.
            const bool known = std::any_of(tracks.cbegin(), tracks.cend(), [&](const Track &k) { return k.id == t.id; });
            if (!t.id.isEmpty() && !t.title.isEmpty() && !t.type.isEmpty() && !known)
                tracks.append(t);
        } else if (e.tagName() == QLatin1String(keyframeTag())) {
            keyframes.append(new HlvConfigPanoramaAnimationKeyframe(e));
        }
    }
    return true;
}

// ---- construction ----------------------------------------------------------------------------

FhAnimationClip::FhAnimationClip(FhAnimationEditSink *dock, FhPanoramaNodeSPtr node,
                                 HlvConfigPanoramaAnimationClip *config)
    : node(node), config(config), dock(dock)
{
    if (config) {
        title = config->title();
        length = config->length();
        loop = config->loop();
    } else {
        title = QStringLiteral("Clip01");
    }
    updateClip();
}

FhAnimationClip::~FhAnimationClip()
{
    clearKeyframes();
    for (auto *maps : {&keyframeSnapshot, &savedNeighbours}) {
        for (FhKeyframeTrack *t : std::as_const(*maps)) {
            qDeleteAll(*t);
            delete t;
        }
        maps->clear();
    }
}

void FhAnimationClip::updateClip()
{
    if (editInProgress)
        return;
    clearKeyframes();
    rebuilding = true;
    if (config) {
        length = config->length();
        loop = config->loop();
        for (HlvConfigPanoramaAnimationKeyframe *view : config->keyframes()) {
            auto *k = new FhKeyframe;
            k->clipTitle = title;
            k->readConfig(view);
            createKeyframeInternal(k);
        }
        flyIn = config->flyIn();
        videoPano = config->videoPano();
        videoPanoWithoutKeyframes = videoPano && keyframes.isEmpty();
    }
    rebuilding = false;
}

// ---- queries ---------------------------------------------------------------------------------

FhKeyframeTrack *FhAnimationClip::track(KeyframeProperty property, const QString &additionalTrackId)
{
    if (property == KeyframePropertyAdditional && !additionalTrackId.isEmpty()) {
        FhKeyframeTrack *&t = additionalTracks[additionalTrackId];
        if (!t)
            t = new FhKeyframeTrack;
        return t;
    }
    return tracks.value(property, nullptr);
}

FhKeyframe *FhAnimationClip::keyframeAt(KeyframeProperty property, int time, const QString &additionalTrackId) const
{
    for (FhKeyframe *k : keyframes) {
        if (k->property == property && k->time == time
            && (property != KeyframePropertyAdditional || k->additionalTrackId == additionalTrackId))
            return k;
    }
    return nullptr;
}

FhKeyframe *FhAnimationClip::findNextKeyframe(KeyframeProperty property, int time, const QString &additionalTrackId)
{
    const FhKeyframeTrack *t = track(property, additionalTrackId);
    if (!t)
        return nullptr;
    for (auto it = t->upperBound(time); it != t->cend(); ++it) {
        if (it.key() < nextLimit)
            return it.value();
        break;
    }
    return nullptr;
}

FhKeyframe *FhAnimationClip::findPreviousKeyframe(KeyframeProperty property, int time,
                                                  const QString &additionalTrackId)
{
    const FhKeyframeTrack *t = track(property, additionalTrackId);
    if (!t)
        return nullptr;
    auto it = t->lowerBound(time);
    if (it == t->cbegin())
        return nullptr;
    --it;
    return it.key() > -1 ? it.value() : nullptr;
}

FhKeyframe *FhAnimationClip::followingKeyframe(const FhKeyframe *keyframe) const
{
    FhKeyframe *best = nullptr;
    for (FhKeyframe *k : keyframes) {
        if (!sameTrack(*k, *keyframe) || k->time <= keyframe->time || k->time >= followingLimit)
            continue;
        if (!best || k->time < best->time)
            best = k;
    }
    return best;
}

FhKeyframe *FhAnimationClip::precedingKeyframe(const FhKeyframe *keyframe) const
{
    if (keyframe->isFirst)
        return nullptr;
    FhKeyframe *best = nullptr;
    for (FhKeyframe *k : keyframes) {
        if (!sameTrack(*k, *keyframe) || k->time >= keyframe->time || k->time <= -1)
            continue;
        if (!best || k->time > best->time)
            best = k;
    }
    return best;
}

int FhAnimationClip::selectedKeyframeCount() const
{
    return int(std::count_if(keyframes.cbegin(), keyframes.cend(), [](const FhKeyframe *k) { return k->isSelected; }));
}

int FhAnimationClip::selectedKeyframeCountPerProp(KeyframeProperty prop, const QString &additionalTrackId) const
{
    int n = 0;
    for (const FhKeyframe *k : keyframes) {
        if (!k->isSelected || k->property != prop)
            continue;
        if (!additionalTrackId.isEmpty() && k->property == KeyframePropertyAdditional
            && k->additionalTrackId != additionalTrackId)
            continue;
        ++n;
    }
    return n;
}

QMultiMap<int, FhKeyframe *> FhAnimationClip::selectedKeyframes() const
{
    QMultiMap<int, FhKeyframe *> map;
    for (FhKeyframe *k : keyframes) {
        if (k->isSelected)
            map.insert(k->time, k);
    }
    return map;
}

void FhAnimationClip::valuesAtTime(double time, double *pan, double *tilt, double *fov) const
{
    double *out[3] = {pan, tilt, fov};
    for (int p = 0; p < 3; ++p) {
        if (out[p])
            *out[p] = keyframeValueAtTime(tracks.value(p, nullptr), time, p, length, loop);
    }
}

void FhAnimationClip::projectionAtTime(int time, int *fromProjection, int *toProjection, double *blend) const
{
    static const FhKeyframeTrack empty;
    const FhKeyframeTrack *t = tracks.value(KeyframePropertyProjection, nullptr);
    ::projectionAtTime(t ? t : &empty, time, fromProjection, toProjection, blend);
}

// ---- maintenance -----------------------------------------------------------------------------

void FhAnimationClip::insertKeyframe(FhKeyframe *keyframe)
{
    keyframes.append(keyframe);
    FhKeyframeTrack *&t = tracks[keyframe->property];
    if (!t)
        t = new FhKeyframeTrack;
    t->insert(keyframe->time, keyframe);
    if (keyframe->property == KeyframePropertyAdditional && !keyframe->additionalTrackId.isEmpty()) {
        FhKeyframeTrack *&a = additionalTracks[keyframe->additionalTrackId];
        if (!a)
            a = new FhKeyframeTrack;
        a->insert(keyframe->time, keyframe);
    }
    if (!precedingKeyframe(keyframe))
        markFirstKeyframe(keyframe);
    if (!followingKeyframe(keyframe))
        markLastKeyframe(keyframe);
}

void FhAnimationClip::markFirstKeyframe(FhKeyframe *keyframe)
{
    for (FhKeyframe *k : keyframes) {
        if (sameTrack(*k, *keyframe))
            k->isFirst = false;
    }
    keyframe->isFirst = true;
}

void FhAnimationClip::markLastKeyframe(FhKeyframe *keyframe)
{
    for (FhKeyframe *k : keyframes) {
        if (sameTrack(*k, *keyframe))
            k->isLast = false;
    }
    keyframe->isLast = true;
}

void FhAnimationClip::setDefaultHandles(FhKeyframe *keyframe)
{
    if (const FhKeyframe *p = precedingKeyframe(keyframe)) {
        keyframe->inTime = keyframe->time - handleShare * (keyframe->time - p->time);
        keyframe->inValue = keyframe->value;
    }
    const FhKeyframe *f = followingKeyframe(keyframe);
    keyframe->outTime = f ? keyframe->time + handleShare * (f->time - keyframe->time) : keyframe->time + 10000.0;
    keyframe->outValue = keyframe->value;
}

void FhAnimationClip::clearKeyframes()
{
    qDeleteAll(keyframes);
    keyframes.clear();
    qDeleteAll(tracks);
    tracks.clear();
    qDeleteAll(additionalTracks);
    additionalTracks.clear();
}

void FhAnimationClip::removeKeyframe(FhKeyframe *keyframe)
{
    removeKeyframeFromTrack(tracks.value(keyframe->property, nullptr), keyframe);
    removeKeyframeFromAdditionalTrack(keyframe);
    keyframes.removeOne(keyframe);
}

void FhAnimationClip::removeKeyframeFromAdditionalTrack(FhKeyframe *keyframe)
{
    if (FhKeyframeTrack *t = additionalTracks.value(keyframe->additionalTrackId, nullptr))
        removeKeyframeFromTrack(t, keyframe);
}

void FhAnimationClip::updateFirstKeyframes()
{
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!precedingKeyframe(k))
            markFirstKeyframe(k);
    }
}

void FhAnimationClip::updateLastKeyframes()
{
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!followingKeyframe(k))
            markLastKeyframe(k);
    }
}

void FhAnimationClip::notifyCurrentValuesChanged()
{
    if (dock)
        dock->currentValuesChanged();
}

// ---- selection -------------------------------------------------------------------------------

void FhAnimationClip::recomputeMultiTrackSelection()
{
    multiTrackSelection = false;
    const FhKeyframe *firstSelected = nullptr;
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected)
            continue;
        if (!firstSelected)
            firstSelected = k;
        else if (!sameTrack(*k, *firstSelected))
            multiTrackSelection = true;
    }
}

void FhAnimationClip::selectAllKeyframes()
{
    multiTrackSelection = true;
    for (FhKeyframe *k : std::as_const(keyframes))
        k->isSelected = true;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframes()
{
    multiTrackSelection = false;
    for (FhKeyframe *k : std::as_const(keyframes))
        k->isSelected = false;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframesPerProp(KeyframeProperty prop, QString additionalTrackId)
{
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (k->isSelected && k->property == prop
            && (prop != KeyframePropertyAdditional || k->additionalTrackId == additionalTrackId))
            k->isSelected = false;
    }
    recomputeMultiTrackSelection();
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframesPerProp(KeyframeProperty prop)
{
    deselectKeyframesPerProp(prop, QString());
}

void FhAnimationClip::setKeyframesSelectionChanged()
{
    recomputeMultiTrackSelection();
    if (dock)
        dock->updatePainter();
}

// ---- single keyframe edits -------------------------------------------------------------------

void FhAnimationClip::createKeyframe(FhKeyframe *keyframe)
{
    editInProgress = true;
    createKeyframeInternal(keyframe);
    editInProgress = false;
}

void FhAnimationClip::createKeyframeInternal(FhKeyframe *k)
{
    FhKeyframe *existing = nullptr;
    if (!rebuilding) {
        for (FhKeyframe *e : std::as_const(keyframes)) {
            if (e->time == k->time && e->property == k->property && e->clipTitle == k->clipTitle
                && e->additionalTrackId == k->additionalTrackId)
                existing = e;
        }
    }
    if (!existing) {
        insertKeyframe(k);
        if (!rebuilding) {
            bool macro = false;
            auto openMacro = [&]() {
                if (!macro && dock)
                    dock->slotBeginUndoMacro(tr("Create Keyframe"));
                macro = true;
            };
            if (FhKeyframe *p = precedingKeyframe(k); p && isBezierType(p->type)) {
                FhKeyframe adjusted = *p;
                const double f = p->time + handleShare * (k->time - p->time);
                if (adjusted.outTime > f && f > p->time)
                    shortenHandle(adjusted.outTime, adjusted.outValue, p->time, p->value, f);
                if (adjusted.inTime > f && f > p->time)
                    shortenHandle(adjusted.inTime, adjusted.inValue, p->time, p->value, f);
                openMacro();
                if (dock)
                    dock->slotModifyKeyframe(QString(), this, p, &adjusted, true);
                *p = adjusted;
            }
            if (FhKeyframe *n = followingKeyframe(k); n && isBezierType(n->type)) {
                FhKeyframe adjusted = *n;
                const double f = n->time - handleShare * (n->time - k->time);
                if (adjusted.inTime < f && f < n->time)
                    shortenHandle(adjusted.inTime, adjusted.inValue, n->time, n->value, f);
                if (adjusted.outTime < f && f < n->time)
                    shortenHandle(adjusted.outTime, adjusted.outValue, n->time, n->value, f);
                openMacro();
                if (dock)
                    dock->slotModifyKeyframe(QString(), this, n, &adjusted, true);
                *n = adjusted;
            }
            if (isBezierType(k->type))
                setDefaultHandles(k);
            if (dock)
                dock->slotCreateKeyframe(this, k, true);
            if (macro && dock)
                dock->slotEndUndoMacro();
        }
    } else {
        FhKeyframe merged = *existing;
        merged.value = k->value;
        merged.valueString = k->valueString;
        if (isBezierType(k->type)) {
            if (existing->type != k->type)
                setDefaultHandles(&merged);
            const double shift = k->value - existing->value;
            merged.inValue += shift;
            merged.outValue += shift;
        }
        if (dock)
            dock->slotModifyKeyframe(tr("Modify Keyframe"), this, existing, &merged, true);
        *existing = merged;
        if (dock)
            dock->currentValuesChanged();
        delete k;
    }
    if (rebuilding)
        return;
    multiTrackSelection = false;
    for (FhKeyframe *e : std::as_const(keyframes))
        e->isSelected = false;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::modifyKeyframe(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe)
{
    editInProgress = true;
    modifyKeyframeInternal(modText, oldKeyframe, newKeyframe);
    editInProgress = false;
}

void FhAnimationClip::modifyKeyframeInternal(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe)
{
    if (!dock)
        return;
    dock->slotModifyKeyframe(modText, this, oldKeyframe, newKeyframe, true);
    dock->currentValuesChanged();
}

void FhAnimationClip::deleteKeyframe()
{
    editInProgress = true;
    const int n = selectedKeyframeCount();
    if (n > 1 && dock)
        dock->slotBeginUndoMacro(tr("Delete Keyframes"));
    bool warned = false;
    const QList<FhKeyframe *> list = keyframes;
    for (FhKeyframe *k : list) {
        if (!k->isSelected)
            continue;
        if (precedingKeyframe(k)) {
            removeKeyframe(k);
            if (dock)
                dock->slotDeleteKeyframe(this, k);
            delete k;
        } else if (!warned) {
            warned = true;
            if (dock)
                dock->showWarning(tr("You cannot delete the first keyframe of the animation!"));
        }
    }
    if (n > 1 && dock)
        dock->slotEndUndoMacro();
    updateLastKeyframes();
    notifyCurrentValuesChanged();
    editInProgress = false;
}

void FhAnimationClip::deleteKeyframeAtTime(int time, KeyframeProperty prop, QString additionalTrackId)
{
    FhKeyframe *k = keyframeAt(prop, time, additionalTrackId);
    if (!k)
        return;
    if (!precedingKeyframe(k)) {
        if (dock)
            dock->showWarning(tr("You cannot delete the first keyframe of the animation!"));
        return;
    }
    removeKeyframe(k);
    if (dock)
        dock->slotDeleteKeyframe(this, k);
    delete k;
    updateLastKeyframes();
    notifyCurrentValuesChanged();
}

void FhAnimationClip::deleteKeyframeAtTime(int time, KeyframeProperty prop)
{
    deleteKeyframeAtTime(time, prop, QString());
}

void FhAnimationClip::changeKeyframeType(KeyframeType type)
{
    editInProgress = true;
    const int n = selectedKeyframeCount();
    if (n > 1 && dock)
        dock->slotBeginUndoMacro(tr("Change Keyframe Types"));
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected || k->type == type)
            continue;
        FhKeyframe changed = *k;
        changed.type = type;
        if (isBezierType(type) && k->type != KeyframeContinuousBezier)
            setDefaultHandles(&changed);
        if (dock)
            dock->slotModifyKeyframe(tr("Change Keyframe Type"), this, k, &changed, true);
        *k = changed;
    }
    if (n > 1 && dock)
        dock->slotEndUndoMacro();
    notifyCurrentValuesChanged();
    editInProgress = false;
}

void FhAnimationClip::setClipLength(int newLength)
{
    length = newLength;
    if (dock)
        dock->animLengthChanged(this, newLength);
}

void FhAnimationClip::beginUndoMacro(QString text)
{
    if (dock)
        dock->slotBeginUndoMacro(text);
}

void FhAnimationClip::endUndoMacro()
{
    if (dock)
        dock->slotEndUndoMacro();
}
