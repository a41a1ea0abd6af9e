// Generated documents of the outside tour tool, within the vocabulary the
// import reads and with any values in it (numbers that do not parse, ids that
// repeat or name nothing, texts of any characters XML can hold): each imports
// without a failure, and the imported project saved and opened again is the
// project the import made, no larger than the import weighed it.

#include "importfixture.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <rapidcheck.h>

using namespace ImportFixture;

namespace {

// Dereferencing a generator draws a value, which rapidcheck allows only while a property is
// running, so this helper and those built on it can be called only from inside rc::check. The list
// must not be empty, as there would be nothing to draw.
QString pick(const std::vector<const char *> &choices)
{
    return QString::fromUtf8(*rc::gen::elementOf(choices));
}

// A number as a file may write one, or something that is none.
QString anyNumber()
{
    // The upper bound is exclusive: the draw is 0, 1 or 2, so one number in three is an arbitrary
    // double. It is written with 17 significant digits, enough for a finite double to read back as
    // the same value.
    if (*rc::gen::inRange(0, 3) == 0)
        return QString::number(*rc::gen::arbitrary<double>(), 'g', 17);
    // Beside plain numbers these are the awkward spellings: 1e400 lies beyond the double range,
    // and there is an empty text, a word, a hexadecimal form, a leading blank and a decimal comma.
    return pick({"0", "0.25", "0.75", "1", "-10", "30", "150", "0.5", "12.5", "-1e3", "1e400", "", "abc", "nan",
                 "inf", "0x10", " 3", "1,5"});
}

// Text of characters XML can hold: markup, quotes, accents, other scripts,
// characters outside the basic plane, line breaks.
QString anyText()
{
    QString text;
    // Counts pieces, 0 to 7, not characters: "$(ut)" adds five and the emoji two UTF-16 units.
    const int length = *rc::gen::inRange(0, 8);
    for (int i = 0; i < length; ++i)
        text += pick({"a", "Z", " ", "<", ">", "&", "\"", "'", "\u00e9", "\u4e2d", "\U0001F600", "\n", "$(ut)",
                      "_", "/", "\\"});
    // A project file keeps no text of white space alone (its reader drops
    // such text as layout): that is the project file's rule, not the import's.
    return text.trimmed().isEmpty() ? QString() : text;
}

// Pano ids and action targets draw from the same five values, so with several panos ids often
// repeat, and a target may name one pano, several or none.
QString anyId()
{
    return pick({"a", "b", "c", "", "p 1"});
}

// Sets the attribute three times in four. A missing attribute and an empty one are different
// input, and both occur because many callers also pass empty values.
void setMaybe(QDomElement &e, const char *name, const QString &value)
{
    if (*rc::gen::inRange(0, 4) != 0)
        e.setAttribute(QLatin1String(name), value);
}

// A QDomElement is a handle to a shared node, so appending through the by-value parent changes the
// document, and the returned handle can still be filled after it has been inserted.
QDomElement element(QDomDocument &document, QDomElement parent, const char *tag)
{
    QDomElement e = document.createElement(QLatin1String(tag));
    parent.appendChild(e);
    return e;
}

// Fills in fields without regard to the action id that was drawn, so an "openurl" action may also
// carry a target, a file and a video source.
QDomElement anyAction(QDomDocument &document, QDomElement spot)
{
    QDomElement preset = element(document, spot, "presetAction");
    QDomElement action = element(document, preset, "action");
    setMaybe(action, "id",
             pick({"object", "displayinternalimage", "displayinternalvideo", "openurl", "displaywebvideo", "other"}));
    setMaybe(action, "targetId", anyId());
    setMaybe(action, "startYaw", anyNumber());
    setMaybe(action, "startPitch", anyNumber());
    setMaybe(action, "startFov", anyNumber());
    // A file name, which a save writes in its own form (relative, cleaned).
    element(document, action, "filechooser")
        .setAttribute(QStringLiteral("default"), pick({"img/room.jpg", "clip.mp4", "", "a b.jpg", "\u00e9t\u00e9.png"}));
    // This string element has no id, unlike the one appended directly to the action below. Both
    // may hold free text in the same action.
    QDomElement row = element(document, action, "row");
    element(document, row, "string").setAttribute(QStringLiteral("default"), anyText());
    QDomElement select = element(document, action, "select");
    select.setAttribute(QStringLiteral("id"), pick({"source", "other"}));
    select.setAttribute(QStringLiteral("default"), pick({"youtube", "vimeo", "other"}));
    QDomElement string = element(document, action, "string");
    string.setAttribute(QStringLiteral("id"), pick({"videoid", "other"}));
    string.setAttribute(QStringLiteral("default"), anyText());
    return action;
}

// Each count may be zero, so the smallest document is a project element with no groups and no
// plans.
QByteArray anyDocument()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("document"));
    document.appendChild(root);
    QDomElement project = element(document, root, "project");
    const int groups = *rc::gen::inRange(0, 3);
    for (int g = 0; g < groups; ++g) {
        QDomElement group = element(document, project, "group");
        element(document, group, "description").setAttribute(QStringLiteral("name"), anyText());
        const int panos = *rc::gen::inRange(0, 4);
        for (int p = 0; p < panos; ++p) {
            QDomElement pano = element(document, group, "pano");
            setMaybe(pano, "objectId", anyId());
            setMaybe(pano, "planar", pick({"true", "false", ""}));
            // Each value is drawn on its own, so minFov may exceed maxFov and a width may be
            // negative or no number at all.
            for (const char *name : {"width", "height", "startYaw", "startPitch", "startFov", "minFov", "maxFov",
                                     "heading", "backgroundSoundLoops"})
                setMaybe(pano, name, anyNumber());
            setMaybe(pano, "backgroundSoundFile", pick({"", "birds.mp3", "sub/s.ogg"}));
            // Leaving the loop here also drops the patch and the spots, so such a pano has
            // attributes only.
            if (*rc::gen::inRange(0, 8) == 0)
                continue; // no description: skipped
            QDomElement description = element(document, pano, "description");
            setMaybe(description, "name", anyText());
            setMaybe(description, "description", anyText());
            if (*rc::gen::inRange(0, 3) == 0) {
                // Draws 4 to 7 faces, so lists shorter and longer than the six of a cube both
                // occur.
                const int faces = *rc::gen::inRange(4, 8);
                for (int f = 0; f < faces; ++f)
                    element(document, description, "filename")
                        .setAttribute(QStringLiteral("name"), pick({"a.jpg", "b.jpg", "gone.jpg", ""}));
            } else {
                // initTestCase writes a.jpg and b.jpg but no gone.jpg, so this may name a picture
                // that does not exist.
                setMaybe(description, "filename", pick({"a.jpg", "b.jpg", "gone.jpg", ""}));
            }
            if (*rc::gen::inRange(0, 2) == 0) {
                QDomElement gps = element(document, description, "gps");
                setMaybe(gps, "latitude", anyNumber());
                setMaybe(gps, "longitude", anyNumber());
            }
            if (*rc::gen::inRange(0, 3) == 0) {
                QDomElement patch = element(document, pano, "nadirPatch");
                setMaybe(patch, "file", pick({"logo.png", ""}));
                setMaybe(patch, "scale", anyNumber());
                setMaybe(patch, "orientation", anyNumber());
            }
            const int spots = *rc::gen::inRange(0, 5);
            for (int s = 0; s < spots; ++s) {
                QDomElement spot = element(document, pano, "spot");
                setMaybe(spot, "type", pick({"point", "polygon", "lensflare", "other"}));
                setMaybe(spot, "relativeX", anyNumber());
                setMaybe(spot, "relativeY", anyNumber());
                if (*rc::gen::inRange(0, 2) == 0) {
                    QDomElement text = element(document, spot, "description");
                    setMaybe(text, "tooltip", anyText());
                    setMaybe(text, "description", anyText());
                }
                // The number of corners does not depend on the type: a polygon may have none, and
                // a spot of type "point" may have three.
                const int points = *rc::gen::inRange(0, 4);
                for (int v = 0; v < points; ++v) {
                    QDomElement point = element(document, spot, "point");
                    setMaybe(point, "x", anyNumber());
                    setMaybe(point, "y", anyNumber());
                }
                if (*rc::gen::inRange(0, 4) != 0)
                    anyAction(document, spot);
            }
        }
    }
    const int plans = *rc::gen::inRange(0, 3);
    for (int m = 0; m < plans; ++m) {
        QDomElement plan = element(document, project, "mapFloorPlan");
        setMaybe(plan, "filename", pick({"plan.png", "gone.png", ""}));
        const int markers = *rc::gen::inRange(0, 3);
        for (int s = 0; s < markers; ++s) {
            QDomElement spot = element(document, plan, "spot");
            setMaybe(spot, "relativeX", anyNumber());
            setMaybe(spot, "relativeY", anyNumber());
            anyAction(document, spot);
        }
    }
    // The generated values are all attributes, so the indentation adds white space between
    // elements without touching a value.
    return document.toByteArray(1);
}

} // namespace

