#pragma once

class SimEngine;

// The mailing lists: the "MailingList" table (one row per list, key Name
// and Domain), the lists' members and moderators in the server-only table
// "MailingListMember" (List, Domain, Kind, Email, FullName; addresses
// compared ignoring case), read through "MListList" and changed through
// "MListAdd", "MListChange" and "MListDel". Removing a list removes its
// members, moderators and the access list of its archive folder
// ("#lists/<domain>/<list>/archive", kept in the folders area).
void installMailingLists(SimEngine &engine);
