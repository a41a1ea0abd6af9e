#pragma once
// One fuzz input through the HTML template reader: the bytes are a ".fht"
// file read by the loader, then both scripts run as a generation runs them
// (form script, then output script over a small output and master node).
// A template without blocks must come back as its page unchanged, one line
// feed after every non-empty line; anything else the scripts do may fail
// with a script error, but must not crash or hang. Shared by the libFuzzer
// target and the corpus replay test.

#include "../templatetestsupport.h"
#include "fhasker.h"
#include "fhexception.h"
#include "htmltemplate.h"
#include "htmltemplatedocument.h"
#include "htmltemplateform.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzHtmlTemplate {

// Script time of one run; far below the fuzzer's own timeout.
inline constexpr int timeoutMs = 2000;

struct State
{
    QTemporaryDir home;
    QString templatePath;
    QSharedPointer<FhProject> project;
    std::unique_ptr<TemplateTest::OutputView> output;
    std::unique_ptr<TemplateTest::ConfigView> config;
};

inline State &state()
{
    static State s;
    return s;
}

inline void setUp()
{
    State &s = state();
    TemplateTest::isolateUserFolders(s.home.path());
    // Alert boxes and warnings are answered at once and not kept.
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    s.templatePath = s.home.filePath(QStringLiteral("html5/fuzz.fht"));
    s.project = TemplateTest::makeProject(s.home.filePath(QStringLiteral("project")));
    s.output = std::make_unique<TemplateTest::OutputView>(TemplateTest::outputXml(
        QStringLiteral("<filename>%1/out/pano.xml</filename><skinfile>skin.fhsk</skinfile>"
                       "<skinoutfilename>skin.js</skinoutfilename>")
            .arg(s.home.path())));
    s.config = std::make_unique<TemplateTest::ConfigView>(
        QStringLiteral("<panorama><id>master</id><userdata><title>Fuzz &amp; tour</title></userdata></panorama>"));
}

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_htmltemplate: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

// The text as the loader decodes it: up to the first zero byte, without
// carriage returns, as UTF-8.
inline QString loadedText(const QByteArray &bytes)
{
    QByteArray text = bytes;
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    text.replace('\r', QByteArray());
    return QString::fromUtf8(text);
}

// The page a template text without blocks must write: every non-empty line
// followed by one line feed.
inline QString literalPage(const QString &text)
{
    QString page;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            page += line + QLatin1Char('\n');
    }
    return page;
}

inline void run(const QByteArray &bytes)
{
    State &s = state();
    if (!TemplateTest::writeFile(s.templatePath, bytes))
        fail("cannot write the template", s.templatePath);
    HtmlTemplate record;
    if (loadHtmlTemplate(record, s.templatePath) != 0)
        fail("the loader cannot read the template", s.templatePath);

    try {
        std::unique_ptr<HtmlTemplateForm> form(
            runTemplateFormScript(record, s.project, s.config->get(), s.output->get(), timeoutMs));
        form->rows();
        form->values();
    } catch (const FhException &) {
    }

    QString page;
    bool failed = false;
    try {
        std::unique_ptr<HtmlTemplateDocument> document(
            runTemplateOutputScript(record, {}, s.project, s.config->get(), s.output->get(),
                                    s.home.filePath(QStringLiteral("out/index.html")), timeoutMs));
        page = document->pageText();
    } catch (const FhException &e) {
        failed = true;
        page = e.message();
    }

    const QString text = loadedText(bytes);
    if (!text.contains(QLatin1String("<?fh"))) {
        const QString expected = literalPage(text);
        if (failed)
            fail("a template of plain text failed", page);
        if (page != expected)
            fail("a template of plain text wrote another page", page + QStringLiteral("\n--- expected ---\n") + expected);
    }
}

} // namespace FuzzHtmlTemplate
