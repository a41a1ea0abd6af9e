// File labels and file line edits driven as a user would: paths stored
// relative to the base folder by the climbing rule, folders and files chosen
// through the application's dialog seam, names edited in the text dialog,
// files dropped, and links revealed only for web pages and local files.

#include "../dialoganswers.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhaudiofilelabeledit.h"
#include "fhdialog.h"
#include "fhfilelabel.h"
#include "fhfilelineedit.h"
#include "fhlibrarysettings.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The schemes handed to LinkSink while links are revealed. The refused ones belong here too: if
// the label did open such a link, the sink would record it and the test would fail.
const QStringList sinkSchemes = {"http", "https", "file", "smb", "ftp", "javascript"};

// Sends a drag enter, and when accepted a drop, of the URLs onto the widget.
bool dropUrls(QWidget *target, const QList<QUrl> &urls)
{
    // Both events only point to this data, so it has to live until the drop has been handled.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(5, 5);
    // Copy and move are both offered, which makes the copy demanded at the end the widget's own
    // choice.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a widget that refuses the enter never gets a drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Accepting is not enough: a drop taken as a move counts as a failure as well.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Opens the widget's context menu and returns its entries; chooses one when given.
QStringList contextMenu(QWidget *widget, const QString &choose = QString())
{
    // The handler fills this by reference while the menu is open. It must be registered before the
    // event is sent, because sendEvent() comes back only after the menu has closed. If no menu
    // opens, the list stays empty.
    QStringList entries;
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (!menu)
            return;
        // All entries are read before one is chosen, since choosing closes the menu.
        for (QAction *action : menu->actions())
            entries.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        for (QAction *action : menu->actions()) {
            if (!choose.isEmpty() && action->text() == choose) {
                // The entry is made active and confirmed with Return, as from the keyboard. The
                // handler then leaves at once, because the menu is already closing.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Without this a menu from which nothing was chosen would stay open and block the caller.
        menu->close();
    }, 1000);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    return entries;
}

// Answers the next text prompt with the text and OK (or Cancel), keeping
// the prompt's title and label and what its field held.
std::unique_ptr<FhTest::TextAnswers> typeInNextTextDialog(const QString &text, bool ok = true)
{
    // A null answer stands for Cancel.
    return std::make_unique<FhTest::TextAnswers>(QStringList{ok ? QStringLiteral("%1").arg(text) : QString()});
}

// Joins title and label so that one comparison covers both, as in "Filename|Filename:". When no
// prompt came up it gives an empty string, so the comparison fails instead of first() being called
// on an empty list.
QString shownTitle(const FhTest::TextAnswers &prompt)
{
    return prompt.requests.isEmpty() ? QString()
                                     : prompt.requests.first().title + QLatin1Char('|') + prompt.requests.first().label;
}

} // namespace

// Each test builds its own widget and acts on it through mouse, menu or drag events, or through
// its setters. File dialogs are answered by m_answers and text prompts by a TextAnswers object;
// both record what they were asked, so a test can check the question as well as the result.
// Answers have to be in place before the click that needs them.
class tst_FileFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void storing_data();
    void storing();
    void emptyShowsDash();
    void resolving_data();
    void resolving();
    void folderDialog_data();
    void folderDialog();
    void fileDialog();
    void cancelledDialogChangesNothing();
    void editByDoubleClick();
    void editRefusesEmpty_data();
    void editRefusesEmpty();
    void editTextOnly();
    void contextMenus();
    void revealing_data();
    void revealing();
    void drops_data();
    void drops();
    void filterPatternsOfEntries_data();
    void filterPatternsOfEntries();
    void lineEdit();
    void lineEditInDialogBinding();
    void audioPlayButton();

private:
    // Two levels below the temporary root, so that tours/b is a sibling one step up and the root
    // itself is two steps up.
    QString base() const { return m_root.path() + "/tours/a"; }
    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_root;
    // Stands in for the application's file dialogs: next is the path it returns, requests lists
    // what was asked.
    DialogAnswers m_answers;
};

