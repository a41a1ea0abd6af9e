// "Set Value" gives a target new content by its kind (an image or
// alternative text, cloner items, a map filter, a time-out, a media source,
// the media a seek bar follows, a PDF file or page, a text); the map actions
// change, zoom, fit and centre a map element.

#include "jsactionsetvalue.h"

#include "javascriptskinbase.h"

#include "fhskinimage.h"
#include "fhtext.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmodifier.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"

#include <atomic>

// Page requests of PDF elements are named by a counter shared by every
// generation in the process (the preview worker included), so that names
// stay unique within a page.
namespace {
int nextPdfPageRequest()
{
    static std::atomic<int> counter{0};
    return ++counter;
}
} // namespace

void JsActionSetValue::setValueActionCode(const JsActionContext &c, QStringList &body)
{
    const QString &r = c.targetReference;
    const QString &value = c.valueExpression;
    const SkinElement *t = c.target.data();
    if (dynamic_cast<const SkinElementExternal *>(t)) {
        if (unquotedInteger(c.value2Expression) != 0)
            body << QStringLiteral("%1.fhAltText = %2;").arg(r, value) << QStringLiteral("%1.fhUpdateText();").arg(r);
        else if (isAbsoluteUrlExpression(value))
            body << QStringLiteral("%1.fhSetImage(%2);").arg(r, value);
        else
            body << QStringLiteral("%1.fhSetImage(basePath + %2);").arg(r, value);
    } else if (dynamic_cast<const SkinElementCloner *>(t)) {
        body << QStringLiteral("%1.fhText=%2;").arg(r, value);
        if (value == QLatin1String("\"\""))
            body << QStringLiteral("%1.fhUpdate([]);").arg(r);
        else
            body << QStringLiteral("if (%1.fhText=='') {").arg(r) << QStringLiteral("\t%1.fhUpdate([]);").arg(r) << QStringLiteral("} else {")
                 << QStringLiteral("\t%1.fhUpdate(%1.fhText.split(','));").arg(r) << QStringLiteral("}");
        body << QStringLiteral("skin.updateSize(skin.divSkin);");
    } else if (dynamic_cast<const SkinElementMap *>(t)) {
        body << QStringLiteral("%1.fhFilter = %2;").arg(r, value) << QStringLiteral("%1.fhInitMapMarkers(false);").arg(r);
    } else if (dynamic_cast<const SkinElementTimer *>(t)) {
        body << QStringLiteral("%1.fhTimeout=Number(%2) * 1000.0;").arg(r, value) << QStringLiteral("%1.fhTimestamp=skin.fhCurrentTime;").arg(r);
    } else if (dynamic_cast<const SkinElementVideo *>(t)) {
        body << QStringLiteral("%1.fhInitMedia(%2);").arg(r, value);
    } else if (dynamic_cast<const SkinElementSeekbar *>(t)) {
        body << QStringLiteral("%1.fhMediaId = %2;").arg(r, value) << QStringLiteral("%1.fhConnectToMediaEl();").arg(r)
             << QStringLiteral("%1.updatePlayback();").arg(r);
    } else if (dynamic_cast<const SkinElementPdf *>(t)) {
        if (unquotedInteger(c.value2Expression) == 1) {
            // The page is set once the viewer in the frame has the document laid out.
            const QString n = QString::number(nextPdfPageRequest());
            body << QStringLiteral("let pdfInterval_%1 = setInterval(() => {").arg(n)
                 << QStringLiteral("\tif (%1__pdf.contentWindow.PDFViewerApplication && %1__pdf.contentWindow.PDFViewerApplication.initialized && "
                                   "%1__pdf.contentWindow.PDFViewerApplication.downloadComplete && "
                                   "%1__pdf.contentWindow.PDFViewerApplication.pdfViewer._pageViewsReady) {")
                        .arg(r)
                 << QStringLiteral("\t\t%1.fhSetCurrentPage(Number(%2));").arg(r, value)
                 << QStringLiteral("\t\tclearInterval(pdfInterval_%1);").arg(n) << QStringLiteral("\t}") << QStringLiteral("}, 50);");
        } else {
            body << QStringLiteral("%1.fhInitPdf(%2);").arg(r, value);
        }
    } else if (dynamic_cast<const SkinElementText *>(t)) {
        body << indentLines(m_scope.updateTextCode(r, c.valueRecord), 1) << QStringLiteral("%1.fhUpdateText();").arg(r)
             << QStringLiteral("%1.fhTextDiv.scrollTop = 0;").arg(r);
    }
}

void JsActionSetValue::mapActionCode(const JsActionContext &c, QStringList &body)
{
    const QString &r = c.targetReference;
    const QString &raw = c.action->actionValue;
    switch (c.action->actionType) {
    case 68: // changemap
        body << QStringLiteral("%1.fhChangeMap(%2);").arg(r, c.valueExpression);
        break;
    case 69: // mapzoomin
        body << QStringLiteral("if (%1.fhMap) %1.fhMap.setZoom(%1.fhMap.getZoom() + 1);").arg(r);
        break;
    case 70: // mapzoomout
        body << QStringLiteral("if (%1.fhMap) %1.fhMap.setZoom(%1.fhMap.getZoom() - 1);").arg(r);
        break;
    case 71: // mapzoombounds
        body << QStringLiteral("if (%1.fhFitBounds) %1.fhFitBounds(true);").arg(r);
        break;
    case 72: { // centernode: a node id, also written in braces
        const QString node = raw.startsWith(QLatin1Char('{')) ? raw.mid(1, raw.size() - 2) : raw;
        // The id is the user's text: escaped, so a quote cannot end the literal.
        body << QStringLiteral("%1.fhCenterNode('%2');").arg(r, escapeJavaScript(node));
        break;
    }
    case 86: { // mapsetzoom
        bool ok = false;
        const int zoom = raw.toInt(&ok, 10);
        body << QStringLiteral("if (%1.fhMap) %1.fhMap.setZoom(%2);").arg(r, QString::number(ok ? zoom : 0));
        break;
    }
    default:
        break;
    }
}
