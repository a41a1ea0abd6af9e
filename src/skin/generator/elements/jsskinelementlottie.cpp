/*
 * Writes the script that starts a Lottie animation in the element's node and, if a hover action is
 * set, the mouse handling for it. Creation registers the animation data as a file and makes the
 * player object, kept on the node as fhLottie. Late init then changes that same object, so it
 * depends on the creation code having run.
 */
#include "jsskinelementlottie.h"

#include "javascriptskinbase.h"
#include "jsformat.h"
#include "skinelementlottie.h"
#include "skinelementresizable.h"

namespace {
// Only the two proportional modes are told apart; other values stretch the animation to the node.
enum LottieScaling : int { ScaleNone = 0, ScaleMin = 1, ScaleMax = 2 };
enum Hover : int { HoverNone = 0, HoverPlayOnce = 1, HoverPlayLoop = 2, HoverPlayOnceAndBack = 3 };
} // namespace

const SkinElementLottie *JsSkinElementLottie::lottie() const
{
    return static_cast<const SkinElementLottie *>(element.data());
}

// The colour is set on the outer node, so it also shows where the animation leaves room free.
JsCssMap JsSkinElementLottie::positionCss() const
{
    JsCssMap css = JsSkinElementResizable::positionCss();
    css.insert(QStringLiteral("background"), cssRgba(lottie()->lottieBackground));
    return css;
}

QString JsSkinElementLottie::animationFileName() const
{
    // Named by the code name, as pictures are: the id as typed may hold
    // quotes or folder separators, which have no place in a file name.
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId() + QStringLiteral(".json");
}

// Builds the SVG preserveAspectRatio value. ScaleMin with alignment 5 gives 5 % 3 = 2 and 5 / 3 =
// 1, so "xMaxYMid meet". The alignment is held to 0 to 8, which keeps both table indexes in range.
QString JsSkinElementLottie::aspectRatio(int scaling, int alignment)
{
    if (scaling != ScaleMin && scaling != ScaleMax)
        return QStringLiteral("none");
    static const char *const columns[] = {"xMin", "xMid", "xMax"};
    static const char *const rows[] = {"YMin", "YMid", "YMax"};
    const int place = qBound(0, alignment, 8);
    return QStringLiteral("%1%2 %3")
        .arg(QLatin1StringView(columns[place % 3]), QLatin1StringView(rows[place / 3]),
             scaling == ScaleMin ? QStringLiteral("meet") : QStringLiteral("slice"));
}

QStringList JsSkinElementLottie::creationCode() const
{
    const SkinElementLottie *l = lottie();
    const QString id = elementId();
    QStringList lines = JsSkinElementResizable::creationCode();
    const QString file = animationFileName();
    // The player loads the animation by path, so the data becomes a file whatever its size; there
    // is no inline form as for pictures.
    if (scope)
        scope->addFile(file, l->lottieData);
    // A hover action turns autoplay off: the animation then waits for the mouse.
    const bool autoplay = l->lottieAutoPlay && l->lottieHoverAction == HoverNone;
    // The player counts the repeats after the first run, the skin counts the runs: 3 becomes 2, 1
    // becomes 0, which plays once, and 0 means without end.
    const QString loop = l->lottieLoop == 0 ? QStringLiteral("true") : QString::number(l->lottieLoop - 1);
    lines << QStringLiteral("el.fhLottie = lottie.loadAnimation({") << QStringLiteral("\tcontainer: el,")
          << QStringLiteral("\tpath: basePath + '%1',").arg(file)
          << QStringLiteral("\tautoplay: %1,").arg(autoplay ? QStringLiteral("true") : QStringLiteral("false"))
          << QStringLiteral("\tloop: %1,").arg(loop) << QStringLiteral("\trendererSettings: {")
          << QStringLiteral("\t\tpreserveAspectRatio: '%1'").arg(aspectRatio(l->lottieScaling, l->lottieAlignment)) << QStringLiteral("\t}")
          << QStringLiteral("});");
    if (!(l->lottieSpeed == 1.0))
        lines << QStringLiteral("el.fhLottie.setSpeed(%1);").arg(jsNumber(l->lottieSpeed));
    // Playing backwards starts at the last frame. Its number is known only after the file has
    // loaded, so the jump waits for data_ready; the true arguments make both calls count in
    // frames.
    if (l->lottieBackwards) {
        lines << QStringLiteral("el.fhLottie.setDirection(-1);") << QStringLiteral("el.fhLottie.addEventListener('data_ready', function() {")
              << QStringLiteral("\tme._%1.fhLottie.goToAndStop(me._%1.fhLottie.getDuration(true), true);").arg(id) << QStringLiteral("});");
    }
    return lines;
}

// The loop value set here replaces the one from the creation code. Entering the node rewinds and
// plays forwards, even for an element set to run backwards.
QStringList JsSkinElementLottie::lateInitCode() const
{
    const int hover = lottie()->lottieHoverAction;
    if (hover == HoverNone)
        return {};
    const QString me = QStringLiteral("me._") + elementId();
    QStringList lines;
    lines << QStringLiteral("%1.fhLottie.loop = %2;").arg(me, hover == HoverPlayLoop ? QStringLiteral("true") : QStringLiteral("false"))
          << QStringLiteral("%1.addEventListener('mouseenter', function() {").arg(me) << QStringLiteral("\t%1.fhLottie.stop();").arg(me)
          << QStringLiteral("\t%1.fhLottie.setDirection(1);").arg(me) << QStringLiteral("\t%1.fhLottie.play();").arg(me) << QStringLiteral("});");
    // Leaving reverses from the frame just reached instead of jumping. Once the way back completes
    // at frame 0, the direction is set forwards again.
    if (hover == HoverPlayOnceAndBack) {
        lines << QStringLiteral("%1.fhLottie.addEventListener('complete', function() {").arg(me)
              << QStringLiteral("\tif(%1.fhLottie.currentFrame == 0) {").arg(me) << QStringLiteral("\t\t%1.fhLottie.setDirection(1);").arg(me)
              << QStringLiteral("\t}") << QStringLiteral("});") << QStringLiteral("%1.addEventListener('mouseleave', function() {").arg(me)
              << QStringLiteral("\t%1.fhLottie.setDirection(-1);").arg(me) << QStringLiteral("\t%1.fhLottie.play();").arg(me) << QStringLiteral("});");
    } else {
        // The other hover actions stop at once and return to the start when the mouse leaves.
        lines << QStringLiteral("%1.addEventListener('mouseleave', function() {").arg(me) << QStringLiteral("\t%1.fhLottie.goToAndStop(0);").arg(me)
              << QStringLiteral("});");
    }
    return lines;
}
