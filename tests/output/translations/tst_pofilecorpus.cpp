#include "../../support/corpustestsupport.h"
#include "../fuzz/fuzzpofile.h"

#include <QtTest>

// Replays the gettext reader's fuzz corpus (seed catalogues and inputs that
// once failed it): every catalogue is read, and its texts escape and
// unescape back to themselves.
class tst_PoFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/output/fuzz-po")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzPoFile::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_PoFileCorpus)
#include "tst_pofilecorpus.moc"
