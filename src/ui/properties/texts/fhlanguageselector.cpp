/*
 * Fills the main box with the languages of the locale database and rebuilds the region box
 * whenever the main language changes. Each entry carries its code as item data, and the region
 * box's data becomes the current code, shown in the label and announced. m_noFeedback holds the
 * announcement back while code, not the user, changes the boxes. A typed code takes a shorter way
 * and goes straight to the owner.
 */
#include "fhlanguageselector.h"

#include "fhlanguagename.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>

FhLanguageSelector::FhLanguageSelector(QWidget *parent, bool autoDetect)
    : QWidget(parent)
    , m_label(new FhLanguageCodeLabel(this))
    , m_main(new FhLanguageCombobox(this))
    , m_sub(new FhLanguageCombobox(this))
    , m_autoDetect(autoDetect)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);
    layout->addWidget(m_sub);
    layout->addSpacing(5);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);

    forEachLanguageLocale([&](const FhLanguageLocale &entry) {
        // The first entry of a language supplies its name and opens its list with the bare main
        // code.
        if (entry.firstOfLanguage) {
            m_languageNames.insert(entry.mainCode, entry.languageName);
            m_subLanguages[entry.mainCode].append(entry.mainCode);
        }
        m_subLanguages[entry.mainCode].append(entry.code);
        m_regionNames.insert(entry.code, entry.regionName);
    });

    for (auto it = m_languageNames.constBegin(); it != m_languageNames.constEnd(); ++it)
        m_main->addItem(it.value(), it.key());
    // The map is ordered by code, the box has to be ordered by the name shown.
    m_main->model()->sort(0, Qt::AscendingOrder);
    if (m_autoDetect) {
        // Inserted after sorting, so that it stays on top. The separator takes index 1, and the
        // languages begin at 2.
        m_main->insertItem(0, tr("Auto Detect"), QString());
        m_main->insertSeparator(1);
    }

    // Connected after filling, so the slots do not run for each added item.
    connect(m_main, &QComboBox::currentIndexChanged, this, &FhLanguageSelector::mainLanguageChanged);
    connect(m_sub, &QComboBox::currentIndexChanged, this, &FhLanguageSelector::subLanguageSelected);
    connect(m_label, &FhLanguageCodeLabel::langCodeEdited, this, &FhLanguageSelector::languageCodeEdited);

    // Starts with the system's locale: "de_AT" becomes "de-AT", the form the item data has.
    setLanguageCode(QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')));
}

void FhLanguageSelector::mainLanguageChanged()
{
    // Clearing and refilling the region box changes its index several times; these steps are not
    // to be announced.
    m_noFeedback = true;
    m_sub->clear();
    const QString main = m_main->currentData().toString();
    QStringList codes = m_subLanguages.value(main);
    codes.removeDuplicates();
    // By region name; a later code with the same region name wins.
    QMap<QString, QString> regions;
    for (const QString &code : std::as_const(codes)) {
        // An empty m_allowed means no restriction.
        if (!m_allowed.isEmpty() && !m_allowed.contains(code))
            continue;
        const QString region = m_regionNames.value(code);
        if (!region.isEmpty())
            regions.insert(region, code);
    }
    m_sub->addItem(tr("<Main>"), main);
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it)
        m_sub->addItem(it.key(), it.value());
    m_noFeedback = false;
    m_sub->setCurrentIndex(m_sub->findData(main, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The first item added to the empty box became current by itself, so choosing "<Main>" above
    // changes no index and sends no signal. This call is what sets and announces the new code.
    subLanguageSelected();
}

void FhLanguageSelector::subLanguageSelected()
{
    m_code = m_sub->currentData().toString();
    m_label->setText(m_code);
    if (!m_noFeedback)
        emit languageSelected(m_code);
}

void FhLanguageSelector::setLanguageCode(const QString &code)
{
    m_noFeedback = true;
    // Kept apart: rebuilding the region list for a new main language
    // changes the current code on the way.
    const QString wanted = code.simplified();
    m_code = wanted;
    m_label->setText(m_code);
    if (!wanted.isEmpty() || !m_autoDetect) {
        m_sub->show();
        m_label->show();
        const Qt::MatchFlags exact = Qt::MatchExactly | Qt::MatchCaseSensitive;
        // The main language goes first, since its change rebuilds the region list searched next.
        // That rebuild also ends the silence: going from "fr" to a listed "de-AT" announces "de"
        // and then "de-AT".
        m_main->setCurrentIndex(m_main->findData(mainPart(wanted), Qt::UserRole, exact));
        m_sub->setCurrentIndex(m_sub->findData(wanted, Qt::UserRole, exact));
        // A code no list entry has (the "C" locale's name) empties the lists;
        // the code set stays the current one, so the owner's next edit does
        // not store an empty language.
        m_code = wanted;
        m_label->setText(m_code);
    } else {
        m_sub->hide();
        m_label->hide();
        m_main->setCurrentIndex(0);
    }
    m_noFeedback = false;
}

void FhLanguageSelector::fillSkinVariableLanguages(const QStringList &codes)
{
    const QString current = m_code;
    m_allowed = codes;
    QMap<QString, QString> byName;
    // Codes of one language share an entry: "de-AT" and "de-DE" both give the language name with
    // the code "de".
    for (const QString &code : codes)
        byName.insert(QLocale::languageToString(QLocale(code).language()), mainPart(code));
    {
        // The list is rebuilt as a whole; only the final choice is announced.
        const QSignalBlocker blocker(m_main);
        m_main->clear();
        for (auto it = byName.constBegin(); it != byName.constEnd(); ++it)
            m_main->addItem(it.key(), it.value());
        m_main->model()->sort(0, Qt::AscendingOrder);
        // Without a current entry, the choice made by setLanguageCode counts as a change even if
        // the language lands on the same index. The region list is then rebuilt for the new
        // restriction.
        m_main->setCurrentIndex(-1);
    }
    setLanguageCode(current);
}

void FhLanguageSelector::fillClonerTagItems()
{
    const QString clonerTag = QStringLiteral("$(ctag)");
    m_main->insertItem(0, tr("From Cloner"), clonerTag);
    m_main->insertSeparator(1);
    // Makes the tag pass isValidLanguageCode. In an empty list it would end the unrestricted state
    // and be the only valid code, hence the order of calls.
    m_allowed.append(clonerTag);
}

bool FhLanguageSelector::isValidLanguageCode(const QString &code) const
{
    if (m_allowed.isEmpty())
        return true;
    const QString main = mainPart(code);
    for (const QString &allowed : m_allowed) {
        // The main language decides, not the region: with "de-DE" allowed, "de-AT" is valid too.
        if (allowed.startsWith(main))
            return true;
    }
    return false;
}

// The boxes and the label stay as they are; they follow when the owner calls setLanguageCode.
void FhLanguageSelector::languageCodeEdited(const QString &langCode)
{
    m_code = langCode;
    emit languageSelected(langCode);
}
