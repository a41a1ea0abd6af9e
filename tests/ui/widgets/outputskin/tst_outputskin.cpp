// The output skin selector and the skin configuration dialog on a saved
// project with real skin files: skins listed, dropped and opened by their
// short names, one editor per project and per skin file, the configure
// button following what a skin exposes, and the dialog's overrides as the
// output stores them. A screenshot of the dialog goes to test-artifacts/.

#include "../dialoganswers.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhlibrarysettings.h"
#include "fhoutputskinwidget.h"
#include "fhplaintagstable.h"
#include "fhskineditorwindow.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <tuple>

namespace {

// Stands in for the skin editor window.
class FakeEditor : public FhSkinEditorWindow
{
public:
    // Stays empty until loadSkin() is called, which is how the tests tell an editor started on a
    // new skin from one that opened a file.
    QString loaded;
    QSize canvas;
    bool propertiesAdded = false;
    // What currentSkinFile() reports. Tests also set it directly, to act as an editor whose skin
    // was saved under another path or opened by other means.
    QString current;
    void loadSkin(const QString &path) override { loaded = path; current = path; }
    void setCanvasSize(int width, int height) override { canvas = QSize(width, height); }
    void addCustomPropertyVariables() override { propertiesAdded = true; }
    QString currentSkinFile() const override { return current; }
};

// Chooses what a written skin exposes. With all flags left at false the skin is valid but has
// nothing to configure.
struct SkinContent
{
    bool variables = false;
    bool colours = false;
    bool tables = false;
};

// Builds a skin in memory and saves it as a real file, so the selector and the dialog read it
// through the normal loading code. The names and values here are the ones configurationStored()
// looks up and compares with.
void writeSkin(const QString &path, SkinContent content)
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    if (content.variables) {
        auto add = [&](const QString &name, int type, const QString &init, const QString &description, bool expose) {
            auto *v = new SkinVariable;
            v->name = name;
            v->variableType = type;
            v->initValue = init;
            v->description = description;
            v->expose = expose;
            skin->variables.append(v);
        };
        // The type decides the editor in the configuration dialog: 1 gives a spin box, 2 a check
        // box and 0 a line edit. The description becomes the label, so "count", which has none, is
        // shown as "<count>:".
        add("speed", 1, "2.5", "Speed", true);
        add("count", 1, "3", "", true);
        add("autoplay", 2, "false", "Autoplay", true);
        add("caption", 0, "Welcome", "Caption", true);
        // Not exposed, so the dialog must show no row for it.
        add("hidden", 1, "7", "Hidden", false);
    }
    if (content.colours) {
        // A colour is kept in the file only while an element uses it.
        const SkinElementSPtr box = SkinElement::create(SkinKind::Rectangle, skin);
        // The sub colours below refer to this element by its id, so the two texts must stay the
        // same.
        box->id = "box";
        skin->root->appendChild(box);
        // Accent is opaque red and Panel is blue with alpha 128, so that one of the two colours
        // shows whether transparency survives saving and editing.
        for (const auto &[title, colour, alpha] :
             {std::tuple{QString("Accent"), QColor(255, 0, 0), false}, std::tuple{QString("Panel"), QColor(0, 0, 255, 128), true}}) {
            auto *c = new SkinExternalizedColor;
            c->title = title;
            c->withAlpha = alpha;
            auto *sub = new SkinExternalizedSubColor;
            sub->color = colour;
            sub->skinElements = QStringList{"box"};
            sub->colorCategory = 1;
            c->subColors.append(sub);
            skin->externalizedColors.append(c);
        }
    }
    if (content.tables) {
        const SkinElementSPtr e = SkinElement::create(SkinKind::Cloner, skin);
        e->id = "menu";
        // The cast relies on create() having been asked for a cloner just above.
        auto *cloner = static_cast<SkinElementCloner *>(e.data());
        cloner->clonerSource = 1;
        cloner->clonerExpose = true;
        // This text does more than label the table: it is the object name the tests find the table
        // widget by, and its key in the stored overrides.
        cloner->clonerExposeDescription = "Main Menu";
        // One string per table row, its fields separated by "|". The second row ends in an empty
        // field and still counts, so the dialog starts with two rows.
        cloner->clonerTableContent = {"hall|Hall|The hall", "attic|Attic|"};
        skin->root->appendChild(e);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // save() returns 0 on success. A failed comparison leaves just this helper, so the calling
    // init() would still run on.
    QCOMPARE(skin->save(path, false), 0);
}

// A project with one panorama and a master node that holds a single HTML5 output. The window size
// of 1024 by 576 is what editorForMissingSkin() expects as the canvas of a new skin.
const char *tourXml = "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                      "<panorama><id>node1</id></panorama></tour>"
                      "<panorama><id>master</id><output><htmlcss><filename>out/tour.xml</filename>"
                      "<windowwidth>1024</windowwidth><windowheight>576</windowheight></htmlcss></output>"
                      "</panorama></halvoraconfig>";

// Plays a drag by hand: the enter event first, and the drop just when the target accepted the
// enter, as Qt does for a real drag. The result tells whether the enter was accepted.
bool dropFile(QWidget *target, const QString &path)
{
    // Both events keep a pointer to this object, so it has to outlive the two sendEvent() calls.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

} // namespace

// The selector under test works on the override maps and the output pointer of this class through
// their addresses. Tests therefore seed and inspect those members directly, and init() resets them
// before each row.
class tst_OutputSkin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void skinsListed();
    void drops_data();
    void drops();
    void openDialog();
    void editorOncePerProject();
    void editorOpenOnTheSkinIsRaised_data();
    void editorOpenOnTheSkinIsRaised();
    void editorForMissingSkin_data();
    void editorForMissingSkin();
    void editorForMovedSkin_data();
    void editorForMovedSkin();
    void configureButton_data();
    void configureButton();
    void configurationStored();
    void configurationCancelled();
    void emptySkinDialogWidth();

private:
    FhOutputSkinWidget *makeSelector(bool vr = false);
    // The folder init() enters in the settings as the skin folder. A skin directly in it is shown
    // by its bare file name.
    QString skins() const { return m_dir.path() + "/skins"; }
    // The folder of the project file, which a skin name shortens to "$d".
    QString tour() const { return m_dir.path() + "/tour"; }

    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    DialogAnswers m_answers;
    HlvPanoramaProjectSPtr m_project;
    // Handed to the selector by address, so a test can set it to null and the selector sees that
    // there is no output any more.
    QPointer<HlvConfigPanoramaOutputItem> m_output;
    QVariantMap m_parameters;
    QVariantMap m_tables;
    QVariantMap m_colours;
    std::unique_ptr<FhOutputSkinWidget> m_selector;
    // Grows with each editor the factory makes and does not shrink when one is closed, so its size
    // counts the editors created in a row.
    QList<QPointer<FakeEditor>> m_editors;
    // The questions asked, answered from the list (the default when empty).
    QList<FhAsker::Button> m_replies;
    // The questions as they were put, kept so that tests can check their text and buttons, or that
    // none was asked.
    QList<FhAsker::Request> m_asked;
};

