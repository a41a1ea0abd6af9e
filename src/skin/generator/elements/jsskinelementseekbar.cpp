/*
 * Generates the JavaScript for a media seek bar: a div whose background gradient shows played and
 * loaded portions, with an optional playhead div on top. Creation code sets up the nodes and an
 * empty media state, and the element properties then attach the seek, connect and repaint
 * functions and the styles. In the generated page, fhConnectToMediaEl looks up the media by id and
 * hooks updatePlayback to its events, and updatePlayback redraws the bar. These functions share
 * mediaEl, fromBufferSource and fhConnected on the bar's node, so a connect has to succeed before
 * seeking or repainting does anything.
 */
#include "jsskinelementseekbar.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinelementrectangle.h"
#include "skinelementseekbar.h"

namespace {
// Used wherever a background is disabled, so the gradient and the reset style still receive a
// valid CSS colour.
const QString Transparent = QStringLiteral("rgba(0,0,0,0)");
} // namespace

// Typed view of the element being generated. The cast is unchecked, so this generator must only be
// created for a SkinElementSeekbar.
const SkinElementSeekbar *JsSkinElementSeekbar::seekbar() const
{
    return static_cast<const SkinElementSeekbar *>(element.data());
}

// Side of the square playhead. It is never smaller than the bar's height: a size of 12 on a bar 20
// high gives 20, while 30 on the same bar stays 30.
double JsSkinElementSeekbar::playheadSide() const
{
    return qMax(double(seekbar()->playheadSize), element->pixelHeight());
}

// Half the side, rounded to the nearest whole pixel: a side of 15 gives int(7.5 + 0.5) = 8. It
// serves both as the corner radius that makes the playhead round and as the offset of its centre.
int JsSkinElementSeekbar::playheadHalf() const
{
    return int(playheadSide() / 2.0 + 0.5);
}

int JsSkinElementSeekbar::radius() const
{
    return seekbar()->borderRadius;
}

// Left offset of the playhead at zero progress, chosen so that its centre sits one corner radius
// inside the bar. With radius 5 and half 10 the result is -5, so the playhead sticks out on the
// left and is centred at x = 5. The connect code, the repaint code and the initial style all use
// this value and have to agree.
int JsSkinElementSeekbar::playheadRest() const
{
    return radius() - playheadHalf();
}

JsCssMap JsSkinElementSeekbar::positionCss() const
{
    // The bar adds its border and background after its own functions.
    return JsSkinElementResizable::positionCss();
}

// Extends the rectangle's creation code. The playhead node has to exist before elementProperties()
// appends and styles it.
QStringList JsSkinElementSeekbar::creationCode() const
{
    const SkinElementSeekbar *bar = seekbar();
    const QString id = elementId();
    QStringList lines = JsSkinElementRectangle::creationCode();
    if (bar->playheadEnabled)
        lines << QStringLiteral("me._%1__playhead=document.createElement('div');").arg(id);
    // A null mediaEl makes the first fhConnectToMediaEl skip its unhooking branch, and makes mouse
    // and touch input do nothing until media is found.
    lines << QStringLiteral("me._%1.mediaEl = null;").arg(id) << QStringLiteral("me._%1.fromBufferSource = false;").arg(id);
    // The id is the user's text: escaped, so a quote cannot end the string.
    lines << QStringLiteral("me._%1.fhMediaId = '%2';").arg(id, escapeJavaScript(bar->mediaElement));
    return lines;
}

