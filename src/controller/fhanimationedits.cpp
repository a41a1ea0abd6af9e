// The animation edits of a project: sequences, clips, keyframes and additional
// tracks, keyframes from SubRip subtitle files, and the variables offered for new tracks.

#include "fhanimationedits.h"

#include "fhcustompropertyedits.h"
#include "fhpanoprojectcontroller.h"

FhAnimationEdits::FhAnimationEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhAnimationEdits::project() const
{
    return m_controller.project();
}

#include "addadditionaltrackundocommand.h"
#include "addanimationundocommand.h"
#include "appendanimsequenceundocommand.h"
#include "changeanimlengthundocommand.h"
#include "copyanimclipundocommand.h"
#include "createanimclipundocommand.h"
#include "createkeyframeundocommand.h"
#include "deleteanimclipundocommand.h"
#include "deletekeyframeundocommand.h"
#include "editadditionaltrackundocommand.h"
#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhkeyframeread.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaprojectfile.h"
#include "modifyanimationtitleundocommand.h"
#include "modifyanimationundocommand.h"
#include "modifyanimclipundocommand.h"
#include "modifyanimsequenceundocommand.h"
#include "modifykeyframeundocommand.h"
#include "rearrangeanimsequenceundocommand.h"
#include "removeadditionaltrackundocommand.h"
#include "removeanimationundocommand.h"
#include "removeanimsequenceundocommand.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Together with the time and the variable name, this value identifies a track's keyframe in
// keyframeAt(). The subtitle import must look up and write with the same value, or it would miss
// keyframes that already exist.
constexpr int AdditionalKeyframeProperty = 4;
constexpr int HoldKeyframeType = 3;
constexpr int AnimationPropertyType = 2;

// Animations, skin output and custom properties are read from the master node's configuration,
// whichever node a clip belongs to. The result is null without a project or a master node, so
// callers test it before use.
HlvConfigPanorama *masterView(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    return master ? master->config() : nullptr;
}

// The two characters after position, read as an integer; 0 when they are not one.
int twoDigits(const QString &text, qsizetype position)
{
    // The ok flag makes text that does not parse count as 0, so a damaged timecode still gives a
    // number instead of stopping the import.
    bool ok = false;
    const int value = text.mid(position, 2).toInt(&ok);
    return ok ? value : 0;
}
} // namespace

// ---- sequences -------------------------------------------------------------------------

void FhAnimationEdits::slotAnimationAddAnimation(QString animTitle)
{
    m_controller.push(new AddAnimationUndoCommand(project(), animTitle), tr("Create Animation Sequence"));
}

void FhAnimationEdits::slotAnimationModifyAnimation(QString oldAnimTitle, QString newAnimTitle)
{
    // Animations are addressed by title, so the command needs the old title to find the animation
    // as well as the new one to set.
    m_controller.push(new ModifyAnimationTitleUndoCommand(project(), oldAnimTitle, newAnimTitle),
                      tr("Change Sequence Title"));
}

void FhAnimationEdits::slotAnimationRemoveAnimation(QString animTitle)
{
    m_controller.push(new RemoveAnimationUndoCommand(project(), animTitle), tr("Remove Animation Sequence"));
}

void FhAnimationEdits::slotAnimationAddSequenceElement(QString animTitle, QString nodeId, QString clipTitle,
                                                       TransitionType transitionType)
{
    // An element names its clip by node id and clip title rather than by pointer. Renaming or
    // removing a clip therefore has to update the sequences too, as slotAnimationModifyClip() and
    // slotAnimationRemoveClip() do.
    m_controller.push(new AppendAnimSequenceUndoCommand(project(), animTitle, nodeId, clipTitle, int(transitionType)),
         tr("Append Animation Sequence Element"));
}

void FhAnimationEdits::slotAnimationRearrangeSequenceElement(QString animTitle, int oldIndex, int newIndex)
{
    m_controller.push(new RearrangeAnimSequenceUndoCommand(project(), animTitle, oldIndex, newIndex),
         tr("Rearrange Animation Sequence Elements"));
}

void FhAnimationEdits::slotAnimationRemoveSequenceElement(QString animTitle, int index)
{
    m_controller.push(new RemoveAnimSequenceUndoCommand(project(), animTitle, index),
                      tr("Remove Animation Sequence Element"));
}

