/*
 * Adds a document and its viewer settings to a rectangle box; save and load run the rectangle's
 * versions first and then handle the same fields.
 */
#pragma once
// The PDF element kind: a box showing a PDF document.

#include "skinelementrectangle.h"
#include "skinelementresizable.h"

class HlvConfigSkinElement;
class SkinZipArchive;

class SkinElementPdf : public SkinElementRectangle
{
public:
    explicit SkinElementPdf(SkinSPtr skin);
    SkinElementPdf(const SkinElementPdf &other) = default;
    ~SkinElementPdf() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // These initial values hold for a new element only, as load replaces each of them from the
    // node.
    QString pdfFile;
    bool pdfToolbar = true;
    bool pdfSidebar = true;
    bool pdfTextSearch = true;
    bool pdfAllowFullscreen = true;
    bool pdfAllowPrinting = true;
    bool pdfTools = true;
    bool pdfEnableLinks = true;
    int pdfStartPage = 1;
    bool unloadOnHide = true;
};
