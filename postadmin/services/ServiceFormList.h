#pragma once

#include "TVFormList.h"
#include "VFormList.h"
#include "VFormListWidget.h"

#include <QString>

class DBTable;

// The listen entries of one service inside the service dialog: the rows of
// the dialog's working copy of "ServicePorts" for that service. Its edits
// stay in the copy; the dialog's OK hands them to the window.
class ServiceFormList : public VFormListWidget<VFormList<TVFormList>, 1>
{
public:
    explicit ServiceFormList(QWidget *parent = nullptr, const char *name = nullptr);

    // Keeps the service, its default port and the working copy, and fills
    // the list.
    void init(const QString &service, const QString &defaultPort, DBTable *table);

    void setCols(bool *sorting) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    void setChanges() override;
    void selectionChanged() override;

    const QString &service() const { return m_service; }
    const QString &defaultPort() const { return m_defaultPort; }

private:
    QString m_service;
    QString m_defaultPort;
};
