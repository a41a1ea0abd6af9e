// The batch dock's file list and options as the user meets them: files and
// folders dropped from a file manager, Delete on a selection, and the option
// that only counts while values are saved, the "Add Files..." dialog, and
// files of the same name told apart by their folders.

#include "dockwidgetbatch.h"
#include "fhlibrarysettings.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// QVERIFY returns from the function it stands in, so a failed open marks the test as failed but
// the caller still carries on with its next line. The folder must already exist, since QFile does
// not create one.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The caller owns the result. Paths become file URLs in the order given, which matters because the
// order decides whether a drag is accepted.
QMimeData *urls(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> list;
    for (const QString &p : paths)
        list << QUrl::fromLocalFile(p);
    data->setUrls(list);
    return data;
}

// Matches the whole label exactly and gives null when nothing fits, so callers verify the pointer
// before using it.
QCheckBox *check(QWidget *w, const QString &text)
{
    for (QCheckBox *c : w->findChildren<QCheckBox *>())
        if (c->text() == text)
            return c;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each test and each
// data row. A slot ending in _data fills the table for the test of the same name.
class TstDockWidgetBatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragIsJudgedByItsFirstUrl_data();
    void dragIsJudgedByItsFirstUrl();
    void droppedFolderAddsItsInputFilesOnly();
    void addressesAndIllFormedEntriesAreLeftOut_data();
    void addressesAndIllFormedEntriesAreLeftOut();
    void deleteRemovesTheSelection();
    void sameNamesShowTheirFolders();
    void dontGenerateFollowsSaving();
    void addFilesDialogFollowsTheNativeSetting_data();
    void addFilesDialogFollowsTheNativeSetting();

private:
    // Plain private methods, not slots, so Qt Test does not run these helpers as tests.
    bool drop(const QStringList &paths);
    bool dragEnter(const QStringList &paths);

    FhTest::IsolatedSettings m_settings;
    // One folder serves the whole run. Its contents are rebuilt for each test, while the path
    // stays the same.
    QTemporaryDir m_dir;
    DockWidgetBatch *m_dock = nullptr;
};

void TstDockWidgetBatch::init()
{
    m_settings.clear();
    QVERIFY(m_dir.isValid());
    touch(m_dir.filePath(QStringLiteral("pano.jpg")));
    touch(m_dir.filePath(QStringLiteral("b.png")));
    // This file, notes.txt and sub/inner.jpg are there to be left out when the folder is dropped.
    // The other three are the ones expected in the list.
    touch(m_dir.filePath(QStringLiteral("pano.preview.jpg")));
    touch(m_dir.filePath(QStringLiteral("notes.txt")));
    touch(m_dir.filePath(QStringLiteral("tour.hlvr")));
    // mkdir() fails on a folder that already exists, so this relies on cleanup() having emptied
    // the test folder.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    touch(m_dir.filePath(QStringLiteral("sub/inner.jpg")));
    m_dock = new DockWidgetBatch(nullptr, nullptr);
    m_dock->resize(320, 420);
    m_dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dock));
}

void TstDockWidgetBatch::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    QDir(m_dir.path()).removeRecursively();
    // Puts the emptied folder back, because the next init() writes into the same path.
    QDir().mkpath(m_dir.path());
}

bool TstDockWidgetBatch::dragEnter(const QStringList &paths)
{
    // The event only points to the data, so the data has to outlive sendEvent(), which delivers
    // synchronously.
    std::unique_ptr<QMimeData> data(urls(paths));
    // Events go to the viewport, the child widget through which an item view receives its drag and
    // drop events.
    QWidget *vp = m_dock->fileList()->viewport();
    QDragEnterEvent enter(vp->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &enter);
    return enter.isAccepted();
}

bool TstDockWidgetBatch::drop(const QStringList &paths)
{
    // A refused drag never gets as far as a drop, so false here can mean that either step was
    // turned down.
    if (!dragEnter(paths))
        return false;
    std::unique_ptr<QMimeData> data(urls(paths));
    QWidget *vp = m_dock->fileList()->viewport();
    QDropEvent ev(QPointF(vp->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &ev);
    return ev.isAccepted();
}

void TstDockWidgetBatch::dragIsJudgedByItsFirstUrl_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("image") << QStringList{QStringLiteral("pano.jpg")} << true;
    QTest::newRow("project") << QStringList{QStringLiteral("tour.hlvr")} << true;
    QTest::newRow("folder") << QStringList{QStringLiteral("sub")} << true;
    // The image in second place would be accepted alone, but the text file ahead of it gets the
    // whole drag refused.
    QTest::newRow("text first") << QStringList{QStringLiteral("notes.txt"), QStringLiteral("pano.jpg")} << false;
}

