#include "../support/corpustestsupport.h"
#include "fuzz/fuzzprojectfile.h"

#include <QDir>
#include <QtTest>

// Replays the project reader's fuzz corpus (seed projects and inputs that once
// crashed or hung it): every input must come back, whatever the reader makes
// of it.
class tst_ProjectFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FuzzProjectFile::setUp(); }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/project/fuzz")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzProjectFile::run(CorpusTest::read(path));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectFileCorpus)
#include "tst_projectfilecorpus.moc"
