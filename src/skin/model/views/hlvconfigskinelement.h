/*
 * Gives typed access to a skin element's stored values and to the nested records below it.
 * Property getters and setters work on the wrapped DOM node by key, while nested records are
 * reached through lists of heap-allocated views, one list for each child tag. Construction fills
 * the lists from the DOM, the add methods grow both sides, and destruction frees the views but
 * leaves the XML in place. Because the DOM handles are shared references, a value set through any
 * view changes the document itself, not a private copy.
 */
#pragma once
// Typed view of one element node of skin XML ("element", or "elements" for
// the root of the tree): every value an element of any kind may carry, and
// the views of its child elements, actions, modifiers, logic blocks and
// files. The view owns the child views it lists; constructing the root's view
// builds the views of the whole tree. Each view indexes its element's
// children as it is built (FhConfigNode::indexChildren()): views are made
// to read or write a document whole, and only they change it meanwhile.
// The stored form of a SkinElement of any kind, which owns the values in memory.

#include "hlvconfigskinelementaction.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementmodifier.h"

#include <QList>

// The three classes declared here and in the next two lines are already complete through the
// includes above; the lists below need no more than their names.
class HlvConfigSkinElementAction;
class HlvConfigSkinElementLogic;
class HlvConfigSkinElementModifier;
// This class and the next are only declared here. The external file header includes this one, so
// including it back would make a cycle. Pointers in a list work with an incomplete type, but
// deleting them needs the full one, which is why the source file includes both headers before it
// clears the lists.
class HlvConfigSkinExternalFile;
class HlvConfigSkinLocalFile;

