// The skin editor window's place and size on a real X display (a virtual
// one when none is set): a window opens where the last one closed, and at
// 1200 x 800 when none was stored.

#include "skinwindowtestsupport.h"

#include <QSettings>

using namespace SkinWindowTest;

class TestSkinWindowGeometry : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;

private slots:
    void initTestCase() { pinEnvironment(); }

    void firstOpenDefaultSize()
    {
        settings.clear();
        Window w;
        w.show();
        QCOMPARE(w->size(), QSize(1200, 800));
    }

    void reopensWhereItClosed()
    {
        settings.clear();
        QRect closedAt;
        {
            Window first;
            first.show();
            first->setGeometry(60, 70, 1000, 720);
            QTRY_COMPARE(first->size(), QSize(1000, 720));
            closedAt = first->geometry();
            first->views().skinController->undoStack()->setClean();
            first->commands().closeWindowAct->trigger(); // stores the geometry on the way out
            QTRY_VERIFY(!first.w);
        }
        QVERIFY(QSettings().contains("skineditor/geometry"));
        Window second;
        second.show();
        QTRY_COMPARE(second->size(), closedAt.size());
        QTRY_COMPARE(second->geometry().topLeft(), closedAt.topLeft());
        FhTest::saveScreenshot(second.w.data(), "skin-window-geometry-restored");
    }
};

QTEST_MAIN(TestSkinWindowGeometry)
#include "tst_skinwindowgeometry.moc"
