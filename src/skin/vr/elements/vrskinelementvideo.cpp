/*
 * Emits the script lines that show a video on a plane in the VR scene. A YouTube or Vimeo video
 * becomes a plane with its poster and a click action. Any other video starts as a black plane, and
 * the emitted fhInitMedia function later builds an HTML video element and swaps in a material that
 * plays it. creationCode must run before eventHandlerCode, because it stores in mediaSource the
 * address that the start code of eventHandlerCode writes out.
 */
#include "vrskinelementvideo.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"
#include "vrskinbase.h"

#include <QFileInfo>

VrSkinElementVideo::~VrSkinElementVideo() = default;

SkinElementVideo *VrSkinElementVideo::video() const
{
    return static_cast<SkinElementVideo *>(element.data());
}

bool VrSkinElementVideo::isStreamingService() const
{
    // Type 2 is YouTube and type 3 is Vimeo, as serviceAddress tells them apart. Object, creation,
    // active and click code all branch on this test, so a further service has to be added here and
    // in serviceAddress.
    return video()->videoType == 2 || video()->videoType == 3;
}

bool VrSkinElementVideo::hasObject() const
{
    return true;
}

QString VrSkinElementVideo::posterPath() const
{
    const QString poster = video()->posterFile;
    // An empty result is the sign for objectCode to use a plain black material. A full address is
    // only escaped, while any other poster is looked up by its file name in the media folder.
    if (poster.isEmpty())
        return QString();
    if (poster.contains(QLatin1String("://")))
        return jsLiteralText(poster);
    return mediaPath(poster);
}

QString VrSkinElementVideo::serviceAddress() const
{
    // The service's own page of the video; a start time given with the id
    // ("abc&t=30", "76979871#t=30s") carries over.
    const QString id = video()->videoId;
    return video()->videoType == 2 ? QStringLiteral("https://www.youtube.com/watch?v=") + id : QStringLiteral("https://vimeo.com/") + id;
}

QString VrSkinElementVideo::mediaPath(const QString &path) const
{
    // Both go into a single-quoted script string: escaped, so a quote in a
    // name neither ends the string nor stops the video.
    if (video()->videoType == 1)
        return jsLiteralText(path);
    // Only the file name is kept, since the copies lie side by side in one folder: "C:\clips\my
    // film.mp4" becomes "my film.mp4", and its space is then encoded. Without a slash lastIndexOf
    // gives -1, so mid(0) keeps the whole name.
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // The page asks for the copied file by address: reserved characters encoded.
    return jsLiteralText(mediaFolder() + percentEncodePath(name));
}

QStringList VrSkinElementVideo::objectCode() const
{
    const QString name = vrQuoted(element->id);
    const VrSceneRect r = sceneRect();
    if (isStreamingService()) {
        // YouTube and Vimeo cannot be drawn into a texture: their poster
        // (black without one) stands in, and a click opens the video's page.
        const QString poster = posterPath();
        QStringList lines{QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + jsNumber(r.width) + QStringLiteral(", ")
                              + jsNumber(r.height) + QStringLiteral(", 5, 5 );"),
                          QStringLiteral("geometry.name = '") + name + QStringLiteral("_geometry';")};
        // The plane keeps this material, as no fhInitMedia is emitted for these videos to replace
        // it.
        if (poster.isEmpty()) {
            lines << QStringLiteral("material = new THREE.MeshBasicMaterial( {color: 0x000000, side: THREE.DoubleSide, transparent: true} );");
        } else {
            lines << QStringLiteral("loader = new THREE.TextureLoader();") << QStringLiteral("texture = loader.load('") + poster + QStringLiteral("');")
                  << QStringLiteral("material = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, transparent: true} );");
        }
        lines << QStringLiteral("material.name = '") + name + QStringLiteral("_material';")
              << QStringLiteral("el = new THREE.Mesh( geometry, material );");
        return lines;
    }
    // The black plane is what the viewer sees until fhInitMedia puts the video material on the
    // same mesh. The lines leave the mesh in the script variable el, as the service branch above
    // does.
    return {QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + jsNumber(r.width) + QStringLiteral(", ") + jsNumber(r.height)
                + QStringLiteral(", 5, 5 );"),
            QStringLiteral("geometry.name = '") + name + QStringLiteral("_geometry';"),
            QStringLiteral("material = new THREE.MeshBasicMaterial( {color: 0x000000, side: THREE.DoubleSide, transparent: true} );"),
            QStringLiteral("material.name = '") + name + QStringLiteral("_material';"),
            QStringLiteral("el = new THREE.Mesh( geometry, material );")};
}

