// The patch panel inside the real Properties dock on a real tour: the user
// steps the position, ticks Lock, picks types and formats, extracts, opens
// and applies patches and converts them; the cases check the undo steps and
// merge ids, the stored patch, the files written and undo.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvpanorama.h"
#include "patchpropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An image patch the user can move (a fixture patch without the flag is locked).
QString movablePatch(double pan, double tilt = 0)
{
    // The flag is spliced in by replacing the closing tag, so this works only while the fixture's
    // text ends a patch with exactly that tag. If the tag were spelt otherwise, the replace would
    // do nothing and the patch would stay locked.
    return DockFixture::patch(pan, tilt).replace(QStringLiteral("</imagepatch>"),
                                                 QStringLiteral("<locked>0</locked></imagepatch>"));
}

// A smooth panorama, so a patch's pixels can be told by their colour.
QImage gradient(int width, int height)
{
    // Red runs with x and green with y, each from 0 to just under 255, while blue stays at 128. In
    // a 512 x 256 picture the pixel (256, 128) is therefore red 127 and green 127, and a sampled
    // colour can be turned back into a position.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, 255));
    return image;
}

// Answers the questions and file dialogs of a case from queues and keeps what was asked.
struct Answers : FhApplicationServices
{
    // These two values are fixed so that no case depends on the machine or on the user's settings.
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    // Each request is recorded before it is answered, so a case can check the caption and start
    // path afterwards. The dialog returns true even when the queue is empty; the answer is then an
    // empty string.
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        files << request;
        answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        return true;
    }
    QList<FhAsker::Request> asked;
    // The answer to the first question whose text starts with the key; others get their default.
    QList<QPair<QString, FhAsker::Button>> buttons;
    // Records the question, then takes the first queued button whose key starts the text. A taken
    // entry is removed, so a second question of the same kind falls back to its default unless the
    // key was queued twice. Entries whose question never comes simply stay in the list, which lets
    // a case queue answers for several possible questions.
    FhAsker::Button answer(const FhAsker::Request &r)
    {
        asked << r;
        for (int i = 0; i < buttons.size(); ++i)
            if (r.text.startsWith(buttons.at(i).first))
                return buttons.takeAt(i).second;
        return FhAsker::defaultAnswer(r);
    }
    QStringList fileAnswers;
    QList<FhFileDialogRequest> files;

    // Only the texts, in the order they were asked, so a case can compare the whole conversation
    // with one list and notice any extra question.
    QStringList texts() const
    {
        QStringList t;
        for (const FhAsker::Request &r : asked)
            t << r.text;
        return t;
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each case and each data row, so every row starts with
// cleared settings, an empty folder, a new tour and empty answer queues. A case calls load() or
// loadWithImage() once and must check the result for null before using the panel.
class TstPatchPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init(), so all cases share the one installed backend.
    void initTestCase() { FhNodeImageBackend::install(); }
    void init();
    void cleanup();
    void panStepsFoldUntilTheLockChanges();
    void typeChoosesTheRows();
    void formatChangesOnlyTheFileNamesSuffix_data();
    void formatChangesOnlyTheFileNamesSuffix();
    void suffixOfAPath_data();
    void suffixOfAPath();
    void extractWritesTheImageOnlyWhenItCan_data();
    void extractWritesTheImageOnlyWhenItCan();
    void tourExtractionNeedsPlaceholders_data();
    void tourExtractionNeedsPlaceholders();
    void openShowsOrRemapsThePatchFile_data();
    void openShowsOrRemapsThePatchFile();
    void applyLocksAndRepaintsTheNode();
    void convertReplacesThePatchInOneStep_data();
    void convertReplacesThePatchInOneStep();
    void chosenFileOffersItsPosition_data();
    void chosenFileOffersItsPosition();

private:
    // Loads a tour whose node n1 holds the patch, shows the dock and makes the patch active.
    // Returns null if the tour does not load, the window is not exposed or the dock shows some
    // other panel.
    PatchPropertiesWidget *load(const QString &patchXml);
    // The patch on node n1 with a 512 x 256 panorama loaded from the case's folder.
    PatchPropertiesWidget *loadWithImage(const QString &patchXml, bool onMaster = false);
    QString inFolder(const QString &name) const { return m_dir->filePath(name); }
    // Looked up afresh on every call, because a conversion replaces the element. The result is
    // null when the first element of n1 is no longer a patch.
    FhPanoramaElementPatch *patch() const
    {
        return qobject_cast<FhPanoramaElementPatch *>(m_tour->element(QStringLiteral("n1"), 0));
    }
    QString stored(const QString &key) const;
    // The merge id of the newest undo command. On an empty stack the index is -1, for which
    // QUndoStack returns null, and the result is -2; that differs from -1, the id a QUndoCommand
    // has when it does not take part in merging.
    int lastCommandId() const
    {
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        return c ? c->id() : -2;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created by the two loaders and deleted in cleanup(). It stays null in a case that needs no
    // panel, such as suffixOfAPath().
    DockWidgetProperties *m_dock = nullptr;
    // Holds the panorama, the patch files and whatever the panel writes. It is removed last in
    // cleanup(), so it outlives the tour that reads from it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed as the application services and used by the asker's handler, so it must stay in
    // place while a tour exists. init() replaces its contents, not the object.
    Answers m_answers;
    FhApplicationServices *m_previousServices = nullptr;
};

// The services and the question handler are installed before the tour is built, so anything asked
// from then on reaches the queues instead of opening a modal dialog that would block the run.
void TstPatchPropertiesWidget::init()
{
    m_settings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_answers = Answers();
    m_previousServices = FhApplicationServices::instance();
    FhApplicationServices::setInstance(&m_answers);
    FhAsker::setHandler([this](const FhAsker::Request &r) { return m_answers.answer(r); });
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

// Takes things down in the reverse direction: the dock first, while its controller and window
// still exist, then the tour, then the handler and services, then the folder. If the tour went
// first, its window would already have deleted the dock as its child, and the delete here would
// hit a dead pointer.
void TstPatchPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
    FhAsker::setHandler({});
    FhApplicationServices::setInstance(m_previousServices);
    m_dir.reset();
}

PatchPropertiesWidget *TstPatchPropertiesWidget::load(const QString &patchXml)
{
    using namespace DockFixture;
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"), patches({patchXml}))})))
        return nullptr;
    // The node is made current before the dock is built, and the patch is activated only once the
    // window is exposed, so the panel is filled through the same activation a user's selection
    // would cause.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(480, 600);
    m_tour->window.show();
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    m_tour->project()->setActivePanoramaElement(patch(), true);
    m_answers.asked.clear(); // what loading the fixture said
    auto *panel = qobject_cast<PatchPropertiesWidget *>(m_dock->panel(PropertiesPanelPatch));
    // Both conditions matter: the panel must exist and be the one the dock shows. Otherwise a case
    // would click widgets that are not on the screen.
    return panel && m_dock->currentWidget() == panel ? panel : nullptr;
}

// Reads one child of the first patch in the project's XML. The markers for an absent patch and an
// absent key are non-empty, so neither can be mistaken for a key that is stored with empty text.
QString TstPatchPropertiesWidget::stored(const QString &key) const
{
    // The elements are written out first; without this the document would still hold the values
    // from before the edit under test.
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("imagepatch"));
    if (list.isEmpty())
        return QStringLiteral("<no patch>");
    const QDomElement e = list.at(0).toElement().firstChildElement(key);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

void TstPatchPropertiesWidget::panStepsFoldUntilTheLockChanges()
{
    PatchPropertiesWidget *panel = load(movablePatch(10, 5));
    QVERIFY(panel);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("patchpropertieswidget"));
    QDoubleSpinBox *pan = panel->panBox();
    pan->setFocus();
    // Three steps of 1 take the pan from 10 to 13. They share merge id 2, so the stack folds them
    // into one command, and the undo list checked below has one entry instead of three.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    QCOMPARE(lastCommandId(), 2);
    QCOMPARE(patch()->pan(), 13.0);
    QCOMPARE(stored(QStringLiteral("pan")), QStringLiteral("13"));

    // The click goes near the left edge, where the check box draws its square. The default target
    // is the widget's centre, which may lie beyond the text when a layout stretches the box, and a
    // click there would not toggle it.
    QTest::mouseClick(panel->lockBox(), Qt::LeftButton, {}, QPoint(5, 5));
    // The lock has its own id, 8, so it cannot merge with the pan steps and becomes a second undo
    // entry.
    QCOMPARE(lastCommandId(), 8);
    QCOMPARE(m_tour->undoTexts().size(), 2);
    QVERIFY(!pan->isEnabled());
    QVERIFY(!panel->rollBox()->isEnabled());
    // The first undo releases the lock; the second takes back all three pan steps at once, from 13
    // to 10. The spin box has to follow the element and be enabled again.
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    QCOMPARE(patch()->pan(), 10.0);
    QVERIFY(!patch()->locked());
    QCOMPARE(pan->value(), 10.0);
    QVERIFY(pan->isEnabled());
}