void tst_FileFields::initTestCase()
{
    // img holds a file, sub is an empty folder for the directory tests, and tours/b is reached
    // from the base folder by one "..".
    QVERIFY(QDir().mkpath(m_root.path() + "/tours/a/img"));
    QVERIFY(QDir().mkpath(m_root.path() + "/tours/a/sub"));
    QVERIFY(QDir().mkpath(m_root.path() + "/tours/b"));
    for (const char *name : {"tours/a/img/x.jpg", "tours/a/sound.mp3", "tours/b/x.jpg"}) {
        QFile file(m_root.path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

void tst_FileFields::init()
{
    // Requests and recorded warnings are emptied before each row, because the tests compare their
    // counts and read the first one.
    m_settings.clear();
    m_answers.requests.clear();
    m_answers.next.clear();
    FhApplicationServices::setInstance(&m_answers);
    FhAsker::clearRecorded();
}

void tst_FileFields::cleanup()
{
    // Runs after a failed test too, so the services never keep a pointer to m_answers beyond the
    // test.
    FhApplicationServices::setInstance(nullptr);
}

// Pure path arithmetic: the paths under /home/u need not exist.
void tst_FileFields::storing_data()
{
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("directoryMode");
    QTest::addColumn<bool>("absolutePaths");
    QTest::addColumn<QString>("stored");
    QTest::newRow("inside-base-relative") << "/home/u/tours/a" << "/home/u/tours/a/img/x.jpg" << false << false << "img/x.jpg";
    // From /home/u/tours/a to /home/u/tours/b/x.jpg takes a single "..", which is the most the
    // rule allows.
    QTest::newRow("one-level-up-relative") << "/home/u/tours/a" << "/home/u/tours/b/x.jpg" << false << false << "../b/x.jpg";
    // This would need "../../x.jpg". With two steps up the path is kept absolute.
    QTest::newRow("two-levels-up-stays-absolute") << "/home/u/tours/a" << "/home/u/x.jpg" << false << false << "/home/u/x.jpg";
    QTest::newRow("empty-base-as-given") << "" << "/home/u/tours/a/img/x.jpg" << false << false << "/home/u/tours/a/img/x.jpg";
    // The file lies directly in the base, yet a resource path is not shortened; the same holds for
    // an empty or a relative base.
    QTest::newRow("resource-base-as-given") << ":/skins" << ":/skins/a.fhsk" << false << false << ":/skins/a.fhsk";
    QTest::newRow("relative-base-as-given") << "tours/a" << "/home/u/tours/a/x.jpg" << false << false << "/home/u/tours/a/x.jpg";
    // Absolute mode works the other way round: a relative name is joined to the base before it is
    // stored.
    QTest::newRow("absolute-mode-resolves-relative") << "/home/u/tours/a" << "img/x.jpg" << false << true << "/home/u/tours/a/img/x.jpg";
    // The base folder is stored as "." because an empty path already means that nothing is set.
    QTest::newRow("base-folder-itself-is-dot") << "/home/u/tours/a" << "/home/u/tours/a" << true << false << ".";
    QTest::newRow("direct-subfolder") << "/home/u/tours/a" << "/home/u/tours/a/sub" << true << false << "sub";
    QTest::newRow("url-unchanged") << "/home/u/tours/a" << "https://example.org/a b.mp3" << false << false << "https://example.org/a b.mp3";
}

void tst_FileFields::storing()
{
    QFETCH(QString, basePath);
    QFETCH(QString, path);
    QFETCH(bool, directoryMode);
    QFETCH(bool, absolutePaths);
    QFETCH(QString, stored);
    FhFileLabelEdit label;
    label.basePath = basePath;
    label.directoryMode = directoryMode;
    label.absolutePaths = absolutePaths;
    // The spy is connected before setFile() to prove that setting a path from code does not count
    // as an edit by the user.
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    label.setFile(path);
    QCOMPARE(label.filePath, stored);
    QCOMPARE(label.text(), QDir::toNativeSeparators(stored));
    // An address must keep its slashes in the tooltip, so it is left out of the conversion to
    // native separators.
    QCOMPARE(label.toolTip(), path.contains("://") ? stored : QDir::toNativeSeparators(stored));
    QCOMPARE(finished.count(), 0);

    FhFileLineEdit edit;
    edit.basePath = basePath;
    edit.absolutePaths = absolutePaths;
    edit.setFile(path);
    // The line edit stays in file mode, so the folder rows do not apply to it; addresses are left
    // out too.
    if (!directoryMode && !path.contains("://"))
        QCOMPARE(edit.text(), QDir::toNativeSeparators(stored));
}

void tst_FileFields::emptyShowsDash()
{
    FhFileLabelEdit label;
    label.basePath = base();
    label.setFile(base() + "/img/x.jpg");
    // The label holds a file first, so this shows that path, text and tooltip are really taken
    // back.
    label.setFile(QString());
    QCOMPARE(label.text(), "-");
    QCOMPARE(label.filePath, QString());
    QCOMPARE(label.toolTip(), QString());
    // The dash is only a sign for "nothing" and must not leak out as a value; labelTextOrEmpty()
    // turns it back into an empty string.
    QCOMPARE(labelTextOrEmpty(&label), QString());
    label.setDisplayText("typed");
    QCOMPARE(labelTextOrEmpty(&label), "typed");
}

// The reverse of storing: a stored name is joined to the base folder again.
void tst_FileFields::resolving_data()
{
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("displayOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative-joined") << "/b/a" << "img/x.jpg" << "" << "/b/a/img/x.jpg";
    // The base already ends in a slash, and the result must not contain "//".
    QTest::newRow("base-with-slash-one-separator") << "/b/a/" << "x.jpg" << "" << "/b/a/x.jpg";
    QTest::newRow("absolute-unchanged") << "/b/a" << "/c/x.jpg" << "" << "/c/x.jpg";
    // With neither a path nor a typed text the result is the base folder, not an empty string and
    // not "/b/a/-".
    QTest::newRow("nothing-gives-base") << "/b/a" << "" << "" << "/b/a";
    QTest::newRow("display-text-used") << "/b/a" << "" << "shown.txt" << "/b/a/shown.txt";
}

void tst_FileFields::resolving()
{
    QFETCH(QString, basePath);
    QFETCH(QString, file);
    QFETCH(QString, displayOnly);
    QFETCH(QString, expected);
    FhFileLabelEdit label;
    label.basePath = basePath;
    // A row uses either a typed text or a file, never both, so the text is seen to resolve with no
    // stored path behind it.
    if (!displayOnly.isEmpty())
        label.setDisplayText(displayOnly);
    else
        label.setFile(file);
    QCOMPARE(label.absoluteFileName(), expected);
}

// Chosen paths, and stored ones that begin with "/", are given from the temporary root and
// completed in the test.
void tst_FileFields::folderDialog_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("absolutePaths");
    QTest::addColumn<QString>("stored");
    QTest::newRow("base-folder-stores-dot") << "/tours/a" << false << ".";
    // A dialog may return a folder with a trailing slash; it must still be recognised as the base
    // folder.
    QTest::newRow("base-folder-with-slash-stores-dot") << "/tours/a/" << false << ".";
    QTest::newRow("subfolder-stores-name") << "/tours/a/sub" << false << "sub";
    QTest::newRow("sibling-one-up") << "/tours/b" << false << "../b";
    QTest::newRow("absolute-mode") << "/tours/a/sub" << true << "/tours/a/sub";
}

void tst_FileFields::folderDialog()
{
    QFETCH(QString, chosen);
    QFETCH(bool, absolutePaths);
    QFETCH(QString, stored);
    FhFileLabelEdit label;
    label.basePath = base();
    label.directoryMode = true;
    label.absolutePaths = absolutePaths;
    label.dialogCaption = "Backup Folder";
    // The folder exists, so it is expected as the start of the dialog further down.
    label.setFile(base() + "/sub");
    m_answers.next = m_root.path() + chosen;
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.size(), 1);
    QCOMPARE(m_answers.requests.first().kind, FhFileDialogRequest::Folder);
    QCOMPARE(m_answers.requests.first().caption, "Backup Folder");
    QCOMPARE(m_answers.requests.first().startPath, base() + "/sub");
    // For "absolute-mode" the row's "/tours/a/sub" gets the temporary root put in front; "sub",
    // "." and "../b" are compared as they stand.
    QCOMPARE(label.filePath, stored.startsWith("/") ? m_root.path() + stored : stored);
    // Unlike setFile(), a choice made by the user reports editingFinished, and just once.
    QCOMPARE(finished.count(), 1);
}

void tst_FileFields::fileDialog()
{
    FhFileLabelEdit label;
    label.basePath = base();
    label.fileFilter = "Images (*.jpg)";
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);

    // Nothing chosen yet: the open dialog starts in the base folder.
    m_answers.next = base() + "/img/x.jpg";
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().kind, FhFileDialogRequest::OpenFile);
    QCOMPARE(m_answers.requests.last().startPath, base());
    QCOMPARE(m_answers.requests.last().filter, "Images (*.jpg)");
    QVERIFY(m_answers.requests.last().nativeDialog);
    QCOMPARE(label.filePath, "img/x.jpg");
    QCOMPARE(finished.count(), 1);

    // An existing file is the next start; the setting turns native dialogs off.
    QSettings().setValue("general/nativedialogs", false);
    // Writing the setting is not enough: the next dialog follows it only after apply().
    FhLibrarySettings::apply();
    m_answers.next = m_root.path() + "/tours/b/x.jpg";
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().startPath, base() + "/img/x.jpg");
    QVERIFY(!m_answers.requests.last().nativeDialog);
    // A file chosen in the dialog goes through the same storing rule, here one step up.
    QCOMPARE(label.filePath, "../b/x.jpg");

    // A save dialog starts at the proposed, not yet existing name.
    label.existingFileOnly = false;
    // new.jpg does not exist. With existingFileOnly off the button asks for a save name, and the
    // dialog has to propose this one.
    label.setFile(base() + "/new.jpg");
    m_answers.next = base() + "/new.jpg";
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().kind, FhFileDialogRequest::SaveFile);
    QCOMPARE(m_answers.requests.last().startPath, base() + "/new.jpg");
    // Three choices give three signals; the setFile() call between them adds none.
    QCOMPARE(finished.count(), 3);
}

