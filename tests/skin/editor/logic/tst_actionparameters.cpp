// The parameter area of the action editor per action type, as the user
// sees it after choosing group and type: the rows shown, ranges, units and
// defaults, the target list, the transition rows and the expert mode
// switch; then the rows that depend on other choices.

#include "actioneditortestsupport.h"

#include "fhlanguageselector.h"
#include "hlvpanoramaproject.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"

#include <QStandardItemModel>

using namespace ActionTest;

// The tests choose a group and a type with pick() and then read the widgets directly. The same few
// number fields, boxes and check boxes serve many action types, so the tests also switch types
// within one dialog to see that labels, ranges, units and lists are set anew and nothing is left
// over from the previous type.
class TstActionParameters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    void init() { FhAsker::clearRecorded(); }
    void typeLayout_data();
    void typeLayout();
    void positionTypeList();
    void sizeUnitsFollowTheTarget();
    void muteOffersAll();
    void linkedScale();
    void dependentRows();
    void booleanVariableNot();
    void setLanguage();
    void expertModeRoundTrip_data();
    void expertModeRoundTrip();
};

// One row per action type, with the labels in the order in which they appear. An empty type stands
// for a group without a type list, and typeLayout() then expects the type box to be hidden. An
// empty range means that no number field is checked, and the default text is not compared either.
void TstActionParameters::typeLayout_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("expert");
    QTest::addColumn<bool>("transition");
    QTest::addColumn<QString>("range");    // "min..max" of the first number field shown, or empty
    QTest::addColumn<QString>("defaults"); // the first field's value text

    QTest::newRow("pan-left") << "Panorama Movement" << "Pan Left" << QStringList{"Speed:"} << true << false
                              << "0..100" << "1.00";
    QTest::newRow("scroll-into-view-hides-everything") << "Position / Size" << "Scroll Into View"
                                                       << QStringList{"Target:"} << false << false << "" << "";
    // Changing a position shows the duration, delay and easing rows, while setting it does not.
    // The two rows are otherwise identical, so they pin down that the type alone makes the
    // difference.
    QTest::newRow("change-position-with-transition")
        << "Position / Size" << "Change Element Position" << QStringList{"Offset:", "X:", "Y:", "Target:"} << true
        << true << "-999999..999999" << "0px";
    QTest::newRow("set-position-no-transition") << "Position / Size" << "Set Element Position"
                                                << QStringList{"Offset:", "X:", "Y:", "Target:"} << true << false
                                                << "-999999..999999" << "0px";
    QTest::newRow("relative-position-limits")
        << "Position / Size" << "Set Relative Position"
        << QStringList{"Offset:", "X:", "Y:", "Limit:", "X:", "Y:", "Use Limits", "Target:"} << true << false
        << "-999999..999999" << "0px";
    QTest::newRow("z-index") << "Position / Size" << "Set Z-Index" << QStringList{"Z-Index:", "Target:"} << true
                             << false << "-9999..9999" << "0";
    QTest::newRow("set-view") << "View" << "Set View" << QStringList{"Pan:", "Tilt:", "FoV:", "Projection:"} << true
                              << false << "-360..360" << "0.00";
    QTest::newRow("move-to-view") << "View" << "Move to View"
                                  << QStringList{"Pan:", "Tilt:", "FoV:", "Speed:", "Projection:", "Easing Function:"}
                                  << true << false << "-360..360" << "0.00";
    QTest::newRow("default-view") << "View" << "Default View" << QStringList() << false << false << "" << "";
    QTest::newRow("start-auto-rotate-defaults")
        << "Auto Rotate" << "Start Auto Rotate" << QStringList{"Speed:", "Delay:", "Return to Horizon:"} << true
        << false << "-100..100" << "0.00\u00B0/Frame";
    QTest::newRow("stop-auto-rotate") << "Auto Rotate" << "Stop Auto Rotate" << QStringList() << false << false << ""
                                      << "";
    QTest::newRow("angle") << "Angle" << "Change Element Angle" << QStringList{"Angle:", "Target:"} << true << true
                           << "-10000..10000" << "0.0\u00B0";
    QTest::newRow("alpha") << "Alpha" << "Set Element Alpha" << QStringList{"Alpha:", "Target:"} << true << false
                           << "0..1" << "1.000";
    QTest::newRow("scale-defaults-linked") << "Scale" << "Set Element Scale"
                                           << QStringList{"Scale:", "X:", "Y:", "Link X and Y Scale", "Target:"} << true
                                           << false << "0..10000" << "100%";
    QTest::newRow("visibility") << "Visibility" << "Hide Element" << QStringList{"Target:"} << false << false << ""
                                << "";
    // The field shown here is the integer one. Its maximum has seven digits, and the text made
    // from a double field would turn that into exponent form.
    QTest::newRow("play-media-loop") << "Media" << "Play Media" << QStringList{"Loop:", "Target:"} << true << false
                                     << "-1..9999999" << "1";
    QTest::newRow("seek-media") << "Media" << "Seek Media" << QStringList{"Time Difference:", "Target:"} << true
                                << false << "-999.9..999.9" << "15.0 sec";
    QTest::newRow("visibility-media-transition") << "Media" << "Visibility Media" << QStringList{"Mode:", "Target:"}
                                                 << true << true << "" << "";
    QTest::newRow("set-volume") << "Volume" << "Set Volume" << QStringList{"Level:", "Target:"} << true << false
                                << "0..100" << "100.00%";
    // A relative change can also lower the volume, so the range reaches down to -100, whereas Set
    // Volume starts at 0.
    QTest::newRow("change-volume-negative") << "Volume" << "Change Volume" << QStringList{"Level:", "Target:"}
                                            << true << false << "-100..100" << "100.00%";
    QTest::newRow("mute") << "Volume" << "Mute" << QStringList{"Target:"} << false << false << "" << "";
    QTest::newRow("set-zoom") << "Maps" << "Set Zoom" << QStringList{"Zoom Level:", "Target:"} << false << false
                              << "0..23" << "0";
    QTest::newRow("polygon-colour") << "Player Settings" << "Set Polygon Color"
                                    << QStringList{"ID:", "Colors:", "Background:", "Border:"} << true << false << ""
                                    << "";
    QTest::newRow("set-value") << "Set Value" << "" << QStringList{"Value:", "Target:", "Parameter:"} << true << false
                               << "" << "";
    QTest::newRow("go-to-url") << "Go to URL" << "" << QStringList{"URL:", "Target:"} << false << false << "" << "";
    QTest::newRow("fullscreen") << "Fullscreen / VR" << "Enter VR" << QStringList() << false << false << "" << "";
}

