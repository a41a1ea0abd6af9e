#pragma once
// JsSkinScriptDocument: the text of "skin.js" for one generator: header, the
// skin function with its fixed utility functions and listeners, the element
// code of the scopes, the timer function, the embedded style sheet and the
// keyboard handling. It keeps the code sections as they were before the
// first run, so that every run starts from them again.

#include "jscodesections.h"
#include "skinelement.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class JavaScriptSkin;
class JavaScriptSkinBase;
class JsSkinElement;

class JsSkinScriptDocument
{
public:
    explicit JsSkinScriptDocument(JavaScriptSkin &generator)
        : m_generator(generator)
    {
    }

    // The lines of "skin.js"; empty once the skin no longer exists.
    QStringList generate();
    // Puts the code sections of every scope and emitter and the key handler
    // lines back as they were before the first generate(), so a second one
    // does not repeat the element code.
    void clearGeneratedCode();

private:
    // The body of the skin function: utilities, listeners, element code.
    QStringList body(const SkinSPtr &skin);

    struct StartingCode
    {
        QMap<JavaScriptSkinBase *, JsCodeSections> scopes;
        QMap<JsSkinElement *, JsCodeSections> emitters;
        QList<QMap<int, QStringList>> keyLines;
    };

    JavaScriptSkin &m_generator;
    std::optional<StartingCode> m_startingCode;
};
