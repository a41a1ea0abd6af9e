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

// One setting of an output. The output panels choose the codes; the output
// commands use them as merge ids, and the skin file codes also announce that
// the outputs' skins changed.
enum PanoOutputProperty : int {
    OutputFilename = 1, // also of the animation and transformation outputs
    // Images of the web output, and the quality of the other outputs' images.
    OutputQuality = 3, // every output that writes images
    OutputProgressiveJpeg = 4, // web and transformation outputs
    OutputFaceQuality = 5, // one face's own quality (the six-face dialog)
    OutputMultiResolution = 6, // multi-resolution levels on or off
    OutputLevelTileFilename = 9,
    OutputLevelTileOverlap = 10,
    OutputLevelSwitchBias = 11,
    OutputLevelSwitchBiasHidpi = 12,
    OutputLevelTileSize = 13,
    OutputLevels = 14, // the multi-resolution level list (levels table)
    OutputLevelsLoadedAtStart = 16, // levels loaded when the tour starts
    OutputUnused17 = 17, // merging, sent by no panel today
    OutputUnused18 = 18, // merging, sent by no panel today
    OutputCubeFaceSize = 19,
    OutputUnused20 = 20, // merging, sent by no panel today
    // The web page and the preview image.
    OutputWindowWidth = 21,
    OutputWindowHeight = 22,
    OutputPreviewType = 23,
    OutputPreviewResolution = 25,
    OutputPreviewQuality = 26,
    OutputPreviewTrackColor = 27,
    // The skin, the cube face file names and the skin's image files.
    OutputSkinFile = 28,
    OutputSkinConfiguration = 29, // with its tables and colour configuration
    OutputCubeFileName = 30,
    OutputCubeFaceNaming = 31,
    OutputSkinImagePath = 32,
    OutputSkinSvgToPng = 33,
    OutputSkinExportXml = 34,
    OutputSkinMaxInlineSize = 35,
    // The player's context menu.
    OutputHideAboutBox = 36,
    OutputFullscreenContext = 37,
    OutputVrContext = 38,
    OutputProjectionsContext = 39,
    OutputMenuLinks = 40, // the menu links table
    // Hotspot texts and polygon hotspots.
    OutputHotspotTextEnabled = 41,
    OutputHotspotTextAutoSize = 42,
    OutputHotspotTextWidth = 43,
    OutputHotspotTextHeight = 44,
    OutputHotspotTextBorder = 45,
    OutputHotspotTextBackground = 46,
    OutputHotspotTextBackgroundColor = 47,
    OutputHotspotTextColor = 48,
    OutputHotspotTextBorderColor = 49,
    OutputHotspotTextBorderRadius = 50,
    OutputHotspotTextWrap = 52,
    OutputHotspotStyleBackgroundColor = 53,
    OutputHotspotStyleBorderColor = 54,
    OutputHotspotStyleViewMode = 55,
    OutputHotspotStyleHandCursor = 56,
    // WebVR.
    OutputWebVrEnabled = 57,
    OutputVrSkinFile = 58,
    OutputVrSkinConfiguration = 59, // with its tables and colour configuration
    OutputWebVrToggleSkinButton = 60,
    // Node and sound transitions, the fly-in.
    OutputTransitionEnabled = 61,
    OutputTransitionZoomIn = 62,
    OutputTransitionZoomOut = 63,
    OutputTransitionZoomOutWait = 64,
    OutputTransitionZoomFov = 65,
    OutputTransitionZoomAfterInFov = 66,
    OutputTransitionZoomAfterOutFov = 67,
    OutputTransitionZoomSpeed = 68,
    OutputTransitionTime = 69,
    OutputTransitionDelay = 70,
    OutputTransitionColor = 71,
    OutputTransitionType = 72,
    OutputTransitionSoftEdge = 73,
    OutputSoundsTransitionEnabled = 74,
    OutputSoundsTransitionTime = 75,
    OutputSoundsCrossFade = 76,
    OutputFlyInEnabled = 77,
    OutputFlyInSpeed = 78,
    // Mouse and wheel control.
    OutputDblClickFullscreen = 79,
    OutputMassSimulation = 80,
    OutputSensitivity = 81,
    OutputMouseLocked = 82,
    OutputWheelLocked = 83,
    OutputWheelInvert = 85,
    OutputWheelSpeed = 86,
    OutputInvertControl = 87,
    OutputRubberBand = 88,
    OutputZoomCenterCursor = 89,
    // Auto-rotation and the animation it plays.
    OutputAutoRotateEnabled = 92,
    OutputAutoRotateSpeed = 93,
    OutputAutoRotateDelay = 94,
    OutputAutoRotateNodeDelay = 95,
    OutputAutoRotateNodeRandom = 96,
    OutputAutoRotateNodeFilter = 97,
    OutputAutoRotateReturnToHorizon = 98,
    OutputAutoRotateHorizonFromDefView = 99,
    OutputAutoRotateAfterLoaded = 100,
    OutputAutoRotateUseAnimation = 102,
    OutputAutoRotateAnimSequence = 103,
    OutputAutoRotateClipsRandom = 104,
    OutputAutoRotateSyncVideo = 105,
    // The HTML file, the skin file name, the assets.
    OutputHtmlFileEnabled = 106,
    OutputHtmlTemplate = 107,
    OutputHtmlTemplateValues = 108, // the template form's values
    OutputHtmlFilename = 109,
    OutputSkinOutFilename = 110, // the skin's own output file
    OutputAssets = 111,
    OutputSmoothHotspotMovement = 112,
    // The transformation (image) output.
    OutputThumbWidth = 113,
    OutputThumbHeight = 114,
    OutputThumbSizeByRatio = 115, // width or height while the height follows the type's aspect ratio
    OutputThumbDefaultView = 116, // or its pan, tilt or fov default flags
    OutputThumbPan = 117,
    OutputThumbTilt = 118,
    OutputThumbRoll = 119,
    OutputThumbFov = 120,
    OutputThumbCubeFaceNaming = 121,
    OutputThumbBackgroundColor = 122,
    OutputThumbNoOversampling = 123,
    OutputThumbCropViewingLimits = 124,
    OutputThumbType = 125,
    // The animation (video) output.
    OutputAnimationSequence = 126,
    OutputAnimationWidth = 127,
    OutputAnimationHeight = 128,
    OutputAnimationFrameRate = 129,
    OutputAnimationOversampling = 130,
    OutputAnimationMotionBlur = 131,
    OutputAnimationMotionBlurSamples = 132,
    OutputAnimationShutterAngle = 133,
    OutputAnimationGenerateMovie = 134,
    OutputAnimationDeleteFrames = 135,
    OutputAnimationVideoQuality = 136,
};

inline size_t qHash(PanoInputProperty code, size_t seed = 0) noexcept
{
    return ::qHash(int(code), seed);
}

using PanoInputPropertySet = QSet<PanoInputProperty>;