void tst_OutputSkin::initTestCase()
{
    // Done once, before the first init() writes skins and loads a project.
    initEnumTables();
    skinVocabularyTables();
}

// Runs before each data row too, so a row starts with fresh skin files, a fresh project and empty
// overrides, whatever the row before it changed.
void tst_OutputSkin::init()
{
    m_settings.clear();
    QSettings().setValue("general/skin/dir", skins());
    QSettings().setValue("general/skin/vrdir", skins() + "/vr");
    // Comes after the two folders are written to the settings, so that short skin names are looked
    // up in the temporary folder.
    FhLibrarySettings::apply();
    QDir().mkpath(skins() + "/vr");
    QDir().mkpath(tour());
    // Four skins for four cases: full exposes variables, colours and a table, colours just its
    // colours, plain nothing, and local, in the project folder, just variables.
    writeSkin(skins() + "/full.fhsk", {true, true, true});
    writeSkin(skins() + "/colours.fhsk", {false, true, false});
    writeSkin(skins() + "/plain.fhsk", {});
    writeSkin(tour() + "/local.fhsk", {true, false, false});
    m_project.reset(new HlvPanoramaProject);
    QCOMPARE(m_project->loadProjectXml(QString::fromLatin1(tourXml), FhProgressSPtr()), 0);
    // Just the name is set and no project file is written. Its folder is what "$d" stands for, so
    // this has to come before any skin name is resolved.
    m_project->setFileName(tour() + "/tour.hlvr");
    m_output = m_project->masterNode()->config()->output()->items().first();
    // Checked once here, because configureButton() casts the output to this type and uses the
    // result directly.
    QVERIFY(qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data()));
    m_parameters.clear();
    m_tables.clear();
    m_colours.clear();
    m_answers.requests.clear();
    FhApplicationServices::setInstance(&m_answers);
    m_editors.clear();
    m_replies.clear();
    m_asked.clear();
    // Replies are taken from the front, one per question. With the list empty the question gets
    // its default answer, as if nobody had chosen a button.
    FhAsker::setHandler([this](const FhAsker::Request &r) {
        m_asked << r;
        return m_replies.isEmpty() ? FhAsker::defaultAnswer(r) : m_replies.takeFirst();
    });
    // The selector creates its editors through this factory, so no real editor window opens. The
    // fakes are made without a parent; cleanup() deletes those that are left.
    FhSkinEditorWindow::setFactory([this](QSharedPointer<HlvPanoramaProject>, bool, bool) {
        auto *editor = new FakeEditor;
        m_editors.append(editor);
        return editor;
    });
}

