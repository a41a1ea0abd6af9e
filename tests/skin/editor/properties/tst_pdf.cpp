// The "PDF Document" section driven as a user does: the file, the toolbar
// options, the start page and unloading.
#include "paneltestsupport.h"
#include "skinpropertiespdf.h"

#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"

#include <QPushButton>

using namespace PanelTest;

namespace {

// Gives the element behind an id for direct checks of the model. The cast is unchecked, so the id
// has to be that of a PDF element such as "p1" or "p2".
SkinElementPdf *pdf(const Fixture &f, const char *id)
{
    return static_cast<SkinElementPdf *>(f.element(id).data());
}

} // namespace

// Checks the section in both directions: what it shows for one or two selected elements, and what
// a click or typed number writes to the model. The skin with "p1" and "p2" is written once and
// only read afterwards; the one test that saves works on its own copy.
class TestPdf : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("pdf.fhsk"); }

    // Selects the elements, opens the section and returns the panel, so that the widgets can be
    // clicked. display() selects by clicks instead, to see the section appear by itself.
    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionPdf, ids);
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // "p1" is new; "p2" has no toolbar and starts on page 4.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementPdf>(doc->root, SkinKind::Pdf, QStringLiteral("p1"), 20, 300, 100, 60)
                ->borderWidth = 0;
            auto p2 = SkinDocTest::add<SkinElementPdf>(doc->root, SkinKind::Pdf, QStringLiteral("p2"), 150, 300, 100,
                                                       60);
            p2->borderWidth = 0;
            p2->pdfToolbar = false;
            p2->pdfStartPage = 4;
        });
    }

    void display_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<bool>("optionsEnabled");
        QTest::addColumn<QString>("page");
        QTest::newRow("new document") << QStringList{"p1"} << int(Qt::Checked) << true << "1";
        QTest::newRow("no toolbar") << QStringList{"p2"} << int(Qt::Unchecked) << false << "4";
        // "p1" has the toolbar and "p2" has not, so the box is partly checked. One toolbar is
        // enough to keep the options enabled. Pages 1 and 4 differ, so there is no single number
        // to show.
        QTest::newRow("both") << QStringList{"p1", "p2"} << int(Qt::PartiallyChecked) << true << "";
    }
    void display()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, toolbar);
        QFETCH(bool, optionsEnabled);
        QFETCH(QString, page);
        Fixture f(skinFile());
        // The first click selects, each later one adds to the selection.
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        SkinProperties *p = f.panel;
        QVERIFY(f.shown(SkinProperties::SectionPdf));
        QCOMPARE(int(p->section<SkinPropertiesPdf>()->pdfToolbar->checkState()), toolbar);
        for (QCheckBox *box : {p->section<SkinPropertiesPdf>()->pdfSidebar, p->section<SkinPropertiesPdf>()->pdfTextSearch, p->section<SkinPropertiesPdf>()->pdfFullscreen, p->section<SkinPropertiesPdf>()->pdfPrinting, p->section<SkinPropertiesPdf>()->pdfTools}) {
            QCOMPARE(box->isEnabled(), optionsEnabled);
            // The options stay checked even where they are disabled: without a toolbar they are
            // out of use, not switched off.
            QCOMPARE(box->checkState(), Qt::Checked);
        }
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfLinks->checkState(), Qt::Checked);
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfUnload->checkState(), Qt::Checked);
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfStartPage->text(), page);
        // Filling the widgets must not count as an edit, or merely selecting an element would add
        // an undo step.
        QCOMPARE(f.stack()->count(), 0);
    }

    // Switching the toolbar off disables the option boxes but leaves their values in the model, so
    // one undo brings everything back.
    void toolbarOffKeepsTheOptions()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"p1"});
        FhTest::saveScreenshot(p, "panel-pdf");
        // Clicks close to the left edge, where the check mark is. By default the click goes to the
        // middle of the widget, which can lie beyond the label and have no effect.
        QTest::mouseClick(p->section<SkinPropertiesPdf>()->pdfToolbar, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesPdf>()->pdfToolbar->height() / 2));
        QVERIFY(!pdf(f, "p1")->pdfToolbar);
        QVERIFY(pdf(f, "p1")->pdfSidebar);
        QVERIFY(!p->section<SkinPropertiesPdf>()->pdfSidebar->isEnabled());
        QVERIFY(!p->section<SkinPropertiesPdf>()->pdfTools->isEnabled());
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"p1\""));
        f.stack()->undo();
        QVERIFY(pdf(f, "p1")->pdfToolbar);
        QVERIFY(p->section<SkinPropertiesPdf>()->pdfSidebar->isEnabled());
    }

    // The limits are 1 and 999. For "1000" the test only asks that the model stays within the
    // range, whichever number results; "12" has to arrive exactly.
    void startPageRange()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"p1"});
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfStartPage->minimum(), 1);
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfStartPage->maximum(), 999);
        typeInto(p->section<SkinPropertiesPdf>()->pdfStartPage, "1000");
        QVERIFY(pdf(f, "p1")->pdfStartPage <= 999);
        typeInto(p->section<SkinPropertiesPdf>()->pdfStartPage, "12");
        QCOMPARE(pdf(f, "p1")->pdfStartPage, 12);
    }

    // A path to a file that does not exist is still stored, with a warning beside it. Saving and
    // loading again shows that path, warning and unload option do not depend on the first window.
    void missingFileIsStoredAndWarned()
    {
        const QString copy = dir.filePath("file.fhsk");
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        const QString missing = dir.filePath("missing.pdf");
        {
            Fixture f(copy);
            SkinProperties *p = open(f, {"p1"});
            QVERIFY(!p->section<SkinPropertiesPdf>()->pdfFileWarning->isVisibleTo(p));
            // The prepared answer to the file dialog that the open button brings up.
            chooser.answers = QStringList{missing};
            QTest::mouseClick(p->section<SkinPropertiesPdf>()->pdfFile->openButton, Qt::LeftButton);
            QCOMPARE(chooser.requests.last().caption, QStringLiteral("PDF File"));
            QCOMPARE(pdf(f, "p1")->pdfFile, missing);
            QCOMPARE(f.stack()->count(), 1);
            QVERIFY(p->section<SkinPropertiesPdf>()->pdfFileWarning->isVisibleTo(p));
            QTest::mouseClick(p->section<SkinPropertiesPdf>()->pdfUnload, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesPdf>()->pdfUnload->height() / 2));
            QVERIFY(!pdf(f, "p1")->unloadOnHide);
            // Saved while the window is still open, because the second window sees only what is in
            // the file.
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        SkinProperties *p = open(g, {"p1"});
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfFile->filePath, missing);
        // The warning has to appear from loading alone, as nobody chose a file in this window.
        QVERIFY(p->section<SkinPropertiesPdf>()->pdfFileWarning->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesPdf>()->pdfUnload->checkState(), Qt::Unchecked);
    }
};

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
