// The Locate Missing Files dialog on real projects in a temporary folder:
// which references it finds, the table the user sees, and relocating by
// double-click through the file dialog, with the undo history, the stored
// project and the reopened project as the proof.

#include "dialogrelocatefiles.h"
#include "dialogtestproject.h"
#include "fhmissingfiles.h"
#include "fhpanoramaelementpatch.h"
#include "fhprojectfiledialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace DialogTest;

namespace {

const char Here[] = "here.jpg"; // the one image every project finds

// Gives just the input element. Callers put the node's id element in front of it, and the name
// goes in as it is, unescaped, so test names must be valid XML text.
QString input(const QString &file)
{
    return QStringLiteral("<input><filename>%1</filename></input>").arg(file);
}

// The patch has to stand inside an input element to be read as part of the node's picture, which
// is why callers insert this text before the closing input tag.
QString imagePatch(const QString &file)
{
    return QStringLiteral("<patch><imagepatch><type>image</type><filename>%1</filename></imagepatch></patch>").arg(file);
}

// Flattens the records to text so that a whole result can be compared at once. The second
// alternative video of node n1 reads "3|img/alt1.mp4|1|n1": kind number, stored path, index, node
// id. The list keeps the dialog's order, so a comparison also checks the order of collection. A
// record without a node ends in an empty part.
QStringList rows(const DialogRelocateFiles &dialog)
{
    QStringList list;
    for (const MissingFile *record : dialog.missingFiles())
        list << QStringLiteral("%1|%2|%3|%4").arg(record->kind).arg(record->path).arg(record->index).arg(
                    record->node ? record->node->nodeId() : QString());
    return list;
}

// Joins each row's cells with a bar. A cell without an item counts as empty text, so a blank first
// column shows as a leading bar, as in "|Output Asset File|img/lib.js".
QStringList tableTexts(QTableWidget *table)
{
    QStringList list;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        list << cells.join(QLatin1Char('|'));
    }
    return list;
}

// Aims at the centre of the row's cell in column 2, the one with the file name. The events go to
// the viewport because visualItemRect gives viewport coordinates. Callers show the dialog first
// and install the file dialog's answer first as well: the chooser opens and is answered while this
// call runs, and the tests check right after it that the watcher fired.
void doubleClickRow(QTableWidget *table, int row)
{
    const QRect rect = table->visualItemRect(table->item(row, 2));
    // As a mouse does it: the press of the first click, then the double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Most tests take the same path: write and open a project whose references partly point nowhere,
// let the dialog find them, fill and show its table, then double-click a row with a prepared
// answer for the file dialog. The outcome is read from the undo stack and from the project's XML,
// not from the dialog alone. Projects are opened without loading node images, since a missing
// image would make that loading fail. Methods ending in _data supply the rows for the test of the
// same name.
class TestDialogRelocateFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void collects_data();
    void collects();
    void tableShowsRecords();
    void nodeTitleColumnShowsTitles();
    void relocateWithSweep_data();
    void relocateWithSweep();
    void relocateByKind_data();
    void relocateByKind();
    void skinText_data();
    void skinText();
    void floorPlanWithoutItemStays();
    void cancelledChooserChangesNothing();
    void findFileOpensWhereTheNamePoints_data();
    void findFileOpensWhereTheNamePoints();
    void saveAsElsewhereFindsEveryFile_data();
    void saveAsElsewhereFindsEveryFile();

private:
    QString projectFile() const { return m_folder + QStringLiteral("/project.hlvr"); }
    // Joins without cleaning, so a relative part such as "../shared" stays in the result. Code
    // that compares such a path has to clean it first.
    QString path(const QString &relative) const { return m_folder + QLatin1Char('/') + relative; }

    // answerFileDialog stores a setting to turn native dialogs off, so the settings are shared
    // state between tests; init empties them each time.
    FhTest::IsolatedSettings m_settings;
    // Owns the temporary folder. Replacing the pointer deletes the previous folder with all its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The project folder, one level below the temporary folder. That leaves room for siblings such
    // as shared, working and elsewhere, which tests reach from the project through "..".
    QString m_folder;
};

void TestDialogRelocateFiles::initTestCase()
{
    initEnvironment();
}

// Qt Test runs this before each data row, not just before each method, so one row's files and
// settings do not reach the next. The _data methods run earlier than the init of their rows and
// therefore cannot use m_folder; they write markers such as "{p}" that the test replaces.
void TestDialogRelocateFiles::init()
{
    m_settings.clear();
    FhAsker::setHandler({});
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path() + QStringLiteral("/p");
    // writeImage creates the missing parent folders, so this line also creates the project folder
    // itself.
    QVERIFY(writeImage(path(QLatin1String(Here)), pattern(64, 32)));
    // Used by the asset row of collects, where a name that leads to an existing folder must not be
    // reported.
    QVERIFY(QDir().mkpath(path(QStringLiteral("existingdir"))));
}

