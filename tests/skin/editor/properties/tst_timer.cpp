// The "Timer" section driven as a user does: type, timeout and repeat.
#include "paneltestsupport.h"
#include "skinpropertiestimer.h"

#include "skinelementresizable.h"
#include "skinelementtimer.h"

using namespace PanelTest;

namespace {

// The cast is static, so nothing checks the class: the id has to name a timer element. The caller
// does not own the pointer and may use it only while the fixture lives.
SkinElementTimer *timer(const Fixture &f, const char *id)
{
    return static_cast<SkinElementTimer *>(f.element(id).data());
}

} // namespace

class TestTimer : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("timer.fhsk"); }

    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionTimer, ids);
    }

private slots:
    void initTestCase()
    {
        // This slot takes the place of the base class's slot of the same name, so the base set-up
        // runs only because it is called here.
        WindowTestCase::initTestCase();
        // "t1" after the images, 5 s; "t2" when the player is inactive, 2 s.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            // Nothing is set on "t1", so the tests lean on the element's defaults: timerStart 0
            // and a timeout of 5000, shown as 5.000.
            SkinDocTest::add<SkinElementTimer>(doc->root, SkinKind::Timer, QStringLiteral("t1"), 20, 300, 60, 40);
            auto t2 = SkinDocTest::add<SkinElementTimer>(doc->root, SkinKind::Timer, QStringLiteral("t2"), 120, 300,
                                                         60, 40);
            // These three values differ from those of "t1", which twoDifferingTimers() needs: a
            // shared value would be shown instead of index -1 or an empty text.
            t2->timerStart = 2;
            t2->timeout = 2000;
            t2->timerRepeat = 1;
        });
    }

    void timeoutInMilliseconds_data()
    {
        // The field is typed in seconds and the model keeps whole milliseconds, so "1.001" is
        // stored as 1001. That row also shows that the third decimal is kept.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("one millisecond more") << "1.001" << 1001;
        QTest::newRow("the maximum") << "600" << 600000;
        QTest::newRow("zero") << "0" << 0;
    }
    void timeoutInMilliseconds()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"t1"});
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerTimeout->text(), QStringLiteral("5.000"));
        typeInto(p->section<SkinPropertiesTimer>()->timerTimeout, typed);
        QCOMPARE(timer(f, "t1")->timeout, stored);
        // A typed value is one undo entry, so the single undo below goes straight back to 5000,
        // and the field has to follow the model to 5.000 without a new selection.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"t1\""));
        f.stack()->undo();
        QCOMPARE(timer(f, "t1")->timeout, 5000);
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerTimeout->text(), QStringLiteral("5.000"));
    }

    void manualDisablesTheTimeout()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"t1"});
        QVERIFY(p->section<SkinPropertiesTimer>()->timerTimeout->isEnabled());
        FhTest::saveScreenshot(p, "panel-timer");
        // The entry is found by its label; its stored value is checked next as 3. The timeout
        // stays at 5000 although its box is disabled, so changing the type loses no value.
        p->section<SkinPropertiesTimer>()->timerType->setCurrentIndex(p->section<SkinPropertiesTimer>()->timerType->findText("Manual"));
        QCOMPARE(timer(f, "t1")->timerStart, 3);
        QCOMPARE(timer(f, "t1")->timeout, 5000);
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(!p->section<SkinPropertiesTimer>()->timerTimeout->isEnabled());
        // A click on the disabled box enables it for a new value.
        QTest::mouseClick(p->section<SkinPropertiesTimer>()->timerTimeout, Qt::LeftButton);
        QVERIFY(p->section<SkinPropertiesTimer>()->timerTimeout->isEnabled());
        typeInto(p->section<SkinPropertiesTimer>()->timerTimeout, "3");
        QCOMPARE(timer(f, "t1")->timeout, 3000);
        // The first undo takes back the typed 3 seconds, the second the change to Manual. With
        // timerStart at 0 again the box is enabled without a click.
        f.stack()->undo();
        f.stack()->undo();
        QCOMPARE(timer(f, "t1")->timerStart, 0);
        QVERIFY(p->section<SkinPropertiesTimer>()->timerTimeout->isEnabled());
    }

    void twoDifferingTimers()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"t1", "t2"});
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerType->currentIndex(), -1);
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerRepeat->currentIndex(), -1);
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerTimeout->text(), QString());
        QVERIFY(p->section<SkinPropertiesTimer>()->timerTimeout->isEnabled());
        p->section<SkinPropertiesTimer>()->timerRepeat->setCurrentIndex(p->section<SkinPropertiesTimer>()->timerRepeat->findText("Toggle"));
        QCOMPARE(timer(f, "t1")->timerRepeat, 1);
        QCOMPARE(timer(f, "t2")->timerRepeat, 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Elements"));
        f.click("red", true);
        QVERIFY(!f.shown(SkinProperties::SectionTimer));
    }

    void savedTimeoutIsShownAfterReload()
    {
        const QString copy = dir.filePath("saved.fhsk");
        // QFile::copy() does not overwrite, so a file left at that path would make it fail. The
        // test saves into the copy because the other tests expect the shared skin unchanged.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            SkinProperties *p = open(f, {"t2"});
            QCOMPARE(p->section<SkinPropertiesTimer>()->timerType->currentText(), QStringLiteral("Player Inactive"));
            QCOMPARE(p->section<SkinPropertiesTimer>()->timerRepeat->currentText(), QStringLiteral("Toggle"));
            typeInto(p->section<SkinPropertiesTimer>()->timerTimeout, "1.001");
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // The first fixture is gone by now, so 1001 has to come from the saved file and not from
        // the edited document in memory.
        Fixture g(copy);
        SkinProperties *p = open(g, {"t2"});
        QCOMPARE(timer(g, "t2")->timeout, 1001);
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerTimeout->text(), QStringLiteral("1.001"));
    }
};

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
