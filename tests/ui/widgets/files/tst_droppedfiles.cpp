// Drops onto the file fields as a file manager or a browser makes them: a
// local file is taken as its path, a web address kept as its text where the
// field takes addresses and refused where it takes only files, and an empty
// or ill-formed entry refused on entering, so the field keeps what it held.

#include "fhaudiofilelabeledit.h"
#include "fhdroppedfiles.h"
#include "fhfilelabel.h"
#include "fhfilelineedit.h"
#include "fhlibrarysettings.h"
#include "uitestsupport.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Serves twice: each field is preset with base() + "/old.mp3", and because that lies in the base
// folder it reads back as "old.mp3", the text expected after a refusal.
const QString held = QStringLiteral("old.mp3");
// The "*" entry lets any name through, so a row using this filter is refused for what its entry is
// and not for its suffix.
const QString anyFile = QStringLiteral("Sounds (*.mp3);;All Files (*)");
const QString soundsOnly = QStringLiteral("Sounds (*.mp3)");

} // namespace

// Both tests build a text/uri-list from rows with placeholders, expanded at run time because the
// temporary folder has no fixed name. fileFields sends it as a drag to a real widget and compares
// its state before and after; listForm hands the same kind of data straight to
// droppedLocalFiles().
class tst_DroppedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileFields_data();
    void fileFields();
    void listForm_data();
    void listForm();

private:
    QString base() const { return m_root.path() + "/tour"; }
    // %BASE% stands for the tour folder, %BASEURL% for its file:// form.
    QString expand(QString text) const
    {
        // toString(FullyEncoded) gives the percent-encoded ASCII form that a uri-list carries. The
        // two placeholders do not overlap ("%BASE%" is not part of "%BASEURL%"), so the order of
        // the replacements does not matter.
        return text.replace("%BASEURL%", QUrl::fromLocalFile(base()).toString(QUrl::FullyEncoded))
            .replace("%BASE%", base());
    }

    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_root;
};