void FhAnimationEdits::slotModifyAnimation(HlvConfigPanoramaAnimation *animation,
                                           HlvConfigPanoramaAnimation *oldAnimation)
{
    // The caller supplies both states, the changed animation first and the previous one second.
    // Swapping them would reverse the edit.
    m_controller.push(new ModifyAnimationUndoCommand(project(), animation, oldAnimation), tr("Modify Animation"));
}

// ---- clips -----------------------------------------------------------------------------

void FhAnimationEdits::slotAnimationCreateClip(QString nodeId, QString clipTitle, AnimationType animationType,
                                               QString animationTitle, bool flyIn, bool videoPano,
                                               int videoPanoDuration)
{
    // The macro joins the clip and its sequence element into one undo step that carries this text,
    // which is why the pushes inside pass none. Begin and end must stay paired on every path
    // through the method.
    m_controller.slotBeginUndoMacro(tr("Create Animation Clip"));
    m_controller.push(new CreateAnimClipUndoCommand(project(), nodeId, clipTitle, int(animationType), flyIn, videoPano,
                                       videoPanoDuration));
    // Only an ordinary clip joins a sequence here: a fly-in or video panorama clip is created
    // alone, and so is a clip without an animation title. The element is appended after the clip
    // is created because it refers to that clip by title.
    if (!flyIn && !videoPano && !animationTitle.isEmpty())
        m_controller.push(new AppendAnimSequenceUndoCommand(project(), animationTitle, nodeId, clipTitle, 0));
    m_controller.slotEndUndoMacro();
}

void FhAnimationEdits::slotAnimationDuplicateClip(QString nodeId, QString clipTitle, QString newClipTitle,
                                                  QString animationTitle)
{
    m_controller.slotBeginUndoMacro(tr("Duplicate Animation Clip"));
    // The copy comes first, since the element pushed next refers to the new clip title.
    m_controller.push(new CopyAnimClipUndoCommand(project(), nodeId, clipTitle, newClipTitle));
    m_controller.push(new AppendAnimSequenceUndoCommand(project(), animationTitle, nodeId, newClipTitle, 0));
    m_controller.slotEndUndoMacro();
}

void FhAnimationEdits::slotAnimationModifyClip(QString nodeId, QString oldTitle, QString newTitle,
                                               AnimationType newAnimType, bool loop)
{
    m_controller.slotBeginUndoMacro(tr("Modify Animation Clip"));
    // Sequence elements refer to the clip by title, so they need changes only when the title does.
    // A call that alters just the type or the loop flag goes straight to the clip command.
    if (newTitle != oldTitle) {
        if (HlvConfigPanorama *master = masterView(project())) {
            // Read first: the commands below change the sequences.
            struct Step {
                QString animation;
                int index;
                int transition;
            };
            QList<Step> steps;
            for (const HlvConfigPanoramaAnimation *animation : master->animations()) {
                const auto &elements = animation->sequenceElements();
                for (int i = 0; i < elements.size(); ++i) {
                    // Both id and title must match, as clips of different nodes may share a title.
                    // A clip used more than once gives one step per use: renaming A in the
                    // sequence A, B, A records indexes 0 and 2.
                    if (elements.at(i)->nodeId() == nodeId && elements.at(i)->clipTitle() == oldTitle)
                        steps.append({animation->title(), i, elements.at(i)->transitionType()});
                }
            }
            // Modifying an element in place does not shift its neighbours, so the recorded indexes
            // stay valid in forward order. The recorded transition is passed back so that only the
            // title changes.
            for (const Step &step : steps)
                m_controller.push(new ModifyAnimSequenceUndoCommand(project(), step.animation, step.index, newTitle,
                                                       step.transition));
        }
    }
    // This is pushed even when the title is unchanged, because it also carries the animation type
    // and the loop flag. It addresses the clip by its old title, which the clip keeps until this
    // command runs.
    m_controller.push(new ModifyAnimClipUndoCommand(project(), nodeId, oldTitle, newTitle, int(newAnimType), loop));
    m_controller.slotEndUndoMacro();
}