// The selector goes first, since it works on the project and on members of this class. The factory
// and the handler capture this object, so they are withdrawn as well.
void tst_OutputSkin::cleanup()
{
    m_selector.reset();
    // An editor that is already gone reads as null here, and deleting null does nothing.
    for (const QPointer<FakeEditor> &editor : std::as_const(m_editors))
        delete editor.data();
    FhSkinEditorWindow::setFactory({});
    FhAsker::setHandler({});
    FhApplicationServices::setInstance(nullptr);
    m_project.reset();
}

// The selector belongs to m_selector; the returned pointer is good until the next call or
// cleanup(). The vr flag shows in editorForMissingSkin(), where it changes the size of a new skin.
FhOutputSkinWidget *tst_OutputSkin::makeSelector(bool vr)
{
    m_selector = std::make_unique<FhOutputSkinWidget>(m_project, &m_parameters, &m_tables, &m_colours, &m_output, vr);
    return m_selector.get();
}

void tst_OutputSkin::skinsListed()
{
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("full.fhsk");
    selector->updateSkinsList();
    QStringList items;
    for (int i = 0; i < selector->comboBox()->count(); ++i)
        items << selector->comboBox()->itemText(i);
    // The empty entry for no skin comes first, then the skins of the project folder under "$d",
    // then those of the skin folder. The short form also uses the platform's separator.
    QCOMPARE(items, (QStringList{"", QDir::toNativeSeparators("$d/local.fhsk"), "colours.fhsk", "full.fhsk", "plain.fhsk"}));
    // Filling the list again must not lose the chosen skin.
    QCOMPARE(selector->comboBox()->currentText(), "full.fhsk");
    QCOMPARE(selector->skinFile(), "full.fhsk");
    // A name that is no item stays as typed.
    selector->setSkinFile("/elsewhere/x.fhsk");
    selector->updateSkinsList();
    QCOMPARE(selector->skinFile(), QDir::toNativeSeparators("/elsewhere/x.fhsk"));
}

