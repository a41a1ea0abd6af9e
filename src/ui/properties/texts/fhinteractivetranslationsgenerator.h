#pragma once
// FhInteractiveTranslationsGenerator: the template writer as a window runs
// it. After a template is written it shows the report dialog, whose links
// reveal the file, open the catalogue editor's site or the documentation.
// Where nobody can answer a dialog (no asker handler installed: console
// runs, tests) it reports through the asker like the plain writer.

#include "fhtranslationsgenerator.h"

class QDialog;

class FhInteractiveTranslationsGenerator : public FhTranslationsGenerator
{
    Q_OBJECT
public:
    FhInteractiveTranslationsGenerator();
    ~FhInteractiveTranslationsGenerator() override;

    // The three sentences of the report, rich text with links.
    static QStringList reportTexts(const QString &path);

public slots:
    // A link of the report: "http..." opens in the browser, a text without
    // "|" is a file to reveal, "topic|anchor" opens the documentation.
    void openTranslationsLinks(QString fn);

protected:
    void showTemplateCreated(const QString &path) override;
};
