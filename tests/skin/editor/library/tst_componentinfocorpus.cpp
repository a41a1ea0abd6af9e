#include "../../../support/corpustestsupport.h"
#include "fuzz/fuzzcomponentinfo.h"

#include <QtTest>

// Replays the fuzz corpus of the component package's "info.xml" (seed files
// and inputs that once failed it): every package reads, and still reads
// once an item was written into it.
class tst_ComponentInfoCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz-componentinfo")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzComponentInfo::run(CorpusTest::read(path));
    }
};

QTEST_MAIN(tst_ComponentInfoCorpus)
#include "tst_componentinfocorpus.moc"
