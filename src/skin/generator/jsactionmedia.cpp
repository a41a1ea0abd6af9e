// Media actions: play, stop, pause, toggle, seek, speed, activate and show
// media. A target that names no skin element is the id of a sound or medium
// the player manages; a video element first tries its embedded web player
// (YouTube, Vimeo); a Lottie element drives its animation.

#include "jsactionmedia.h"

#include "javascriptskinbase.h"

#include "jsactioncontext.h"
#include "jsformat.h"
#include "skinelementaction.h"
#include "skinelementlottie.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"

#include <cmath>

namespace {

// The action's values as script text, ready to be put into the emitted lines. `ref` addresses an
// element object in the skin, `id` is what the player's own sound calls take, so the two are not
// interchangeable.
struct MediaValues {
    QString ref;    // the target reference
    QString id;     // the target expression, the player's media id
    QString value;  // the value expression
    QString number; // the value number
    // Sign and magnitude are kept apart so that a seek reads as plain arithmetic: -10 becomes "-
    // 10" after the current time.
    QString sign;   // of a seek
    QString magnitude;
};

// The player call for one action, addressed by id alone, so it works without a skin element. The
// leading tab fits the else branch of the video block. A type not listed gives an empty string,
// which callers still append as a blank line.
QString soundLine(int type, const MediaValues &m)
{
    switch (type) {
    case 46: return QStringLiteral("\tplayer.playSound(%1,%2);").arg(m.id, m.value);
    case 47: return QStringLiteral("\tplayer.stopSound(%1);").arg(m.id);
    case 48: return QStringLiteral("\tplayer.pauseSound(%1);").arg(m.id);
    case 49: return QStringLiteral("\tplayer.playPauseSound(%1,%2);").arg(m.id, m.value);
    case 51: return QStringLiteral("\tplayer.soundSetTime(%1, player.soundGetTime(%1) %2 %3);").arg(m.id, m.sign, m.magnitude);
    case 53: return QStringLiteral("\tplayer.soundSetPlaybackRate(%1, %2);").arg(m.id, m.number);
    case 63: return QStringLiteral("\tplayer.playStopSound(%1,%2);").arg(m.id, m.value);
    default: return {};
    }
}

// Body lines of the function that the video block wraps around them, hence the three tabs. The
// value expression is not used here, so a play count has no effect on an embedded player.
QStringList youtubeLines(int type, const MediaValues &m)
{
    const QString &r = m.ref;
    switch (type) {
    case 46: return {QStringLiteral("\t\t\t%1.fhApiPlayer.playVideo();").arg(r)};
    // Stop is a pause followed by a jump to the start, which keeps the player loaded for a later
    // play.
    case 47: return {QStringLiteral("\t\t\t%1.fhApiPlayer.pauseVideo();").arg(r), QStringLiteral("\t\t\t%1.fhApiPlayer.seekTo(0);").arg(r)};
    case 48: return {QStringLiteral("\t\t\t%1.fhApiPlayer.pauseVideo();").arg(r)};
    // State 1 is "playing" in the YouTube player API; in any other state, such as paused or ended,
    // the toggle starts playback.
    case 49:
        return {QStringLiteral("\t\t\tif (%1.fhApiPlayer.getPlayerState() == 1) {").arg(r), QStringLiteral("\t\t\t\t%1.fhApiPlayer.pauseVideo();").arg(r),
                QStringLiteral("\t\t\t} else {"), QStringLiteral("\t\t\t\t%1.fhApiPlayer.playVideo();").arg(r), QStringLiteral("\t\t\t}")};
    case 51:
        return {QStringLiteral("\t\t\t%1.fhApiPlayer.seekTo(%1.fhApiPlayer.getCurrentTime() %2 %3, true);").arg(r, m.sign, m.magnitude)};
    case 53: return {QStringLiteral("\t\t\t%1.fhApiPlayer.setPlaybackRate(%2);").arg(r, m.number)};
    case 63:
        return {QStringLiteral("\t\t\tif (%1.fhApiPlayer.getPlayerState() == 1) {").arg(r), QStringLiteral("\t\t\t\t%1.fhApiPlayer.pauseVideo();").arg(r),
                QStringLiteral("\t\t\t\t%1.fhApiPlayer.seekTo(0);").arg(r), QStringLiteral("\t\t\t} else {"),
                QStringLiteral("\t\t\t\t%1.fhApiPlayer.playVideo();").arg(r), QStringLiteral("\t\t\t}")};
    default: return {};
    }
}

// Vimeo's getters return promises, so toggles and seeks do their work in a callback once the
// answer arrives. Plain commands are emitted directly.
QStringList vimeoLines(int type, const MediaValues &m)
{
    const QString &r = m.ref;
    switch (type) {
    case 46: return {QStringLiteral("\t\t%1.fhApiPlayer.play();").arg(r)};
    case 47: return {QStringLiteral("\t\t%1.fhApiPlayer.pause();").arg(r), QStringLiteral("\t\t%1.fhApiPlayer.setCurrentTime(0);").arg(r)};
    case 48: return {QStringLiteral("\t\t%1.fhApiPlayer.pause();").arg(r)};
    case 49:
        return {QStringLiteral("\t\tvar promise = %1.fhApiPlayer.getPaused();").arg(r), QStringLiteral("\t\tpromise.then(function(result) {"),
                QStringLiteral("\t\t\tif (result == true) {"), QStringLiteral("\t\t\t\t%1.fhApiPlayer.play();").arg(r), QStringLiteral("\t\t\t} else {"),
                QStringLiteral("\t\t\t\t%1.fhApiPlayer.pause();").arg(r), QStringLiteral("\t\t\t}"), QStringLiteral("\t\t});")};
    // The new time is computed from the position the promise delivers: with a value of 10 and a
    // result of 25 the player goes to 35.
    case 51:
        return {QStringLiteral("\t\tvar promise = %1.fhApiPlayer.getCurrentTime();").arg(r), QStringLiteral("\t\tpromise.then(function(result) {"),
                QStringLiteral("\t\t\t%1.fhApiPlayer.setCurrentTime(result %2 %3);").arg(r, m.sign, m.magnitude), QStringLiteral("\t\t});")};
    case 53: return {QStringLiteral("\t\t%1.fhApiPlayer.setPlaybackRate(%2);").arg(r, m.number)};
    // Unlike the plain toggle, the playing branch also rewinds, so the next play starts from the
    // beginning.
    case 63:
        return {QStringLiteral("\t\tvar promise = %1.fhApiPlayer.getPaused();").arg(r), QStringLiteral("\t\tpromise.then(function(result) {"),
                QStringLiteral("\t\t\tif (result == true) {"), QStringLiteral("\t\t\t\t%1.fhApiPlayer.play();").arg(r), QStringLiteral("\t\t\t} else {"),
                QStringLiteral("\t\t\t\t%1.fhApiPlayer.pause();").arg(r), QStringLiteral("\t\t\t\t%1.fhApiPlayer.setCurrentTime(0);").arg(r),
                QStringLiteral("\t\t\t}"), QStringLiteral("\t\t});")};
    default: return {};
    }
}

// The YouTube call waits, polling every 100 ms, until the embedded player is ready.
QStringList videoBlock(int type, const MediaValues &m)
{
    const QString &r = m.ref;
    // Whether the element holds an embedded player, and of which kind, is tested in the generated
    // script, so the code for all cases is emitted. `let` keeps the helper names inside their
    // block, so several media actions in one handler do not clash.
    QStringList lines{QStringLiteral("if (%1.fhApiPlayer) {").arg(r), QStringLiteral("\tif (%1.fhApiPlayerType == 'youtube') {").arg(r),
                      QStringLiteral("\t\tlet youtubeMediaFunction = function() {")};
    // The lines sit in a function because they run from two places: at once when the player is
    // ready, or later from the interval.
    lines << youtubeLines(type, m);
    // The interval is cleared before the function is called, so a waiting action runs once.
    lines << QStringLiteral("\t\t};") << QStringLiteral("\t\tif (%1.fhApiPlayerReady) {").arg(r) << QStringLiteral("\t\t\tyoutubeMediaFunction();")
          << QStringLiteral("\t\t} else {") << QStringLiteral("\t\t\tlet youtubeApiInterval = setInterval(function() {")
          << QStringLiteral("\t\t\t\tif (%1.fhApiPlayerReady) {").arg(r) << QStringLiteral("\t\t\t\t\tclearInterval(youtubeApiInterval);")
          << QStringLiteral("\t\t\t\t\tyoutubeMediaFunction();") << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}, 100);")
          << QStringLiteral("\t\t}") << QStringLiteral("\t} else if (%1.fhApiPlayerType == 'vimeo') {").arg(r);
    lines << vimeoLines(type, m);
    // Without an embedded player the video is addressed through the player by its media id, like a
    // sound.
    lines << QStringLiteral("\t}") << QStringLiteral("} else {") << soundLine(type, m) << QStringLiteral("}");
    return lines;
}

