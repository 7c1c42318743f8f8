#pragma once

#include "DBTable.h"
#include "DBTransTab.h"
#include "VFormList.h"
#include "VTabPageEx.h"
#include "VpbRunAction.h"

#include <QAction>
#include <QMenu>

// A list page over one server table whose popup also runs one of the
// server's download commands at once (POP3, ETRN): the page's own table
// set, the command's entry after the list's four and the call, which ends
// in "Action failed." when the server did not start it. T is the page's
// generated form.
template <class T>
class VpbDownloadListPage : public VTabPageEx<VFormList<T>, 1>
{
public:
    // `entry` is the popup's text for the command, `call` the procedure
    // call that runs it.
    VpbDownloadListPage(QWidget *parent, const char *name, const QString &tableName, const DBCOL *cols,
                        const QString &entry, const QString &call)
        : VTabPageEx<VFormList<T>, 1>(parent, name)
        , m_call(call)
    {
        if (QMenu *menu = this->m_list->popup()) {
            QAction *before = menu->actions().value(4);
            m_download = new QAction(entry, menu);
            QObject::connect(m_download, &QAction::triggered, this, [this] { runDownload(); });
            menu->insertAction(before, m_download);
            menu->insertSeparator(before);
        }
        m_table = new DBTable(this->db(), tableName, cols, true, true);
        m_set = new DBTransTab(this->db(), this);
        m_set->setOwnsTables(true);
        m_set->addTable(m_table);
    }

    void loadData(bool clearQueue) override { this->asynSelect(m_set, clearQueue); }
    DBTable *table() const override { return m_table; }

    DBTransTab *tableSet() const { return m_set; }
    // The popup's entry of the download command.
    QAction *downloadAction() const { return m_download; }

protected:
    void runDownload() { vpbUtRunAction(this->parentOfDialog(), m_call); }

    DBTable *m_table = nullptr;

private:
    DBTransTab *m_set = nullptr;
    QAction *m_download = nullptr;
    const QString m_call;
};
