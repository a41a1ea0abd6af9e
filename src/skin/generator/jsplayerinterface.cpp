/*
 * Supplies one shared list of the names of the player's members, both methods and plain
 * properties, that skin code can refer to. The list is built on the first call and handed out by
 * reference afterwards. Each member that JsPlayerCommandCode writes after "player." appears in it,
 * so a command added there with a new name belongs here too.
 */
#include "jsplayerinterface.h"

const QStringList &skinPlayerInterface()
{
    // The compiler joins the adjacent literals into one string, so every line but the last must
    // end in a space: without it "transitionsDisabled" and "getPan" would fuse into one name.
    // Surplus spaces do no harm, as empty pieces are skipped. Initialisation of a local static
    // runs once, even with several threads.
    static const QStringList names = QStringLiteral(
        // wiring
        "addListener triggerEvent setApiVersion divSkin skinObj userdata hotspot mouse languageSet transitionsDisabled "
        // view state
        "getPan getPanN getPanNorth getTilt getRoll getFov getVFov getHFov getDFov getProjection getViewerSize "
        "getIsFullscreen getViewMode getViewState getPolygonMode getPercentLoaded getIsLoading getIsTileLoading "
        "getIsAutorotating getUseGyro getGyroAvailable isInVR hasVR "
        // view commands
        "changePanLog changeTiltLog changeFovLog moveTo moveToEx moveToDefaultView moveToDefaultViewEx setDefaultView "
        "setPanTiltFov setProjection changeProjectionEx changeViewMode changeViewState changePolygonMode setTransition "
        "setUseGyro startAutorotate stopAutorotate toggleAutorotate pauseAutorotate resumeAutorotate "
        "setAutorotateNodeFilter startAnimation resumeAnimation changeLensflares enterFullscreen exitFullscreen "
        "toggleFullscreen enterVR exitVR toggleVR setMargins "
        // tour, nodes and hotspots
        "getCurrentNode getNextNode getPrevNode getLastVisitedNode getStartNode getNodesCount nodeVisited openNext goBack "
        "openUrl getNodeUserdata getNodeUserdataPropValue getNodeDistance getMapsContainingNode hasMap hasFloorplan "
        "getIsTour getBasePath getPointHotspotIds getHotspot hotspotLabel getHotspotPropValue setHotspotPropValue setActiveHotspot "
        "changePolyHotspotColor showOnePolyHotspot hideOnePolyHotspot toggleOnePolyHotspot "
        // variables and languages
        "addVariable getVariableValue setVariableValue getCustomPropertyDefaultValue addTranslations setLanguage "
        "getLanguage getProjectTranslations _ textOf setPageText "
        // media
        "playSound pauseSound stopSound playPauseSound playStopSound activateSound soundGetTime soundSetTime "
        "soundSetPlaybackRate setMediaVisibility setVolume changeVolume mute unmute toggleMuted startAutoplayMedia "
        "getHasSounds getSoundsPermitted videoPanoPlay videoPanoPause videoPanoStop getVideoPanoTime setVideoPanoTime "
        // environment
        "getIsMobile getHasTouch getOS getBrowser getBrowserTheme getLockedKeyboard getLastActivity")
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The reference stays valid after the call because the list is static.
    return names;
}
