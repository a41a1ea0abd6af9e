// The project properties panel inside the real Properties dock on a real
// tour: the user types in its fields, picks from its combo and ticks its box;
// the cases check the master node's stored settings, the undo steps and what
// the panel shows after undo.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhcollapseheader.h"
#include "fhfilelabel.h"
#include "fhlanguageselector.h"
#include "fhmarkdownhtmllineedit.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "projectpropertieswidget.h"
#include "propertypanels.h"
#include "textanswers.h"
#include "translationstable.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the settings part of the master node: settingsXml("<language>de</language>") gives an
// empty userdata element followed by the language. Both texts go in with one arg() call, so a
// percent sign with a digit in one of them is not taken for a place to fill.
QString settingsXml(const QString &settings, const QString &userdata = QString())
{
    return QStringLiteral("<projectsettings><userdata>%1</userdata>%2</projectsettings>").arg(userdata, settings);
}

// The system locale's name is the default language; a test machine often
// runs in the "C" locale, which names no language, so one is set before the
// application reads it.
const bool systemLocaleSet = qputenv("LC_ALL", "de_AT.UTF-8");

// Answers the folder dialogs from a queue and keeps what was asked.
struct FolderAnswers : FhApplicationServices
{
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    // Notes the request before answering, so a case can check how often and with what the dialog
    // was asked for. An empty queue gives an empty answer.
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        asked << request;
        answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return true;
    }
    // Used up from the front, one for each dialog, so it has to be filled before the click.
    QStringList answers;
    QList<FhFileDialogRequest> asked;
};

} // namespace

// Every case calls makePanel() with its own master node XML, then edits through the widgets. What
// is stored is read through stored() and storedUser() straight after the edit, while the widgets
// are often given time, since the dock brings them up to date on its own.
class TstProjectPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingAFieldIsOneStep_data();
    void typingAFieldIsOneStep();
    void leavingUnchangedStillRecordsAStep();
    void defaultsForMissingValues();
    void fovModeShowsAndStores_data();
    void fovModeShowsAndStores();
    void nodeAltitudeBox();
    void languageTypedOnTheLabel();
    void unknownLanguageSurvivesAnEdit();
    void translationsFolderChosen_data();
    void translationsFolderChosen();
    void markdownTitleShowsThePreview();
    void templateOfAnUnsavedProjectOnlyWarns();
    void templateReportShowsWhereItIs();
    void catalogueInTheNewFolderIsListed();

private:
    void makePanel(const QString &masterBody);
    // Goes through the master node on each call, so a check after an undo reads what is there
    // then, not an older object.
    HlvConfigPanoramaProjectSettings *stored() const
    {
        return m_tour->project()->masterNode()->config()->projectSettings();
    }
    HlvConfigPanoramaUserdata *storedUser() const { return stored()->userdata(); }
    // Replaces the whole text as a user would. Delete empties the field first, so an empty text
    // would work as well, and Return ends the edit, which is what records the step.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // A child of the tour's window, but deleted in cleanup() while the tour still exists.
    DockWidgetProperties *m_dock = nullptr;
    // Belongs to the dock, so it is only set to null and never deleted here. It is null until
    // makePanel() has run.
    ProjectPropertiesWidget *m_panel = nullptr;
};

void TstProjectPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstProjectPropertiesWidget::cleanup()
{
    // Before the registrations and the tour go, as the dock works with both.
    delete m_dock;
    m_dock = nullptr;
    m_panel = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstProjectPropertiesWidget::makePanel(const QString &masterBody)
{
    using namespace DockFixture;
    // The body ends up in the master node; the two plain nodes are there so that the project has a
    // current one.
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))}, masterBody)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    // The panels have to be registered before the dock is built.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    // Brings the project panel to the front, as a panel that is not shown takes no focus and no
    // clicks.
    m_dock->setActivePanel(PropertiesPanelProject);
    m_panel = qobject_cast<ProjectPropertiesWidget *>(m_dock->panel(PropertiesPanelProject));
    QVERIFY(m_panel);
    // The fields lie in sections that may be closed, and a hidden field cannot be typed into.
    for (FhCollapseHeader *h : m_panel->collapseHeaders())
        h->setExpanded(true);
    // Waits, as the panel may only show after some events have run.
    QTRY_VERIFY(m_panel->isVisible());
}