void tst_DroppedFiles::initTestCase()
{
    // mkpath creates missing parents, so this one call makes the tour folder as well.
    QVERIFY(QDir().mkpath(base() + "/sounds"));
    // These files must exist: the play button is expected to be enabled for old.mp3 before the
    // drop and for the two sounds after it. Other names in the rows, such as notes.txt, are never
    // created.
    for (const QString &name : {QStringLiteral("sounds/rain.mp3"), QStringLiteral("sounds/Gewitter über Zürich.mp3"),
                                QStringLiteral("old.mp3")}) {
        QFile file(base() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

void tst_DroppedFiles::init()
{
    // Runs before each data row, so no setting carries over from one row to the next.
    m_settings.clear();
}

void tst_DroppedFiles::fileFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("entries"); // the text/uri-list as offered
    QTest::addColumn<QString>("shown");       // empty: refused, the field keeps what it held
    // Compared only for the sound field and only when the drop is taken; after a refusal the
    // button must still be enabled for old.mp3.
    QTest::addColumn<bool>("playable");       // the sound field's play button afterwards

    const QStringList fields{"line-edit", "label-edit", "sound-field"};
    for (const QString &field : fields) {
        // Splits the expectations: the line edit takes local files only, while both labels also
        // keep a web address as text.
        const bool addresses = field != QLatin1String("line-edit");
        const auto row = [&](const char *kind) { return (field + QLatin1Char('-') + QLatin1String(kind)).toUtf8(); };
        QTest::newRow(row("local-file-relative-to-base").constData())
            << field << anyFile << QStringList{"%BASEURL%/sounds/rain.mp3"} << "sounds/rain.mp3" << true;
        // "%20" and the UTF-8 pairs "%C3%BC" have to come back as a space and "ü", or the stored
        // name would not match the file on disk.
        QTest::newRow(row("spaces-and-umlauts-decoded").constData())
            << field << anyFile << QStringList{"%BASEURL%/sounds/Gewitter%20%C3%BCber%20Z%C3%BCrich.mp3"}
            << "sounds/Gewitter über Zürich.mp3" << true;
        QTest::newRow(row("http-address").constData())
            << field << anyFile << QStringList{"http://example.org/rain.mp3"}
            << (addresses ? "http://example.org/rain.mp3" : "") << false;
        // An address is stored decoded too, so "a%20b" is shown as "a b".
        QTest::newRow(row("https-address-with-space").constData())
            << field << anyFile << QStringList{"https://example.org/a%20b/rain.mp3"}
            << (addresses ? "https://example.org/a b/rain.mp3" : "") << false;
        // The first entry decides. The labels keep the address, and the line edit refuses the
        // whole drop although the second entry is a file it would take alone.
        QTest::newRow(row("address-first-then-file").constData())
            << field << anyFile << QStringList{"https://example.org/rain.mp3", "%BASEURL%/sounds/rain.mp3"}
            << (addresses ? "https://example.org/rain.mp3" : "") << false;
        // An address names no file: a filter of sounds alone cannot judge it.
        QTest::newRow(row("address-refused-by-narrow-filter").constData())
            << field << soundsOnly << QStringList{"https://example.org/rain.mp3"} << "" << false;
        QTest::newRow(row("file-refused-by-filter").constData())
            << field << soundsOnly << QStringList{"%BASEURL%/notes.txt"} << "" << false;
        QTest::newRow(row("empty-entry").constData()) << field << anyFile << QStringList{""} << "" << false;
        QTest::newRow(row("file-without-path").constData()) << field << anyFile << QStringList{"file:"} << "" << false;
        QTest::newRow(row("address-without-host").constData()) << field << anyFile << QStringList{"http://"} << "" << false;
        // The path does exist below the tour folder, but without a scheme it is no URL of a file
        // and is refused.
        QTest::newRow(row("no-scheme").constData()) << field << anyFile << QStringList{"sounds/rain.mp3"} << "" << false;
        QTest::newRow(row("other-scheme").constData()) << field << anyFile << QStringList{"ftp://example.org/rain.mp3"} << ""
                                           << false;
        QTest::newRow(row("script").constData()) << field << anyFile << QStringList{"javascript:alert(1)"} << "" << false;
    }
}

void tst_DroppedFiles::fileFields()
{
    QFETCH(QString, field);
    QFETCH(QString, filter);
    QFETCH(QStringList, entries);
    QFETCH(QString, shown);
    QFETCH(bool, playable);
    for (QString &entry : entries)
        entry = expand(entry);
    const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);

    // The spy is declared after the widget and so destroyed before it. The two lambdas hold plain
    // pointers into the widget and are valid as long as it lives.
    std::unique_ptr<QWidget> widget;
    std::unique_ptr<QSignalSpy> dropped;
    std::function<QString()> text, value;
    if (field == QLatin1String("line-edit")) {
        auto *edit = new FhFileLineEdit;
        widget.reset(edit);
        // basePath has to be set before setFile(), which stores the path relative to it; otherwise
        // the field would hold the full path and not "old.mp3".
        edit->basePath = base();
        edit->fileFilter = filter;
        edit->setFile(base() + "/" + held);
        dropped = std::make_unique<QSignalSpy>(edit, &FhFileLineEdit::fileDropped);
        // The line edit has no separate stored path here, so its text stands for both what is
        // shown and what is held.
        text = value = [edit] { return edit->text(); };
    } else {
        FhFileLabelEdit *label = nullptr;
        if (field == QLatin1String("sound-field")) {
            auto *sound = new FhAudioFileLabelEdit;
            sound->basePath = base();
            sound->setAudioFile(base() + "/" + held);
            // Makes sure the button starts enabled, so that finding it disabled after an address
            // drop shows a real change.
            QVERIFY(sound->playButton->isEnabled());
            label = sound;
        } else {
            label = new FhFileLabelEdit;
            label->basePath = base();
            label->setFile(base() + "/" + held);
        }
        widget.reset(label);
        label->fileFilter = filter;
        dropped = std::make_unique<QSignalSpy>(label, &FhFileLabelEdit::fileDropped);
        text = [label] { return label->text(); };
        // A label keeps its path apart from its text. Reading both catches a drop that updates
        // only one of them.
        value = [label] { return label->filePath; };
    }
    widget->show();

    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(widget.get(), *mime);
    // Example: for "line-edit-http-address" shown is empty, so taken is false and the row expects
    // no enter, no drop, IgnoreAction, "old.mp3" in the field and no signal.
    const bool taken = !shown.isEmpty();
    QCOMPARE(outcome.entered, taken);
    QCOMPARE(outcome.dropped, taken);
    // The drop must end as a copy, since a source that is told "move" may delete its file.
    QCOMPARE(outcome.action, taken ? Qt::CopyAction : Qt::IgnoreAction);
    QCOMPARE(text(), taken ? shown : held);
    QCOMPARE(value(), taken ? shown : held);
    QCOMPARE(dropped->count(), taken ? 1 : 0);
    // The cast gives null for the other two fields, which have no play button, and the check is
    // skipped.
    if (auto *sound = qobject_cast<FhAudioFileLabelEdit *>(widget.get()))
        QCOMPARE(sound->playButton->isEnabled(), taken ? playable : true);
}

void tst_DroppedFiles::listForm_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("files");
    // The result keeps the order of the drop and is not sorted: b.jpg stays ahead of a.jpg. None
    // of these files exist, so only the entries are judged.
    QTest::newRow("files-in-order") << QStringList{"%BASEURL%/b.jpg", "%BASEURL%/a.jpg"}
                                    << QStringList{"%BASE%/b.jpg", "%BASE%/a.jpg"};
    // Here each entry is judged by itself, unlike a field, where the first one decides: two of the
    // six are local files and remain, in their order.
    QTest::newRow("addresses-and-ill-formed-left-out")
        << QStringList{"https://example.org/a.jpg", "%BASEURL%/a.jpg", "", "file:", "img/x.jpg",
                       "%BASEURL%/Z%C3%BCrich%20b.jpg"}
        << QStringList{"%BASE%/a.jpg", "%BASE%/Zürich b.jpg"};
    QTest::newRow("only-addresses-nothing") << QStringList{"http://example.org/a.jpg"} << QStringList{};
}

void tst_DroppedFiles::listForm()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, files);
    for (QString &entry : entries)
        entry = expand(entry);
    // The expected paths contain the temporary folder as well and need the same expansion.
    for (QString &file : files)
        file = expand(file);
    const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);
    QCOMPARE(droppedLocalFiles(mime.get()), files);
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(tst_DroppedFiles)
#include "tst_droppedfiles.moc"
