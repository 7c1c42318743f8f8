/*
 * Loads the language and console options into two combos and two check boxes, and writes them back
 * on accept. The rows of both combos follow m_langs index for index, so a row number converts to a
 * language code and back through that list. The codes read at the start are kept beside the
 * combos, so that a code the list does not offer outlives an accept in which the user picked
 * nothing.
 */
#include "DlgSettings.h"

#include "UtKontainer.h"
#include "VCheckBox.h"
#include "VComboHelpers.h"

#include <QComboBox>

namespace {

const QString language1Key = QStringLiteral("/preferredLanguage1");
const QString language2Key = QStringLiteral("/preferredLanguage2");
const QString splashKey = QStringLiteral("/showSplashScreen");
const QString leaveOpenKey = QStringLiteral("/AdminConsole/leaveOpen");

} // namespace

DlgSettings::DlgSettings(QWidget *parent)
    : TDlgSettings(parent, "DlgSettings",
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint)
{
    m_langs = {{QStringLiteral("cs"), tr("Czech")},    {QStringLiteral("nl"), tr("Dutch")},
               {QStringLiteral("en"), tr("English")},  {QStringLiteral("fr"), tr("French")},
               {QStringLiteral("de"), tr("German")},   {QStringLiteral("ja"), tr("Japanese")},
               {QStringLiteral("ru"), tr("Russian")},  {QStringLiteral("sk"), tr("Slovak")},
               {QStringLiteral("es"), tr("Spanish")}};
    UtRegional regional;
    regional.m_appDir = kont()->loadString(QStringLiteral("applicationDirPath"));
    if (regional.m_appDir.isEmpty())
        regional.m_appDir = UtRegional::appDirPath();
    regional.filterLangs(m_langs, QString());
    // Added after the filter has run, so "Automatic" is sure to be entry 0 with an empty code.
    // getLanguageId() falls back on that index for unknown codes.
    m_langs.prepend({QString(), tr("Automatic")});

    for (QComboBox *combo : {m_cboLanguage1, m_cboLanguage2}) {
        combo->clear();
        for (const UtRegional::LANG &lang : std::as_const(m_langs))
            combo->addItem(lang.name);
    }
    m_stored1 = kont()->loadStringReg(language1Key);
    m_stored2 = kont()->loadStringReg(language2Key);
    m_cboLanguage1->setCurrentIndex(getLanguageId(m_stored1));
    m_cboLanguage2->setCurrentIndex(getLanguageId(m_stored2));
    for (QComboBox *combo : {m_cboLanguage1, m_cboLanguage2})
        combo->setMinimumWidth(std::max(combo->minimumWidth(), gComboWidth(combo)));

    // activated comes only from the user's own choice, so the setCurrentIndex() calls above leave
    // the flags false. Picking the entry that is already current sets them too.
    connect(m_cboLanguage1, &QComboBox::activated, this, [this] { m_picked1 = true; });
    connect(m_cboLanguage2, &QComboBox::activated, this, [this] { m_picked2 = true; });

    // The console shows its splash screen unless told otherwise.
    m_chkShowSplash->setChecked(kont()->loadBoolReg(splashKey, true));
    m_chkLeaveVAdminOpen->setChecked(kont()->loadBoolReg(leaveOpenKey, false));
}

QString DlgSettings::getLanguageName(int index) const
{
    return index >= 0 && index < m_langs.size() ? m_langs.at(index).code : QString();
}

int DlgSettings::getLanguageId(const QString &code) const
{
    for (int i = 0; i < m_langs.size(); ++i)
        if (m_langs.at(i).code == code)
            return i;
    return 0;
}

QString DlgSettings::chosenCode(const QComboBox *combo, const QString &stored, bool picked) const
{
    const int index = combo->currentIndex();
    // With "pl" stored and no such entry, the combo stands at 0. Left alone, it gives "pl" back;
    // if the user picks "Automatic" by hand, the result is "".
    if (!picked && index == 0 && getLanguageId(stored) == 0)
        return stored;
    return getLanguageName(index);
}

void DlgSettings::accept()
{
    kont()->saveReg(language1Key, chosenCode(m_cboLanguage1, m_stored1, m_picked1));
    kont()->saveReg(language2Key, chosenCode(m_cboLanguage2, m_stored2, m_picked2));
    kont()->saveReg(splashKey, m_chkShowSplash->isChecked());
    kont()->saveReg(leaveOpenKey, m_chkLeaveVAdminOpen->isChecked());
    // The settings are synced before the base class closes the dialog, so a caller that sees
    // Accepted can read the new values.
    kont()->syncSettings();
    TDlgSettings::accept();
}
