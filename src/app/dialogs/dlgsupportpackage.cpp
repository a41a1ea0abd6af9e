/*
 * Gathers the items a user ticks into one temporary folder and packs that folder into a ZIP.
 * accept() drives it: the screenshot comes first, then the copy functions fill the folder, the two
 * reports are written, a target name is asked for, writeZipFile packs and the folder is deleted.
 * The copy functions look up paths in the project and hand them to copyNodeFile, so m_dir is the
 * state that links gathering and packing: what lies in it gets packed. The work runs on the GUI
 * thread, so events are pumped by hand during the long steps.
 */
#include "dlgsupportpackage.h"

#include "fhapplicationservices.h"
#include "fhfiledialogs.h"
#include "fhsettings.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "fhenumtables.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaprojectfile.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhprogresswidget.h"
#include "fhsavefile.h"
#include "fhsystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// Handling one event can post further ones, so a single pass may leave work behind. A pass with
// nothing pending returns at once, which keeps a large count cheap.
void processEvents(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace

DlgSupportPackage::DlgSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project)
    : QDialog(parent), m_project(std::move(project)), m_parentWindow(parent),
      // A private folder of its own, never one another user could prepare.
      m_dir(QDir::tempPath() + QStringLiteral("/fhsw_supportpackage_XXXXXX"))
{
    setWindowTitle(tr("Create Support Package"));
    auto *layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString address = FhSettings::value(FhSettingKeys::support::address);
    layout->addWidget(new QLabel(
        tr("The Support Package is a way to collect all the files needed for when you need to contact support for "
           "help.\nSelect all the items you would like to have included in the package which will be compiled in a "
           "ZIP.\nYou can then send this ZIP to %1.")
            .arg(address)));
    auto *group = new QGroupBox(tr("Support Package Items"));
    auto *items = new QVBoxLayout(group);
    // Row i holds the label and the default state of Item i, so the rows must stay in the order of
    // the enum. Small files start ticked, while media, which can be large, start unticked.
    // QT_TR_NOOP just marks the text; tr() translates it when the box is made.
    const struct
    {
        const char *text;
        bool on;
    } table[ItemCount] = {{QT_TR_NOOP("Screenshot"), true},
                          {QT_TR_NOOP("Project file"), true},
                          {QT_TR_NOOP("Input images"), false},
                          {QT_TR_NOOP("Input videos"), false},
                          {QT_TR_NOOP("Project background sounds"), false},
                          {QT_TR_NOOP("Skin files"), true},
                          {QT_TR_NOOP("Patch images"), false},
                          {QT_TR_NOOP("Hotspot media files"), false},
                          {QT_TR_NOOP("Pinned sounds"), false},
                          {QT_TR_NOOP("Pinned image files"), false},
                          {QT_TR_NOOP("Pinned video files"), false},
                          {QT_TR_NOOP("Floor plan images"), false},
                          {QT_TR_NOOP("System information"), true},
                          {QT_TR_NOOP("Halvora settings"), true}};
    // The boxes are made without a parent and get one when their layout puts them into the group.
    // An Item that none of the steps below adds would stay invisible and without an owner.
    for (int i = 0; i < ItemCount; ++i) {
        m_items[i] = new QCheckBox(tr(table[i].text));
        m_items[i]->setChecked(table[i].on);
    }
    // The loops rely on the enum order: Screenshot to SkinFiles are the plain rows and PatchImages
    // to FloorPlans the element rows. A new Item placed inside a range joins that block, and
    // accept() uses the second range too.
    for (int i = Screenshot; i <= SkinFiles; ++i)
        items->addWidget(m_items[i]);
    items->addWidget(new QLabel(tr("Panorama Elements:")));
    for (int i = PatchImages; i <= FloorPlans; ++i)
        addIndentedCheckBox(items, m_items[i]);
    items->addWidget(m_items[SystemInformation]);
    items->addWidget(m_items[Settings]);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(tr("Create Package"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgSupportPackage::accept);
    // Cancel goes to the inherited reject(), so nothing is gathered; the temporary folder then
    // goes away with m_dir when the dialog is destroyed.
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgSupportPackage::reject);
    layout->addWidget(buttons);
}

DlgSupportPackage::~DlgSupportPackage() = default;

