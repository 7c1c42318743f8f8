/*
 * Binds the shared sender-check page to the SPF columns. The signal and slots live here because
 * Qt's moc does not support Q_OBJECT in a class template.
 */
#include "SpamFilterSPFWnd.h"

#include "SpamFilterWnd.h"
#include "tinydb_defs.h"

namespace {

// By position: the switch, the mode, the exempt group, the score.
const DBCOL spfCols[] = {{TinyDBInt, "VerifySPF", 0},
                         {TinyDBInt, "VerifySPFMode", 0},
                         {TinyDBString, "VerifySPFExcludeAcl", 0},
                         {TinyDBInt, "VerifySPFScore", 0},
                         {0, nullptr, 0}};

} // namespace

// The base keeps the pointer to spfCols, so the array must outlive the page. Under a parent of
// another class no group deliveries are connected.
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