// Chooses the row's type in a fresh editor and compares the visible labels, the expert switch, the
// transition rows and the first number field. Nothing has to be stored for this.
void TstActionParameters::typeLayout()
{
    QFETCH(QString, group);
    QFETCH(QString, type);
    QFETCH(QStringList, labels);
    QFETCH(bool, expert);
    QFETCH(bool, transition);
    QFETCH(QString, range);
    QFETCH(QString, defaults);
    Fixture f;
    QVERIFY(f.edit(1, [&](ActionEditor *e) {
        pick(e, group, type);
        QCOMPARE(shownLabels(e), labels);
        QCOMPARE(e->chbExpert->isVisible(), expert);
        QCOMPARE(e->dsbDuration->isVisible(), transition);
        QCOMPARE(e->lblEasing->isVisible(), transition);
        QCOMPARE(e->cbType->isVisible(), !type.isEmpty());
        if (!range.isEmpty()) {
            QString shown;
            QString value;
            // dsbValue1 and sbValue1 are alternatives for the same place, and the first visible
            // one is used. If neither is visible, both texts stay empty and the comparison with
            // the expected range fails. The list type is spelled out because the two pointers have
            // different types and could not be deduced as one.
            for (QWidget *w : std::initializer_list<QWidget *>{e->dsbValue1, e->sbValue1}) {
                if (!w->isVisible())
                    continue;
                if (auto *d = qobject_cast<QDoubleSpinBox *>(w)) {
                    // arg() writes a double with up to six significant digits, so 999.9 and 10000
                    // appear in full. A limit that needs more digits would be rounded or given an
                    // exponent, and the expected text in the data would have to match that.
                    shown = QStringLiteral("%1..%2").arg(d->minimum()).arg(d->maximum());
                    // The text of the field is compared instead of its number, which covers the
                    // decimals and the unit as well, as in "15.0 sec".
                    value = d->text();
                } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
                    shown = QStringLiteral("%1..%2").arg(s->minimum()).arg(s->maximum());
                    value = s->text();
                }
                break;
            }
            QCOMPARE(shown, range);
            QCOMPARE(value, defaults);
        }
        if (group == QLatin1String("View") && type == QLatin1String("Set View"))
            QVERIFY(!FhTest::saveScreenshot(e, QStringLiteral("actioneditor-setview")).isEmpty());
    }, false));
}