// These lines drive the animation object directly and have no wrapper, so they start without a
// tab. The raw value is passed besides the converted ones because the play count must be known
// while generating.
QStringList lottieLines(int type, const MediaValues &m, const SkinElementLottie &lottie, const QString &rawValue)
{
    const QString &r = m.ref;
    // An animation played backwards rests on its last frame.
    const QString stop = lottie.lottieBackwards ? QStringLiteral("%1.fhLottie.goToAndStop(%1.fhLottie.getDuration(true), true);").arg(r)
                                                : QStringLiteral("%1.fhLottie.stop();").arg(r);
    switch (type) {
    case 46: {
        // The value counts the plays; 0 (or none) loops for ever.
        bool ok = false;
        const int plays = rawValue.toInt(&ok, 10);
        // Lottie's loop number counts the repeats after the first run: 3 plays give loop = 2 and 1
        // play gives loop = 0. Text that is no integer, such as "2.5", loops for ever like 0.
        const QString loop = ok && plays != 0 ? QString::number(plays - 1) : QStringLiteral("true");
        return {QStringLiteral("%1.fhLottie.loop = %2;").arg(r, loop), QStringLiteral("%1.fhLottie.play();").arg(r)};
    }
    case 47: return {stop};
    case 48: return {QStringLiteral("%1.fhLottie.pause();").arg(r)};
    case 49: return {QStringLiteral("%1.fhLottie.togglePause();").arg(r)};
    // Seconds are turned into frames with the signed number, so no separate sign is needed. At 30
    // frames a second, -2 from frame 45 gives -15, which is raised to 0; the upper bound is the
    // last frame, one below the total. The paused test keeps a paused animation paused after the
    // seek.
    case 51:
        return {QStringLiteral("let seekPosition = %1.fhLottie.currentFrame + (%1.fhLottie.frameRate * %2);").arg(r, m.number),
                QStringLiteral("seekPosition = Math.max(seekPosition, 0);"),
                QStringLiteral("seekPosition = Math.min(seekPosition, %1.fhLottie.totalFrames - 1);").arg(r),
                QStringLiteral("if (%1.fhLottie.isPaused) {").arg(r), QStringLiteral("\t%1.fhLottie.goToAndStop(seekPosition, true);").arg(r),
                QStringLiteral("} else {"), QStringLiteral("\t%1.fhLottie.goToAndPlay(seekPosition, true);").arg(r), QStringLiteral("}")};
    case 53: return {QStringLiteral("%1.fhLottie.setSpeed(%2);").arg(r, m.number)};
    // The playing branch reuses the stop line, so a backwards animation rests on its last frame
    // here too.
    case 63:
        return {QStringLiteral("if (%1.fhLottie.isPaused) {").arg(r), QStringLiteral("\t%1.fhLottie.play();").arg(r), QStringLiteral("} else {"),
                QLatin1Char('\t') + stop, QStringLiteral("}")};
    default: return {};
    }
}

} // namespace

