#pragma once

#include <QList>
#include <QString>

class DBTable;
class VComboBox;

namespace vpblanglist {
// One language: the server's code and its name in the current translation.
struct LANG
{
    QString code;
    QString name;
};
} // namespace vpblanglist

// The languages a server offers (rows of "GetReportLanguages()", column
// "Language") that the console can name. The list points into the fixed
// language table and owns nothing.
class VpbLangList
{
public:
    // Entry 0 of the table: English.
    static constexpr unsigned int DEF_LANG_INDEX = 0;
    // Number of table entries, the empty end entry included.
    static constexpr unsigned int LANG_COUNT = 16;

    // Entry `index` (0 to 15, 15 being the empty end entry) of the fixed
    // table; null past the end. The names are translated on the first call.
    static const vpblanglist::LANG *langs(unsigned int index);

    // Every offered code the table knows, in table order; a code that
    // stands in two rows is there twice.
    explicit VpbLangList(const DBTable *offered);

    int count() const { return int(m_list.size()); }
    const vpblanglist::LANG *at(int index) const { return m_list.at(index); }
    // Locale-aware order of the translated names.
    static int compareItems(const vpblanglist::LANG *a, const vpblanglist::LANG *b);
    void sort();

    // Sorts the list and refills `box` with the names, each item holding its
    // code as a VpbUserValue<QString>. The item of `current` becomes current
    // (the last when several match), else English, else the first item. An
    // empty list leaves an empty combo without a current item.
    void fillCombo(VComboBox *box, const QString &current);

    // The code of the box's current item; empty when there is none.
    static QString currentCode(const VComboBox *box);

private:
    QList<const vpblanglist::LANG *> m_list;
};
