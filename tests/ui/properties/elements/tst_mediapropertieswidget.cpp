// The media panel inside the real Properties dock on a real tour: the user
// edits pinned sounds, videos, images and web elements, converts alternative
// files (with a stand-in FFmpeg), generates masks and edits web code in its
// dialog; the cases check the rows shown per kind, the undo texts and merge
// ids, the stored element, the files written and undo.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "convertdialog.h"
#include "dockwidgetproperties.h"
#include "fhaudiofilelabeledit.h"
#include "fhfilelineedit.h"
#include "fhiconlabels.h"
#include "fhlibrarysettings.h"
#include "fhmultilineinputdialog.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "mediapropertieswidget.h"
#include "propertypanels.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Logs nothing; writes the file named last, as FFmpeg writes its output.
const char *kStandIn = R"(#!/bin/sh
echo "  Duration: 00:00:01.00, start: 0.000000"
for last in "$@"; do :; done
printf 'converted' > "$last"
exit 0
)";

// The one media element of a video case, as project XML. %3 takes whatever follows the size, such
// as altfile elements, and is filled last so that a percent sign in it is not taken for a
// placeholder.
QString video(const QString &more, int w = 800, int h = 600)
{
    return QStringLiteral("<sound><id>v1</id><type>video</type><filename>media/clip.mp4</filename>"
                          "<videorect><dimx>%1</dimx><dimy>%2</dimy></videorect>%3</sound>")
        .arg(w)
        .arg(h)
        .arg(more);
}

// One altfile element per name, in order. An empty name still gets its element, so {"a", "", "c"}
// keeps "c" in the third place.
QString altFiles(const QStringList &names)
{
    QString xml;
    for (const QString &n : names)
        xml += QStringLiteral("<altfile><filename>%1</filename></altfile>").arg(n);
    return xml;
}

} // namespace

// Qt Test runs each private slot as a case and calls init() and cleanup() around every data row,
// so no row sees the tour, folder or settings of the one before. Cases call load() first, since
// m_panel is null until then.
class TstMediaPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idEditTextFollowsTheKind_data();
    void idEditTextFollowsTheKind();
    void webElementRowsAndItsStoredFileIsKept();
    void fieldSizeMinusOneShowsFov();
    void directionalCircularShowsItsRows();
    void lockDisablesThePositionNotTheSize();
    void panStepsMergeIntoOneStep();
    void convertButtonsFollowTheRows_data();
    void convertButtonsFollowTheRows();
    void conversionFillsTheRowAndRevealsTheNext_data();
    void conversionFillsTheRowAndRevealsTheNext();
    void maskIsFeatheredFromTheRim_data();
    void maskIsFeatheredFromTheRim();
    void codeDialogEditsTheWebContent_data();
    void codeDialogEditsTheWebContent();

private:
    // The element on node n1 of a tour whose folder is the case's own.
    MediaPropertiesWidget *load(const QString &mediaXml);
    QString inFolder(const QString &name) const { return m_dir->filePath(name); }
    FhPanoramaElementPinnedMedia *element() const
    {
        // Looked up again on each call instead of being kept, so a check after an undo asks the
        // tour for its present element. Null when the first element of n1 is of another class.
        return qobject_cast<FhPanoramaElementPinnedMedia *>(m_tour->element(QStringLiteral("n1"), 0));
    }
    QString stored(const QString &path) const;
    bool rowShown(const QString &label) const
    {
        // A label the panel does not know counts as hidden, so a check that a row is absent needs
        // the exact text, colon included. isVisibleTo() asks about the row within the panel,
        // whatever the state of the window around it.
        QLabel *l = m_panel->rowLabel(label);
        return l && l->isVisibleTo(m_panel);
    }
    // Merge id of the newest command on the stack. QUndoStack merges neighbours only when their
    // ids are equal and not -1, so each kind of edit has its own: the cases expect 39 for the id,
    // 57 for the lock, 65 for the pan, 41 for an alternative file, 70 for the mask and 73 for web
    // code.
    int lastCommandId() const
    {
        // On an empty stack the index is -1 and command() gives null. The -2 then returned differs
        // from -1, the id of a command that never merges.
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        return c ? c->id() : -2;
    }

    // Declared first and so destroyed last, after the tour and the folder.
    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // A child of the tour's window, yet deleted by cleanup() before that window goes.
    DockWidgetProperties *m_dock = nullptr;
    // Belongs to the dock; dangling once m_dock is deleted, which is why cleanup() clears both
    // together.
    MediaPropertiesWidget *m_panel = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every data row. The settings are emptied first, so a row that wants FFmpeg has to