// This patch is loaded without the locked flag set to 0, so the case also shows that the type can
// be changed on a locked patch.
void TstPatchPropertiesWidget::typeChoosesTheRows()
{
    PatchPropertiesWidget *panel = load(DockFixture::patch(10));
    QVERIFY(panel);
    QVERIFY(panel->fileEdit()->isVisible());
    // The file's name is shown whole.
    QVERIFY(panel->fileEdit()->width() >= panel->fileEdit()->fontMetrics().horizontalAdvance(panel->fileEdit()->text()));
    QVERIFY(!panel->intensitySlider()->isVisible());
    // The info icons beside the type and format lists name the creation
    // shortcuts and the default format.
    QStringList tips;
    for (FhInfoIcon *i : panel->findChildren<FhInfoIcon *>())
        tips << i->toolTip();
    QVERIFY(tips.contains(QStringLiteral("You can specify a patch type when creating a patch:\n"
                                         "Blurred Circle -> Shift + Double Click\n"
                                         "Blurred Square -> Shift + Control + Double Click\n"
                                         "Blurred Cover -> Shift + Alt + Double Click")));
    QVERIFY(tips.contains(QStringLiteral("You can set the selected file format as default for future use\n"
                                         "by right-clicking it and choosing 'Set as Default'.")));
    QComboBox *type = panel->typeBox();
    type->setFocus();
    type->setCurrentIndex(type->findText(QStringLiteral("Blurred Circle")));
    // A type change carries id 9, distinct from the pan (2) and the lock (8), so it does not merge
    // with either.
    QCOMPARE(lastCommandId(), 9);
    QVERIFY(!panel->fileEdit()->isVisible());
    QVERIFY(panel->intensitySlider()->isVisible());
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("blurcircle"));
    // The file stays stored, though its row is hidden.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("pics/p10.png"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("image"));
    QVERIFY(panel->fileEdit()->isVisible());
}

