// The skin's own settings with nothing selected, and a selected skin
// sound with its preview.
#include "paneltestsupport.h"
#include "skinpropertiesvariables.h"
#include "skinpropertiesskin.h"
#include "skinpropertiessound.h"

#include "custompropertiestable.h"
#include "fhlanguageselector.h"
#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"

#include <QPushButton>
#include <QUrl>

using namespace PanelTest;

// Edits the settings through the panel's own widgets and checks three places each time: the model,
// the undo stack and the widget after an undo. The tests that use a Fixture load the one skin file
// written in initTestCase. None of them saves it, so an edit lasts only as long as its window and
// the order of the tests does not matter. The project test builds its dialog by hand because it
// needs a project with custom properties.
class TestPanelSettings : public WindowTestCase
{
    Q_OBJECT

private:
    // Deleted with the test object. Besides the skin it lends a path, "target", to the sound
    // preview test, which expects that no such file ever appears.
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("panel.fhsk"); }

    // Turns the name in a data row into the spin box to type into. An unlisted name gives a null
    // pointer, so a new row needs an entry here, in field() and in the list of names in
    // numbersReachTheirSetting().
    static QSpinBox *box(SkinProperties *p, const QString &name)
    {
        const QMap<QString, QSpinBox *> boxes{{"width", p->section<SkinPropertiesSkin>()->canvasWidth}, {"height", p->section<SkinPropertiesSkin>()->canvasHeight},
                                              {"grid", p->section<SkinPropertiesSkin>()->canvasGrid},    {"top", p->section<SkinPropertiesSkin>()->marginTop},
                                              {"bottom", p->section<SkinPropertiesSkin>()->marginBottom}, {"left", p->section<SkinPropertiesSkin>()->marginLeft},
                                              {"right", p->section<SkinPropertiesSkin>()->marginRight}};
        return boxes.value(name);
    }
    // Reads the setting that belongs to the same name in box(). The map is built anew on each
    // call, so it shows the model as it is at that moment. An unlisted name gives 0, which looks
    // like a real value.
    static int field(const SkinModel2SPtr &m, const QString &name)
    {
        const QMap<QString, int> fields{{"width", m->width},         {"height", m->height},
                                        {"grid", m->grid},           {"top", m->marginTop},
                                        {"bottom", m->marginBottom}, {"left", m->marginLeft},
                                        {"right", m->marginRight}};
        return fields.value(name);
    }