// name it itself, and the panels are registered before load() builds a dock that looks them up.
void TstMediaPropertiesWidget::init()
{
    m_settings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(QStringLiteral("media"));
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstMediaPropertiesWidget::cleanup()
{
    // The order matters: the dock goes while its window and controller still exist, and deleting
    // it takes it off the window's list of children, so the window does not delete it again. The
    // folder goes last, after the project that points into it. Deleting null is fine when load()
    // never got as far as the dock.
    delete m_dock;
    m_dock = nullptr;
    m_panel = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
    m_dir.reset();
}

// Builds the tour, window and dock around one media element and selects it. Every failed step
// gives null, so callers wrap the call in QVERIFY. Call it once per case: a second call would
// overwrite m_dock with a second dock.
MediaPropertiesWidget *TstMediaPropertiesWidget::load(const QString &mediaXml)
{
    using namespace DockFixture;
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"), sounds({mediaXml}))})))
        return nullptr;
    // Relative names resolve against the project file's folder.
    m_tour->project()->setFileName(inFolder(QStringLiteral("tour.xml")));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 1100);
    m_tour->window.show();
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    // The cases type into fields and move the focus between them, and focus changes reach widgets
    // only in an active window.
    m_tour->window.activateWindow();
    if (!QTest::qWaitForWindowActive(&m_tour->window))
        return nullptr;
    // Selected after the dock exists and is on screen, so the dock answers the selection as it
    // would for a user.
    m_tour->project()->setActivePanoramaElement(element(), true);
    m_panel = qobject_cast<MediaPropertiesWidget *>(m_dock->panel(PropertiesPanelMedia));
    // It is not enough that the media panel exists: it must also be the page the dock now shows
    // for this element.
    return m_panel && m_dock->currentWidget() == m_panel ? m_panel : nullptr;
}

QString TstMediaPropertiesWidget::stored(const QString &path) const
{
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("sound"));
    if (list.isEmpty())
        return QStringLiteral("<no media>");
    QDomElement e = list.at(0).toElement();
    // A step that is not found gives a null element, and every later step from it is null too, so
    // no check is needed inside the loop.
    for (const QString &part : path.split(QLatin1Char('/')))
        e = e.firstChildElement(part);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

void TstMediaPropertiesWidget::idEditTextFollowsTheKind_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("undoText");
    // The two flags vary independently: a sound has a mode but no rotation, an image the reverse,
    // a video both and an unknown kind neither.
    QTest::addColumn<bool>("modeShown");
    QTest::addColumn<bool>("rotationShown");
    QTest::newRow("sound") << "audio" << "Modify Pinned Sound" << true << false;
    QTest::newRow("video") << "video" << "Modify Pinned Video" << true << true;
    QTest::newRow("image") << "image" << "Modify Pinned Image" << false << true;
    QTest::newRow("unknown") << "unknown" << "Modify Unknown Media Element" << false << false;
}

