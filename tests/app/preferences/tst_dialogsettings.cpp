// The preferences dialog as a user drives it: tabs picked by their text,
// boxes clicked, fields typed, OK or Cancel pressed, with the settings file
// in a private folder checked against the table of keys and defaults, and
// every box the dialog shows answered through the asker.

#include "dialogsettings.h"
#include "fhfilelabel.h"
#include "fhfilelineedit.h"
#include "fhlanguage.h"
#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhlibrarysettings.h"
#include "fhsettingkeys.h"
#include "fhprojectoptions.h"
#include "remapoptions.h"
#include "tilesettings.h"
#include "preferencestest.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Drives the preferences dialog through clicks and typed text, then compares what it left in the
// settings, the shortcut registry and the options the libraries read. Each test starts from empty
// settings, a new shortcut registry and an emptied asker log. It may plant keys first, since the
// dialog shows what is stored when it opens, then opens the dialog, works its controls and ends it
// with OK, Cancel or Escape. Checks after OK expect stored keys, while checks after Cancel expect
// none except for the few actions that write at the click. The settings object is shared by all
// tests, so a test that changes state outside it has to put that state back itself.
Q_DECLARE_METATYPE(const FhSettingKey<bool> *)

using namespace PreferencesTest;

namespace {

// The asker log is compared with these texts letter by letter, so a changed wording in the dialog
// has to be changed here as well.
const QString restartLanguage = QStringLiteral("You need to restart the application to enable the selected language.");
const QString restartTheme = QStringLiteral("You need to restart the application to enable the selected theme.");
const QString restartIcons = QStringLiteral("You need to restart the application to see the changed icon size.");

// Every key an OK on empty settings writes, with the value it writes.
const QList<QPair<const char *, QVariant>> &unconditionalKeys()
{
    // A key belongs here only if OK writes it even when the user touched nothing. That includes
    // empty values: ffmpeg/executable is written as an empty text, whereas general/memory is left
    // out and is checked as absent by the test that walks this table.
    static const QList<QPair<const char *, QVariant>> keys = {
        {"general/welcomescreen", true},         {"versioncheck/enabled", true},
        {"versioncheck/enabledbeta", false},     {"general/autobackupinterval", 5},
        {"general/autobackupcount", 10},         {"patch/defaultname", QStringLiteral("$(d)/patches/$(n)_patch")},
        {"general/outputfolder", QStringLiteral("output")}, {"general/outputfile", QStringLiteral("pano")},
        {"webserver/enabled", true},             {"webserver/localonly", true},
        {"webserver/startonload", false},        {"webserver/port", 0},
        {"webserver/enablessl", false},          {"webserver/portssl", 0},
        {"image/filter", 12},                    {"image/antialiasing", true},
        {"general/autoreload", true},            {"general/compresstiff", false},
        {"floorplaneditor/defaultmap", QStringLiteral("default/roadmap")},
        {"ffmpeg/executable", QString()},        {"skineditor/rememberpropertiesopen", false},
        {"input/addnewnodeondrop", true},        {"output/confirmoverwrite", true},
        {"export/openaftercreate", true},        {"output/forceprojectfile", true},
        {"output/htmlenabled", true},            {"general/usepioutput", false},
        {"output/convertsrgb", true},            {"general/usepiconvert", true},
        {"output/cacheremapcube", false},        {"patch/openeditor", true},
        {"toolbar/smallicons", false},           {"tourbrowser/shownodeid", false},
        {"tourbrowser/filterhotspots", false},   {"tourbrowser/maplabels", false},
        {"general/nativedialogs", true},         {"general/loadimagesimmediately", true},
        {"general/cacheunloadimages", false},    {"viewer/invertwheel", false},
        {"general/google_api_key", QString()},   {"fhimage/exif/readtitle", true},
        {"fhimage/xmp/readtitle", true},         {"fhimage/exif/readgps", true},
        {"fhimage/xmp/readsource", true},        {"fhimage/xmp/readtags", true},
    };
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase runs once, init and
// cleanup run around each test and around each row of a test with data, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class TestDialogSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabsInOrderWithScreenshots();
    void emptySettingsWriteTheUnconditionalKeys();
    void themeKeysSelectTheRadioButton_data();
    void themeKeysSelectTheRadioButton();
    void restartMessagesComeInOrder();
    void cancelWritesNothingButResetWarningsStays();
    void betaFollowsUpdateCheck();
    void backupFolderStoredWithSlashes();
    void memoryHintAutomaticRemovesKey();
    void streetViewWidthAndReplaceOnDrop();
    void previewSizesDefaultsAndStore();
    void previewSizesDeleteAllThenReopen();
    void previewSizesAddAndEdit();
    void previewSizesDeclinedDeleteKeepsRows();
    void failedWriteIsReported();
    void ffmpegChooserFilter();
    void endToEndReopenShowsEverything();
    void metadataSwitchesStoredPerRow();
    void everyMetadataBoxSwitchesWhatTheReaderTakes_data();
    void everyMetadataBoxSwitchesWhatTheReaderTakes();
    void okInstallsWhatTheLibrariesTake();
    void escapeIsCancel();
    void languageListFromTranslationFiles_data();
    void languageListFromTranslationFiles();
    void shiftTickChangesFeedAddress_data();
    void shiftTickChangesFeedAddress();
    void altTickAsksForSplitConfig();
    void cacheLocationChosenInFolderDialog();
    void folderTypedWithOtherSeparatorsStoresNothing();
    void unusableFilesSettingsAreRefused_data();
    void unusableFilesSettingsAreRefused();

private:
    // The caller owns the dialog. It is a local of the test, so it is destroyed before cleanup
    // takes away the shortcut registry it was given a pointer to.
    std::unique_ptr<DialogSettings> open();
    void pressOk(DialogSettings *dialog);
    void pressCancel(DialogSettings *dialog);

    // Made once in initTestCase and kept for the whole run. init only clears it, so the tests
    // share one place for their settings but not the contents.
    std::unique_ptr<FhTest::IsolatedSettings> m_settings;
    // Rebuilt for every test, so that a sequence changed by one test cannot show up in the next.
    std::unique_ptr<FhGlobalShortcuts> m_shortcuts;
    // The installed handler holds a pointer to this object. It therefore has to outlive the
    // handler, which cleanup removes after each test.
    AskerLog m_asker;
};

void TestDialogSettings::initTestCase()
{
    // The default QSettings constructor finds its storage by the organization and application
    // names, so both are set before the first settings object is made. The application name is
    // also the title expected on the restart messages.
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvora"));
    // Set before any dialog is opened, so that a path derived from HOME lands below the temporary
    // folder and not in the home of whoever runs the tests.
    qputenv("HOME", QDir::tempPath().toUtf8() + "/halvora-prefs-home");
    m_settings = std::make_unique<FhTest::IsolatedSettings>();
}

void TestDialogSettings::init()
{
    // The settings are cleared before the registry loads from them. In the other order a shortcut
    // stored by the previous test would be read back in.
    m_settings->clear();
    // NoButton makes the log answer each request with its own default. A test that needs another
    // button sets it just before the click that raises the question.
    m_asker.answer = FhAsker::NoButton;
    m_asker.install();
    m_shortcuts = std::make_unique<FhGlobalShortcuts>();
    // Stored sequences are loaded first and the defaults registered after them.
    // endToEndReopenShowsEverything repeats this order and relies on a stored sequence surviving
    // the registration.
    m_shortcuts->loadSettings();
    registerDefaultShortcuts(*m_shortcuts);
}

void TestDialogSettings::cleanup()
{
    m_shortcuts.reset();
    // Takes the handler away so that a box raised between tests is not written into the log of a
    // finished one.
    FhAsker::setHandler({});
}

// Builds the dialog from the settings as they are now, so keys a test wants shown must be written
// before this call. It returns null if the window does not appear in time, which is why callers
// check the pointer before using it.
std::unique_ptr<DialogSettings> TestDialogSettings::open()
{
    auto dialog = std::make_unique<DialogSettings>(m_shortcuts.get());
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

// For an OK that is expected to close the dialog. A failed comparison returns from this helper
// only, and the calling test goes on to its next line. A test in which OK may be refused clicks
// the button itself.
void TestDialogSettings::pressOk(DialogSettings *dialog)
{
    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// The same for Cancel: the click goes straight to the button of the dialog's button box, so it
// does not matter which tab is shown.
void TestDialogSettings::pressCancel(DialogSettings *dialog)
{
    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestDialogSettings::tabsInOrderWithScreenshots()
{
    auto dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings"));
    const QStringList expected = {QStringLiteral("General"),       QStringLiteral("Files"),
                                  QStringLiteral("Web Server"),    QStringLiteral("Images"),
                                  QStringLiteral("Image Metadata"), QStringLiteral("FFmpeg"),
                                  QStringLiteral("Skin Editor"),   QStringLiteral("Keyboard Shortcuts"),
                                  QStringLiteral("Advanced")};
    // Compares the whole list at once, so an added, missing, renamed or moved tab fails here
    // before any page is visited.
    QCOMPARE(tabTitles(dialog->tabs()), expected);
    for (const QString &tab : expected) {
        QVERIFY(selectTab(dialog->tabs(), tab));
        QString name = tab;
        // Spaces become hyphens and the name is lowered for the file, so "Web Server" is saved
        // under settings-web-server.
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(!FhTest::saveScreenshot(dialog.get(), QStringLiteral("settings-") + name.toLower()).isEmpty());
    }
    // "Include beta versions" sits right under the update check, in the same column.
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    QAbstractButton *updates = buttonByText(dialog.get(), QStringLiteral("Check for updates every 7 days"));
    QAbstractButton *beta = buttonByText(dialog.get(), QStringLiteral("Include beta versions"));
    QVERIFY(updates && beta);
    // Positions are relative to the parent widget. An equal x and a larger y mean the beta box is
    // directly in line below the update check only as long as both sit on the same parent.
    QCOMPARE(beta->x(), updates->x());
    QVERIFY(beta->y() > updates->y());
    // Metadata rows without an Exif box.
    QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("exif_source")));
    QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("exif_tags")));
    QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("xmp_tags")));
    pressCancel(dialog.get());
}

