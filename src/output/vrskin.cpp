#include "vrskin.h"

#include "skin.h"

#include <QFileInfo>
#include <QRegularExpression>

VrSkin::VrSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview)
    : JavaScriptSkin(skin, imageFolder, isPreview)
{
}

QStringList VrSkin::generate()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong)
        return {};
    QString fileName = QFileInfo(strong->filePath).fileName();
    // A line break in the name would end the comment.
    fileName.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")), QStringLiteral(" "));
    return {QStringLiteral("// Fernhollow Software - VR Skin"), QStringLiteral("// ") + skinScriptVersionString(),
            QStringLiteral("// Filename: ") + fileName, QString(),
            QStringLiteral("function halvoraVrSkin(player,base) {"), QStringLiteral("}"), QString()};
}

void VrSkin::generateFiles()
{
    // No element emitters yet: the VR skin has no files of its own.
}
