#pragma once
// The small records of a skin: element actions, modifiers and logic blocks
// (with their expressions and conditions), skin variables, sounds, element
// images, attached files and named colours.
//
// Ownership: an element owns its actions, modifiers and logic blocks; a block
// owns its expressions and an expression its conditions (shared pointers).
// Their links back to the element, and a sound's link to its skin, are weak,
// so records never keep a tree alive. `block`, `filterList` and `variable`
// are plain back pointers to their owners. Variables, sounds, files and
// colours are owned by the skin (or a code element) through plain pointers.

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElementLogicExpression;
class SkinElementLogicCondition;
class SkinVariable;
class FhSkinImage;
class SkinZipArchive;
class HlvConfigSkinElementAction;
class HlvConfigSkinElementModifier;
class HlvConfigSkinElementLogic;
class HlvConfigSkinElementLogicCondition;
class HlvConfigSkinVariable;
class HlvConfigSkinSound;
class HlvConfigSkinExternalFile;
class HlvConfigSkinLocalFile;
class HlvConfigSkinExternalizedColor;

using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;
using SkinElementLogicConditionSPtr = QSharedPointer<SkinElementLogicCondition>;
using FhSkinImageSPtr = QSharedPointer<FhSkinImage>;

class SkinElementAction
{
public:
    explicit SkinElementAction(SkinElementSPtr element);
    // Every member is taken over, but the filter gets expressions of its own
    // (with copied conditions): an edited copy must not change its source
    // behind the undo history.
    SkinElementAction(const SkinElementAction &other);
    SkinElementAction &operator=(const SkinElementAction &other);

    // The action keys and its filter; the element reader completes what
    // older files leave out.
    void save(HlvConfigSkinElementAction *node) const;
    void load(HlvConfigSkinElementAction *node);

    int actionType = 0;   // SkinActionType; 0 is never stored
    int actionSource = 0; // SkinActionSource
    QString actionValue;
    QString actionValue2;
    QString actionTarget;
    int actionTransitionTime = -1;           // ms; -1: not set
    int actionTransitionTimingFunction = 3;  // SkinTimingFunction "easeout"
    int actionTransitionDelay = 0;           // ms
    QList<SkinElementLogicExpressionSPtr> filterExpressions;
    QString actionVariableName;
    QWeakPointer<SkinElement> element;
};

// A continuous link from a viewer quantity to an element property.
class SkinElementModifier
{
public:
    explicit SkinElementModifier(SkinElementSPtr element);

    void save(HlvConfigSkinElementModifier *node) const;
    void load(HlvConfigSkinElementModifier *node);

    int modifierType = 0;   // SkinModifierType; 0 is never stored
    int modifierSource = 0; // SkinModifierSource
    float offset = 0;
    float factor = 1.0f;
    QWeakPointer<SkinElement> element;
};

// Sets one property of its element (or the value of its variable) to the new
// value of the first expression whose conditions hold.
class SkinElementLogicBlock
{
public:
    SkinElementLogicBlock(SkinElementSPtr element, int logicProperty);
    explicit SkinElementLogicBlock(SkinVariable *variable);
    // Deep: new expressions and conditions with copied values.
    SkinElementLogicBlock(const SkinElementLogicBlock &other);
    SkinElementLogicBlock &operator=(const SkinElementLogicBlock &) = delete;
    ~SkinElementLogicBlock();

    void appendExpression(SkinElementLogicExpressionSPtr expression);

    void save(HlvConfigSkinElementLogic *node) const;
    // Appends the node's expressions to those the block holds.
    void load(HlvConfigSkinElementLogic *node);

    // The player events (`SkinPlayerEvent` ids) after which the block must
    // be evaluated again. `variableEventIds` maps the generator's variable
    // event ids (100 and more) to variable names; may be null.
    QSet<int> triggers(const QMap<int, QString> *variableEventIds) const;
    // Whether the property can be changed additively.
    bool supportsAdditiveMode() const;

    // Placeholder names and owner links take no part.
    bool operator==(const SkinElementLogicBlock &other) const;
    bool operator!=(const SkinElementLogicBlock &other) const { return !(*this == other); }

    int logicProperty = 0; // SkinLogicProperty
    bool transitionEnabled = false;
    int transitionTime = 1000;         // ms
    int transitionTimingFunction = 0;  // SkinTimingFunction "ease"
    int transitionDelay = 0;           // ms
    bool additiveMode = false;
    QList<SkinElementLogicExpressionSPtr> expressions;
    QWeakPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
};

class SkinElementLogicExpression
{
public:
    // An expression of a logic block; its new value starts as the current
    // value of the property on the block's element.
    SkinElementLogicExpression(SkinElementLogicBlock *block, int logicProperty);
    // A condition set of an action's filter.
    SkinElementLogicExpression(QList<SkinElementLogicExpressionSPtr> *filterList, SkinElementSPtr element);
    // New condition records with copied values; owners stay the same.
    SkinElementLogicExpression(const SkinElementLogicExpression &other);
    SkinElementLogicExpression &operator=(const SkinElementLogicExpression &) = delete;
    ~SkinElementLogicExpression();

    void appendCondition(SkinElementLogicConditionSPtr condition);

    // Same new value and pairwise equal conditions (placeholder names aside).
    bool operator==(const SkinElementLogicExpression &other) const;

