/*
 * Writes the script for a video, played by an HTML video node or by a YouTube or Vimeo frame.
 * creationCode builds one script function, fhInitMedia, that clears the element and sets up the
 * given media, or unloads it when the media is empty; frameCode and htmlVideoCode supply its
 * middle part and note the first media in mediaText. eventHandlerCode passes that text on, so it
 * must run after creationCode. Play, pause and end events of the media then drive the activate,
 * deactivate and ended actions.
 */
#include "jsskinelementvideo.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"
#include "skintreewalk.h"

#include <QFileInfo>

namespace {
// File and Url play in a video node and the other two in a frame; the code below splits along this
// line.
enum VideoType : int { File = 0, Url = 1, YouTube = 2, Vimeo = 3 };
constexpr int SourceMediaEnded = 21;

// Switches in a service's address are written as 1 and 0, those in script code as true and false.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString videoBoolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

JsSkinElementVideo::JsSkinElementVideo(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview)
    : JsSkinElementResizable(scope, element), isPreview(preview)
{
}

JsSkinElementVideo::~JsSkinElementVideo() = default;

QString JsSkinElementVideo::youTubeEmbedBase()
{
    return QStringLiteral("https://www.youtube.com/embed/");
}

QString JsSkinElementVideo::vimeoPlayerBase()
{
    return QStringLiteral("https://player.vimeo.com/video/");
}

const SkinElementVideo *JsSkinElementVideo::video() const
{
    return static_cast<const SkinElementVideo *>(element.data());
}

// The service's script interface serves to report playing, pausing and ending, so it is asked for
// just when an action listens to one of these. Code that uses fhApiPlayer must be bound to the
// same three sources, or the object is missing.
bool JsSkinElementVideo::needsServiceInterface() const
{
    const int type = video()->videoType;
    if (type != YouTube && type != Vimeo)
        return false;
    return hasActionOn(SourceActivate) || hasActionOn(SourceDeactivate) || hasActionOn(SourceMediaEnded);
}

JsCssMap JsSkinElementVideo::positionCss() const
{
    JsCssMap css = JsSkinElementResizable::positionCss();
    if (isPreview) {
        // The live preview shows where the video will play.
        css.insert(QStringLiteral("background-color"), QStringLiteral("white"));
        css.insert(QStringLiteral("background-image"), QStringLiteral("url(\"media/skin_video_bg.png\")"));
        css.insert(QStringLiteral("background-repeat"), QStringLiteral("repeat"));
    }
    return css;
}

// The list is created even without a skin or a bar, because notifySeekbars reads its length. It
// holds the elements' ids and not their code names, since the script looks them up through
// findElements.
QStringList JsSkinElementVideo::seekbarCode() const
{
    const QString id = elementId();
    QStringList lines;
    lines << QStringLiteral("me._%1.seekbars = [];").arg(id);
    const SkinSPtr skin = element->skinPointer();
    if (!skin)
        return lines;
    SkinTreeWalk::breadthFirstBelow(skin->root, [&](const SkinElementSPtr &e) {
        const auto *bar = dynamic_cast<const SkinElementSeekbar *>(e.data());
        // Ids are the user's text: escaped inside the script string.
        if (bar && bar->mediaElement == element->id)
            lines << QStringLiteral("me._%1.seekbars.push('%2');").arg(id, escapeJavaScript(e->id));
    });
    return lines;
}

// Runs inside fhInitMedia, where media is the function's argument. Besides returning the lines it
// sets mediaText, the video's id, which eventHandlerCode passes in as the first media.
QStringList JsSkinElementVideo::frameCode() const
{
    const SkinElementVideo *v = video();
    const QString id = elementId();
    QStringList lines;
    lines << QStringLiteral("\tme._%1__vid=document.createElement('iframe');").arg(id)
          << QStringLiteral("\tme._%1__vid.className='fhskin fhskin_%2';").arg(id, kindKeyword());
    // The query goes into the attribute as it is, so its separators are
    // plain ampersands (an entity would reach the service as text).
    if (v->videoType == YouTube) {
        // A start time may follow the id. For abc&t=30 the ampersand is at 3, the slice from 5 is
        // "=30", and the parameter becomes start=30& in front of the others; the id is cut back to
        // abc. Without an ampersand the parameter stays empty.
        lines << QStringLiteral("\tvar fhYoutubeMedia = media;") << QStringLiteral("\tvar fhTimeParam = '';")
              << QStringLiteral("\tif (fhYoutubeMedia.indexOf('&') != -1) {")
              << QStringLiteral("\t\tfhTimeParam = 'start' + media.slice(fhYoutubeMedia.indexOf('&') + 2) + '&';")
              << QStringLiteral("\t\tfhYoutubeMedia = fhYoutubeMedia.slice(0, fhYoutubeMedia.indexOf('&'));") << QStringLiteral("\t}")
              << QStringLiteral("\tvar fhVideoParams = '?' + fhTimeParam + 'autoplay=%1&controls=%2&loop=%3&enablejsapi=%4&rel=0';")
                     .arg(flag(v->autoplay), flag(v->videoControls), flag(v->loop), flag(needsServiceInterface()))
              << QStringLiteral("\tvar fhVideoUrl = '%1' + fhYoutubeMedia + fhVideoParams;").arg(youTubeEmbedBase());
    } else {
        // Here the start time is a fragment, which has to end the address: 123#t=30s is split into
        // 123 and #t=30s, and the query goes between the two.
        lines << QStringLiteral("\tvar fhVimeoMedia = media;") << QStringLiteral("\tvar fhTimeParam = '';")
              << QStringLiteral("\tif (fhVimeoMedia.indexOf('#') != -1) {") << QStringLiteral("\t\tfhTimeParam = media.slice(fhVimeoMedia.indexOf('#'));")
              << QStringLiteral("\t\tfhVimeoMedia = fhVimeoMedia.slice(0, fhVimeoMedia.indexOf('#'));") << QStringLiteral("\t}")
              << QStringLiteral("\tvar fhVideoParams = '?autoplay=%1&loop=%2&rel=0';").arg(flag(v->autoplay), flag(v->loop))
              << QStringLiteral("\tvar fhVideoUrl = '%1' + fhVimeoMedia + fhVideoParams + fhTimeParam;").arg(vimeoPlayerBase());
    }
    // A frame from another site may start by itself just when the page grants it autoplay, hence
    // the allow attribute beside the switch in the address.
    lines << QStringLiteral("\tme._%1__vid.setAttribute('src', fhVideoUrl);").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('width', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('height', '100%');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('allow', 'autoplay');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('allowfullscreen', 'true');").arg(id)
          << QStringLiteral("\tme._%1__vid.setAttribute('style', 'border:none; %2; %3;');")
                 .arg(id, v->permeable ? QStringLiteral("pointer-events:none;") : QString(), innerCssStyles())
          << QStringLiteral("\tme._%1.appendChild(me._%1__vid);").arg(id);
    // Kept as entered, with a start time if there is one, because the script splits it at run
    // time.
    mediaText = escapeJavaScript(v->videoId);
    return lines;
}

// Runs inside fhInitMedia like frameCode and sets mediaText as well. The source node takes the
// function's argument, so one function serves the first media and any later one.
QStringList JsSkinElementVideo::htmlVideoCode() const
{
    const SkinElementVideo *v = video();
    const QString id = elementId();
    const QString videoId = escapeJavaScript(v->id);
    QStringList lines = jsNamedLines(id, {
        "\tme._%1__vid=document.createElement('video');",
    });
    lines << QStringLiteral("\tme._%1__vid.className='fhskin fhskin_%2';").arg(id, kindKeyword());
    lines << jsNamedLines(id, {
        "\tme._%1__vid.setAttribute('width', '100%');",
        "\tme._%1__vid.setAttribute('height', '100%');",
        "\tme._%1__vid.setAttribute('crossOrigin', 'anonymous');",
        "\tme._%1__vid.setAttribute('controlsList', 'nodownload');",
    });
    // A handler property, not an attribute: a page whose policy runs no inline script runs no
    // handler written as an attribute either.
    lines << QStringLiteral("\tme._%1__vid.oncontextmenu = function() { return false; };").arg(id);
    if (v->autoplay)
        lines << QStringLiteral("\tme._%1__vid.setAttribute('autoplay', '');").arg(id);
    if (v->videoControls)
        lines << QStringLiteral("\tme._%1__vid.setAttribute('controls', '');").arg(id);
    if (v->loop)
        lines << QStringLiteral("\tme._%1__vid.setAttribute('loop', '');").arg(id);
    // Both are set on the node itself: the muted property and the volume are independent of each
    // other in a video node.
    if (v->muted)
        lines << QStringLiteral("\tme._%1__vid.muted = true;").arg(id) << QStringLiteral("\tme._%1__vid.volume = 0.0;").arg(id);
    lines << QStringLiteral("\tme._%1__source=document.createElement('source');").arg(id);
    // For a video given by address the poster is an address too and is used as it stands.
    // Otherwise the file's folder is dropped and its name encoded: pics/my cover.png becomes the
    // media folder followed by my%20cover.png.
    if (!v->posterFile.isEmpty()) {
        const QString poster = v->videoType == Url
            ? escapeJavaScript(v->posterFile)
            : mediaFolder() + percentEncodePath(QFileInfo(v->posterFile).fileName());
        lines << QStringLiteral("\tme._%1__vid.setAttribute('poster', '%2');").arg(id, poster);
    }
    lines << jsNamedLines(id, {
        "\tme._%1__source.setAttribute('src', media);",
        "\tme._%1__vid.setAttribute('playsinline', 'playsinline');",
    });
    lines << QStringLiteral("\tme._%1__vid.setAttribute('style', '%2;');").arg(id, innerCssStyles());
    // The browser's controls take the keyboard's focus, which then shows.
    if (!v->videoControls)
        lines << QStringLiteral("\tme._%1__vid.style.outline = 'none';").arg(id);
    // The source is attached before the video joins the element, so the video has its media when
    // it enters the page.
    lines << jsNamedLines(id, {
        "\tme._%1__vid.appendChild(me._%1__source);",
        "\tme._%1.appendChild(me._%1__vid);",
    });
    // The player must know the node before the seek bars are told to connect, because they look
    // for their media there; notifySeekbars therefore comes last.
    lines << QStringLiteral("\tvar videoEl = player.registerVideoElement('%1', me._%2__vid);").arg(videoId, id)
          << QStringLiteral("\tvideoEl.autoplay = %1;").arg(videoBoolText(v->autoplay))
          << QStringLiteral("\tplayer.changeVolume('%1', 0.0);").arg(videoId) << QStringLiteral("\tnotifySeekbars();");
    // A video without a file plays nothing: an empty source asks for none,
    // where the media folder alone would be requested.
    mediaText = v->videoType == Url      ? escapeJavaScript(v->fileOrUrl)
                : v->fileOrUrl.isEmpty() ? QString()
                                         : mediaFolder() + percentEncodePath(QFileInfo(v->fileOrUrl).fileName());
    return lines;
}

// Defines a function in place of running the code at once, because YT exists just after the
// service's script has loaded. In onStateChange, 0 is ended, 1 playing and 2 paused, so an end
// runs fhMediaEnded first and fhDeactivate after it. fhApiPlayerReady stays false until the player
// reports that it can take calls.
QStringList JsSkinElementVideo::youTubeInterfaceCode() const
{
    // The frame itself is handed to the interface: two YouTube videos of
    // one skin share the node id, so looking it up would find the first.
    return jsNamedLines(elementId(), {
        "\tme._%1__vid.id = 'youtube-video';",
        "\tme._%1.fhYoutubeApiReady = function() {",
        "\t\tme._%1.fhApiPlayerType = 'youtube';",
        "\t\tme._%1.fhApiPlayerReady = false;",
        "\t\tme._%1.fhApiPlayer = new YT.Player(me._%1__vid, {",
        "\t\t\tevents: {",
        "\t\t\t\t'onReady': function(event) {",
        "\t\t\t\t\tme._%1.fhApiPlayerReady = true;",
        "\t\t\t\t},",
        "\t\t\t\t'onStateChange': function(event) {",
        "\t\t\t\t\tif (event.data == 0 && me._%1.fhMediaEnded) {",
        "\t\t\t\t\t\tme._%1.fhMediaEnded();",
        "\t\t\t\t\t}",
        "\t\t\t\t\tif (event.data == 1 && me._%1.fhActivate) {",
        "\t\t\t\t\t\tme._%1.fhActivate();",
        "\t\t\t\t\t}",
        "\t\t\t\t\tif ((event.data == 0 || event.data == 2) && me._%1.fhDeactivate) {",
        "\t\t\t\t\t\tme._%1.fhDeactivate();",
        "\t\t\t\t\t}",
        "\t\t\t\t}",
        "\t\t\t}",
        "\t\t});",
        "\t}",
    });
}

QStringList JsSkinElementVideo::creationCode() const
{
    const SkinElementVideo *v = video();
    const QString id = elementId();
    QStringList lines = JsSkinElementResizable::creationCode();
    // The preview loads no media, but the function must exist because eventHandlerCode may still
    // write a call to it.
    if (isPreview) {
        lines << QStringLiteral("me._%1.fhInitMedia = function() {};").arg(id);
        return lines;
    }
    // A named player is a region of the page: a name needs a role to be read.
    if (!v->ariaLabel.isEmpty() && v->ariaRole.isEmpty())
        lines << QStringLiteral("el.setAttribute('role', 'region');");
    const bool html = v->videoType == File || v->videoType == Url;
    const bool frame = v->videoType == YouTube || v->videoType == Vimeo;
    const bool service = needsServiceInterface();
    const QString videoId = escapeJavaScript(v->id);

    // Comes before fhInitMedia, whose notifySeekbars walks through this list.
    lines << seekbarCode();
    // A placeholder for a service script that loads before the video is set up: it just notes that
    // fact on the skin. Where the interface is needed, fhInitMedia replaces it with the real
    // function and calls that at its end if the note is there.
    if (v->videoType == YouTube)
        lines << QStringLiteral("\tme._%1.fhYoutubeApiReady = function() { skin.fhYoutubeApiLoaded = true;}").arg(id);
    // fhInitMedia can run again with other media, so it starts by removing the nodes of the last
    // run; without that, players would pile up in the element.
    lines << jsNamedLines(id, {
        "me._%1.fhInitMedia = function(media) {",
        "\tvar notifySeekbars = function() {",
        "\t\tfor (var i = 0; i < me._%1.seekbars.length; i++) {",
        "\t\t\tvar seekbar = me.findElements(me._%1.seekbars[i]);",
        "\t\t\tif (seekbar.length > 0) seekbar[0].fhConnectToMediaEl();",
        "\t\t}",
        "\t}",
        "\twhile (me._%1.hasChildNodes()) {",
        "\t\tme._%1.removeChild(me._%1.lastChild);",
        "\t}",
    });
    // The removed node is still held by its name, so it can be paused here. On the first run there
    // is none, which the test covers.
    if (html)
        lines << jsNamedLines(id, {"\tif (me._%1__vid) {", "\t\tme._%1__vid.pause();", "\t}"});
    // Empty media unloads the video. The bars are told, so that they let go of it, and the
    // deactivate action runs just when media was loaded and is playing. On the first run
    // fhVideoNotLoaded is undefined, which does not equal false, so the action does not run then.
    lines << QStringLiteral("\tif(media == '') {") << QStringLiteral("\t\tnotifySeekbars();")
          << QStringLiteral("\t\tif (me._%1.fhVideoNotLoaded == false && me._%1.fhDeactivate && player.isPlaying('%2')) { me._%1.fhDeactivate(); }")
                 .arg(id, videoId)
          << QStringLiteral("\t\tme._%1.fhVideoNotLoaded = true;").arg(id);
    // The player may still have an object for this id; its autoplay is switched off because there
    // is nothing left to start.
    if (html)
        lines << QStringLiteral("\tvar mediaObj = player.getMediaObject('%1');").arg(videoId) << QStringLiteral("\tif (mediaObj) {")
              << QStringLiteral("\t\tmediaObj.autoplay = false;") << QStringLiteral("\t}");
    // The return keeps empty media from reaching the setup below. Past this point the video counts
    // as loaded.
    lines << QStringLiteral("\t\treturn;") << QStringLiteral("\t}") << QStringLiteral("\tme._%1.fhVideoNotLoaded = false;").arg(id);

    if (frame)
        lines << frameCode();
    else if (html)
        lines << htmlVideoCode();

    // Follows the frame's code because both services are given the frame node. The flag tells the
    // owner that some video of the skin uses the YouTube interface.
    if (service && v->videoType == YouTube) {
        lines << youTubeInterfaceCode();
        if (scope && scope->owner)
            scope->owner->usesYouTube = true;
    } else if (service && v->videoType == Vimeo) {
        // Vimeo's player takes listeners as soon as it is created, so it needs no ready function
        // as YouTube does.
        lines << QStringLiteral("\tme._%1.fhApiPlayerType = 'vimeo';").arg(id)
              << QStringLiteral("\tme._%1.fhApiPlayer = new Vimeo.Player(me._%1__vid);").arg(id);
    }

    // YouTube has no branch here, since its onStateChange already calls both actions. An end
    // counts as a deactivation beside the pause. The tests for fhActivate and fhDeactivate run in
    // the script, because one of the two may be undefined.
    if (hasActionOn(SourceActivate) || hasActionOn(SourceDeactivate)) {
        if (v->videoType == Vimeo) {
            lines << jsNamedLines(id, {
                "\tif (me._%1.fhActivate) {",
                "\t\tme._%1.fhApiPlayer.on('play', me._%1.fhActivate);",
                "\t}",
                "\tif (me._%1.fhDeactivate) {",
                "\t\tme._%1.fhApiPlayer.on('pause', me._%1.fhDeactivate);",
                "\t\tme._%1.fhApiPlayer.on('ended', me._%1.fhDeactivate);",
                "\t}",
            });
        } else if (html) {
            lines << jsNamedLines(id, {
                "\tif (me._%1.fhActivate) {",
                "\t\tme._%1__vid.addEventListener('play', me._%1.fhActivate);",
                "\t}",
                "\tif (me._%1.fhDeactivate) {",
                "\t\tme._%1__vid.addEventListener('ended', me._%1.fhDeactivate);",
                "\t\tme._%1__vid.addEventListener('pause', me._%1.fhDeactivate);",
                "\t}",
            });
        }
    }
    // For YouTube the written block stays empty: the end is reported by onStateChange.
    if (hasActionOn(SourceMediaEnded)) {
        lines << QStringLiteral("\tif (me._%1.fhMediaEnded) {").arg(id);
        if (v->videoType == Vimeo)
            lines << QStringLiteral("\t\tme._%1.fhApiPlayer.on('ended', me._%1.fhMediaEnded);").arg(id);
        else if (html)
            lines << QStringLiteral("\t\tme._%1__vid.addEventListener('ended', me._%1.fhMediaEnded);").arg(id);
        lines << QStringLiteral("\t}");
    }
    // Remembers the media now in use, under the name that eventHandlerCode fills for a video that
    // is not loaded yet.
    lines << QStringLiteral("\tme._%1.fhVideoSource = media;").arg(id);
    // Has to be last: the frame exists by now and the ready function has its final form. If the
    // service's script is not there yet, the call is left to its arrival.
    if (v->videoType == YouTube)
        lines << QStringLiteral("\tif (skin.fhYoutubeApiLoaded && skin.fhYoutubeApiLoaded == true) {me._%1.fhYoutubeApiReady();}").arg(id);
    lines << QStringLiteral("}");
    return lines;
}

// Asks the node directly, so the answer holds however playback was started or stopped. Before the
// first media there is no node; the loose comparison with null covers undefined too and gives
// false. Frames cannot be asked this way and keep the base class's answer.
QStringList JsSkinElementVideo::isActiveCode() const
{
    const int type = video()->videoType;
    if (type != File && type != Url)
        return JsSkinElementResizable::isActiveCode();
    return jsNamedLines(elementId(), {
        "me._%1.fhIsActive=function() {",
        "\tif (me._%1__vid != null) {",
        "\t\treturn (me._%1__vid.paused == false && me._%1__vid.ended == false);",
        "\t} else {",
        "\t\treturn false;",
        "\t}",
        "}",
    });
}

// A video that starts hidden or fully transparent is not loaded, which saves its download. Its
// media is stored and marked as not loaded, so that it can be set up when it is needed. mediaText
// is filled by creationCode and already escaped for the script string.
void JsSkinElementVideo::eventHandlerCode()
{
    const QString id = elementId();
    if (element->visible && element->alpha > 0) {
        addLateInitCode({QStringLiteral("me._%1.fhInitMedia('%2');").arg(id, mediaText)});
    } else {
        addLateInitCode({QStringLiteral("me._%1.fhVideoSource = '%2';").arg(id, mediaText), QStringLiteral("me._%1.fhVideoNotLoaded = true;").arg(id)});
    }
}

void JsSkinElementVideo::activeChangeCode()
{
    // The video's activation comes from its media's events.
}
