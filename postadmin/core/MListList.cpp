/*
 * Holds the words that tell moderators from members in mailing lists.
 */
#include "MListList.h"

const QString MListList::m_txtModerators = QStringLiteral("moderators");
const QString MListList::m_txtMembers = QStringLiteral("members");
