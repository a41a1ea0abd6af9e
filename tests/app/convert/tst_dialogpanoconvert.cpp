// The Convert Panorama dialog's controls on real projects: the layouts it
// offers, the defaults it proposes and stores, and how the output name, the
// format and the quality follow each other as the user types and chooses.

#include "../dialogs/dialogtestproject.h"
#include "dialogpanoconvert.h"
#include "fhpanoconvertrun.h"
#include "hlvpanorama.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace DialogTest;

namespace {

// Items are returned in the combo's own order, so comparing the result with an expected list
// checks the order as well as the content.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// findText() gives -1 for a text that is not in the list, and setCurrentIndex(-1) then clears the
// selection. A mistyped item does not fail here but in whatever the caller compares next.
void chooseItem(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

// Builds the input of a six-file cube node. The two-string arg() fills %1 and %2 in one pass, then
// arg(i) fills %3, so base "f" and i = 0 give <filenamefront>f_0.png</filenamefront>. Numbers 0 to
// 5 match the f_0.png to f_5.png that init() writes, so the order of the keys decides which
// picture becomes which face.
QString cubeFacesInput(const QString &base)
{
    QString xml = QStringLiteral("<input><type>cubefaces</type>");
    const char *const keys[] = {"front", "right", "back", "left", "top", "bottom"};
    for (int i = 0; i < 6; ++i)
        xml += QStringLiteral("<filename%1>%2_%3.png</filename%1>").arg(QLatin1String(keys[i]), base).arg(i);
    return xml + QStringLiteral("</input>");
}

} // namespace

// QtTest finds the tests through the private slots and runs each one once per row of its "_data"
// partner. init() runs before every row, so no row can rely on files or settings left by an
// earlier one.
class TestDialogPanoConvert : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void offeredTypes_data();
    void offeredTypes();
    void proposals_data();
    void proposals();
    void autoSize_data();
    void autoSize();
    void outputFormatAndQuality();
    void savedDefaults();

private:
    // One node (or several) in the temporary folder; the first is current.
    FhPanoProjectControllerSPtr project(const QStringList &nodeBodies);

    FhTest::IsolatedSettings m_settings;
    // Replaced by init() for each row. Destroying the old QTemporaryDir removes its folder, so
    // paths from a previous row are no longer valid.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestDialogPanoConvert::initTestCase()
{
    initEnvironment();
}

// A QVERIFY that fails here makes QtTest skip the test function for that row, so the tests can
// take the images for granted.
void TestDialogPanoConvert::init()
{
    // The tests store defaults that the dialog picks up when it is built, so a value left over
    // from another row would change the proposals.
    m_settings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path() + QStringLiteral("/p");
    QVERIFY(writeImage(m_folder + QStringLiteral("/a.jpg"), pattern(256, 128)));
    QVERIFY(writeImage(m_folder + QStringLiteral("/other/b.jpg"), pattern(256, 128)));
    // Square, unlike the 2:1 a.jpg: declared as equirectangular, this is the picture the stereo
    // row of offeredTypes() uses.
    QVERIFY(writeImage(m_folder + QStringLiteral("/pair.png"), pattern(256, 256)));
    // Hues run from 0 to 300 in steps of 60, which gives each face its own colour and stays below
    // the 360 that QColor::fromHsv() does not accept.
    for (int i = 0; i < 6; ++i)
        QVERIFY(writeImage(m_folder + QStringLiteral("/f_%1.png").arg(i), solid(64, QColor::fromHsv(i * 60, 255, 255))));
}

// Node ids follow the list position: the first body gets n1, the second n2. QVERIFY cannot be used
// here because it returns without a value, so a failed load gives back a null pointer, and callers
// must check it before use.
FhPanoProjectControllerSPtr TestDialogPanoConvert::project(const QStringList &nodeBodies)
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QStringList bodies;
    for (int i = 0; i < nodeBodies.size(); ++i)
        bodies << QStringLiteral("<id>n%1</id>").arg(i + 1) + nodeBodies.at(i);
    if (!openProject(*controller, m_folder + QStringLiteral("/project.hlvr"), tourXml(bodies), true))
        return {};
    controller->project()->setCurrentNodeIndex(0);
    return controller;
}