// The rows differ in whether the format has a quality setting: the quality box is enabled for jpg
// and stays disabled for tif, as it is for the png the patch starts with.
void TstPatchPropertiesWidget::formatChangesOnlyTheFileNamesSuffix_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("quality");
    QTest::newRow("tiff") << "tif" << "pics/p10.tif" << false;
    QTest::newRow("jpeg allows quality") << "jpg" << "pics/p10.jpg" << true;
}

void TstPatchPropertiesWidget::formatChangesOnlyTheFileNamesSuffix()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QFETCH(bool, quality);
    PatchPropertiesWidget *panel = load(DockFixture::patch(10));
    QVERIFY(panel);
    QCOMPARE(panel->formatBox()->currentData().toString(), QStringLiteral("png"));
    QVERIFY(!panel->qualityBox()->isEnabled());
    // The list is searched by its item data, not by its visible text. A format that is not offered
    // gives -1 and fails the next check, rather than silently clearing the selection.
    const int index = panel->formatBox()->findData(format);
    QVERIFY(index >= 0);
    panel->formatBox()->setFocus();
    panel->formatBox()->setCurrentIndex(index);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    // Id 11 is also what chosenFileOffersItsPosition() expects after picking a file: both actions
    // change the stored file name.
    QCOMPARE(lastCommandId(), 11);
    QCOMPARE(stored(QStringLiteral("filename")), file);
    QCOMPARE(panel->qualityBox()->isEnabled(), quality);
    // The format is not stored on its own here: taking back the file name must also bring the
    // format list back to png.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("pics/p10.png"));
    QCOMPARE(panel->formatBox()->currentData().toString(), QStringLiteral("png"));
}

// The rows pin down what counts as a suffix: only the last dot after the last slash, and not a dot
// that begins the name. So "a.b.tif" keeps "a.b", while "/my.dir/patch" and ".patch" have no
// suffix and gain one.
void TstPatchPropertiesWidget::suffixOfAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("file suffix") << "/p/a.tif" << "/p/a.png";
    QTest::newRow("dot only in a folder") << "/my.dir/patch" << "/my.dir/patch.png";
    QTest::newRow("hidden file name") << "/p/.patch" << "/p/.patch.png";
    QTest::newRow("two dots") << "/p/a.b.tif" << "/p/a.b.png";
}

// The helper is static, so no tour or panel is loaded.
void TstPatchPropertiesWidget::suffixOfAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(PatchPropertiesWidget::withSuffix(path, QStringLiteral("png")), result);
}



namespace {

// Position values are fixed at pan 12.5, tilt -3 and fov 45, which the expected file names,
// colours and converted elements rely on. The type and file are filled in one pass and the roll in
// a second, so a file name must not contain a percent sign followed by a digit: the second pass
// would replace that instead of the roll's place.
QString imagePatch(const QString &file, double roll = 0, const QString &type = QStringLiteral("image"))
{
    return QStringLiteral("<imagepatch><type>%1</type><filename>%2</filename><pan>12.5</pan><tilt>-3</tilt>"
                          "<roll>%3</roll><fov>45</fov><locked>0</locked></imagepatch>")
        .arg(type, file)
        .arg(roll);
}

// A file that is absent or cannot be read gives an invalid size, so comparing with a default QSize
// checks that no usable file was written.
QSize imageSize(const QString &path)
{
    FhImage image;
    return image.load(path) ? QSize(image.width(), image.height()) : QSize();
}

// The cases tell files apart by size: a 4 x 4 file is one that was there before, while the panel's
// own output has other dimensions.
bool writeImage(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 40, 255));
    FhImage out(image);
    return out.save(path);
}

} // namespace

