#pragma once

class DBRow;
class VSpinBox;

// A signed spam score in tenths as the spam filter's tables keep it: the
// magnitude in one column and, in another, 1 for a negative score.
class SpamScore
{
public:
    SpamScore() = delete;

    // Shows the row's score in the spin box.
    static void show(const DBRow *row, const char *score, const char *negative, VSpinBox *spin);
    // Writes `tenths` (0 when the score is not in use) into the two columns.
    static void store(DBRow *row, const char *score, const char *negative, int tenths);
};
