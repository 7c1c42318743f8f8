#pragma once

// A window that lists the accounts of one domain at a time (users, groups,
// aliases, mailing lists): whether the chosen domain's rows are listed, and
// choosing another domain as the user does. The bench waits itself, so that
// it can time the choice and the listing apart.

#include <QComboBox>
#include <QString>

namespace BenchDomainList {

template <class W>
bool listed(W *wnd)
{
    return wnd->domainLoaded(wnd->currentDomain()) && wnd->isEnabled() && wnd->m_list->isEnabled()
        && !wnd->m_list->isFilling() && !wnd->m_list->isSorting() && !wnd->m_list->isUpdating();
}

template <class W>
void choose(W *wnd, const QString &domain)
{
    wnd->m_cboDomain->setCurrentIndex(wnd->m_cboDomain->findText(domain));
    emit wnd->m_cboDomain->textActivated(domain);
}

} // namespace BenchDomainList
