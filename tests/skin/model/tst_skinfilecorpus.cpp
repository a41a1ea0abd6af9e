#include "../../support/corpustestsupport.h"
#include "fuzz/fuzzskinfile.h"

#include <QDir>
#include <QtTest>

// Replays the skin reader's fuzz corpus (seed skins and inputs that once
// crashed or hung it): every input must come back, whatever the reader makes
// of it.
class tst_SkinFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FuzzSkinFile::setUp(); }

    void replays_data() { CorpusTest::addRows(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz")); }
    void replays()
    {
        QFETCH(QString, path);
        FuzzSkinFile::run(CorpusTest::read(path));
    }
};

QTEST_MAIN(tst_SkinFileCorpus)
#include "tst_skinfilecorpus.moc"
