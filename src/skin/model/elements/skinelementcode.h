#pragma once
// The code element kind: script and style text of the skin's author, with the
// variables it declares.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinExternalFile;
class SkinLocalFile;

// An element made of custom code; owns its file records.
class SkinElementCode : public SkinElementResizable
{
public:
    explicit SkinElementCode(SkinSPtr skin);
    // The copy owns new file records with copied content.
    SkinElementCode(const SkinElementCode &other);
    ~SkinElementCode() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The JSON text of the custom properties that the code's header comment
    // declares; empty when it declares none.
    QString propertiesJson() const;
    // Also true for code whose id begins with "_pre_".
    bool isNotInHtml5() const override;

    QString code;
    QString codeFile;
    bool codeFromFile = false;
    QVariantMap codeProps;
    QVariantMap codePropsTypes;
    QVariantMap codePropsDefaults;
    QList<SkinExternalFile *> codeExternalFiles;
    QList<SkinLocalFile *> codeLocalFiles;
};