// The first two columns hold XML bodies for the nodes and for the master node; the third holds the
// records in the form rows() gives. The kind is compared as a number, so inserting a value in the
// middle of MissingFileKind changes the expected texts here.
void TestDialogRelocateFiles::collects_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QStringList>("expected"); // kind|path|index|node

    // Five of the six faces name the image that exists and just the back face is missing. Its
    // expected index is 2, counting from 0 in the order front, right, back, left, top, bottom.
    const QString faces = QStringLiteral(
        "<input><type>cubefaces</type><filenamefront>here.jpg</filenamefront><filenameright>here.jpg</filenameright>"
        "<filenameback>img/f2.jpg</filenameback><filenameleft>here.jpg</filenameleft>"
        "<filenametop>here.jpg</filenametop><filenamebottom>here.jpg</filenamebottom></input>");
    QTest::newRow("cube-face-is-kind-1-with-its-index")
        << QStringList{QStringLiteral("<id>n1</id>") + faces} << QString() << QStringList{"1|img/f2.jpg|2|n1"};
    // One record comes out of four references. The web address is reported for the input image,
    // while the same kind of address in a hotspot's custom image is passed over, as is a patch
    // name with a placeholder. The hotspot's link "x" is no file because its link type is url.
    QTest::newRow("input-url-reported-element-placeholders-and-urls-not")
        << QStringList{QStringLiteral("<id>n1</id><input><filename>http://example.com/a.jpg</filename>"
                                      "<patch><imagepatch><type>image</type><filename>$(v)/p.png</filename>"
                                      "</imagepatch></patch></input><hotspots><hotspot><type>point</type>"
                                      "<id>Point01</id><url>x</url><linktype>url</linktype>"
                                      "<customimage>https://example.com/c.png</customimage></hotspot></hotspots>")}
        << QString() << QStringList{"0|http://example.com/a.jpg|-1|n1"};
    QTest::newRow("nothing-missing-gives-an-empty-list")
        << QStringList{QStringLiteral("<id>n1</id>") + input(Here)} << QString() << QStringList{};
    // The main video is a web address and gives no record. Both alternatives share kind 3 and are
    // told apart by their index, 0 and 1, which relocating needs to find the right entry.
    QTest::newRow("video-urls-exempt-files-not")
        << QStringList{QStringLiteral("<id>n1</id><input><filename>here.jpg</filename>"
                                      "<videofile>http://example.com/v.mp4</videofile>"
                                      "<altvideo><filename>img/alt0.webm</filename></altvideo>"
                                      "<altvideo><filename>img/alt1.mp4</filename></altvideo></input>")}
        << QString() << QStringList{"3|img/alt0.webm|0|n1", "3|img/alt1.mp4|1|n1"};
    // Point02 separates the two references a hotspot can hold: its html link is not looked for,
    // but its custom image is, under kind 8. The records come hotspot by hotspot, so kind 8 stands
    // between the two of kind 7.
    QTest::newRow("hotspot-media-only-for-image-pdf-and-video-files")
        << QStringList{QStringLiteral(
               "<id>n1</id><input><filename>here.jpg</filename></input><hotspots>"
               "<hotspot><type>point</type><id>Point01</id><url>img/i.jpg</url><linktype>image</linktype></hotspot>"
               "<hotspot><type>point</type><id>Point02</id><url>img/page.html</url><linktype>url</linktype>"
               "<customimage>img/c.png</customimage></hotspot>"
               "<hotspot><type>point</type><id>Point03</id><url>img/d.pdf</url><linktype>pdf</linktype></hotspot>"
               "</hotspots>")}
        << QString() << QStringList{"7|img/i.jpg|-1|n1", "8|img/c.png|-1|n1", "7|img/d.pdf|-1|n1"};
    // The order follows the element and not the kind numbers: main file, preview, mask and then
    // the alternative give 13, 15, 16, 14. The audio element after it has its own kind for the
    // main file, 9.
    QTest::newRow("pinned-video-main-preview-mask-then-alternatives")
        << QStringList{QStringLiteral(
               "<id>n1</id><input><filename>here.jpg</filename></input><sounds><sound><type>video</type><id>v1</id>"
               "<filename>img/v.mp4</filename><previewfile>img/v.jpg</previewfile><maskfile>img/m.png</maskfile>"
               "<altfile><filename>img/v.webm</filename></altfile></sound>"
               "<sound><type>audio</type><id>s1</id><filename>img/s.mp3</filename></sound></sounds>")}
        << QString()
        << QStringList{"13|img/v.mp4|-1|n1", "15|img/v.jpg|-1|n1", "16|img/m.png|-1|n1", "14|img/v.webm|0|n1",
                       "9|img/s.mp3|-1|n1"};
    // A missing asset can only be judged by its name: "img/lib.js" has a dot and becomes kind 20,
    // a file, while "img/data" has none and becomes kind 21, a folder. The third entry exists on
    // disk and gives nothing.
    QTest::newRow("assets-with-a-dot-are-files-without-folders-existing-folders-never")
        << QStringList{QStringLiteral("<id>n1</id>") + input(Here)}
        << QStringLiteral("<output><htmlcss><assets>img/lib.js</assets><assets>img/data</assets>"
                          "<assets>existingdir</assets></htmlcss></output>")
        << QStringList{"20|img/lib.js|-1|master", "21|img/data|-1|master"};
    // The skin's record keeps the path as stored, with its leading "$d", and is not turned into a
    // full path. All four records belong to the master node, although the project's sound and skin
    // are not elements of a panorama.
    QTest::newRow("master-elements-floor-plans-skins-and-project-sound")
        << QStringList{QStringLiteral("<id>n1</id>") + input(Here)}
        << QStringLiteral("<input>%1</input><floorplans><floorplan><id>FloorPlan01</id><type>file</type>"
                          "<floorplanfilename>img/plan.png</floorplanfilename></floorplan></floorplans>"
                          "<output><htmlcss><skinfile>$d/skins/gone.fhsk</skinfile></htmlcss></output>"
                          "<projectsettings><backgroundsound><filename>img/bg.mp3</filename></backgroundsound>"
                          "</projectsettings>")
               .arg(imagePatch(QStringLiteral("img/mp.png")))
        << QStringList{"6|img/mp.png|-1|master", "17|img/plan.png|-1|master", "18|$d/skins/gone.fhsk|-1|master",
                       "22|img/bg.mp3|-1|master"};
    // Records are not merged by path. Each one carries the node whose setting has to change, so
    // merging them would leave the second node without a record.
    QTest::newRow("same-path-twice-gives-two-records")
        << QStringList{QStringLiteral("<id>n1</id>") + input(QStringLiteral("img/a.jpg")),
                       QStringLiteral("<id>n2</id>") + input(QStringLiteral("img/a.jpg"))}
        << QString() << QStringList{"0|img/a.jpg|-1|n1", "0|img/a.jpg|-1|n2"};
}

