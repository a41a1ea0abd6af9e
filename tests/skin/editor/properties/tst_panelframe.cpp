// The panel's sections: their remembered open state, solo mode, toggle all
// and stepping, and which sections a selection shows.
#include "paneltestsupport.h"
#include "skinpropertiesadvanced.h"
#include "skinpropertiesappearance.h"
#include "skinpropertiesposition.h"
#include "skinpropertiessound.h"
#include "skinelementcode.h"

#include <QSettings>

using namespace PanelTest;

class TestPanelFrame : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("panel.fhsk"); }

    static void clickHeader(FhCollapseHeader *h, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(h, Qt::LeftButton, mods, QPoint(40, h->height() / 2));
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile());
    }

    void defaultOpenStates()
    {
        {
            Fixture f(skinFile());
            QCOMPARE(f.shownSections(), (QStringList{"Skin Settings", "Margins", "Variables", "External Files",
                                                     "Skin Notes"}));
            QVERIFY(f.open(SkinProperties::SectionSkinSettings));
            QVERIFY(f.open(SkinProperties::SectionMargins));
            QVERIFY(!f.open(SkinProperties::SectionVariables));
            QVERIFY(!f.open(SkinProperties::SectionExternalFiles));
            QVERIFY(!f.open(SkinProperties::SectionSkinNotes));
            FhTest::saveScreenshot(f.panel, "panel-skin");
            f.click("red");
            QVERIFY(f.open(SkinProperties::SectionPosition));
            QVERIFY(f.open(SkinProperties::SectionActions));
            QVERIFY(f.open(SkinProperties::SectionModifiers));
            QVERIFY(!f.open(SkinProperties::SectionAppearance));
            QVERIFY(f.panel->content(SkinProperties::SectionPosition)->isVisible());
            QVERIFY(!f.panel->content(SkinProperties::SectionAppearance)->isVisible());
            FhTest::saveScreenshot(f.panel, "panel-rectangle");
        }
        // Saved at destruction although remembering is off.
        QSettings s;
        QCOMPARE(s.value("skineditor/canvaspropertiesopen").toBool(), true);
        QCOMPARE(s.value("skineditor/generalappearancepropertiesopen").toBool(), false);
        QVERIFY(s.contains("skineditor/notespropertiesopen"));
    }

    void rememberedStatesRestore()
    {
        QSettings s;
        s.setValue("skineditor/rememberpropertiesopen", true);
        s.setValue("skineditor/skinnotesopen", true);
        Fixture f(skinFile());
        // Absent keys restore as closed, "Skin Settings" included.
        QVERIFY(!f.open(SkinProperties::SectionSkinSettings));
        QVERIFY(!f.open(SkinProperties::SectionMargins));
        QVERIFY(f.open(SkinProperties::SectionSkinNotes));
        QVERIFY(f.panel->content(SkinProperties::SectionSkinNotes)->isVisible());
        QVERIFY(!f.panel->content(SkinProperties::SectionSkinSettings)->isVisible());
    }

    void soloModeKeepsFirstOpen()
    {
        Fixture f(skinFile());
        SkinProperties *p = f.panel;
        clickHeader(p->header(SkinProperties::SectionSkinNotes));
        QVERIFY(f.open(SkinProperties::SectionSkinNotes));
        QVERIFY(f.open(SkinProperties::SectionSound)); // hidden, left open
        QSignalSpy solo(p, &SkinProperties::signalToggleSoloMode);
        p->setSoloMode(true);
        QCOMPARE(solo.size(), 1);
        QVERIFY(f.open(SkinProperties::SectionSkinSettings));
        QVERIFY(!f.open(SkinProperties::SectionMargins));
        QVERIFY(!f.open(SkinProperties::SectionSkinNotes));
        QVERIFY(f.open(SkinProperties::SectionSound));
        QVERIFY(p->header(SkinProperties::SectionMargins)->isSoloMode());
        QVERIFY(!p->header(SkinProperties::SectionSound)->isSoloMode());
        // The hidden Position section was open and is closed by solo mode
        // only after the first open one, Skin Settings, was kept.
        QVERIFY(!f.open(SkinProperties::SectionPosition));

        // Opening a section in solo mode closes all others; closing opens none.
        clickHeader(p->header(SkinProperties::SectionMargins));
        QVERIFY(f.open(SkinProperties::SectionMargins));
        QVERIFY(!f.open(SkinProperties::SectionSkinSettings));
        clickHeader(p->header(SkinProperties::SectionMargins));
        QVERIFY(!f.open(SkinProperties::SectionMargins));
        QVERIFY(!f.open(SkinProperties::SectionSkinSettings));
        QVERIFY(f.open(SkinProperties::SectionSound));

        // Ctrl+click opens all shown sections and leaves solo mode.
        clickHeader(p->header(SkinProperties::SectionMargins), Qt::ControlModifier);
        QVERIFY(!p->inSoloMode());
        QCOMPARE(solo.last().first().toBool(), false);
        for (int s : {SkinProperties::SectionSkinSettings, SkinProperties::SectionMargins,
                      SkinProperties::SectionVariables, SkinProperties::SectionExternalFiles,
                      SkinProperties::SectionSkinNotes})
            QVERIFY2(f.open(s), qPrintable(p->header(s)->title()));
        QVERIFY(!f.open(SkinProperties::SectionAppearance)); // hidden: untouched

        // Alt+click switches solo mode on from a header.
        clickHeader(p->header(SkinProperties::SectionVariables), Qt::AltModifier);
        QVERIFY(p->inSoloMode());
        QVERIFY(f.open(SkinProperties::SectionVariables));
        QVERIFY(!f.open(SkinProperties::SectionSkinSettings));
        QVERIFY(!f.open(SkinProperties::SectionSkinNotes));
        FhTest::saveScreenshot(f.panel, "panel-solo");
    }

    void previousAndNext_data()
    {
        QTest::addColumn<QList<int>>("openBefore");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QList<int>>("openAfter");
        // Shown sections: 0 to 4 (the five skin sections).
        QTest::newRow("next from last opens first") << QList<int>{4} << true << QList<int>{0};
        QTest::newRow("next moves on") << QList<int>{1} << true << QList<int>{2};
        QTest::newRow("previous from first opens last") << QList<int>{0} << false << QList<int>{4};
        QTest::newRow("next with none opens first") << QList<int>{} << true << QList<int>{0};
        QTest::newRow("previous with none opens nothing") << QList<int>{} << false << QList<int>{};
        QTest::newRow("two open: only reduced") << QList<int>{1, 3} << true << QList<int>{1};
    }
    void previousAndNext()
    {
        QFETCH(QList<int>, openBefore);
        QFETCH(bool, next);
        QFETCH(QList<int>, openAfter);
        Fixture f(skinFile());
        for (int s = 0; s < 5; ++s)
            f.panel->header(s)->setExpanded(openBefore.contains(s));
        f.panel->slotShowPrevNextPane(next);
        QList<int> open;
        for (int s = 0; s < SkinProperties::SectionCount; ++s) {
            if (f.open(s) && s != SkinProperties::SectionSound && f.shown(s))
                open << s;
        }
        QCOMPARE(open, openAfter);
        QVERIFY(f.open(SkinProperties::SectionSound));
    }

    void sectionsFollowSelection_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<bool>("sizeRows");
        const QStringList common{"Position", "Appearance", "Accessibility", "Advanced"};
        QTest::newRow("text") << QStringList{"text"}
                              << (QStringList{"Position", "Appearance", "Rectangle", "Text", "Accessibility",
                                              "Advanced", "Actions", "Modifiers", "Notes"})
                              << true;
        QTest::newRow("text and image") << QStringList{"text", "pic"} << (common + QStringList{"Notes"}) << true;
        QTest::newRow("marker") << QStringList{"mark"}
                                << (QStringList{"Position", "Appearance", "Node Marker", "Accessibility",
                                                "Advanced", "Actions", "Modifiers", "Notes"})
                                << false;
    }
    void sectionsFollowSelection()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, sections);
        QFETCH(bool, sizeRows);
        Fixture f(skinFile());
        for (int i = 0; i < clicks.size(); ++i) {
            if (clicks[i] == "mark") {
                // A marker has no area to click on the canvas.
                f.w()->views().skinModel->selectOnly(f.element("mark"));
                f.w()->views().skinModel->setActiveElement(f.element("mark"));
                emit f.w()->views().skinModel->changed();
            } else {
                f.click(clicks[i], i > 0);
            }
        }
        QCOMPARE(f.w()->views().skinModel->selectedElements.size(), clicks.size());
        QCOMPARE(f.shownSections(), sections);
        QCOMPARE(f.panel->section<SkinPropertiesPosition>()->width->isVisibleTo(f.panel), sizeRows);
        QCOMPARE(!f.panel->section<SkinPropertiesAdvanced>()->cssStylesInner->isHidden(), !clicks.contains("mark"));
        FhTest::saveScreenshot(f.panel, QString("panel-selection-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void soundAloneShowsSound()
    {
        Fixture f(skinFile());
        f.selectSound("beep");
        QCOMPARE(f.shownSections(), QStringList{"Sound"});
        QCOMPARE(f.panel->section<SkinPropertiesSound>()->soundId->text(), QStringLiteral("beep"));
        QCOMPARE(f.panel->section<SkinPropertiesSound>()->soundLoop->value(), 2);
        FhTest::saveScreenshot(f.panel, "panel-sound");
    }

    void mixedValues()
    {
        Fixture f(skinFile());
        f.element("blue")->visible = false;
        f.element("blue")->alpha = 1.0f;
        f.click("red");
        f.click("blue", true);
        SkinProperties *p = f.panel;
        QCOMPARE(p->section<SkinPropertiesPosition>()->posX->text(), QString());   // 40 and 300
        QCOMPARE(p->section<SkinPropertiesAppearance>()->alpha->text(), QStringLiteral("1.000"));
        QCOMPARE(p->section<SkinPropertiesAppearance>()->visible->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->section<SkinPropertiesPosition>()->elementId->text(), QString());
        QVERIFY(!p->section<SkinPropertiesPosition>()->elementId->isEnabled());
        QVERIFY(!p->section<SkinPropertiesPosition>()->idWarning->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesPosition>()->xUnit->currentText(), QStringLiteral("Pixels"));
        QCOMPARE(p->section<SkinPropertiesPosition>()->posX->decimals(), 0);
        QCOMPARE(f.stack()->count(), 0); // filling sends nothing
        // Units that differ show no entry.
        f.element("blue")->setXUnit(1);
        emit f.w()->views().skinModel->changed();
        QCOMPARE(p->section<SkinPropertiesPosition>()->xUnit->currentIndex(), -1);
        QCOMPARE(f.stack()->count(), 0);
    }

    // Code files outside the skin's folder are read only after a question.
    void codeFilesOutsideSkinFolderAsk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outsideCode");
        QTest::newRow("no keeps stored code") << int(FhAsker::No) << "stored outside";
        QTest::newRow("yes reads both") << int(FhAsker::Yes) << "from outside";
    }
    void codeFilesOutsideSkinFolderAsk()
    {
        QFETCH(int, answer);
        QFETCH(QString, outsideCode);
        QTemporaryDir skinDir, elsewhere;
        auto write = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        const QString inside = skinDir.filePath("inside.js");
        const QString outside = elsewhere.filePath("outside.js");
        write(inside, "from inside");
        write(outside, "from outside");
        const QString path = skinDir.filePath("code.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->grid = 10;
            for (const auto &[id, file] : {std::pair{QStringLiteral("in"), inside}, std::pair{QStringLiteral("out"), outside}}) {
                auto code = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, id, 10, 10, 50, 50);
                code->codeFromFile = true;
                code->codeFile = file;
                code->code = id == "in" ? "stored inside" : "stored outside";
            }
            QCOMPARE(doc->save(path, true), 0);
        }
        asker.answers << FhAsker::Button(answer);
        Fixture f(path);
        QCOMPARE(asker.asked.size(), 1);
        QVERIFY(asker.asked.first().text.contains(outside));
        QVERIFY(!asker.asked.first().text.contains(inside));
        auto codeOf = [&f](const QString &id) { return static_cast<SkinElementCode *>(f.element(id).data())->code; };
        QCOMPARE(codeOf("in"), QStringLiteral("from inside"));
        QCOMPARE(codeOf(QStringLiteral("out")), outsideCode);
    }
};

QTEST_MAIN(TestPanelFrame)
#include "tst_panelframe.moc"