// In the property lines the arguments are getter, setter, stored key and, where given, the
// default. The key is the file format: changing one makes existing documents lose that value,
// whereas the C++ names can change freely. Getter and key can differ, so look at the string:
// imageNormal is kept under "image", clonerTableContent under "clonertitles", and innerWidth under
// "innerwidthv7" because "innerwidth" belongs to innerWidthLegacy. The capital letters in
// "radarSize" and "videoControls" are part of those keys, since XML names are case-sensitive.
class HlvConfigSkinElement : public FhConfigNode
{
    Q_OBJECT
    // Keys are the names in lower case, except where the stored files say otherwise.
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_FLOAT(x, setX, "x", 0)
    HLV_PROPERTY_FLOAT(y, setY, "y", 0)
    HLV_PROPERTY_STRING(xPosCSS, setXPosCSS, "xposcss", "")
    HLV_PROPERTY_STRING(yPosCSS, setYPosCSS, "yposcss", "")
    HLV_PROPERTY_BOOL(useXPosCSS, setUseXPosCSS, "usexposcss", false)
    HLV_PROPERTY_BOOL(useYPosCSS, setUseYPosCSS, "useyposcss", false)
    HLV_PROPERTY_FLOAT(width, setWidth, "width", 0)
    HLV_PROPERTY_FLOAT(height, setHeight, "height", 0)
    HLV_PROPERTY_STRING(widthCSS, setWidthCSS, "widthcss", "")
    HLV_PROPERTY_STRING(heightCSS, setHeightCSS, "heightcss", "")
    HLV_PROPERTY_BOOL(useWidthCSS, setUseWidthCSS, "usewidthcss", false)
    HLV_PROPERTY_BOOL(useHeightCSS, setUseHeightCSS, "useheightcss", false)
    HLV_PROPERTY_INT(imageBorderRadius, setImageBorderRadius, "imageborderradius", 0)
    HLV_PROPERTY_BOOL(splitImageBorderRadius, setSplitImageBorderRadius, "splitimageborderradius", false)
    HLV_PROPERTY_STRINGLIST(imageBorderRadiusSplitValues, setImageBorderRadiusSplitValues, "imageborderradiussplitvalues")
    HLV_PROPERTY_INT(anchor, setAnchor, "anchor", 0)
    HLV_PROPERTY_BOOL(visible, setVisible, "visible", true)
    HLV_PROPERTY_FLOAT(alpha, setAlpha, "alpha", 1)
    HLV_PROPERTY_FLOAT(angle, setAngle, "angle", 0)
    HLV_PROPERTY_FLOAT(scaleX, setScaleX, "scalex", 1)
    HLV_PROPERTY_FLOAT(scaleY, setScaleY, "scaley", 1)
    HLV_PROPERTY_INT(center, setCenter, "center", 4)
    HLV_PROPERTY_STRING(imageNormal, setImageNormal, "image", "")
    HLV_PROPERTY_STRING(imageOver, setImageOver, "imageover", "")
    HLV_PROPERTY_STRING(imageActive, setImageActive, "imageactive", "")
    HLV_PROPERTY_STRING(imageNormalSourceFile, setImageNormalSourceFile, "imagenormalsource", "")
    HLV_PROPERTY_STRING(imageOverSourceFile, setImageOverSourceFile, "imageoversource", "")
    HLV_PROPERTY_STRING(imageActiveSourceFile, setImageActiveSourceFile, "imageactivesource", "")
    HLV_PROPERTY_INT(imageFormat, setImageFormat, "imageformat", 0)
    HLV_PROPERTY_INT(quality, setQuality, "quality", 90)
    HLV_PROPERTY_STRING(altText, setAltText, "alttext", "")
    HLV_PROPERTY_BOOL(lazyLoading, setLazyLoading, "lazyloading", false)
    HLV_PROPERTY_STRING(nodeImageNodeId, setNodeImageNodeId, "nodeimagenodeid", "")
    HLV_PROPERTY_BOOL(nodeImageDefaultView, setNodeImageDefaultView, "nodeimagedefaultview", true)
    HLV_PROPERTY_FLOAT(nodeImagePan, setNodeImagePan, "nodeimagepan", 0)
    HLV_PROPERTY_FLOAT(nodeImageTilt, setNodeImageTilt, "nodeimagetilt", 0)
    HLV_PROPERTY_FLOAT(nodeImageRoll, setNodeImageRoll, "nodeimageroll", 0)
    HLV_PROPERTY_FLOAT(nodeImageFov, setNodeImageFov, "nodeimagefov", 0)
    HLV_PROPERTY_DATETIME(timestamp, setTimestamp, "timestamp", HLV_EPOCH)
    HLV_PROPERTY_STRING(mapId, setMapId, "mapid", "")
    HLV_PROPERTY_STRING(mapProvider, setMapProvider, "mapprovider", "")
    HLV_PROPERTY_STRING(mapType, setMapType, "maptype", "")
    HLV_PROPERTY_BOOL(isFloorplan, setIsFloorplan, "isfloorplan", false)
    HLV_PROPERTY_BOOL(disable3D, setDisable3D, "disable3d", false)
    HLV_PROPERTY_BOOL(fractionalZoom, setFractionalZoom, "fractionalzoom", false)
    HLV_PROPERTY_BOOL(mapControls, setMapControls, "mapcontrols", true)
    HLV_PROPERTY_BOOL(simpleFloorplan, setSimpleFloorplan, "simplefloorplan", true)
    HLV_PROPERTY_BOOL(mapCenterNode, setMapCenterNode, "mapcenternode", false)
    HLV_PROPERTY_BOOL(mapSwitchFloorplans, setMapSwitchFloorplans, "mapswitchfloorplans", true)
    HLV_PROPERTY_INT(mapInitZoom, setMapInitZoom, "mapinitzoom", -1)
    HLV_PROPERTY_INT(mapMaxZoom, setMapMaxZoom, "mapmaxzoom", 1)
    HLV_PROPERTY_BOOL(radarEnabled, setRadarEnabled, "radarenabled", true)
    HLV_PROPERTY_COLOR(radarColor, setRadarColor, "radarcolor", QColor(255, 0, 0))
    HLV_PROPERTY_INT(radarSize, setRadarSize, "radarSize", 250)
    HLV_PROPERTY_BOOL(markerClustering, setMarkerClustering, "markerclustering", false)
    HLV_PROPERTY_STRING(apiKey, setApiKey, "apikey", "")
    HLV_PROPERTY_INT(floorplanAlignment, setFloorplanAlignment, "floorplanalignment", 0)
    HLV_PROPERTY_STRING(floorplanOverlay, setFloorplanOverlay, "floorplanoverlay", "")
    HLV_PROPERTY_DOUBLE(floorplanOverlayAlpha, setFloorplanOverlayAlpha, "floorplanoverlayalpha", 1)
    HLV_PROPERTY_BOOL(clonerInvert, setClonerInvert, "clonerinvert", false)
    HLV_PROPERTY_BOOL(clonerCenter, setClonerCenter, "clonercenter", false)
    HLV_PROPERTY_BOOL(clonerInvertOrder, setClonerInvertOrder, "clonerinvertorder", false)
    HLV_PROPERTY_BOOL(clonerAutoSize, setClonerAutoSize, "clonerautosize", false)
    HLV_PROPERTY_BOOL(clonerTransition, setClonerTransition, "clonertransition", false)
    HLV_PROPERTY_DOUBLE(clonerTransitionTime, setClonerTransitionTime, "clonertransitiontime", 1)
    HLV_PROPERTY_FLOAT(clonerRepeat, setClonerRepeat, "clonerrepeat", 0)
    HLV_PROPERTY_STRING(clonerFilterTags, setClonerFilterTags, "clonerfiltertags", "")
    HLV_PROPERTY_STRING(clonerFilterHsSkinId, setClonerFilterHsSkinId, "clonerfilterhsskinid", "")
    HLV_PROPERTY_BOOL(clonerScrollToView, setClonerScrollToView, "clonerscrolltoview", true)
    HLV_PROPERTY_STRINGLIST(clonerTableContent, setClonerTableContent, "clonertitles")
    HLV_PROPERTY_BOOL(clonerExpose, setClonerExpose, "clonerexpose", false)
    HLV_PROPERTY_STRING(clonerExposeDescription, setClonerExposeDescription, "clonerexposedescription", "")
    HLV_PROPERTY_BOOL(clonerInheritTags, setClonerInheritTags, "clonerinherittags", true)
    HLV_PROPERTY_BOOL(clonerSkipEmpty, setClonerSkipEmpty, "clonerskipempty", true)
    HLV_PROPERTY_STRING(text, setText, "text", "")
    HLV_PROPERTY_INT(textAlign, setTextAlign, "textalign", 1)
    HLV_PROPERTY_INT(textAlignVert, setTextAlignVert, "textalignvert", 0)
    HLV_PROPERTY_INT(borderWidth, setBorderWidth, "borderwidth", 1)
    HLV_PROPERTY_BOOL(splitBorderWidth, setSplitBorderWidth, "splitborderwidth", false)
    HLV_PROPERTY_STRINGLIST(borderWidthSplitValues, setBorderWidthSplitValues, "borderwidthsplitvalues")
    HLV_PROPERTY_INT(borderRadius, setBorderRadius, "borderradius", 0)
    HLV_PROPERTY_BOOL(splitBorderRadius, setSplitBorderRadius, "splitborderradius", false)
    HLV_PROPERTY_STRINGLIST(borderRadiusSplitValues, setBorderRadiusSplitValues, "borderradiussplitvalues")
    HLV_PROPERTY_COLOR(borderColor, setBorderColor, "bordercolor", QColor(0, 0, 0))
    HLV_PROPERTY_BOOL(splitBorderColor, setSplitBorderColor, "splitbordercolor", false)
    HLV_PROPERTY_STRINGLIST(borderColorSplitValues, setBorderColorSplitValues, "bordercolorsplitvalues")
    HLV_PROPERTY_INT(innerWidthLegacy, setInnerWidthLegacy, "innerwidth", 0)
    HLV_PROPERTY_INT(innerHeightLegacy, setInnerHeightLegacy, "innerheight", 0)
    HLV_PROPERTY_BOOL(innerSizeAuto, setInnerSizeAuto, "innersizeauto", true)
    HLV_PROPERTY_FLOAT(innerWidth, setInnerWidth, "innerwidthv7", 0)
    HLV_PROPERTY_FLOAT(innerHeight, setInnerHeight, "innerheightv7", 0)
    HLV_PROPERTY_STRING(innerWidthCss, setInnerWidthCss, "innerwidthcss", "")
    HLV_PROPERTY_STRING(innerHeightCss, setInnerHeightCss, "innerheightcss", "")
    HLV_PROPERTY_INT(alignment, setAlignment, "alignment", 0)
    HLV_PROPERTY_COLOR(scrollbarForeground, setScrollbarForeground, "scrollbarforeground", QColor(192, 192, 192))
    HLV_PROPERTY_COLOR(scrollbarBackground, setScrollbarBackground, "scrollbarbackground", QColor(128, 128, 128))
    HLV_PROPERTY_COLOR(scrollbarsCorner, setScrollbarsCorner, "scrollbarscorner", QColor(255, 255, 255))
    HLV_PROPERTY_INT(scrollbarsWidth, setScrollbarsWidth, "scrollbarswidth", 15)
    HLV_PROPERTY_BOOL(distort, setDistort, "distort", false)
    HLV_PROPERTY_FLOAT(distortDistance, setDistortDistance, "distortdistance", 500)
    HLV_PROPERTY_BOOL(backgroundEnabled, setBackgroundEnabled, "backgroundenabled", true)
    HLV_PROPERTY_COLOR(backgroundColor, setBackgroundColor, "backgroundcolor", QColor(255, 255, 255))
    HLV_PROPERTY_COLOR(textColor, setTextColor, "textcolor", QColor(0, 0, 0))
    HLV_PROPERTY_BOOL(defaultFont, setDefaultFont, "defaultfont", true)
    HLV_PROPERTY_INT(fontSize, setFontSize, "fontsize", 14)
    HLV_PROPERTY_BOOL(autoSize, setAutoSize, "autosize", false)
    HLV_PROPERTY_BOOL(wordWrap, setWordWrap, "wordwrap", false)
    HLV_PROPERTY_BOOL(scrollBar, setScrollBar, "scrollbar", false)
    HLV_PROPERTY_BOOL(elide, setElide, "elide", false)
    HLV_PROPERTY_INT(paddingTB, setPaddingTB, "paddingtb", 0)
    HLV_PROPERTY_INT(paddingLR, setPaddingLR, "paddinglr", 1)
    HLV_PROPERTY_INT(padding, setPadding, "padding", 0)
    HLV_PROPERTY_BOOL(splitPadding, setSplitPadding, "splitpadding", false)
    HLV_PROPERTY_STRINGLIST(paddingSplitValues, setPaddingSplitValues, "paddingsplitvalues")
    HLV_PROPERTY_BOOL(firstFrame, setFirstFrame, "firstframe", false)
    HLV_PROPERTY_INT(zIndex, setZIndex, "zindex", -10000)
    HLV_PROPERTY_BOOL(permeable, setPermeable, "permeable", false)
    HLV_PROPERTY_STRING(hotspotProxy, setHotspotProxy, "hotspotproxy", "")
    HLV_PROPERTY_BOOL(handCursor, setHandCursor, "handcursor", false)
    HLV_PROPERTY_BOOL(unloadOnHide, setUnloadOnHide, "unloadonhide", true)
    HLV_PROPERTY_BOOL(mask, setMask, "mask", false)
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
    HLV_PROPERTY_BOOL(externalEnlarge, setExternalEnlarge, "externalenlarge", false)
    HLV_PROPERTY_BOOL(externalClip, setExternalClip, "externalclip", false)
    HLV_PROPERTY_BOOL(externalScrollbars, setExternalScrollbars, "externalscrollbars", false)
    HLV_PROPERTY_INT(externalAlignment, setExternalAlignment, "externalalignment", 0)
    HLV_PROPERTY_STRING(normalCloneId, setNormalCloneId, "normalcloneid", "")
    HLV_PROPERTY_STRING(activeCloneId, setActiveCloneId, "activecloneid", "")
    HLV_PROPERTY_STRING(mapMarkerCloneId, setMapMarkerCloneId, "mapmarkercloneid", "")
    HLV_PROPERTY_STRING(nodeId, setNodeId, "nodeid", "")
    HLV_PROPERTY_BOOL(notInHTML5, setNotInHTML5, "notinhtml5", false)
    HLV_PROPERTY_STRING(cssClasses, setCssClasses, "cssclasses", "")
    HLV_PROPERTY_STRING(cssStyles, setCssStyles, "cssstyles", "")
    HLV_PROPERTY_STRING(cssStylesInner, setCssStylesInner, "cssstylesinner", "")
    HLV_PROPERTY_INT(keyCode, setKeyCode, "keycode", -1)
    HLV_PROPERTY_BOOL(noTranslation, setNoTranslation, "notranslation", false)
    HLV_PROPERTY_INT(tabIndex, setTabIndex, "tabindex", -1)
    HLV_PROPERTY_STRING(ariaLabel, setAriaLabel, "arialabel", "")
    HLV_PROPERTY_STRING(ariaDescription, setAriaDescription, "ariadescription", "")
    HLV_PROPERTY_STRING(ariaDetails, setAriaDetails, "ariadetails", "")
    HLV_PROPERTY_STRING(ariaRole, setAriaRole, "ariarole", "")
    HLV_PROPERTY_BOOL(ariaHidden, setAriaHidden, "ariahidden", false)
    HLV_PROPERTY_STRING(notes, setNotes, "notes", "")
    HLV_PROPERTY_INT(timeout, setTimeout, "timeout", 5000)
    HLV_PROPERTY_STRING(fileOrUrl, setFileOrUrl, "fileorurl", "")
    HLV_PROPERTY_STRING(videoId, setVideoId, "videoid", "")
    HLV_PROPERTY_STRING(posterFile, setPosterFile, "posterfile", "")
    HLV_PROPERTY_BOOL(autoplay, setAutoplay, "autoplay", true)
    HLV_PROPERTY_BOOL(videoControls, setVideoControls, "videoControls", false)
    HLV_PROPERTY_BOOL(loop, setLoop, "loop", false)
    HLV_PROPERTY_BOOL(muted, setMuted, "muted", false)
    HLV_PROPERTY_COLOR(downloadProgressColor, setDownloadProgressColor, "downloadprogresscolor", QColor(0, 0, 0))
    HLV_PROPERTY_COLOR(playbackProgressColor, setPlaybackProgressColor, "playbackprogresscolor", QColor(15, 15, 15))
    HLV_PROPERTY_BOOL(playheadEnabled, setPlayheadEnabled, "playheadenabled", true)
    HLV_PROPERTY_COLOR(playheadColor, setPlayheadColor, "playheadcolor", QColor(0, 0, 0))
    HLV_PROPERTY_INT(playheadSize, setPlayheadSize, "playheadsize", 0)
    HLV_PROPERTY_STRING(mediaElement, setMediaElement, "mediaelement", "")
    HLV_PROPERTY_STRING(pdfFile, setPdfFile, "pdffile", "")
    HLV_PROPERTY_BOOL(pdfToolbar, setPdfToolbar, "pdftoolbar", true)
    HLV_PROPERTY_BOOL(pdfSidebar, setPdfSidebar, "pdfsidebar", true)
    HLV_PROPERTY_BOOL(pdfTextSearch, setPdfTextSearch, "pdftextsearch", true)
    HLV_PROPERTY_BOOL(pdfAllowFullscreen, setPdfAllowFullscreen, "pdfallowfullscreen", true)
    HLV_PROPERTY_BOOL(pdfAllowPrinting, setPdfAllowPrinting, "pdfallowprinting", true)
    HLV_PROPERTY_BOOL(pdfTools, setPdfTools, "pdftools", true)
    HLV_PROPERTY_BOOL(pdfEnableLinks, setPdfEnableLinks, "pdfenablelinks", true)
    HLV_PROPERTY_INT(pdfStartPage, setPdfStartPage, "pdfstartpage", 1)
    HLV_PROPERTY_STRING(lottieFile, setLottieFile, "lottiefile", "")
    HLV_PROPERTY_STRING(lottieSourceFile, setLottieSourceFile, "lottiesourcefile", "")
    HLV_PROPERTY_BOOL(lottieAutoPlay, setLottieAutoPlay, "lottieautoplay", true)
    HLV_PROPERTY_INT(lottieLoop, setLottieLoop, "lottieloop", 1)
    HLV_PROPERTY_COLOR(lottieBackground, setLottieBackground, "lottiebackground", QColor(0, 0, 0, 0))
    HLV_PROPERTY_BOOL(lottieBackwards, setLottieBackwards, "lottiebackwards", false)
    HLV_PROPERTY_DOUBLE(lottieSpeed, setLottieSpeed, "lottiespeed", 1)
    HLV_PROPERTY_INT(lottieAlignment, setLottieAlignment, "lottiealignment", 0)
    HLV_PROPERTY_STRING(code, setCode, "code", "")
    HLV_PROPERTY_STRING(codeFile, setCodeFile, "codefile", "")
    HLV_PROPERTY_BOOL(codeFromFile, setCodeFromFile, "codefromfile", false)
    HLV_PROPERTY_MAP(codeProps, setCodeProps, "codeprops")
    HLV_PROPERTY_MAP(codePropsTypes, setCodePropsTypes, "codepropstypes")
    HLV_PROPERTY_MAP(codePropsDefaults, setCodePropsDefaults, "codepropsdefaults")
    HLV_PROPERTY_BOOL(guiHide, setGuiHide, "guihide", false)
    HLV_PROPERTY_BOOL(guiTreeClose, setGuiTreeClose, "guitreeclose", false)
    HLV_PROPERTY_BOOL(guiLock, setGuiLock, "guilock", false)
    HLV_PROPERTY_COLOR(highlightColor, setHighlightColor, "highlightcolor", QColor())
public:
    // Wraps the node and fills the lists before returning, so a new view is complete without a
    // further call. The cost grows with the whole subtree, not just with this node. A node without
    // child elements leaves all six lists empty. The virtual buildChildren() called from the
    // constructor resolves to this class's version, so an override in a derived class would not
    // run at that point.
    explicit HlvConfigSkinElement(QDomNode node);
    // Frees the child views through clearChildren(), and with them every view further down.
    // Pointers taken from the lists, at any depth, are invalid afterwards. The DOM nodes remain in
    // the document, so another view can be built on them later.
    ~HlvConfigSkinElement() override;