// The dialog is neither filled nor shown here: findMissingFiles alone builds the list. Its return
// value must agree with that list, true exactly when something is missing.
void TestDialogRelocateFiles::collects()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, master);
    QFETCH(QStringList, expected);
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(), tourXml(nodes, master), false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QCOMPARE(dialog.findMissingFiles(), !expected.isEmpty());
    QCOMPARE(rows(dialog), expected);
}

// Three records are chosen for the three forms of the first column: a node named after its
// picture, an element of the master node, and an output asset.
void TestDialogRelocateFiles::tableShowsRecords()
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    // The master's input holds a patch but no file name of its own, and the asset's row shows a
    // blank first cell.
    const QString master = QStringLiteral("<input>%1</input><output><htmlcss><assets>img/lib.js</assets></htmlcss>"
                                          "</output>")
                               .arg(imagePatch(QStringLiteral("img/mp.png")));
    QVERIFY(openProject(*controller, projectFile(),
                        tourXml({QStringLiteral("<id>n1</id>") + input(QStringLiteral("img/alpha.jpg"))}, master),
                        false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    dialog.fillTable();
    dialog.show();
    QTableWidget *table = dialog.table();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Locate Missing Files"));
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"Node Title", "File Type", "File"}));
    QCOMPARE(table->columnWidth(0), 150);
    QCOMPARE(table->columnWidth(1), 150);
    QVERIFY(table->verticalHeader()->isHidden());
    // Master-node elements read "Master Node"; project-level kinds the node's base name.
    QCOMPARE(tableTexts(table), (QStringList{"alpha|Input Image|img/alpha.jpg",
                                             "Master Node|Patch File|img/mp.png",
                                             "|Output Asset File|img/lib.js"}));
    // Enabled is the single flag, so a cell can be neither edited nor selected. A double click
    // therefore opens no cell editor and is free to start the relocation.
    QCOMPARE(table->item(0, 0)->flags(), Qt::ItemIsEnabled);
    const QStringList labels = FhTest::labelTexts(&dialog);
    QVERIFY(labels.contains(QStringLiteral("One or more files could not be found:")));
    QVERIFY(labels.contains(QStringLiteral("Double-click a file to set the new file location.")));
    QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("dialogrelocatefiles")).isEmpty());
}

// The first column names each node by its title, as the author wrote it; a
// node without one by its picture's name, as everywhere else.
void TestDialogRelocateFiles::nodeTitleColumnShowsTitles()
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    const QString attic = QStringLiteral("<id>n1</id><userdata><title>Attic Room</title></userdata>%1"
                                         "<hotspots><hotspot><type>point</type><id>Point01</id><url>x</url>"
                                         "<linktype>url</linktype><customimage>img/icon.png</customimage>"
                                         "</hotspot></hotspots>")
                              .arg(input(QStringLiteral("photos/attic.jpg")));
    const QString cellar = QStringLiteral("<id>n2</id><userdata><title>Cellar Vault</title></userdata>")
        + input(QStringLiteral("photos/cellar.jpg"));
    // With no title the cell shows the picture's name without folder and suffix: "photos/hall.jpg"
    // gives "hall".
    const QString untitled = QStringLiteral("<id>n3</id>") + input(QStringLiteral("photos/hall.jpg"));
    QVERIFY(openProject(*controller, projectFile(), tourXml({attic, cellar, untitled}), false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    dialog.fillTable();
    dialog.show();
    // The attic's title appears twice, because a hotspot's record is labelled with the node it
    // belongs to and not with the hotspot's own id.
    QCOMPARE(tableTexts(dialog.table()), (QStringList{"Attic Room|Input Image|photos/attic.jpg",
                                                      "Attic Room|Point Hotspot Custom Image|img/icon.png",
                                                      "Cellar Vault|Input Image|photos/cellar.jpg",
                                                      "hall|Input Image|photos/hall.jpg"}));
    QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("dialogrelocatefiles-node-titles")).isEmpty());
}

