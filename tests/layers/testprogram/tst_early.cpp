// The spellings of a source setting the process up before main that its
// one program refuses (testprogram.cpp): a variable set, one the process
// was started with removed, the locale set, each from a file-scope object's
// constructor, which the build's look at the source does not see.

#include <QtTest>

#include <clocale>
#include <cstdlib>

namespace {

struct EarlySetUp {
    EarlySetUp()
    {
        qputenv("HALVORA_GUARD_SET", "1");
        qunsetenv("HOME");
        std::setlocale(LC_ALL, "C.UTF-8");
    }
};
const EarlySetUp early;

} // namespace

class TestEarly : public QObject
{
    Q_OBJECT

private slots:
    void runs() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestEarly)
#include "tst_early.moc"
