// The conversion run behind "Convert" in the Convert Panorama dialog, on real
// projects in a temporary folder: the files it writes (sizes, cell colours,
// alpha, headings), the node's new input in the stored project, the undo
// macro and its undo, and the refusals, skips, failures and cancels.

#include "../dialogs/dialogtestproject.h"
#include "dialogpanoconvert.h"
#include "fhpanoramaelementpatch.h"
#include "fhprogresswidget.h"
#include "hlvpanorama.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace DialogTest;

namespace {

// The index is the face number used throughout: front, right, back, left, top, bottom. The file
// f_2.png, the entry at 2 and a ":2" in the layout table therefore all mean the back face.
const QColor FaceColours[6] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

// Builds the input element for the six face files that init writes. The first arg fills both
// places of %1, the second the number, so the first round gives
// <filenamefront>f_0.png</filenamefront>.
QString cubeFacesInput()
{
    QString xml = QStringLiteral("<input><type>cubefaces</type>");
    const char *const keys[] = {"front", "right", "back", "left", "top", "bottom"};
    for (int i = 0; i < 6; ++i)
        xml += QStringLiteral("<filename%1>f_%2.png</filename%1>").arg(QLatin1String(keys[i])).arg(i);
    return xml + QStringLiteral("</input>");
}

// Loads through the program's own image class. A file that fails to load gives a null image, whose
// 0 x 0 size fails the callers' size checks.
QImage readImage(const QString &path)
{
    FhTiledImageSPtr image(new FhTiledImage());
    return image->load(path) ? image->toQImage() : QImage();
}

// A text that is not in the box makes findText return -1, which clears the selection instead of
// keeping the old one.
void choose(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

// Enters the name as a user would: the old text is selected so that typing replaces it, and Tab
// leaves the field. The window must be active for the focus to move. A failing QVERIFY returns
// from this helper alone; the calling test goes on with the failure recorded.
void setOutput(DialogPanoConvert &dialog, const QString &text)
{
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *edit = dialog.outputEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab); // leaving the field
}

// "x|y|r,g,b,a" at the centre of each listed cell (cell edge c).
QString cellAt(const QImage &image, int column, int row, int c)
{
    // The centre keeps clear of blending at cell borders: column 2, row 1 with an edge of 64 reads
    // pixel (160, 96).
    const QRgb p = image.pixel(column * c + c / 2, row * c + c / 2);
    return QStringLiteral("%1,%2,%3,%4").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).arg(qAlpha(p));
}

// Writes the colour in the form cellAt returns, always opaque, so that the two texts can be
// compared directly: red becomes "255,0,0,255".
QString colourText(QColor c)
{
    return QStringLiteral("%1,%2,%3,255").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// Each test opens a small project in the folder init has made, sets up the dialog on its first
// node, clicks Convert and then compares files, stored XML and undo stack. Nothing on disk carries
// over from one test or data row to the next.
class TestConvertRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void equirectangularToCubeFaces();
    void cubeLayouts_data();
    void cubeLayouts();
    void cubeFacesToEquirectangular();
    void appliedPatchesAreDeleted();
    void refusals_data();
    void refusals();
    void clashingNodeIsSkipped();
    void faceWriteFailureNamesTheFace();
    void cancelKeepsEarlierNodes();
    void stereoStripSwapsEyes();

private:
    // Opens a project with one node per body and makes the first node current. The result is null
    // when opening fails, so callers check it before use.
    FhPanoProjectControllerSPtr project(const QStringList &nodeBodies, const QString &master = QString());
    // Gives a path in the current case's folder, hence meaningful only once init has set m_folder.
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    FhTest::IsolatedSettings m_settings;
    // Held by pointer so that init can replace it; the folder is deleted with its owner.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestConvertRun::initTestCase()
{
    initEnvironment();
}

// Qt Test calls this before each test function and each data row, so a test may overwrite or
// delete the pictures freely.
void TestConvertRun::init()
{
    m_settings.clear();
    // An empty handler drops whatever an earlier test had installed.
    FhAsker::setHandler({});
    // The assignment destroys the previous test's directory object and with it that test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path() + QStringLiteral("/p");
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")})
        QVERIFY(writeImage(file(name), pattern(256, 128)));
    QVERIFY(writeImage(file(QStringLiteral("d.png")), pattern(256, 128)));
    // Two 2:1 pictures stacked: the 256 x 256 shape of a stereo pair.
    QVERIFY(writeImage(file(QStringLiteral("pair.png")), pattern(256, 256)));
    QVERIFY(writeImage(file(QStringLiteral("patch.png")), solid(16, Qt::white)));
    for (int i = 0; i < 6; ++i)
        QVERIFY(writeImage(file(QStringLiteral("f_%1.png").arg(i)), solid(64, FaceColours[i])));
}

FhPanoProjectControllerSPtr TestConvertRun::project(const QStringList &nodeBodies, const QString &master)
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QStringList bodies;
    // Ids follow the list order from n1, so the body at index 1 becomes node n2.
    for (int i = 0; i < nodeBodies.size(); ++i)
        bodies << QStringLiteral("<id>n%1</id>").arg(i + 1) + nodeBodies.at(i);
    if (!openProject(*controller, file(QStringLiteral("project.hlvr")), tourXml(bodies, master), true))
        return {};
    controller->project()->setCurrentNodeIndex(0);
    return controller;
}

