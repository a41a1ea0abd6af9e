// Copy and paste of keyframes through the system clipboard, as an XML text
// with the root "keyframes": the descriptors of the additional tracks of the
// copied keyframes, then the keyframes in the project file's encoding.
#include "fhanimationclip.h"

#include "fhanimationeditsink.h"
#include "fhconfignode.h"
#include "fhenumtables.h"
#include "hlvconfigpanoramaanimationclip.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>

namespace {

constexpr int clipboardIndent = 2;

// These two types are the ones whose in and out handles are rebased and clamped when keyframes are
// pasted.
bool isBezierType(int type)
{
    return type == KeyframeBezier || type == KeyframeContinuousBezier;
}

// Null when the application object is missing or is not a QGuiApplication, as in a console
// program, because QGuiApplication::clipboard() needs a GUI application. A copy then has no
// effect.
QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void FhAnimationClip::copyKeyframe()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(FhKeyframeClipboard::rootTag()));
    doc.appendChild(root);
    // config is a QPointer and turns null once its object is destroyed; the descriptors are then
    // written without a title from the project.
    const QVariantMap titles = config ? config->additionalTrackTitles() : QVariantMap();
    const QVariantMap types = config ? config->additionalTrackTypes() : QVariantMap();
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected || k->property != KeyframePropertyAdditional)
            continue;
        QDomElement t = doc.createElement(QLatin1String(FhKeyframeClipboard::trackTag()));
        t.setAttribute(QStringLiteral("id"), k->additionalTrackId);
        t.setAttribute(QStringLiteral("title"), titles.value(k->additionalTrackId).toString());
        const int type = FhConfigNode::decodeInt(types.value(k->additionalTrackId).toString(), 0);
        t.setAttribute(QStringLiteral("type"), skinKeyword(SkinKeywordTable::SkinVariableType, type));
        root.appendChild(t);
    }
    // A second pass, so that the track descriptors precede the keyframes in the text.
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected)
            continue;
        QDomElement e = doc.createElement(QLatin1String(FhKeyframeClipboard::keyframeTag()));
        // QDomElement is a handle to a shared node, so what is written through the view after the
        // append still lands in doc.
        root.appendChild(e);
        HlvConfigPanoramaAnimationKeyframe view(e);
        k->writeConfig(&view);
    }
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setText(doc.toString(clipboardIndent), QClipboard::Clipboard);
}

// Shifts the pasted keyframes together so that the earliest lands at pasteTime: times 20 and 35
// pasted at 50 get offset 30 and land at 50 and 65. A keyframe already at the target is
// overwritten, otherwise a new one is inserted. Takes ownership of the views and deletes them.
void FhAnimationClip::pasteKeyframes(QList<HlvConfigPanoramaAnimationKeyframe *> views, int pasteTime)
{
    editInProgress = true;
    int earliest = 1000000;
    for (const HlvConfigPanoramaAnimationKeyframe *v : std::as_const(views))
        earliest = std::min(earliest, v->time());
    const int offset = pasteTime - earliest;
    if (dock)
        dock->slotBeginUndoMacro(views.size() < 2 ? tr("Paste Keyframe") : tr("Paste Keyframes"));

    // Handle times are stored as absolute times, so they are rebased by their distance from their
    // own keyframe: a handle at 25 on a keyframe at 20 pasted to 50 goes to 55. One that reaches
    // past a neighbour is put 0.001 inside it. r may not be in a track yet, so its time, property
    // and track id are set before the call.
    auto readHandles = [this](FhKeyframe &r, const HlvConfigPanoramaAnimationKeyframe *v, int t, int target) {
        r.inTime = target + (v->valueIn()->time() - t);
        r.inValue = v->valueIn()->value();
        if (const FhKeyframe *p = precedingKeyframe(&r); p && p->time > r.inTime)
            r.inTime = p->time + 0.001;
        r.outTime = target + (v->valueOut()->time() - t);
        r.outValue = v->valueOut()->value();
        if (const FhKeyframe *f = followingKeyframe(&r); f && r.outTime > f->time)
            r.outTime = f->time - 0.001;
    };

    int maxTime = 0;
    for (const HlvConfigPanoramaAnimationKeyframe *v : std::as_const(views)) {
        const QString id = v->additionalTrackId();
        const int t = v->time();
        const auto prop = KeyframeProperty(v->keyframeProperty());
        const int target = t + offset;
        if (FhKeyframe *e = keyframeAt(prop, target, id)) {
            // The edit is made on a copy, since the sink is handed the old and the new state side
            // by side; the live keyframe changes only after that call.
            FhKeyframe n = *e;
            n.value = v->value();
            n.valueString = v->valueString();
            n.transitionTime = v->transitionTime();
            n.type = v->keyframeType();
            if (isBezierType(n.type))
                readHandles(n, v, t, target);
            if (dock)
                dock->slotModifyKeyframe(QString(), this, e, &n, true);
            *e = n;
        } else {
            auto *k = new FhKeyframe;
            k->clipTitle = title;
            k->time = target;
            k->value = v->value();
            k->valueString = v->valueString();
            k->transitionTime = v->transitionTime();
            k->property = prop;
            k->additionalTrackId = id;
            k->type = v->keyframeType();
            if (isBezierType(k->type))
                readHandles(*k, v, t, target);
            // A new keyframe is dropped when its transition would run past the start of the
            // following one, or when the preceding transition is still running at the target. With
            // target 50 and transition 10, a neighbour at 58 rejects it and one at 60 does not. A
            // dropped keyframe does not count towards maxTime.
            const FhKeyframe *f = followingKeyframe(k);
            const FhKeyframe *p = precedingKeyframe(k);
            if ((f && target + k->transitionTime > f->time) || (p && p->time + p->transitionTime > target)) {
                delete k;
                continue;
            }
            insertKeyframe(k);
            if (dock)
                dock->slotCreateKeyframe(this, k, true);
        }
        maxTime = std::max(maxTime, target);
    }
    if (maxTime > length) {
        length = maxTime;
        if (dock)
            dock->animLengthChanged(this, maxTime);
    }
    qDeleteAll(views);
    updateFirstKeyframes();
    updateLastKeyframes();
    // Handles were fitted to the neighbours present at that moment, and existing keyframes may
    // have gained a closer one. With an out handle at 30 on a keyframe at 10, a paste at 25 pulls
    // the handle back to 24.999.
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!isBezierType(k->type) || k->property > KeyframePropertyFov)
            continue;
        const FhKeyframe *p = precedingKeyframe(k);
        const FhKeyframe *f = followingKeyframe(k);
        if ((p && k->inTime <= p->time) || (f && k->outTime >= f->time)) {
            // Clamping works in place, so the old state is copied first for the sink.
            FhKeyframe old = *k;
            clampKeyframeHandles(k);
            if (dock)
                dock->slotModifyKeyframe(QString(), this, &old, k, true);
        }
    }
    if (dock) {
        dock->slotEndUndoMacro();
        dock->currentValuesChanged();
    }
    editInProgress = false;
}