PatchPropertiesWidget *TstPatchPropertiesWidget::loadWithImage(const QString &patchXml, bool onMaster)
{
    using namespace DockFixture;
    // The patches folder is created here because the cases write files straight into it and list
    // its contents afterwards. It is empty when this function returns.
    if (!gradient(512, 256).save(inFolder(QStringLiteral("pano.png"))) || !QDir(m_dir->path()).mkpath("patches"))
        return nullptr;
    auto input = [this](const QString &more) {
        return QStringLiteral("<input><filename>%1</filename>%2</input>").arg(inFolder("pano.png"), more);
    };
    // Here the patch sits inside the node's input, unlike in load(), where it is listed on the
    // node. For the master node it goes into the tour's own part instead, and n1 gets none.
    const QString patchList = QStringLiteral("<patch>%1</patch>").arg(patchXml);
    const QString xml = tourXml({node(QStringLiteral("n1"), input(onMaster ? QString() : patchList)),
                                 node(QStringLiteral("n2"), input(QString()))},
                                onMaster ? patches({patchXml}) : QString());
    if (!m_tour->load(xml))
        return nullptr;
    // Without a project file, relative names resolve against the input's folder.
    const HlvPanoramaProjectSPtr p = m_tour->project();
    // Both nodes are loaded synchronously, so extraction and repainting find a panorama at once
    // and the case need not wait for a background loader. A result other than 0 or an empty
    // panorama gives up here.
    for (const FhPanoramaNodeSPtr &n : p->nodeList())
        if (FhNodeImageLoader::loadImageNow(*n, FhProgressSPtr()) != 0 || n->panorama()->isNull())
            return nullptr;
    FhPanoramaElement *element = nullptr;
    // On the master node the element is fetched from its list, since patch() looks only at n1. An
    // empty list gives null, not an out-of-range access.
    if (onMaster) {
        p->setCurrentNode(p->masterNode());
        element = p->masterNode()->elements().value(0);
    } else {
        p->setCurrentNodeById(QStringLiteral("n1"));
        element = patch();
    }
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(480, 700);
    m_tour->window.show();
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    p->setActivePanoramaElement(element, true);
    m_answers.asked.clear(); // what loading the fixture said
    auto *panel = qobject_cast<PatchPropertiesWidget *>(m_dock->panel(PropertiesPanelPatch));
    return panel && m_dock->currentWidget() == panel ? panel : nullptr;
}

// The stored column is the file name the patch should have afterwards. In the first row the
// placeholder becomes "_p12_5_t-3_r0_f45": the decimal point of 12.5 turns into an underscore, the
// minus sign stays. The expanded name is also written back into the patch.
void TstPatchPropertiesWidget::extractWritesTheImageOnlyWhenItCan_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QString>("warning");
    // The answers are held as int because Qt Test requires each streamed value to have exactly its
    // column's type; a bare enum value would not match an int column.
    const int yes = FhAsker::Yes, no = FhAsker::No;
    QTest::newRow("position placeholder") << "patches/p$c.tif" << false << yes << "patches/p_p12_5_t-3_r0_f45.tif"
                                          << true << "";
    QTest::newRow("existing file kept on No") << "patches/q.tif" << true << no << "patches/q.tif" << false << "";
    QTest::newRow("existing file replaced on Yes") << "patches/q.tif" << true << yes << "patches/q.tif" << true << "";
    // "blocker" is a plain file, so nothing can be written beneath it.
    QTest::newRow("unwritable folder") << "blocker/p.tif" << false << yes << "blocker/p.tif" << false
                                       << "The patch image '%1' could not be extracted!";
}

