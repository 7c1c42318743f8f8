/*
 * Builds the chart settings form and keeps the check boxes and colour combos of its line rows in
 * two parallel arrays, so that row n is reached by index instead of by widget name.
 */
#include "TGDlgChartAdmin.h"

#include "GEditorImages.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TGDlgChartAdmin::TGDlgChartAdmin(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    textLabel1->setPixmap(GEditorImages::pixmap(QStringLiteral("g_chartsettingsinfo.png")));
    m_timeGroup = new QButtonGroup(this);
    m_timeGroup->setExclusive(true);
    m_timeGroup->addButton(m_rbAdmin, 0);
    m_timeGroup->addButton(m_rbServer, 1);
    m_lineBoxes = {m_chk1, m_chk2, m_chk3, m_chk4, m_chk5, m_chk6, m_chk7, m_chk8, m_chk9, m_chk10};
    m_lineCombos = {m_cmb1, m_cmb2, m_cmb3, m_cmb4, m_cmb5, m_cmb6, m_cmb7, m_cmb8, m_cmb9, m_cmb10};
    // toggled fires only when the state changes, so until then a combo keeps the enabled state the
    // form gave it.
    for (int n = 0; n < Lines; ++n)
        connect(lineBox(n), &QCheckBox::toggled, lineCombo(n), &QWidget::setEnabled);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TGDlgChartAdmin::languageChange()
{
    retranslateUi(this);
}