class TestPanotourImportProperty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        NodeImageFixture::initEnvironment();
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
        // The import's notes on spots without an action would fill the log.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        // When a check fails in initTestCase, Qt Test runs no test function, so the property never
        // starts without its pictures.
        QVERIFY(m_dir.isValid());
        // One picture is twice as wide as high and the other square, so the import meets both
        // shapes.
        QVERIFY(writePicture(m_dir.filePath("a.jpg"), 64, 32, Qt::red));
        QVERIFY(writePicture(m_dir.filePath("b.jpg"), 32, 32, Qt::blue));
        QVERIFY(writePicture(m_dir.filePath("plan.png"), 40, 30, Qt::white));
    }

    void importedSavesAndReopensEqual()
    {
        const QString kptFile = m_dir.filePath("tour.kpt");
        const QString projectFile = m_dir.filePath("tour.hlvr");
        // The body runs once per generated document. It uses RC_ASSERT because a failed QVERIFY
        // would merely return from the lambda, and rapidcheck would count the case as passed.
        const bool held = rc::check("an imported document saves and reopens as imported", [&] {
            const QByteArray text = anyDocument();
            RC_ASSERT(writeFile(kptFile, text));
            HlvPanoramaProjectSPtr project = templateProject();
            RC_ASSERT(project);
            // Adding the bool counts critical messages only; others may appear without failing the
            // case.
            int critical = 0;
            QObject::connect(project.data(), &HlvPanoramaProject::showErrorMessage,
                             [&critical](const QString &, bool isCritical) { critical += isCritical; });
            FhPanotourImport import;
            RC_ASSERT(import.read(kptFile) == 0);
            RC_ASSERT(import.build(*project, FhProgressSPtr()) == 0);
            RC_ASSERT(critical == 0);
            RC_ASSERT(project->fileName() == projectFile);
            RC_ASSERT(project->hasUnsavedChanges());
            // Taken before the save, so the comparison is with what the import built and not with
            // anything the save may have changed.
            const QStringList imported = describe(*project);
            // The previous case wrote to the same path. Without this, a save that wrote nothing
            // could go unnoticed because the old file would be opened.
            QFile::remove(projectFile);
            RC_ASSERT(project->save(QString(), FhProgressSPtr()) == 0);
            HlvPanoramaProjectSPtr reopened(new HlvPanoramaProject);
            RC_ASSERT(reopened->open(projectFile, FhProgressSPtr(), QString()) == 0);
            const QStringList again = describe(*reopened);
            if (again != imported) {
                // Finds the first difference. If one list ends early, value() gives an empty text
                // for it: with 5 equal entries against 6, the index is 5 and the shorter side
                // prints as ''.
                qsizetype at = 0;
                while (at < again.size() && at < imported.size() && again.at(at) == imported.at(at))
                    ++at;
                RC_FAIL(QStringLiteral("imported '%1', reopened '%2' in\n%3")
                            .arg(imported.value(at), again.value(at), QString::fromUtf8(text))
                            .toStdString());
            }
            const qint64 saved = QFileInfo(projectFile).size();
            // What the import weighed before building holds what it stored,
            // beyond the template's own few lines: a file let in makes a
            // project that can be saved.
            RC_ASSERT(saved <= import.projectBytes() + 4096);
            // Together with the check above this bounds the estimate on both sides: for a saved
            // file of 10000 bytes, projectBytes() must lie between 5904 and 20000.
            RC_ASSERT(import.projectBytes() <= 2 * saved);
        });
        QVERIFY(held);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPanotourImportProperty)
#include "tst_panotourimportproperty.moc"
