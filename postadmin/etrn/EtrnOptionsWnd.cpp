/*
 * Copies the time-out between the first "Smtp" row and the edit field, and holds back Apply while
 * the field's text is not acceptable.
 */
#include "EtrnOptionsWnd.h"

#include "DBCOL.h"
#include "UtNumValidator.h"
#include "tinydb_defs.h"

#include <limits>

namespace {

const DBCOL etrnCols[] = {{TinyDBInt, "EtrnTimeout", 0}, {0, nullptr, 0}};

} // namespace

EtrnOptionsWnd::EtrnOptionsWnd(QWidget *parent) : VpbSettingsPage<TEtrnOptionsWnd>(parent, "EtrnOptionsWnd")
{
    // Accepts 0 to the largest int. A validator limits typing but not setText, so a stored value
    // outside the range can still appear; preApplyChanges catches it.
    m_edEtrn->setValidator(new UtNumValidator<int>(0, std::numeric_limits<int>::max(), m_edEtrn));
    m_tableSmtp = addTable("Smtp", etrnCols);
}

bool EtrnOptionsWnd::toForm()
{
    const DBRow *row = firstRow(m_tableSmtp);
    if (!row)
        return false;
    m_edEtrn->setText(row->text("EtrnTimeout"));
    return true;
}

void EtrnOptionsWnd::fromForm()
{
    if (DBRow *row = firstRow(m_tableSmtp))
        row->set("EtrnTimeout", m_edEtrn->text());
}

bool EtrnOptionsWnd::preApplyChanges()
{
    if (!m_edEtrn->hasAcceptableInput()) {
        warningMessage(tr("Set correct ETRN timeout value before applying changes, please."));
        return false;
    }
    return true;
}