void TestDialogSettings::emptySettingsWriteTheUnconditionalKeys()
{
    auto dialog = open();
    QVERIFY(dialog);
    pressOk(dialog.get());
    // Nothing was changed, so no restart message may appear. On failure the texts of the
    // unexpected boxes are printed, joined by bars.
    QVERIFY2(m_asker.requests.isEmpty(), qPrintable(m_asker.texts().join(QLatin1Char('|'))));

    QSettings settings;
    for (const auto &[key, value] : unconditionalKeys()) {
        QVERIFY2(settings.contains(QLatin1String(key)), key);
        // Compared as text, because a stored bool or number may come back from the settings as a
        // string. True then matches "true" and 5 matches "5", and a null string equals an empty
        // one.
        QCOMPARE(settings.value(QLatin1String(key)).toString(), value.toString());
    }
    // These three have no fixed value in the table, so the test asks only that the keys exist and
    // that the backup folder ends as expected.
    QVERIFY(settings.contains(QStringLiteral("general/units")));
    QVERIFY(settings.contains(QStringLiteral("dlgsettings/geometry")));
    QVERIFY(settings.value(QStringLiteral("general/autobackupfolder")).toString().endsWith(QStringLiteral("/Autobackup")));
    // The opposite of the table: keys an untouched dialog must not write. A field still at its
    // default leaves no key here, and the Exif source and tags switches have no box at all.
    for (const char *absent : {"general/language", "general/darktheme", "general/systemtheme", "general/skin/dir",
                               "general/skin/vrdir", "general/skin/componentsdir", "general/html/dir7",
                               "general/outputtemplatedir7", "tempfiles", "general/memory", "streetview/maxwidth",
                               "fhimage/exif/readsource", "fhimage/exif/readtags"})
        QVERIFY2(!settings.contains(QLatin1String(absent)), absent);
    // Opening the array returns its length and also puts its name in front of each key read
    // afterwards. endArray has to follow before the object can read ordinary keys again.
    QCOMPARE(settings.beginReadArray(QStringLiteral("skineditor/skinpreviewsizes")), 4);
    settings.endArray();
}