// Both text columns may hold placeholders for the temporary folders, which drops() expands in the
// same way.
void tst_OutputSkin::drops_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown"); // empty: refused
    QTest::newRow("skin-folder-bare-name") << "%SKINS%/full.fhsk" << "full.fhsk";
    QTest::newRow("project-folder-short") << "%TOUR%/local.fhsk" << "$d/local.fhsk";
    // Outside both folders there is no short form, so the full path is shown. No such file is
    // written, so the drop is accepted by its name and not by its content.
    QTest::newRow("elsewhere-absolute") << "%ROOT%/other/x.fhsk" << "%ROOT%/other/x.fhsk";
    // The suffix is compared with its case, so a name that differs from an accepted one just in
    // capitals is refused.
    QTest::newRow("capital-suffix-refused") << "%SKINS%/LOUD.FHSK" << "";
    QTest::newRow("other-file-refused") << "%SKINS%/notes.txt" << "";
}

void tst_OutputSkin::drops()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    auto expand = [this](QString text) {
        // The text is taken by value, so the replacements change a copy, and the result is
        // returned as a string of its own.
        return text.replace("%SKINS%", skins()).replace("%TOUR%", tour()).replace("%ROOT%", m_dir.path());
    };
    FhOutputSkinWidget *selector = makeSelector();
    // Starting from a known skin shows that a refused drop leaves the field as it was.
    selector->setSkinFile("plain.fhsk");
    // Created after setSkinFile(), so it counts just what the drop causes.
    QSignalSpy edited(selector, &FhOutputSkinWidget::outputSkinEdited);
    QCOMPARE(dropFile(selector->comboBox(), expand(file)), !shown.isEmpty());
    if (shown.isEmpty()) {
        QCOMPARE(selector->skinFile(), "plain.fhsk");
        QCOMPARE(edited.count(), 0);
        return;
    }
    QCOMPARE(selector->skinFile(), QDir::toNativeSeparators(expand(shown)));
    QCOMPARE(edited.count(), 1);
}

void tst_OutputSkin::openDialog()
{
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("$d/local.fhsk");
    QSignalSpy edited(selector, &FhOutputSkinWidget::outputSkinEdited);
    // The answer the file dialog will give. It lies in the skin folder, so the field is expected
    // to show the bare name.
    m_answers.next = skins() + "/colours.fhsk";
    QTest::mouseClick(selector->openButton(), Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().caption, "Open Skin");
    QCOMPARE(m_answers.requests.last().filter, "Halvora Skin (*.fhsk)");
    // The dialog starts at the current skin, with "$d" resolved to the project folder.
    QCOMPARE(m_answers.requests.last().startPath, tour() + "/local.fhsk");
    QCOMPARE(selector->skinFile(), "colours.fhsk");
    QCOMPARE(edited.count(), 1);
    // Cancelled: nothing changes, nothing is reported.
    m_answers.next.clear();
    QTest::mouseClick(selector->openButton(), Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().startPath, skins() + "/colours.fhsk");
    QCOMPARE(selector->skinFile(), "colours.fhsk");
    QCOMPARE(edited.count(), 1);
    selector->setSkinFile("");
    QTest::mouseClick(selector->openButton(), Qt::LeftButton);
    // With no skin chosen there is no file to start at, so the dialog starts in the skin folder.
    QCOMPARE(m_answers.requests.last().startPath, skins());
}

