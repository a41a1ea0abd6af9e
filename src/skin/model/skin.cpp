#include "skin.h"

#include "skinrecords.h"

Skin::Skin(QSharedPointer<QObject> owner)
    : owner(owner)
{
}

Skin::~Skin()
{
    root.reset();
    deleteRecords();
}

void Skin::reset()
{
    const SkinSPtr me = selfRef.toStrongRef();
    if (!me)
        return;
    grid = 1;
    width = 640;
    height = 480;
    const SkinElementSPtr newRoot(new SkinElement(me));
    newRoot->setSelfPointer(newRoot);
    root = newRoot;
    deleteRecords();
    embeddedStylesheet = defaultStylesheet();
}

void Skin::deleteRecords()
{
    qDeleteAll(sounds);
    sounds.clear();
    qDeleteAll(variables);
    variables.clear();
    qDeleteAll(externalFiles);
    externalFiles.clear();
    qDeleteAll(localFiles);
    localFiles.clear();
    qDeleteAll(externalizedColors);
    externalizedColors.clear();
}

QString Skin::defaultStylesheet()
{
    return QStringLiteral(".fhskin {\n"
                          "  font-family: Verdana, Arial, Helvetica, sans-serif;\n"
                          "  font-size: 14px;\n"
                          "  line-height: normal;\n"
                          "}\n"
                          ".fhmarkdown p,.fhmarkdown h1,.fhmarkdown  h2,.fhmarkdown h3,.fhmarkdown h4 {\n"
                          "  margin-top: 0px\n"
                          "}\n"
                          ".fhmarkdown {\n"
                          "  white-space:normal\n"
                          "}");
}