// An invalid QVariant in the first two columns means that the key is not written at all, which is
// a different case from writing false. The last column says whether a plain OK is expected to
// raise the theme message.
void TestDialogSettings::themeKeysSelectTheRadioButton_data()
{
    QTest::addColumn<QVariant>("dark");
    QTest::addColumn<QVariant>("system");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("message");
    // The two keys contradict each other here. The dialog shows System, and OK stores dark as
    // false and system as true; as the stored pair changes, the restart message appears although
    // the user clicked nothing.
    QTest::newRow("both-true-shows-system") << QVariant(true) << QVariant(true) << QStringLiteral("System") << true;
    QTest::newRow("dark") << QVariant(true) << QVariant(false) << QStringLiteral("Dark") << false;
    QTest::newRow("light") << QVariant(false) << QVariant(false) << QStringLiteral("Light") << false;
    QTest::newRow("system") << QVariant(false) << QVariant(true) << QStringLiteral("System") << false;
    // With neither key present Dark is shown, and confirming it is not a change, so no message
    // follows.
    QTest::newRow("missing-keys-dark") << QVariant() << QVariant() << QStringLiteral("Dark") << false;
}

void TestDialogSettings::themeKeysSelectTheRadioButton()
{
    QFETCH(QVariant, dark);
    QFETCH(QVariant, system);
    QFETCH(QString, shown);
    QFETCH(bool, message);
    // Each key is planted only when the row gives it a value, so the last row really runs without
    // keys.
    if (dark.isValid())
        QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    if (system.isValid())
        QSettings().setValue(QStringLiteral("general/systemtheme"), system);
    auto dialog = open();
    QVERIFY(dialog);
    // The type argument limits the search to radio buttons, so another kind of button with the
    // same text cannot be picked up.
    auto *radio = buttonByText<QRadioButton>(dialog.get(), shown);
    QVERIFY(radio);
    QVERIFY(radio->isChecked());
    pressOk(dialog.get());
    QCOMPARE(m_asker.texts(), message ? QStringList{restartTheme} : QStringList());
    // Only the contradictory row gets here, and it must leave the pair in its corrected form: true
    // and true becomes false and true.
    if (message) {
        QCOMPARE(QSettings().value(QStringLiteral("general/darktheme")).toBool(), false);
        QCOMPARE(QSettings().value(QStringLiteral("general/systemtheme")).toBool(), true);
    }
}

void TestDialogSettings::restartMessagesComeInOrder()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    auto *language = dialog->findChild<QComboBox *>(QStringLiteral("language"));
    QCOMPARE(language->currentText(), QStringLiteral("System Default"));
    QTest::mouseClick(language, Qt::LeftButton);
    // Picked by the language code held as item data, so the test depends neither on the position
    // in the list nor on the spelling of the name.
    language->setCurrentIndex(language->findData(QStringLiteral("en")));
    clickBox(dialog->tabs(), QStringLiteral("General"), QStringLiteral("Light"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Small icons"));
    pressOk(dialog.get());
    // All three changes are reported by one OK, in exactly this order, which differs from neither
    // the order of the clicks nor the order of the tabs.
    QCOMPARE(m_asker.texts(), (QStringList{restartLanguage, restartTheme, restartIcons}));
    QCOMPARE(m_asker.requests.first().title, QStringLiteral("Halvora"));
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("general/language")).toString(), QStringLiteral("en"));
    // Light has no key of its own: it is stored as both theme keys being false.
    QCOMPARE(settings.value(QStringLiteral("general/darktheme")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("general/systemtheme")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("toolbar/smallicons")).toBool(), true);
}

void TestDialogSettings::cancelWritesNothingButResetWarningsStays()
{
    // Stands for one warning the user chose to hide. Reset Warnings has to remove it.
    QSettings().setValue(QStringLiteral("ignoremessage/abc"), true);
    QSettings().sync();
    auto dialog = open();
    QVERIFY(dialog);
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Invert mouse wheel"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Reset Warnings"));
    // Checked while the dialog is still open, which shows that the button acts at the click and
    // does not wait for OK.
    QVERIFY(!QSettings().contains(QStringLiteral("ignoremessage/abc")));
    pressCancel(dialog.get());
    QSettings settings;
    // An empty list covers more than the wheel switch: Cancel must not store the window geometry
    // either, and it must not bring the removed warning key back.
    QCOMPARE(settings.allKeys(), QStringList());
}

void TestDialogSettings::betaFollowsUpdateCheck()
{
    QSettings().setValue(QStringLiteral("versioncheck/enabled"), false);
    auto dialog = open();
    QVERIFY(dialog);
    QAbstractButton *beta = buttonByText(dialog.get(), QStringLiteral("Include beta versions"));
    // With the update check stored as off, the beta box has to be disabled from the start. The
    // next click ticks the check and must enable it at once, without the dialog being reopened.
    QVERIFY(!beta->isEnabled());
    clickBox(dialog->tabs(), QStringLiteral("General"), QStringLiteral("Check for updates every 7 days"));
    QVERIFY(beta->isEnabled());
    clickBox(dialog->tabs(), QStringLiteral("General"), QStringLiteral("Include beta versions"));
    pressOk(dialog.get());
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/enabledbeta")).toBool(), true);
    // Without a modifier no hidden option runs.
    QVERIFY(m_asker.requests.isEmpty());
    // This key is what a Shift click on the same box changes, as shiftTickChangesFeedAddress
    // shows. A plain click must leave it alone.
    QVERIFY(!QSettings().contains(QStringLiteral("versioncheck/url_v7")));
}

void TestDialogSettings::backupFolderStoredWithSlashes()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/my backups");
    QDir().mkpath(folder);
    // As earlier versions stored it.
    QString legacy = folder;
    // A folder such as /tmp/x/my backups is stored as \tmp\x\my backups. The reading function has
    // to give it back with slashes, and OK without any edit has to rewrite the key in that form.
    legacy.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QSettings().setValue(QStringLiteral("general/autobackupfolder"), legacy);
    QCOMPARE(storedAutobackupFolder(), folder);
    auto dialog = open();
    QVERIFY(dialog);
    pressOk(dialog.get());
    QCOMPARE(QSettings().value(QStringLiteral("general/autobackupfolder")).toString(), folder);
    QCOMPARE(storedAutobackupFolder(), folder);
}