void FhAnimationEdits::slotAnimationRemoveClip(QString nodeId, QString clipTitle)
{
    // The node is checked before the macro begins, so an unknown id leaves no empty undo step and
    // no macro open.
    const FhPanoramaNodeSPtr node = project()->nodeById(nodeId);
    if (!node)
        return;
    m_controller.slotBeginUndoMacro(tr("Remove Animation Clip"));
    if (HlvConfigPanorama *master = masterView(project())) {
        // The indexes are gathered for the animations before the first removal is pushed, so the
        // loop over animations() does not run while commands change the sequences.
        QList<QPair<QString, QList<int>>> removals;
        for (const HlvConfigPanoramaAnimation *animation : master->animations())
            removals.append({animation->title(), animation->sequenceElementIndexes(nodeId, clipTitle)});
        // From the back, so that each removal leaves the indexes still to come valid.
        for (const auto &removal : removals) {
            // With indexes 1 and 4, element 4 goes first and 1 still points at the right element.
            // Going forwards, removing 1 would move the other element to 3 and the second removal
            // would miss it. This needs the index list to be in ascending order.
            for (auto it = removal.second.crbegin(); it != removal.second.crend(); ++it)
                m_controller.push(new RemoveAnimSequenceUndoCommand(project(), removal.first, *it));
        }
    }
    HlvConfigPanorama *view = node->config();
    if (HlvConfigPanoramaAnimationClip *clip = view ? view->clipByTitle(clipTitle) : nullptr) {
        // The keys are the variable names of the clip's tracks. They are copied into a list first,
        // so the loop does not depend on the clip's own map while the calls below run.
        const QStringList variables = clip->additionalTrackTitles().keys();
        for (const QString &variable : variables)
            m_controller.customPropertyEdits().checkRemoveCustomProperty(nodeId, clipTitle, variable);
    }
    // The clip is deleted last: the custom property checks above are made while it and its tracks
    // still exist, and the sequences no longer refer to it by then. Undoing the macro runs
    // backwards, so the clip is back before the elements that name it.
    m_controller.push(new DeleteAnimClipUndoCommand(project(), nodeId, clipTitle));
    m_controller.slotEndUndoMacro();
}

void FhAnimationEdits::slotAnimationChangeClipLength(QString nodeId, QString clipTitle, int length)
{
    m_controller.push(new ChangeAnimLengthUndoCommand(project(), nodeId, clipTitle, length),
                      tr("Change Clip Duration"));
}

// ---- keyframes and tracks ----------------------------------------------------------------

void FhAnimationEdits::slotAnimationCreateKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe,
                                                   bool emitSignal)
{
    m_controller.push(new CreateKeyframeUndoCommand(project(), nodeId, clipTitle, keyframe, emitSignal),
                      tr("Create Keyframe"));
}

void FhAnimationEdits::slotAnimationModifyKeyframe(QString modTitle, QString nodeId, QString clipTitle,
                                                   FhKeyframe *keyframeOld, FhKeyframe *keyframeNew, bool emitSignal)
{
    // The caller supplies the undo text, as one method serves different kinds of keyframe change.
    // The old keyframe goes before the new one.
    m_controller.push(new ModifyKeyframeUndoCommand(project(), nodeId, clipTitle, keyframeOld, keyframeNew, emitSignal),
                      modTitle);
}

void FhAnimationEdits::slotAnimationDeleteKeyframe(QString nodeId, QString clipTitle, FhKeyframe *keyframe)
{
    m_controller.push(new DeleteKeyframeUndoCommand(project(), nodeId, clipTitle, keyframe), tr("Delete Keyframe"));
}

void FhAnimationEdits::slotAnimationAddAdditionalTrack(QString nodeId, QString clipTitle, QString trackTitle,
                                                       QString variableName, int variableType)
{
    m_controller.push(
        new AddAdditionalTrackUndoCommand(project(), nodeId, clipTitle, trackTitle, variableName, variableType),
        tr("Add Animation Track"));
}

void FhAnimationEdits::slotAnimationEditAdditionalTrack(QString nodeId, QString clipTitle, QString oldVariableName,
                                                        QString newTrackTitle, QString newVariableName)
{
    // The track is found by its old variable name, so that name is needed even when only the title
    // changes.
    m_controller.push(new EditAdditionalTrackUndoCommand(project(), nodeId, clipTitle, oldVariableName, newTrackTitle,
                                            newVariableName));
}