// The box counts its separators as entries, so the 12 entries are 10 type names and 2 separators.
void TstActionParameters::positionTypeList()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Position / Size"));
        QCOMPARE(e->cbType->count(), 12);
        QStringList names;
        int separators = 0;
        auto *model = qobject_cast<QStandardItemModel *>(e->cbType->model());
        QVERIFY(model);
        for (int i = 0; i < e->cbType->count(); ++i) {
            // QComboBox marks a separator through this role in its model. The flag check makes
            // sure that the user cannot select one as a type.
            if (e->cbType->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
                ++separators;
                QVERIFY(!(model->item(i)->flags() & Qt::ItemIsSelectable));
            } else {
                names.append(e->cbType->itemText(i));
            }
        }
        QCOMPARE(separators, 2);
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), QStringLiteral("Set Element Position"));
        QCOMPARE(names.last(), QStringLiteral("Change Element Size"));
    }, false));
}

// The size fields take their units from the target element, separately for width and height: box
// has a width in percent and a height in pixels. An id that matches no element falls back to
// pixels. Switching to a relative position must bring back the label, the pixel unit and the
// negative minimum, because the same fields are used again.
void TstActionParameters::sizeUnitsFollowTheTarget()
{
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        auto box = SkinDocTest::add(doc->root, SkinKind::Rectangle, QStringLiteral("box"), 0, 0, 50, 40);
        auto *sized = dynamic_cast<SkinElementResizable *>(box.data());
        // The two units are made different on purpose, so a mix-up of width and height would show.
        sized->widthUnit = SkinUnit::Percent;
        sized->heightUnit = SkinUnit::Pixels;
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Position / Size"), QStringLiteral("Set Element Size"));
        e->cbTarget->setEditText(QStringLiteral("box"));
        QCOMPARE(e->sbValue1->suffix(), QStringLiteral("%"));
        QCOMPARE(e->sbValue1b->suffix(), QStringLiteral("px"));
        QCOMPARE(e->sbValue1->minimum(), 0);
        QCOMPARE(e->sbValue1b->maximum(), 9999);
        // An id that names no element: pixels.
        e->cbTarget->setEditText(QStringLiteral("nothing"));
        QCOMPARE(e->sbValue1->suffix(), QStringLiteral("px"));
        // The relative position types: offsets again.
        QVERIFY(choose(e->cbType, QStringLiteral("Set Relative Position")));
        QCOMPARE(e->lblValue1a->text(), QStringLiteral("X:"));
        QCOMPARE(e->sbValue1->minimum(), -999999);
        QCOMPARE(e->sbValue1->suffix(), QStringLiteral("px"));
    }, false));
}

// The list of targets depends on the type, not just on the group. The entry "_all" is offered for
// muting and disappears when the type changes to Set Volume.
void TstActionParameters::muteOffersAll()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Volume"), QStringLiteral("Mute"));
        // Only the first four entries are compared, as the reserved names come first and other
        // targets may follow them.
        QCOMPARE(items(e->cbTarget).mid(0, 4),
                 (QStringList{"_main", "_background", "_videopanorama", "_all"}));
        QVERIFY(choose(e->cbType, QStringLiteral("Set Volume")));
        QVERIFY(!items(e->cbTarget).contains(QStringLiteral("_all")));
        // "_main" is kept for pausing but not offered for playing.
        pick(e, QStringLiteral("Media"), QStringLiteral("Pause Media"));
        e->cbTarget->setEditText(QStringLiteral("_main"));
        QVERIFY(choose(e->cbType, QStringLiteral("Play Media")));
        // A target text that the new type does not offer is cleared instead of being carried over,
        // so "_main" entered for Pause Media leaves an empty box for Play Media.
        QCOMPARE(e->cbTarget->currentText(), QString());
    }, false));
}