// Three files are missing at the start. Answering No moves the clicked one and leaves 3 - 1 = 2
// rows; answering Yes moves all three and leaves 0, which also closes the dialog. The undo text is
// singular or plural to match.
void TestDialogRelocateFiles::relocateWithSweep_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("no-relocates-only-the-clicked-file") << int(FhAsker::No) << QStringLiteral("Relocate file") << 2;
    QTest::newRow("yes-relocates-all-and-closes") << int(FhAsker::Yes) << QStringLiteral("Relocate files") << 0;
}

// The nodes name img/a.jpg, img/b.jpg and other/b.jpg, while the moved folder holds a.jpg and
// b.jpg. Choosing moved/a.jpg settles the clicked row. The two other records are then compared by
// file name with what lies beside the chosen file, and both match moved/b.jpg, hence the "2 other
// missing file(s)" in the question.
void TestDialogRelocateFiles::relocateWithSweep()
{
    QFETCH(int, answer);
    QFETCH(QString, undoText);
    QFETCH(int, rowsLeft);
    // Three images were moved from img/ to moved/; two nodes name the same file.
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")})
        QVERIFY(writeImage(path(QStringLiteral("moved/") + name), pattern(64, 32)));
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(),
                        tourXml({QStringLiteral("<id>n1</id>") + input(QStringLiteral("img/a.jpg")),
                                 QStringLiteral("<id>n2</id>") + input(QStringLiteral("img/b.jpg")),
                                 QStringLiteral("<id>n3</id>") + input(QStringLiteral("other/b.jpg"))}),
                        false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    dialog.fillTable();
    dialog.show();

    // Has to exist before the double click, because the question comes up while the click is
    // handled. It stays until the end of the test and removes its handler when it is destroyed.
    Answers answers{FhAsker::Button(answer)};
    auto chooser = answerFileDialog(path(QStringLiteral("moved/a.jpg")));
    doubleClickRow(dialog.table(), 0);
    QVERIFY(chooser->watcher.fired());
    QCOMPARE(chooser->caption, QStringLiteral("Find File"));
    QVERIFY(chooser->filters.join(' ').startsWith(QStringLiteral("Images (")));
    // Comparing the whole list also proves that the question was asked once, not once for each
    // further file.
    QCOMPARE(answers.texts(),
             QStringList{"More Files Found: 2 other missing file(s) have been found at the given directory.\n"
                         "Do you want to use the same directory for these files?"});
    // One entry covers the click and the sweep together, so a single undo takes back up to three
    // changed references.
    QCOMPARE(history(*controller), QStringList{undoText});
    QCOMPARE(dialog.table()->rowCount(), rowsLeft);
    QCOMPARE(dialog.result() == QDialog::Accepted, rowsLeft == 0);
    QCOMPARE(dialog.isVisible(), rowsLeft > 0);

    const QString xml = storedXml(*controller);
    QVERIFY(xml.contains(QStringLiteral("<filename>moved/a.jpg</filename>")));
    // Matched by name: both b.jpg references find the one file, or neither moves.
    QCOMPARE(xml.count(QStringLiteral("<filename>moved/b.jpg</filename>")), rowsLeft ? 0 : 2);

    if (rowsLeft == 0) {
        // Saved and reopened, the project misses nothing.
        QCOMPARE(controller->project()->save(projectFile(), FhProgressSPtr()), 0);
        // A second controller reads the file from disk, so the check covers what was saved and not
        // what the first controller holds in memory.
        FhPanoProjectControllerSPtr reopened(new FhPanoProjectController);
        QCOMPARE(reopened->project()->open(projectFile(), FhProgressSPtr(), QString()), 0);
        DialogRelocateFiles again(reopened, reopened->project(), nullptr);
        QVERIFY(!again.findMissingFiles());
    }
    // Saving did not empty the history: the single step still takes back all moves, with Yes as
    // well as with No.
    controller->undoStack()->undo();
    QCOMPARE(storedXml(*controller).count(QStringLiteral("moved/")), 0);
}