void DlgSupportPackage::addIndentedCheckBox(QVBoxLayout *layout, QCheckBox *box)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(30);
    row->addWidget(box);
    layout->addLayout(row);
}

// Finds the words anywhere in the name and in any case, so "API_TOKEN" and "proxy/Password" match,
// and so does "KeyboardLayout" because it contains "key". The name alone decides; the value is not
// looked at.
bool DlgSupportPackage::isSecretName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("key|token|secret|password|passwd"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Expects a path that is already expanded, since a relative one would be taken from the current
// directory. Empty paths and files that do not exist are passed over silently, so one stale
// reference does not stop the package.
void DlgSupportPackage::copyNodeFile(const QString &path)
{
    if (path.isEmpty() || !m_dir.isValid())
        return;
    const QFileInfo source(path);
    if (!source.exists())
        return;
    // The source folder is dropped here: "a/pano.jpg" and "b/pano.jpg" both map to "pano.jpg" in
    // the working folder.
    const QString target = m_dir.filePath(source.fileName());
    // The first file of a name wins; QFile::copy never overwrites.
    QFile::copy(source.absoluteFilePath(), target);
}

// One walk over the nodes serves both check boxes; the flag picks the still image or the video of
// each node.
void DlgSupportPackage::copyInputFiles(bool videos)
{
    if (!m_project)
        return;
    for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
        if (!node)
            continue;
        if (!videos) {
            copyNodeFile(node->inputFilename(true));
        } else if (node->config() && node->config()->input()) {
            // videoFile() gives the text as stored in the project, so it has to be expanded by the
            // node before it can be used as a path.
            const QString video = node->config()->input()->videoFile();
            if (!video.isEmpty())
                copyNodeFile(node->expandFilename(video, true));
        }
    }
}

// The sound belongs to the project as a whole and is read from the master node's settings. Its
// alternative files go along with it, so the same sound is complete in each format.
void DlgSupportPackage::copyProjectBackgroundSound()
{
    if (!m_project || !m_project->masterNode() || !m_project->masterNode()->config())
        return;
    const FhPanoramaNodeSPtr master = m_project->masterNode();
    HlvConfigPanoramaProjectSettings *settings = master->config()->projectSettings();
    // Only a sound that is there: looking must not add one to the project.
    HlvConfigPanoramaSoundItem *sound = settings ? settings->existingBackgroundSound() : nullptr;
    if (!sound || sound->filename().isEmpty())
        return;
    copyNodeFile(master->expandFilename(sound->filename(), true));
    for (HlvConfigPanoramaAltFile *alt : sound->altFiles())
        if (alt && !alt->filename().isEmpty())
            copyNodeFile(master->expandFilename(alt->filename(), true));
}

void DlgSupportPackage::copySkinFiles()
{
    if (!m_project || !m_project->masterNode() || !m_project->masterNode()->config())
        return;
    HlvConfigPanoramaOutput *output = m_project->masterNode()->config()->output();
    if (!output)
        return;
    for (HlvConfigPanoramaOutputItem *item : output->items()) {
        auto *html5 = dynamic_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        if (!html5)
            continue;
        // resolveSkinFilename rewrites its argument in place, which is why the name is held in a
        // local string. The last argument tells a VR skin from an ordinary one.
        QString skin = html5->skinFile();
        if (!skin.isEmpty()) {
            resolveSkinFilename(m_project.data(), skin, false);
            copyNodeFile(skin);
        }
        QString vrSkin = html5->vrSkinFile();
        if (!vrSkin.isEmpty()) {
            resolveSkinFilename(m_project.data(), vrSkin, true);
            copyNodeFile(vrSkin);
        }
    }
}

