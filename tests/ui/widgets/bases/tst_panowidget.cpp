// The panels' base holds the controller and its project weakly: a panel that
// outlives its controller sees null, never a dangling project.

#include "fhpanoprojectcontroller.h"
#include "fhpanowidget.h"

#include <QTest>
#include <QWidget>

class TestPanoWidget : public QObject
{
    Q_OBJECT
private slots:
    void losesProjectWithController();
};

void TestPanoWidget::losesProjectWithController()
{
    QSharedPointer<FhPanoProjectController> controller(new FhPanoProjectController);
    QWidget window;
    FhPanoWidget panel(controller, &window);
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.project(), controller->project());
    controller.reset();
    QVERIFY(!panel.controller());
    QVERIFY(!panel.project());
}

QTEST_MAIN(TestPanoWidget)
#include "tst_panowidget.moc"