void FhAnimationEdits::slotAnimationRemoveAdditionalTrack(QString nodeId, QString clipTitle, QString variableName)
{
    // The check comes before the removal so that it runs while the clip still has the track, in
    // the same order as in slotAnimationRemoveClip().
    m_controller.customPropertyEdits().checkRemoveCustomProperty(nodeId, clipTitle, variableName);
    m_controller.push(new RemoveAdditionalTrackUndoCommand(project(), nodeId, clipTitle, variableName));
}

// ---- SRT subtitles -----------------------------------------------------------------------

int FhAnimationEdits::getTimeFromSRTTimecode(QString timecode)
{
    // A missing separator reads from the start, as the search gives -1.
    const int hours = twoDigits(timecode, 0);
    // The first colon ends the hours and the last one ends the minutes, so minutes and seconds are
    // found by separator and not by a fixed column.
    const int minutes = twoDigits(timecode, timecode.indexOf(QLatin1Char(':')) + 1);
    const int seconds = twoDigits(timecode, timecode.lastIndexOf(QLatin1Char(':')) + 1);
    const int hundredths = twoDigits(timecode, timecode.indexOf(QLatin1Char(',')) + 1);
    // Halves round up: 55 hundredths are 6 tenths.
    const int tenths = (hundredths + 5) / 10;
    // The result is in tenths of a second. For 01:02:03,550 the whole seconds are 3723, giving
    // 37230, and 55 hundredths add 6, so the result is 37236. Rounding may carry into the next
    // second: 00:00:01,995 gives 10 + 10 = 20.
    return ((hours * 60 + minutes) * 60 + seconds) * 10 + tenths;
}

void FhAnimationEdits::slotAnimationCreateKeyframesFromSRTFile(QString nodeId, QString clipTitle, QString variableName,
                                                               QString srtFilename)
{
    QFile file(srtFilename);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FhAsker::warning(tr("Warning"), tr("Error opening SRT file."));
        return;
    }
    const QByteArray bytes = file.readAll();
    auto encoding = QStringConverter::encodingForData(bytes);
    // A byte order mark selects the encoding; without one the bytes are read as UTF-8.
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    const QStringList lines = QString(decoder(bytes)).split(QLatin1Char('\n'));

    // Maps a time in tenths to the text that starts there, with an empty text where a cue ends.
    // The map sorts by time and holds one entry per time, so keyframes are later pushed in
    // ascending order and never twice for the same moment.
    QMap<int, QString> cues;
    bool expectTimecode = false;
    bool collecting = false;
    int start = 0;
    int end = 0;
    QString cueText;
    // Closes the cue being read and arms the parser for the next timecode. It may be called
    // repeatedly, for a blank line and then a counter: with no text gathered it stores nothing.
    auto flush = [&]() {
        expectTimecode = true;
        collecting = false;
        if (!cueText.isEmpty()) {
            cues[start] = cueText;
            // The empty text clears the subtitle at its end. If the next cue starts at that very
            // time, its text replaces this entry: A from 10 to 20 and B from 20 to 30 give A at
            // 10, B at 20 and empty at 30.
            cues[end] = QString();
            cueText.clear();
        }
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Text mode leaves no carriage returns; a BOM-less decode of CRLF might.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The final line has to flush by itself, because a file may end without a blank line after
        // its last cue.
        const bool last = i == lines.size() - 1;
        bool isNumber = false;
        line.toInt(&isNumber, 10);
        if (line.isEmpty()) {
            flush();
        } else if (isNumber) {
            flush();
        } else if (collecting) {
            cueText += line;
            if (last)
                flush();
        } else if (last) {
            // Nothing can follow the final line, so a timecode standing there has no text and is
            // not parsed.
            flush();
        } else if (expectTimecode) {
            const qsizetype arrow = line.indexOf(QLatin1String("-->"));
            start = getTimeFromSRTTimecode(line.left(arrow < 0 ? line.size() : arrow).trimmed());
            end = arrow < 0 ? 0 : getTimeFromSRTTimecode(line.mid(arrow + 3).trimmed());
            // From here on lines count as text until a flush. The order of the branches matters:
            // collecting is tested before expectTimecode.
            collecting = true;
            expectTimecode = false;
        }
    }

    const FhPanoramaNodeSPtr node = project()->nodeById(nodeId);
    // The commands are pushed only after the whole file has been parsed, one per entry, through
    // the same slots that serve single keyframe edits.
    for (auto it = cues.cbegin(); it != cues.cend(); ++it) {
        FhKeyframe keyframe;
        keyframe.time = it.key();
        keyframe.property = AdditionalKeyframeProperty;
        keyframe.type = HoldKeyframeType;
        keyframe.valueString = it.value();
        keyframe.additionalTrackId = variableName;
        HlvConfigPanorama *view = node ? node->config() : nullptr;
        HlvConfigPanoramaAnimationClip *clip = view ? view->clipByTitle(clipTitle) : nullptr;
        // The lookup is repeated in each pass, so it sees the clip as the earlier pushes left it.
        HlvConfigPanoramaAnimationKeyframe *existing =
            clip ? clip->keyframeAt(it.key(), AdditionalKeyframeProperty, variableName) : nullptr;
        // A keyframe already at this time on this track is modified rather than joined by a second
        // one, so importing again replaces texts at matching times. Keyframes at other times are
        // left as they are.
        if (existing) {
            FhKeyframe old = keyframeFromConfig(*existing);
            slotAnimationModifyKeyframe(QString(), nodeId, clipTitle, &old, &keyframe, false);
        } else {
            slotAnimationCreateKeyframe(nodeId, clipTitle, &keyframe, true);
        }
    }
}