void DlgSupportPackage::copyAllElementFiles()
{
    if (!m_project)
        return;
    FhPanoramaNodeList nodes = m_project->nodeList();
    // The master node can carry elements as well, so it joins the local copy of the list. Should a
    // node come up twice, the second round adds nothing, because its file names are already taken.
    if (m_project->masterNode())
        nodes.append(m_project->masterNode());
    for (const FhPanoramaNodeSPtr &node : std::as_const(nodes)) {
        if (!node)
            continue;
        // Each element type looks at its own check box here, so accept() needs just one call
        // however many element boxes are ticked.
        for (FhPanoramaElement *element : node->elements()) {
            if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
                if (m_items[PatchImages]->isChecked() && !patch->filename().isEmpty())
                    copyNodeFile(node->expandFilename(patch->filename(), true));
            } else if (auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
                if (!m_items[HotspotMedia]->isChecked())
                    continue;
                // The URL is a file path just for hotspots that link to a file. The custom image
                // below is copied whatever the hotspot links to.
                if (hotspot->linksToFile() && !hotspot->url().isEmpty())
                    copyNodeFile(node->expandFilename(hotspot->url(), true));
                if (!hotspot->customImage().isEmpty())
                    copyNodeFile(node->expandFilename(hotspot->customImage(), true));
            } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(element)) {
                if (m_items[FloorPlans]->isChecked() && !map->floorplanFilename().isEmpty())
                    copyNodeFile(node->expandFilename(map->floorplanFilename(), true));
            } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
                // Kind 0 is a sound, 1 a video and 2 an image. The enum lists images before
                // videos, so the kind cannot be added to PinnedSounds as an offset: PinnedSounds +
                // 1 is PinnedImages.
                const int kind = media->mediaKind();
                const bool wanted = (kind == 0 && m_items[PinnedSounds]->isChecked()) ||
                                    (kind == 1 && m_items[PinnedVideos]->isChecked()) ||
                                    (kind == 2 && m_items[PinnedImages]->isChecked());
                if (!wanted || media->filename().isEmpty())
                    continue;
                // Preview, mask and alternatives are optional, so the loop checks each name for
                // being empty before it is expanded.
                QStringList files{media->filename(), media->previewFilename(), media->maskFile()};
                files += media->altFileNames();
                for (const QString &file : std::as_const(files))
                    if (!file.isEmpty())
                        copyNodeFile(node->expandFilename(file, true));
            }
        }
    }
}

