#pragma once

#include <QString>
#include <QStringList>

class DBTable;
class QComboBox;

// Helpers that fill and search any combo box.

// The display texts of `column` of every row, with `current` added (unless
// it equals `extra` ignoring case when `withExtra`), made unique ignoring
// case and sorted; with `withExtra`, `extra` comes first.
QStringList gUniqueTexts(const DBTable *table, const QString &column, const QString &current,
                         bool withExtra, const QString &extra);
// Clears the combo and inserts gUniqueTexts of the same arguments.
void gComboFill(QComboBox *box, const DBTable *table, const QString &column,
                const QString &current, bool withExtra, const QString &extra);
// The display texts of `column` of all rows through the string-list form.
void gComboFill(QComboBox *box, const DBTable *table, const QString &column, bool withExtra,
                const QString &extra);
// Clears the combo; with `withExtra`, `extra` is the first item; then the
// list made unique ignoring case and sorted.
void gComboFill(QComboBox *box, const QStringList &list, bool withExtra, const QString &extra);

// Makes the first item with exactly `text` current (from index 1 with
// `skipFirst`) and returns true; else item 0 and false.
bool gComboSetText(QComboBox *box, const QString &text, bool skipFirst = false);
// True when an item at `from` or later has exactly `text`.
bool gComboHasText(QComboBox *box, const QString &text, int from = 0);
// The width the combo needs: the widest item text (plus its picture) plus
// 30; 29 for an empty combo.
int gComboWidth(QComboBox *box);
// Makes the combo box at least as wide as gComboWidth.
void gWidenCombo(QComboBox *box);