// Each row has one reference into img/, which does not exist, and picks a file of the same name
// under moved/. The number in a row's name is not read by the test; only the commandId column is.
void TestDialogRelocateFiles::relocateByKind_data()
{
    QTest::addColumn<QString>("nodeBody");
    QTest::addColumn<QString>("masterBody");
    QTest::addColumn<QString>("newFile");   // under moved/, chosen in the file dialog
    QTest::addColumn<QString>("filter");    // first filter of the file dialog
    QTest::addColumn<int>("commandId");     // id of the command in the macro, -1 unchecked
    QTest::addColumn<QStringList>("stored"); // texts the stored project holds afterwards, as often as listed
    QTest::addColumn<int>("records");

    // The first marker lies inside the input element, for patches, and the second after it, for
    // hotspots and sounds. The node's own picture exists, so the inserted reference is the one
    // thing missing.
    const QString node = QStringLiteral("<id>n1</id><input><filename>here.jpg</filename>%1</input>%2");
    QTest::newRow("patch-code-11")
        << node.arg(imagePatch(QStringLiteral("img/p.png")), QString()) << QString() << "p.png" << "Images (" << 11
        << QStringList{"<filename>moved/p.png</filename>"} << 1;
    QTest::newRow("hotspot-url-code-30")
        << node.arg(QString(), QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id>"
                                              "<url>img/d.pdf</url><linktype>pdf</linktype></hotspot></hotspots>"))
        << QString() << "d.pdf" << "*.pdf" << 30 << QStringList{"<url>moved/d.pdf</url>"} << 1;
    QTest::newRow("media-file-code-40")
        << node.arg(QString(), QStringLiteral("<sounds><sound><type>image</type><id>i1</id>"
                                              "<filename>img/i.png</filename></sound></sounds>"))
        << QString() << "i.png" << "Images (" << 40 << QStringList{"<filename>moved/i.png</filename>"} << 1;
    // The main sound file names the existing image: the search asks whether a file is there, not
    // what it contains. That leaves the alternative as the single record.
    QTest::newRow("media-alternative-code-41")
        << node.arg(QString(), QStringLiteral("<sounds><sound><type>audio</type><id>s1</id>"
                                              "<filename>here.jpg</filename><altfile><filename>img/s.ogg</filename>"
                                              "</altfile></sound></sounds>"))
        << QString() << "s.ogg" << "Sound Files (" << 41 << QStringList{"<filename>moved/s.ogg</filename>"} << 1;
    // The skin is expected back with "$d" in front of the path below the project folder, where the
    // other kinds are stored as a plain relative name such as moved/p.png.
    QTest::newRow("skin-code-28")
        << node.arg(QString(), QString()) << QStringLiteral("<output><htmlcss><skinfile>img/x.fhsk</skinfile>"
                                                            "</htmlcss></output>")
        << "x.fhsk" << "" << -1 << QStringList{"<skinfile>$d/moved/x.fhsk</skinfile>"} << 1;
    // Each output's entry is a record; the first relocation moves the entry
    // in both outputs, the second then finds nothing left to change.
    QTest::newRow("asset-in-every-output-code-111")
        << node.arg(QString(), QString())
        << QStringLiteral("<output><htmlcss><assets>img/lib.js</assets></htmlcss>"
                          "<htmlcss><assets>keep.js</assets><assets>img/lib.js</assets></htmlcss></output>")
        << "lib.js" << "*.*" << -1
        << QStringList{"<assets>moved/lib.js</assets>", "<assets>moved/lib.js</assets>", "<assets>keep.js</assets>"}
        << 2;
    QTest::newRow("project-background-sound-without-filter")
        << node.arg(QString(), QString())
        << QStringLiteral("<projectsettings><backgroundsound><filename>img/bg.mp3</filename></backgroundsound>"
                          "</projectsettings>")
        << "bg.mp3" << "" << -1 << QStringList{"<filename>moved/bg.mp3</filename>"} << 1;
}

void TestDialogRelocateFiles::relocateByKind()
{
    QFETCH(QString, nodeBody);
    QFETCH(QString, masterBody);
    QFETCH(QString, newFile);
    QFETCH(QString, filter);
    QFETCH(int, commandId);
    QFETCH(QStringList, stored);
    QFETCH(int, records);
    // One byte is enough even for a file with an image suffix, since the test loads no images and
    // relocating changes just the stored name.
    QVERIFY(writeText(path(QStringLiteral("moved/") + newFile), "x"));
    // Needed by the asset row: without this file keep.js would be missing too, and the row would
    // give three records instead of two.
    QVERIFY(writeText(path(QStringLiteral("keep.js")), "x"));
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(), tourXml({nodeBody}, masterBody), false));
    // Taken from the project and not from the XML it was opened with, because the project may
    // write the same content differently. Both sides of the comparison after the undo then come
    // from the same writer.
    const QString before = storedXml(*controller);
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    QCOMPARE(dialog.missingFiles().size(), records);
    // Copied as text before the click, since the relocation changes the dialog's records. After
    // the undo this name must be back in the project.
    const QString dialogPathBefore = dialog.missingFiles().first()->path;
    dialog.fillTable();
    dialog.show();

    // The returned pointer must be kept until the checks are done. The callback holds it weakly,
    // so if it were dropped the caption, filters and folder would not be recorded.
    auto chooser = answerFileDialog(path(QStringLiteral("moved/") + newFile));
    doubleClickRow(dialog.table(), 0);
    QVERIFY(chooser->watcher.fired());
    // A chooser without a filter can report this in several ways: no entries, one empty entry, or
    // Qt's own entry for all files with "(*)". All of them count as unfiltered.
    if (filter.isEmpty())
        QVERIFY2(chooser->filters.isEmpty() || chooser->filters == QStringList{QString()}
                     || chooser->filters.join(' ').contains(QStringLiteral("(*)")),
                 qPrintable(chooser->filters.join(';')));
    else
        QVERIFY2(chooser->filters.join(' ').startsWith(filter), qPrintable(chooser->filters.join(';')));
    // Two records still make one history entry. The asset row is the case: its count of 2 selects
    // the plural text.
    QCOMPARE(history(*controller), QStringList{records == 1 ? QStringLiteral("Relocate file")
                                                            : QStringLiteral("Relocate files")});
    // The entry on the stack is a macro, so the command that made the change is its child. The id
    // tells which setting was edited; rows with -1 skip the check.
    if (commandId >= 0) {
        const QUndoCommand *macro = controller->undoStack()->command(0);
        QCOMPARE(macro->childCount(), 1);
        QCOMPARE(macro->child(0)->id(), commandId);
    }
    // The last relocation closes the dialog.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString xml = storedXml(*controller);
    // The number of occurrences must equal how often the row lists the text. The asset row lists
    // the moved entry twice, so exactly two are required: one would mean an output was left out,
    // three that something was added. Its keep.js entry must be there once, untouched.
    for (const QString &text : stored)
        QVERIFY2(xml.count(text) == stored.count(text), qPrintable(text + QStringLiteral("\n") + xml));
    controller->undoStack()->undo();
    const QString undone = storedXml(*controller);
    QVERIFY(!undone.contains(QStringLiteral("moved/")));
    QVERIFY(undone.contains(dialogPathBefore));
    // The background sound command writes back every field of the sound
    // (defaults included), so only its file name is compared there.
    if (!QByteArray(QTest::currentDataTag()).startsWith("project-background-sound"))
        QCOMPARE(undone, before);
}