QStringList VrSkinElementVideo::creationCode() const
{
    if (isStreamingService()) {
        // A service video has no source to load. Clearing the member keeps an address from an
        // earlier run out of it.
        mediaSource.clear();
        QStringList lines = VrSkinElementResizable::creationCode();
        lines << QStringLiteral("me._") + elementId() + QStringLiteral(".userData.fhServiceUrl = '") + jsLiteralText(serviceAddress())
                     + QStringLiteral("';");
        return lines;
    }
    const SkinElementVideo *v = video();
    const QString s = QStringLiteral("me._") + elementId();
    const QString name = vrQuoted(v->id);
    // The resizable lines start with the object lines.
    QStringList lines = VrSkinElementResizable::creationCode();
    const SkinSPtr skin = scope ? scope->skinModel() : SkinSPtr();
    if (!skin)
        return lines;
    // The list has to exist before the lines below push the ids of the seekbars that control this
    // video.
    lines << s + QStringLiteral(".userData.seekbars = [];");
    QList<SkinElementSPtr> queue{skin->root};
    // Walks the whole element tree breadth first. The list grows while it is read, so the loop
    // uses an index and asks for the size each time. Entry 0 is the root, which is not tested
    // itself and only supplies its children.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const SkinElementSPtr &e = queue.at(i);
        if (i > 0) {
            const auto *bar = dynamic_cast<const SkinElementSeekbar *>(e.data());
            if (bar && bar->mediaElement == v->id)
                lines << s + QStringLiteral(".userData.seekbars.push('") + vrQuoted(bar->id) + QStringLiteral("');");
        }
        queue << e->children;
    }
    // Kept for eventHandlerCode, already escaped, so that it can go between single quotes there as
    // it stands.
    mediaSource = mediaPath(v->fileOrUrl);
    const QString poster = v->posterFile.isEmpty() ? QString() : mediaPath(v->posterFile);
    const QString vid = s + QStringLiteral("__vid");
    const QString src = s + QStringLiteral("__source");
    // Each call of fhInitMedia makes a new video element, so the one before it is paused first;
    // otherwise its sound would go on with no picture. The new element is registered with the
    // player under the element's id, where it takes the place of the old one in the script
    // variable too.
    lines << s + QStringLiteral(".userData.fhInitMedia = function(media) {") << QStringLiteral("\tif (%1) %1.pause();").arg(vid)
          // A loaded video is no longer pending, so showing it again builds
          // no second one; an unloaded one keeps its last source, so that
          // showing it again loads that.
          << QStringLiteral("\tif (media) {") << QStringLiteral("\t\t%1.userData.fhVideoSource = media;").arg(s)
          << QStringLiteral("\t\t%1.userData.fhVideoNotLoaded = false;").arg(s) << QStringLiteral("\t} else {")
          << QStringLiteral("\t\t%1.userData.fhVideoNotLoaded = !!%1.userData.fhVideoSource;").arg(s) << QStringLiteral("\t}")
          << QStringLiteral("\t%1 = document.createElement('video');").arg(vid)
          << QStringLiteral("\tplayer.registerVideoElement('%1', %2);").arg(name, vid);
    if (v->autoplay)
        lines << QStringLiteral("\t%1.setAttribute('autoplay', '');").arg(vid);
    if (v->loop)
        lines << QStringLiteral("\t%1.setAttribute('loop', '');").arg(vid);
    // The property is set as well as the volume, because the muted attribute acts only as the
    // default of a media element and browsers tie autoplay to the muted state.
    if (v->muted)
        lines << QStringLiteral("\t%1.muted = true;").arg(vid) << QStringLiteral("\t%1.volume = 0.0;").arg(vid);
    // Set before any source is attached: WebGL refuses pixels of a video from another host unless
    // it was requested with CORS.
    lines << QStringLiteral("\t%1.setAttribute('crossOrigin', 'anonymous');").arg(vid)
          << QStringLiteral("\t%1 = document.createElement('source');").arg(src);
    if (!poster.isEmpty())
        lines << QStringLiteral("\t%1.setAttribute('poster', '%2');").arg(vid, poster);
    // Once the size of the video is known, the mesh is scaled to fit it inside the element without
    // distortion. For an element of 400 by 300 and a video of 1920 by 1080, videoAR 1.78 is above
    // elAR 1.33, so the height is scaled by (400 / 1.78) / 300 = 0.75 and the width stays. A video
    // of 1080 by 1920 has 0.5625, so the width is scaled by 300 * 0.5625 / 400 = 0.42. The
    // listener is added before the source is appended, so it is in place when loading starts.
    lines << QStringLiteral("\t%1.setAttribute('src', media);").arg(src)
          << QStringLiteral("\t%1.addEventListener('loadedmetadata', function() {").arg(vid)
          << QStringLiteral("\t\tlet videoAR = %1.videoWidth / %1.videoHeight;").arg(vid)
          << QStringLiteral("\t\tlet elAR = %1.userData.width / %1.userData.height;").arg(s) << QStringLiteral("\t\tif (videoAR > elAR) {")
          << QStringLiteral("\t\t\t%1.scale.set(1, (%1.userData.width / videoAR) / %1.userData.height, 1);").arg(s) << QStringLiteral("\t\t} else {")
          << QStringLiteral("\t\t\t%1.scale.set((%1.userData.height * videoAR) / %1.userData.width, 1, 1);").arg(s) << QStringLiteral("\t\t}")
          << QStringLiteral("\t}, false);") << QStringLiteral("\t%1.appendChild(%2);").arg(vid, src)
          << QStringLiteral("\tvideoTexture = new THREE.VideoTexture( %1 );").arg(vid)
          << QStringLiteral("\tvideoTexture.name = '%1_videoTexture';").arg(name) << QStringLiteral("\tvideoTexture.minFilter = THREE.LinearFilter;")
          << QStringLiteral("\tvideoTexture.magFilter = THREE.LinearFilter;") << QStringLiteral("\tvideoTexture.format = THREE.RGBAFormat;")
          << QStringLiteral("\tvideoMaterial = new THREE.MeshBasicMaterial( {map: videoTexture, side: THREE.DoubleSide, transparent: true} );")
          << QStringLiteral("\tvideoMaterial.name = '%1_videoMaterial';").arg(name) << QStringLiteral("\tvideoMaterial.alphaTest = 0.5;")
          << QStringLiteral("\t%1.material = videoMaterial;").arg(s) << QStringLiteral("}");
    return lines;
}

