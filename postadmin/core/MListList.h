#pragma once

#include <QString>

// Kinds of a mailing-list membership entry. Server literals, never translated.
class MListList
{
public:
    MListList() = delete;

    static const QString m_txtModerators;
    static const QString m_txtMembers;
};
