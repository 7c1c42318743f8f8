/*
 * Packs a row's cell texts into one string as length-prefixed runs and finds a cell by walking
 * from the front, so reaching a column costs one step for each cell before it. Reading, counting
 * and writing share that walk, and the place where it ends is where new cells are appended. A view
 * points into the string, so do not keep it across a change.
 */
#include "VCellTexts.h"

bool VCellTexts::find(int column, Cell *cell, int *found) const
{
    const QChar *data = m_data.constData();
    const qsizetype size = m_data.size();
    qsizetype at = 0;
    int index = 0;
    while (at < size) {
        qsizetype length = data[at].unicode();
        qsizetype start = at + 1;
        if (length == 0xFFFF) {
            // A length of 70000 (0x11170) is stored as 0xFFFF, 0x0001, 0x1170 and is put together
            // again here.
            length = (qsizetype(data[at + 1].unicode()) << 16) | data[at + 2].unicode();
            start = at + 3;
        }
        if (index == column) {
            *cell = {at, start, length};
            return true;
        }
        at = start + length;
        ++index;
    }
    *cell = {at, at, 0};
    if (found)
        *found = index;
    return false;
}

int VCellTexts::count() const
{
    Cell end;
    int found = 0;
    // No index equals -1, so the walk runs to the end and leaves the cell count in found.
    find(-1, &end, &found);
    return found;
}

bool VCellTexts::has(int column) const
{
    Cell cell;
    return column >= 0 && find(column, &cell);
}

QStringView VCellTexts::view(int column) const
{
    Cell cell;
    if (column < 0 || !find(column, &cell))
        return {};
    return QStringView(m_data).sliced(cell.start, cell.length);
}

QString VCellTexts::text(int column) const
{
    return view(column).toString();
}

void VCellTexts::writeMark(QChar *at, qsizetype length)
{
    if (length < 0xFFFF) {
        at[0] = QChar(char16_t(length));
        return;
    }
    at[0] = QChar(char16_t(0xFFFF));
    at[1] = QChar(char16_t(quint32(length) >> 16));
    at[2] = QChar(char16_t(quint32(length) & 0xFFFF));
}

bool VCellTexts::setText(int column, QStringView text)
{
    if (column < 0)
        return false;
    Cell cell;
    int found = 0;
    if (find(column, &cell, &found)) {
        if (QStringView(m_data).sliced(cell.start, cell.length) == text)
            return false;
        // The characters first, then the length before them.
        m_data.replace(cell.start, cell.length, text.data(), text.size());
        // Replacing the characters first keeps cell.mark and cell.start valid; a mark growing from
        // one character to three would move the start.
        QChar mark[3];
        writeMark(mark, text.size());
        m_data.replace(cell.mark, cell.start - cell.mark, mark, markSize(text.size()));
        return true;
    }
    // Empty cells up to the column, then the cell itself.
    const qsizetype before = column - found;
    // A zero character is a complete empty cell: with one cell present, column 3 needs two of
    // them.
    if (before > 0)
        m_data.resize(m_data.size() + before, QChar(0));
    QChar mark[3];
    writeMark(mark, text.size());
    m_data.append(mark, markSize(text.size()));
    m_data.append(text.data(), text.size());
    return true;
}
