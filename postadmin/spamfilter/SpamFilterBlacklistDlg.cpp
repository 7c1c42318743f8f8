/*
 * Copies one blacklist row into the dialog and back. toDialog fills the fields, preAccept checks
 * the suffix and the score, and fromDialog writes the row. The score field follows the "add score"
 * option throughout: it is enabled, checked and stored only with it.
 */
#include "SpamFilterBlacklistDlg.h"

#include "DBRow.h"
#include "SpamScore.h"
#include "VDialogFlags.h"

SpamFilterBlacklistDlg::SpamFilterBlacklistDlg(QWidget *parent, DBTable *blacklists, DBRow *row)
    : VDialog<TSpamFilterBlacklistDlg>(parent, blacklists, row, "SpamFilterBlacklistDlg", true, vDialogFlags)
{
    m_spnScore->setEnabled(false);
}

bool SpamFilterBlacklistDlg::toDialog()
{
    const DBRow *blacklist = row();
    if (!blacklist)
        return true;
    m_edDomain->setText(blacklist->text("Domain"));
    m_edDescription->setText(blacklist->text("Description"));
    SpamScore::show(blacklist, "Score", "ScoreNegative", m_spnScore);
    // Only 1 means adding to the score; another value, or empty text, shows as block.
    if (blacklist->text("Action").trimmed().toInt() == 1)
        m_rbAddScore->setChecked(true);
    else
        m_rbBlock->setChecked(true);
    // Called directly because setChecked emits no toggled signal when the button already has that
    // state.
    slotAddScoreChanged(m_rbAddScore->isChecked() ? 1 : 0);
    m_chkAskDirectly->setChecked(blacklist->text("AskDirectly").trimmed().toInt() != 0);
    return true;
}

// Runs for either state of the option: it only follows it.
void SpamFilterBlacklistDlg::slotAddScoreChanged(int on)
{
    (void)on;
    m_spnScore->setEnabled(m_rbAddScore->isChecked());
}

bool SpamFilterBlacklistDlg::preAccept()
{
    if (m_edDomain->text().isEmpty()) {
        warningMessage(tr("DNS suffix field cannot be empty."));
        return false;
    }
    // The score is checked only when it will be used, so a bad value cannot hold up a blocking
    // entry.
    if (m_rbAddScore->isChecked() && !m_spnScore->isValid()) {
        warningMessage(tr("Set correct spam score value, please."));
        m_spnScore->setFocus();
        return false;
    }
    return true;
}

void SpamFilterBlacklistDlg::fromDialog()
{
    DBRow *blacklist = row();
    if (!blacklist)
        return;
    blacklist->set("Domain", m_edDomain->text());
    blacklist->set("Description", m_edDescription->text());
    const bool addScore = m_rbAddScore->isChecked();
    blacklist->set("Action", qint64(addScore ? 1 : 0));
    // Blocking stores a score of 0, so an earlier score is not kept in the row.
    SpamScore::store(blacklist, "Score", "ScoreNegative", addScore ? m_spnScore->textValue() : 0);
    blacklist->set("AskDirectly", qint64(m_chkAskDirectly->isChecked() ? 1 : 0));
}