void TestDialogPanoConvert::offeredTypes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("swap");
    // The stereo row expects exactly these four, and the mono row expects the same four first with
    // the cross, tee and cube layouts after them.
    const QStringList four = {"Equirectangular", "Vertical Strip", "Horizontal Strip", "Horizontal Strip (VR)"};
    QTest::newRow("mono-offers-nine")
        << "<input><filename>a.jpg</filename></input>"
        << four + QStringList{"Vertical Cross", "Horizontal Cross", "Vertical Tee", "Horizontal Tee", "Cube Faces"}
        << false;
    QTest::newRow("stereo-offers-four-and-swap")
        << "<input><type>equirectangular</type><filename>pair.png</filename></input>" << four << true;
}

// Each row stores a default type its dialog does not list. For the stereo row that is 19, the
// value savedDefaults() reads back for Cube Faces. It has to be stored before the dialog is
// constructed.
void TestDialogPanoConvert::offeredTypes()
{
    QFETCH(QString, input);
    QFETCH(QStringList, types);
    QFETCH(bool, swap);
    // A stored default that is not offered leaves the first item current.
    QSettings().setValue(QStringLiteral("convert/defaultformat"), swap ? 19 : 12);
    FhPanoProjectControllerSPtr controller = project({input});
    QVERIFY(controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    QCOMPARE(itemTexts(dialog.typeCombo()), types);
    QCOMPARE(dialog.typeCombo()->currentIndex(), 0);
    // Without a stereo input there is no check box at all, not a hidden one, so the accessor
    // returns null and the checks below need the guard.
    QCOMPARE(dialog.swapCheck() != nullptr, swap);
    if (swap) {
        QVERIFY(dialog.swapCheck()->isVisible());
        QCOMPARE(dialog.swapCheck()->text(), QStringLiteral("Swap Left/Right"));
        QVERIFY(!dialog.swapCheck()->isChecked());
    }
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Convert Panorama"));
    // The row's tag is part of the picture's name, which keeps the two rows from sharing one file.
    QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("dialogpanoconvert-") + QTest::currentDataTag()).isEmpty());
}

void TestDialogPanoConvert::proposals_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<int>("storedType"); // 0: none stored
    QTest::addColumn<QString>("choose"); // type chosen afterwards, empty for none
    QTest::addColumn<QString>("output"); // "{p}" the project folder
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<bool>("sizeEnabled");
    QTest::addColumn<bool>("faceNamesShown");

    // The image is 256 wide, and 256 / pi = 81.5, cut to the face size 81 expected in the rows
    // below.
    const QString a = QStringLiteral("<input><filename>a.jpg</filename></input>");
    // The first layout, Equirectangular, is the default; a stored cube layout proposes "_cube".
    QTest::newRow("equirectangular-with-stored-strip-proposes-cube")
        << QStringList{a} << 10 << QString() << "{p}/a_cube.tif" << "Cube Face Size:" << "81" << true << false;
    // The target layout equals the source layout here, so the size is still shown but cannot be
    // edited.
    QTest::newRow("stored-equirectangular-proposes-equi-size-disabled")
        << QStringList{a} << 7 << QString() << "{p}/a_equi.tif" << "Cube Face Size:" << "81" << false << false;
    QTest::newRow("cube-faces-shows-face-names")
        << QStringList{a} << 0 << "Cube Faces" << "{p}/a_cube.tif" << "Cube Face Size:" << "81" << true << true;
    // Faces are 64 wide: 64 * pi = 201.06, cut to 201 and lowered to the even width 200. The face
    // number is dropped from the name, so f_0.png leads to f_equi.tif.
    QTest::newRow("cube-face-node-width-even")
        << QStringList{cubeFacesInput(QStringLiteral("f"))} << 0 << QString() << "{p}/f_equi.tif" << "Width:"
        << "200" << true << false;
    QTest::newRow("cube-face-node-to-cross-size-disabled")
        << QStringList{cubeFacesInput(QStringLiteral("f"))} << 0 << "Horizontal Cross" << "{p}/f_cube.tif"
        << "Width:" << "200" << false << false;
    // Both images are 256 wide, yet the size reads "auto" rather than 81. As the nodes lie in
    // different folders, the output holds placeholders instead of one path.
    QTest::newRow("two-folders-placeholder-and-auto")
        << QStringList{a, QStringLiteral("<input><filename>other/b.jpg</filename></input>")} << 10 << QString()
        << "$(d)/$(n)_cube.tif" << "Cube Face Size:" << "auto" << true << false;
}