    // The thumbnail type of "nodeimagethumbnailtype": the type of the first
    // table row with that keyword; 1 for a missing or empty text, 0 for an
    // unknown one.
    int nodeImageThumbnailType() const;

    // The views keep the document order of their own tag. Order between different tags is not
    // kept: children action, element, action give two entries in actions() and one here, with
    // nothing to show that the element stood between them. The reference is to the member itself,
    // so it lives no longer than this view, and adding a child while iterating over it may
    // invalidate the iterators.
    const QList<HlvConfigSkinElement *> &elements() const { return m_elements; }
    // The const covers the list, not the views in it: a caller can change an action's values
    // through the pointer, but must not delete it, because this view will do so.
    const QList<HlvConfigSkinElementAction *> &actions() const { return m_actions; }
    // Holds only direct children of this element; modifiers of nested elements are found through
    // their own views in elements().
    const QList<HlvConfigSkinElementModifier *> &modifiers() const { return m_modifiers; }
    // Each entry has already loaded its expressions, and those their conditions, so the chain can
    // be followed down without touching the DOM.
    const QList<HlvConfigSkinElementLogic *> &logicBlocks() const { return m_logicBlocks; }
    // Callers that use the entries must include the external file header themselves, since this
    // header only declares the class.
    const QList<HlvConfigSkinExternalFile *> &externalFiles() const { return m_externalFiles; }
    // As with external files, the entries are of a type only declared here, so using one takes its
    // own header.
    const QList<HlvConfigSkinLocalFile *> &localFiles() const { return m_localFiles; }

