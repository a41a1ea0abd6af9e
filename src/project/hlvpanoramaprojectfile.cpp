/*
 * Turns stored skin names into file paths and empties DOM elements. A name passes through slash
 * conversion, placeholder expansion, folder prefix and suffix in turn, each step working on the
 * result of the one before.
 */
#include "hlvpanoramaprojectfile.h"

#include "fhpanoramanode.h"
#include "fhsettingkeys.h"
#include "fhsystem.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

QDir projectSkinDir(bool vrSkin)
{
    using namespace HlvProjectFile;
    return settingOrVendorDataFolder(vrSkin ? FhSettingKeys::general::skin_vrdir.name : FhSettingKeys::general::skin_dir.name,
                                     QLatin1StringView(vrSkin ? vrSkinsFolder : skinsFolder));
}

void resolveSkinFilename(HlvPanoramaProject *project, QString &skinFileName, bool vrSkin,
                         const FhPanoramaNodeSPtr &node)
{
    skinFileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const FhPanoramaNodeSPtr expander = node ? node : project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (expander)
        skinFileName = expander->expandPlaceholders(skinFileName);
    else if (project)
        skinFileName = project->expandPlaceholders(skinFileName);
    // Tested after the expansion, so a name whose placeholders expand to nothing stays empty
    // instead of becoming the skin folder's path.
    if (skinFileName.isEmpty())
        return;
    if (QFileInfo(skinFileName).isRelative())
        skinFileName = projectSkinDir(vrSkin).absolutePath() + QLatin1Char('/') + skinFileName;
    // With the skin folder /s, "a\b" ends as "/s/a/b.fhsk", while "a.b" already has a suffix and
    // gets none.
    if (QFileInfo(skinFileName).suffix().isEmpty())
        skinFileName += QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
}

void clearElementChildren(QDomNodeList list)
{
    for (int i = 0; i < list.size(); ++i) {
        QDomNode element = list.at(i);
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
    }
}