// While the box is ticked, X is copied to Y, so typing 50 changes both. After unlinking, a Y of 70
// leaves X at 50. Linking again takes X as the reference, so Y goes from 70 back to 50.
void TstActionParameters::linkedScale()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Scale"), QStringLiteral("Set Element Scale"));
        QVERIFY(e->chbValue4->isChecked());
        setNumber(e->dsbValue1, 50);
        QCOMPARE(e->dsbValue1b->value(), 50.0);
        e->chbValue4->click();
        QVERIFY(!e->chbValue4->isChecked());
        setNumber(e->dsbValue1b, 70);
        QCOMPARE(e->dsbValue1->value(), 50.0);
        e->chbValue4->click();
        QCOMPARE(e->dsbValue1b->value(), 50.0);
    }, false));
}

// Some rows appear or become usable only after a choice in another row. Each part makes the choice
// and then takes it back or picks another one, except for the limits at the end, which are just
// switched on.
void TstActionParameters::dependentRows()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Open Next Panorama"));
        QVERIFY(choose(e->cbValue2, QStringLiteral("Specific View")));
        QCOMPARE(shownLabels(e), (QStringList{"URL:", "View:", "Pan:", "Tilt:", "FoV:"}));
        QCOMPARE(e->dsbValue5->maximum(), 180.0);
        // Going back to a view without numbers must hide the three rows again, otherwise stale
        // pan, tilt and field of view rows would stay on screen.
        QVERIFY(choose(e->cbValue2, QStringLiteral("Forward")));
        QCOMPARE(shownLabels(e), (QStringList{"URL:", "View:"}));
        QCOMPARE(items(e->nodes1).mid(0, 2), (QStringList{"Hotspot URL", "Start Node"}));

        pick(e, QStringLiteral("Player Settings"), QStringLiteral("Set Polygon Mode"));
        QVERIFY(choose(e->cbValue1, QStringLiteral("Show One")));
        QCOMPARE(shownLabels(e), (QStringList{"Mode:", "ID:"}));
        QVERIFY(choose(e->cbValue1, QStringLiteral("Show All")));
        QCOMPARE(shownLabels(e), QStringList{"Mode:"});

        pick(e, QStringLiteral("Position / Size"), QStringLiteral("Change Relative Position"));
        // The limit fields are visible from the start but locked. They can be edited once "Use
        // Limits" is ticked, which is why a test that enters limits has to click that box first.
        QVERIFY(!e->sbValue2->isEnabled());
        e->chbValue4->click();
        QVERIFY(e->sbValue2->isEnabled() && e->sbValue2b->isEnabled());
    }, false));
}

// The operations and the value field follow the type of the chosen variable. The boolean flag has
// four operations and a true/false list, and the number count has eight operations and a number
// field. Changing the variable therefore replaces both.
void TstActionParameters::booleanVariableNot()
{
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        LogicTest::addVariable(doc, QStringLiteral("flag"), 2, QStringLiteral("false"));
        LogicTest::addVariable(doc, QStringLiteral("count"), 1, QStringLiteral("0"));
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Set Variable Value"));
        // flag is selected at the start although count sorts before it by name, so the test can
        // begin with the boolean variable without choosing it.
        QCOMPARE(e->cbVariableName->currentText(), QStringLiteral("flag"));
        QCOMPARE(items(e->cbValue1).size(), 4);
        QCOMPARE(shownLabels(e), (QStringList{"Operation:", "Value:"}));
        QCOMPARE(items(e->cbValue2), (QStringList{"true", "false"}));
        // Negating needs no operand, so the value row disappears. It has to return when count is
        // chosen, which the visible number field below confirms.
        QVERIFY(choose(e->cbValue1, QStringLiteral("Not(\u00AC)")));
        QCOMPARE(shownLabels(e), QStringList{"Operation:"});
        QVERIFY(choose(e->cbVariableName, QStringLiteral("count")));
        QCOMPARE(items(e->cbValue1).size(), 8);
        QVERIFY(e->dsbValue2->isVisible());
        QCOMPARE(e->dsbValue2->maximum(), 99999999.99);
    }));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Create Action")});
    const SkinElementActionSPtr a = f.button->actions.at(0);
    QCOMPARE(a->actionTarget, QStringLiteral("count"));
    // The 0 is the same text that the action editor test finds for Set(=). The Not chosen for flag
    // has no counterpart to carry over to count, and the value is the untouched number field with
    // its two decimals.
    QCOMPARE(a->actionValue, QStringLiteral("0"));
    QCOMPARE(a->actionValue2, QStringLiteral("0.00"));
}