void tst_FileFields::cancelledDialogChangesNothing()
{
    FhFileLabelEdit label;
    label.basePath = base();
    label.setFile(base() + "/img/x.jpg");
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    // A null path is how the dialog service reports Cancel.
    m_answers.next = QString();
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    // The folder dialog takes its own path through the code, so it is cancelled as well.
    label.directoryMode = true;
    QTest::mouseClick(label.openButton, Qt::LeftButton);
    // Shows that both dialogs were really asked for; without this the unchanged path would prove
    // nothing.
    QCOMPARE(m_answers.requests.size(), 2);
    QCOMPARE(label.filePath, "img/x.jpg");
    QCOMPARE(finished.count(), 0);
}

void tst_FileFields::editByDoubleClick()
{
    FhFileLabelEdit label;
    label.basePath = base();
    label.setFile(base() + "/img/x.jpg");
    label.show();
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    // The answer must exist before the double click, because the prompt is asked and answered
    // within that click.
    auto watcher = typeInNextTextDialog(base() + "/sound.mp3");
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(watcher->requests.size(), 1);
    QCOMPARE(shownTitle(*watcher), "Filename|Filename:");
    // The prompt offers the stored relative name, not the full path.
    QCOMPARE(watcher->requests.first().text, "img/x.jpg");
    // A typed full path is stored by the usual rule: base() + "/sound.mp3" becomes "sound.mp3".
    QCOMPARE(label.filePath, "sound.mp3");
    QCOMPARE(finished.count(), 1);

    label.directoryMode = true;
    // With ok false the prompt is cancelled, so "whatever" is never used, and path and signal
    // count must stay as they were.
    auto cancel = typeInNextTextDialog("whatever", false);
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(cancel->requests.size(), 1);
    QCOMPARE(shownTitle(*cancel), "Directory Name|Directory Name:");
    QCOMPARE(label.filePath, "sound.mp3");
    QCOMPARE(finished.count(), 1);
}