private slots:
    void initTestCase()
    {
        // This slot takes the place of the base slot of the same name, so the base setup runs only
        // because it is called here.
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile());
    }
    void cleanupTestCase()
    {
        WindowTestCase::cleanupTestCase();
        // The starter is static and outlives the tests. A failed check in the preview test returns
        // before that test's own reset, and would leave behind a function that refers to a dead
        // local list.
        SkinProperties::setSoundStarter({});
    }

    // Each row names a setting, the text typed and the number that must end up in the model.
    void numbersReachTheirSetting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("width") << "width" << "800" << 800;
        // The digit that would go too far is dropped and the number is not pulled down to a
        // maximum: "2500" leaves 250, and in the grid "150" leaves 15.
        QTest::newRow("width capped") << "width" << "2500" << 250;
        QTest::newRow("height") << "height" << "300" << 300;
        QTest::newRow("grid") << "grid" << "25" << 25;
        QTest::newRow("grid capped") << "grid" << "150" << 15;
        QTest::newRow("top margin") << "top" << "25" << 25;
        QTest::newRow("bottom margin") << "bottom" << "4" << 4;
        QTest::newRow("left margin") << "left" << "5" << 5;
        // Margins take four digits, unlike the width, where the fourth digit is refused.
        QTest::newRow("right margin") << "right" << "9999" << 9999;
    }
    // Takes a copy of all seven settings, types one number, and compares: the named setting has
    // the stored value, the other six have not moved, and one undo restores both model and spin
    // box.
    void numbersReachTheirSetting()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Fixture f(skinFile());
        const SkinModel2SPtr model = f.w()->views().skinModel;
        const int before = field(model, name);
        const QStringList names{"width", "height", "grid", "top", "bottom", "left", "right"};
        // Has to be filled before typing, or there would be nothing to compare the untouched
        // settings with.
        QMap<QString, int> others;
        for (const QString &other : names)
            others[other] = field(model, other);
        QSpinBox *b = box(f.panel, name);
        typeInto(b, typed);
        QCOMPARE(field(model, name), stored);
        // The whole number counts as one step, however many digits it has, so the single undo
        // further down is enough to get back to the start.
        QCOMPARE(f.stack()->count(), 1);
        // Every other setting is left alone.
        for (const QString &other : names) {
            if (other != name)
                QCOMPARE(field(model, other), others[other]);
        }
        f.stack()->undo();
        QCOMPARE(field(model, name), before);
        // The undo works on the model, so this shows that the panel follows changes it did not
        // make itself.
        QCOMPARE(b->value(), before);
    }

    // Runs the text settings one after another in a single window: stylesheet, language, then
    // notes. The steps build on each other, as the notes are stored by moving the focus back to
    // the stylesheet field.
    void textSettings()
    {
        Fixture f(skinFile());
        const SkinModel2SPtr model = f.w()->views().skinModel;
        SkinProperties *p = f.panel;
        // A single blank stylesheet shows as empty.
        model->embeddedStylesheet = QStringLiteral(" ");
        // Assigning the member directly notifies nobody, so the signal is sent by hand to make the
        // panel read the model again.
        emit model->changed();
        QCOMPARE(p->section<SkinPropertiesSkin>()->embeddedStylesheet->text(), QString());
        p->section<SkinPropertiesSkin>()->embeddedStylesheet->setFocus();
        QTest::keyClicks(p->section<SkinPropertiesSkin>()->embeddedStylesheet, ".a{}");
        QTest::keyClick(p->section<SkinPropertiesSkin>()->embeddedStylesheet, Qt::Key_Return);
        // The blank that stood for "empty" must not end up in front of the typed text: the result
        // is ".a{}" and not " .a{}".
        QCOMPARE(model->embeddedStylesheet, QStringLiteral(".a{}"));
        // The language goes as its code.
        QComboBox *main = p->section<SkinPropertiesSkin>()->language->mainCombobox();
        // Entry 0 is "Auto Detect", so a real language starts at 1. The third entry is preferred,
        // and the second is taken if the list is shorter.
        main->setCurrentIndex(main->count() > 2 ? 2 : 1);
        QVERIFY(!model->language.isEmpty());
        QCOMPARE(model->language, p->section<SkinPropertiesSkin>()->language->languageCode());
        QVERIFY(!p->section<SkinPropertiesSkin>()->language->subCombobox()->isHidden());
        // "Auto Detect" stores no language (a cleared text setting is one
        // blank) and hides the region list.
        QCOMPARE(main->itemText(0), QStringLiteral("Auto Detect"));
        main->setCurrentIndex(0);
        QCOMPARE(model->language, QStringLiteral(" "));
        // Waits with the event loop running, since the list may be hidden a little later than the
        // model changes.
        QTRY_VERIFY(p->section<SkinPropertiesSkin>()->language->subCombobox()->isHidden());
        main->setCurrentIndex(main->count() > 2 ? 2 : 1);
        QVERIFY(!model->language.isEmpty());
        // Skin notes when leaving the field.
        p->header(SkinProperties::SectionSkinNotes)->setExpanded(true);
        // The section is opened first because a hidden field does not receive the keyboard focus.
        p->section<SkinPropertiesSkin>()->skinNotes->setFocus();
        QTest::keyClicks(p->section<SkinPropertiesSkin>()->skinNotes, "todo");
        p->section<SkinPropertiesSkin>()->embeddedStylesheet->setFocus();
        QCOMPARE(model->skinNotes, QStringLiteral("todo"));
        FhTest::saveScreenshot(p, "panel-settings");
    }

    // Loads a small project, gives its master node two custom properties, and follows them from
    // the table in the panel into the skin's variables and back out by undo.
    void projectPropertiesBecomeVariables()
    {
        const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour></tour>"
                                           "<panorama><id>master</id></panorama></halvoraconfig>");
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        // Zero means that the project was loaded. The master node used next comes from this XML.
        QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
        HlvConfigPanorama *master = project->masterNode()->config();
        // The last argument comes back as the variable's initial value: "7" is looked for in the
        // skin after the properties are added.
        master->addCustomProperty(QStringLiteral("price"), 1, QStringLiteral("Price"), 1, QStringLiteral("7"));
        master->addCustomProperty(QStringLiteral("room"), 0, QStringLiteral("Room name"), 0, QString());
        // Becomes null if the dialog is deleted elsewhere, which makes the delete at the end
        // harmless in that case.
        QPointer<DialogSkin2> w(new DialogSkin2(nullptr, project, false, false));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        SkinProperties *p = w->views().properties;
        p->header(SkinProperties::SectionVariables)->setExpanded(true);
        QTRY_VERIFY(p->section<SkinPropertiesVariables>()->customProperties->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesVariables>()->addCustomProperties->isVisibleTo(p));

        // Nothing chosen: a warning and no change.
        const int asked = int(asker.asked.size());
        QTest::mouseClick(p->section<SkinPropertiesVariables>()->addCustomProperties, Qt::LeftButton);
        QCOMPARE(asker.asked.size(), asked + 1);
        QCOMPARE(asker.asked.last().title, QStringLiteral("Warning"));
        QCOMPARE(asker.asked.last().text,
                 QStringLiteral("You first have to select the variables you want to add to the skin in the table above!"));
        QUndoStack *stack = w->views().skinController->undoStack();
        QCOMPARE(stack->count(), 0);

        // Gives a point in the middle of a table row, with rows of 24 pixels below one strip of
        // the same height: row 0 is clicked at y 36, row 1 at y 60.
        auto row = [](int r) { return QPoint(30, (r + 1) * 24 + 12); };
        QTest::mouseClick(p->section<SkinPropertiesVariables>()->customProperties, Qt::LeftButton, Qt::NoModifier, row(0));
        // Control adds the second row. A plain click would replace the selection and only one
        // property would be added.
        QTest::mouseClick(p->section<SkinPropertiesVariables>()->customProperties, Qt::LeftButton, Qt::ControlModifier, row(1));
        QCOMPARE(p->section<SkinPropertiesVariables>()->customProperties->getSelectedCustomProperties().size(), 2);
        FhTest::saveScreenshot(p, "panel-project-properties");
        QTest::mouseClick(p->section<SkinPropertiesVariables>()->addCustomProperties, Qt::LeftButton);
        // Both variables arrive in one step, so the one undo below has to remove both.
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->text(0), QStringLiteral("Add Custom Property Variables"));
        QVERIFY(w->views().skinModel->findVariable("price"));
        QCOMPARE(w->views().skinModel->findVariable("price")->initValue, QStringLiteral("7"));
        QVERIFY(w->views().skinModel->findVariable("room"));
        // Both are in the skin now, so the block hides.
        QTRY_VERIFY(!p->section<SkinPropertiesVariables>()->customProperties->isVisibleTo(p));
        stack->undo();
        QVERIFY(!w->views().skinModel->findVariable("price"));
        QVERIFY(!w->views().skinModel->findVariable("room"));
        stack->setClean();
        delete w.data();
    }

    // Changes level, loop and id in turn, and checks after the first edit that loop, id and data
    // kept their values. The panel writes to a sound with several fields, so an edit could easily
    // carry the others along.
    void soundEdits()
    {
        Fixture f(skinFile());
        f.selectSound("beep");
        SkinSound *sound = f.w()->views().skinModel->sounds.first();
        // A copy of the bytes taken before the edit. Comparing the sound with itself afterwards
        // would prove nothing.
        const QByteArray data = sound->data;
        SkinProperties *p = f.panel;
        typeInto(p->section<SkinPropertiesSound>()->soundLevel, "0.5");
        QCOMPARE(sound->level, 0.5f);
        QCOMPARE(sound->loop, 2);
        QCOMPARE(sound->id, QStringLiteral("beep"));
        QCOMPARE(sound->data, data);
        f.stack()->undo();
        // QCOMPARE compares floats with a small tolerance, so 0.8, which has no exact binary form,
        // can be checked like this.
        QCOMPARE(sound->level, 0.8f);
        typeInto(p->section<SkinPropertiesSound>()->soundLoop, "-1");
        QCOMPARE(sound->loop, -1);
        p->section<SkinPropertiesSound>()->soundId->setFocus();
        // Puts the cursor behind the text without selecting it, so the typed "s" makes "beeps"
        // instead of replacing "beep".
        p->section<SkinPropertiesSound>()->soundId->end(false);
        QTest::keyClicks(p->section<SkinPropertiesSound>()->soundId, "s");
        QCOMPARE(f.w()->views().skinModel->sounds.first()->id, QStringLiteral("beeps"));
        QCOMPARE(p->section<SkinPropertiesSound>()->soundId->text(), QStringLiteral("beeps"));
    }

    // Each preview plays from its own temporary file, removed when it stops.
    void soundPreviewUsesPrivateFile()
    {
        QList<QUrl> started;
        // Records the address instead of playing, so the test needs no audio device. The list is
        // captured by reference and must outlive the starter.
        SkinProperties::setSoundStarter([&started](QMediaPlayer *, const QUrl &url) { started << url; });
        // Declared outside the inner block because the path is checked once more after the window
        // is gone.
        QString file;
        {
            Fixture f(skinFile());
            f.selectSound("beep");
            SkinProperties *p = f.panel;
            QTest::mouseClick(p->section<SkinPropertiesSound>()->soundPreview, Qt::LeftButton);
            QCOMPARE(started.size(), 1);
            file = started.first().toLocalFile();
            QCOMPARE(file, p->soundPreviewFile());
            QVERIFY(QFileInfo(file).fileName() != QStringLiteral("Halvora_TempSkinSound.mp3"));
            QFile f1(file);
            QVERIFY(f1.open(QIODevice::ReadOnly));
            QCOMPARE(f1.readAll(), f.w()->views().skinModel->sounds.first()->data);
            // Masks out the two bits for other users. Comparing with an empty set means that
            // neither reading nor writing is open to them.
            QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());

            // A planted file under the old fixed name is never written.
            const QString fixed = QDir::temp().filePath("Halvora_TempSkinSound.mp3");
            // A link cannot be created where a file already exists, so a leftover from an earlier
            // run is cleared first.
            QFile::remove(fixed);
            // The link leads to a file that does not exist. Writing through the fixed name would
            // create that file, so its absence later shows that the name was left alone.
            QVERIFY(QFile::link(dir.filePath("target"), fixed));
            QTest::mouseClick(p->section<SkinPropertiesSound>()->soundPreview, Qt::LeftButton); // stop
            QVERIFY(!QFile::exists(file));
            QVERIFY(p->soundPreviewFile().isEmpty());
            QTest::mouseClick(p->section<SkinPropertiesSound>()->soundPreview, Qt::LeftButton); // play again
            // Two starts after three clicks: the middle click stopped the preview and started
            // nothing.
            QCOMPARE(started.size(), 2);
            QVERIFY(started.last().toLocalFile() != fixed);
            QVERIFY(!QFile::exists(dir.filePath("target")));
            QFile::remove(fixed);
            // Now the path of the second preview, which is still running when the block ends and
            // the window closes.
            file = p->soundPreviewFile();
            QVERIFY(QFile::exists(file));
        }
        // Closing the window removes the file of a running preview.
        QVERIFY(!QFile::exists(file));
        // Must happen before the list leaves scope, as the starter still refers to it.
        SkinProperties::setSoundStarter({});
    }
};

QTEST_MAIN(TestPanelSettings)
#include "tst_panelsettings.moc"