void TstDockWidgetBatch::dragIsJudgedByItsFirstUrl()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QStringList paths;
    for (const QString &n : names)
        paths << m_dir.filePath(n);
    QCOMPARE(dragEnter(paths), accepted);
}

void TstDockWidgetBatch::droppedFolderAddsItsInputFilesOnly()
{
    // The folder gives b.png, pano.jpg and tour.hlvr, then the single file adds pano.jpg once
    // more, making four rows. Both pano.jpg rows keep the bare name, as they share one folder.
    QVERIFY(drop({m_dir.path(), m_dir.filePath(QStringLiteral("pano.jpg"))}));
    QStringList names, tips;
    for (int i = 0; i < m_dock->fileList()->count(); ++i) {
        names << m_dock->fileList()->item(i)->text();
        tips << m_dock->fileList()->item(i)->data(Qt::UserRole).toString();
    }
    // Sorted by name, one level deep, no preview images; a file dropped
    // again is listed again.
    QCOMPARE(names, (QStringList{QStringLiteral("b.png"), QStringLiteral("pano.jpg"), QStringLiteral("tour.hlvr"),
                                 QStringLiteral("pano.jpg")}));
    // The user role holds the absolute path with forward slashes, unlike the tool tip, which uses
    // native separators.
    QCOMPARE(tips.first(), QDir(m_dir.path()).absolutePath() + QStringLiteral("/b.png"));
    FhTest::saveScreenshot(m_dock, QStringLiteral("dockwidgetbatch"));
}

void TstDockWidgetBatch::addressesAndIllFormedEntriesAreLeftOut_data()
{
    // The entries of the dropped text/uri-list; %DIR% is the test folder's file URL.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("listed"); // empty: the drag is refused
    QTest::newRow("web-address") << QStringList{"https://example.org/pano.jpg"} << QStringList{};
    QTest::newRow("file-without-path") << QStringList{"file:"} << QStringList{};
    QTest::newRow("no-scheme") << QStringList{"pano.jpg"} << QStringList{};
    // A leading web address does not get the drag refused as a leading text file does. Of these
    // four entries the two real files are listed, in dropped order rather than sorted.
    QTest::newRow("address-before-files")
        << QStringList{"https://example.org/pano.jpg", "%DIR%/pano.jpg", "file:", "%DIR%/b.png"}
        << QStringList{"pano.jpg", "b.png"};
}

void TstDockWidgetBatch::addressesAndIllFormedEntriesAreLeftOut()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);
    // Fully encoded because the entries stand for raw URI text, where a space in the path must be
    // written as %20.
    const QString dir = QUrl::fromLocalFile(m_dir.path()).toString(QUrl::FullyEncoded);
    for (QString &entry : entries)
        entry.replace("%DIR%", dir);
    const std::unique_ptr<QMimeData> data = FhTest::uriListMime(entries);
    QWidget *vp = m_dock->fileList()->viewport();
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(vp, *data, vp->rect().center());
    // An empty expected list also means that the drag must be refused, so one column drives both
    // checks.
    QCOMPARE(outcome.entered, !listed.isEmpty());
    QCOMPARE(outcome.dropped, !listed.isEmpty());
    QStringList names;
    for (int i = 0; i < m_dock->fileList()->count(); ++i) {
        names << m_dock->fileList()->item(i)->text();
        QVERIFY(!m_dock->fileList()->item(i)->data(Qt::UserRole).toString().isEmpty());
    }
    QCOMPARE(names, listed);
}

void TstDockWidgetBatch::deleteRemovesTheSelection()
{
    QVERIFY(drop({m_dir.path()}));
    QCOMPARE(m_dock->fileList()->count(), 3);
    m_dock->fileList()->item(0)->setSelected(true);
    // Rows 0 and 2 leave a gap, so the removal has to cope with rows shifting: b.png and tour.hlvr
    // go, pano.jpg stays.
    m_dock->fileList()->item(2)->setSelected(true);
    m_dock->fileList()->setFocus();
    QTest::keyClick(m_dock->fileList(), Qt::Key_Delete);
    QCOMPARE(m_dock->fileList()->count(), 1);
    QCOMPARE(m_dock->fileList()->item(0)->text(), QStringLiteral("pano.jpg"));
}