void TestConvertRun::equirectangularToCubeFaces()
{
    // A node with a position and a north direction: every face carries its heading.
    FhPanoProjectControllerSPtr controller =
        project({QStringLiteral("<input><filename>a.jpg</filename></input><userdata><latitude>47.5</latitude>"
                                "<longitude>9.5</longitude></userdata><viewingparameter><pannorth>100</pannorth>"
                                "</viewingparameter>")});
    QVERIFY(controller);
    const QString before = storedXml(*controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Cube Faces"));
    // With this naming the face number goes before the extension, so a_cube.tif is written as
    // a_cube_0.tif to a_cube_5.tif.
    choose(dialog.faceNameCombo(), QStringLiteral("'_0'..'_5'"));
    dialog.sizeSpin()->setValue(64);
    // The proposed name is made from the input's base name, a suffix for the cube layout and the
    // TIFF extension.
    QCOMPARE(dialog.outputEdit()->text(), file(QStringLiteral("a_cube.tif")));
    Answers answers;
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // North plus 90 degrees per side face, as the compass direction the file carries.
    const double headings[6] = {100, 190, 280, 10, 100, 100};
    // The left face shows the wrap past north: 100 + 270 = 370, stored as 10. Top and bottom keep
    // the heading of the front.
    for (int i = 0; i < 6; ++i) {
        const QString face = file(QStringLiteral("a_cube_%1.tif").arg(i));
        QCOMPARE(readImage(face).size(), QSize(64, 64));
        QProcess exiftool;
        exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-n"), QStringLiteral("-s3"),
                                                    QStringLiteral("-GPSImgDirection"), face});
        QVERIFY(exiftool.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(exiftool.readAllStandardOutput()).trimmed().toDouble(), headings[i]);
    }
    const QString xml = storedXml(*controller);
    QVERIFY(xml.contains(QStringLiteral("<type>cubefaces</type>")));
    QVERIFY(xml.contains(QStringLiteral("<filenamefront>a_cube_0.tif</filenamefront>")));
    QVERIFY(xml.contains(QStringLiteral("<filenamebottom>a_cube_5.tif</filenamebottom>")));
    QCOMPARE(history(*controller), QStringList{QStringLiteral("Convert Input")});
    const QUndoCommand *macro = controller->undoStack()->command(0);
    // The input change is the macro's one child here, as the node has no patches to delete.
    QCOMPARE(macro->childCount(), 1);
    QCOMPARE(macro->child(0)->text(), QStringLiteral("Modify Input"));
    controller->undoStack()->undo();
    // The undone input holds the old type and file (its empty keys written out).
    const QString undone = storedXml(*controller);
    QVERIFY(undone.contains(QStringLiteral("<filename>a.jpg</filename>")));
    QVERIFY(!undone.contains(QStringLiteral("cubefaces")));
    QVERIFY(!undone.contains(QStringLiteral("a_cube_")));
    QVERIFY(before.contains(QStringLiteral("<filename>a.jpg</filename>")));
}