QStringList VrSkinElementVideo::isActiveCode() const
{
    // No video element is ever made for a service video, so there is nothing to ask for its state.
    if (isStreamingService())
        return {};
    const QString s = QStringLiteral("me._") + elementId();
    const QString vid = s + QStringLiteral("__vid");
    // Active means playing: neither paused nor ended. The variable is empty until fhInitMedia has
    // run, and the loose comparison with null covers undefined too, so a video that is still
    // pending counts as inactive.
    return {s + QStringLiteral(".userData.fhIsActive=function() {"),
            QStringLiteral("\tif (%1 != null) {").arg(vid),
            QStringLiteral("\t\treturn (%1.paused == false && %1.ended == false);").arg(vid),
            QStringLiteral("\t} else {"),
            QStringLiteral("\t\treturn false;"),
            QStringLiteral("\t}"),
            QStringLiteral("}")};
}

void VrSkinElementVideo::eventHandlerCode()
{
    VrSkinElementResizable::eventHandlerCode();
    const SkinElementVideo *v = video();
    const QString s = QStringLiteral("me._") + elementId();
    if (isStreamingService()) {
        // The address was stored in the user data by creationCode; '_blank' opens it in a new
        // window or tab.
        addClickCode({QStringLiteral("player.openUrl(") + s + QStringLiteral(".userData.fhServiceUrl, '_blank');")});
        return;
    }
    // A video that can be seen from the start is loaded at once. A hidden or fully transparent one
    // only notes its source and is marked as not loaded, which saves the download until it is
    // shown. fhInitMedia clears that mark when it gets a source.
    if (v->visible && v->alpha > 0)
        addLateInitCode({s + QStringLiteral(".userData.fhInitMedia('") + mediaSource + QStringLiteral("');")});
    else
        addLateInitCode({s + QStringLiteral(".userData.fhVideoSource = '") + mediaSource + QStringLiteral("';"),
                         s + QStringLiteral(".userData.fhVideoNotLoaded = true;")});
}
