#include "jsskinelementvideo.h"

JsSkinElementVideo::JsSkinElementVideo(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview)
    : JsSkinElementResizable(scope, element), isPreview(preview)
{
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
