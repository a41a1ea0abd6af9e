/*
 * Writes the script lines that put a PDF document on the page through an inline frame, plus the
 * style that stands in for it in the preview. creationCode starts from the rectangle's lines,
 * appends the frame, defines the load and page functions on the element node and ends by calling
 * the load function with the element's own document. That call takes its text from documentText,
 * which creationCode fills on the way, so the member has its value only after creationCode has run
 * outside the preview.
 */
#include "jsskinelementpdf.h"

#include "fhtext.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"

#include <QFileInfo>

namespace {
// The words go straight into the viewer's query string, so they must stay the lower-case script
// spellings.
QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

JsSkinElementPdf::JsSkinElementPdf(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview)
    : JsSkinElementRectangle(scope, element), isPreview(preview)
{
}

const SkinElementPdf *JsSkinElementPdf::pdf() const
{
    // The cast is unchecked: the object must be constructed with an element that really is a
    // SkinElementPdf.
    return static_cast<const SkinElementPdf *>(element.data());
}

QString JsSkinElementPdf::viewerPath()
{
    // The path is relative; the generated script puts its own basePath in front when it sets the
    // frame's address.
    return QStringLiteral("./3rdparty/pdfjs/web/viewer.html");
}

JsCssMap JsSkinElementPdf::positionCss() const
{
    JsCssMap css = JsSkinElementRectangle::positionCss();
    // No frame is made in the preview, so a white box with a tiled picture marks the place
    // instead.
    if (isPreview) {
        css.insert(QStringLiteral("background-color"), QStringLiteral("white"));
        css.insert(QStringLiteral("background-image"), QStringLiteral("url(\"media/skin_pdf_bg.png\")"));
        css.insert(QStringLiteral("background-repeat"), QStringLiteral("repeat"));
    }
    return css;
}

QStringList JsSkinElementPdf::creationCode() const
{
    const SkinElementPdf *p = pdf();
    const QString id = elementId();
    const QString me = QStringLiteral("me._") + id;
    QStringList lines = JsSkinElementRectangle::creationCode();
    if (isPreview) {
        // An empty function keeps script that calls fhInitPdf working without a frame. The early
        // return also leaves documentText untouched.
        lines << QStringLiteral("%1.fhInitPdf = function() {};").arg(me);
        return lines;
    }
    // The file name is the user's text inside a script string: escaped.
    const QString fileName = QFileInfo(p->pdfFile).fileName();
    // An empty name must stay empty and not become the bare folder: the script tests the text for
    // truth, and an empty one takes the unload branch, which hides the frame.
    documentText = fileName.isEmpty() ? QString() : mediaFolder() + escapeJavaScript(fileName);

    // A named document is a region of the page: a name needs a role to be read.
    if (!p->ariaLabel.isEmpty() && p->ariaRole.isEmpty())
        lines << QStringLiteral("el.setAttribute('role', 'region');");
    // The variable els and the __pdf name point to the same node, so the lines below may use
    // either.
    lines << QStringLiteral("els=%1__pdf=document.createElement('iframe');").arg(me)
          << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kindKeyword())
          << QStringLiteral("els.setAttribute('style','position: absolute;width: 100%;height: 100%;border: 0;');")
          // The frame is named for assistive technology as the document it shows.
          << QStringLiteral("%1__pdf.setAttribute('title', player._('Document'));").arg(me) << QStringLiteral("el.appendChild(els);")
          << QStringLiteral("el.fhSubElement = els;");

    // The reference stays through an unload, so showing the element again
    // brings the same document back. The reference is encoded as one query
    // value: a "&" or "#" in a file name would otherwise cut it short.
    lines << QStringLiteral("%1.fhInitPdf = function(file) {").arg(me) << QStringLiteral("\tif (file) {")
          << QStringLiteral("\t\tif (%1.fhPdfSource == file && %1.fhPdfNotLoaded == false) return;").arg(me)
          << QStringLiteral("\t\t%1.fhPdfNotLoaded = false;").arg(me) << QStringLiteral("\t\t%1.fhPdfSource = file;").arg(me)
          << QStringLiteral("\t\tlet pdfUrl = (%1.fhPdfSource.indexOf(':') != -1 || %1.fhPdfSource.startsWith('/') || %1.fhPdfSource.startsWith('./')) ? "
                            "%1.fhPdfSource : window.location.pathname.slice(0, window.location.pathname.lastIndexOf('/')) + '/' + %1.fhPdfSource;")
                 .arg(me)
          << QStringLiteral("\t\t%1__pdf.setAttribute('src', basePath + '%2?file=' + encodeURIComponent(pdfUrl) + "
                            "'&toolbar=%3&sidebar=%4&textsearch=%5&fullscreen=%6&printing=%7&tools=%8&enablelinks=%9#page=%10');")
                 .arg(me, viewerPath(), boolText(p->pdfToolbar), boolText(p->pdfSidebar), boolText(p->pdfTextSearch),
                      boolText(p->pdfAllowFullscreen), boolText(p->pdfAllowPrinting), boolText(p->pdfTools), boolText(p->pdfEnableLinks))
                 .arg(p->pdfStartPage)
          << QStringLiteral("\t\t%1__pdf.style.display = 'block';").arg(me) << QStringLiteral("\t} else {")
          << QStringLiteral("\t\t%1__pdf.removeAttribute('src');").arg(me) << QStringLiteral("\t\t%1__pdf.style.display = 'none';").arg(me)
          << QStringLiteral("\t\t%1.fhPdfNotLoaded = true;").arg(me) << QStringLiteral("\t}") << QStringLiteral("}");

    // Page numbers start at 1, so zero, negative and non-numeric values are ignored. The page is
    // set on the viewer object inside the frame.
    lines << QStringLiteral("%1.fhSetCurrentPage = function(page) {").arg(me)
          << QStringLiteral("\tif (!isNaN(page) && page > 0) %1__pdf.contentWindow.PDFViewerApplication.page = page;").arg(me)
          << QStringLiteral("}");
    // This must follow the definition above. On a page at /tour/index.html, 'media/a.pdf' becomes
    // /tour/media/a.pdf, while text with a colon or a leading slash or './' is passed on as it is.
    lines << QStringLiteral("%1.fhInitPdf('%2');").arg(me, documentText);
    return lines;
}