// An entry such as "2,1:1" says that column 2, row 1 shows face 1. With cells of 64 pixels, pixel
// (160, 96) must then be the green of the right face.
void TestConvertRun::cubeLayouts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<QStringList>("expected"); // "column,row:face" (face -1: transparent)
    QTest::addColumn<QString>("inputType");
    QTest::newRow("horizontal-cross")
        << "Horizontal Cross" << QSize(4, 3)
        << QStringList{"1,0:4", "0,1:3", "1,1:0", "2,1:1", "3,1:2", "1,2:5", "0,0:-1", "3,2:-1"} << "cross";
    QTest::newRow("vertical-tee") << "Vertical Tee" << QSize(3, 4)
                                  << QStringList{"0,0:3", "1,0:0", "2,0:1", "1,1:5", "1,2:2", "1,3:4", "0,3:-1"}
                                  << "tee";
    QTest::newRow("vertical-strip") << "Vertical Strip" << QSize(1, 6)
                                    << QStringList{"0,0:0", "0,1:1", "0,2:2", "0,3:3", "0,4:4", "0,5:5"}
                                    << "strip";
    // The VR strip has its own face order: right, left, top, bottom, back, front.
    QTest::newRow("horizontal-strip-vr") << "Horizontal Strip (VR)" << QSize(6, 1)
                                         << QStringList{"0,0:1", "1,0:3", "2,0:4", "3,0:5", "4,0:2", "5,0:0"}
                                         << "stripvr";
}

void TestConvertRun::cubeLayouts()
{
    QFETCH(QString, type);
    QFETCH(QSize, cells);
    QFETCH(QStringList, expected);
    QFETCH(QString, inputType);
    FhPanoProjectControllerSPtr controller = project({cubeFacesInput()});
    QVERIFY(controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), type);
    // PNG is lossless and keeps alpha, which the exact colour comparison and the transparent cells
    // below depend on.
    choose(dialog.formatCombo(), QStringLiteral("PNG (.png)"));
    QCOMPARE(dialog.outputEdit()->text(), file(QStringLiteral("f_cube.png")));
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QImage image = readImage(file(QStringLiteral("f_cube.png")));
    // No size is entered, so this also checks that the cells take the 64 pixel edge of the source
    // faces: the horizontal cross comes out as 256 x 192.
    QCOMPARE(image.size(), QSize(cells.width() * 64, cells.height() * 64));
    for (const QString &cell : expected) {
        const QStringList parts = cell.split(QLatin1Char(':'));
        const QStringList pos = parts.at(0).split(QLatin1Char(','));
        const int face = parts.at(1).toInt();
        const QString colour = cellAt(image, pos.at(0).toInt(), pos.at(1).toInt(), 64);
        // Only the last field, the alpha, is compared; the colour beneath a transparent pixel does
        // not matter. In the other branch the cell text is put before both sides so that a failure
        // tells which cell is wrong.
        if (face < 0)
            QCOMPARE(QStringLiteral("%1 %2").arg(cell, colour).section(QLatin1Char(','), -1), QStringLiteral("0"));
        else
            QCOMPARE(cell + QLatin1Char(' ') + colour, cell + QLatin1Char(' ') + colourText(FaceColours[face]));
    }
    const QString xml = storedXml(*controller);
    QVERIFY2(xml.contains(QStringLiteral("<type>%1</type>").arg(inputType)), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<filename>f_cube.png</filename>")));
}

