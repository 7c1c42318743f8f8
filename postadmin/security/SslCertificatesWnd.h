#pragma once

#include "TSslCertificatesWnd.h"
#include "VFormList.h"

#include <QHash>
#include <QMap>
#include <QString>

class DBTable;
struct DBCOL;
class DBTransTab;
class QAction;
class QMenu;

// The server's SSL certificates and certificate requests: create, show,
// import, export, delete and make active. Every operation is one server
// procedure call, sent at once; the list is reloaded after each one that
// changed it, so the window has nothing to apply. The console does no
// cryptography and never parses the files it reads or writes.
class SslCertificatesWnd : public VFormList<TSslCertificatesWnd>
{
    Q_OBJECT

public:
    // The menu entries, by the ids their actions carry in data().
    enum Command {
        NewCertificate = 51,
        NewRequest = 52,
        ShowCertificate = 53,
        ShowRequest = 54,
        ShowDetails = 55,
        ImportSigned = 56,
        ImportNew = 57,
        ExportCertificate = 58,
        ExportRequest = 59,
        ExportKey = 60,
    };
    // What exportCertificate() writes.
    enum ExportKind { KindCertificate = 0, KindRequest = 1, KindKey = 2 };

    explicit SslCertificatesWnd(QWidget *parent);

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    bool showWidgetBottom() const override { return false; }
    void selectionChanged() override;
    void edit() override;
    void remove() override;
    void postUpdateSelectItem() override;

    // Runs one procedure call; a failure is shown under `prefix` (an HTML
    // fragment ending in a line break). The answer's Result, 0 on failure.
    int runFunction(DBTable *table, const QString &prefix);

    void removeCertificate(DBRow *row);
    bool importCertificate(DBRow *row);
    bool importNewCertificate();
    bool exportCertificate(DBRow *row, int kind);

    // The answer of a changing procedure (Result, Message, Filename) and of
    // an export (Result, Message, Data).
    static const DBCOL *certificateColumns();
    static const DBCOL *exportColumns();

    // A procedure call: every argument escaped and quoted, joined by ",".
    static QString functionCall(const QString &name, const QStringList &arguments);

    // The menu entry of a command id; null for another id.
    QAction *commandAction(int id) const { return m_actions.value(id); }
    // The one selected row, or null.
    DBRow *selectedRow() const;

    // ---- The server's messages and the texts shown for them ----
    // Filled once per process by the first window.
    static QMap<QString, QString> mapTran;
    static void initErrorMessages();
    // Shows the failure of one answer row under `prefix`.
    static void showErrorMessage(QWidget *parent, DBRow *row, const QString &prefix);

public slots:
    void slotCommand(int id);
    void slotSetActive() override;

private:
    QMenu *addMenu(QAbstractButton *button, const QList<std::pair<int, QString>> &entries);
    void showText(bool request);

    DBTable *m_table = nullptr;
    DBTransTab *m_tables = nullptr;
    QMenu *m_mnuNew = nullptr;
    QMenu *m_mnuShow = nullptr;
    QMenu *m_mnuImport = nullptr;
    QMenu *m_mnuExport = nullptr;
    QHash<int, QAction *> m_actions;
};
