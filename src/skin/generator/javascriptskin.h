#pragma once
// The skin script generator: turns one skin into the lines of "skin.js" and
// the image files the script refers to. Use it once: construct, set the
// output members, generateFiles(), generate(), generateNodeImages(),
// outputFiles(), then destroy; generate() called again gives the same lines,
// and the last two again (with `files` emptied) write the node images of
// nodes rendersNodeImagesOf left out before.
// It changes the skin it works on: element code
// names, marker-template flags, the root's code name and the rows of exposed
// table cloners.
//
// Owns the main scope, every template scope and every emitter (scopes are
// deleted first). The caller keeps the skin alive for the whole generation.
// The script text (JsSkinScriptDocument), the variables (JsSkinVariables)
// and the registered files (JsSkinFiles) are parts of their own; the public
// methods here forward to them.

#include "jscodesections.h"
#include "jsskinfiles.h"
#include "jsskinscriptdocument.h"
#include "jsskinvariables.h"
#include "skinelement.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

#include <functional>

class FhPanoramaNode;
class FhProgress;
class JavaScriptSkinBase;
class JsSkinElement;
class SkinVariable;
using FhProgressSPtr = QSharedPointer<FhProgress>;

class JavaScriptSkin
{
public:
    // `imageFolder` is relative to the output folder; native separators
    // become '/', one trailing '/' is dropped.
    JavaScriptSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview);
    JavaScriptSkin(const JavaScriptSkin &) = delete;
    JavaScriptSkin &operator=(const JavaScriptSkin &) = delete;
    virtual ~JavaScriptSkin();

    // The lines of "skin.js"; empty once the skin no longer exists.
    virtual QStringList generate() { return m_document.generate(); }
    // Builds the scopes and one emitter per element.
    virtual void generateFiles();
    // Lets every emitter render its node images; always true.
    virtual bool generateNodeImages(FhProgressSPtr progress);
    // The smallest level of the node's picture pyramid that the node images
    // generateNodeImages renders of it read (0: the full picture); -1 when
    // it renders none of it.
    int nodeImageSourceLevel(FhPanoramaNode &node) const;
    // Writes the registered files below `outputFolder`, leaving identical
    // files untouched; every path goes to `written`, written or not. A name
    // that would lead outside the folder is skipped and a file that cannot
    // be written is reported, both in `warnings`; false after any of them.
    virtual bool outputFiles(QStringList *written) { return m_files.outputFiles(written); }
    // The hotspot factory of the script.
    virtual QStringList addSkinHotspot();

    // Stores an output file by relative name; a later call replaces it.
    void addFile(const QString &name, const QByteArray &data) { m_files.addFile(name, data); }
    // Registers the PNG rendering of an SVG image (".svg"/".svgz" named
    // ".png") and, unless svgToPng, the SVG bytes under `name`, gzipped
    // when svgCompress is on.
    void addSvgImage(const QString &name, const QByteArray &data, const QSize &size) { m_files.addSvgImage(name, data, size); }
    // Every template scope, breadth first; the main scope is not listed.
    QList<JavaScriptSkinBase *> allScopes() const;
    // The template scope whose root is `element`; null when none.
    JavaScriptSkinBase *scopeForElement(const SkinElementSPtr &element) const;
    // Puts the code sections of every scope and emitter and the key handler
    // lines back as they were before the first generate(), so a second one
    // does not repeat the element code.
    void clearGeneratedCode() { m_document.clearGeneratedCode(); }
    // Appends the configured rows of exposed table cloners.
    void applyTableConfiguration();
    // Fills declarationLines with one player.addVariable line per skin
    // variable (values from the skin configuration where it has one).
    void variableDeclarations() { m_variables.variableDeclarations(); }
    // Gives every variable that a logic condition reads an event id of 100
    // or more, in the order they are met: elements breadth first, then the
    // variables' own blocks. Ids given before are kept.
    void collectVariableTriggers() { m_variables.collectVariableTriggers(); }
    // Enters the variable's name under the next free id; nothing for null
    // or a name already entered.
    void registerVariableTrigger(const SkinVariable *variable) { m_variables.registerVariableTrigger(variable); }
    void registerVariableTrigger(const QString &variableName) { m_variables.registerVariableTrigger(variableName); }
    // Notes a logic block value that cannot be read once in `warnings`;
    // `writtenAs` is what the script gets instead.
    void reportLogicValue(const QString &elementId, const QString &value, const QString &writtenAs)
    {
        m_variables.reportLogicValue(elementId, value, writtenAs);
    }
    // Links node images inside templates that would render the same pictures.
    void shareNodeImages();

    // The media folder of a skin document with the writer's name prefix:
    // "media" for none, "media_" + prefix otherwise.
    static QString mediaFolderForPrefix(const QString &prefix);
    // The text reported for a file that could not be written.
    static QString fileWriteError(const QString &path, const QString &reason) { return JsSkinFiles::fileWriteError(path, reason); }
    // The texts reported for a variable name that is no script name and for
    // an initial value that is neither number nor truth value.
    static QString variableNameWarning(const QString &name) { return JsSkinVariables::variableNameWarning(name); }
    static QString variableValueWarning(const QString &name, const QString &value)
    {
        return JsSkinVariables::variableValueWarning(name, value);
    }
    // The text reported for a logic value that cannot be read.
    static QString logicValueWarning(const QString &elementId, const QString &value, const QString &writtenAs)
    {
        return JsSkinVariables::logicValueWarning(elementId, value, writtenAs);
    }

    // Problems met while generating and writing, for the caller to show.
    QStringList warnings;
    QStringList declarationLines;
    QString outputFolder;
    int maxInlineSize = 10000;
    bool usesYouTube = false;
    JavaScriptSkinBase *mainScope = nullptr;
    QMap<SkinElementSPtr, JsSkinElement *> emitters;
    QWeakPointer<Skin> skin;
    QWeakPointer<QObject> project;
    QVariantMap skinConfiguration;
    QVariantMap skinTablesConfiguration;
    QString translations;
    QString imageFolder;
    // Where the element code finds copied videos, posters and documents,
    // relative to the page; the output writer copies them to the same place.
    QString mediaFolder = mediaFolderForPrefix(QString());
    bool isPreview = false;
    QMap<QString, QByteArray> files;
    // The nodes whose pictures generateNodeImages renders; every node's when
    // unset. An output whose tiles read a node's picture renders that node's
    // pictures after its tiles, from what they kept of it.
    std::function<bool(const FhPanoramaNode &)> rendersNodeImagesOf;
    bool rendersNodeImagesOfNode(const FhPanoramaNode &node) const
    {
        return !rendersNodeImagesOf || rendersNodeImagesOf(node);
    }
    QMap<int, QString> variableTriggers;
    bool svgToPng = false;
    bool svgCompress = false;
    QMap<int, QStringList> keyClickLines;
    QMap<int, QStringList> keyDownLines;
    QMap<int, QStringList> keyUpLines;
    QMap<int, QStringList> keyPressedLines;

private:
    // The text of "skin.js" and the code put back before each run.
    JsSkinScriptDocument m_document{*this};
    // The variables' declarations, event ids and reports.
    JsSkinVariables m_variables{*this};
    // The registered files and their writing.
    JsSkinFiles m_files{*this};
    QList<JavaScriptSkinBase *> ownedScopes;
};

// The second header line of the script: application name, version and
// build revision ("Halvora 7.0.7/20014"); the same in console mode.
QString skinScriptVersionString();