// Builds the handler for pressing and dragging. A press on the bar itself seeks at once, while a
// press on the playhead only starts a drag. The position is the share of the bar's width times the
// duration: x = 50 on a bar 200 wide with 120 s of media seeks to 30 s. A media element's duration
// is NaN until its metadata is loaded, hence the isNaN checks. Buffer sounds get
// bufferSoundSetDragTime while dragging and bufferSoundSetTime on release.
QStringList JsSkinElementSeekbar::seekCode() const
{
    const QString id = elementId();
    // Move and release handlers go on the document so that a drag continues when the pointer
    // leaves the bar. They replace whatever document handlers were assigned there, and the release
    // handler sets them back to null to end the drag.
    QStringList lines = jsNamedLines(id, {
        "me._%1.mouseTouchHandling = function(e) {",
        "\tif (e.buttons == 1 || (e.buttons == null && e.which == 1) || e.type=='touchstart') {",
        "\t\tif (me._%1.mediaEl != null) {",
        "\t\t\tif (e.target == me._%1) {",
        "\t\t\t\tlet mouseX;",
        "\t\t\t\tif (e.type=='touchstart') {",
        "\t\t\t\t\tlet rect = e.target.getBoundingClientRect();",
        "\t\t\t\t\tmouseX = e.targetTouches[0].pageX - rect.left;",
        "\t\t\t\t} else {",
        "\t\t\t\t\tmouseX = e.offsetX;",
        "\t\t\t\t}",
        "\t\t\t\tif (me._%1.fromBufferSource) {",
        "\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.bufferSoundDuration();",
        "\t\t\t\t\tme._%1.mediaEl.bufferSoundSetDragTime(seekpos);",
        "\t\t\t\t} else {",
        "\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.duration;",
        "\t\t\t\t\tif(!isNaN(seekpos)) me._%1.mediaEl.currentTime = seekpos;",
        "\t\t\t\t}",
        "\t\t\t}",
        "\t\t\tif (e.target == me._%1 || e.target == me._%1__playhead) {",
        "\t\t\t\tdocument.onmousemove = document.ontouchmove = function(e) {",
        "\t\t\t\t\tlet mouseX = e.pageX - me._%1.getBoundingClientRect().x;",
        "\t\t\t\t\tif (me._%1.fromBufferSource) {",
        "\t\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.bufferSoundDuration();",
        "\t\t\t\t\t\tme._%1.mediaEl.bufferSoundSetDragTime(seekpos);",
        "\t\t\t\t\t} else {",
        "\t\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.duration;",
        "\t\t\t\t\t\tif(!isNaN(seekpos)) me._%1.mediaEl.currentTime = seekpos;",
        "\t\t\t\t\t}",
        "\t\t\t\t}",
        "\t\t\t\tdocument.onmouseup = document.ontouchend = function(e) {",
        "\t\t\t\t\tlet mouseX = e.pageX - me._%1.getBoundingClientRect().x;",
        "\t\t\t\t\tif (me._%1.fromBufferSource) {",
        "\t\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.bufferSoundDuration();",
        "\t\t\t\t\t\tme._%1.mediaEl.bufferSoundSetTime(seekpos);",
        "\t\t\t\t\t} else {",
        "\t\t\t\t\t\tlet seekpos = (mouseX / me._%1.clientWidth) * me._%1.mediaEl.duration;",
        "\t\t\t\t\t\tif(!isNaN(seekpos)) me._%1.mediaEl.currentTime = seekpos;",
        "\t\t\t\t\t}",
        "\t\t\t\t\tdocument.onmousemove = document.ontouchmove = null;",
        "\t\t\t\t\tdocument.onmouseup = document.ontouchend = null;",
        "\t\t\t\t}",
        "\t\t\t}",
        "\t\t}",
        "\t}",
        "}",
    });
    lines << QStringLiteral("me._%1.onmousedown = me._%1.ontouchstart = me._%1.mouseTouchHandling;").arg(id);
    return lines;
}

