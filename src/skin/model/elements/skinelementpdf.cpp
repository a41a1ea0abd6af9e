#include "skinelementpdf.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementPdf::SkinElementPdf(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
}

SkinElementPdf::~SkinElementPdf() = default;

int SkinElementPdf::kind() const
{
    return SkinKind::Pdf;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementPdf::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Pdf);
    node->setPdfFile(pdfFile);
    node->setPdfToolbar(pdfToolbar);
    node->setPdfSidebar(pdfSidebar);
    node->setPdfTextSearch(pdfTextSearch);
    node->setPdfAllowFullscreen(pdfAllowFullscreen);
    node->setPdfAllowPrinting(pdfAllowPrinting);
    node->setPdfTools(pdfTools);
    node->setPdfEnableLinks(pdfEnableLinks);
    node->setPdfStartPage(pdfStartPage);
    node->setUnloadOnHide(unloadOnHide);
}

void SkinElementPdf::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    pdfFile = node->pdfFile();
    pdfToolbar = node->pdfToolbar();
    pdfSidebar = node->pdfSidebar();
    pdfTextSearch = node->pdfTextSearch();
    pdfAllowFullscreen = node->pdfAllowFullscreen();
    pdfAllowPrinting = node->pdfAllowPrinting();
    pdfTools = node->pdfTools();
    pdfEnableLinks = node->pdfEnableLinks();
    pdfStartPage = node->pdfStartPage();
    unloadOnHide = node->unloadOnHide();
}
