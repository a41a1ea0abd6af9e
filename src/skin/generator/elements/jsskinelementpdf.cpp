#include "jsskinelementpdf.h"

JsSkinElementPdf::JsSkinElementPdf(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview)
    : JsSkinElementRectangle(scope, element), isPreview(preview)
{
}

JsCssMap JsSkinElementPdf::positionCss() const
{
    JsCssMap css = JsSkinElementRectangle::positionCss();
    if (isPreview) {
        css.insert(QStringLiteral("background-color"), QStringLiteral("white"));
        css.insert(QStringLiteral("background-image"), QStringLiteral("url(\"media/skin_pdf_bg.png\")"));
        css.insert(QStringLiteral("background-repeat"), QStringLiteral("repeat"));
    }
    return css;
}
