/*
 * Edits a single column of a row that the enclosing section window loads and shares. The table and
 * its id arrive through slotProgramOptions(), so loadData() sends no request and just reports
 * completion. fromForm() writes into the shared row and signals the section, and setChanges()
 * queues the table's differences under the received id.
 */
#include "FaxAuthorizationWnd.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FaxWnd.h"
#include "UtBackup.h"
#include "VpbUtData.h"

#include <QRadioButton>

FaxAuthorizationWnd::FaxAuthorizationWnd(QWidget *parent)
    : VTabPageEx<TFaxAuthorizationWnd, 0>(parent, "FaxAuthorizationWnd")
{
    // With another kind of parent nothing is connected, and the table pointer stays null until
    // slotProgramOptions() is called in some other way.
    if (auto *section = qobject_cast<FaxWnd *>(parent)) {
        connect(section, &FaxWnd::signalProgramOptionsLoaded, this, &FaxAuthorizationWnd::slotProgramOptions);
        connect(section, &FaxWnd::signalProgramOptionsChanged, this,
                &FaxAuthorizationWnd::slotProgramOptionsChanged);
        connect(this, &FaxAuthorizationWnd::signalProgramOptionsChanged, section,
                &FaxWnd::slotProgramOptionsChanged);
    }
}

void FaxAuthorizationWnd::slotProgramOptions(DBTable *table, unsigned int id)
{
    m_programOptions = table;
    m_programOptionsId = id;
}

// The section window loaded the row already.
void FaxAuthorizationWnd::loadData(bool clearQueue)
{
    (void)clearQueue;
    dataLoaded();
}

void FaxAuthorizationWnd::slotProgramOptionsChanged()
{
    // A page not shown yet reads the row when it loads.
    if (m_pageState == Loaded)
        updateView();
}

bool FaxAuthorizationWnd::toForm()
{
    const DBRow *row = vpbUtFirstRow(m_programOptions);
    if (!row)
        return false;
    // An empty or non-numeric text converts to 0 and therefore selects the first option.
    switch (row->text("Authorization").trimmed().toInt()) {
    case 0: m_rbAnyUser->setChecked(true); break;
    case 1: m_rbAnyAuthUser->setChecked(true); break;
    case 2: m_rbAnyAuthUserPerm->setChecked(true); break;
    default:
        // A value with no option shows none (and stays stored until the
        // administrator picks one), whatever was checked before.
        for (QRadioButton *button : {m_rbAnyUser, m_rbAnyAuthUser, m_rbAnyAuthUserPerm})
            UtBackup::switchOff(button);
        break;
    }
    return true;
}

void FaxAuthorizationWnd::fromForm()
{
    DBRow *row = vpbUtFirstRow(m_programOptions);
    // Stays -1 when no button is checked, so a stored value without an option, such as 7, is not
    // overwritten.
    int value = -1;
    if (m_rbAnyUser->isChecked())
        value = 0;
    else if (m_rbAnyAuthUser->isChecked())
        value = 1;
    else if (m_rbAnyAuthUserPerm->isChecked())
        value = 2;
    if (!row || value < 0)
        return;
    row->set("Authorization", qint64(value));
    emit signalProgramOptionsChanged();
}

void FaxAuthorizationWnd::setChanges()
{
    DBConn *conn = db();
    if (!m_programOptions || !conn)
        return;
    const QStringList statements = m_programOptions->diff();
    // The call is made even with an empty list, but a refusal matters only when there were
    // statements to lose.
    if (!conn->ctrl()->add(int(m_programOptionsId), statements, true) && !statements.isEmpty())
        changeRefused();
}

bool FaxAuthorizationWnd::applyChanges()
{
    // Without a table there is nothing to apply, which counts as success.
    return m_programOptions ? synApply(m_programOptions, true) : true;
}

void FaxAuthorizationWnd::resetChanges()
{
    if (m_programOptions)
        synReset(m_programOptions);
}

void FaxAuthorizationWnd::acceptSettledChanges()
{
    if (m_programOptions)
        acceptSettled(m_programOptions);
}
