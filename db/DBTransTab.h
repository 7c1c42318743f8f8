#pragma once

#include "DBListData.h"
#include "DBSafeSignal.h"
#include "DBTransObject.h"

#include <memory>
#include <vector>

class DBTable;

using DBTransObjectTab = DBTransObject<std::vector<std::unique_ptr<dbtranstab::DBListData>>>;

// The tables of one window, loaded together one after another on the worker
// thread, and saved together through the connection's change controller.
//
// Each table's completion and the start of the next select run on the
// worker (signalSelectIsFinished(DBTransTab*) too: connect it directly);
// only the ready and error notifications reach the GUI thread. While a
// select runs, no other thread may touch the set's tables.
class DBTransTab : public DBSafeSignal, public DBTransObjectTab
{
    Q_OBJECT

public:
    explicit DBTransTab(DBConn *conn, QObject *parent = nullptr);
    ~DBTransTab() override;

    void addTable(DBTable *table, bool readOnly = false, bool notOwned = false);
    int count() const { return int(m_content.size()); }
    DBTable *table(int index) const { return m_content.at(size_t(index))->m_table; }
    dbtranstab::DBListData *entry(int index) const { return m_content.at(size_t(index)).get(); }

    bool ownsTables() const { return m_ownsTables; }
    void setOwnsTables(bool owns) { m_ownsTables = owns; }

    // Clears the error and removes every entry (deleting the owned tables).
    void clear();

    void asynSelect(QObject *readyReceiver, const char *readySlot, QObject *errorReceiver,
                    const char *errorSlot);
    void asynSelect();

    bool synApply();
    // After a failed apply: every table takes the share of its statements
    // that left the change controller (DBCtrl::acceptSettled), so that the
    // next diff files only the rest.
    void acceptSettled();
    void apply();
    void reset();
    bool isChanged() const;
    // Files every saved table's statements with the change controller;
    // false when the controller refused some (a login without the write
    // right), which the caller reports.
    bool diff(int firstId);

    void emitSignalSelectIsReady() override;
    void emitSignalSelectIsError(const QString &text) override;

signals:
    void signalSelectIsFinished(DBTransTab *set);
    void signalSelectIsReady();
    void signalSelectIsError(const QString &text);

public slots:
    void slotSelectIsFinished(DBTable *table);

private:
    void selectNext();
    void finishSelect();
    void cancelSelects();

    bool m_ownsTables = false;
    // The table whose select the sequence waits for (null when none runs).
    DBTable *m_selecting = nullptr;
};
