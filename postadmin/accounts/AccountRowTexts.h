#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class DBRow;
class DBTable;

// What the user and group rows and the property dialogs share and what does
// not depend on their list row or form class: the comma lists of the
// account columns, the forwarding and last-login texts and the six icons.
class AccountRowTexts
{
public:
    AccountRowTexts() = delete;

    enum Icon { User, UserGray, UserRemote, UserRemoteGray, Group, GroupRemote };

    // A column looked up by name once per column set (the rows of one
    // table share theirs); for code that reads the same column of many rows.
    class Column
    {
    public:
        explicit Column(const char *name) : m_name(name) {}
        // The column's index in the row; -1 without a row or such a column.
        int of(const DBRow *row);
        // The row's value as a number; 0 without a value.
        qint64 number(const DBRow *row);
        QString text(const DBRow *row);

    private:
        QLatin1String m_name;
        const void *m_kols = nullptr;
        int m_index = -1;
    };

    // The icon, loaded on first use and kept until the program ends.
    static const QPixmap &pixmap(Icon icon);
    // The same as an icon, shared by every row that shows it.
    static const QIcon &icon(Icon icon);

    // The non-empty sections of a comma list, each as stored (not trimmed):
    // an empty section ("a,,b", a leading comma) is skipped, never the end.
    static QStringList sections(const QString &list);

    // A text as a whole number; 0 when it is none.
    static qint64 number(const QString &text);

    // The row's column as a number; 0 without a row.
    static qint64 number(const DBRow *row, const QString &column);

    // Whether the row's column holds no value (a row just appended).
    static bool isNull(const DBRow *row, const QString &column);

    // "No" for mode 0; otherwise "mailbox" first for mode 2, then each
    // forward address trimmed, joined by ", ".
    static QString forwardText(int mode, const QString &addresses);

    // The latest of the ten login times of a statistics row (the earlier
    // column wins on equal times) and the number of its protocol; 0 and -1
    // when every time is 0 or there is no row.
    static qint64 lastLogin(const DBRow *stats, int *protocol = nullptr);
    // The protocol's name ("POP3" ... "NNTPS"); empty for -1.
    static QString protocolName(int protocol);
    // The last-login text: empty for 0, else the time and the protocol in
    // brackets.
    static QString lastLoginText(qint64 time, int protocol);

    // Whether one of the non-empty sections of the row's Authorization list
    // equals `name` exactly.
    static bool authorization(const DBRow *row, const QString &name);
    // Makes the presence of `name` in the row's Authorization list equal
    // `on`; a row that already agrees is not touched. Every other section is
    // kept.
    static void setAuthorization(DBRow *row, const QString &name, bool on);

    // The name of an authentication method; empty without a table.
    static QString authenticationText(const QString &id, DBTable *authTypes);
    // "Internal" or "LDAP".
    static QString rowSourceText(const QString &source);
    static QString rowSourceText(qint64 source);
};