void TestDialogSettings::memoryHintAutomaticRemovesKey()
{
    // 300 lies below the 400 that the automatic hint is required to reach. The box is expected to
    // show the automatic value and not the stored number.
    QSettings().setValue(QStringLiteral("general/memory"), 300);
    auto dialog = open();
    QVERIFY(dialog);
    auto *memory = dialog->findChild<QSpinBox *>(QStringLiteral("memory"));
    QCOMPARE(memory->value(), dialog->automaticMemoryHint());
    QVERIFY(dialog->automaticMemoryHint() >= 400);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Images")));
    // The whole text is selected so that the typed digits replace the old number. Without this
    // they would be added to it.
    memory->selectAll();
    QTest::keyClicks(memory, QStringLiteral("1234"));
    pressOk(dialog.get());
    QCOMPARE(QSettings().value(QStringLiteral("general/memory")).toInt(), 1234);

    auto again = open();
    QVERIFY(again);
    // The pointer is fetched again because each dialog has its own spin box. The first dialog
    // still exists here, so the old pointer would silently read the wrong one.
    memory = again->findChild<QSpinBox *>(QStringLiteral("memory"));
    QCOMPARE(memory->value(), 1234);
    QVERIFY(selectTab(again->tabs(), QStringLiteral("Images")));
    memory->selectAll();
    // Typing the automatic number is the way back to automatic: OK removes the key that held 1234
    // and does not store the number.
    QTest::keyClicks(memory, QString::number(again->automaticMemoryHint()));
    pressOk(again.get());
    QVERIFY(!QSettings().contains(QStringLiteral("general/memory")));
}

void TestDialogSettings::streetViewWidthAndReplaceOnDrop()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Images")));
    auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("streetViewWidth"));
    // 12000 is the default, and the test on empty settings shows that it leaves no key. Another
    // width, here 8000, has to be stored.
    QCOMPARE(width->value(), 12000);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("8000"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Replace image on drop"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Use filter for map pins & ghost hotspots"));
    pressOk(dialog.get());
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("streetview/maxwidth")).toInt(), 8000);
    // The box and the key have opposite senses. Ticking "Replace image on drop" stores false for
    // adding a new node on drop, so the two must not be tied together directly.
    QCOMPARE(settings.value(QStringLiteral("input/addnewnodeondrop")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("tourbrowser/filterhotspots")).toBool(), true);
}

void TestDialogSettings::previewSizesDefaultsAndStore()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Skin Editor")));
    QTableWidget *table = dialog->previewSizeTable();
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("iPhone Portrait (320px)"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("310x352"));
    QCOMPARE(table->item(3, 0)->text(), QStringLiteral("iPad Landscape (1024px)"));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("1010x660"));
    // The cells cannot be edited in place. Changes go through the Edit Size dialog that a double
    // click opens, as previewSizesAddAndEdit does.
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
    pressOk(dialog.get());
    QSettings settings;
    QCOMPARE(settings.beginReadArray(QStringLiteral("skineditor/skinpreviewsizes")), 4);
    // Array indexes start at 0 here, so 3 is the fourth row. Its cell text 1010x660 is stored as
    // two separate numbers, width and height.
    settings.setArrayIndex(3);
    QCOMPARE(settings.value(QStringLiteral("description")).toString(), QStringLiteral("iPad Landscape (1024px)"));
    QCOMPARE(settings.value(QStringLiteral("width")).toInt(), 1010);
    QCOMPARE(settings.value(QStringLiteral("height")).toInt(), 660);
    settings.endArray();
}

void TestDialogSettings::previewSizesDeleteAllThenReopen()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Skin Editor")));
    QTableWidget *table = dialog->previewSizeTable();
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("deletePreviewSizes"));
    // Nothing is selected yet, so there is nothing to delete. The button has to follow the
    // selection both ways: enabled after the first click and disabled again once the rows are
    // gone.
    QVERIFY(!remove->isEnabled());
    // Mouse events of a table are handled by its viewport, and the item rectangle is given in
    // viewport coordinates. Sending the click to the table itself would miss the cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 0)).center());
    QVERIFY(remove->isEnabled());
    // The Shift click extends the selection from the first row to the fourth, so one press of the
    // button removes all four.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table->visualItemRect(table->item(3, 1)).center());
    m_asker.answer = FhAsker::Ok;
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_asker.texts(), QStringList{QStringLiteral("Do you really want to delete the selected preview size(s)?")});
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!remove->isEnabled());
    pressOk(dialog.get());
    {
        QSettings settings;
        // The emptied list is stored with length 0. On the next opening that counts as having no
        // list, and the four built-in sizes return.
        QCOMPARE(settings.beginReadArray(QStringLiteral("skineditor/skinpreviewsizes")), 0);
        settings.endArray();
    }
    auto again = open();
    QVERIFY(again);
    QCOMPARE(again->previewSizeTable()->rowCount(), 4);
    QCOMPARE(again->previewSizeTable()->item(1, 1)->text(), QStringLiteral("468x202"));
}