void tst_OutputSkin::editorOncePerProject()
{
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("full.fhsk");
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    // The second click must find the editor the first one opened; a second editor would make the
    // count 2.
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QCOMPARE(m_editors.size(), 1);
    FakeEditor *editor = m_editors.first();
    QCOMPARE(editor->loaded, skins() + "/full.fhsk");
    QVERIFY(editor->propertiesAdded);
    QCOMPARE(editor->projectFileName, tour() + "/tour.hlvr");
    QVERIFY(editor->isVisible());

    // Accepting a skin saved in the project folder shows its short name.
    QSignalSpy edited(selector, &FhOutputSkinWidget::outputSkinEdited);
    QSignalSpy skinsChanged(m_project.data(), &HlvPanoramaProject::outputSkinsChanged);
    QSignalSpy generate(selector, &FhOutputSkinWidget::signalGenerateOutput);
    // Changing the current file acts as saving the skin under a new path in the editor. When the
    // editor then asks for output, the selector takes over that path, shortens it, and reports the
    // edit, the project change and the request for output once each.
    editor->current = tour() + "/local.fhsk";
    emit editor->generateOutput();
    QCOMPARE(selector->skinFile(), QDir::toNativeSeparators("$d/local.fhsk"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(skinsChanged.count(), 1);
    QCOMPARE(generate.count(), 1);

    // The project saved under a new name keeps its editor.
    m_project->setFileName(tour() + "/renamed.hlvr");
    // Emitted by hand so that the selector learns of the new name. The click after it must still
    // find the open editor, although that was created under the old name.
    emit m_project->panoramaProjectFilenameChanged();
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QCOMPARE(m_editors.size(), 1);
    // Closed, the next click opens a new one.
    editor->reject();
    // Closing takes the editor out of the selector's own list, while m_editors still counts it;
    // that is why the next click brings the total to 2.
    QCOMPARE(selector->skinEditors.size(), 0);
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QCOMPARE(m_editors.size(), 2);
}

void tst_OutputSkin::editorOpenOnTheSkinIsRaised_data()
{
    QTest::addColumn<QString>("openFile"); // what an editor opened elsewhere shows
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("raised");
    QTest::newRow("same-file-raised") << "%SKINS%/full.fhsk" << true << true;
    // The path runs through the vr folder and back, so the files match just when the paths are
    // compared by what they point to and not as text. init() creates that folder.
    QTest::newRow("same-file-other-spelling-raised") << "%SKINS%/vr/../full.fhsk" << true << true;
    QTest::newRow("other-file-opens-its-own") << "%SKINS%/plain.fhsk" << true << false;
    // A closed editor may still name the same file, but it must not be taken for an open one.
    QTest::newRow("closed-editor-left") << "%SKINS%/full.fhsk" << false << false;
}

// An editor opened from the Tools menu on the output's skin, with unsaved
// work, got a second editor beside it from the edit-skin button; whichever
// saved last overwrote the other's work.
void tst_OutputSkin::editorOpenOnTheSkinIsRaised()
{
    QFETCH(QString, openFile);
    QFETCH(bool, shown);
    QFETCH(bool, raised);
    // Goes through the factory set in init(), so the cast to the fake holds and this editor is
    // counted in m_editors.
    auto *elsewhere = static_cast<FakeEditor *>(FhSkinEditorWindow::create(m_project, false, false));
    // Just the current file is set and loaded stays empty, so a load by the selector into this
    // editor would show below.
    elsewhere->current = openFile.replace("%SKINS%", skins());
    elsewhere->show();
    if (!shown)
        elsewhere->reject();
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("full.fhsk");
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    // One means the editor opened elsewhere was used; two means the selector added its own.
    QCOMPARE(m_editors.size(), raised ? 1 : 2);
    QCOMPARE(elsewhere->loaded, QString());
    if (raised) {
        QVERIFY(elsewhere->isVisible());
        // The raised editor is not entered in the selector's list, which holds just the editors it
        // opened itself.
        QVERIFY(selector->skinEditors.isEmpty());
        return;
    }
    QCOMPARE(m_editors.last()->loaded, skins() + "/full.fhsk");
}

void tst_OutputSkin::editorForMissingSkin_data()
{
    QTest::addColumn<bool>("vr");
    QTest::addColumn<QSize>("canvas");
    // The size comes from the window width and height in tourXml.
    QTest::newRow("output-window-size") << false << QSize(1024, 576);
    // The project is the same as in the row above, so the VR selector does not take the output's
    // window size.
    QTest::newRow("vr-800-by-600") << true << QSize(800, 600);
}

void tst_OutputSkin::editorForMissingSkin()
{
    QFETCH(bool, vr);
    QFETCH(QSize, canvas);
    FhOutputSkinWidget *selector = makeSelector(vr);
    selector->setSkinFile("new.fhsk");
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    m_replies << FhAsker::Yes; // "New Skin"
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(FhAsker::buttonText(m_asked.first(), FhAsker::Yes), "New Skin");
    QCOMPARE(m_editors.size(), 1);
    // Nothing is loaded for a new skin; the editor just gets its canvas size.
    QCOMPARE(m_editors.first()->loaded, QString());
    QCOMPARE(m_editors.first()->canvas, canvas);
    // No skin chosen yet: a new one, without a question.
    m_editors.first()->reject();
    m_asked.clear();
    selector->setSkinFile("");
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(m_editors.size(), 2);
    QCOMPARE(m_editors.last()->canvas, canvas);
}

void tst_OutputSkin::editorForMovedSkin_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("located"); // what the file dialog answers
    QTest::addColumn<QString>("opened");  // the skin the editor loads, empty: no editor
    QTest::addColumn<QString>("field");
    // NoButton queues no reply, so the question falls back to its default answer, which must not
    // open an editor either.
    QTest::newRow("nobody-answers-no-editor") << int(FhAsker::NoButton) << "" << "" << "moved/full.fhsk";
    QTest::newRow("cancel-no-editor") << int(FhAsker::Cancel) << "" << "" << "moved/full.fhsk";
    QTest::newRow("locate-opens-the-found-skin") << int(FhAsker::Open) << "%SKINS%/full.fhsk" << "%SKINS%/full.fhsk"
                                                 << "full.fhsk";
    // Open chooses Locate, and the empty answer cancels the file dialog after it. The field keeps
    // the missing name.
    QTest::newRow("locate-cancelled-no-editor") << int(FhAsker::Open) << "" << "" << "moved/full.fhsk";
}

// A skin whose folder was renamed opened as an empty untitled skin while the
// Skin field kept the old name, and nothing said the file was missing.
void tst_OutputSkin::editorForMovedSkin()
{
    QFETCH(int, reply);
    QFETCH(QString, located);
    QFETCH(QString, opened);
    QFETCH(QString, field);
    const auto expand = [this](QString text) { return text.replace("%SKINS%", skins()); };
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("moved/full.fhsk");
    if (reply != FhAsker::NoButton)
        m_replies << FhAsker::Button(reply);
    // Set in each row, since init() clears the recorded requests but not this answer.
    m_answers.next = expand(located);
    QTest::mouseClick(selector->editorButton(), Qt::LeftButton);
    QCOMPARE(m_asked.size(), 1);
    // The relative name is resolved against the skin folder, and the question shows the full path
    // in the platform's form.
    QCOMPARE(m_asked.first().text, QString("The skin file '%1' does not exist.\nIt may have been moved or renamed.")
                                       .arg(QDir::toNativeSeparators(skins() + "/moved/full.fhsk")));
    QCOMPARE(FhAsker::buttonText(m_asked.first(), FhAsker::Open), "Locate...");
    // One row is enough for the picture. The box is rebuilt from the recorded question and shown
    // without exec(), so nothing waits for an answer.
    if (QTest::currentDataTag() == QByteArray("cancel-no-editor")) {
        // The question as the window's asker shows it.
        QMessageBox box(QMessageBox::Warning, m_asked.first().title, m_asked.first().text);
        for (const FhAsker::Button b : {FhAsker::Open, FhAsker::Yes, FhAsker::Cancel})
            box.addButton(QMessageBox::StandardButton(b))->setText(FhAsker::buttonText(m_asked.first(), b));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!FhTest::saveScreenshot(&box, "outputskin-missing-skin-question").isEmpty());
    }
    QCOMPARE(m_editors.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(m_editors.first()->loaded, expand(opened));
    QCOMPARE(selector->skinFile(), QDir::toNativeSeparators(field));
}

// The button is enabled when the skin can be read and exposes something; one kind is enough, as
// the colours and the project folder rows show.
void tst_OutputSkin::configureButton_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("exposes-everything") << "full.fhsk" << true;
    QTest::newRow("exposes-colours-only") << "colours.fhsk" << true;
    QTest::newRow("exposes-nothing") << "plain.fhsk" << false;
    QTest::newRow("missing-file") << "gone.fhsk" << false;
    QTest::newRow("project-folder-skin") << "$d/local.fhsk" << true;
}