void tst_FileFields::editRefusesEmpty_data()
{
    QTest::addColumn<bool>("directoryMode");
    QTest::addColumn<QString>("warning");
    QTest::newRow("file-name") << false << "The filename cannot be empty!";
    QTest::newRow("folder-name") << true << "The directory name cannot be empty!";
}

void tst_FileFields::editRefusesEmpty()
{
    QFETCH(bool, directoryMode);
    QFETCH(QString, warning);
    FhFileLabelEdit label;
    label.basePath = base();
    label.directoryMode = directoryMode;
    // This is what makes an empty answer an error; where clearing is allowed it empties the label
    // instead.
    label.clearAllowed = false;
    label.setFile(base() + "/sub");
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    // An empty text confirmed with OK, which is different from Cancel: only the former leads to
    // the warning.
    auto watcher = typeInNextTextDialog("");
    label.editFile();
    QCOMPARE(watcher->requests.size(), 1);
    // FhAsker records the warning, so the test can read its icon, title and text.
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().icon, FhAsker::Warning);
    QCOMPARE(FhAsker::recorded().first().title, "Warning");
    QCOMPARE(FhAsker::recorded().first().text, warning);
    // After the warning the old name stays and no edit is reported.
    QCOMPARE(label.filePath, "sub");
    QCOMPARE(finished.count(), 0);
}

