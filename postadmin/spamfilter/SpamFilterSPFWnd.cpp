#include "SpamFilterSPFWnd.h"

#include "SpamFilterWnd.h"

namespace {

// By position: the switch, the mode, the exempt group, the score.
const DBCOL spfCols[] = {{2, "VerifySPF", 0},
                         {2, "VerifySPFMode", 0},
                         {1, "VerifySPFExcludeAcl", 0},
                         {2, "VerifySPFScore", 0},
                         {0, nullptr, 0}};

} // namespace

SpamFilterSPFWnd::SpamFilterSPFWnd(QWidget *parent)
    : SpamFilterVerifyTemp<TSpamFilterSPFWnd>(parent, spfCols, "SpamFilterSPFWnd")
{
    if (auto *window = qobject_cast<SpamFilterWnd *>(parent))
        connect(window, &SpamFilterWnd::signalAddressGroupsChanged, this, &SpamFilterSPFWnd::slotAddressGroupsChanged);
}

void SpamFilterSPFWnd::slotEditAcl()
{
    emit signalEditAddressGroups(m_cboAcl->currentText());
}

void SpamFilterSPFWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    addressGroupsChanged(groups, initial);
}