void tst_OutputSkin::configureButton()
{
    QFETCH(QString, skin);
    QFETCH(bool, enabled);
    FhOutputSkinWidget *selector = makeSelector();
    // The skin is set on the output and not in the selector, so outputSkinsChanged() has to read
    // it from there.
    qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data())->setSkinFile(skin);
    QSignalSpy autoGenerate(selector, &FhOutputSkinWidget::signalAutoGenerateOutput);
    selector->outputSkinsChanged();
    QCOMPARE(selector->configureButton()->isEnabled(), enabled);
    QCOMPARE(autoGenerate.count(), 1);
    // Without an HTML5 output there is nothing to configure.
    QPointer<HlvConfigPanoramaOutputItem> saved = m_output;
    // The selector holds the address of this pointer, so it finds no output on the next call.
    m_output = nullptr;
    selector->outputSkinsChanged();
    QVERIFY(!selector->configureButton()->isEnabled());
    m_output = saved;
}

void tst_OutputSkin::configurationStored()
{
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("full.fhsk");
    // "speed" overrides the skin's own 2.5, while "gone" names no variable of the skin and must
    // disappear when the dialog is accepted.
    m_parameters = {{"speed", "4"}, {"gone", "1"}};
    m_colours = {{"Accent", uint(QColor(0, 255, 0).rgba())}};
    QSignalSpy edited(selector, &FhOutputSkinWidget::outputSkinEdited);
    QStringList labels;
    QString shot;
    QColor modifiedBefore;
    // Set up before the click, because the click opens a modal dialog and returns when that has
    // closed. The fired() check below makes sure these steps ran at all.
    auto answer = FhTest::onNextModal([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), "Edit Skin Configuration");
        labels = FhTest::labelTexts(dialog);
        // The input widgets carry the variable's name as object name.
        auto *speed = dialog->findChild<QDoubleSpinBox *>("speed");
        QCOMPARE(speed->value(), 4.0); // the stored override
        speed->selectAll();
        // Typed with an extra zero, so it equals the skin's 2.5 as a number but not as text.
        QTest::keyClicks(speed, "2.50"); // back to the skin's own 2.5
        auto *count = dialog->findChild<QDoubleSpinBox *>("count");
        count->selectAll();
        QTest::keyClicks(count, "1000000");
        QTest::keyClick(dialog->findChild<QCheckBox *>("autoplay"), Qt::Key_Space);
        auto *caption = dialog->findChild<QLineEdit *>("caption");
        QCOMPARE(caption->text(), "Welcome");
        auto *table = dialog->findChild<FhPlainTagsTable *>("Main Menu");
        QCOMPARE(table->rowCount(), 2);
        // The stored green comes back; a click on the default swatch resets it.
        const QList<FhColorButton *> swatches = dialog->findChildren<FhColorButton *>();
        // Two colours with two swatches each, the default followed by the current one: index 0 is
        // Accent's default and index 1 its current colour.
        QCOMPARE(swatches.size(), 4);
        modifiedBefore = swatches.at(1)->color();
        QTest::mouseClick(swatches.at(0), Qt::LeftButton);
        QCOMPARE(swatches.at(1)->color(), QColor(255, 0, 0));
        shot = FhTest::saveScreenshot(dialog, "skin_configuration_dialog");
        FhTest::clickButton(dialog, "OK");
    });
    QTest::mouseClick(selector->configureButton(), Qt::LeftButton);
    QVERIFY(answer.fired());
    QVERIFY(!shot.isEmpty());
    QCOMPARE(modifiedBefore, QColor(0, 255, 0));
    QVERIFY(labels.contains("Skin Colors") || labels.contains("Default"));
    QVERIFY(labels.contains("Speed:"));
    QVERIFY(labels.contains("<count>:"));
    QVERIFY(!labels.contains("Hidden:"));
    QVERIFY(labels.contains("Main Menu:"));
    // Just values that differ from the skin are stored. "speed" is back at 2.5 and "caption" was
    // not touched, so both are left out; 1000000 is stored in its short form "1e+06", and
    // "autoplay" went from false to true.
    QCOMPARE(m_parameters, (QVariantMap{{"count", "1e+06"}, {"autoplay", "true"}}));
    // The table was not edited, so there is no entry for it.
    QCOMPARE(m_tables, QVariantMap());
    // Unlike the variables, colours are stored even when they equal the skin's: Accent is red
    // again and Panel was not touched, yet both are kept, with their alpha, as whole numbers.
    QCOMPARE(m_colours, (QVariantMap{{"Accent", uint(QColor(255, 0, 0).rgba())},
                                     {"Panel", uint(QColor(0, 0, 255, 128).rgba())}}));
    QCOMPARE(edited.count(), 1);

    // An emptied table is stored as an empty text; an edited one joined by backslashes.
    auto second = FhTest::onNextModal([&](QWidget *dialog) {
        // An empty text under the key means a table without rows; a missing key means the skin's
        // own table. The maps carry over, so the next dialog starts from this one's result.
        dialog->findChild<FhPlainTagsTable *>("Main Menu")->setRowCount(0);
        FhTest::clickButton(dialog, "OK");
    });
    QTest::mouseClick(selector->configureButton(), Qt::LeftButton);
    QVERIFY(second.fired());
    QCOMPARE(m_tables, (QVariantMap{{"Main Menu", ""}}));
    auto third = FhTest::onNextModal([&](QWidget *dialog) {
        auto *table = dialog->findChild<FhPlainTagsTable *>("Main Menu");
        QCOMPARE(table->rowCount(), 1); // the stored empty text reads as one empty row
        table->setEntries({"cellar|Cellar|Down"});
        FhTest::clickButton(dialog, "OK");
    });
    QTest::mouseClick(selector->configureButton(), Qt::LeftButton);
    QVERIFY(third.fired());
    // With a single row there is nothing to join, so the row is stored as it is.
    QCOMPARE(m_tables, (QVariantMap{{"Main Menu", "cellar|Cellar|Down"}}));
}