void TstProjectPropertiesWidget::typingAFieldIsOneStep_data()
{
    // The name is the key into edits, the argument of read() and part of the screenshot's name, so
    // the three have to match.
    QTest::addColumn<QString>("field");
    QTest::addRow("title") << "title";
    QTest::addRow("description") << "description";
    QTest::addRow("author") << "author";
    QTest::addRow("copyright") << "copyright";
    QTest::addRow("comment") << "comment";
}

void TstProjectPropertiesWidget::typingAFieldIsOneStep()
{
    QFETCH(QString, field);
    // Each field starts with a text of its own, so a value written to the wrong field is noticed.
    makePanel(settingsXml(QStringLiteral("<language>de</language>"),
                          QStringLiteral("<title>Old Tour</title><description>d</description><author>a</author>"
                                         "<copyright>c</copyright><comment>o</comment>")));
    // The author is a plain line edit; the other four are wrapped in a widget that can also show a
    // preview.
    const QMap<QString, QLineEdit *> edits{{"title", m_panel->titleEdit()->lineEdit()},
                                           {"description", m_panel->descriptionEdit()->lineEdit()},
                                           {"author", m_panel->authorEdit()},
                                           {"copyright", m_panel->copyrightEdit()->lineEdit()},
                                           {"comment", m_panel->commentEdit()->lineEdit()}};
    // Fetches the user data inside, so each call sees the current state, also after the undo. Any
    // name not listed falls through to the comment.
    const auto read = [this](const QString &f) {
        HlvConfigPanoramaUserdata *u = storedUser();
        return f == "title" ? u->title() : f == "description" ? u->description() : f == "author" ? u->author()
            : f == "copyright" ? u->copyright() : u->comment();
    };
    const QString before = read(field);
    // The tool tip tells the user which placeholder stands for the value.
    QVERIFY(edits.value(field)->toolTip().startsWith(QStringLiteral("Placeholder: $(up")));

    typeInto(edits.value(field), QStringLiteral("Harbour tour"));
    // Twelve characters and a Delete were typed, yet the stack holds a single step, made when the
    // edit ended.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    QCOMPARE(read(field), QStringLiteral("Harbour tour"));
    // The other values are written as they were.
    QCOMPARE(stored()->language(), QStringLiteral("de"));
    // In the title row the title itself is the new text, so there is nothing old to compare.
    if (field != "title")
        QCOMPARE(storedUser()->title(), QStringLiteral("Old Tour"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("projectpropertieswidget-%1").arg(field));

    m_tour->undo()->undo();
    // The stored value is back at once; the field follows when the dock updates the panel, hence
    // the wait in the next check.
    QCOMPARE(read(field), before);
    QTRY_COMPARE(edits.value(field)->text(), before);
}

void TstProjectPropertiesWidget::leavingUnchangedStillRecordsAStep()
{
    makePanel(settingsXml(QStringLiteral("<language>fr</language>"), QStringLiteral("<author>Ann</author>")));
    QLineEdit *author = m_panel->authorEdit();
    QCOMPARE(author->text(), QStringLiteral("Ann"));
    author->setFocus();
    // Nothing was typed, yet Return records a step. The two checks after it show that this step
    // writes the values back as they were.
    QTest::keyClick(author, Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    QCOMPARE(storedUser()->author(), QStringLiteral("Ann"));
    QCOMPARE(stored()->language(), QStringLiteral("fr"));
}

void TstProjectPropertiesWidget::defaultsForMissingValues()
{
    // Settings without any entry, so all that the panel shows are its defaults.
    makePanel(settingsXml(QString()));
    // True if the variable was set, which happened while the globals were initialised, before
    // main() made the application.
    QVERIFY(systemLocaleSet);
    // Qt writes the name as de_AT, the selector uses a hyphen: de-AT.
    const QString system = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    QCOMPARE(system, QStringLiteral("de-AT"));
    QCOMPARE(m_panel->languageSelector()->languageCode(), system);
    QCOMPARE(m_panel->translationsFolder()->text(), QStringLiteral("translations"));
    // The field holds the short name, the table a path, so only the end is compared.
    QVERIFY(m_panel->translationsTable()->translationsFolder().endsWith(QStringLiteral("translations")));
    QCOMPARE(m_panel->fovModeCombo()->currentText(), QStringLiteral("Diagonal"));
    QVERIFY(!m_panel->nodeAltitudeCheck()->isChecked());

    // Any edit stores the language shown.
    typeInto(m_panel->authorEdit(), QStringLiteral("Bo"));
    QCOMPARE(m_tour->undoTexts().size(), 1);
    // Read with an empty fallback, so a default cannot pass for a stored value.
    QCOMPARE(stored()->getString("language", QString()), system);
    QCOMPARE(stored()->translationsPath(), QStringLiteral("translations"));
}

void TstProjectPropertiesWidget::unknownLanguageSurvivesAnEdit()
{
    // What the "C" locale leaves as the default: a name no list entry has.
    makePanel(settingsXml(QStringLiteral("<language>C</language>")));
    // The selector keeps a code it has no entry for instead of falling back on another language.
    QCOMPARE(m_panel->languageSelector()->languageCode(), QStringLiteral("C"));
    QCOMPARE(m_panel->languageSelector()->codeLabel()->text(), QStringLiteral("C"));
    typeInto(m_panel->authorEdit(), QStringLiteral("Bo"));
    QCOMPARE(m_tour->undoTexts().size(), 1);
    // Editing the author writes the language too, so a selector that had changed the code would
    // show up here.
    QCOMPARE(stored()->getString("language", QString()), QStringLiteral("C"));
}

void TstProjectPropertiesWidget::fovModeShowsAndStores_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("shown");
    QTest::addRow("vertical") << "vertical" << "Vertical";
    QTest::addRow("horizontal") << "horizontal" << "Horizontal";
    // A keyword that is not known is shown as the default mode and not as an empty combo.
    QTest::addRow("unknown keyword") << "sideways" << "Diagonal";
}

void TstProjectPropertiesWidget::fovModeShowsAndStores()
{
    QFETCH(QString, keyword);
    QFETCH(QString, shown);
    makePanel(settingsXml(QStringLiteral("<fovmode>%1</fovmode>").arg(keyword)));
    QComboBox *combo = m_panel->fovModeCombo();
    QCOMPARE(combo->currentText(), shown);
    // Showing a value, even the fallback for an unknown keyword, is not an edit.
    QVERIFY(m_tour->undoTexts().isEmpty());

    // The user picks another mode with the keyboard.
    combo->setFocus();
    // Picks a neighbour that exists: row 1 from row 0, else the row above.
    const int target = combo->currentIndex() == 0 ? 1 : combo->currentIndex() - 1;
    QTest::keyClick(combo, target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    // The entry's data is the number that fovMode() returns, so the two can be compared directly.
    QCOMPARE(stored()->fovMode(), combo->currentData().toInt());
    m_tour->undo()->undo();
    // For the unknown keyword this is the fallback again.
    QTRY_COMPARE(combo->currentText(), shown);
}

void TstProjectPropertiesWidget::nodeAltitudeBox()
{
    makePanel(settingsXml(QStringLiteral("<usenodealtitude>0</usenodealtitude>")));
    QCheckBox *box = m_panel->nodeAltitudeCheck();
    QCOMPARE(box->text(), QStringLiteral("Use for automatic hotspots"));
    // Aims at the small box near the left edge; the widget may be wider than its text, and a click
    // in its middle could then miss.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(stored()->useNodeAltitude());
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    m_tour->undo()->undo();
    // Checked without waiting, unlike the box, which changes with the panel's update.
    QVERIFY(!stored()->useNodeAltitude());
    QTRY_VERIFY(!box->isChecked());
}

void TstProjectPropertiesWidget::languageTypedOnTheLabel()
{
    makePanel(settingsXml(QStringLiteral("<language>de</language>")));
    FhLanguageSelector *selector = m_panel->languageSelector();
    QCOMPARE(selector->languageCode(), QStringLiteral("de"));
    // Has to be there before the double click, as it supplies the text that the prompt asks for.
    FhTest::TextAnswers prompt({QStringLiteral("pt_br")});
    QTest::mouseDClick(selector->codeLabel(), Qt::LeftButton);
    QCOMPARE(prompt.requests.size(), 1);
    // The typed pt_br is brought into the usual form, with a hyphen and the region in capitals.
    QCOMPARE(stored()->language(), QStringLiteral("pt-BR"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    // The refresh shows the stored code in the selector.
    QTRY_COMPARE(selector->codeLabel()->text(), QStringLiteral("pt-BR"));
    // The main list holds the language without its region.
    QCOMPARE(selector->mainCombobox()->currentData().toString(), QStringLiteral("pt"));
    m_tour->undo()->undo();
    QCOMPARE(stored()->language(), QStringLiteral("de"));
    QTRY_COMPARE(selector->codeLabel()->text(), QStringLiteral("de"));
}

void TstProjectPropertiesWidget::translationsFolderChosen_data()
{
    // Folders below the temporary folder; the project lies in a/b.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept"); // "<dir>" stands for the temporary folder
    // Seen from a/b, the folder a/b/lang is lang and a/other is ../other. For x the way would be
    // ../../x, and there the full path is kept.
    QTest::addRow("inside the project folder") << "a/b/lang" << "lang";
    QTest::addRow("one level up") << "a/other" << "../other";
    QTest::addRow("two levels up stays absolute") << "x" << "<dir>/x";
}

void TstProjectPropertiesWidget::translationsFolderChosen()
{
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    for (const char *folder : {"a/b/lang", "a/other", "x"})
        QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
    FolderAnswers answers;
    // The services in use are put back by the guard, also when a check returns early. Without it
    // the application would keep a pointer to the local answers.
    FhApplicationServices *previous = FhApplicationServices::instance();
    FhApplicationServices::setInstance(&answers);
    const auto restore = qScopeGuard([previous] { FhApplicationServices::setInstance(previous); });
    makePanel(settingsXml(QStringLiteral("<language>de</language>")));
    m_tour->project()->setFileName(dir.filePath(QStringLiteral("a/b/tour.hlvr")));
    // Tells the panel that the folder has changed; setting the name alone is followed by this call
    // wherever a case relies on the new base.
    m_tour->project()->emitBasePathChanged();

    answers.answers << dir.filePath(chosen);
    QTest::mouseClick(m_panel->translationsFolder()->openButton, Qt::LeftButton);
    // One click opens one dialog, and it asks for a folder, not a file.
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().kind, FhFileDialogRequest::Folder);
    QCOMPARE(answers.asked.first().caption, QStringLiteral("Translations Folder"));
    // Works on a copy, as replace() changes the string it is called on and kept is constant.
    QCOMPARE(stored()->translationsPath(), QString(kept).replace(QStringLiteral("<dir>"), dir.path()));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Project Settings")});
    // The table lists the chosen folder.
    QTRY_COMPARE(QDir::cleanPath(m_panel->translationsTable()->translationsFolder()), dir.filePath(chosen));

    // Saved one level higher, later choices are made relative to the new folder.
    m_tour->project()->setFileName(dir.filePath(QStringLiteral("a/tour.hlvr")));
    m_tour->project()->emitBasePathChanged();
    answers.answers << dir.filePath(QStringLiteral("a/b/lang"));
    QTest::mouseClick(m_panel->translationsFolder()->openButton, Qt::LeftButton);
    // The base is now a, so a/b/lang becomes b/lang, where it would have been lang before.
    QCOMPARE(stored()->translationsPath(), QStringLiteral("b/lang"));

    // Each of the two choices is a step. With both undone the path is the default again, as the
    // XML names no folder.
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    QCOMPARE(stored()->translationsPath(), QStringLiteral("translations"));
}

void TstProjectPropertiesWidget::markdownTitleShowsThePreview()
{
    makePanel(settingsXml(QString(), QStringLiteral("<title>Plain</title>")));
    FhMarkdownHtmlLineEdit *title = m_panel->titleEdit();
    QVERIFY(title->lineEdit()->isVisible());
    // The comment at the start marks the text as Markdown, and it is stored with the text just as
    // typed.
    typeInto(title->lineEdit(), QStringLiteral("<!-- /md -->**Bold** tour"));
    QCOMPARE(storedUser()->title(), QStringLiteral("<!-- /md -->**Bold** tour"));
    // Preview and line edit take turns: while one is on view the other is hidden. Undo brings back
    // a title without the mark, and with it the line edit.
    QTRY_VERIFY(title->previewArea()->isVisible());
    QVERIFY(!title->lineEdit()->isVisible());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("projectpropertieswidget-markdown"));
    m_tour->undo()->undo();
    QTRY_VERIFY(title->lineEdit()->isVisible());
    QCOMPARE(title->lineEdit()->text(), QStringLiteral("Plain"));
}

void TstProjectPropertiesWidget::templateOfAnUnsavedProjectOnlyWarns()
{
    QTemporaryDir dir;
    // A full path into the temporary folder, so that a template written by mistake would be found
    // there.
    makePanel(settingsXml(QStringLiteral("<translationspath>%1/tr</translationspath>").arg(dir.path())));
    // Earlier requests would otherwise count towards the single one expected.
    FhAsker::clearRecorded();
    QTest::mouseClick(m_panel->generateButton(), Qt::LeftButton);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("You have to save the project first."));
    // The warning comes before anything is created, even the folder.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/tr")));
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstProjectPropertiesWidget::templateReportShowsWhereItIs()
{
    QTemporaryDir dir;
    makePanel(settingsXml(QStringLiteral("<translationspath>translations</translationspath>"),
                          QStringLiteral("<title>Harbour tour</title>")));
    // Only the name is set and no file is written; having a name is enough for the template to be
    // made.
    m_tour->project()->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    // A window answers its own dialogs: the report is one of them.
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    QStringList shown;
    QString title;
    // Set up before the click, because the click does not return until the report is closed. The
    // watcher reads the window's texts and then presses OK, so everything checked later has to be
    // collected in here.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        title = modal->windowTitle();
        shown = FhTest::labelTexts(modal);
        FhTest::saveScreenshot(modal, QStringLiteral("translationstemplatereport"));
        FhTest::clickButton(modal, QStringLiteral("OK"));
    });
    QTest::mouseClick(m_panel->generateButton(), Qt::LeftButton);
    // Cleared before the first check, so that a failure cannot leave the handler behind for the
    // next case.
    FhAsker::setHandler({});
    // If no window came up, the texts below would be empty for that reason.
    QVERIFY(watcher.fired());
    // The template is named after the project, tour.hlvr giving tour.pot, and lies in the
    // translations folder.
    const QString path = dir.filePath(QStringLiteral("translations/tour.pot"));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(title, QStringLiteral("Information"));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.first(), QStringLiteral("Translations template successfully created. Click <a href='%1'>here</a> "
                                           "to show file in folder.")
                                .arg(path));
    QVERIFY(shown.last().contains(QStringLiteral("project-setup|translation")));
    // Writing a template is not an edit of the project, so there is nothing to undo.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

