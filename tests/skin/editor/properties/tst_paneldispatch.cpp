// Element edits as the user makes them in the Position, Appearance,
// Accessibility and Advanced sections: what reaches the skin, the undo
// steps, and the logic buttons.
#include "paneltestsupport.h"
#include "skinpropertiesaccessibility.h"
#include "skinpropertiesadvanced.h"
#include "skinpropertiesappearance.h"
#include "skinpropertieslogic.h"
#include "skinpropertiesnotes.h"
#include "skinpropertiesposition.h"

#include "defaultvaluespinbox.h"
#include "fhiconlabels.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "logiceditor.h"
#include "resetlabel.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"
#include "skinelementlogiccondition.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace PanelTest;

namespace {

SkinElementLogicBlockSPtr addBlock(const SkinElementSPtr &e, int property, int trigger, const QString &variable)
{
    auto block = SkinElementLogicBlockSPtr::create(e, property);
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), property);
    expression->newValue = QStringLiteral("0");
    auto condition = SkinElementLogicConditionSPtr::create(expression);
    condition->logicTrigger = trigger;
    condition->variableName = variable;
    condition->compareValue = QStringLiteral("1");
    expression->appendCondition(condition);
    block->appendExpression(expression);
    e->logicBlocks.append(block);
    return block;
}

} // namespace

