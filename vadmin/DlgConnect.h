#pragma once

#include "TDlgConnect.h"

#include <QMap>
#include <QStringList>

class BookItem;
class Bookmark;

// Asks for product, host (optionally "host:port"), user name and password;
// remembers the last hosts with their users and the last product. The caller
// reads the fields after exec() returned Accepted.
class DlgConnect : public TDlgConnect
{
    Q_OBJECT

public:
    // From a bookmark view: the row's bookmark, or a new connection.
    DlgConnect(QWidget *parent, BookItem *item);
    // From the main window: the bookmark (not kept), or a new connection.
    DlgConnect(QWidget *parent, const Bookmark *bookmark);

    // The most hosts offered from the remembered list.
    static constexpr int offeredHosts = 5;

public Q_SLOTS:
    void accept() override;
    void slotHostChanged(const QString &host) override;
    void slotChange() override;
    void slotSave() override;

private:
    void setUp(const Bookmark *bookmark, bool withPassword);
    void fillApp();
    void fillHost();
    void setAppCombo();
    void saveLastHost();
    void saveLastApp();

    QStringList m_lastHosts;
    // Host text to user name, case-sensitive, in insertion order.
    QList<QPair<QString, QString>> m_hosts;
    const QString *findHost(const QString &host) const;
};
