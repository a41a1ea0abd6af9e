#pragma once
// PDF documents: an inline frame that runs the PDF.js web viewer of the
// output on the element's document, with the element's display options in
// the viewer's query string; `fhInitPdf` loads another document or unloads
// it, `fhSetCurrentPage` turns to a page. The live preview gets no frame.

#include "jsskinelementrectangle.h"

class SkinElementPdf;

class JsSkinElementPdf : public JsSkinElementRectangle
{
public:
    JsSkinElementPdf(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview);
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;

    // The viewer page below the skin's base path.
    static QString viewerPath();

    bool isPreview = false;
    // The document the element loads first, as the body of a script string
    // ("media/" and the file name); filled by the creation code.
    mutable QString documentText;

private:
    const SkinElementPdf *pdf() const;
};
