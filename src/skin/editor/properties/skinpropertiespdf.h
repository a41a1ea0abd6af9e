#pragma once
// The "PDF Document" section: the document, the viewer's toolbar options,
// links, the start page and unloading.

#include "skinpropertiessection.h"

class FhFileLabelEdit;
class FhWarningIcon;
class QCheckBox;
class QSpinBox;

class SkinPropertiesPdf : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesPdf(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhFileLabelEdit *pdfFile = nullptr;
    FhWarningIcon *pdfFileWarning = nullptr;
    QCheckBox *pdfToolbar = nullptr, *pdfSidebar = nullptr, *pdfTextSearch = nullptr, *pdfFullscreen = nullptr,
              *pdfPrinting = nullptr, *pdfTools = nullptr, *pdfLinks = nullptr, *pdfUnload = nullptr;
    QSpinBox *pdfStartPage = nullptr;
    // The labels and boxes that only matter with the toolbar.
    QList<QWidget *> pdfToolbarOptions;

private:
    void slotPdfToolbarChanged();
};
