/*
 * Matches the language codes a server offers against a fixed table and presents the translated
 * names in a combo box. The constructor collects pointers into that static table, fillCombo sorts
 * them and attaches each code to its item, and currentCode reads the code back from the selection.
 */
#include "VpbLangList.h"

#include "DBTable.h"
#include "VComboBox.h"
#include "VpbUserValue.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

std::array<vpblanglist::LANG, VpbLangList::LANG_COUNT> buildTable()
{
    auto tr = [](const char *text) { return QCoreApplication::translate("VpbLangList", text); };
    // English has to stay at index 0, where DEF_LANG_INDEX looks for the fallback.
    return {{{QStringLiteral("en"), tr("English")},
             {QStringLiteral("fr"), tr("French")},
             {QStringLiteral("cs"), tr("Czech")},
             {QStringLiteral("sk"), tr("Slovak")},
             {QStringLiteral("it"), tr("Italian")},
             {QStringLiteral("de"), tr("German")},
             {QStringLiteral("pl"), tr("Polish")},
             {QStringLiteral("ja"), tr("Japanese")},
             {QStringLiteral("nl"), tr("Dutch")},
             {QStringLiteral("hu"), tr("Hungarian")},
             {QStringLiteral("pt"), tr("Portuguese")},
             {QStringLiteral("sv"), tr("Swedish")},
             {QStringLiteral("es"), tr("Spanish")},
             {QStringLiteral("hr"), tr("Croatian")},
             {QStringLiteral("ru"), tr("Russian")},
             {QString(), QString()}}};
}

} // namespace

const vpblanglist::LANG *VpbLangList::langs(unsigned int index)
{
    // A translator installed after this first use no longer changes the names.
    static const std::array<vpblanglist::LANG, LANG_COUNT> _langs = buildTable();
    return index < _langs.size() ? &_langs[index] : nullptr;
}

VpbLangList::VpbLangList(const DBTable *offered)
{
    if (!offered)
        return;
    for (const auto &row : offered->rows()) {
        const QString code = row->text("Language");
        // The bound stops before the empty end entry, so a row with an empty code matches nothing.
        for (unsigned int i = 0; i + 1 < LANG_COUNT; ++i) {
            if (langs(i)->code == code)
                m_list.append(langs(i));
        }
    }
}

int VpbLangList::compareItems(const vpblanglist::LANG *a, const vpblanglist::LANG *b)
{
    return QString::localeAwareCompare(a->name, b->name);
}

void VpbLangList::sort()
{
    // Stable, so names that compare equal keep the order of the server's rows.
    std::stable_sort(m_list.begin(), m_list.end(),
                     [](const vpblanglist::LANG *a, const vpblanglist::LANG *b) {
                         return compareItems(a, b) < 0;
                     });
}

void VpbLangList::fillCombo(VComboBox *box, const QString &current)
{
    sort();
    box->clear();
    int currentIndex = -1;
    int defaultIndex = -1;
    const QString &defaultCode = langs(DEF_LANG_INDEX)->code;
    for (const vpblanglist::LANG *lang : std::as_const(m_list)) {
        box->insertItem(lang->name, new VpbUserValue<QString>(lang->code));
        const int index = box->count() - 1;
        if (lang->code == current)
            currentIndex = index;
        if (lang->code == defaultCode && defaultIndex < 0)
            defaultIndex = index;
    }
    if (box->count() == 0)
        return;
    // With Czech, English and French listed and an unknown `current`, currentIndex is -1 and
    // defaultIndex 1, so English is selected; without English it would be item 0.
    if (currentIndex < 0)
        currentIndex = defaultIndex < 0 ? 0 : defaultIndex;
    box->setCurrentIndex(currentIndex);
}

QString VpbLangList::currentCode(const VComboBox *box)
{
    // A null value, or one of another type, casts to null and gives an empty string.
    const auto *value = dynamic_cast<const VpbUserValue<QString> *>(box->currentValue());
    return value ? value->m_value : QString();
}