    // Creates an empty "element" node at the end of this node's children, wraps it and lists the
    // view, so the list order still matches the document order. The result is never null and stays
    // owned by this view; the caller fills in its values but must not delete it. This view's node
    // has to belong to a document, because the new node is created by the owner document. Each
    // call adds another child, even if an empty one is already there.
    HlvConfigSkinElement *addElement();
    // The new action starts without stored values, so its getters give their defaults until
    // something is set, for example -1 for actionTransitionTime.
    HlvConfigSkinElementAction *addAction();
    // An untouched modifier reads as offset 0 and factor 1, the defaults of its properties.
    HlvConfigSkinElementModifier *addModifier();
    // The node is tagged "logicblock", which is the word buildChildren() looks for; the two must
    // stay the same or added blocks would be missing when the document is next read.
    HlvConfigSkinElementLogic *addLogicBlock();
    // The url of the new record reads as its default until it is set through the returned view.
    HlvConfigSkinExternalFile *addExternalFile();
    // Follows the same path as the other add methods, with the tag "localfile" and its own list.
    HlvConfigSkinLocalFile *addLocalFile();

    // Deletes the listed views and empties the lists; the XML is left as it is. It may be called
    // repeatedly, since an emptied list has nothing left to delete. Pointers obtained earlier from
    // the lists or the add methods dangle after the call. To refresh the views after the DOM below
    // this node has changed, call this first and then buildChildren().
    void clearChildren() override;
    // Appends a view for each matching child and does not empty the lists first. Calling it on a
    // filled view would list every child twice, with two views on one node: two actions would
    // become four entries. The constructor has already called it once, so a later call needs
    // clearChildren() before it. Children with other tags get no view but are still passed to the
    // index.
    void buildChildren() override;

private:
    // These lists are the sole owners of their views: the views get no QObject parent, so nothing
    // else deletes them. A pointer must therefore stand in one list only, and one taken out has to
    // be deleted by whoever removes it.
    QList<HlvConfigSkinElement *> m_elements;
    QList<HlvConfigSkinElementAction *> m_actions;
    QList<HlvConfigSkinElementModifier *> m_modifiers;
    // A new kind of child needs a list here, a branch in buildChildren() and a line in
    // clearChildren(); without the last, its views would leak.
    QList<HlvConfigSkinElementLogic *> m_logicBlocks;
    QList<HlvConfigSkinExternalFile *> m_externalFiles;
    // Filled and cleared like the others; clearing order does not matter, as each list owns
    // separate views.
    QList<HlvConfigSkinLocalFile *> m_localFiles;
};
