#pragma once
// Typed view of a skin document's root "skin", which lists its skin-wide
// records (sounds, variables, external and local files, named colours). The root view
// owns the element view of "elements" and the views it lists; views made by
// the add operations are also QObject children of the view that made them.
// The stored form of Skin, which owns the values in memory.

#include "hlvconfigskinelement.h"
#include "hlvconfigskinexternalfile.h"
#include "hlvconfigskinexternalizedcolor.h"
#include "hlvconfigskinlocalfile.h"
#include "hlvconfigskinsound.h"
#include "hlvconfigskinvariable.h"

#include <QList>

class HlvConfigSkinElement;
class HlvConfigSkinExternalizedColor;
class HlvConfigSkinSound;
class HlvConfigSkinVariable;

class HlvConfigSkin : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(width, setWidth, "width", 640)
    HLV_PROPERTY_INT(height, setHeight, "height", 480)
    HLV_PROPERTY_INT(marginLeft, setMarginLeft, "marginleft", 0)
    HLV_PROPERTY_INT(marginRight, setMarginRight, "marginright", 0)
    HLV_PROPERTY_INT(marginTop, setMarginTop, "margintop", 0)
    HLV_PROPERTY_INT(marginBottom, setMarginBottom, "marginbottom", 0)
    HLV_PROPERTY_INT(grid, setGrid, "grid", 1)
    HLV_PROPERTY_STRING(language, setLanguage, "language", "")
    // Default: the style sheet of a new skin.
    HLV_PROPERTY_CUSTOM_STRING(embeddedStylesheet, setEmbeddedStylesheet)
    HLV_PROPERTY_STRING(skinNotes, setSkinNotes, "skinnotes", "")
    HLV_PROPERTY_INT(version, setVersion, "version", 0)
public:
    // Appends an empty "elements" child when the root has none.
    explicit HlvConfigSkin(QDomNode node);
    ~HlvConfigSkin() override;

    HlvConfigSkinElement *elements() const { return m_elements; }
    const QList<HlvConfigSkinSound *> &sounds() const { return m_sounds; }
    const QList<HlvConfigSkinVariable *> &variables() const { return m_variables; }
    const QList<HlvConfigSkinExternalFile *> &externalFiles() const { return m_externalFiles; }
    const QList<HlvConfigSkinLocalFile *> &localFiles() const { return m_localFiles; }
    const QList<HlvConfigSkinExternalizedColor *> &externalizedColors() const { return m_externalizedColors; }

    HlvConfigSkinSound *addSound();
    HlvConfigSkinVariable *addVariable();
    HlvConfigSkinExternalFile *addExternalFile();
    HlvConfigSkinLocalFile *addLocalFile();
    HlvConfigSkinExternalizedColor *addExternalizedColor();

    // Remove the listed records' elements from the root, first to last;
    // records the list does not hold stay in the document.
    void removeAllSounds();
    void removeAllVariables();
    void removeAllExternalFiles();
    void removeAllLocalFiles();
    void removeAllExternalizedColors();

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigSkinElement *m_elements = nullptr;
    QList<HlvConfigSkinSound *> m_sounds;
    QList<HlvConfigSkinVariable *> m_variables;
    QList<HlvConfigSkinExternalFile *> m_externalFiles;
    QList<HlvConfigSkinLocalFile *> m_localFiles;
    QList<HlvConfigSkinExternalizedColor *> m_externalizedColors;
};