void TestDialogSettings::previewSizesAddAndEdit()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Skin Editor")));
    QTableWidget *table = dialog->previewSizeTable();
    // The single click comes first because the view reports a double click only on the cell that
    // was pressed before. The position is worked out on each call, since added or edited rows can
    // move the cells.
    auto doubleClick = [table](int row, int column) {
        const QPoint at = table->visualItemRect(table->item(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    };
    // Arms a watcher that fills the next modal dialog. It has to be made before the click that
    // opens the dialog and kept until fired() is checked. The values are captured by copy because
    // the inner function runs later, after this one has returned.
    auto fill = [](const QString &description, const QString &width, const QString &height, bool ok) {
        return FhTest::onNextModal([=](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Edit Size"));
            auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("description"));
            // A null description means that the field is left as it is shown, so a caller can
            // change only the sizes.
            if (!description.isNull()) {
                edit->selectAll();
                QTest::keyClicks(edit, description);
            }
            for (const auto &[name, value] : {std::pair{QStringLiteral("width"), width},
                                              std::pair{QStringLiteral("height"), height}}) {
                // An empty size leaves the spin box at its present value. This is how the first
                // use below gets a new row with the default 1x1.
                if (value.isEmpty())
                    continue;
                auto *box = modal->findChild<QSpinBox *>(name);
                box->selectAll();
                QTest::keyClicks(box, value);
            }
            auto *buttons = modal->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    };
    {
        // Only the description is given, so the added fifth row shows the starting size of a new
        // entry, 1x1.
        auto watch = fill(QStringLiteral("Phone"), QString(), QString(), true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addPreviewSize")), Qt::LeftButton);
        QVERIFY(watch.fired());
    }
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->item(4, 0)->text(), QStringLiteral("Phone"));
    QCOMPARE(table->item(4, 1)->text(), QStringLiteral("1x1"));
    {
        // Cancel leaves the row as it was.
        auto watch = fill(QStringLiteral("Nothing"), QStringLiteral("5"), QString(), false);
        // This double click is on the size column and the later one is on the description column.
        // Both cells have to open the same dialog for the row.
        doubleClick(1, 1);
        QVERIFY(watch.fired());
    }
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("iPhone Landscape (480px)"));
    {
        auto watch = fill(QStringLiteral("Wide"), QStringLiteral("1920"), QStringLiteral("1080"), true);
        doubleClick(1, 0);
        QVERIFY(watch.fired());
    }
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Wide"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("1920x1080"));
    pressOk(dialog.get());
    QSettings settings;
    // Four built-in rows and one added make 5. The edited row keeps index 1 and the new one is
    // last, at index 4.
    QCOMPARE(settings.beginReadArray(QStringLiteral("skineditor/skinpreviewsizes")), 5);
    settings.setArrayIndex(1);
    QCOMPARE(settings.value(QStringLiteral("width")).toInt(), 1920);
    settings.setArrayIndex(4);
    QCOMPARE(settings.value(QStringLiteral("description")).toString(), QStringLiteral("Phone"));
    QCOMPARE(settings.value(QStringLiteral("height")).toInt(), 1);
    settings.endArray();
}

void TestDialogSettings::previewSizesDeclinedDeleteKeepsRows()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Skin Editor")));
    QTableWidget *table = dialog->previewSizeTable();
    // Both cells of one row, clicked one after the other with Ctrl.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(2, 0)).center());
    // Two cells are now selected but they belong to one row. Deleting has to count rows and not
    // cells: 4 must become 3, not 2.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualItemRect(table->item(2, 1)).center());
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("deletePreviewSizes"));
    // Declining must keep both the rows and the selection, because the second click on the button
    // works on the same selection without a new one being made.
    m_asker.answer = FhAsker::Cancel;
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 4);
    m_asker.answer = FhAsker::Ok;
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 3);
    // The former last row has moved up from index 3 to 2, which shows that the selected row was
    // removed and not another.
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("iPad Landscape (1024px)"));
}

void TestDialogSettings::failedWriteIsReported()
{
    // The dialog is opened while the settings can still be read, so only the write at OK meets the
    // obstacle.
    auto dialog = open();
    QVERIFY(dialog);
    // A folder where the settings file belongs: the write cannot succeed.
    const QString file = QSettings().fileName();
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    pressOk(dialog.get());
    // Removed before the first check. A failed check returns at once, and the folder would then
    // block the settings file for every later test.
    QDir(file).removeRecursively();
    // Exactly one box: the failure is reported once, however many keys could not be written.
    // pressOk has already checked that the dialog was accepted all the same.
    QCOMPARE(m_asker.requests.size(), 1);
    QCOMPARE(m_asker.requests.first().icon, FhAsker::Warning);
    QVERIFY(m_asker.requests.first().text.startsWith(QStringLiteral("The settings could not be saved")));
}

void TestDialogSettings::ffmpegChooserFilter()
{
    auto dialog = open();
    QVERIFY(dialog);
    auto *ffmpeg = dialog->findChild<FhFileLineEdit *>(QStringLiteral("ffmpeg"));
    QVERIFY(ffmpeg);
    QCOMPARE(ffmpeg->dialogCaption, QStringLiteral("Select FFmpeg Executable"));
#ifdef Q_OS_WIN
    QCOMPARE(ffmpeg->fileFilter, QStringLiteral("Exe Files (*.exe)"));
#else
    // Executables without a suffix can be chosen here.
    QVERIFY(filterAcceptsFileName(ffmpeg->fileFilter, QStringLiteral("ffmpeg")));
#endif
    pressCancel(dialog.get());
}

void TestDialogSettings::endToEndReopenShowsEverything()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    auto *language = dialog->findChild<QComboBox *>(QStringLiteral("language"));
    language->setCurrentIndex(language->findData(QStringLiteral("en")));
    auto *units = dialog->findChild<QComboBox *>(QStringLiteral("units"));
    // The item is found by its stored number 1, and after reopening its text has to read Imperial.
    // The two checks together tie the number to the name.
    units->setCurrentIndex(units->findData(1));
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Files")));
    auto *outputFile = dialog->findChild<QLineEdit *>(QStringLiteral("outputFile"));
    outputFile->selectAll();
    QTest::keyClicks(outputFile, QStringLiteral("tour"));
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Skin Editor")));
    {
        QTableWidget *table = dialog->previewSizeTable();
        const QPoint at = table->visualItemRect(table->item(0, 1)).center();
        // Only the width is changed, so the row goes from 310x352 to 333x352 and the height has to
        // come through untouched.
        auto watch = FhTest::onNextModal([](QWidget *modal) {
            auto *width = modal->findChild<QSpinBox *>(QStringLiteral("width"));
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("333"));
            QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(watch.fired());
    }
    // The shortcut page edits the registry the dialog was given.
    m_shortcuts->setSequence(QStringLiteral("Main_OpenProject"), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    pressOk(dialog.get());
    // The registry is thrown away and built anew from the settings. The sequence checked at the
    // end can then only come from what OK stored, not from the object edited above.
    m_shortcuts.reset();
    m_shortcuts = std::make_unique<FhGlobalShortcuts>();
    m_shortcuts->loadSettings();
    registerDefaultShortcuts(*m_shortcuts);
    auto again = open();
    QVERIFY(again);
    QCOMPARE(again->findChild<QComboBox *>(QStringLiteral("language"))->currentData().toString(), QStringLiteral("en"));
    QCOMPARE(again->findChild<QComboBox *>(QStringLiteral("units"))->currentText(), QStringLiteral("Imperial"));
    QCOMPARE(again->findChild<QLineEdit *>(QStringLiteral("outputFile"))->text(), QStringLiteral("tour"));
    QCOMPARE(again->previewSizeTable()->item(0, 1)->text(), QStringLiteral("333x352"));
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
}

void TestDialogSettings::metadataSwitchesStoredPerRow()
{
    // Starts with one switch off, so the clicks below test both directions: the artist goes from
    // off to on, GPS and tags from on to off.
    QSettings().setValue(QStringLiteral("fhimage/exif/readartist"), false);
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Image Metadata")));
    QVERIFY(FhTest::labelTexts(dialog->tabs()->currentWidget()).contains(QStringLiteral("Date & Time:")));
    auto *artist = dialog->findChild<QCheckBox *>(QStringLiteral("exif_artist"));
    QVERIFY(!artist->isChecked());
    QTest::mouseClick(artist, Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("exif_gps")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("xmp_tags")), Qt::LeftButton);
    pressOk(dialog.get());
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("fhimage/exif/readartist")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("fhimage/exif/readgps")).toBool(), false);
    // The Exif and XMP boxes of one row are independent. Switching off GPS for Exif leaves it on
    // for XMP.
    QCOMPARE(settings.value(QStringLiteral("fhimage/xmp/readgps")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("fhimage/xmp/readtags")).toBool(), false);
    QVERIFY(!settings.contains(QStringLiteral("fhimage/exif/readtags")));
}

