#pragma once
// The codes that name the field of one edit. The panel that makes the edit
// chooses the code; the command uses it to pick what it writes and which side
// effects run, and as its merge id. The numbers are a fixed contract (undo
// merge ids, log lines, sort criteria kept in the settings): never renumber.

#include <QHash>
#include <QSet>

enum PanoInputProperty : int {
    PanoInputType = 0,
    PanoInputFilename = 1,
    PanoInputCubeFaceFiles = 2,
    PanoInputStereoLR = 3,
    PanoInputVideoFile = 4, // with its URL-safe copy and the video type
    PanoInputAltVideoFiles = 5,
    PanoInputVideoLevel = 6,
    PanoInputVideoType = 7,
    PanoInputStartOnLoad = 8,
    PanoInputStartMutedMobile = 9,
    PanoInputVideoEndAction = 10, // with the next node
    PanoInputTargetView = 11,
    PanoInputHFov = 12,
    PanoInputLeveling = 13, // pitch and roll together
    PanoInputLevelPitch = 14,
    PanoInputLevelRoll = 15,
    PanoInputUnchanged = 16,
};

enum ViewingParametersProperty : int {
    ViewingWholeRecord = 0, // dialogs that replace the record
    ViewingDefaultView = 1, // pan, tilt and field of view start together
    ViewingPanStart = 2,
    ViewingTiltStart = 3,
    ViewingFovStart = 4,
    ViewingUnused5 = 5,
    ViewingPanTiltLimits = 6,
    ViewingPanMin = 7,
    ViewingPanMax = 8,
    ViewingTiltMin = 9,
    ViewingTiltMax = 10,
    ViewingFovLimits = 11,
    ViewingFovMin = 12, // in its unit
    ViewingFovMax = 13,
    ViewingMaxFovStereographic = 14,
    ViewingMaxFovFisheye = 15,
    ViewingScaleToFit = 16,
    ViewingFovMinUnit = 17,
    ViewingPanNorth = 18,
    ViewingProjection = 19,
    ViewingFlyIn = 20, // fly-in pan, tilt and field of view together
    ViewingFlyInProjection = 21,
    ViewingFlyInPan = 22,
    ViewingFlyInTilt = 23,
    ViewingFlyInFov = 24,
};

// Also the sort criteria of the tour browser.
enum UserdataProperty : int {
    UserdataTitle = 0,
    UserdataDescription = 1,
    UserdataAuthor = 2,
    UserdataDateTime = 3,
    UserdataCopyright = 4,
    UserdataSource = 5,
    UserdataInformation = 6,
    UserdataComment = 7,
    UserdataCaptureDateTime = 8,
    UserdataLatLong = 9, // latitude and longitude together
    UserdataSortCustomNodeId = 11, // sort criteria only
    UserdataSortNodeId = 12,
};