void TstMediaPropertiesWidget::idEditTextFollowsTheKind()
{
    QFETCH(QString, type);
    QFETCH(QString, undoText);
    QFETCH(bool, modeShown);
    QFETCH(bool, rotationShown);
    QVERIFY(load(DockFixture::media(QStringLiteral("m1"), type)));
    QCOMPARE(rowShown(QStringLiteral("Mode:")), modeShown);
    QCOMPARE(rowShown(QStringLiteral("X Rotation:")), rotationShown);
    QVERIFY(rowShown(QStringLiteral("File:")));
    // The file's name is shown whole.
    QVERIFY(m_panel->fileEdit()->width() >= m_panel->fileEdit()->fontMetrics().horizontalAdvance(m_panel->fileEdit()->text()));
    QVERIFY(!rowShown(QStringLiteral("Code:")));
    // The loop's info icon comes and goes with its row.
    FhInfoIcon *loopInfo = nullptr;
    // Found by its exact tooltip, so a change to that wording must be made here as well.
    for (FhInfoIcon *i : m_panel->findChildren<FhInfoIcon *>())
        if (i->toolTip() == QLatin1String("Use 0 for endless and -1 to avoid automatic start."))
            loopInfo = i;
    QVERIFY(loopInfo);
    // Compared with the row rather than with a fixed value, so the check holds for kinds with a
    // loop row and for kinds without one.
    QCOMPARE(loopInfo->isVisibleTo(m_panel), rowShown(QStringLiteral("Loop:")));
    if (type == QLatin1String("video"))
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mediapropertieswidget"));

    QLineEdit *id = m_panel->idEdit();
    id->setFocus();
    // Return on an unchanged id must leave the undo stack empty; the typed "x" that follows must
    // add exactly one command.
    QTest::keyClick(id, Qt::Key_Return);
    QVERIFY(m_tour->undoTexts().isEmpty());
    // A plain setFocus() does not select the text as tabbing into the field would, so the key is
    // appended and "m1" becomes "m1x".
    QTest::keyClicks(id, QStringLiteral("x"));
    QTest::keyClick(id, Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    QCOMPARE(lastCommandId(), 39);
    QCOMPARE(stored(QStringLiteral("id")), QStringLiteral("m1x"));
    // Only the id changed: the file stays as stored.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("media/m1.dat"));
    // Undo has to reach both the saved element and the field on screen.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("id")), QStringLiteral("m1"));
    QCOMPARE(id->text(), QStringLiteral("m1"));
}

void TstMediaPropertiesWidget::webElementRowsAndItsStoredFileIsKept()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("w1"), QStringLiteral("webelement"))));
    QVERIFY(rowShown(QStringLiteral("Code:")));
    QVERIFY(!rowShown(QStringLiteral("File:")));
    QVERIFY(!rowShown(QStringLiteral("Mode:")));
    QVERIFY(rowShown(QStringLiteral("Click Mode:")));
    QVERIFY(rowShown(QStringLiteral("Size:")));
    QVERIFY(!rowShown(QStringLiteral("Pop Back:")));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mediapropertieswidget-web"));

    m_panel->codeEdit()->setFocus();
    QTest::keyClicks(m_panel->codeEdit(), QStringLiteral("<b>"));
    // The code is one edit when the user leaves the field, not one per key.
    QVERIFY(m_tour->undoTexts().isEmpty());
    // Moving the focus away is what commits the code. Three keys were typed, and one command is
    // expected.
    m_panel->idEdit()->setFocus();
    QCOMPARE(m_tour->undoTexts().size(), 1);
    QCOMPARE(lastCommandId(), 73);
    QCOMPARE(m_tour->undoTexts().value(0), QStringLiteral("Modify Pinned Web Element"));
    QCOMPARE(stored(QStringLiteral("webcontent")), QStringLiteral("<b>"));
    // The hidden file row does not empty the stored name.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("media/w1.dat"));
}

void TstMediaPropertiesWidget::fieldSizeMinusOneShowsFov()
{
    const QString xml = QStringLiteral("<sound><id>s1</id><type>audio</type><mode>directionalcircular</mode>"
                                       "<fieldsize>-1</fieldsize><filename>a.mp3</filename></sound>");
    QVERIFY(load(xml));
    QDoubleSpinBox *field = m_panel->box(QStringLiteral("fieldsize"));
    // The number and its display are checked apart: the box must still hold -1 while it shows a
    // word in its place.
    QCOMPARE(field->value(), -1.0);
    QCOMPARE(field->text(), QStringLiteral("FoV"));
}

