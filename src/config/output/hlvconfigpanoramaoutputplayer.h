#pragma once
// Base of the output items that carry a player, with the entries of the
// player's custom menu. A player view owns its transition and menu-link views;
// removed links go to the caller.

#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaoutputmenulink.h"

class HlvConfigPanoramaOutputTransition;

class HlvConfigPanoramaOutputPlayer : public HlvConfigPanoramaOutputItem
{
    Q_OBJECT
    HLV_PROPERTY_INT(tileSize, setTileSize, "tilesize", 0)
    HLV_PROPERTY_INT(subtiles, setSubtiles, "subtiles", 1)
    HLV_PROPERTY_INT(windowWidth, setWindowWidth, "windowwidth", 640)
    HLV_PROPERTY_INT(windowHeight, setWindowHeight, "windowheight", 480)
    HLV_PROPERTY_BOOL(exportHotspots, setExportHotspots, "exporthotspots", true)
    // 0 none, 1 grayscale, 2 color (also empty or missing), 3 sepia, 4 blur.
    HLV_PROPERTY_CUSTOM_INT(preview, setPreview)
    HLV_PROPERTY_INT(previewResolution, setPreviewResolution, "previewresolution", 4)
    HLV_PROPERTY_INT(previewQuality, setPreviewQuality, "previewquality", 25)
    HLV_PROPERTY_COLOR(previewTrackColor, setPreviewTrackColor, "previewcolor", QColor(128, 128, 128, 255))
    HLV_PROPERTY_STRING(skinFile, setSkinFile, "skinfile", "")
    HLV_PROPERTY_STRING(vrSkinFile, setVrSkinFile, "vrskinfile", "")
    HLV_PROPERTY_MAP(skinConfiguration, setSkinConfiguration, "skinconfiguration")
    HLV_PROPERTY_MAP(skinTablesConfiguration, setSkinTablesConfiguration, "skintablesconfiguration")
    HLV_PROPERTY_MAP(skinColorsConfiguration, setSkinColorsConfiguration, "skincolorsconfiguration")
    HLV_PROPERTY_MAP(vrSkinConfiguration, setVrSkinConfiguration, "vrskinconfiguration")
    HLV_PROPERTY_MAP(vrSkinTablesConfiguration, setVrSkinTablesConfiguration, "vrskintablesconfiguration")
    HLV_PROPERTY_MAP(vrSkinColorsConfiguration, setVrSkinColorsConfiguration, "vrskincolorsconfiguration")
    HLV_PROPERTY_STRING(cubeFileName, setCubeFileName, "cubefilename", "images/$n_o.jpg")
    HLV_PROPERTY_STRING(cubeFaceNaming, setCubeFaceNaming, "cubefacenaming", "_5")
    HLV_PROPERTY_STRING(skinImagePath, setSkinImagePath, "skinimagepath", "images")
    HLV_PROPERTY_BOOL(skinSvgToPng, setSkinSvgToPng, "skinSvgToPng", false)
    HLV_PROPERTY_BOOL(skinExportXml, setSkinExportXml, "skinExportXml", false)
    HLV_PROPERTY_INT(skinMaxInlineSize, setSkinMaxInlineSize, "skinMaxInlineSize", 10000)
    // Older projects; the project reader carries it over into the project settings.
    HLV_PROPERTY_ENUM(fovModeOld, setFovModeOld, "fovmode", FovMode, "", FovModeVertical)
    HLV_PROPERTY_BOOL(hideAboutBox, setHideAboutBox, "hideaboutbox", false)
    HLV_PROPERTY_BOOL(fullscreenContext, setFullscreenContext, "fullscreencontext", true)
    HLV_PROPERTY_BOOL(vrContext, setVrContext, "vrcontext", true)
    HLV_PROPERTY_BOOL(projectionsContext, setProjectionsContext, "projectionscontext", false)
    // The older single menu link; moved into the menu-link list when the view is built.
    HLV_PROPERTY_STRING(customMenuText, setCustomMenuText, "custommenutext", "")
    HLV_PROPERTY_STRING(customMenuLink, setCustomMenuLink, "custommenulink", "")
    HLV_PROPERTY_BOOL(scaleToFit, setScaleToFit, "scaletofit", true)
    HLV_PROPERTY_STRING(hotspotImagePath, setHotspotImagePath, "hotspotimagepath", "images")
    HLV_PROPERTY_BOOL(no3dDistortion, setNo3dDistortion, "nodistortion", false)
public:
    enum Preview { PreviewNone = 0, PreviewGrayscale = 1, PreviewColor = 2, PreviewSepia = 3, PreviewBlur = 4 };

    explicit HlvConfigPanoramaOutputPlayer(QDomNode node);
    ~HlvConfigPanoramaOutputPlayer() override;

    HlvConfigPanoramaOutputTransition *transition() const { return m_transition; }

    QList<HlvConfigPanoramaOutputMenuLink *> &menuLinks() { return m_menuLinks; }
    const QList<HlvConfigPanoramaOutputMenuLink *> &menuLinks() const { return m_menuLinks; }
    HlvConfigPanoramaOutputMenuLink *addMenuLink();
    // Inserts a link at index (at the end when index is not below the count).
    HlvConfigPanoramaOutputMenuLink *addMenuLinkWithText(int index, const QString &text, const QString &url);
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeMenuLink(HlvConfigPanoramaOutputMenuLink *link);

private:
    HlvConfigPanoramaOutputTransition *m_transition = nullptr;
    QList<HlvConfigPanoramaOutputMenuLink *> m_menuLinks;
};