void TestDialogRelocateFiles::skinText_data()
{
    QTest::addColumn<QString>("chosen"); // below the temporary folder; "{p}" is the project folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside-project-folder") << "{p}/skins/x.fhsk" << "$d/skins/x.fhsk";
    // The project folder's path again deeper down stays as it is.
    QTest::newRow("only-the-leading-folder") << "{p}/skins{p}/x.fhsk" << "$d/skins{p}/x.fhsk";
    QTest::newRow("outside-keeps-absolute") << "{t}/elsewhere/x.fhsk" << "{t}/elsewhere/x.fhsk";
}

// With the project folder at /tmp/t/p, the second row's choice is /tmp/t/p/skins/tmp/t/p/x.fhsk.
// The expected text is $d/skins/tmp/t/p/x.fhsk: the first occurrence is shortened and the second
// is left alone.
void TestDialogRelocateFiles::skinText()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    // The argument is taken by value because replace works in place. Chosen and expected text pass
    // through the same function, so both use this row's real folders.
    auto fill = [this](QString text) {
        return text.replace(QStringLiteral("{p}"), m_folder).replace(QStringLiteral("{t}"), m_dir->path());
    };
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(), tourXml({QStringLiteral("<id>n1</id>") + input(Here)}), false));
    HlvPanoramaProject &project = *controller->project();
    // The chosen path first passes through the project's relativeFilename, and skinText gets that
    // result, not the absolute path.
    QCOMPARE(FhMissingFiles::skinText(project, project.relativeFilename(fill(chosen))), fill(expected));
}

// Relocating a floor plan looks for the plan by its stored name. The records are built by hand,
// without the dialog, so that one can hold a name the project does not have.
void TestDialogRelocateFiles::floorPlanWithoutItemStays()
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(),
                        tourXml({QStringLiteral("<id>n1</id>") + input(Here)},
                                QStringLiteral("<floorplans><floorplan><id>FloorPlan01</id><type>file</type>"
                                               "<floorplanfilename>img/plan.png</floorplanfilename></floorplan>"
                                               "</floorplans>")),
                        false));
    const FhPanoramaNodeSPtr master = controller->project()->masterNode();
    // A record whose stored name no floor plan holds any more.
    MissingFile stale(QStringLiteral("img/old.png"), MissingFileKind::FloorPlan, master);
    QVERIFY(!FhMissingFiles::relocate(*controller, *controller->project(), stale, QStringLiteral("moved/old.png")));
    // A refused relocation must leave no empty step behind that the user would have to undo.
    QCOMPARE(controller->undoStack()->count(), 0);
    // The same call with the name that is stored succeeds, so the refusal above came from the name
    // and not from the kind or the node.
    MissingFile current(QStringLiteral("img/plan.png"), MissingFileKind::FloorPlan, master);
    QVERIFY(FhMissingFiles::relocate(*controller, *controller->project(), current, QStringLiteral("moved/plan.png")));
    QVERIFY(storedXml(*controller).contains(QStringLiteral("<floorplanfilename>moved/plan.png</floorplanfilename>")));
}

void TestDialogRelocateFiles::cancelledChooserChangesNothing()
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(),
                        tourXml({QStringLiteral("<id>n1</id>") + input(QStringLiteral("img/a.jpg"))}), false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    dialog.fillTable();
    dialog.show();
    // An empty path makes the prepared answer reject the file dialog, as Cancel does.
    auto chooser = answerFileDialog(QString());
    doubleClickRow(dialog.table(), 0);
    QVERIFY(chooser->watcher.fired());
    QCOMPARE(controller->undoStack()->count(), 0);
    QCOMPARE(dialog.table()->rowCount(), 1);
    QVERIFY(dialog.isVisible());
}