void TstMediaPropertiesWidget::directionalCircularShowsItsRows()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("s1"), QStringLiteral("audio"))));
    QVERIFY(!rowShown(QStringLiteral("Ambient:")));
    QComboBox *mode = m_panel->modeBox();
    mode->setFocus();
    // Picked by its data value, not its position, so reordering the list does not disturb the
    // case.
    mode->setCurrentIndex(mode->findData(5));
    // The rows must change at once with the mode, without the element being selected again.
    QVERIFY(rowShown(QStringLiteral("Ambient:")));
    QVERIFY(rowShown(QStringLiteral("Horizontal Size:")));
    QVERIFY(rowShown(QStringLiteral("Field Size:")));
    QVERIFY(!rowShown(QStringLiteral("Vertical Size:")));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Sound")});
    QCOMPARE(element()->mode(), 5);
    m_tour->undo()->undo();
    QVERIFY(element()->mode() != 5);
}

void TstMediaPropertiesWidget::lockDisablesThePositionNotTheSize()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("v1"), QStringLiteral("image"))));
    // Clicked near the left edge because the default is the centre, which in a wide check box can
    // lie beyond its mark and text, where a click toggles nothing.
    QTest::mouseClick(m_panel->lockBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(lastCommandId(), 57);
    QVERIFY(element()->locked());
    // The key is passed as the message, so a failure names the box that stayed enabled.
    for (const char *key : {"pan", "tilt", "fov", "rotx", "roty", "rotz", "stretch"})
        QVERIFY2(!m_panel->box(QLatin1String(key))->isEnabled(), key);
    QCOMPARE(stored(QStringLiteral("locked")), QStringLiteral("1"));
}

void TstMediaPropertiesWidget::panStepsMergeIntoOneStep()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("v1"), QStringLiteral("video"), 30)));
    QDoubleSpinBox *pan = m_panel->box(QStringLiteral("pan"));
    pan->setFocus();
    // Four steps of 1 take the pan from 30 to 34. Each would be an undo step of its own if the
    // commands did not share a merge id.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Video")});
    QCOMPARE(lastCommandId(), 65);
    QCOMPARE(element()->pan(), 34.0);
    QCOMPARE(stored(QStringLiteral("position/pan")), QStringLiteral("34"));
    // One undo must go back to 30, not 33, and the redo below must return to 34, not 31: the
    // merged command keeps the first old value and the last new one.
    m_tour->undo()->undo();
    QCOMPARE(element()->pan(), 30.0);
    QCOMPARE(pan->value(), 30.0);
    m_tour->undo()->redo();
    QCOMPARE(element()->pan(), 34.0);
}

void TstMediaPropertiesWidget::convertButtonsFollowTheRows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("alternatives");
    QTest::addColumn<bool>("ffmpeg");
    // Three entries each, one per row's convert button. Shown and enabled are separate matters:
    // with the first and third files named, the third button is hidden yet enabled.
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("first and third named") << "video" << QStringList{"media/a.webm", "", "media/c.ogv"} << true
                                           << QList<bool>{true, true, false} << QList<bool>{true, true, true};
    QTest::newRow("none named") << "audio" << QStringList{} << true << QList<bool>{true, false, false}
                                << QList<bool>{true, false, false};
    // The named first file still brings up the second row's button; without FFmpeg the buttons are
    // merely disabled. An image, below, gives the same picture even with FFmpeg set.
    QTest::newRow("without FFmpeg") << "video" << QStringList{"media/a.webm"} << false
                                    << QList<bool>{true, true, false} << QList<bool>{false, false, false};
    QTest::newRow("an image converts nothing") << "image" << QStringList{"media/a.png"} << true
                                               << QList<bool>{true, true, false} << QList<bool>{false, false, false};
}