void TstPatchPropertiesWidget::extractWritesTheImageOnlyWhenItCan()
{
    QFETCH(QString, file);
    QFETCH(bool, existing);
    QFETCH(int, overwrite);
    QFETCH(QString, stored);
    QFETCH(bool, extracted);
    QFETCH(QString, warning);
    PatchPropertiesWidget *panel = loadWithImage(imagePatch(file));
    QVERIFY(panel);
    // Opening and closing for writing leaves an empty plain file, which makes any path below it
    // impossible to create. It is made in every row, though only the last one uses it.
    QFile blocker(inFolder("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    if (existing)
        QVERIFY(writeImage(inFolder(stored), QSize(4, 4)));
    // Must exist before the click, since it collects the file links that the panel opens.
    FhTest::LinkSink links({QStringLiteral("file")});
    // Keys are beginnings of the texts, because the overwrite question goes on with the file's
    // name. Either entry may stay unused.
    m_answers.buttons = {{QStringLiteral("The file '"), FhAsker::Button(overwrite)},
                         {QStringLiteral("Reload original image?"), FhAsker::No}};
    QVERIFY(panel->extractButton()->isVisible());
    QTest::mouseClick(panel->extractButton(), Qt::LeftButton);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("patchpropertieswidget-extract"));

    QCOMPARE(patch()->filename(), stored);
    QCOMPARE(panel->fileEdit()->text(), stored);
    const QString written = inFolder(stored);
    // The patch's view at the panorama's own resolution, rounded up to 16 pixels.
    QCOMPARE(imageSize(written), extracted ? QSize(80, 80) : existing ? QSize(4, 4) : QSize());
    if (extracted) {
        FhImage image;
        QVERIFY(image.load(written));
        // Pan 12.5 is 12.5 / 360 * 512, or about 18 pixels, left of column 256: x 238 gives red
        // 119. Tilt -3 is about 4 pixels below row 128: y 132 gives green 132. The tolerance of 3
        // leaves room for interpolation and rounding.
        const QRgb centre = image.toQImage().pixel(40, 40);
        // Pan 12.5 (to the left of the centre) and tilt -3 of the gradient: red
        // follows the pan, green the tilt.
        QVERIFY2(qAbs(qRed(centre) - 119) <= 3, qPrintable(QString::number(qRed(centre))));
        QVERIFY2(qAbs(qGreen(centre) - 132) <= 3, qPrintable(QString::number(qGreen(centre))));
    }
    // Extracting locks the patch without an undo step, and opens the file it wrote.
    QCOMPARE(patch()->locked(), extracted);
    QCOMPARE(panel->lockBox()->isChecked(), extracted);
    QCOMPARE(panel->panBox()->isEnabled(), !extracted);
    QVERIFY(m_tour->undoTexts().isEmpty());
    QCOMPARE(links.opened, extracted ? QList<QUrl>{QUrl::fromLocalFile(written)} : QList<QUrl>{});
    QStringList asked = m_answers.texts();
    // Checks and strips in one go: the reload question must come exactly once in every row, even
    // when nothing was written, and the rest of the conversation is compared below.
    QVERIFY(asked.removeAll(QStringLiteral("Reload original image?")) == 1);
    QStringList expected;
    if (existing)
        expected << QStringLiteral("The file '%1' already exists!\nDo you want to overwrite it?")
                        .arg(QFileInfo(stored).fileName());
    if (!warning.isEmpty())
        expected << warning.arg(QDir::toNativeSeparators(written));
    QCOMPARE(asked, expected);
}

// With the patch on the master node, one click extracts for all nodes, so a plain name would make
// n1 and n2 share one file. The placeholder $y gives each node its own name, n1.tif and n2.tif.
void TstPatchPropertiesWidget::tourExtractionNeedsPlaceholders_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("written");
    const int yes = FhAsker::Yes, no = FhAsker::No;
    const QString all = QStringLiteral("Extract patches for all nodes?");
    QTest::newRow("no placeholder") << "patches/patch.tif" << yes
                                    << QStringList{"Specify a filename with placeholders, first."} << QStringList{};
    QTest::newRow("declined") << "patches/$y.tif" << no << QStringList{all} << QStringList{};
    QTest::newRow("every node") << "patches/$y.tif" << yes << QStringList{all}
                                << QStringList{"n1.tif", "n2.tif"};
}

void TstPatchPropertiesWidget::tourExtractionNeedsPlaceholders()
{
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, written);
    PatchPropertiesWidget *panel = loadWithImage(imagePatch(file), true);
    QVERIFY(panel);
    auto *masterPatch = qobject_cast<FhPanoramaElementPatch *>(m_tour->project()->masterNode()->elements().value(0));
    QVERIFY(masterPatch);
    // The key matches the question about all nodes but not the notice about placeholders, so in
    // the first row this answer stays in the queue.
    m_answers.buttons = {{QStringLiteral("Extract"), FhAsker::Button(answer)}};
    QTest::mouseClick(panel->extractButton(), Qt::LeftButton);
    QCOMPARE(m_answers.texts(), asked);
    // The folder was empty before the click, so its sorted listing is exactly what the panel
    // wrote, and a stray extra file would fail the row.
    QCOMPARE(QDir(inFolder("patches")).entryList(QDir::Files, QDir::Name), written);
    for (const QString &name : written)
        QCOMPARE(imageSize(inFolder("patches/" + name)), QSize(80, 80));
    // The master patch is locked only if files were written; declining or lacking a placeholder
    // leaves it open to changes. As with a single node, no undo step is made.
    QCOMPARE(masterPatch->locked(), !written.isEmpty());
    QVERIFY(m_tour->undoTexts().isEmpty());
}