// Find File opens in the folder the stored name resolves to from the
// project, or in the project's folder, whatever the working folder holds.
void TestDialogRelocateFiles::findFileOpensWhereTheNamePoints_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opens"); // below the project folder; empty: the project folder
    QTest::newRow("relative-name-in-a-folder-that-is-there") << "img/a.jpg" << "img";
    // The folder "gone" is created below the working folder but not below the project. Opening in
    // it would show that the name was resolved from the wrong place; the project folder is
    // expected instead.
    QTest::newRow("relative-name-in-a-folder-that-is-gone") << "gone/a.jpg" << "";
    // Resolved from the project folder p, this leads to the folder shared beside p in the
    // temporary folder.
    QTest::newRow("parent-relative-name") << "../shared/a.jpg" << "../shared";
    QTest::newRow("name-beside-the-project") << "a.jpg" << "";
}

void TestDialogRelocateFiles::findFileOpensWhereTheNamePoints()
{
    QFETCH(QString, stored);
    QFETCH(QString, opens);
    QVERIFY(QDir().mkpath(path(QStringLiteral("img"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("../shared"))));
    // The working folder has folders of the same names.
    const QString working = m_dir->path() + QStringLiteral("/working");
    for (const char *folder : {"img", "gone", "shared"})
        QVERIFY(QDir().mkpath(working + QLatin1Char('/') + QLatin1String(folder)));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working));
    // A failed QVERIFY returns from the method at once, so the guard puts the working folder back
    // on every way out. Otherwise later tests would run inside a temporary folder that the next
    // init deletes.
    const auto back = qScopeGuard([before] { QDir::setCurrent(before); });
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(), tourXml({QStringLiteral("<id>n1</id>") + input(stored)}), false));
    DialogRelocateFiles dialog(controller, controller->project(), nullptr);
    QVERIFY(dialog.findMissingFiles());
    dialog.fillTable();
    dialog.show();
    // Cancelling is enough here: the folder is recorded before the dialog is rejected, and the
    // project stays unchanged.
    auto chooser = answerFileDialog(QString());
    doubleClickRow(dialog.table(), 0);
    QVERIFY(chooser->watcher.fired());
    QCOMPARE(chooser->caption, QStringLiteral("Find File"));
    // Cleaning turns the joined path p/../shared into the plain path of the sibling folder.
    const QString expected = QDir::cleanPath(opens.isEmpty() ? m_folder : path(opens));
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and the dialog may spell the same folder differently.
    QCOMPARE(QFileInfo(chooser->folder).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    QCOMPARE(controller->undoStack()->count(), 0);
    // The row's name is part of the picture's name, so the rows do not overwrite each other's
    // screenshots.
    QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("locate-missing-files-%1").arg(QTest::currentDataTag()))
                 .isEmpty());
}

void TestDialogRelocateFiles::saveAsElsewhereFindsEveryFile_data()
{
    QTest::addColumn<QString>("target"); // below the temporary folder, which holds the project folder p
    QTest::addColumn<QString>("photo");  // the first node's image as the new file stores it
    // One step up from the folder elsewhere and down into p is still stored as a relative name.
    QTest::newRow("sibling-folder") << "elsewhere/tour2.hlvr" << "../p/photos/attic.jpg";
    QTest::newRow("nested-folder") << "p/nested/tour2.hlvr" << "../photos/attic.jpg";
    // Where the relative form would climb two folders, the name is stored absolute.
    QTest::newRow("two-folders-down-stores-absolute") << "p/nested/deeper/tour2.hlvr" << "{p}/photos/attic.jpg";
    // From far/a the relative form would be ../../p/photos/attic.jpg, two steps up, so the full
    // path is expected, although the target is not below the project folder.
    QTest::newRow("cousin-folder-stores-absolute") << "far/a/tour2.hlvr" << "{p}/photos/attic.jpg";
}

