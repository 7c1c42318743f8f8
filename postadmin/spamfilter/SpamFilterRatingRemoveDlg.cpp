/*
 * Asks for a period and removes the rules idle for longer. toDialog() restores the unit and count
 * used last; fromDialog() saves them, converts them to seconds and leaves the work to
 * removeUnused(), whose count stays in m_removed for the caller to read after the dialog has
 * closed.
 */
#include "SpamFilterRatingRemoveDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "UtKontainer.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtMessage.h"

#include <algorithm>
#include <vector>

namespace {

const char *const timeKey = "/Other/srrd/time";
const char *const countKey = "/Other/srrd/count";

// Must match the order in which the constructor adds the units. The index is also the value saved
// under timeKey.
constexpr int days = 1;

} // namespace

SpamFilterRatingRemoveDlg::SpamFilterRatingRemoveDlg(QWidget *parent, DBTable *rules)
    : VDialog<TSpamFilterRatingRemoveDlg>(parent, "SpamFilterRatingRemoveDlg", true, vDialogFlags),
      m_rules(rules)
{
    m_cboTime->addItem(tr("hours"));
    m_cboTime->addItem(tr("days"));
    m_cboTime->setMinimumWidth(std::max(m_cboTime->minimumWidth(), gComboWidth(m_cboTime)));
}

bool SpamFilterRatingRemoveDlg::toDialog()
{
    const int unit = kont()->loadIntReg(QLatin1String(timeKey), 0);
    const int count = kont()->loadIntReg(QLatin1String(countKey), 1);
    m_spnCount->setValue(count);
    m_cboTime->setCurrentIndex(unit >= 0 && unit < m_cboTime->count() ? unit : 0);
    return true;
}

void SpamFilterRatingRemoveDlg::fromDialog()
{
    const int unit = m_cboTime->currentIndex();
    const int count = m_spnCount->value();
    kont()->saveReg(QLatin1String(timeKey), unit);
    kont()->saveReg(QLatin1String(countKey), count);
    // Widened to 64 bits before multiplying: 30 days give 2592000 seconds, but from 24856 days on
    // the product would overflow a 32-bit int.
    const qint64 period = qint64(count) * (unit == days ? 86400 : 3600);
    // The stamps are the server's: they are measured on its clock. When it
    // cannot be read nothing is removed.
    m_removed = removeUnused(m_rules, period, vpbUtCurrentTime(db()));
}

int SpamFilterRatingRemoveDlg::removeUnused(DBTable *rules, qint64 period, qint64 now)
{
    if (!rules || now <= 0)
        return 0;
    // Collected first and removed afterwards, because remove() changes the list the loop is
    // walking.
    std::vector<DBRow *> unused;
    const DBRowList &rows = rules->rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        DBRow *rule = it->get();
        // A rule the server does not hold yet has no use recorded.
        if (rules->findOrigIndex(rule->id()) < 0)
            continue;
        // A rule never used has stamp 0, so its age is the whole of `now`. The comparison is
        // strict: with a period of 86400, an age of exactly 86400 stays.
        const qint64 age = now - rule->text("LastHitTimeStamp").trimmed().toLongLong();
        if (age > period)
            unused.push_back(rule);
    }
    for (DBRow *rule : unused)
        rules->remove(rule);
    return int(unused.size());
}
