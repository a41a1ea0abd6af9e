/*
 * Edits the file, viewer options, start page and unloading of PDF elements. Each control sends its
 * change as a SkinElementPdf carrier with one field set and the matching property id. fill()
 * compares the selected PDF elements with the first and shows either the shared value or a mixed
 * state: no file, a partially checked box or a blank page number. The toolbar box additionally
 * governs whether the options beneath it can be used.
 */
#include "skinpropertiespdf.h"

#include "skinproperties.h"

#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "skinelementpdf.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The model's warning for a PDF file that does not exist.
constexpr int PdfFileMissing = 11;

} // namespace

SkinPropertiesPdf::SkinPropertiesPdf(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    // Spare width goes to the third column, which keeps the labels and the narrow editors in the
    // first two compact.
    grid->setColumnStretch(2, 10);
    pdfFile = new FhFileLabelEdit(QString(), c);
    pdfFile->dialogCaption = tr("PDF File");
    pdfFile->fileFilter = QStringLiteral("*.pdf");
    pdfFile->basePath = m_panel->lastPath();
    pdfFile->absolutePaths = true;
    pdfFile->openButton->setText(QString());
    pdfFile->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    pdfFileWarning = new FhWarningIcon(tr("This file does not exist!"), QString(), c);
    pdfFileWarning->hide();
    auto *fh = new QHBoxLayout;
    fh->addWidget(pdfFile, 1);
    // The button belongs to the file editor but is placed here by hand, between the path and the
    // warning.
    fh->addWidget(pdfFile->openButton);
    fh->addWidget(pdfFileWarning);
    grid->addWidget(m_panel->logicLabelCell(new QLabel(tr("File:"), c), 15), 0, 0);
    grid->addLayout(fh, 0, 1, 1, 3);

    auto box = [c] { return new QCheckBox(c); };
    pdfToolbar = box();
    pdfSidebar = box();
    pdfTextSearch = box();
    pdfFullscreen = box();
    pdfPrinting = box();
    pdfTools = box();
    pdfLinks = box();
    grid->addWidget(new QLabel(tr("Toolbar:"), c), 1, 0);
    grid->addWidget(new QLabel(tr("Enabled:"), c), 1, 1);
    grid->addWidget(pdfToolbar, 1, 2);
    const QList<QPair<QString, QCheckBox *>> options{{tr("Sidebar:"), pdfSidebar},
                                                      {tr("Text Search:"), pdfTextSearch},
                                                      {tr("Allow Fullscreen:"), pdfFullscreen},
                                                      {tr("Allow Printing:"), pdfPrinting},
                                                      {tr("Additional Tools:"), pdfTools}};
    // The five options take rows 2 to 6, and the rows from External Links on are fixed at 7 to 9.
    // Another option here means moving those down.
    int row = 2;
    pdfToolbarOptions.clear();
    for (const auto &[text, check] : options) {
        auto *label = new QLabel(text, c);
        grid->addWidget(label, row, 1);
        grid->addWidget(check, row, 2);
        // Labels are collected along with their boxes so that slotPdfToolbarChanged() greys out
        // whole rows.
        pdfToolbarOptions << label << check;
        ++row;
    }
    grid->addWidget(new QLabel(tr("External Links:"), c), 7, 0);
    grid->addWidget(new QLabel(tr("Enabled:"), c), 7, 1);
    grid->addWidget(pdfLinks, 7, 2);
    pdfStartPage = new QSpinBox(c);
    pdfStartPage->setRange(1, 999);
    grid->addWidget(new QLabel(tr("Start Page:"), c), 8, 0);
    grid->addWidget(pdfStartPage, 8, 1, Qt::AlignLeft);
    pdfUnload = new QCheckBox(tr("Unload PDF document on hide"), c);
    grid->addWidget(new QLabel(tr("Loading:"), c), 9, 0);
    grid->addWidget(pdfUnload, 9, 1, 1, 2);

    // Sends nothing unless editTarget() yields a PDF element. The shared pointer takes over the
    // carrier, whose field set here has to be the one id names.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementPdf &)> &set) {
        if (!editTarget(SkinKind::Pdf))
            return;
        auto *carrier = new SkinElementPdf(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    auto sendFile = [this, send] {
        const QString file = pdfFile->filePath;
        send(PdfFile, [file](SkinElementPdf &p) { p.pdfFile = file; });
    };
    // Besides sending the path, this brings the section's window, if there is one, back to the
    // front. A dropped file is just sent.
    connect(pdfFile, &FhFileLabelEdit::editingFinished, this, [this, sendFile] {
        sendFile();
        if (m_window) {
            m_window->raise();
            m_window->activateWindow();
        }
    });
    connect(pdfFile, &FhFileLabelEdit::fileDropped, this, sendFile);
    connect(pdfToolbar, &QCheckBox::stateChanged, this, &SkinPropertiesPdf::slotPdfToolbarChanged);
    // Pairs each box with its property id, so one loop can connect them all.
    const QList<QPair<QCheckBox *, PropertiesElements>> checks{
        {pdfToolbar, PdfToolbar},        {pdfSidebar, PdfSidebar},         {pdfTextSearch, PdfTextSearch},
        {pdfFullscreen, PdfAllowFullscreen}, {pdfPrinting, PdfAllowPrinting}, {pdfTools, PdfTools},
        {pdfLinks, PdfEnableLinks},      {pdfUnload, PdfUnloadOnHide}};
    for (const auto &[check, id] : checks) {
        // The init-captures copy the loop's structured bindings, which C++17 lambdas cannot
        // capture by plain name.
        connect(check, &QCheckBox::stateChanged, this, [send, check = check, id = id] {
            // isChecked() is also true for a partially checked box, so just the unchecked state
            // stores false.
            const bool on = check->isChecked();
            send(id, [on, id](SkinElementPdf &p) {
                switch (id) {
                case PdfToolbar: p.pdfToolbar = on; break;
                case PdfSidebar: p.pdfSidebar = on; break;
                case PdfTextSearch: p.pdfTextSearch = on; break;
                case PdfAllowFullscreen: p.pdfAllowFullscreen = on; break;
                case PdfAllowPrinting: p.pdfAllowPrinting = on; break;
                case PdfTools: p.pdfTools = on; break;
                case PdfEnableLinks: p.pdfEnableLinks = on; break;
                // Stands for PdfUnloadOnHide. An id added to the table above without its own case
                // would end up here and write unloadOnHide.
                default: p.unloadOnHide = on; break;
                }
            });
        });
    }
    connect(pdfStartPage, &QSpinBox::valueChanged, this, [send](int page) {
        send(PdfStartPage, [page](SkinElementPdf &p) { p.pdfStartPage = page; });
    });
}

// A partially checked toolbar box, meaning the selected elements differ, counts as on, so the
// options stay editable for such a selection.
void SkinPropertiesPdf::slotPdfToolbarChanged()
{
    const bool on = pdfToolbar->checkState() != Qt::Unchecked;
    for (QWidget *w : std::as_const(pdfToolbarOptions))
        w->setEnabled(on);
}

// Needs at least one element, and returns without touching the controls if the first is not a PDF
// element.
void SkinPropertiesPdf::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    auto *ref = dynamic_cast<const SkinElementPdf *>(elements.first().data());
    if (!ref)
        return;
    // Elements of other kinds do not count as a difference.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *p = dynamic_cast<const SkinElementPdf *>(e.data());
            if (p && !(get(*p) == get(*ref)))
                return false;
        }
        return true;
    };
    if (same([](const SkinElementPdf &p) { return p.pdfFile; })) {
        if (ref->pdfFile.isEmpty())
            pdfFile->clear();
        else
            pdfFile->setFile(ref->pdfFile);
        // The path comes from the first element but the warning from the active one; an element
        // without warnings yields an empty list, which hides the icon.
        const SkinElementSPtr active = model->activeElement();
        pdfFileWarning->setVisible(active && model->elementWarnings.value(active).contains(PdfFileMissing));
    } else {
        pdfFile->clear();
        pdfFileWarning->hide();
    }
    // With the toolbar on in one element and off in another the box is partially checked; if both
    // have it off, it is unchecked.
    auto check = [&](QCheckBox *box, auto get) {
        box->setCheckState(same(get) ? (get(*ref) ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    check(pdfToolbar, [](const SkinElementPdf &p) { return p.pdfToolbar; });
    check(pdfSidebar, [](const SkinElementPdf &p) { return p.pdfSidebar; });
    check(pdfTextSearch, [](const SkinElementPdf &p) { return p.pdfTextSearch; });
    check(pdfFullscreen, [](const SkinElementPdf &p) { return p.pdfAllowFullscreen; });
    check(pdfPrinting, [](const SkinElementPdf &p) { return p.pdfAllowPrinting; });
    check(pdfTools, [](const SkinElementPdf &p) { return p.pdfTools; });
    check(pdfLinks, [](const SkinElementPdf &p) { return p.pdfEnableLinks; });
    check(pdfUnload, [](const SkinElementPdf &p) { return p.unloadOnHide; });
    if (same([](const SkinElementPdf &p) { return p.pdfStartPage; })) {
        pdfStartPage->setValue(ref->pdfStartPage);
    } else {
        // Clearing blanks the text but keeps the number. Below the maximum of 999, stepping first
        // moves it off the old page, so entering that page again is noticed as a change.
        pdfStartPage->stepUp();
        pdfStartPage->clear();
    }
    // Called explicitly, after the toolbar box is set, because an unchanged check state emits no
    // signal that would update the options.
    slotPdfToolbarChanged();
}