// The template writer makes the missing folder; a catalogue the translator
// then puts there shows in the table without further ado.
void TstProjectPropertiesWidget::catalogueInTheNewFolderIsListed()
{
    QTemporaryDir dir;
    makePanel(settingsXml(QStringLiteral("<language>en</language>"), QStringLiteral("<title>Harbour tour</title>")));
    // A saved project whose translations folder is not there yet.
    m_tour->project()->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    m_tour->project()->emitBasePathChanged();
    m_panel->updateValues(); // as the dock refreshes it
    TranslationsTable *table = m_panel->translationsTable();
    const QString folder = dir.filePath(QStringLiteral("translations"));
    // The path is complete although the folder does not exist yet.
    QCOMPARE(table->translationsFolder(), folder);
    // One row is there before any catalogue is; its key is used again in the comparison further
    // down.
    QCOMPARE(table->rowKeys().size(), 1);

    QTest::mouseClick(m_panel->generateButton(), Qt::LeftButton);
    // Shows that the missing folder was made along with the template.
    QVERIFY(QFileInfo(folder + QStringLiteral("/tour.pot")).isFile());
    QFile catalogue(folder + QStringLiteral("/fr.po"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    // A small but complete catalogue: the entry with the empty msgid is the header, which names
    // the language, and one translation follows it.
    catalogue.write("msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\nmsgid \"Harbour tour\"\nmsgstr \"Visite du port\"\n");
    // Writes the buffered text out, so the table finds the whole file when it looks.
    catalogue.close();
    // Waits for the table to notice the file without being told. The first key is taken from the
    // table itself, so the check is that there are exactly two rows and that the second is the new
    // file.
    QTRY_COMPARE(table->rowKeys(), (QStringList{table->rowKeys().value(0), QStringLiteral("fr.po")}));
    // The stored list maps the file's name to its language.
    QCOMPARE(stored()->translationsAvailable().value(QStringLiteral("fr.po")).toString(), QStringLiteral("fr"));
    // Although the stored list has changed, the user has made no edit, so no step may appear.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

QTEST_MAIN(TstProjectPropertiesWidget)
#include "tst_projectpropertieswidget.moc"
