// Replays the fuzz corpus of the movie reader (seed movies and inputs that
// once crashed or hung it): every input must come back, whatever the reader
// makes of it.

#include "../support/corpustestsupport.h"
#include "fuzz/fuzzquicktime.h"

#include "fhenumtables.h"

#include <QDir>
#include <QtTest>

class TestQuickTimeCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnumTables(); }
    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/remap/quicktime-corpus")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzQuickTime::run(CorpusTest::read(path));
    }
};

QTEST_MAIN(TestQuickTimeCorpus)
#include "tst_quicktimecorpus.moc"