// Builds fhConnectToMediaEl, which can run repeatedly. Each run unhooks the old media, looks the
// media up again and hooks the result, or disables the bar if nothing is found.
QStringList JsSkinElementSeekbar::connectCode() const
{
    const SkinElementSeekbar *bar = seekbar();
    const QString id = elementId();
    const QString background = bar->backgroundEnabled ? bar->backgroundColor.name() : Transparent;
    QStringList lines;
    // disableSeekbar is defined first because two later branches call it. Clearing fhConnected
    // makes updatePlayback return early, so the plain background set here is not painted over.
    lines << QStringLiteral("me._%1.fhConnectToMediaEl = function() {").arg(id) << QStringLiteral("\tvar disableSeekbar = function() {");
    if (bar->playheadEnabled)
        lines << QStringLiteral("\t\tme._%1__playhead.style.visibility = 'hidden';").arg(id);
    lines << QStringLiteral("\t\tme._%1.style.background = '%2';").arg(id, background) << QStringLiteral("\t\tme._%1.fhConnected = false;").arg(id)
          << QStringLiteral("\t}");
    // Unhooking must come before the lookup, since it needs the old mediaEl and the old
    // fromBufferSource to choose the right event target. It must also come before the bufferSound
    // wrappers are reassigned, because a listener can only be removed with the same function
    // object that was added. An ordinary media object is tried first, and a buffer source only if
    // there is none.
    lines << jsNamedLines(id, {
        "\tif (me._%1.mediaEl != null) {",
        "\t\tif (me._%1.fromBufferSource) {",
        "\t\t\tplayer.removeEventListener('bufferSoundTimeupdate', me._%1.updatePlayback);",
        "\t\t\tif (me._%1.fhActivate) {",
        "\t\t\t\tplayer.removeEventListener('bufferSoundPlay', me._%1.bufferSoundActivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhDeactivate) {",
        "\t\t\t\tplayer.removeEventListener('bufferSoundPause', me._%1.bufferSoundDeactivate);",
        "\t\t\t\tplayer.removeEventListener('bufferSoundStop', me._%1.bufferSoundDeactivate);",
        "\t\t\t\tplayer.removeEventListener('bufferSoundEnded', me._%1.bufferSoundDeactivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhMediaEnded) {",
        "\t\t\t\tplayer.removeEventListener('bufferSoundEnded', me._%1.bufferSoundMediaEnded);",
        "\t\t\t}",
        "\t\t} else {",
        "\t\t\tme._%1.mediaEl.removeEventListener('progress', me._%1.updatePlayback);",
        "\t\t\tme._%1.mediaEl.removeEventListener('canplay', me._%1.updatePlayback);",
        "\t\t\tme._%1.mediaEl.removeEventListener('timeupdate', me._%1.updatePlayback);",
        "\t\t\tif (me._%1.fhActivate) {",
        "\t\t\t\tme._%1.mediaEl.removeEventListener('play', me._%1.fhActivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhDeactivate) {",
        "\t\t\t\tme._%1.mediaEl.removeEventListener('ended', me._%1.fhDeactivate);",
        "\t\t\t\tme._%1.mediaEl.removeEventListener('pause', me._%1.fhDeactivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhMediaEnded) {",
        "\t\t\t\tme._%1.mediaEl.removeEventListener('ended', me._%1.fhMediaEnded);",
        "\t\t\t}",
        "\t\t}",
        "\t}",
        "\tme._%1.mediaEl = player.getMediaObject(me._%1.fhMediaId);",
        "\tif (me._%1.mediaEl) {",
        "\t\tme._%1.fromBufferSource = false;",
        "\t} else {",
        "\t\tme._%1.mediaEl = player.getMediaBufferSourceObject(me._%1.fhMediaId);",
        "\t\tme._%1.fromBufferSource = true;",
        "\t}",
        "\tif (me._%1.mediaEl != null) {",
    });
    // Shows the playhead again after an earlier disable and puts it at its zero position until the
    // next repaint.
    if (bar->playheadEnabled)
        lines << QStringLiteral("\t\tme._%1__playhead.style.visibility = 'inherit';").arg(id)
              << QStringLiteral("\t\tme._%1__playhead.style.left = '%2px';").arg(id).arg(playheadRest());
    // Buffer sound events arrive through the player rather than the media object, so the wrappers
    // compare the event's id with this bar's media before calling the activation functions. Add
    // and remove lists must stay in step, or repeated connects would pile up listeners. The last
    // check disables the bar when the found element has no child nodes; mediaEl stays set then, so
    // the next connect still unhooks it.
    lines << jsNamedLines(id, {
        "\t\tif (me._%1.fromBufferSource) {",
        "\t\t\tplayer.addListener('bufferSoundTimeupdate', me._%1.updatePlayback);",
        "\t\t\tif (me._%1.fhActivate) {",
        "\t\t\t\tme._%1.bufferSoundActivate = function(args) { if (args['id'] == me._%1.mediaEl.id) me._%1.fhActivate(); };",
        "\t\t\t\tplayer.addListener('bufferSoundPlay', me._%1.bufferSoundActivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhDeactivate) {",
        "\t\t\t\tme._%1.bufferSoundDeactivate = function(args) { if (args['id'] == me._%1.mediaEl.id) me._%1.fhDeactivate(); };",
        "\t\t\t\tplayer.addListener('bufferSoundPause', me._%1.bufferSoundDeactivate);",
        "\t\t\t\tplayer.addListener('bufferSoundStop', me._%1.bufferSoundDeactivate);",
        "\t\t\t\tplayer.addListener('bufferSoundEnded', me._%1.bufferSoundDeactivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhMediaEnded) {",
        "\t\t\t\tme._%1.bufferSoundMediaEnded = function(args) { if (args['id'] == me._%1.mediaEl.id) me._%1.fhMediaEnded(); };",
        "\t\t\t\tplayer.addListener('bufferSoundEnded', me._%1.bufferSoundMediaEnded);",
        "\t\t\t}",
        "\t\t} else {",
        "\t\t\tme._%1.mediaEl.addEventListener('progress', me._%1.updatePlayback);",
        "\t\t\tme._%1.mediaEl.addEventListener('canplay', me._%1.updatePlayback);",
        "\t\t\tme._%1.mediaEl.addEventListener('timeupdate', me._%1.updatePlayback);",
        "\t\t\tif (me._%1.fhActivate) {",
        "\t\t\t\tme._%1.mediaEl.addEventListener('play', me._%1.fhActivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhDeactivate) {",
        "\t\t\t\tme._%1.mediaEl.addEventListener('ended', me._%1.fhDeactivate);",
        "\t\t\t\tme._%1.mediaEl.addEventListener('pause', me._%1.fhDeactivate);",
        "\t\t\t}",
        "\t\t\tif (me._%1.fhMediaEnded) {",
        "\t\t\t\tme._%1.mediaEl.addEventListener('ended', me._%1.fhMediaEnded);",
        "\t\t\t}",
        "\t\t}",
        "\t\tme._%1.fhConnected = true;",
        "\t} else {",
        "\t\tdisableSeekbar();",
        "\t}",
        "\tvar videoEl = me.findElements(me._%1.fhMediaId);",
        "\tif (videoEl.length > 0 && !videoEl[0].hasChildNodes()) {",
        "\t\tdisableSeekbar();",
        "\t}",
        "}",
    });
    return lines;
}

