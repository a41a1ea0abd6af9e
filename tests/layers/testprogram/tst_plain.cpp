// A test class with nothing of its own before main, beside tst_early.cpp in
// one program: the program refuses to run it too, as the other source
// changed the process for every class.

#include <QtTest>

class TestPlain : public QObject
{
    Q_OBJECT

private slots:
    void runs() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestPlain)
#include "tst_plain.moc"