// Each box of the Image Metadata tab, unticked and confirmed, stops the
// import of the field the Exif or XMP reader asks about.
void TestDialogSettings::everyMetadataBoxSwitchesWhatTheReaderTakes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<const FhSettingKey<bool> *>("readerKey");
    // The key is held by reference so that the pointer put into the table is the address of the
    // library's own key and stays valid after this array is gone. The xmp_artist box belongs to
    // the key called author on the reader's side.
    const struct
    {
        const char *box;
        const FhSettingKey<bool> &key;
    } rows[] = {
        {"exif_title", FhMetadataSettings::exifReadTitle},
        {"exif_description", FhMetadataSettings::exifReadDescription},
        {"exif_artist", FhMetadataSettings::exifReadArtist},
        {"exif_datetime", FhMetadataSettings::exifReadDateTime},
        {"exif_copyright", FhMetadataSettings::exifReadCopyright},
        {"exif_gps", FhMetadataSettings::exifReadGps},
        {"xmp_title", FhMetadataSettings::xmpReadTitle},
        {"xmp_description", FhMetadataSettings::xmpReadDescription},
        {"xmp_artist", FhMetadataSettings::xmpReadAuthor},
        {"xmp_copyright", FhMetadataSettings::xmpReadCopyright},
        {"xmp_source", FhMetadataSettings::xmpReadSource},
        {"xmp_gps", FhMetadataSettings::xmpReadGps},
        {"xmp_tags", FhMetadataSettings::xmpReadTags},
    };
    // The box name also serves as the row name, so a failure says which box it was.
    for (const auto &row : rows)
        QTest::newRow(row.box) << QString::fromLatin1(row.box) << &row.key;
}

void TestDialogSettings::everyMetadataBoxSwitchesWhatTheReaderTakes()
{
    QFETCH(QString, box);
    QFETCH(const FhSettingKey<bool> *, readerKey);
    const FhSettingKey<bool> &reader = *readerKey;
    const QByteArray key = reader.name.toLatin1();
    // The options in use belong to the process and are not reset by clearing the settings. Without
    // this call the switch turned off by the previous row would still be off.
    FhLibrarySettings::apply();
    QVERIFY(FhImageOptions::current().readsMetadata(reader));
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Image Metadata")));
    auto *check = dialog->findChild<QCheckBox *>(box);
    QVERIFY(check);
    // A click only flips the box, so it has to be known to be ticked for the click to mean off.
    QVERIFY(check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton);
    pressOk(dialog.get());
    // Checked before the settings are applied again, so it shows that OK itself installed the new
    // value. The check after the next apply shows that the value was stored too.
    QVERIFY2(!FhImageOptions::current().readsMetadata(reader), key.constData());
    // Read again from the stored settings, as the next start does.
    FhLibrarySettings::apply();
    QVERIFY2(!FhImageOptions::current().readsMetadata(reader), key.constData());
}

// The codecs, the remap threads, the tiler and the project take the values
// installed; OK installs the new ones without a restart.
void TestDialogSettings::okInstallsWhatTheLibrariesTake()
{
    // Puts the defaults of the cleared settings into use. The checks that follow make sure each
    // switch starts on the side from which the clicks below move it.
    FhLibrarySettings::apply();
    QVERIFY(FhImageOptions::current().readsMetadata(FhMetadataSettings::exifReadArtist));
    QVERIFY(RemapOptions::current().antialiasing);
    QVERIFY(TileSettings::current().convertToSrgb);
    QVERIFY(FhProjectOptions::current().autoReload);
    QVERIFY(!FhImageOptions::current().compressTiff);
    auto dialog = open();
    QVERIFY(dialog);
    clickBox(dialog->tabs(), QStringLiteral("Images"), QStringLiteral("Dynamic Kernel/Anti Aliasing"));
    clickBox(dialog->tabs(), QStringLiteral("Images"), QStringLiteral("Automatic reload"));
    clickBox(dialog->tabs(), QStringLiteral("Images"), QStringLiteral("Save TIFF files compressed"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Convert color profile to sRGB"));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Use width/Pi as output factor"));
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Image Metadata")));
    QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("exif_artist")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("xmp_tags")), Qt::LeftButton);
    pressOk(dialog.get());
    // Read after OK. The options are fetched again for each check for the same reason: an object
    // taken before OK would still hold the old values.
    const FhImageOptions image = FhImageOptions::current();
    QVERIFY(!image.readsMetadata(FhMetadataSettings::exifReadArtist));
    QVERIFY(!image.readsMetadata(FhMetadataSettings::xmpReadTags));
    // This box was not clicked. It guards against OK switching off more than was asked for.
    QVERIFY(image.readsMetadata(FhMetadataSettings::exifReadGps));
    QVERIFY(image.compressTiff);
    QVERIFY(!RemapOptions::current().antialiasing);
    QVERIFY(!TileSettings::current().convertToSrgb);
    QVERIFY(!FhProjectOptions::current().autoReload);
    QVERIFY(FhProjectOptions::current().usePiOutput);
    // Clearing the settings alone would leave the changed options in use for the tests that
    // follow, so the defaults are applied right after it.
    m_settings->clear();
    FhLibrarySettings::apply();
}