void TstMediaPropertiesWidget::convertButtonsFollowTheRows()
{
    QFETCH(QString, type);
    QFETCH(QStringList, alternatives);
    QFETCH(bool, ffmpeg);
    QFETCH(QList<bool>, shown);
    QFETCH(QList<bool>, enabled);
    // No button is clicked here, so any existing program will do, and the test's own is sure to
    // exist. Otherwise the setting stays absent, as init() left it.
    if (ffmpeg)
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), QCoreApplication::applicationFilePath());
    // Applied after the setting is written and before the panel is built, so the buttons start out
    // in the right state.
    FhLibrarySettings::apply();
    const QString xml = QStringLiteral("<sound><id>m1</id><type>%1</type><filename>media/m1.dat</filename>%2</sound>")
                            .arg(type, altFiles(alternatives));
    QVERIFY(load(xml));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_panel->convertButton(i)->isVisibleTo(m_panel), shown.at(i));
        QCOMPARE(m_panel->convertButton(i)->isEnabled(), enabled.at(i));
        // A file field shows if it is the first, if its button shows, or if the tour stores an
        // entry for it. With {"media/a.webm", "", "media/c.ogv"} the third field is visible (2 <
        // 3) though its button is not; with one name it is hidden.
        QCOMPARE(m_panel->altFile(i)->isVisibleTo(m_panel), i == 0 || shown.at(i) || i < alternatives.size());
    }
}

void TstMediaPropertiesWidget::conversionFillsTheRowAndRevealsTheNext_data()
{
    QTest::addColumn<bool>("convert");
    QTest::newRow("converted") << true;
    QTest::newRow("dialog cancelled") << false;
}

void TstMediaPropertiesWidget::conversionFillsTheRowAndRevealsTheNext()
{
    QFETCH(bool, convert);
    const QString standIn = inFolder("fake-ffmpeg.sh");
    QFile script(standIn);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(kStandIn);
    // Closed before it is run: the content must be on disk, and Linux refuses to execute a file
    // still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), standIn);
    FhLibrarySettings::apply();
    QFile clip(inFolder("media/clip.mp4"));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    clip.write("clip");
    clip.close();
    QVERIFY(load(video(QString())));
    QVERIFY(!m_panel->altFile(1)->isVisible());

    QString input;
    // Set up before the click, because the click does not return until the modal dialog has
    // closed; the handler works the dialog from inside that wait.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&input, convert](QWidget *w) {
        auto *dialog = qobject_cast<ConvertDialog *>(w);
        if (!dialog)
            return;
        // Copied out while the dialog exists and compared after it has closed. The field holds a
        // name relative to basePath, so the two are joined.
        input = dialog->inputEdit()->basePath + QLatin1Char('/') + dialog->inputEdit()->text();
        if (!convert) {
            dialog->reject();
            return;
        }
        dialog->formatCombo()->setCurrentText(QStringLiteral("webm"));
        dialog->outputEdit()->setText(QStringLiteral("clip.webm"));
        QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
        // A conversion that fails keeps the dialog open: close it so the case ends.
        QTimer::singleShot(20000, dialog, [dialog] {
            qWarning() << "conversion did not finish:" << dialog->outputText()->toPlainText();
            dialog->reject();
        });
    });
    QTest::mouseClick(m_panel->convertButton(0), Qt::LeftButton);
    QVERIFY(watcher.fired());
    // The media file is the input, whichever row is filled.
    QCOMPARE(input, inFolder("media/clip.mp4"));
    if (!convert) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        QVERIFY(element()->altFileName(0).isEmpty());
        QVERIFY(!m_panel->altFile(1)->isVisible());
        return;
    }
    QCOMPARE(QFile(inFolder("media/clip.webm")).size(), qint64(9));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Video")});
    QCOMPARE(lastCommandId(), 41);
    // Only "clip.webm" was entered; the element gets the name relative to the tour's folder.
    QCOMPARE(element()->altFileName(0), QStringLiteral("media/clip.webm"));
    // The second row is there now, with its converter; the third waits.
    QVERIFY(m_panel->altFile(1)->isVisible());
    QVERIFY(m_panel->convertButton(1)->isVisible());
    QVERIFY(m_panel->convertButton(1)->isEnabled());
    QVERIFY(!m_panel->altFile(2)->isVisible());
    m_tour->undo()->undo();
    QVERIFY(element()->altFileName(0).isEmpty());
}