// Saves a project that uses many kinds of reference into another folder and opens the result anew.
// Relative names depend on the project file's place, so each has to be rewritten on saving, or it
// would point beside the new file.
void TestDialogRelocateFiles::saveAsElsewhereFindsEveryFile()
{
    QFETCH(QString, target);
    QFETCH(QString, photo);
    const QString newFile = m_dir->path() + QLatin1Char('/') + target;
    photo.replace(QStringLiteral("{p}"), m_folder);
    for (const QString &image : {QStringLiteral("photos/attic.jpg"), QStringLiteral("photos/cellar.jpg"),
                                 QStringLiteral("plans/floor.png"), QStringLiteral("media/patch.png"),
                                 QStringLiteral("media/icon.png"), QStringLiteral("media/poster.jpg"),
                                 QStringLiteral("media/mask.png"), QStringLiteral("media/still.png")})
        QVERIFY(writeImage(path(image), pattern(64, 32)));
    // These files are not decoded by the test and need only exist, so one byte each will do,
    // unlike the pictures above.
    for (const QString &file : {QStringLiteral("media/clip.mp4"), QStringLiteral("media/clip.webm"),
                                QStringLiteral("media/leaflet.pdf"), QStringLiteral("sounds/node.mp3"),
                                QStringLiteral("sounds/node.ogg"), QStringLiteral("sounds/tour.mp3"),
                                QStringLiteral("sounds/tour.ogg"), QStringLiteral("skins/house.fhsk"),
                                QStringLiteral("assets/lib.js")})
        QVERIFY(writeText(path(file), "x"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("translations"))));
    // The folder has to be there before saving: the handler below hands back a name and creates
    // nothing.
    QVERIFY(QDir().mkpath(QFileInfo(newFile).absolutePath()));

    const QString attic = QStringLiteral(
        "<id>node1</id><userdata><title>Attic Room</title></userdata><input><filename>photos/attic.jpg</filename>"
        "%1</input><hotspots><hotspot><type>point</type><id>Point01</id><url>media/leaflet.pdf</url>"
        "<linktype>pdf</linktype><customimage>media/icon.png</customimage></hotspot></hotspots>"
        "<sounds><backgroundfile>sounds/node.mp3</backgroundfile>"
        "<sound><type>video</type><id>v1</id><filename>media/clip.mp4</filename><previewfile>media/poster.jpg"
        "</previewfile><maskfile>media/mask.png</maskfile><altfile><filename>media/clip.webm</filename></altfile>"
        "</sound><sound><type>image</type><id>i1</id><filename>media/still.png</filename></sound></sounds>")
                              .arg(imagePatch(QStringLiteral("media/patch.png")));
    const QString cellar = QStringLiteral("<id>node2</id><userdata><title>Cellar Vault</title></userdata>")
        + input(QStringLiteral("photos/cellar.jpg"));
    // Neither output nor output/index.html is created, and still nothing may be reported missing,
    // as these are names the project writes to.
    const QString master = QStringLiteral(
        "<floorplans><floorplan><id>FloorPlan01</id><type>file</type><floorplanfilename>plans/floor.png"
        "</floorplanfilename></floorplan></floorplans>"
        "<output><htmlcss><filename>output</filename><html><filename>output/index.html</filename></html>"
        "<skinfile>$d/skins/house.fhsk</skinfile><assets>assets/lib.js</assets></htmlcss></output>"
        "<projectsettings><translationspath>translations</translationspath><backgroundsound>"
        "<filename>sounds/tour.mp3</filename><altfile><filename>sounds/tour.ogg</filename></altfile>"
        "</backgroundsound></projectsettings>");
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QVERIFY(openProject(*controller, projectFile(), tourXml({attic, cellar}, master), false));
    // The starting point must be complete. A reference already missing here would make the same
    // check after reopening say nothing about saving.
    QVERIFY(FhMissingFiles::collect(*controller->project()).isEmpty());

    // The handler is shared by the whole program. The result is kept in a variable and the handler
    // removed before the first check, because a failing QVERIFY would return and leave it in
    // place.
    FhProjectFileDialog::setHandler([newFile](const FhProjectFileDialog::Request &) { return newFile; });
    const bool saved = controller->saveAs();
    FhProjectFileDialog::setHandler({});
    QVERIFY(saved);
    QCOMPARE(controller->project()->fileName(), newFile);
    QVERIFY(controller->isSaved());
    QFile file(newFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // Looks at the stored text itself, since a wrong choice between relative and absolute form
    // could still lead to an existing file.
    QVERIFY2(xml.contains(QStringLiteral("<filename>%1</filename>").arg(photo)), qPrintable(xml));
    // The node's background sound is stored once, in its own field.
    QCOMPARE(xml.count(QStringLiteral("node.mp3")), 1);

    // Starts from the file alone, so names are resolved from the new folder and nothing is carried
    // over from the controller that saved it.
    FhPanoProjectControllerSPtr reopened(new FhPanoProjectController);
    HlvPanoramaProject &project = *reopened->project();
    QCOMPARE(project.open(newFile, FhProgressSPtr(), QString()), 0);
    QStringList missing;
    for (const MissingFile *record : FhMissingFiles::collect(project))
        missing << record->path;
    QCOMPARE(missing, QStringList());
    // The folders the project writes into and reads its translations from stay where they were.
    HlvConfigPanorama *cfg = project.masterNode()->config();
    HlvConfigPanoramaOutputItem *output = cfg->output()->items().first();
    // In the sibling-folder row the name must still lead to p/output and not to elsewhere/output.
    // Expanding it and making it absolute gives the same result whether it was stored relative or
    // in full.
    QCOMPARE(QFileInfo(project.expandFilename(output->filename(), true)).absoluteFilePath(), path("output"));
    QCOMPARE(QFileInfo(project.expandFilename(output->html()->filename(), true)).absoluteFilePath(),
             path("output/index.html"));
    QCOMPARE(QFileInfo(project.expandFilename(cfg->projectSettings()->translationsPath(), true)).absoluteFilePath(),
             path("translations"));
    // Checked for being present first, so a name lost on saving shows up as such and not as a
    // wrong path in the next comparison.
    QCOMPARE(project.nodeAt(0)->config()->sounds()->backgroundFile().isEmpty(), false);
    QCOMPARE(QFileInfo(project.expandFilename(project.nodeAt(0)->config()->sounds()->backgroundFile(), true))
                 .absoluteFilePath(),
             path("sounds/node.mp3"));
}

QTEST_MAIN(TestDialogRelocateFiles)
#include "tst_dialogrelocatefiles.moc"