void TestDialogSettings::escapeIsCancel()
{
    auto dialog = open();
    QVERIFY(dialog);
    // Changed while the dialog is open, as its shortcut page would do. Closing without OK has to
    // take this back in the registry itself, to Ctrl+N, and not merely skip the storing.
    m_shortcuts->setSequence(QStringLiteral("Main_NewProject"), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    clickBox(dialog->tabs(), QStringLiteral("Advanced"), QStringLiteral("Small icons"));
    // The key goes to the dialog as a whole. It must have the full effect of Cancel: rejected,
    // hidden and with no key stored, not even the geometry.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(QSettings().allKeys(), QStringList());
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_NewProject")), QKeySequence(QStringLiteral("Ctrl+N")));
}

void TestDialogSettings::languageListFromTranslationFiles_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left-to-right") << false;
    QTest::newRow("right-to-left-marks-the-codes") << true;
}

void TestDialogSettings::languageListFromTranslationFiles()
{
    QFETCH(bool, rightToLeft);
    // The built-in translations, and a file named for English beside them.
    QTemporaryDir folder;
    // The files are copied out of the program's resources into a real folder, because the language
    // path set below names a folder on disk.
    for (const QString &name : QDir(QStringLiteral(":/translations")).entryList({QStringLiteral("*.qm")}))
        QVERIFY(QFile::copy(QStringLiteral(":/translations/") + name, folder.filePath(name)));
    // A translation file for English must not add a second English entry beside the built-in one.
    // Its contents do not matter here, so the German file is copied under the English name.
    QVERIFY(QFile::copy(QStringLiteral(":/translations/halvora_de.qm"), folder.filePath(QStringLiteral("halvora_en.qm"))));
    QSettings().setValue(FhSettingKeys::general::languagepath.name, folder.path());
    QSettings().setValue(QStringLiteral("general/language"), QStringLiteral("de"));
    // The direction is read while the dialog is built. It is set back right after opening and
    // before any check can end the test, since it applies to the whole application.
    if (rightToLeft)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    auto dialog = open();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(dialog);
    auto *language = dialog->findChild<QComboBox *>(QStringLiteral("language"));
    QStringList entries;
    for (int i = 0; i < language->count(); ++i)
        entries << language->itemText(i) + QLatin1Char('=') + language->itemData(i).toString();
    // U+202D makes the text after it run from left to right, which keeps a code such as (de)
    // readable inside a right-to-left list. In the other direction no mark may be added.
    const QString mark = rightToLeft ? QString(QChar(0x202D)) : QString();
    // Each entry is written as text=code. System Default has an empty code, so it ends in the
    // equals sign. English and Deutsch have to follow in this order; the entries after them are
    // left open.
    QCOMPARE(entries.mid(0, 3), (QStringList{QStringLiteral("System Default="), QStringLiteral("English ") + mark + QStringLiteral("(en)=en"),
                                             QStringLiteral("Deutsch ") + mark + QStringLiteral("(de)=de")}));
    QCOMPARE(entries.filter(QStringLiteral("=en")).size(), 1);
    QCOMPARE(language->currentData().toString(), QStringLiteral("de"));
    pressOk(dialog.get());
    // The stored language was only confirmed and not changed, so no restart message is due.
    QVERIFY(m_asker.requests.isEmpty());
}

void TestDialogSettings::shiftTickChangesFeedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("address-written") << QStringLiteral("https://feeds.example/beta.xml")
                                     << QVariant(QStringLiteral("https://feeds.example/beta.xml"));
    // An invalid value is what QSettings returns for a key that does not exist, so the same
    // comparison serves for a written address and for a removed key.
    QTest::newRow("empty-removes-key") << QString() << QVariant();
}

void TestDialogSettings::shiftTickChangesFeedAddress()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    // The address already stored has to be offered as the starting text of the prompt, and it
    // gives the empty row a key to remove.
    QSettings().setValue(QStringLiteral("versioncheck/url_v7"), QStringLiteral("https://old.example/feed.xml"));
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    QAbstractButton *beta = buttonByText(dialog.get(), QStringLiteral("Include beta versions"));
    // Typed empty is still confirmed: a null string would cancel.
    FhTest::TextAnswers prompt({typed.isNull() ? QStringLiteral("") : typed});
    // The click is aimed 6 pixels from the left at half height, on the box itself, because the
    // widget may be wider than its active part.
    QTest::mouseClick(beta, Qt::LeftButton, Qt::ShiftModifier, QPoint(6, beta->height() / 2));
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Change AppCast Feed"));
    QCOMPARE(prompt.requests.first().text, QStringLiteral("https://old.example/feed.xml"));
    // Written at once, whatever the dialog's end.
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/url_v7")), stored);
    pressCancel(dialog.get());
    // Checked a second time because Cancel must not undo what the prompt has already stored.
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/url_v7")), stored);
}

void TestDialogSettings::altTickAsksForSplitConfig()
{
    // The option changes the organization domain of the running application. The old one is kept
    // and set back at the end, or later tests would look for their settings under another domain.
    const QString domain = QCoreApplication::organizationDomain();
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    QAbstractButton *beta = buttonByText(dialog.get(), QStringLiteral("Include beta versions"));
    m_asker.answer = FhAsker::Yes;
    QTest::mouseClick(beta, Qt::LeftButton, Qt::AltModifier, QPoint(6, beta->height() / 2));
    QCOMPARE(m_asker.texts(), QStringList{QStringLiteral("Store Application settings per version?")});
    QCOMPARE(m_asker.requests.first().title, QStringLiteral("Split config"));
    QCOMPARE(QSettings().value(QStringLiteral("settingsfile/includeversion")).toBool(), true);
    // The new domain is in force at once, while the dialog is still open, and so is the key
    // checked above it.
    QVERIFY(QCoreApplication::organizationDomain().startsWith(QLatin1Char('v')));
    pressCancel(dialog.get());
    QCoreApplication::setOrganizationDomain(domain);
}

