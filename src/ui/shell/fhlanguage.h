#pragma once
// The interface language: where the translation files are found, the
// translators of the chosen language, and the process-wide translated texts
// that follow it (cube-face names, the language's own name, its code).
// Console mode never installs a language and runs untranslated.

#include <QString>
#include <QStringList>

namespace FhLanguageTexts {
inline constexpr char builtinFolder[] = ":/translations";
inline constexpr char fileFilter[] = "halvora*.qm";
inline constexpr char offlineHelpFile[] = "halvora_offline_help.rcc";
} // namespace FhLanguageTexts

// The code of the installed interface language: "en" until a translation was
// installed (empty before the first set-up).
QString interfaceLanguage();
// Translated names of the cube faces, index 0 front, 1 right, 2 back, 3 left,
// 4 up, 5 down; empty texts until retranslateGlobals ran.
QStringList cubeFaceNames();
// The installed translation's name of its own language ("English" without one).
QString currentLanguageName();

// A folder that exists and holds an entry matching "halvora*.qm".
bool hasTranslationFiles(const QString &folder);
// The setting "general/languagepath" when set; else "translations" beside the
// program, the user's "FernhollowSoftware/translations" or the built-in
// ":/translations", the first that holds translations.
QString findTranslationFiles();
// Fills the texts above from the installed translators.
void retranslateGlobals();

// What one language set-up did.
struct FhLanguageSetup
{
    QString language;  // the setting, or the system locale's name
    QString folder;    // where the translations were looked for
    bool installed = false;
};
// Installs the translators of the configured language (program texts, then
// the shared, Qt and Qt base catalogues), sets the layout direction of the
// language, then rebuilds the skin and project vocabularies and the texts
// above. Translators are added, never removed: a later call takes precedence.
FhLanguageSetup setupInterfaceLanguage();

// Registers the Qt resource file of this name beside the program, else in the
// user's "FernhollowSoftware/resources" folder; false when neither exists.
bool registerResourceFile(const QString &name);