void TestDialogPanoConvert::proposals()
{
    QFETCH(QStringList, nodes);
    QFETCH(int, storedType);
    QFETCH(QString, choose);
    QFETCH(QString, output);
    QFETCH(QString, sizeLabel);
    QFETCH(QString, sizeText);
    QFETCH(bool, sizeEnabled);
    QFETCH(bool, faceNamesShown);
    if (storedType)
        QSettings().setValue(QStringLiteral("convert/defaultformat"), storedType);
    FhPanoProjectControllerSPtr controller = project(nodes);
    QVERIFY(controller);
    HlvPanoramaProjectSPtr p = controller->project();
    // With several nodes the dialog is expected to take all selected ones, not just the node
    // passed to it. The count compared below confirms that.
    if (nodes.size() > 1)
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            node->setSelected(true);
    DialogPanoConvert dialog(controller, p->nodeAt(0), nullptr);
    // isVisible() is false for every child of a window that is not shown, so the face name checks
    // at the end depend on this call.
    dialog.show();
    if (!choose.isEmpty())
        chooseItem(dialog.typeCombo(), choose);
    QCOMPARE(dialog.nodes().size(), nodes.size());
    // replace() changes a string in place, hence the copy. The row can only hold "{p}" because the
    // temporary folder differs on each run.
    QCOMPARE(dialog.outputEdit()->text(), QString(output).replace(QStringLiteral("{p}"), m_folder));
    QCOMPARE(dialog.sizeLabel()->text(), sizeLabel);
    // Compared as text, since one row expects the word "auto" and not a number.
    QCOMPARE(dialog.sizeSpin()->text(), sizeText);
    QCOMPARE(dialog.sizeSpin()->isEnabled(), sizeEnabled);
    QCOMPARE(dialog.sizeLabel()->isEnabled(), sizeEnabled);
    QCOMPARE(dialog.faceNameCombo()->isVisible(), faceNamesShown);
    QCOMPARE(dialog.faceNameLabel()->isVisible(), faceNamesShown);
}

void TestDialogPanoConvert::autoSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("faceWidth");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<bool>("usePi");
    QTest::addColumn<int>("expected");
    // 2000 * pi = 6283.2, and the full width is brought down to the even 6282. With the factor
    // four the next row gets 4 * 2000 = 8000.
    QTest::newRow("cube-2000-pi-even-width") << int(HlvPanorama::TypeCubeFaces) << 0 << 2000 << 360.0 << true << 6282;
    QTest::newRow("cube-2000-four") << int(HlvPanorama::TypeCubeFaces) << 0 << 2000 << 360.0 << false << 8000;
    // The opposite direction, from full width to face edge: 8000 / pi = 2546.5 is cut to 2546,
    // while 8000 / 4 gives 2000.
    QTest::newRow("equirectangular-face-edge-pi") << int(HlvPanorama::TypeEquirectangular) << 8000 << 0 << 360.0
                                                  << true << 2546;
    QTest::newRow("equirectangular-face-edge-four") << int(HlvPanorama::TypeEquirectangular) << 8000 << 0 << 360.0
                                                    << false << 2000;
    // 1000 pixels cover 120 of 360 degrees, so the full turn needs 1000 * 360 / 120 = 3000. Pi
    // plays no part in this result although usePi is set.
    QTest::newRow("cylinder-full-width") << int(HlvPanorama::TypeCylindrical) << 1000 << 0 << 120.0 << true << 3000;
}

void TestDialogPanoConvert::autoSize()
{
    QFETCH(int, type);
    QFETCH(int, imageWidth);
    QFETCH(int, faceWidth);
    QFETCH(double, hfov);
    QFETCH(bool, usePi);
    QFETCH(int, expected);
    QCOMPARE(FhPanoConvertRun::autoOutputSize(type, imageWidth, faceWidth, hfov, usePi), expected);
}

