// Save with Assets on the real project window, for a tour that names one
// file of each kind (photo, patch, hotspot picture and link, pinned media
// with its preview, mask and alternative, floor plan, node and project
// sounds with an alternative): every name the copy stores is its copy, or,
// where a plain file stands in the way of a subfolder, the absolute name of
// the original. With everything copied the copy stands on its own: the
// original folder renamed away, every name still resolves and the copy
// opens with its pictures.

#include "fhmapedits.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "projectwindowfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectWindowFixture;

namespace {

void writeBytes(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("not really media");
}

// Each stored name of the saved project, by what it names and the
// subfolder its copy goes to.
struct StoredName
{
    // Only used in failure messages; the checks go by the other two fields.
    QString what;
    QString subfolder;
    QString stored;
};

// Names are returned exactly as the project holds them, not resolved, so the caller can tell a
// relative name from an absolute one.
QList<StoredName> storedNames(HlvPanoramaProject &project)
{
    QList<StoredName> names;
    const FhPanoramaNodeSPtr master = project.masterNode();
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        names.append({node->nodeId() + " photo", "panoramas", node->config()->input()->filename()});
        // A node may have no sounds object or an empty file name; neither adds an entry.
        if (HlvConfigPanoramaSound *sounds = node->config()->sounds(); sounds && !sounds->backgroundFile().isEmpty())
            names.append({node->nodeId() + " sound", "media", sounds->backgroundFile()});
        for (FhPanoramaElement *element : node->elements()) {
            if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
                names.append({"patch", "patches", patch->filename()});
            } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
                // The link is listed as a file because the test's hotspot links to an image; a web
                // address here would fail the existence check.
                names.append({"hotspot link", "media", point->url()});
                names.append({"hotspot picture", "media", point->customImage()});
            } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
                names.append({"media", "media", media->filename()});
                names.append({"media preview", "media", media->previewFilename()});
                names.append({"media mask", "media", media->maskFile()});
                // Only the first alternative is read, which matches the single one the test adds.
                names.append({"media alternative", "media", media->altFileName(0)});
            }
        }
    }
    // Floor plans and the project sound belong to the whole project and are read from the master
    // node's configuration, outside the loop over nodes.
    HlvConfigPanorama *cfg = master->config();
    for (HlvConfigPanoramaFloorplanItem *plan : cfg->floorplans()->floorplans())
        names.append({"floor plan", "media", plan->floorplanFileName()});
    if (HlvConfigPanoramaSoundItem *sound = cfg->projectSettings()->existingBackgroundSound()) {
        names.append({"project sound", "media", sound->filename()});
        names.append({"project sound alternative", "media", sound->altFileName(0)});
    }
    // The node's sound is a pinned medium of its own too, without the rest.
    names.removeIf([](const StoredName &name) { return name.stored.isEmpty(); });
    return names;
}

} // namespace

// Qt Test runs init and cleanup around every data row, so the rows share the members but not their
// contents. Since the class is declared in a source file, its moc output has to be included at the
// end.
class TestWindowSaveWithAssets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStoredNameIsTheCopyOrTheOriginal_data();
    void everyStoredNameIsTheCopyOrTheOriginal();

private:
    // Declared before the windows: members are destroyed in reverse order, so the windows go
    // before the folder their project lies in.
    QTemporaryDir m_files;
    Windows m_windows;
};

void TestWindowSaveWithAssets::init()
{
    QSettings().clear();
    asked().clear();
    saveAnswers().clear();
}

void TestWindowSaveWithAssets::cleanup()
{
    // Windows are closed first, so no project is open in the folder while it is deleted.
    m_windows.clear();
    QDir(m_files.path()).removeRecursively();
    // The temporary folder is created once, with the member, and the removal above takes the
    // folder itself too, so it is made again for the next row.
    QDir().mkpath(m_files.path());
}