void tst_FileFields::editTextOnly()
{
    // A label that only shows a typed text keeps it as text, and an empty
    // answer shows "-" when clearing is allowed.
    FhFileLabelEdit label;
    label.basePath = base();
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    // The label has no file at this point, so the answer is taken as text to show and not as a
    // path; filePath stays empty.
    auto typed = typeInNextTextDialog("plain words");
    label.editFile();
    QCOMPARE(typed->requests.size(), 1);
    QCOMPARE(label.text(), "plain words");
    QCOMPARE(label.filePath, QString());
    typed.reset();
    auto emptied = typeInNextTextDialog("");
    label.editFile();
    QCOMPARE(emptied->requests.size(), 1);
    QCOMPARE(label.text(), "-");
    // Typing a text and emptying it are both finished edits.
    QCOMPARE(finished.count(), 2);
}

void tst_FileFields::contextMenus()
{
    FhFileLabelEdit label;
    label.basePath = base();
    label.setFile(base() + "/img/x.jpg");
    label.show();
    // Each flag removes its own entry, and the separator goes once neither Clear nor Edit is left
    // above it. The steps below change one flag at a time on the same label.
    QCOMPARE(contextMenu(&label), (QStringList{"Clear", "Edit", "|", "Show in Explorer"}));
    label.clearAllowed = false;
    QCOMPARE(contextMenu(&label), (QStringList{"Edit", "|", "Show in Explorer"}));
    label.editAllowed = false;
    QCOMPARE(contextMenu(&label), (QStringList{"Show in Explorer"}));
    // Clearing is allowed again while editing stays off, which shows that the two do not depend on
    // each other.
    label.clearAllowed = true;
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    contextMenu(&label, "Clear");
    QCOMPARE(label.text(), "-");
    QCOMPARE(finished.count(), 1);
    // Without a file the plain label offers nothing.
    FhFileLabel plainLabel("-");
    plainLabel.show();
    // No menu opens at all, so the helper returns its empty list.
    QCOMPARE(contextMenu(&plainLabel), QStringList());

    FhFileLineEdit edit;
    edit.show();
    edit.setText("/some/file.txt");
    // The line edit shows this single entry in place of the usual text menu of a QLineEdit.
    QCOMPARE(contextMenu(&edit), QStringList{"Show in Explorer"});
}

// An empty second column means that nothing may be opened.
void tst_FileFields::revealing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https-in-browser") << "https://example.org/s.mp3" << "https://example.org/s.mp3";
    QTest::newRow("http-in-browser") << "http://example.org/s.mp3" << "http://example.org/s.mp3";
    // For a local file its folder is opened and not the file: img/x.jpg leads to the img folder.
    QTest::newRow("local-file-folder-shown") << "img/x.jpg" << "file://" + QString("%BASE%/img");
    QTest::newRow("network-share-refused") << "smb://server/share/s.mp3" << "";
    QTest::newRow("ftp-refused") << "ftp://example.org/s.mp3" << "";
    QTest::newRow("javascript-refused") << "javascript://%0aalert(1)" << "";
}

