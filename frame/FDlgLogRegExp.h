#pragma once

#include "TFDlgLogRegExp.h"
#include "VDialog.h"

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QString>

class DBTable;
struct DBCOL;

// The highlighting rules of the log views, kept on the server in the table
// "LogHighlighting" (one rule set for every log): the dialog that edits
// them in memory (the log window saves the table after OK), the rule
// record, its reader and the matching rule that gives a log line its
// colour.
class FDlgLogRegExp : public VDialog<TFDlgLogRegExp>
{
    Q_OBJECT

public:
    // Starts the embedded list on the loaded table; tied orders are
    // repaired and saved at once.
    FDlgLogRegExp(QWidget *parent, DBTable *table);
    ~FDlgLogRegExp() override;

    // The columns of "LogHighlighting" as the console declares them.
    static const DBCOL *columns();
    FWndLogRegExp *list() const { return m_wndLogRegExp; }

    // One rule. Records compare by their order only.
    class RegExp
    {
    public:
        RegExp() = default;

        bool enabled = false;
        QString description;
        QString condition;
        bool isRegExp = false;
        QColor color;
        int order = 0;

        // Compiles the condition (case-sensitive, regular syntax); done
        // once when the rules are read.
        void compile();
        // Whether the rule matches the line: its expression finds a match
        // anywhere in it, or the line contains the condition as it is. An
        // invalid expression never matches.
        bool matches(const QString &line) const;

        bool operator==(const RegExp &other) const { return order == other.order; }
        bool operator<(const RegExp &other) const { return order < other.order; }

    private:
        QRegularExpression m_expression;
    };

    // The colour of a "Color" text: the character pairs at 1-2, 3-4 and
    // 5-6 read as hexadecimal red, green and blue; a missing or
    // non-hexadecimal pair gives 0.
    static QColor colorFromText(const QString &text);

    // Refills the list from the rows of a loaded "LogHighlighting" table
    // (with onlyEnabled, the enabled rules only), sorted by ascending order;
    // rules of equal order keep the table's order. Always true.
    static bool readData(DBTable *table, QList<RegExp> &list, bool onlyEnabled);

    // The colour of the first rule of the sorted list that matches the
    // line; `normal` when none does.
    static QColor match(const QList<RegExp> &rules, const QString &line, const QColor &normal);
};