// The project lists two translations, and the edited button sits inside a cloner. The selector
// then has "From Cloner" as its first entry but starts on the code en. Accepting it without a
// choice stores that code.
void TstActionParameters::setLanguage()
{
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour></tour><panorama><id>master</id><projectsettings>"
        "<translationsavailable><value id=\"Project\">en</value><value id=\"de.po\">de</value>"
        "</translationsavailable></projectsettings></panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        // The template argument gives back the concrete cloner type, so its source can be set
        // without a cast.
        auto cloner = SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("languages"), 0, 0,
                                                          100, 100);
        cloner->clonerSource = 2;
        SkinDocTest::add(cloner, SkinKind::Button, QStringLiteral("flag"), 0, 0, 20, 20);
    }, project);
    // The action belongs to the button in the cloner and not to the fixture's own one. The table
    // has to be moved to it before the editor opens, and the result is read from its action list.
    const SkinElementSPtr flag = f.session->element(QStringLiteral("flag"));
    f.session->document->selectOnly(flag);
    f.table->setElement(flag);
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Player Settings"), QStringLiteral("Set Language"));
        QCOMPARE(shownLabels(e), QStringList{"Language:"});
        QVERIFY(e->languageSelector->isVisible());
        QCOMPARE(e->languageSelector->languageCode(), QStringLiteral("en"));
        QCOMPARE(e->languageSelector->mainCombobox()->itemText(0), QStringLiteral("From Cloner"));
    }));
    QCOMPARE(flag->actions.at(0)->actionValue, QStringLiteral("en"));
}

// The expected text is what the editor builds from the fields when expert mode is switched on. For
// "set-view" the pan and tilt are typed in and the 70 is the default field of view. The scale is
// written as factors with four decimals, while the other two rows keep their numbers short.
void TstActionParameters::expertModeRoundTrip_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expertValue");

    QTest::newRow("scale") << "Scale" << "Set Element Scale" << "1.5000/0.5000";
    QTest::newRow("set-view") << "View" << "Set View" << "12.5/-3/70";
    QTest::newRow("auto-rotate") << "Auto Rotate" << "Start Auto Rotate" << "0.5/3";
}

// Switching to expert mode turns the fields into a text, and switching back reads that text into
// the fields again. The trip must not change anything, and the action accepted afterwards in field
// mode must hold the same text that expert mode showed.
void TstActionParameters::expertModeRoundTrip()
{
    QFETCH(QString, group);
    QFETCH(QString, type);
    QFETCH(QString, expertValue);
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, group, type);
        if (group == QLatin1String("Scale")) {
            // The link is released before the numbers are typed, because 150 in a linked X would
            // also be written to Y.
            e->chbValue4->click();
            setNumber(e->dsbValue1, 150);
            setNumber(e->dsbValue1b, 50);
        } else if (group == QLatin1String("View")) {
            setNumber(e->dsbValue1, 12.5);
            setNumber(e->dsbValue2, -3);
        } else {
            setNumber(e->dsbValue1, 0.5);
            setNumber(e->dsbValue2, 3);
        }
        // The texts are read before the first click and compared after the second. All three
        // fields are covered for each type, so a field that the type does not use must not change
        // either.
        const QString before1 = e->dsbValue1->text();
        const QString before2 = e->dsbValue2->text();
        const QString before1b = e->dsbValue1b->text();
        e->chbExpert->click();
        QVERIFY(e->leExpertValue1->isVisible());
        QVERIFY(e->btnExpert1Editor->isVisible());
        QVERIFY(!e->dsbValue1->isVisible());
        QCOMPARE(e->leExpertValue1->text(), expertValue);
        e->chbExpert->click();
        QVERIFY(!e->leExpertValue1->isVisible());
        QVERIFY(!e->btnExpert1Editor->isVisible());
        QCOMPARE(e->dsbValue1->text(), before1);
        QCOMPARE(e->dsbValue2->text(), before2);
        QCOMPARE(e->dsbValue1b->text(), before1b);
    }));
    QCOMPARE(f.button->actions.at(0)->actionValue, expertValue);
}

// Builds the application object that widgets need and runs the slots listed in the class. The moc
// include below it is required because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstActionParameters)
#include "tst_actionparameters.moc"
