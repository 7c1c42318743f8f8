#pragma once

#include <QString>

class DBTable;
class QCheckBox;
class QComboBox;

// An address-group combo switched by a check box, as the relay and security
// pages have it: switching the box off remembers the shown group and shows
// an empty entry; switching it on shows the remembered group again. The
// names come from the window's shared "IpAccessList" name table.
class SmtpGroupChoice
{
public:
    SmtpGroupChoice(QCheckBox *check, QComboBox *combo);

    // The stored name: ticks the box when it is not empty and selects it
    // (a name no longer defined is added with the "no longer offered" icon).
    void fill(const QString &stored);
    // Follows the check box; acts only on a real change unless forced.
    void follow(bool force);
    // Refills the names, keeping the group shown (or the empty entry while
    // the box is off).
    void refill(const DBTable *names);
    // What is written: the group, empty while the box is off.
    QString value() const;

private:
    QCheckBox *m_check;
    QComboBox *m_combo;
    QString m_remembered;
    bool m_off = false;
};