// ---- track menu ----------------------------------------------------------------------------

QMap<QAction *, int> &FhAnimationEdits::fillAdditionalTrackMenu(QMap<QAction *, int> &result,
                                                                HlvConfigPanoramaAnimationClip *clip)
{
    // Clearing drops the entries but does not delete the actions they point to. The actions made
    // below have no parent, so they belong to whoever holds the map.
    result.clear();
    if (!clip)
        return result;
    const QStringList used = clip->additionalTrackTitles().keys();
    QStringList offered;
    auto offer = [&](const QString &name, const QString &description, int type) {
        // A variable that already has a track in the clip is not offered again, and the first
        // source to offer a name wins. Skins are read before custom properties, so a skin variable
        // hides a custom property of the same name.
        if (used.contains(name) || offered.contains(name))
            return;
        // Passing both strings to one arg() call fills the places in a single pass, so a percent
        // sign followed by a digit in the name stays as it is.
        auto *action = new QAction(description.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, description));
        action->setToolTip(description);
        // The bare name is kept as data because the visible text may also contain the description.
        action->setData(name);
        result.insert(action, type);
        offered.append(name);
    };

    HlvConfigPanorama *master = masterView(project());
    if (master && master->output()) {
        for (HlvConfigPanoramaOutputItem *item : master->output()->items()) {
            // Output items of other kinds give null here and are skipped, as only the HTML output
            // is asked for a skin.
            auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
            if (!html)
                continue;
            QString path = QDir::fromNativeSeparators(html->skinFile());
            resolveSkinFilename(project().data(), path, false);
            // A skin file that does not exist is passed over quietly, and the menu is filled from
            // the remaining sources.
            if (!QFileInfo::exists(path))
                continue;
            for (const FhControllerMedia::SkinVariable &variable : FhControllerMedia::skinVariables(path))
                offer(variable.name, variable.description, variable.type);
        }
    }
    if (master) {
        for (const HlvConfigPanoramaCustomProperty *property : master->customProperties()) {
            if (property->propertyType() == AnimationPropertyType)
                offer(property->variableName(), property->description(), property->valueType());
        }
    }
    return result;
}

// The map is ordered by action address, which says nothing useful to a user, so the menu order is
// made here. The list holds the same action pointers without their types, which the caller still
// looks up in its map.
QList<QAction *> FhAnimationEdits::sortActionsByText(QMap<QAction *, int> actions)
{
    QList<QAction *> list = actions.keys();
    // QString's less-than compares character codes and not by locale, so Zoom comes before alpha.
    // Actions with equal texts keep their order from the map.
    std::stable_sort(list.begin(), list.end(),
                     [](const QAction *a, const QAction *b) { return a->text() < b->text(); });
    return list;
}
