/*
 * Converts between a signed score in tenths and its two columns for size and sign.
 */
#include "SpamScore.h"

#include "DBRow.h"
#include "VSpinBox.h"

#include <cstdlib>

// A size of 35 with a non-zero sign column shows -35; empty or non-numeric text counts as 0.
void SpamScore::show(const DBRow *row, const char *score, const char *negative, VSpinBox *spin)
{
    int tenths = row->text(score).trimmed().toInt();
    if (row->text(negative).trimmed().toInt() != 0)
        tenths = -tenths;
    spin->_setValue(tenths);
    spin->setText(spin->mapValueToText(tenths));
    spin->updateDisplayEx();
}

// Stores -35 as 35 with sign 1, and 0 as 0 with sign 0.
void SpamScore::store(DBRow *row, const char *score, const char *negative, int tenths)
{
    row->set(negative, qint64(tenths < 0 ? 1 : 0));
    row->set(score, qint64(std::abs(tenths)));
}