void TstMediaPropertiesWidget::maskIsFeatheredFromTheRim_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    // Alpha at these depths from the left rim, on the middle row.
    QTest::addColumn<QList<int>>("depths");
    QTest::addColumn<QList<int>>("alphas");
    // Alpha rises with depth as 255 * depth / radius, rounded down, and stays at 255 from the
    // radius inwards: depth 50 of 100 gives 127.5, so 127.
    QTest::newRow("radius 100") << QSize(800, 600) << 100 << QList<int>{0, 50, 100, 300}
                                << QList<int>{0, 127, 255, 255};
    // Unclamped, depth 50 would get 255 * 50 / 999.
    QTest::newRow("radius clamped to half the short side")
        << QSize(300, 200) << 999 << QList<int>{0, 50} << QList<int>{0, 127};
    // Half of a width of 1 rounds down to 0, which leaves no room for a rim: the pixel is fully
    // opaque and nothing is divided by a zero radius.
    QTest::newRow("too small for a rim") << QSize(1, 40) << 10 << QList<int>{0} << QList<int>{255};
    // A radius of -1 marks the cancelled prompt; the case returns before it would read the empty
    // lists.
    QTest::newRow("cancelled") << QSize(800, 600) << -1 << QList<int>{} << QList<int>{};
}

void TstMediaPropertiesWidget::maskIsFeatheredFromTheRim()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(QList<int>, depths);
    QFETCH(QList<int>, alphas);
    // This case writes no clip.mp4, so the size of the mask has to come from the element's dimx
    // and dimy.
    QVERIFY(load(video(QString(), size.width(), size.height())));
    QVERIFY(m_panel->maskButton()->isVisible());
    const QString maskFile = inFolder("media/clip-mask.png");
    {
        // A null answer plays the cancelled prompt. The braces end these answers before the second
        // set is installed below, and the reference to the request must not outlive them.
        FhTest::TextAnswers prompt({radius < 0 ? QString() : QString::number(radius)});
        QTest::mouseClick(m_panel->maskButton(), Qt::LeftButton);
        QCOMPARE(prompt.requests.size(), 1);
        const FhAsker::TextRequest &asked = prompt.requests.first();
        QCOMPARE(asked.title, QStringLiteral("Mask Feather"));
        QCOMPARE(asked.label, QStringLiteral("Feather Radius:"));
        // A whole number from 1 to 999, 100 at first.
        QVERIFY(asked.number);
        QCOMPARE(asked.decimals, 0);
        QCOMPARE(asked.text.toDouble(), 100.0);
        QCOMPARE(asked.minimum, 1.0);
        QCOMPARE(asked.maximum, 999.0);
    }
    if (radius < 0) {
        QVERIFY(!QFile::exists(maskFile));
        QVERIFY(m_tour->undoTexts().isEmpty());
        return;
    }
    const QImage mask(maskFile);
    QCOMPARE(mask.size(), size);
    // On the middle row the top and bottom rims are at least as far away as each depth tested, so
    // the left rim decides the alpha. For 800 x 600, depth 300 is also 300 from the top.
    const int y = size.height() / 2;
    for (int i = 0; i < depths.size(); ++i)
        QVERIFY2(qAlpha(mask.pixel(depths.at(i), y)) == alphas.at(i),
                 qPrintable(QStringLiteral("depth %1: %2").arg(depths.at(i)).arg(qAlpha(mask.pixel(depths.at(i), y)))));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Video")});
    QCOMPARE(lastCommandId(), 70);
    // Stored as media names are, with "\\".
    QCOMPARE(element()->maskFile(), QStringLiteral("media/clip-mask.png"));
    QVERIFY(m_panel->maskEdit()->text().endsWith(QStringLiteral("clip-mask.png")));

    // Made again under the same name: the file is rewritten, the element not edited.
    QVERIFY(QFile::remove(maskFile));
    {
        FhTest::TextAnswers prompt({QString::number(radius)});
        QTest::mouseClick(m_panel->maskButton(), Qt::LeftButton);
        QCOMPARE(prompt.requests.size(), 1);
    }
    QVERIFY(QFile::exists(maskFile));
    // Still the one command of the first run, so a single undo is enough to clear the mask name.
    QCOMPARE(m_tour->undoTexts().size(), 1);
    m_tour->undo()->undo();
    QVERIFY(element()->maskFile().isEmpty());
}

