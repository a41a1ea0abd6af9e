#pragma once
// Property checks under Qt Test. RapidCheck generates the cases, a fixed
// number per run, from a seed it draws (RC_PARAMS="seed=N" replays a run,
// "max_success=N" asks for more cases); a failure is shrunk to its smallest
// case, which is printed with the seed that reproduces it. Texts are drawn
// over all of Unicode with the characters documents break on weighted in.

#include <QByteArray>
#include <QString>
#include <QtTest>

#include <rapidcheck.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace PropertyCheck {

// Runs testable for cases cases (unless RC_PARAMS says how many) and says
// whether the law held; on failure the counterexample and the seed are on
// standard error.
template<class Testable>
bool check(const char *name, int cases, Testable &&testable)
{
    using namespace rc::detail;
    TestParams params = configuration().testParams;
    if (!qEnvironmentVariable("RC_PARAMS").contains(QLatin1String("max_success")))
        params.maxSuccess = cases;
    TestMetadata metadata;
    metadata.id = name;
    metadata.description = name;
    std::cerr << "- " << name << " (" << params.maxSuccess << " cases, seed " << params.seed << ")" << std::endl;
    const TestResult result = checkProperty(toProperty(std::forward<Testable>(testable)), metadata, params);
    printResultMessage(result, std::cerr);
    std::cerr << std::endl;
    const bool held = result.template is<SuccessResult>();
    if (!held)
        std::cerr << "Reproduce with RC_PARAMS=\"seed=" << params.seed << "\"" << std::endl;
    return held;
}

// One UTF-16 code unit a document must survive or refuse: C0 and C1
// controls, lone surrogates, the non-characters, bidi marks, markup.
inline rc::Gen<char16_t> awkwardUnit()
{
    return rc::gen::elementOf(std::vector<char16_t>{0x0, 0x7, 0x8, 0x9, 0xA, 0xB, 0xC, 0xD, 0x1B, 0x1F, 0x7F, 0x80, 0x85, 0x9F,
                                      0xA0, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFE, 0xFFFF, 0xFEFF, 0x200E, 0x200F,
                                      0x202A, 0x202E, 0x2066, 0x2069, 0x2028, 0x2029, 0x1680, 0x2000, 0x3000, u'<', u'>', u'&', u'"',
                                      u'\'', u']', u'-', u'?', u'$', u'\\', u'/', u' '});
}

// A text over all of Unicode: runs of plain letters, awkward units, any
// code unit, and whole code points past the basic plane (as pairs), with
// "]]>" and "--" among the pieces.
inline rc::Gen<QString> anyText()
{
    using namespace rc;
    const Gen<std::u16string> piece = gen::weightedOneOf<std::u16string>({
        {4, gen::container<std::u16string>(gen::inRange<char16_t>(u'a', u'z' + 1))},
        {3, gen::container<std::u16string>(awkwardUnit())},
        {2, gen::container<std::u16string>(gen::arbitrary<char16_t>())},
        {1, gen::map(gen::inRange<char32_t>(0x10000, 0x110000),
                     [](char32_t c) {
                         return std::u16string{char16_t(0xD800 + ((c - 0x10000) >> 10)),
                                               char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
                     })},
        {1, gen::elementOf(std::vector<std::u16string>{u"]]>", u"--", u"<![CDATA[", u"&amp;", u"$n", u"\r\n", u" "})},
    });
    return gen::map(gen::container<std::vector<std::u16string>>(piece), [](const std::vector<std::u16string> &pieces) {
        QString text;
        for (const std::u16string &p : pieces)
            text += QStringView(p.data(), qsizetype(p.size()));
        return text;
    });
}

// Printable as RapidCheck shows a counterexample: code units in hex.
inline std::string shown(const QString &text)
{
    std::string out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\') {
            out += char(u);
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(u));
            out += buffer;
        }
    }
    return out + "\"";
}

} // namespace PropertyCheck

// How RapidCheck prints a QString of a counterexample (found by argument-
// dependent look-up).
inline void showValue(const QString &text, std::ostream &os)
{
    os << PropertyCheck::shown(text);
}

inline void showValue(const QByteArray &bytes, std::ostream &os)
{
    os << PropertyCheck::shown(QString::fromUtf8(bytes));
}

inline void showValue(const QStringList &lines, std::ostream &os)
{
    os << '[';
    for (const QString &line : lines)
        os << PropertyCheck::shown(line) << ' ';
    os << ']';
}
