#pragma once

#include <QList>
#include <QString>

class SimEngine;

// The user import from a directory service and the public address books:
// "LdapGetDefaultFilter()", "ImportNtUsers(", "ImportAdsUsers(",
// "ImportEdUsers(", "AddressBookList(" and "AddressBookAdd(", the entries
// of the fake directories (see SimDomains.h) and the inactive directory
// accounts of the mapped sample domain.
void installDirectory(SimEngine &engine);

// One account of a fake directory, as the import functions answer it.
struct SimDirectoryEntry
{
    QString host; // the fake directory's host (for "nt": the NT domain's name)
    QString userName;
    QString fullName;
    QString description;
    bool enabled = true;
};

// Adds an account to a fake directory. False with a text when the row
// cannot be stored.
bool addFakeDirectoryEntry(SimEngine &engine, const SimDirectoryEntry &entry, QString *error = nullptr);

// The default filter "LdapGetDefaultFilter()" answers.
QString simDefaultLdapFilter();

// One published address-book entry: its folder, display name and
// addresses in the order given.
struct SimAddressBookEntry
{
    QString folder;
    QString displayName;
    QStringList addresses;
};
QList<SimAddressBookEntry> simAddressBook(SimEngine &engine);