class TestPanelDispatch : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("panel.fhsk"); }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile());
    }

    void xOfTwoElementsIsOneStep()
    {
        Fixture f(skinFile());
        f.click("red");
        f.click("blue", true);
        typeInto(f.panel->section<SkinPropertiesPosition>()->posX, "10");
        QCOMPARE(f.element("red")->x, 10.0);
        QCOMPARE(f.element("blue")->x, 10.0);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.panel->section<SkinPropertiesPosition>()->posX->value(), 10.0);
        f.stack()->undo();
        QCOMPARE(f.element("red")->x, 40.0);
        QCOMPARE(f.element("blue")->x, 300.0);
        QCOMPARE(f.panel->section<SkinPropertiesPosition>()->posX->text(), QString());
    }

    void positionResetIsOneMacro()
    {
        Fixture f(skinFile());
        f.click("red");
        typeInto(f.panel->section<SkinPropertiesPosition>()->posX, "0");
        const int before = f.stack()->count();
        QTest::mouseDClick(f.panel->section<SkinPropertiesPosition>()->positionLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element"));
        QCOMPARE(f.element("red")->y, 0.0);
        f.stack()->undo();
        QCOMPARE(f.element("red")->y, 200.0);
        QCOMPARE(f.element("red")->x, 0.0); // the X edit was an own step
    }

    void typingTwiceMergesOrNot_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("steps");
        QTest::newRow("hotspot proxy merges") << "hotspotProxy" << 1;
        QTest::newRow("css classes merge") << "cssClasses" << 1;
        QTest::newRow("aria role does not") << "ariaRole" << 3;
    }
    void typingTwiceMergesOrNot()
    {
        QFETCH(QString, field);
        QFETCH(int, steps);
        Fixture f(skinFile());
        f.click("text");
        QWidget *target = field == "hotspotProxy" ? static_cast<QWidget *>(f.panel->section<SkinPropertiesAdvanced>()->hotspotProxy)
                          : field == "cssClasses" ? static_cast<QWidget *>(f.panel->section<SkinPropertiesAdvanced>()->cssClasses)
                                                  : static_cast<QWidget *>(f.panel->section<SkinPropertiesAccessibility>()->ariaRole->lineEdit());
        f.panel->header(SkinProperties::SectionAdvanced)->setExpanded(true);
        f.panel->header(SkinProperties::SectionAccessibility)->setExpanded(true);
        target->setFocus();
        QTest::keyClicks(target, "abc");
        QCOMPARE(f.stack()->count(), steps);
        const SkinElementSPtr e = f.element("text");
        const QString value = field == "hotspotProxy" ? e->hotspotProxy
                              : field == "cssClasses" ? e->cssClasses
                                                      : e->ariaRole;
        QCOMPARE(value, QStringLiteral("abc"));
    }

    void uniqueIdsForTwoEqualIds()
    {
        Fixture f(skinFile());
        f.click("red");
        f.click("blue", true);
        f.element("blue")->id = "red";
        f.w()->views().skinModel->updateElementWarnings();
        emit f.w()->views().skinModel->changed();
        SkinProperties *p = f.panel;
        QCOMPARE(p->section<SkinPropertiesPosition>()->elementId->text(), QStringLiteral("red"));
        QVERIFY(p->section<SkinPropertiesPosition>()->idWarning->isVisibleTo(p));
        QTest::mouseClick(p->section<SkinPropertiesPosition>()->idWarning, Qt::LeftButton);
        QCOMPARE(f.w()->views().skinModel->selectedElements.at(0)->id, QStringLiteral("red_1"));
        QCOMPARE(f.w()->views().skinModel->selectedElements.at(1)->id, QStringLiteral("red_2"));
        QCOMPARE(f.undoText(), QStringLiteral("Make element IDs unique"));
        QCOMPARE(f.stack()->count(), 1);
        f.stack()->undo();
        QCOMPARE(f.w()->views().skinModel->selectedElements.at(0)->id, QStringLiteral("red"));
        QCOMPARE(f.w()->views().skinModel->selectedElements.at(1)->id, QStringLiteral("red"));
    }

    void lockedAspectRatioFollowsWidth()
    {
        Fixture f(skinFile());
        auto *red = static_cast<SkinElementResizable *>(f.element("red").data());
        red->setHeight(100, true);
        red->setWidth(200, true);
        f.click("red");
        QTest::mouseClick(f.panel->section<SkinPropertiesPosition>()->lockAspect, Qt::LeftButton);
        QVERIFY(f.w()->views().skinModel->aspectRatioLocked);
        typeInto(f.panel->section<SkinPropertiesPosition>()->width, "300");
        QCOMPARE(red->pixelWidth(), 300.0f);
        QCOMPARE(red->pixelHeight(), 150.0f);
        QTest::mouseClick(f.panel->section<SkinPropertiesPosition>()->lockAspect, Qt::LeftButton);
        typeInto(f.panel->section<SkinPropertiesPosition>()->width, "400");
        QCOMPARE(red->pixelHeight(), 150.0f);
    }

    void unitsSwitchWithoutJumping()
    {
        Fixture f(skinFile());
        f.element("red")->x = 10;
        f.click("red");
        SkinProperties *p = f.panel;
        const int before = f.stack()->count();
        p->section<SkinPropertiesPosition>()->xUnit->setCurrentIndex(p->section<SkinPropertiesPosition>()->xUnit->findText("CSS"));
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"red\""));
        QVERIFY(f.element("red")->useXPosCSS);
        QCOMPARE(f.element("red")->xPosCSS, QStringLiteral("10px"));
        QVERIFY(p->section<SkinPropertiesPosition>()->posXCss->isVisibleTo(p));
        QVERIFY(!p->section<SkinPropertiesPosition>()->posX->isVisibleTo(p));
        p->section<SkinPropertiesPosition>()->xUnit->setCurrentIndex(p->section<SkinPropertiesPosition>()->xUnit->findText("Pixels"));
        QVERIFY(!f.element("red")->useXPosCSS);
        QCOMPARE(f.element("red")->x, 10.0);
        QCOMPARE(f.element("red")->xPosCSS, QStringLiteral("10px"));
        // Percent of the 640-pixel canvas and back.
        p->section<SkinPropertiesPosition>()->xUnit->setCurrentIndex(p->section<SkinPropertiesPosition>()->xUnit->findText("Percent"));
        QCOMPARE(f.element("red")->xUnit(), 1);
        QCOMPARE(p->section<SkinPropertiesPosition>()->posX->decimals(), 2);
        typeInto(p->section<SkinPropertiesPosition>()->posX, "50");
        p->section<SkinPropertiesPosition>()->xUnit->setCurrentIndex(p->section<SkinPropertiesPosition>()->xUnit->findText("Pixels"));
        QCOMPARE(f.element("red")->xUnit(), 0);
        QCOMPARE(f.element("red")->x, 320.0);
        QCOMPARE(p->section<SkinPropertiesPosition>()->posX->decimals(), 0);
    }

    void appearanceEdits()
    {
        Fixture f(skinFile());
        f.click("red");
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionAppearance)->setExpanded(true);
        typeInto(p->section<SkinPropertiesAppearance>()->angle, "45");
        QTest::keyClick(p->section<SkinPropertiesAppearance>()->angle, Qt::Key_Up);
        QCOMPARE(f.element("red")->angle, 50.0f);
        typeInto(p->section<SkinPropertiesAppearance>()->scaleY, "50");
        QCOMPARE(f.element("red")->scaleY, 0.5f);
        const int before = f.stack()->count();
        QTest::mouseDClick(p->section<SkinPropertiesAppearance>()->scalingLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element"));
        QCOMPARE(f.element("red")->scaleY, 1.0f);
        QCOMPARE(f.element("red")->scaleX, 1.0f);
        // Masking is offered for rectangles and goes through.
        QVERIFY(p->section<SkinPropertiesAppearance>()->masking->isVisibleTo(p));
        p->section<SkinPropertiesAppearance>()->masking->click();
        QVERIFY(static_cast<SkinElementResizable *>(f.element("red").data())->mask);
        FhTest::saveScreenshot(p, "panel-appearance");
    }

    void zIndexDefaultAndKeyCode()
    {
        Fixture f(skinFile());
        f.click("red");
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionAdvanced)->setExpanded(true);
        QVERIFY(p->section<SkinPropertiesAdvanced>()->zIndexDefault->isChecked());
        QVERIFY(!p->section<SkinPropertiesAdvanced>()->zIndex->isEnabled());
        p->section<SkinPropertiesAdvanced>()->zIndexDefault->click();
        QCOMPARE(f.element("red")->zIndex, 0);
        QVERIFY(p->section<SkinPropertiesAdvanced>()->zIndex->isEnabled());
        p->section<SkinPropertiesAdvanced>()->zIndexDefault->click();
        QCOMPARE(f.element("red")->zIndex, -10000);
        QCOMPARE(p->section<SkinPropertiesAdvanced>()->zIndex->text(), QStringLiteral("default"));
        f.element("red")->keyCode = 65;
        emit f.w()->views().skinModel->changed();
        QVERIFY(!p->section<SkinPropertiesAdvanced>()->keyCode->text().isEmpty());
        QTest::mouseClick(p->section<SkinPropertiesAdvanced>()->keyCodeClear, Qt::LeftButton);
        QCOMPARE(f.element("red")->keyCode, -1);
        QCOMPARE(p->section<SkinPropertiesAdvanced>()->keyCode->text(), QString());
        QCOMPARE(p->section<SkinPropertiesAccessibility>()->tabIndex->minimum(), -1);
        QCOMPARE(p->section<SkinPropertiesAccessibility>()->tabIndex->maximum(), 99);
        FhTest::saveScreenshot(p, "panel-advanced");
    }

    // The edit button beside "CSS Classes:" edits the value in a dialog and
    // sends it like typing would.
    void valueEditorWritesBack()
    {
        Fixture f(skinFile());
        f.click("red");
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionAdvanced)->setExpanded(true);
        bool edited = false;
        auto watch = FhTest::onNextModal([&edited](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("valueEditor"))
                return;
            auto *edit = dialog->findChild<QPlainTextEdit *>();
            edit->setPlainText("one two");
            edited = FhTest::clickButton(dialog, QStringLiteral("OK"));
        });
        QTest::mouseClick(p->section<SkinPropertiesAdvanced>()->cssClassesEdit, Qt::LeftButton);
        QVERIFY(edited);
        QCOMPARE(p->section<SkinPropertiesAdvanced>()->cssClasses->text(), QStringLiteral("one two"));
        QCOMPARE(f.element("red")->cssClasses, QStringLiteral("one two"));
        QCOMPARE(f.stack()->count(), 1);
    }

    void notesSentWhenLeaving()
    {
        Fixture f(skinFile());
        f.click("red");
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionNotes)->setExpanded(true);
        p->section<SkinPropertiesNotes>()->notes->setFocus();
        QTest::keyClicks(p->section<SkinPropertiesNotes>()->notes, "remember");
        QCOMPARE(f.stack()->count(), 0);
        p->section<SkinPropertiesPosition>()->elementId->setFocus();
        QCOMPARE(f.element("red")->notes, QStringLiteral("remember"));
        QCOMPARE(f.stack()->count(), 1);
    }

    void logicQuestionForDifferentBlocks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("undo");
        QTest::newRow("no leaves all") << int(FhAsker::No) << "";
        QTest::newRow("yes assigns") << int(FhAsker::Yes) << "Modify Logic Blocks";
    }
    void logicQuestionForDifferentBlocks()
    {
        QFETCH(int, answer);
        QFETCH(QString, undo);
        const QString file = dir.filePath("logic.fhsk");
        writePanelSkin(file, [](const SkinModel2SPtr &doc) {
            addBlock(doc->root->findById("red", false), SkinLogicProperty::Visible, 7, QString());
        });
        Fixture f(file);
        f.click("blue");
        f.click("red", true);
        f.w()->views().skinModel->setActiveElement(f.element("red"));
        emit f.w()->views().skinModel->changed();
        SkinProperties *p = f.panel;
        QCOMPARE(p->logic()->logicButtons.value(SkinLogicProperty::Visible)->property("logicIcon").toString(),
                 QStringLiteral(":/images/logic_active.png"));
        QCOMPARE(p->logic()->logicButtons.value(SkinLogicProperty::Alpha)->property("logicIcon").toString(),
                 QStringLiteral(":/images/logic.png"));
        asker.answers << FhAsker::Button(answer);
        bool accepted = false;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&accepted, poll] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *editor = qobject_cast<LogicEditor *>(w); editor && editor->isVisible()) {
                    accepted = FhTest::clickButton(editor, QStringLiteral("OK"));
                    poll->stop();
                }
            }
        });
        poll->start(50);
        QTimer::singleShot(5000, poll, [poll] {
            poll->stop();
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        QTest::mousePress(p->logic()->logicButtons.value(SkinLogicProperty::Visible), Qt::LeftButton);
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text,
                 QStringLiteral("You have selected a number of skin elements with different logic blocks for this "
                                "property.\nDo you want to assign the active element's logic block to all elements "
                                "in the selection?"));
        poll->deleteLater();
        if (undo.isEmpty()) {
            poll->stop();
            QVERIFY(!accepted);
            QCOMPARE(f.stack()->count(), 0);
            QVERIFY(f.element("blue")->logicBlock(SkinLogicProperty::Visible).isNull());
        } else {
            QVERIFY(accepted);
            QCOMPARE(f.undoText(), undo);
            QVERIFY(!f.element("blue")->logicBlock(SkinLogicProperty::Visible).isNull());
        }
    }

    void invalidVariableWarning()
    {
        const QString file = dir.filePath("warning.fhsk");
        writePanelSkin(file, [](const SkinModel2SPtr &doc) {
            addBlock(doc->root->findById("red", false), SkinLogicProperty::Alpha, 18, QStringLiteral("gone"));
        });
        Fixture f(file);
        f.click("red");
        SkinProperties *p = f.panel;
        for (auto it = p->logic()->logicWarnings.cbegin(); it != p->logic()->logicWarnings.cend(); ++it)
            QCOMPARE(!it.value()->isHidden(), it.key() == SkinLogicProperty::Alpha);
        QCOMPARE(p->logic()->logicWarnings.value(SkinLogicProperty::Alpha)->toolTip().section('\n', 0, 0),
                 QStringLiteral("This logic block contains invalid variables."));
    }

    void endToEndTextAndImage()
    {
        const QString copy = dir.filePath("e2e.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            f.click("text");
            f.click("pic", true);
            QCOMPARE(f.w()->views().skinModel->selectedElements.size(), 2);
            typeInto(f.panel->section<SkinPropertiesPosition>()->posX, "77");
            QCOMPARE(f.element("text")->x, 77.0);
            QCOMPARE(f.element("pic")->x, 77.0);
            f.stack()->undo();
            QCOMPARE(f.element("text")->x, 20.0);
            QCOMPARE(f.element("pic")->x, 200.0);
            f.stack()->redo();
            QCOMPARE(f.panel->section<SkinPropertiesPosition>()->posX->value(), 77.0);
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        QCOMPARE(g.element("text")->x, 77.0);
        QCOMPARE(g.element("pic")->x, 77.0);
    }
};

QTEST_MAIN(TestPanelDispatch)
#include "tst_paneldispatch.moc"
