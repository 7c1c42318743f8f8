/*
 * Holds the folder paths of the public address books.
 */
#include "AddressBookList.h"

const QString AddressBookList::defaultAddressBook = QStringLiteral("#public/Contacts");
const QString AddressBookList::defaultAddressBookDomain = QStringLiteral("#public@%1/Contacts");