void tst_OutputSkin::configurationCancelled()
{
    FhOutputSkinWidget *selector = makeSelector();
    selector->setSkinFile("full.fhsk");
    m_parameters = {{"speed", "4"}};
    QSignalSpy edited(selector, &FhOutputSkinWidget::outputSkinEdited);
    auto cancel = FhTest::onNextModal([](QWidget *dialog) {
        auto *speed = dialog->findChild<QDoubleSpinBox *>("speed");
        // The value is changed before cancelling, so the stored "4" shows that the dialog writes
        // nothing until it is accepted.
        speed->setValue(9);
        FhTest::clickButton(dialog, "Cancel");
    });
    QTest::mouseClick(selector->configureButton(), Qt::LeftButton);
    QVERIFY(cancel.fired());
    QCOMPARE(m_parameters, (QVariantMap{{"speed", "4"}}));
    QCOMPARE(edited.count(), 0);
}

void tst_OutputSkin::emptySkinDialogWidth()
{
    FhOutputSkinWidget *selector = makeSelector();
    // This skin exposes nothing. outputSkinsChanged(), after which configureButton() expects a
    // disabled button for it, is not called here, and the click opens the dialog.
    selector->setSkinFile("plain.fhsk");
    int width = 0;
    auto answer = FhTest::onNextModal([&](QWidget *dialog) {
        // Read while the dialog is open, since the test keeps no pointer to it afterwards.
        width = dialog->width();
        FhTest::clickButton(dialog, "OK");
    });
    QTest::mouseClick(selector->configureButton(), Qt::LeftButton);
    QVERIFY(answer.fired());
    // With no rows to give the dialog a width, it is expected to be exactly 400 wide.
    QCOMPARE(width, 400);
}

QTEST_MAIN(tst_OutputSkin)
#include "tst_outputskin.moc"
