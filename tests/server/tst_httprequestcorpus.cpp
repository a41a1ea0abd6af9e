#include "../support/corpustestsupport.h"
#include "fuzz/fuzzhttprequest.h"

#include <QtTest>

// Replays the request parser's fuzz corpus (seed requests and inputs that once
// failed it): every request head, Host value and form body is parsed.
class tst_HttpRequestCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/server/fuzz-request")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzHttpRequest::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_HttpRequestCorpus)
#include "tst_httprequestcorpus.moc"