// The element commands copy whole elements: the code only picks merging and
// the connection rebuild. The project background sound uses the media codes.
enum PanoramaElementProperty : int {
    ElementPosition = 1, // moved in the editor view, pan and tilt together
    PatchPan = 2,
    PatchTilt = 3,
    PatchRoll = 4,
    PatchFov = 5,
    PatchAspectRatio = 6,
    PatchApplyAfterLeveling = 7,
    PatchLocked = 8,
    PatchKind = 9,
    PatchQuality = 10,
    PatchImageFile = 11,
    PatchBlurIntensity = 12,
    PointHotspotPan = 13,
    PointHotspotTilt = 14,
    ElementUnused15 = 15,
    PointHotspotDistance = 16,
    PointHotspotAutoDistance = 17,
    PointHotspotAutoPlacement = 18,
    PointHotspotImageFile = 19,
    PointHotspot3d = 20,
    PointHotspot3dFov = 21,
    PointHotspotWidth = 22,
    PointHotspotHeight = 23,
    HotspotId = 24,
    HotspotSkinId = 25,
    HotspotTitle = 26,
    HotspotDescription = 27,
    HotspotLinkKind = 28,
    HotspotLinkSubKind = 29,
    HotspotUrl = 30, // node link or address
    HotspotTarget = 31, // target node and its view
    PolygonMoveVertex = 32,
    PolygonAddVertex = 33,
    PolygonRemoveVertex = 34,
    PolygonDefaultColors = 35,
    PolygonBackgroundColor = 36,
    PolygonBorderColor = 37,
    HotspotCustomPropertyValue = 38,
    MediaId = 39,
    MediaFile = 40,
    MediaFileListEntry = 41,
    MediaMode = 42,
    MediaKeepOnNodeChange = 43,
    MediaLevel = 44,
    MediaLoop = 45,
    MediaAmbientLevel = 46,
    MediaStartMutedMobile = 47,
    MediaPanSize = 48,
    MediaTiltSize = 49,
    MediaFieldSize = 50,
    ElementUnused51 = 51,
    MediaCopyFile = 52,
    MediaWidth = 53,
    MediaHeight = 54,
    MediaClickMode = 55,
    MediaHandCursor = 56,
    MediaLocked = 57,
    MediaRotationX = 58,
    MediaRotationY = 59,
    MediaRotationZ = 60,
    MediaCorner0 = 61, // 61 to 64: the corner dragged in the editor view
    MediaCorner1 = 62,
    MediaCorner2 = 63,
    MediaCorner3 = 64,
    MediaPan = 65,
    MediaTilt = 66,
    MediaFov = 67, // also resizing in the editor view
    MediaStretch = 68,
    MediaPreviewImage = 69,
    MediaMaskFile = 70,
    MediaPopBackMode = 71,
    MediaHideWhenPinned = 72,
    MediaWebContent = 73,
    LensFlareLocked = 74,
    LensFlarePan = 75,
    LensFlareTilt = 76,
    LensFlareId = 77,
    LensFlareBlinding = 78,
    LensFlareKind = 79,
    LensFlareColor = 80,
    LensFlareAlpha = 81,
};

// One setting of a tour map or floor plan (the floor plan commands).
enum MapProperty : int {
    MapPropertyNone = 0,
    MapPropertyId = 1, // with the ids of its placements
    MapPropertyTitle = 2,
    MapPropertyNorth = 3,
    MapPropertyImageFile = 4,
    MapPropertyTags = 5,
    MapPropertyLatitude = 6,
    MapPropertyLongitude = 7,
    MapPropertyPosition = 8, // latitude and longitude together
    MapPropertyAnchorNodes = 9,
    MapPropertyGeoreference = 10, // north, position and scale at once
    MapPropertyScale = 11,
    MapPropertyOutputFormat = 12,
    MapPropertyOutputQuality = 13,
    MapPropertyOutputCrispEdges = 14,
    MapPropertyOutputBackground = 15,
    MapPropertyProvider = 16,
    MapPropertyStyle = 17,
    MapPropertyUrlTemplate = 18,
    MapPropertyMaxZoom = 19,
    MapPropertyMultiLayer = 20,
    MapPropertyLayers = 21,
    MapPropertyKey = 22,
    MapPropertyStyleUrl = 23,
    MapPropertyGoogleApiKey = 24, // shared by every map
    MapPropertyGoogleCustomStyle = 25,
    MapPropertyLimits = 26,
};

// One setting of an output. The output panels choose the codes; only these
// carry behaviour in the commands or are sent from outside the panels.
enum PanoOutputProperty : int {
    OutputFilename = 1,
    OutputSkinFile = 28,
    OutputVrSkinFile = 58,
    OutputAssets = 111,
};

inline size_t qHash(PanoInputProperty code, size_t seed = 0) noexcept
{
    return ::qHash(int(code), seed);
}

using PanoInputPropertySet = QSet<PanoInputProperty>;
