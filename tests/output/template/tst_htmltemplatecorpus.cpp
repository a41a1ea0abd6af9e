#include "../../support/corpustestsupport.h"
#include "../fuzz/fuzzhtmltemplate.h"

#include <QtTest>

// Replays the HTML template reader's fuzz corpus (seed templates and inputs
// that once failed it): every template is read and both its scripts run;
// a template of plain text comes back as its page.
class tst_HtmlTemplateCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FuzzHtmlTemplate::setUp(); }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/output/fuzz-template")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzHtmlTemplate::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_HtmlTemplateCorpus)
#include "tst_htmltemplatecorpus.moc"