void TestConvertRun::cubeFacesToEquirectangular()
{
    FhPanoProjectControllerSPtr controller = project({cubeFacesInput()});
    QVERIFY(controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Equirectangular"));
    QVERIFY(dialog.sizeSpin()->isEnabled());
    // The width is entered and the height follows as half of it, 314.
    dialog.sizeSpin()->setValue(628);
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QImage image = readImage(file(QStringLiteral("f_equi.tif")));
    QCOMPARE(image.size(), QSize(628, 314));
    // The horizon straight ahead is the front face, the top row the top face.
    const QRgb front = image.pixel(314, 157);
    // Bounds instead of exact values leave room for small colour changes from resampling; mostly
    // red is face 0.
    QCOMPARE(qRed(front) > 200 && qGreen(front) < 60 && qBlue(front) < 60, true);
    // Row 2 lies close to the zenith, where any column looks at the top face, so the 100 is
    // arbitrary. Cyan is face 4.
    const QRgb top = image.pixel(100, 2);
    QCOMPARE(qRed(top) < 60 && qGreen(top) > 200 && qBlue(top) > 200, true);
    const QString xml = storedXml(*controller);
    QVERIFY(xml.contains(QStringLiteral("<type>equirectangular</type>")));
    QVERIFY(xml.contains(QStringLiteral("<filename>f_equi.tif</filename>")));
}

void TestConvertRun::appliedPatchesAreDeleted()
{
    // The %1 is the pan angle, filled separately for each patch so that the two lie a quarter turn
    // apart.
    const QString patch = QStringLiteral("<imagepatch><type>image</type><filename>patch.png</filename>"
                                         "<pan>%1</pan><tilt>0</tilt><fov>20</fov></imagepatch>");
    FhPanoProjectControllerSPtr controller = project({QStringLiteral("<input><filename>a.jpg</filename><patch>%1%2"
                                                                     "</patch></input>")
                                                          .arg(patch.arg(0), patch.arg(90))});
    QVERIFY(controller);
    const FhPanoramaNodeSPtr node = controller->project()->nodeAt(0);
    // Counts on the live node at each call, so the same lambda serves before the conversion, after
    // it and after the undo.
    auto patches = [&node]() {
        int n = 0;
        for (FhPanoramaElement *e : node->elements())
            n += qobject_cast<FhPanoramaElementPatch *>(e) ? 1 : 0;
        return n;
    };
    QCOMPARE(patches(), 2);
    DialogPanoConvert dialog(controller, node, nullptr);
    dialog.show();
    // The box is expected to be available and already ticked for a node with patches; the test
    // does not set it.
    QVERIFY(dialog.applyPatchesCheck()->isEnabled());
    QVERIFY(dialog.applyPatchesCheck()->isChecked());
    choose(dialog.typeCombo(), QStringLiteral("Horizontal Strip"));
    dialog.sizeSpin()->setValue(32);
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    QCOMPARE(patches(), 0);
    const QUndoCommand *macro = controller->undoStack()->command(0);
    QCOMPARE(macro->text(), QStringLiteral("Convert Input"));
    QStringList children;
    for (int i = 0; i < macro->childCount(); ++i)
        children << macro->child(i)->text();
    // The input change comes first, followed by one deletion per patch. As they share a macro, the
    // single undo below brings back both patches and the old file together.
    QCOMPARE(children, (QStringList{"Modify Input", "Delete Patch", "Delete Patch"}));
    // Six cells of 32 pixels side by side.
    QCOMPARE(readImage(file(QStringLiteral("a_cube.tif"))).size(), QSize(192, 32));
    controller->undoStack()->undo();
    QCOMPARE(patches(), 2);
    QVERIFY(storedXml(*controller).contains(QStringLiteral("<filename>a.jpg</filename>")));
}

// Qt Test builds the rows before init runs, when the temporary folder does not exist yet; "{p}"
// stands in for it until the test replaces it.
void TestConvertRun::refusals_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("warning");
    const QString a = QStringLiteral("<input><filename>a.jpg</filename></input>");
    const QString b = QStringLiteral("<input><filename>b.jpg</filename></input>");
    // Without a placeholder both nodes would write to the same file.
    QTest::newRow("two-nodes-need-a-placeholder")
        << QStringList{a, b} << "{p}/out.tif" << "Warning: The output filename must contain a placeholder!";
    QTest::newRow("output-is-the-input")
        << QStringList{a} << "{p}/a.jpg"
        << "Warning: The output filename must be different from the input image filename!";
}

void TestConvertRun::refusals()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, output);
    QFETCH(QString, warning);
    FhPanoProjectControllerSPtr controller = project(nodes);
    QVERIFY(controller);
    // The two-node row selects both nodes so that the conversion covers them; with one node the
    // dialog works on the node it was given.
    for (const FhPanoramaNodeSPtr &node : controller->project()->nodeList())
        node->setSelected(nodes.size() > 1);
    // Taken before the click, to show afterwards that the refused run did not rewrite the input.
    const QDateTime written = QFileInfo(file(QStringLiteral("a.jpg"))).lastModified();
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Equirectangular"));
    setOutput(dialog, output.replace(QStringLiteral("{p}"), m_folder));
    Answers answers;
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    QCOMPARE(answers.texts(), QStringList{warning});
    // A refusal leaves the dialog open for another try and comes before anything is recorded: the
    // undo stack stays empty, without even an empty macro.
    QVERIFY(dialog.isVisible());
    QCOMPARE(controller->undoStack()->count(), 0);
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("out.tif"))));
    QCOMPARE(QFileInfo(file(QStringLiteral("a.jpg"))).lastModified(), written);
}

