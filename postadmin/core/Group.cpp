/*
 * Holds the names of the special rights entries for users and groups.
 */
#include "Group.h"

const QString Group::nameAuthorizationFaxSend = QStringLiteral("vpb.fax.send");
const QString Group::nameAuthorizationOwnDomainOnly = QStringLiteral("vpb.own.domain.only");
const QString Group::nameAuthorizationWebadmin = QStringLiteral("vpb.webadmin");
