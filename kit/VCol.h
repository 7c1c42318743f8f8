#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class DBKols;

// One column of a list: which server value it shows, its title, where the
// user put it, whether it is shown, its width and whether the list sorts by
// it. A registry (VCols) owns its columns and keeps the index fields
// consistent; the fields are open because the registry, the list view and
// the column chooser all work on them directly.
class VCol
{
public:
    // Bits of m_flags.
    enum Flag : std::uint32_t {
        Shown = 0x001,
        AlwaysShown = 0x002,
        HiddenShowable = 0x004,
        AlignLeft = 0x010,
        AlignCenter = 0x020,
        AlignRight = 0x040,
        SortColumn = 0x100,
        KeepAlignment = 0x200,
    };
    // Results of alignment().
    enum Alignment { AlignAuto = 0, Left = 1, Right = 2, HCenter = 4 };

    static constexpr std::uint32_t noResultIndex = 0xffffffffu;

    VCol(const QString &name, const QString &title, int index, int width, std::uint32_t flags);
    VCol(std::uint32_t resultIndex, const QString &title, int index, int width, std::uint32_t flags);
    VCol(const QString &name, std::uint32_t resultIndex, const QString &title, int index, int width,
         std::uint32_t flags);
    VCol(const VCol &) = default;
    VCol &operator=(const VCol &) = default;
    virtual ~VCol();

    // 1 left, 2 right, 4 centred, 0 automatic; left wins over right, right
    // over centred.
    int alignment() const;
    bool isVisible() const { return (m_flags & (Shown | AlwaysShown)) != 0; }
    // Always-shown columns do not change; shown and showable ones swap
    // between 0x1 and 0x4; every other column keeps its flags.
    void setVisible(bool on);
    void setSorted(bool on);
    bool isSortFlag() const { return (m_flags & SortColumn) != 0; }
    bool isAlwaysShown() const { return (m_flags & AlwaysShown) != 0; }
    // The column of that table column name, in any letter case.
    bool isNamed(const char *name) const
    {
        return m_name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }

    // The index of the column's value in rows of the column set given:
    // found by name once for each column set; -1 when the set lacks it.
    int indexIn(const std::shared_ptr<const DBKols> &kols) const;

    QString m_name;
    std::uint32_t m_resultIndex = noResultIndex;
    QString m_title;
    int m_listIndex = 0;
    int m_visibleIndex = 0;
    int m_section = 0;
    int m_width = -1;
    std::uint32_t m_flags = 0;
    int m_sortOrder = -1;

private:
    // What indexIn() found last, for which column set and name.
    mutable std::shared_ptr<const DBKols> m_indexKols;
    mutable const QChar *m_indexName = nullptr;
    mutable int m_index = -1;
};
