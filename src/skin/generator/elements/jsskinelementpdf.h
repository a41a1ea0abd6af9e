#pragma once
// PDF documents.

#include "jsskinelementrectangle.h"

class JsSkinElementPdf : public JsSkinElementRectangle
{
public:
    JsSkinElementPdf(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview);
    JsCssMap positionCss() const override;
    bool isPreview = false;
    QString documentText; // filled and read by the PDF code
};