void TestConvertRun::clashingNodeIsSkipped()
{
    // "$(n).jpg" is node 2's own input b.jpg: node 2 is left alone, node 1 converted.
    FhPanoProjectControllerSPtr controller = project(
        {QStringLiteral("<input><filename>d.png</filename></input>"),
         QStringLiteral("<input><filename>b.jpg</filename></input>")});
    QVERIFY(controller);
    for (const FhPanoramaNodeSPtr &node : controller->project()->nodeList())
        node->setSelected(true);
    // An unreadable file gives empty bytes here, which cannot match the picture read back at the
    // end.
    const QByteArray original = [this]() {
        QFile f(file(QStringLiteral("b.jpg")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Horizontal Strip"));
    // The placeholder turns into the base name of the node's input. Node 1 uses a PNG so that its
    // result, d.jpg, is a free name, while b.jpg would land on its own source.
    setOutput(dialog, m_folder + QStringLiteral("/$(n).jpg"));
    dialog.sizeSpin()->setValue(32);
    Answers answers;
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    // One message for the one skipped node; the run still goes on to a result for the other.
    QCOMPARE(answers.texts(),
             QStringList{"Conversion: The output filename must be different from the input image filename!"});
    QFile after(file(QStringLiteral("b.jpg")));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), original);
    QCOMPARE(readImage(file(QStringLiteral("d.jpg"))).size(), QSize(192, 32));
    const QString xml = storedXml(*controller);
    QVERIFY(xml.contains(QStringLiteral("<filename>d.jpg</filename>")));
    QVERIFY(xml.contains(QStringLiteral("<filename>b.jpg</filename>")));
}

void TestConvertRun::faceWriteFailureNamesTheFace()
{
    FhPanoProjectControllerSPtr controller = project({QStringLiteral("<input><filename>a.jpg</filename></input>")});
    QVERIFY(controller);
    // A folder where the fourth face file should go.
    QVERIFY(QDir().mkpath(file(QStringLiteral("a_cube_3.tif"))));
    // The folder standing in the way makes the write fail regardless of the user's file
    // permissions.
    const QString before = storedXml(*controller);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Cube Faces"));
    choose(dialog.faceNameCombo(), QStringLiteral("'_0'..'_5'"));
    dialog.sizeSpin()->setValue(32);
    Answers answers;
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    // The message must carry the path of the face that failed, index 3, and not the a_cube.tif
    // shown in the output field.
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Conversion: Error writing '%1'.").arg(file(QStringLiteral("a_cube_3.tif")))});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(history(*controller), QStringList{QStringLiteral("Convert Input")});
    // The macro is already open when the write fails, so its entry stays on the undo stack but
    // holds no command: the input was never changed.
    QCOMPARE(controller->undoStack()->command(0)->childCount(), 0);
    QCOMPARE(storedXml(*controller), before);
    // The node shows its unchanged input again.
    const QSharedPointer<HlvPanorama> panorama = controller->project()->nodeAt(0)->panorama();
    // This looks at the panorama in memory, not the stored XML: type and width must be those of
    // a.jpg again.
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeEquirectangular));
    QCOMPARE(panorama->primaryImage()->width(), 256);
}

