#pragma once

#include "TVFormList.h"
#include "VFormList.h"

#include <memory>

class DBTable;

// A list section over the stand-in's test table "FrameRules" (Name key,
// Description). Tests edit its table directly and file the changes.
class TestListForm : public VFormList<TVFormList>
{
    Q_OBJECT

public:
    explicit TestListForm(QWidget *parent);
    ~TestListForm() override;

    static constexpr const char *tableName = "FrameRules";

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override { return m_table.get(); }

    // Appends a row and files the table's statements, as an edit would.
    void addRow(const QString &name, const QString &description);
    QStringList shownNames() const;

private:
    std::unique_ptr<DBTable> m_table;
};