// Four projects called tour.hlvr: each shows as much of its folder as tells
// it apart, with its whole path as the tool tip, and a name that no longer
// repeats goes back to the bare name.
void TstDockWidgetBatch::sameNamesShowTheirFolders()
{
    QStringList paths;
    // The first two share the folder name 2024, so they need two levels to differ, while east and
    // west need only one.
    for (const char *folder : {"north/2024", "south/2024", "east", "west"}) {
        paths << m_dir.filePath(QStringLiteral("%1/tour.hlvr").arg(QLatin1String(folder)));
        QVERIFY(QDir().mkpath(QFileInfo(paths.last()).absolutePath()));
        touch(paths.last());
    }
    QVERIFY(drop(paths));
    // A name that occurs once stays bare even beside names that show their folders.
    QVERIFY(drop({m_dir.filePath(QStringLiteral("pano.jpg"))}));
    QStringList names, tips;
    for (int i = 0; i < m_dock->fileList()->count(); ++i) {
        names << m_dock->fileList()->item(i)->text();
        tips << m_dock->fileList()->item(i)->toolTip();
    }
    const QString sep = QDir::separator();
    QCOMPARE(names, (QStringList{"tour.hlvr - north" + sep + "2024", "tour.hlvr - south" + sep + "2024",
                                 "tour.hlvr - east", "tour.hlvr - west", "pano.jpg"}));
    QCOMPARE(tips.at(1), QDir::toNativeSeparators(paths.at(1)));
    FhTest::saveScreenshot(m_dock, QStringLiteral("dockwidgetbatch-same-names"));
    // Removing north, south and east leaves west as the only tour.hlvr, so its label must shrink
    // to the bare name.
    for (int i : {0, 1, 2})
        m_dock->fileList()->item(i)->setSelected(true);
    m_dock->fileList()->setFocus();
    QTest::keyClick(m_dock->fileList(), Qt::Key_Delete);
    QCOMPARE(m_dock->fileList()->item(0)->text(), QStringLiteral("tour.hlvr"));
}

void TstDockWidgetBatch::dontGenerateFollowsSaving()
{
    QCheckBox *save = check(m_dock, QStringLiteral("Save values in project files"));
    QCheckBox *none = check(m_dock, QStringLiteral("Don't generate output"));
    QVERIFY(save && none);
    QVERIFY(!none->isEnabled());
    save->setChecked(true);
    QVERIFY(none->isEnabled());
    none->setChecked(true);
    save->setChecked(false);
    QVERIFY(!none->isEnabled());
    // Switching saving off disables the option but keeps its tick.
    QVERIFY(none->isChecked());
}

void TstDockWidgetBatch::addFilesDialogFollowsTheNativeSetting_data()
{
    QTest::addColumn<bool>("native");
    QTest::newRow("platform dialogs") << true;
    QTest::newRow("the program's own dialogs") << false;
}

void TstDockWidgetBatch::addFilesDialogFollowsTheNativeSetting()
{
    QFETCH(bool, native);
    QSettings().setValue(QStringLiteral("general/nativedialogs"), native);
    // The setting is written first and applied before the click, so that the dialog opens under
    // the new value.
    FhLibrarySettings::apply();
    QPushButton *add = nullptr;
    for (QPushButton *b : m_dock->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Add Files..."))
            add = b;
    QVERIFY(add);
    // Starts at the value that fails the last comparison: with native true the test expects false.
    // If no file dialog turns up, the test cannot pass by accident.
    bool ownDialog = native;
    bool multiple = false;
    QString title;
    // Set up before the click, because a modal dialog can hold up mouseClick() until it closes.
    // The lambda writes to the locals above by reference.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            title = dialog->windowTitle();
            multiple = dialog->fileMode() == QFileDialog::ExistingFiles;
        }
        // Outside the if, so an unexpected kind of modal window is closed too and does not block
        // the test.
        modal->close();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(watcher.fired());
    QCOMPARE(title, QStringLiteral("Add Files"));
    QVERIFY(multiple);
    QCOMPARE(ownDialog, !native);
    // Cancelled: nothing is added.
    QCOMPARE(m_dock->fileList()->count(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstDockWidgetBatch)
#include "tst_dockwidgetbatch.moc"