// Alt changes what the button does: the file is not opened, but a picture of the panorama's full
// size, 512 x 256, is written to a chosen path. The 32 x 32 patch file can therefore not be
// confused with the result.
void TstPatchPropertiesWidget::openShowsOrRemapsThePatchFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QSize>("remapped");
    QTest::newRow("present file opens") << true << false << QStringList{} << true << QSize();
    QTest::newRow("missing file warns") << false << false << QStringList{"The patch file '%1' could not be found!"}
                                        << false << QSize();
    QTest::newRow("alt writes the remapped patch") << true << true << QStringList{} << false << QSize(512, 256);
}

void TstPatchPropertiesWidget::openShowsOrRemapsThePatchFile()
{
    QFETCH(bool, present);
    QFETCH(bool, alt);
    QFETCH(QStringList, asked);
    QFETCH(bool, opened);
    QFETCH(QSize, remapped);
    PatchPropertiesWidget *panel = loadWithImage(imagePatch(QStringLiteral("patches/p.png")));
    QVERIFY(panel);
    const QString file = inFolder("patches/p.png");
    if (present)
        QVERIFY(writeImage(file, QSize(32, 32)));
    const QString target = inFolder("remapped.tif");
    // Queued in every row, but taken only with Alt. In the other rows the target must not exist,
    // which the size check near the end confirms.
    m_answers.fileAnswers = {target};
    FhTest::LinkSink links({QStringLiteral("file")});
    QTest::mouseClick(panel->openButton(), Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
    for (QString &text : asked)
        text = text.arg(file);
    QCOMPARE(m_answers.texts(), asked);
    QCOMPARE(links.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
    QCOMPARE(m_answers.files.size(), alt ? 1 : 0);
    if (alt) {
        QCOMPARE(m_answers.files.first().caption, QStringLiteral("Remapped Patch"));
        QCOMPARE(m_answers.files.first().kind, FhFileDialogRequest::SaveFile);
        // The dialog starts in the patch file's folder with the fixed name patch.tif, not with the
        // patch's own name p.png.
        QCOMPARE(m_answers.files.first().startPath, inFolder("patches/patch.tif"));
    }
    QCOMPARE(imageSize(target), remapped);
    QVERIFY(m_tour->undoTexts().isEmpty());
}

// A blurred patch has no image file, so the extract and convert buttons are hidden and Apply takes
// their place. Unlike extracting, applying locks the patch through an undo step, with the same id
// 8 as the lock box.
void TstPatchPropertiesWidget::applyLocksAndRepaintsTheNode()
{
    PatchPropertiesWidget *panel = loadWithImage(imagePatch(QString(), 0, QStringLiteral("blurcircle")));
    QVERIFY(panel);
    QVERIFY(panel->applyButton()->isVisible());
    QVERIFY(!panel->extractButton()->isVisible());
    QVERIFY(!panel->convertButton(0)->isVisible());
    const FhPanoramaNodeSPtr node = m_tour->project()->nodeById(QStringLiteral("n1"));
    // The paint time is the only sign of a repaint used here, so it must be valid before the click
    // and strictly later afterwards.
    const QDateTime painted = node->patchTime();
    QVERIFY(painted.isValid());
    QTest::qWait(5); // a later paint gets a later time
    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    QCOMPARE(lastCommandId(), 8);
    QCOMPARE(stored(QStringLiteral("locked")), QStringLiteral("1"));
    // The node is read again, and its patches painted anew.
    QTRY_VERIFY(node->patchTime() > painted);
    m_tour->undo()->undo();
    QVERIFY(!patch()->locked());
    QVERIFY(!panel->lockBox()->isChecked());
}

// Button 0 makes a point hotspot, 1 a pinned image and 2 a pinned video. The first column answers
// whichever opening question appears, and overwrite the one about a present a.jpg. Where "%1"
// occurs in a path, the case puts in its temporary folder, which is not known when the rows are
// built.
void TstPatchPropertiesWidget::convertReplacesThePatchInOneStep_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("roll");
    QTest::addColumn<bool>("jpegThere");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<QString>("picked");
    // What the user then has: the undo text (empty: nothing converted), the
    // new element's file and size, and the size of a.jpg (invalid: none).
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QString>("newFile");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QSize>("jpeg");
    const int yes = FhAsker::Yes, no = FhAsker::No, pick = FhAsker::Open;
    const QString toImage = QStringLiteral("Convert Patch to Pinned Image");
    const QString jpegPath = QStringLiteral("%1/patches/a.jpg");
    QTest::newRow("tif converted to a jpeg") << 1 << "patches/a.tif" << 10.0 << false << yes << yes << ""
                                             << toImage << jpegPath << QSize(64, 32) << QSize(64, 32);
    // Refusing to overwrite cancels the whole conversion: the patch stays, no undo step appears
    // and the old 4 x 4 file survives.
    QTest::newRow("present jpeg kept on No") << 1 << "patches/a.tif" << 10.0 << true << yes << no << "" << ""
                                             << "" << QSize() << QSize(4, 4);
    QTest::newRow("present jpeg replaced on Yes") << 1 << "patches/a.tif" << 0.0 << true << yes << yes << ""
                                                  << toImage << jpegPath << QSize(64, 32) << QSize(64, 32);
    QTest::newRow("other file picked") << 1 << "patches/a.tif" << 0.0 << false << pick << yes << "%1/other.png"
                                       << toImage << "%1/other.png" << QSize(20, 10) << QSize();
    // The cast is needed because the column holds int, and this enum value is streamed directly.
    QTest::newRow("cancelled") << 1 << "patches/a.tif" << 0.0 << false << int(FhAsker::Cancel) << yes << "" << ""
                               << "" << QSize() << QSize();
    QTest::newRow("png to a hotspot keeps its name")
        << 0 << "patches/a.png" << 0.0 << false << yes << yes << "" << "Convert Patch to Point Hotspot"
        << "patches/a.png" << QSize(64, 32) << QSize();
    QTest::newRow("rolled patch is no hotspot") << 0 << "patches/a.png" << 10.0 << false << yes << yes << "" << ""
                                                << "" << QSize() << QSize();
    QTest::newRow("video picked") << 2 << "patches/a.png" << 0.0 << false << yes << yes << "%1/clip.mp4"
                                  << "Convert Patch to Pinned Video" << "%1/clip.mp4" << QSize() << QSize();
}

void TstPatchPropertiesWidget::convertReplacesThePatchInOneStep()
{
    QFETCH(int, button);
    QFETCH(QString, file);
    QFETCH(double, roll);
    QFETCH(bool, jpegThere);
    QFETCH(int, first);
    QFETCH(int, overwrite);
    QFETCH(QString, picked);
    QFETCH(QString, undoText);
    QFETCH(QString, newFile);
    QFETCH(QSize, newSize);
    QFETCH(QSize, jpeg);
    PatchPropertiesWidget *panel = loadWithImage(imagePatch(file, roll));
    QVERIFY(panel);
    // The files are made only after the panel is loaded but before the click, because the
    // conversion reads the patch's image at that point.
    QVERIFY(writeImage(inFolder(file), QSize(64, 32)));
    QVERIFY(writeImage(inFolder("other.png"), QSize(20, 10)));
    if (jpegThere)
        QVERIFY(writeImage(inFolder("patches/a.jpg"), QSize(4, 4)));
    picked = picked.arg(m_dir->path());
    // Names without the marker come through unchanged, so the hotspot row keeps its relative
    // "patches/a.png".
    newFile = newFile.arg(m_dir->path());
    m_answers.fileAnswers = {picked};
    // Two different opening questions are possible: one about the patch's file format and one that
    // just confirms the conversion. Both get the same answer, and only the one that is asked is
    // taken.
    m_answers.buttons = {{QStringLiteral("The file '"), FhAsker::Button(overwrite)},
                         {QStringLiteral("The patch file format"), FhAsker::Button(first)},
                         {QStringLiteral("Convert Patch to"), FhAsker::Button(first)}};
    FhPanoramaElementPatch *old = patch();
    QPushButton *convert = panel->convertButton(button);
    QVERIFY(convert->isVisible());
    QTest::mouseClick(convert, Qt::LeftButton);

    QCOMPARE(imageSize(inFolder("patches/a.jpg")), jpeg);
    if (undoText.isEmpty()) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        // The pointer is compared, not just the kind: a conversion that was given up must leave
        // the very same element in place.
        QCOMPARE(patch(), old);
        if (button == 0 && roll != 0)
            QCOMPARE(m_answers.texts(),
                     QStringList{"A patch with a roll value other than 0 cannot be converted to a point hotspot."});
        return;
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    const FhPanoramaNodeSPtr node = m_tour->project()->nodeById(QStringLiteral("n1"));
    // A count of 1 shows that the patch was replaced, not joined by the new element.
    QCOMPARE(node->elements().size(), 1);
    FhPanoramaElement *created = node->elements().first();
    QCOMPARE(m_tour->project()->activePanoramaElement(), created);
    if (button == 0) {
        auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(created);
        QVERIFY(hotspot);
        QCOMPARE(hotspot->id(), QStringLiteral("Point01"));
        QCOMPARE(hotspot->customImage(), newFile);
        QCOMPARE(QSize(hotspot->width(), hotspot->height()), newSize);
        QVERIFY(hotspot->use3D());
        QCOMPARE(hotspot->pan(), 12.5);
        QCOMPARE(hotspot->fov(), 45.0);
    } else {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(created);
        QVERIFY(media);
        QCOMPARE(media->id(), QStringLiteral("Element01"));
        // Button 1 gives kind 2 and button 2 gives kind 1; the two numberings run in opposite
        // directions.
        QCOMPARE(media->mediaKind(), button == 1 ? 2 : 1);
        // Kept in the stored form, as every element of the project is.
        QCOMPARE(m_tour->project()->expandFilename(media->filename(), true), newFile);
        // The video row has no size to compare, as clip.mp4 is never created and only its name is
        // used.
        if (newSize.isValid())
            QCOMPARE(media->size(), newSize);
        // The sign turns over: a patch rolled by 10 becomes an element rotated by -10.
        QCOMPARE(media->rotZ(), -roll);
        QCOMPARE(media->tilt(), -3.0);
        QCOMPARE(media->stretch(), 100.0);
    }
    // One undo brings the patch back.
    m_tour->undo()->undo();
    QCOMPARE(node->elements().size(), 1);
    QCOMPARE(node->elements().first()->elementKind(), int(PanoramaElementPatch));
    m_tour->undo()->redo();
    QCOMPARE(node->elements().first()->elementKind(), created->elementKind());
}

// The position is offered only when the image's description has the full form with readable
// numbers. One bad value, such as "east" for the pan, rejects the whole text, and no question is
// asked. Where the position is not taken, the patch keeps pan 10 and fov 90.
void TstPatchPropertiesWidget::chosenFileOffersItsPosition_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("fov");
    const QString text = QStringLiteral("Patch - Pan: 12.5, Tilt: -3, Roll: 0, FoV: 45");
    const int yes = FhAsker::Yes, no = FhAsker::No;
    QTest::newRow("position taken") << "x.tif" << text << yes << true << 12.5 << 45.0;
    QTest::newRow("position declined") << "x.tif" << text << no << true << 10.0 << 90.0;
    QTest::newRow("other description") << "x.tif" << "A patch" << yes << false << 10.0 << 90.0;
    QTest::newRow("unreadable number") << "x.tif" << "Patch - Pan: east, Tilt: -3, Roll: 0, FoV: 45" << yes
                                       << false << 10.0 << 90.0;
}