void TstMediaPropertiesWidget::codeDialogEditsTheWebContent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("markdown");
    QTest::addColumn<bool>("accept");
    // The content expected afterwards, whether the dialog was accepted or not. Accepting unchanged
    // code and cancelling changed code both leave "<i>x</i>", and neither may add an undo step.
    QTest::addColumn<QString>("stored");
    QTest::newRow("new code") << "<div>hi</div>" << false << true << "<div>hi</div>";
    QTest::newRow("unchanged code") << "<i>x</i>" << false << true << "<i>x</i>";
    QTest::newRow("cancelled") << "<div>hi</div>" << false << false << "<i>x</i>";
    // The marker goes in front of the typed text and is saved with it.
    QTest::newRow("markdown keeps its marker") << "**hi**" << true << true << "<!-- /md -->**hi**";
}

void TstMediaPropertiesWidget::codeDialogEditsTheWebContent()
{
    QFETCH(QString, typed);
    QFETCH(bool, markdown);
    QFETCH(bool, accept);
    // This local hides the method of the same name, which is why the method is called through
    // this-> further down.
    QFETCH(QString, stored);
    // The angle brackets are escaped so that the XML parser reads the code as text, not as a child
    // element.
    QVERIFY(load(QStringLiteral("<sound><id>w1</id><type>webelement</type><webcontent>&lt;i&gt;x&lt;/i&gt;"
                                "</webcontent></sound>")));
    QVERIFY(m_panel->codeButton()->isVisible());
    QString title, shown;
    // Capturing the locals by reference works because they are still alive while the click below
    // waits for the dialog. Title and text are copied out, since they are compared after it has
    // closed.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<FhMultiLineInputDialog *>(w);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        shown = dialog->plainEdit()->toPlainText();
        FhTest::saveScreenshot(dialog, QStringLiteral("mediapropertieswidget-code"));
        dialog->plainEdit()->setPlainText(typed);
        // Set in both directions, so the row does not depend on how the box starts out.
        dialog->markdownCheck()->setChecked(markdown);
        accept ? dialog->accept() : dialog->reject();
    });
    QTest::mouseClick(m_panel->codeButton(), Qt::LeftButton);
    QVERIFY(watcher.fired());
    QCOMPARE(title, QStringLiteral("Enter Web Element Code"));
    QCOMPARE(shown, QStringLiteral("<i>x</i>"));
    QCOMPARE(element()->webContent(), stored);
    // The panel's own code field must follow the dialog, not just the element.
    QCOMPARE(m_panel->codeEdit()->toPlainText(), stored);
    // Judged against the content loaded at the start: "<div>hi</div>" expects one command,
    // "<i>x</i>" an empty stack.
    const bool edited = stored != QLatin1String("<i>x</i>");
    QCOMPARE(m_tour->undoTexts(), edited ? QStringList{"Modify Pinned Web Element"} : QStringList{});
    if (!edited)
        return;
    QCOMPARE(lastCommandId(), 73);
    QCOMPARE(this->stored(QStringLiteral("webcontent")), stored);
    m_tour->undo()->undo();
    QCOMPARE(element()->webContent(), QStringLiteral("<i>x</i>"));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstMediaPropertiesWidget)
#include "tst_mediapropertieswidget.moc"