void TestDialogPanoConvert::outputFormatAndQuality()
{
    FhPanoProjectControllerSPtr controller = project({QStringLiteral("<input><filename>a.jpg</filename></input>")});
    QVERIFY(controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    QVERIFY(!dialog.qualitySpin()->isEnabled());
    QCOMPARE(dialog.formatCombo()->currentData().toString(), QStringLiteral("tif"));
    QCOMPARE(dialog.formatCombo()->currentText(), QStringLiteral("TIFF (.tif)"));

    dialog.activateWindow();
    // Keyboard focus only takes effect in an active window. Without the wait, the Tab key below
    // might not make the field lose focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *output = dialog.outputEdit();
    output->setFocus();
    // Typing replaces the selection; otherwise the proposed path would stay in front of the new
    // name.
    output->selectAll();
    QTest::keyClicks(output, QStringLiteral("x.jpg"));
    QTest::keyClick(output, Qt::Key_Tab); // leaving the field
    QCOMPARE(dialog.formatCombo()->currentData().toString(), QStringLiteral("jpg"));
    QVERIFY(dialog.qualitySpin()->isEnabled());
    QVERIFY(dialog.qualitySlider()->isEnabled());

    // Now the other direction: choosing a format rewrites the suffix of the typed name and leaves
    // the rest, so x.jpg becomes x.png.
    chooseItem(dialog.formatCombo(), QStringLiteral("PNG (.png)"));
    QCOMPARE(output->text(), QStringLiteral("x.png"));
    QVERIFY(!dialog.qualitySpin()->isEnabled());
    QVERIFY(!dialog.qualitySlider()->isEnabled());

    // A suffix not in the list leaves no format current and the quality off.
    output->setFocus();
    output->selectAll();
    QTest::keyClicks(output, QStringLiteral("x.gif"));
    QTest::keyClick(output, Qt::Key_Tab); // leaving the field
    QCOMPARE(dialog.formatCombo()->currentIndex(), -1);
    QVERIFY(!dialog.qualitySpin()->isEnabled());

    // Spin box and slider always show the same value.
    dialog.qualitySlider()->setValue(35);
    // The two values differ, so each direction has to carry its own change across. This also works
    // while the quality is disabled, as it is after x.gif.
    QCOMPARE(dialog.qualitySpin()->value(), 35);
    dialog.qualitySpin()->setValue(72);
    QCOMPARE(dialog.qualitySlider()->value(), 72);
}

// The first dialog is destroyed at the end of the inner block, before the second is built, so what
// the second one shows has to come from the stored settings.
void TestDialogPanoConvert::savedDefaults()
{
    FhPanoProjectControllerSPtr controller = project({QStringLiteral("<input><filename>a.jpg</filename></input>")});
    QVERIFY(controller);
    {
        DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
        dialog.show();
        chooseItem(dialog.typeCombo(), QStringLiteral("Cube Faces"));
        chooseItem(dialog.faceNameCombo(), QStringLiteral("'front'..'bottom'"));
        chooseItem(dialog.formatCombo(), QStringLiteral("JPEG (.jpg)"));
        dialog.qualitySpin()->setValue(55);
        dialog.applyPatchesCheck()->setChecked(false);
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Save as Default")));
    }
    // QSettings objects for the same location within one process share their data, so the values
    // can be read without a sync().
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("convert/defaultformat")).toInt(), 19);
    // What is stored is the name of the last face, not the text of the combo item. The second
    // dialog has to map it back to "'front'..'bottom'".
    QCOMPARE(settings.value(QStringLiteral("convert/cfname")).toString(), QStringLiteral("bottom"));
    QCOMPARE(settings.value(QStringLiteral("convert/defaultfileformat")).toString(), QStringLiteral("jpg"));
    QCOMPARE(settings.value(QStringLiteral("convert/defaultquality")).toInt(), 55);
    QCOMPARE(settings.value(QStringLiteral("convert/applypatches")).toBool(), false);

    DialogPanoConvert again(controller, controller->project()->nodeAt(0), nullptr);
    again.show();
    QCOMPARE(again.typeCombo()->currentText(), QStringLiteral("Cube Faces"));
    QCOMPARE(again.faceNameCombo()->currentText(), QStringLiteral("'front'..'bottom'"));
    // Joins two restored defaults: the cube layout gives "_cube" and the file format gives ".jpg".
    // JPEG is also why the quality is enabled from the start.
    QCOMPARE(again.outputEdit()->text(), m_folder + QStringLiteral("/a_cube.jpg"));
    QCOMPARE(again.qualitySlider()->value(), 55);
    QVERIFY(again.qualitySpin()->isEnabled());
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it
// for the test to link.
QTEST_MAIN(TestDialogPanoConvert)
#include "tst_dialogpanoconvert.moc"