// Writes plain text into the working folder, replacing an earlier report. If the file cannot be
// opened, the package goes without it.
void DlgSupportPackage::writeSystemInfo()
{
    QFile file(m_dir.filePath(QStringLiteral("systeminfo.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // Stays empty when there is no services instance; the report line then has nothing before the
    // slash. The Qt version after it is the one the program was built with.
    QString revision;
    if (FhApplicationServices *services = FhApplicationServices::instance())
        revision = services->buildRevision();
    out << "Software Version: " << QCoreApplication::applicationVersion() << ' ' << tr("64bit") << '\n';
    out << "Build Revision: " << revision << '/' << QT_VERSION_STR << '\n';
    out << "CPU Architecture: " << QSysInfo::currentCpuArchitecture() << '\n';
    out << "OS Version: " << QSysInfo::prettyProductName() << '\n';
    out << "Kernel Type: " << QSysInfo::kernelType() << '\n';
    out << "Kernel Version: " << QSysInfo::kernelVersion() << '\n';
    out << "Environment Variables:\n";
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList lines;
    // A secret variable keeps its line and loses just its value, as in "API_TOKEN=<redacted>", so
    // support can still see that it is set.
    for (const QString &name : env.keys())
        lines << name + QLatin1Char('=') + (isSecretName(name) ? QLatin1String(redacted) : env.value(name));
    out << lines.join(QLatin1Char('\n'));
}

void DlgSupportPackage::writeSettingsCopy()
{
    // Without arguments QSettings opens the application's own store, which on Windows is the
    // registry; copying key by key turns it into a readable ini file.
    QSettings source;
    QSettings copy(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    for (const QString &key : source.allKeys())
        copy.setValue(key, isSecretName(key) ? QVariant(QLatin1String(redacted)) : source.value(key));
    copy.sync();
}

// Needs a GUI thread, because it pumps events, and a zipFile outside the working folder, because
// the archive is created before the folder is listed. progress may be null; the work is then done
// without reports and cannot be cancelled.
bool DlgSupportPackage::writeZipFile(const QString &zipFile, FhProgressSPtr progress)
{
    m_chunks.clear();
    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // Lists the top level, which is enough for a flat folder. Hidden is asked for so that files
    // with a leading dot are packed too.
    const QFileInfoList files = QDir(m_dir.path()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    if (progress) {
        progress->setProcessEvents(true);
        progress->setLabel(tr("Creating ZIP file"));
        progress->setMaximum(int(files.size()));
        progress->start();
    }
    for (const QFileInfo &info : files) {
        // A click on Cancel is delivered while events are processed, so this has to come before
        // the test of isCanceled().
        QCoreApplication::processEvents();
        if (progress && progress->isCanceled())
            break;
        // Counted before the file is opened, so a file that is skipped below still moves the bar
        // towards its maximum.
        if (progress)
            progress->increment();
        QFile in(info.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(info.fileName(), info.absoluteFilePath())))
            continue;
        // A file of exactly chunkSize bytes still goes in one piece. Larger ones are read in
        // parts, so memory use stays bounded and Cancel is noticed between parts.
        if (in.size() <= chunkSize) {
            entry.write(in.readAll());
            m_chunks[info.fileName()] = 1;
        } else {
            FhProgressSPtr sub = progress ? progress->subProgress() : FhProgressSPtr();
            if (sub) {
                sub->setLabel(info.fileName());
                // For 25000000 bytes the division gives 2 and the maximum becomes 3, matching
                // pieces of 10000000, 10000000 and 5000000 bytes.
                sub->setMaximum(int(in.size() / chunkSize + 1));
                sub->start();
            }
            int pieces = 0;
            while (!in.atEnd()) {
                entry.write(in.read(chunkSize));
                ++pieces;
                if (sub)
                    sub->increment();
                QCoreApplication::processEvents();
                // Leaves just the loop over the pieces; the entry is still closed below, and the
                // loop over the files stops at its own test.
                if (progress && progress->isCanceled())
                    break;
            }
            if (sub)
                sub->stop();
            m_chunks[info.fileName()] = pieces;
        }
        entry.close();
    }
    if (progress)
        progress->stop();
    // Closing writes the directory of the archive, which can fail as well, so the error is read
    // afterwards.
    zip.close();
    return zip.getZipError() == 0;
}

void DlgSupportPackage::accept()
{
    if (m_items[Screenshot]->isChecked()) {
        if (m_parentWindow) {
            m_parentWindow->raise();
            m_parentWindow->activateWindow();
        }
        // The dialog must not be in the picture. Hiding takes effect when events are handled and
        // the desktop has redrawn, hence two rounds of events with a short pause between them.
        hide();
        processEvents(1000);
        QThread::msleep(100);
        processEvents(1000);
        // Window id 0 grabs the whole screen, not just this program. Without a primary screen the
        // screenshot is left out.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            fhSaveImage(screen->grabWindow(0).toImage(), m_dir.filePath(QStringLiteral("screenshot.png")), "png");
        show();
        raise();
    }
    if (m_items[ProjectFile]->isChecked() && m_project && !m_project->fileName().isEmpty())
        copyNodeFile(m_project->fileName());
    if (m_items[InputImages]->isChecked())
        copyInputFiles(false);
    if (m_items[InputVideos]->isChecked())
        copyInputFiles(true);
    if (m_items[BackgroundSounds]->isChecked())
        copyProjectBackgroundSound();
    if (m_items[SkinFiles]->isChecked())
        copySkinFiles();
    // One ticked element box is enough to start the walk; copyAllElementFiles then checks the
    // boxes one by one.
    bool elements = false;
    for (int i = PatchImages; i <= FloorPlans; ++i)
        elements |= m_items[i]->isChecked();
    if (elements)
        copyAllElementFiles();
    if (m_items[SystemInformation]->isChecked())
        writeSystemInfo();
    if (m_items[Settings]->isChecked())
        writeSettingsCopy();

    // Hyphens stand between hour and minute because a colon is not allowed in Windows file names.
    const QString name =
        QStringLiteral("SupportPackage_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm")));
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = m_parentWindow;
    request.caption = tr("Save Support Package File");
    request.startPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + name;
    request.filter = tr("Zip File (*.zip)");
    request.nativeDialog = nativeFileDialogs();
    const QString zipFile = askFileName(request);
    // With an empty name nothing is packed, but the folder is still removed and the dialog still
    // closes.
    if (!zipFile.isEmpty()) {
        FhProgressDialog progress(this);
        progress.show();
        if (writeZipFile(zipFile, progress.progress()))
            showInExplorer(zipFile);
    }
    // Must come after packing, since writeZipFile reads the files from this folder.
    m_dir.remove();
    QDialog::accept();
}