// Builds updatePlayback, which places the playhead and repaints the bar as one hard-edged
// gradient. It runs for a media element once readyState is above 0; for a buffer source, an event
// carrying the matching id also lets it through. Progress is capped at 1 so that a current time
// slightly past the duration cannot push the playhead beyond its end position.
QStringList JsSkinElementSeekbar::updatePlaybackCode() const
{
    const SkinElementSeekbar *bar = seekbar();
    const QString id = elementId();
    const QString played = cssRgba(bar->playbackProgressColor);
    const QString loaded = cssRgba(bar->downloadProgressColor);
    const QString background = bar->backgroundEnabled ? cssRgba(bar->backgroundColor) : Transparent;
    QStringList lines = jsNamedLines(id, {
        "me._%1.updatePlayback = function(args) {",
        "\tif (!me._%1.fhConnected) return;",
        "\tif (me._%1.mediaEl != null) {",
        "\t\tif (me._%1.mediaEl.readyState || (me._%1.fromBufferSource && args && args['id'] == me._%1.mediaEl.id)) {",
        "\t\t\tif (me._%1.fromBufferSource) {",
        "\t\t\t\tvar percent = me._%1.mediaEl.bufferSoundCurrentTime() / me._%1.mediaEl.bufferSoundDuration();",
        "\t\t\t} else {",
        "\t\t\t\tvar percent = me._%1.mediaEl.currentTime / me._%1.mediaEl.duration;",
        "\t\t\t}",
        "\t\t\tpercent = Math.min(percent, 1.0);",
    });
    if (bar->playheadEnabled) {
        // Travel is the client width less a radius at both ends, plus the border width. With width
        // 200, radius 5, border 1 and rest -5, half progress gives round(191 * 0.5) = 96, then
        // left = 91px. offsetPercent expresses the radius as a percentage of the width, so that
        // the played colour ends near the playhead's centre.
        lines << QStringLiteral("\t\t\tvar playheadpos = Math.round((me._%1.clientWidth - 2 * %2 + %3) * percent);").arg(id).arg(radius()).arg(bar->borderWidth)
              << QStringLiteral("\t\t\tplayheadpos += %1;").arg(playheadRest())
              << QStringLiteral("\t\t\tme._%1__playhead.style.left = playheadpos.toString() + 'px';").arg(id)
              << QStringLiteral("\t\t\tvar offsetPercent = Math.round(100.0 * (%1 / me._%2.clientWidth));").arg(radius()).arg(id);
    } else {
        // Without a playhead there is no inset, and the played colour spans the full 0 to 100%.
        lines << QStringLiteral("\t\t\tvar offsetPercent = 0;");
    }
    // Two stops at the same percentage make a sharp colour edge. At 40% played with 0 to 70%
    // buffered and no inset, the stops are played 0 and 40, loaded 40 and 70, then background from
    // 70, which CSS extends to the end. A further range of 80 to 90 first fills 70 to 80 with
    // background. currPos moves to the end of each drawn range, so ranges already covered are
    // skipped. Buffer sounds have no ranges to walk, so everything after the played part gets the
    // loaded colour.
    lines << QStringLiteral("\t\t\tvar currPos = offsetPercent + Math.round(percent * (100 - 2 * offsetPercent));")
          << QStringLiteral("\t\t\tvar gradientString ='linear-gradient(90deg, %1 0%, %1 ' + currPos + '%';").arg(played)
          << QStringLiteral("\t\t\tif (me._%1.fromBufferSource) {").arg(id)
          << QStringLiteral("\t\t\t\tgradientString += ', %1 ' + currPos +'%, %1 100%';").arg(loaded)
          << QStringLiteral("\t\t\t} else {")
          << QStringLiteral("\t\t\t\tfor (var i = 0; i < me._%1.mediaEl.buffered.length; i++) {").arg(id)
          << QStringLiteral("\t\t\t\t\tvar rangeStart = Math.round((me._%1.mediaEl.buffered.start(i) / me._%1.mediaEl.duration) * 100.0);").arg(id)
          << QStringLiteral("\t\t\t\t\tvar rangeEnd = Math.ceil((me._%1.mediaEl.buffered.end(i) / me._%1.mediaEl.duration) * 100.0);").arg(id)
          << QStringLiteral("\t\t\t\t\tif (rangeEnd > currPos) {") << QStringLiteral("\t\t\t\t\t\tif (rangeStart < currPos) {")
          << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + currPos + '%';").arg(loaded) << QStringLiteral("\t\t\t\t\t\t} else {")
          << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + currPos + '%, %1 ' + rangeStart + '%';").arg(background)
          << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + rangeStart + '%';").arg(loaded) << QStringLiteral("\t\t\t\t\t\t}")
          << QStringLiteral("\t\t\t\t\t\t\tgradientString += ', %1 ' + rangeEnd + '%';").arg(loaded) << QStringLiteral("\t\t\t\t\t\tcurrPos = rangeEnd;")
          << QStringLiteral("\t\t\t\t\t}") << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t\tif (currPos < 100) {")
          << QStringLiteral("\t\t\t\t\tgradientString += ', %1 ' + currPos + '%';").arg(background) << QStringLiteral("\t\t\t\t}")
          << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tgradientString += ')';")
          << QStringLiteral("\t\t\tme._%1.style.background = gradientString;").arg(id) << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          << QStringLiteral("}");
    return lines;
}