void JsActionMedia::mediaActionCode(const JsActionContext &c, QStringList &body)
{
    const SkinElementAction &action = *c.action;
    const int type = action.actionType;
    MediaValues m;
    m.ref = c.targetReference;
    m.id = c.targetExpression;
    m.value = c.valueExpression;
    m.number = jsNumber(c.valueNumber);
    // Zero takes the minus sign, which leaves the time unchanged in a seek.
    m.sign = c.valueNumber > 0 ? QStringLiteral("+") : QStringLiteral("-");
    m.magnitude = jsNumber(std::fabs(c.valueNumber));

    // Types 50 and 52 go to the player by id whatever the target is, so they return before the
    // target's kind is looked at.
    if (type == 50) { // activatesound
        body << QStringLiteral("player.activateSound(%1,%2);").arg(m.id, m.value);
        return;
    }
    if (type == 52) { // mediavisibility
        // The stored transition time is passed as it is; an unset -1 is not replaced by a default.
        body << QStringLiteral("player.setMediaVisibility(%1,%2,%3);").arg(m.id, m.value, QString::number(action.actionTransitionTime));
        return;
    }
    // An element that cannot be reached from this scope is treated as no element, since its lines
    // would have nothing to start from. The casts below then fail on the null pointer and the
    // action falls through to the player call by id.
    const SkinElement *t = !m.ref.isEmpty() ? c.target.data() : nullptr;
    if (dynamic_cast<const SkinElementVideo *>(t))
        body << videoBlock(type, m);
    else if (const auto *lottie = dynamic_cast<const SkinElementLottie *>(t))
        body << lottieLines(type, m, *lottie, action.actionValue);
    else
        body << soundLine(type, m);
}
