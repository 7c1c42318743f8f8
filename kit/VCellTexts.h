#pragma once

#include <QString>
#include <QStringView>

// The display texts of one list row's cells, kept together in one string:
// each cell is its length followed by its characters. A list of a hundred
// thousand rows holds one block per row for its texts this way, instead of
// a string and two entries of its own for every cell.
//
// A length below 0xFFFF takes one character; a longer one is marked by
// 0xFFFF and takes two more.
class VCellTexts
{
public:
    // The number of cells that were given a text (an empty one too).
    int count() const;
    // Whether the cell was given a text.
    bool has(int column) const;
    // The cell's text; empty for a cell never given one.
    QString text(int column) const;
    // The same in place; null (not only empty) for a cell never given one.
    QStringView view(int column) const;
    // Gives the cell its text (cells before it that had none get an empty
    // one); false when the cell held that text already.
    bool setText(int column, QStringView text);
    // Gives back what the string holds beyond its texts (after a row's
    // cells are filled).
    void squeeze() { m_data.squeeze(); }
    // Room for that many characters of lengths and texts.
    void reserve(qsizetype size) { m_data.reserve(size); }
    qsizetype size() const { return m_data.size(); }
    bool isEmpty() const { return m_data.isEmpty(); }

private:
    struct Cell
    {
        qsizetype mark = 0; // where its length starts
        qsizetype start = 0; // where its characters start
        qsizetype length = 0;
    };
    // The cell's place; false for a column beyond the last (then `cell`
    // is where the next cell would start, its column count in `found`).
    bool find(int column, Cell *cell, int *found = nullptr) const;
    static qsizetype markSize(qsizetype length) { return length < 0xFFFF ? 1 : 3; }
    static void writeMark(QChar *at, qsizetype length);

    QString m_data;
};