void tst_FileFields::revealing()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    opened.replace("%BASE%", base());
    // Has to be in place before the first click, or the links would go to the real desktop.
    FhTest::LinkSink sink(sinkSchemes);
    // The last argument makes the label clickable, which the mouse click below relies on.
    FhFileLabelEdit label(QString(), nullptr, {}, true);
    label.basePath = base();
    label.setFile(stored);
    label.show();
    // A click on a clickable label reveals, as the context menu's entry does.
    QTest::mouseClick(&label, Qt::LeftButton);
    contextMenu(&label, "Show in Explorer");
    sink.release();
    if (opened.isEmpty()) {
        QCOMPARE(sink.opened, QList<QUrl>());
        return;
    }
    // One opening comes from the click and one from the menu entry.
    QCOMPARE(sink.opened.size(), 2);
    QCOMPARE(sink.opened.first(), QUrl(opened));
}

// The names are judged without any file existing. Those in /tmp are stored in full, since reaching
// them from tours/a in the temporary folder takes more than one step up.
void tst_FileFields::drops_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    const QString sounds = "Sounds (*.mp3 *.ogg);;All Files (*)";
    QTest::newRow("upper-case-suffix-matches") << sounds << QUrl::fromLocalFile("/tmp/A.MP3") << true << "/tmp/A.MP3";
    // ";;" separates the filter's entries, and matching one is enough: notes.txt fails "*.mp3
    // *.ogg" but passes the "*" of the second entry.
    QTest::newRow("star-accepts-any") << sounds << QUrl::fromLocalFile("/tmp/notes.txt") << true << "/tmp/notes.txt";
    QTest::newRow("other-suffix-refused") << "Images (*.jpg *.png)" << QUrl::fromLocalFile("/tmp/a.mp3") << false << "";
    // No filter means that nothing is accepted, not that everything is.
    QTest::newRow("empty-filter-refuses") << "" << QUrl::fromLocalFile("/tmp/a.mp3") << false << "";
    QTest::newRow("web-url-kept-whole") << sounds << QUrl("https://example.org/a.mp3") << true << "https://example.org/a.mp3";
}

void tst_FileFields::drops()
{
    QFETCH(QString, filter);
    QFETCH(QUrl, url);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    FhFileLabelEdit label;
    label.basePath = base();
    label.fileFilter = filter;
    QSignalSpy dropped(&label, &FhFileLabelEdit::fileDropped);
    QSignalSpy finished(&label, &FhFileLabelEdit::editingFinished);
    QCOMPARE(dropUrls(&label, {url}), accepted);
    QCOMPARE(label.filePath, stored);
    // A drop has its own signal. editingFinished stays silent, so code that must react to both has
    // to connect to both.
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    QCOMPARE(finished.count(), 0);

    // The line edit takes local files only, so the web address row is left out for it.
    if (url.isLocalFile()) {
        FhFileLineEdit edit;
        edit.fileFilter = filter;
        QSignalSpy lineDropped(&edit, &FhFileLineEdit::fileDropped);
        QCOMPARE(dropUrls(&edit, {url}), accepted);
        QCOMPARE(edit.text(), stored);
        QCOMPARE(lineDropped.count(), accepted ? 1 : 0);
    }
}

void tst_FileFields::filterPatternsOfEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("described-entry") << "Images (*.jpg *.png)" << QStringList{"*.jpg", "*.png"};
    // Two spaces between the patterns must not produce an empty pattern in the list.
    QTest::newRow("bare-patterns") << "*.mp3  *.ogg" << QStringList{"*.mp3", "*.ogg"};
    QTest::newRow("all-files") << "All Files (*)" << QStringList{"*"};
    // Without a closing bracket there is no bracketed part to take, so the whole entry is split at
    // its space.
    QTest::newRow("no-closing-bracket-whole-entry") << "Odd (*.x" << QStringList{"Odd", "(*.x"};
}

void tst_FileFields::filterPatternsOfEntries()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, patterns);
    QCOMPARE(filterPatterns(entry), patterns);
}

