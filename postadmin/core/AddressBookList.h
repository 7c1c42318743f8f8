#pragma once

#include <QString>

// Public address book folders. Server literals, never translated.
class AddressBookList
{
public:
    AddressBookList() = delete;

    // The server-wide public address book.
    static const QString defaultAddressBook;
    // A domain's public address book; %1 is the domain.
    static const QString defaultAddressBookDomain;
};
