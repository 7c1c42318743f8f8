/*
 * Reads highlighting rules from a table and finds the colour of a log line. readData turns rows
 * into rules, compiles each one and sorts the list; match then walks it and stops at the first
 * hit, so it relies on that order. The dialog itself only hands the table to its embedded list.
 */
#include "FDlgLogRegExp.h"

#include "FLogNumber.h"
#include "DBCOL.h"
#include "DBKol.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VDialogFlags.h"

#include <algorithm>

FDlgLogRegExp::FDlgLogRegExp(QWidget *parent, DBTable *table)
    : VDialog<TFDlgLogRegExp>(parent, "FDlgLogRegExp", true, vDialogFlags)
{
    m_wndLogRegExp->initView(table);
}

FDlgLogRegExp::~FDlgLogRegExp() = default;

const DBCOL *FDlgLogRegExp::columns()
{
    // Static, so the returned pointer stays valid after the call.
    static const DBCOL cols[] = {{DBKol::String, "Id", 1},
                                 {DBKol::Int, "Enabled", 0},
                                 {DBKol::Int, "Order", 0},
                                 {DBKol::String, "Description", 0},
                                 {DBKol::String, "Condition", 0},
                                 {DBKol::Int, "IsRegularExpression", 0},
                                 {DBKol::String, "Color", 0},
                                 {0, nullptr, 0}};
    return cols;
}

// Call this again after changing the condition or isRegExp, since matches uses the stored
// expression. A regular-expression rule that was never compiled holds an empty pattern, which
// matches every line.
void FDlgLogRegExp::RegExp::compile()
{
    if (isRegExp)
        m_expression = QRegularExpression(condition);
    else
        m_expression = QRegularExpression();
}

bool FDlgLogRegExp::RegExp::matches(const QString &line) const
{
    // An empty condition is contained in every line, so such a rule colours them all.
    if (!isRegExp)
        return line.contains(condition, Qt::CaseSensitive);
    if (!m_expression.isValid())
        return false;
    const QRegularExpressionMatch match = m_expression.match(line);
    return match.hasMatch();
}

namespace {

// "ff" gives 15 * 16 + 15 = 255 and a lone "a" at the end of the text gives 10. One wrong
// character makes the whole pair 0, even after a good first digit.
int hexPair(const QString &text, int position)
{
    const QString pair = text.mid(position, 2);
    if (pair.isEmpty())
        return 0;
    int value = 0;
    for (QChar c : pair) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QColor FDlgLogRegExp::colorFromText(const QString &text)
{
    // Position 0 is skipped unread, so "#ff8000" gives 255, 128 and 0.
    return QColor(hexPair(text, 1), hexPair(text, 3), hexPair(text, 5));
}

bool FDlgLogRegExp::readData(DBTable *table, QList<RegExp> &list, bool onlyEnabled)
{
    // Cleared before the table check, so a null table leaves an empty list rather than old rules.
    list.clear();
    if (!table)
        return true;
    for (const auto &row : table->rows()) {
        RegExp rule;
        rule.enabled = FLogNumber::decimal(row->text("Enabled")) != 0;
        rule.description = row->text("Description");
        rule.condition = row->text("Condition");
        rule.isRegExp = FLogNumber::decimal(row->text("IsRegularExpression")) != 0;
        rule.color = colorFromText(row->text("Color"));
        rule.order = FLogNumber::decimal(row->text("Order"));
        // Disabled rules are dropped before the cost of compiling their expressions.
        if (onlyEnabled && !rule.enabled)
            continue;
        // Needs the condition and the isRegExp flag, so it comes after both are set.
        rule.compile();
        list.append(rule);
    }
    std::stable_sort(list.begin(), list.end());
    return true;
}

QColor FDlgLogRegExp::match(const QList<RegExp> &rules, const QString &line, const QColor &normal)
{
    // If rules of order 1 and 2 both match, the one of order 1 gives the colour.
    for (const RegExp &rule : rules) {
        if (rule.matches(line))
            return rule.color;
    }
    return normal;
}
