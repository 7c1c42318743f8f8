#pragma once

#include "TAttachmentFilterWnd.h"
#include "VFormListOrder.h"

#include <QString>

class DBTable;
class DBTransTab;

// The Attachment Filter section: the server's ordered attachment rules
// ("AttachFilter") and the options for a message whose attachment was
// blocked ("AttachFilterAction"), loaded and saved together. Rules are
// added and edited in AttachmentFilterDlg.
class AttachmentFilterWnd : public VFormListOrder<TAttachmentFilterWnd>
{
    Q_OBJECT

public:
    explicit AttachmentFilterWnd(QWidget *parent = nullptr);
    ~AttachmentFilterWnd() override;

    DBTable *table() const override;
    DBTable *actionTable() const { return m_actionTable; }
    DBTransTab *tableSet() const { return m_set; }

    QString orderName() const override;

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    bool toForm() override;
    void fromForm() override;
    void setChanges() override;
    void resetChanges() override;
    bool applyChanges() override;

public slots:
    void slotEnableChanged() override;

private:
    DBRow *actionRow() const;

    DBTable *m_table = nullptr;
    DBTable *m_actionTable = nullptr;
    DBTransTab *m_set = nullptr;
    // What each forward edit shows again when its box is switched on.
    QString m_forward;
    QString m_forwardFilter;
};
