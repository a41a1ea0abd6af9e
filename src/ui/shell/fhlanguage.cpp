#include "fhlanguage.h"

#include "fhenumtables.h"
#include "fhimagehelpers.h"
#include "fhresources.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QResource>
#include <QTranslator>

namespace {

struct LanguageGlobals
{
    QString code;
    QString ownName;
    QStringList faces = QStringList(6, QString());
};

LanguageGlobals &globals()
{
    static LanguageGlobals g;
    return g;
}

// Loads prefix + language from the folder with Qt's search (".qm", the bare
// name, then shorter and shorter at each "_"); the translator is installed
// when found and discarded otherwise.
bool installCatalogue(const QString &prefix, const QString &language, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(prefix + language, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString interfaceLanguage()
{
    return globals().code;
}

QStringList cubeFaceNames()
{
    return globals().faces;
}

QString currentLanguageName()
{
    return globals().ownName;
}

bool hasTranslationFiles(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    return !dir.entryList({QString::fromLatin1(FhLanguageTexts::fileFilter)}, QDir::NoFilter, QDir::Unsorted).isEmpty();
}

QString findTranslationFiles()
{
    initHalvoraResources();
    QString found = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    if (!hasTranslationFiles(found)) {
        const QString alternative = appDataFolder().path() + QStringLiteral("/FernhollowSoftware/translations");
        qDebug().noquote() << "Alternative language dir '" + alternative + "'";
        found = hasTranslationFiles(alternative) ? alternative : QString::fromLatin1(FhLanguageTexts::builtinFolder);
    }
    return FhSettings::valueOr(FhSettingKeys::general::languagepath, found);
}

void retranslateGlobals()
{
    LanguageGlobals &g = globals();
    for (int face = 0; face < 6; ++face)
        g.faces[face] = cubeFaceDisplayName(face);
    g.ownName = QCoreApplication::translate("CurrentLanguage", "English", "Name of the language in it's language");
}

FhLanguageSetup setupInterfaceLanguage()
{
    FhLanguageSetup setup;
    globals().code = QStringLiteral("en");
    setup.language = FhSettings::value(FhSettingKeys::general::language);
    if (setup.language.isEmpty())
        setup.language = QLocale::system().name();
    setup.folder = findTranslationFiles();
    qDebug().noquote() << "Language " + setup.language;
    qDebug().noquote() << "Language path '" + setup.folder + "'.";

    setup.installed = installCatalogue(QStringLiteral("halvora_"), setup.language, setup.folder)
                      || installCatalogue(QStringLiteral("halvora-app-"), setup.language, setup.folder);
    if (setup.installed) {
        globals().code = setup.language;
        installCatalogue(QStringLiteral("common_"), setup.language, setup.folder);
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const QString &prefix : {QStringLiteral("qt_"), QStringLiteral("qtbase_")}) {
            if (!installCatalogue(prefix, setup.language, setup.folder))
                installCatalogue(prefix, setup.language, qtFolder);
        }
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setLayoutDirection(QLocale(setup.language).textDirection());
    } else if (setup.language != QLatin1String("en")) {
        qDebug().noquote() << "Language not found in '" + setup.folder + "'!";
    }

    skinVocabularyTables();
    initEnumTables();
    retranslateGlobals();
    return setup;
}

bool registerResourceFile(const QString &name)
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return QResource::registerResource(beside);
    const QString user = appDataFolder().path() + QStringLiteral("/FernhollowSoftware/resources/") + name;
    if (QFileInfo::exists(user))
        return QResource::registerResource(user);
    return false;
}
