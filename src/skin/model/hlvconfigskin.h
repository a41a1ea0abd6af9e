#pragma once
// Typed views of a skin document's root "skin" and of its skin-wide records:
// sounds, variables, external and local files, named colours. The root view
// owns the element view of "elements" and the views it lists; views made by
// the add operations are also QObject children of the view that made them.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinSound : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
    HLV_PROPERTY_INT(loop, setLoop, "loop", 1)
    HLV_PROPERTY_INT(frame, setFrame, "frame", 3000)
    HLV_PROPERTY_DOUBLE(level, setLevel, "level", 1)
public:
    explicit HlvConfigSkinSound(QDomNode node);
};

class HlvConfigSkinLocalFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(fileName, setFileName, "filename", "")
    HLV_PROPERTY_STRING(binFileName, setBinFileName, "binfilename", "")
public:
    explicit HlvConfigSkinLocalFile(QDomNode node);
};

class HlvConfigSkinExternalFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
public:
    explicit HlvConfigSkinExternalFile(QDomNode node);
};

class HlvConfigSkinExternalizedSubColor : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_COLOR(color, setColor, "color", QColor(255, 255, 255))
    HLV_PROPERTY_STRINGLIST(skinElements, setSkinElements, "skinelements")
public:
    explicit HlvConfigSkinExternalizedSubColor(QDomNode node);
};

// Builds its sub-colour views once, in the constructor.
class HlvConfigSkinExternalizedColor : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(title, setTitle, "title", "")
    HLV_PROPERTY_BOOL(withAlpha, setWithAlpha, "withalpha", false)
public:
    explicit HlvConfigSkinExternalizedColor(QDomNode node);
    ~HlvConfigSkinExternalizedColor() override;

    const QList<HlvConfigSkinExternalizedSubColor *> &subColors() const { return m_subColors; }
    HlvConfigSkinExternalizedSubColor *addSubColor();

private:
    QList<HlvConfigSkinExternalizedSubColor *> m_subColors;
};

// Wraps its (last) "logicblock" child once, in the constructor.
class HlvConfigSkinVariable : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(name, setName, "name", "")
    HLV_PROPERTY_STRING(initValue, setInitValue, "initvalue", "")
    HLV_PROPERTY_STRING(description, setDescription, "description", "")
    HLV_PROPERTY_BOOL(expose, setExpose, "expose", false)
public:
    explicit HlvConfigSkinVariable(QDomNode node);
    ~HlvConfigSkinVariable() override;

    // Null when the variable has no logic block.
    HlvConfigSkinElementLogic *logicBlock() const { return m_logicBlock; }
    HlvConfigSkinElementLogic *addLogicBlock();
    // Removes the block's element and forgets its view; nothing without one.
    void removeLogicBlock();

private:
    HlvConfigSkinElementLogic *m_logicBlock = nullptr;
};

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