void TstPatchPropertiesWidget::chosenFileOffersItsPosition()
{
    QFETCH(QString, file);
    QFETCH(QString, description);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(double, pan);
    QFETCH(double, fov);
    PatchPropertiesWidget *panel = load(movablePatch(10));
    QVERIFY(panel);
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(Qt::gray);
    FhImage image(picture);
    // The description travels in the file's own metadata, so it must be set on the image before
    // saving; the panel then reads it back from the file.
    FhImageMetadataSPtr meta(new FhImageMetadata);
    meta->description = description;
    image.setMetadata(meta);
    const QString path = m_dir->filePath(file);
    QVERIFY(image.save(path));
    m_answers.fileAnswers = {path};
    m_answers.buttons = {{QStringLiteral("The image file contains position data"), FhAsker::Button(answer)}};
    QTest::mouseClick(panel->fileEdit()->openButton, Qt::LeftButton);

    QCOMPARE(m_answers.texts(),
             asked ? QStringList{"The image file contains position data for the patch.\nDo you want to use this "
                                 "position for the current patch?"}
                   : QStringList{});
    // File name, shape and any accepted position form one undo step, so a single undo further down
    // restores them together.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    QCOMPARE(lastCommandId(), 11);
    QCOMPARE(patch()->pan(), pan);
    QCOMPARE(patch()->fov(), fov);
    // The tilt has no column of its own: a pan still at 10 means the position was not taken, so
    // the tilt stays 0; otherwise it is the -3 from the description.
    QCOMPARE(patch()->tilt(), pan == 10.0 ? 0.0 : -3.0);
    // The file's shape is taken whatever the answer.
    QCOMPARE(patch()->aspectRatio(), 2.0);
    QCOMPARE(patch()->filename(), path);
    m_tour->undo()->undo();
    QCOMPARE(patch()->pan(), 10.0);
    QCOMPARE(patch()->aspectRatio(), 1.0);
}

// The macro supplies main() and the application object. The generated file is included after it
// because the class with Q_OBJECT is declared in this source file rather than in a header.
QTEST_MAIN(TstPatchPropertiesWidget)
#include "tst_patchpropertieswidget.moc"