void TestDialogSettings::cacheLocationChosenInFolderDialog()
{
    // With native dialogs off the folder dialog is made of Qt widgets, so its name field can be
    // found and filled. The switch has to be applied as well as stored, and that before the dialog
    // is opened.
    QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
    FhLibrarySettings::apply();
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(chosen));
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Files")));
    auto *location = dialog->findChild<QLineEdit *>(QStringLiteral("cacheLocation"));
    const QString before = location->text();
    // Returns the watcher for the next folder dialog. fileNameEdit is the name Qt's own file
    // dialog gives to its text field, and Return in that field confirms the choice.
    auto pick = [](const QString &folder) {
        return FhTest::onNextModal([folder](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Select Cache Location"));
            auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(folder);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    };
    {
        // The folder that already holds the cache file changes nothing.
        auto watch = pick(QFileInfo(before).absolutePath());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("chooseCacheLocation")), Qt::LeftButton);
        QVERIFY(watch.fired());
    }
    QCOMPARE(location->text(), before);
    {
        auto watch = pick(chosen);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("chooseCacheLocation")), Qt::LeftButton);
        QVERIFY(watch.fired());
    }
    // The user picks only a folder; the dialog adds the file name pattern. That is why choosing
    // the folder already in use can be recognised and leaves the text as it was.
    QCOMPARE(location->text(), chosen + QStringLiteral("/fhimage_temp.XXXXXXXXX"));
    // Choosing changes only the field. The key appears when OK is pressed.
    QVERIFY(!QSettings().contains(QStringLiteral("tempfiles")));
    pressOk(dialog.get());
    QCOMPARE(QSettings().value(QStringLiteral("tempfiles")).toString(), chosen + QStringLiteral("/fhimage_temp.XXXXXXXXX"));
}

void TestDialogSettings::folderTypedWithOtherSeparatorsStoresNothing()
{
    auto dialog = open();
    QVERIFY(dialog);
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("Files")));
    auto *skins = dialog->findChild<QLineEdit *>(QStringLiteral("skinDir"));
    auto *templates = dialog->findChild<QLineEdit *>(QStringLiteral("outputTemplateDir"));
    QVERIFY(skins && templates);
    // Retyped as shown: no setting.
    const QString shown = skins->text();
    skins->selectAll();
    // The default folder typed with forward slashes is still the default, whatever separator the
    // field shows, so OK must not store it as a setting of the user.
    QTest::keyClicks(skins, QDir::fromNativeSeparators(shown));
    templates->selectAll();
    // A folder that does differ from the default. That its key is stored shows that the absence of
    // the other one is not just an OK that wrote nothing.
    QTest::keyClicks(templates, QStringLiteral("/srv/templates"));
    pressOk(dialog.get());
    QVERIFY(!QSettings().contains(QStringLiteral("general/skin/dir")));
    QCOMPARE(QSettings().value(QStringLiteral("general/outputtemplatedir7")).toString(), QStringLiteral("/srv/templates"));
}

void TestDialogSettings::unusableFilesSettingsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // "<missing>" stands for a folder that is not there
    // Kept as an int so that the column needs no metatype of its own. The test turns it back into
    // a button.
    QTest::addColumn<int>("answer"); // FhAsker::Button
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("closes");
    QTest::newRow("empty-default-folder") << "outputFolder" << "" << int(FhAsker::NoButton)
                                          << "The Default Folder of new outputs must not be empty." << false;
    // Two blanks count as empty: the text is judged without its surrounding spaces.
    QTest::newRow("blank-default-filename") << "outputFile" << "  " << int(FhAsker::NoButton)
                                            << "The Default Filename of new outputs must not be empty." << false;
    // This row and the next differ only in the answer. No keeps the dialog open and stores
    // nothing, Yes stores the missing folder as typed and closes.
    QTest::newRow("missing-skin-folder-not-kept") << "skinDir" << "<missing>" << int(FhAsker::No)
                                                  << "The Skin Directory '<missing>' does not exist.\nKeep it anyway?"
                                                  << false;
    QTest::newRow("missing-skin-folder-kept") << "skinDir" << "<missing>" << int(FhAsker::Yes)
                                              << "The Skin Directory '<missing>' does not exist.\nKeep it anyway?"
                                              << true;
}

void TestDialogSettings::unusableFilesSettingsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, said);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    // Lies in a new temporary folder and is not created, so it is certain to be missing on any
    // machine.
    const QString missing = dir.filePath(QStringLiteral("no-such-skins"));
    typed.replace(QStringLiteral("<missing>"), missing);
    said.replace(QStringLiteral("<missing>"), missing);
    // The default name is pano, so a stored "tour" still there after a refused OK shows that
    // nothing was written, neither the default nor the text typed.
    QSettings().setValue(QStringLiteral("general/outputfile"), QStringLiteral("tour"));
    auto dialog = open();
    QVERIFY(dialog);
    // Another page than the one with the field is shown on purpose. That the Files page is in
    // front afterwards then proves that the refused OK switched to it.
    QVERIFY(selectTab(dialog->tabs(), QStringLiteral("General")));
    auto *edit = dialog->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->selectAll();
    // Typing an empty text sends no keys and would leave the old one in place, so the field is
    // emptied with Delete first.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    m_asker.answer = FhAsker::Button(answer);
    // Clicked directly because pressOk expects the dialog to be accepted, which holds for only one
    // of the rows.
    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // One box and no more: after a refusal OK stops, so a second complaint or a restart message
    // would fail here.
    QCOMPARE(m_asker.texts(), QStringList{said});
    QCOMPARE(dialog->isVisible(), !closes);
    if (!closes) {
        // The page of the field is shown again and nothing was stored.
        QCOMPARE(dialog->tabs()->tabText(dialog->tabs()->currentIndex()), QStringLiteral("Files"));
        QCOMPARE(QSettings().value(QStringLiteral("general/outputfile")).toString(), QStringLiteral("tour"));
        QVERIFY(!QSettings().contains(QStringLiteral("general/outputfolder")));
        QVERIFY(!QSettings().contains(QStringLiteral("general/skin/dir")));
    } else {
        QCOMPARE(QSettings().value(QStringLiteral("general/skin/dir")).toString(), missing);
    }
}

// Supplies main with a QApplication, which the widgets need. As the test class is declared in a
// source file, the generated moc file is included after it.
QTEST_MAIN(TestDialogSettings)
#include "tst_dialogsettings.moc"