void TestConvertRun::cancelKeepsEarlierNodes()
{
    const QString body = QStringLiteral("<input><filename>%1</filename></input>");
    FhPanoProjectControllerSPtr controller =
        project({body.arg(QStringLiteral("a.jpg")), body.arg(QStringLiteral("b.jpg")), body.arg(QStringLiteral("c.jpg"))});
    QVERIFY(controller);
    for (const FhPanoramaNodeSPtr &node : controller->project()->nodeList())
        node->setSelected(true);
    DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
    dialog.show();
    choose(dialog.typeCombo(), QStringLiteral("Horizontal Strip"));
    dialog.sizeSpin()->setValue(32);
    // With several nodes selected the proposed name carries the placeholder, so the names differ
    // per node.
    QCOMPARE(dialog.outputEdit()->text(), m_folder + QStringLiteral("/$(n)_cube.tif"));

    // Cancel as soon as the first node's file is there.
    const QString firstOutput = file(QStringLiteral("a_cube.tif"));
    // The click on Convert does not return until the run ends, so the cancel has to come from a
    // timer that fires while the run processes events.
    QTimer timer;
    bool clicked = false;
    connect(&timer, &QTimer::timeout, &dialog, [&]() {
        auto *progress = dialog.findChild<FhProgressDialog *>();
        // Waits for both the progress dialog and the first file, and clicks just once; later ticks
        // return here.
        if (clicked || !progress || !QFileInfo::exists(firstOutput))
            return;
        QPushButton *cancel = progress->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    timer.start(1);
    Answers answers;
    QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
    // Shows that the run was really cancelled and did not finish before the timer got its chance.
    QVERIFY(clicked);
    QVERIFY(dialog.isVisible());
    QCOMPARE(history(*controller), QStringList{QStringLiteral("Convert Input")});
    const QString xml = storedXml(*controller);
    QVERIFY(xml.contains(QStringLiteral("<filename>a_cube.tif</filename>")));
    // Node 3 must be untouched. Nothing is asserted about node 2, since the click may land before
    // or after its conversion.
    QVERIFY(xml.contains(QStringLiteral("<filename>c.jpg</filename>")));
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("c_cube.tif"))));
    // The cancelled run is still one macro, so a single undo returns the node already converted.
    controller->undoStack()->undo();
    QVERIFY(storedXml(*controller).contains(QStringLiteral("<filename>a.jpg</filename>")));
}

void TestConvertRun::stereoStripSwapsEyes()
{
    // Top half of the pair one colour, bottom half another: each eye is uniform.
    QImage pair(256, 256, QImage::Format_ARGB32);
    pair.fill(Qt::red);
    // Rows 0 to 127 stay red and rows 128 to 255 turn blue, giving each eye a 256 x 128 picture of
    // one colour.
    for (int y = 128; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pair.setPixel(x, y, qRgba(0, 0, 255, 255));
    QVERIFY(writeImage(file(QStringLiteral("pair.png")), pair));
    FhPanoProjectControllerSPtr controller =
        project({QStringLiteral("<input><type>equirectangular</type><filename>pair.png</filename></input>")});
    QVERIFY(controller);
    // Converts once and names the colour that comes first in the strip. Problems come back as
    // texts too, because QVERIFY cannot return from a lambda with a value, and the comparisons
    // below then print them. The dialog is destroyed at the end of each call, before the undo.
    auto stripOrder = [&](bool swap) -> QString {
        DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
        dialog.show();
        if (!dialog.swapCheck())
            return QStringLiteral("no swap box");
        choose(dialog.typeCombo(), QStringLiteral("Horizontal Strip"));
        choose(dialog.formatCombo(), QStringLiteral("PNG (.png)"));
        setOutput(dialog, file(swap ? QStringLiteral("swapped.png") : QStringLiteral("plain.png")));
        dialog.sizeSpin()->setValue(16);
        dialog.swapCheck()->setChecked(swap);
        FhTest::clickButton(&dialog, QStringLiteral("Convert"));
        const QImage strip = readImage(file(swap ? QStringLiteral("swapped.png") : QStringLiteral("plain.png")));
        // Two eyes with six faces each make twelve cells of 16 pixels, so 192 x 16.
        if (strip.size() != QSize(12 * 16, 16))
            return QStringLiteral("size %1x%2").arg(strip.width()).arg(strip.height());
        // Pixel (8, 8) is the centre of the first cell and so belongs to the eye written first.
        const QRgb first = strip.pixel(8, 8);
        return qRed(first) > qBlue(first) ? QStringLiteral("red-first") : QStringLiteral("blue-first");
    };
    const QString plain = stripOrder(false);
    // Rules out the error texts. Which eye leads is left open; the test asks only that swapping
    // reverses it.
    QVERIFY(plain == QLatin1String("red-first") || plain == QLatin1String("blue-first"));
    controller->undoStack()->undo();
    // The first run left the node on the strip. After the undo the pair is loaded at once, so that
    // the second dialog starts from the same picture as the first.
    FhNodeImageLoader::loadImageNow(*controller->project()->nodeAt(0), FhProgressSPtr());
    const QString swapped = stripOrder(true);
    QCOMPARE(swapped, plain == QLatin1String("red-first") ? QStringLiteral("blue-first") : QStringLiteral("red-first"));
    QVERIFY(storedXml(*controller).contains(QStringLiteral("<stereolr>0</stereolr>")));
}

QTEST_MAIN(TestConvertRun)
#include "tst_convertrun.moc"
