#pragma once
// DlgSupportPackage: gathers what support needs to reproduce a problem (a
// screenshot, the project file, chosen media of the project, the settings
// and a system report) into one flat ZIP file. The files are collected in a
// private temporary folder that is removed when the dialog is done; values
// that look like secrets are never packed.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QMap>
#include <QTemporaryDir>

class QCheckBox;
class QVBoxLayout;

class DlgSupportPackage : public QDialog
{
    Q_OBJECT
public:
    DlgSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project);
    ~DlgSupportPackage() override;

    enum Item {
        Screenshot,
        ProjectFile,
        InputImages,
        InputVideos,
        BackgroundSounds,
        SkinFiles,
        PatchImages,
        HotspotMedia,
        PinnedSounds,
        PinnedImages,
        PinnedVideos,
        FloorPlans,
        SystemInformation,
        Settings,
        ItemCount
    };
    QCheckBox *item(Item which) const { return m_items[which]; }
    QString workingFolder() const { return m_dir.path(); }

    // Names of settings and environment variables whose values are packed
    // as "<redacted>": anything named like a key, token, secret or password.
    static bool isSecretName(const QString &name);
    static constexpr char redacted[] = "<redacted>";
    // Largest piece of a file read at once into the archive.
    static constexpr qint64 chunkSize = 10000000;

    void writeSystemInfo();
    void writeSettingsCopy();
    // Packs every file of the working folder into zipFile; false when the
    // archive could not be made. chunks() tells how many pieces each took.
    bool writeZipFile(const QString &zipFile, FhProgressSPtr progress);
    QMap<QString, int> chunks() const { return m_chunks; }

public slots:
    void accept() override;

protected:
    void copyNodeFile(const QString &path);
    void copyInputFiles(bool videos);
    void copyProjectBackgroundSound();
    void copySkinFiles();
    void copyAllElementFiles();
    void addIndentedCheckBox(QVBoxLayout *layout, QCheckBox *box);

private:
    HlvPanoramaProjectSPtr m_project;
    QWidget *m_parentWindow;
    QTemporaryDir m_dir;
    QCheckBox *m_items[ItemCount] = {};
    QMap<QString, int> m_chunks;
};