    // The text a new expression starts with for `logicProperty` on `element`.
    static QString initialValue(const SkinElement *element, const SkinVariable *variable,
                                int logicProperty, bool additive);

    QString newValue;
    QList<SkinElementLogicConditionSPtr> conditions;
    SkinElementLogicBlock *block = nullptr;
    QList<SkinElementLogicExpressionSPtr> *filterList = nullptr;
    QWeakPointer<SkinElement> element;
};

class SkinElementLogicCondition
{
public:
    // The expression is not kept.
    explicit SkinElementLogicCondition(SkinElementLogicExpressionSPtr expression);

    void save(HlvConfigSkinElementLogicCondition *node) const;
    void load(HlvConfigSkinElementLogicCondition *node);
    void setCompareValue(const QString &value) { compareValue = value; }

    // The fields that decide equality (all but the placeholder name).
    bool sameTest(const SkinElementLogicCondition &other) const;

    int logicTrigger = 0;    // SkinLogicTrigger
    int logicComparison = 0; // SkinLogicComparison
    QString compareValue = QStringLiteral("0");
    int logicOperator = 0;   // SkinLogicOperator "and"
    QString variableName;
    QString placeholderName;
};

// A skin variable, owned by the skin. A property variable owns a logic block
// whose `variable` points back here.
class SkinVariable
{
public:
    SkinVariable() = default;
    SkinVariable(const SkinVariable &) = delete;
    SkinVariable &operator=(const SkinVariable &) = delete;
    ~SkinVariable();

    void save(HlvConfigSkinVariable *node) const;
    void load(HlvConfigSkinVariable *node);

    QString name;
    int variableType = 1; // SkinVariableType "number"
    QString initValue = QStringLiteral("0");
    QString description;
    int propertyType = 3; // SkinVariablePropertyType "none"
    bool expose = false;
    SkinElementLogicBlockSPtr logicBlock;
};

// A sound of the skin, owned by the skin; its skin link is weak.
class SkinSound
{
public:
    explicit SkinSound(SkinSPtr skin);
    SkinSound(const SkinSound &other) = default;
    SkinSound &operator=(const SkinSound &other) = default;
    virtual ~SkinSound();

    // Writes the keys; with an archive the bytes go in as "snd_<index>.mp3".
    void save(HlvConfigSkinSound *node, SkinZipArchive *archive, int index) const;

    QString id;
    float level = 1.0f;
    int frame = 0;
    int loop = -1;
    QWeakPointer<Skin> skin;
    QByteArray data; // the sound file's bytes
};

// One picture of an image, button or node image element.
class FhSkinImage
{
public:
    FhSkinImage() = default;
    FhSkinImage(const FhSkinImage &other) = default;
    FhSkinImage &operator=(const FhSkinImage &other) = default;

    // Copies decoded image, source file name, format and bytes of `other`.
    void assign(const FhSkinImage &other);
    // The stored bytes, or a PNG encoding of the decoded image.
    QByteArray encodedData() const;
    // False (record unchanged) when the file cannot be read.
    bool loadFile(const QString &fileName);
    // Decodes `bytes`; the format follows the suffix of `name`, or is
    // sniffed from the bytes when `name` is empty. Formats that are not kept
    // as they are drop the bytes, so the image is written as PNG.
    void loadFromData(const QByteArray &bytes, const QString &name);
    // A new picture, to be written as PNG.
    void setImage(const QImage &newImage);
    QString mimeType() const;

    QByteArray data;                      // encoded file bytes as loaded
    QString format = QStringLiteral("png");
    QImage image;                         // decoded picture
    QString sourceFile;
};

class SkinExternalFile
{
public:
    void save(HlvConfigSkinExternalFile *node) const;
    void load(HlvConfigSkinExternalFile *node);

    int fileType = 0; // SkinExternalFileType: 0 script, 1 stylesheet
    QString url;
};

class SkinLocalFile
{
public:
    // With an archive the bytes become an entry "__cb_<count>.<suffix>";
    // without one they are stored as base64 text.
    void save(HlvConfigSkinLocalFile *node, SkinZipArchive *archive) const;
    void load(HlvConfigSkinLocalFile *node, SkinZipArchive *archive);
    // Writes the bytes into `folder` under `fileName` (subfolders created).
    // A name that would leave the folder is refused: returns the path
    // written, or an empty text (with `error` set) when nothing was written.
    QString saveToFolder(const QString &folder, QString *error = nullptr) const;

    QString fileName;
    QByteArray data;
};

class SkinExternalizedSubColor
{
public:
    QColor color;
    int colorCategory = 0; // SkinColorCategory; 0 the master colour
    QStringList skinElements;
};

// A named colour shared by several elements; owns its sub-colours.
class SkinExternalizedColor
{
public:
    SkinExternalizedColor() = default;
    SkinExternalizedColor(const SkinExternalizedColor &other);
    SkinExternalizedColor &operator=(const SkinExternalizedColor &) = delete;
    ~SkinExternalizedColor();

    void save(HlvConfigSkinExternalizedColor *node) const;
    void load(HlvConfigSkinExternalizedColor *node);

    QString title;
    bool withAlpha = false;
    QList<SkinExternalizedSubColor *> subColors;
};