// Collects the playhead's inline style in hs_playhead. Since the side is at least the bar's
// height, top is zero or negative and centres the playhead vertically: height 10 and side 16 give
// -3px.
QStringList JsSkinElementSeekbar::playheadStyleCode() const
{
    const SkinElementSeekbar *bar = seekbar();
    const double side = playheadSide();
    return {
        QStringLiteral("var hs_playhead = 'height: %1px;';").arg(jsNumber(side)),
        QStringLiteral("hs_playhead += 'width: %1px;';").arg(jsNumber(side)),
        QStringLiteral("hs_playhead += 'border: 0px;';"),
        QStringLiteral("hs_playhead += 'position: absolute;';"),
        QStringLiteral("hs_playhead += 'left: %1px;';").arg(playheadRest()),
        QStringLiteral("hs_playhead += 'top: %1px;';").arg(jsNumber((element->pixelHeight() - side) / 2.0)),
        QStringLiteral("hs_playhead += 'border-radius: %1px;';").arg(playheadHalf()),
        QStringLiteral("hs_playhead += cssPrefix + 'border-radius: %1px;';").arg(playheadHalf()),
        QStringLiteral("hs_playhead += 'background-color: %1;';").arg(cssRgba(bar->playheadColor)),
    };
}

// Order matters here: the functions are attached first, then the border and background lines are
// added, and only then is hs written to the node. A style line added after setAttribute would have
// no effect.
QStringList JsSkinElementSeekbar::elementProperties() const
{
    const SkinElementSeekbar *bar = seekbar();
    const QString id = elementId();
    QStringList lines = JsSkinElementRectangle::elementProperties();
    lines << seekCode() << connectCode() << updatePlaybackCode();
    // The playhead node exists only when it is enabled, so every statement that touches it has to
    // sit behind this same condition.
    if (bar->playheadEnabled)
        lines << QStringLiteral("me._%1.appendChild(me._%1__playhead);").arg(id);
    lines << rectangleStyleLines() << playheadStyleCode() << QStringLiteral("me._%1.setAttribute('style', hs);").arg(id);
    if (bar->playheadEnabled)
        lines << QStringLiteral("me._%1__playhead.setAttribute('style', hs_playhead);").arg(id);
    return lines;
}

// Builds fhIsActive, which reports true only while media is connected and is neither paused nor
// ended.
QStringList JsSkinElementSeekbar::isActiveCode() const
{
    return jsNamedLines(elementId(), {
        "me._%1.fhIsActive=function() {",
        "\tif (me._%1.mediaEl != null) {",
        "\t\treturn (me._%1.mediaEl.paused == false && me._%1.mediaEl.ended == false);",
        "\t} else {",
        "\t\treturn false;",
        "\t}",
        "}",
    });
}

// Reconnects on every node change, so the bar follows whatever object the player then returns for
// its media id. A size change needs a repaint because the playhead's position is in pixels of the
// client width; that call passes no args.
void JsSkinElementSeekbar::eventHandlerCode()
{
    addChangeNodeCode({QStringLiteral("me._%1.fhConnectToMediaEl();").arg(elementId())});
    addSizeChangedCode({QStringLiteral("me._%1.updatePlayback();").arg(elementId())});
}

// Emits nothing: connectCode() hooks fhActivate to play, and fhDeactivate to pause and end, where
// those functions are present.
void JsSkinElementSeekbar::activeChangeCode()
{
    // The bar's activation follows its media's events instead.
}