void TestWindowSaveWithAssets::everyStoredNameIsTheCopyOrTheOriginal_data()
{
    QTest::addColumn<QString>("blocked"); // the subfolder of the copy a plain file stands in for
    QTest::newRow("everything-copied") << "";
    QTest::newRow("panoramas-is-a-file") << "panoramas";
    QTest::newRow("patches-is-a-file") << "patches";
    QTest::newRow("media-is-a-file") << "media";
}

void TestWindowSaveWithAssets::everyStoredNameIsTheCopyOrTheOriginal()
{
    QFETCH(QString, blocked);
    const QString folder = m_files.path() + "/orig";
    // The source folders differ on purpose from those of the copy: files from pics end up in
    // panoramas, patches or media, and those from sound in media, so a file is sorted by its use
    // and not by where it came from.
    for (const char *name : {"pics/room1.jpg", "pics/room2.jpg", "pics/sign.png", "pics/big.jpg", "pics/patch.png",
                             "plan.png", "media/preview.jpg", "media/mask.png"})
        QVERIFY(writeImage(folder + "/" + name, Qt::darkGreen));
    for (const char *name : {"media/clip.mp4", "media/clip.webm", "sound/node.mp3", "sound/project.mp3",
                             "sound/project.ogg"})
        writeBytes(folder + "/" + name);

    DlgPanoMainWindow *w = m_windows.make();
    w->loadDroppedFile({folder + "/pics/room1.jpg", folder + "/pics/room2.jpg"});
    // The answer for the file dialog has to be queued before the save that asks for it. Saving now
    // also gives the project a folder, which the relative names below are built from.
    saveAnswers() << folder + "/project.hlvr";
    QCOMPARE(w->saveAsFile(), 0);
    const HlvPanoramaProjectSPtr p = w->project();
    const FhPanoramaNodeSPtr node = p->nodeAt(0);
    // For example, orig/pics/patch.png becomes pics/patch.png, seen from orig/project.hlvr.
    auto rel = [&p, &folder](const char *name) { return p->relativeFilename(folder + "/" + name); };
    auto *patch = new FhPanoramaElementPatch;
    patch->setPatchKind(PatchItemImage);
    patch->setFilename(rel("pics/patch.png"));
    w->dockController()->slotCreatePanoramaElement(node, QStringLiteral("Add"), patch, false);
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkImage);
    hotspot->setUrl(rel("pics/big.jpg"), nullptr);
    hotspot->setCustomImage(rel("pics/sign.png"), p.data());
    w->dockController()->slotCreatePanoramaElement(node, QStringLiteral("Add"), hotspot, false);
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setFilename(rel("media/clip.mp4"), p.data());
    media->setPreviewFilename(rel("media/preview.jpg"), p.data());
    media->setMaskFile(rel("media/mask.png"));
    media->setFilenameAt(0, rel("media/clip.webm"), p.data());
    w->dockController()->slotCreatePanoramaElement(node, QStringLiteral("Add"), media, false);
    // Unlike the elements above, the floor plan is handed over with its absolute name.
    w->dockController()->mapEdits().slotAddFloorplan(folder + "/plan.png", QStringLiteral("fp1"));
    node->config()->sounds()->setBackgroundFile(rel("sound/node.mp3"));
    HlvConfigPanoramaSoundItem *sound = p->masterNode()->config()->projectSettings()->backgroundSound();
    sound->setFilename(rel("sound/project.mp3"));
    sound->addAltFile(rel("sound/project.ogg"));
    QVERIFY(w->saveFile());

    const QString target = m_files.path() + "/copy";
    QDir().mkpath(target);
    // With media blocked, copy/media is a plain file, so no folder of that name can be made and
    // nothing can be copied into it.
    if (!blocked.isEmpty())
        writeBytes(target + "/" + blocked);
    saveAnswers() << target + "/project.hlvr";
    // Drops the texts of the earlier saves, so the messages checked below come from Save with
    // Assets alone.
    asked().clear();
    w->saveWithAssets();
    QVERIFY2(QFileInfo::exists(target + "/project.hlvr"), qPrintable(askedTexts().join('\n')));
    const bool saidNotCopied = askedTexts().join('\n').contains("could not be copied; the copy still refers to them");
    // Checked both ways: the message must appear when a subfolder is blocked and must stay away
    // when none is.
    QCOMPARE(saidNotCopied, !blocked.isEmpty());
    // Each file not copied is named with the reason, and the copy is not
    // called a success.
    const QString said = askedTexts().join('\n');
    QCOMPARE(said.contains("Project successfully saved"), blocked.isEmpty());
    if (!blocked.isEmpty()) {
        QVERIFY2(said.contains("is not self-contained"), qPrintable(said));
        // Cuts out the list between the heading and the next blank line: "them:\na.png:
        // reason\nb.png: reason\n\nmore" leaves the two lines in the middle.
        const QString list = said.section("the copy still refers to them:\n", 1).section("\n\n", 0, 0);
        for (const QString &line : list.split('\n', Qt::SkipEmptyParts)) {
            // The texts are joined with single line breaks, so what follows the list may come
            // without a blank line; the loop stops there instead of demanding a reason from it.
            if (line.contains("Open Project") || line.contains("not self-contained"))
                break;
            QVERIFY2(line.contains(": "), qPrintable(line));
        }
    }
    // Closes the original project before its folder is renamed, which some systems refuse while
    // files in it are open.
    m_windows.clear();

    // With everything copied, the original goes away.
    const QString gone = m_files.path() + "/gone";
    // In the blocked rows the original must stay, since the copy still refers to files in it.
    if (blocked.isEmpty())
        QVERIFY(QDir().rename(folder, gone));
    HlvPanoramaProject copy;
    QCOMPARE(copy.open(target + "/project.hlvr", FhProgressSPtr(), QString()), 0);
    const QList<StoredName> names = storedNames(copy);
    QStringList listed;
    for (const StoredName &name : names)
        listed << name.what + "=" + name.stored;
    // Two photos, the node's sound twice (as sound and as medium), the patch, the hotspot's link
    // and picture, the clip with preview, mask and alternative, the floor plan, and the project
    // sound with its alternative: 2 + 2 + 1 + 2 + 4 + 1 + 2 = 14. The count keeps a lost name from
    // passing unnoticed.
    QVERIFY2(names.size() == 14, qPrintable(listed.join(", ")));
    for (const StoredName &name : names) {
        const QString resolved = QFileInfo(copy.absoluteFilename(name.stored, true)).absoluteFilePath();
        QVERIFY2(QFileInfo::exists(resolved), qPrintable(name.what + ": " + name.stored));
        // With media blocked, the node's sound must be the absolute orig/sound/node.mp3, while the
        // photos are still expected below copy/panoramas. If nothing is blocked, no entry matches
        // and all take the other branch.
        if (name.subfolder == blocked) {
            QVERIFY2(QFileInfo(name.stored).isAbsolute(), qPrintable(name.what + ": " + name.stored));
            QVERIFY2(resolved.startsWith(folder + "/"), qPrintable(name.what + ": " + name.stored));
        } else {
            QVERIFY2(QFileInfo(name.stored).isRelative(), qPrintable(name.what + ": " + name.stored));
            // The closing slash keeps a sibling such as media2 from passing as media.
            QVERIFY2(resolved.startsWith(target + "/" + name.subfolder + "/"), qPrintable(name.what + ": " + name.stored));
        }
    }
    if (blocked.isEmpty()) {
        DlgPanoMainWindow *opened = m_windows.make();
        QCOMPARE(opened->openProjectFile(target + "/project.hlvr"), 0);
        // Pictures may arrive after the open call has returned, so the check is repeated while
        // events are processed until it holds or times out.
        for (int i = 0; i < opened->project()->nodeCount(); ++i)
            QTRY_VERIFY(!opened->project()->nodeAt(i)->isImageNull());
    }
}

int main(int argc, char **argv)
{
    return runInWindowMode<TestWindowSaveWithAssets>("tst_windowsaveassets", argc, argv);
}

#include "tst_windowsaveassets.moc"