void tst_FileFields::lineEdit()
{
    FhFileLineEdit edit;
    edit.basePath = base();
    edit.fileFilter = "Images (*.jpg)";
    edit.setFile(base() + "/img/x.jpg");
    QCOMPARE(edit.text(), "img/x.jpg");
    QCOMPARE(edit.toolTip(), "img/x.jpg");
    // The signal is QLineEdit's own, so a choice in the dialog looks to listeners like finished
    // typing.
    QSignalSpy finished(&edit, &QLineEdit::editingFinished);
    m_answers.next = m_root.path() + "/tours/b/x.jpg";
    QTest::mouseClick(edit.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().startPath, base() + "/img/x.jpg");
    QCOMPARE(edit.text(), "../b/x.jpg");
    QCOMPARE(finished.count(), 1);
    edit.directoryMode = true;
    // Emptied so that the folder dialog has nothing to start from and falls back to the base
    // folder.
    edit.setText(QString());
    m_answers.next = base();
    QTest::mouseClick(edit.openButton, Qt::LeftButton);
    QCOMPARE(m_answers.requests.last().startPath, base());
    QCOMPARE(edit.text(), ".");
    QCOMPARE(finished.count(), 2);
}

void tst_FileFields::lineEditInDialogBinding()
{
    // A bound file line edit shows the stored path and gives it back with "/".
    QObject record;
    FhDialog dialog;
    auto *edit = new FhFileLineEdit;
    // The dialog becomes the owner and deletes the field. record is declared before the dialog and
    // therefore outlives the binding.
    edit->setParent(&dialog);
    edit->setText(QDir::toNativeSeparators("img/x.jpg"));
    // objectName serves as a ready-made string property, so a plain QObject is enough as the bound
    // record.
    dialog.addBinding(edit, &record, "objectName");
    // From the field to the record, with separators turned back into "/"; updateDataToUI() goes
    // the other way and shows native ones.
    dialog.updateUIToData();
    QCOMPARE(record.objectName(), "img/x.jpg");
    record.setObjectName("img/y.jpg");
    dialog.updateDataToUI();
    QCOMPARE(edit->text(), QDir::toNativeSeparators("img/y.jpg"));
    // A URL is shown as stored.
    record.setObjectName("https://example.org/a/b.mp4");
    dialog.updateDataToUI();
    // Converting separators here would break the address on systems that use backslashes.
    QCOMPARE(edit->text(), "https://example.org/a/b.mp4");
}

void tst_FileFields::audioPlayButton()
{
    FhAudioFileLabelEdit sound;
    sound.basePath = base();
    // With no file set there is nothing to play.
    QVERIFY(!sound.playButton->isEnabled());
    sound.setAudioFile(base() + "/sound.mp3");
    QCOMPARE(sound.filePath, "sound.mp3");
    QVERIFY(sound.playButton->isEnabled());
    // A relative name that does not exist under the base folder cannot play.
    sound.setAudioFile("missing.mp3");
    // The name is looked up below basePath, where only sound.mp3 exists.
    QVERIFY(!sound.playButton->isEnabled());
    sound.setAudioFile(base() + "/sound.mp3");
    // A playable sound is set first, so that clear() has an enabled button to turn off.
    sound.clear();
    QCOMPARE(sound.text(), "-");
    QVERIFY(!sound.playButton->isEnabled());
    // Choosing through the dialog re-checks the button as well.
    m_answers.next = base() + "/sound.mp3";
    QTest::mouseClick(sound.openButton, Qt::LeftButton);
    QVERIFY(sound.playButton->isEnabled());
    // The tooltip is empty while the sound can be played; it is used to give a reason when it
    // cannot.
    QCOMPARE(sound.playButton->toolTip(), QString());
    // A named pipe would hold the player for good: it is not played, and
    // the button says why.
    const QString pipe = base() + "/pipe.mp3";
    // Qt has no call to create a named pipe, so the system's mkfifo command does it; an exit code
    // of 0 means the pipe exists.
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {pipe}), 0);
    sound.setAudioFile(pipe);
    // The pipe does exist under the base folder, so checking for existence alone would have
    // enabled the button.
    QVERIFY(!sound.playButton->isEnabled());
    QCOMPARE(sound.playButton->toolTip(), QStringLiteral("Can't be played: it is a named pipe, not a regular file"));
    // The folder is shared by all tests of the class, so the pipe is taken away again.
    QFile::remove(pipe);
}

QTEST_MAIN(tst_FileFields)
#include "tst_filefields.moc"
