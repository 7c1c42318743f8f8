/*
 * Edits one row that ties a fax number to an email address, with a fax ID and a headline whose
 * formatted sample is shown alongside. The headline choices and the sample format come from
 * FaxDevicesDlg, so both dialogs agree.
 */
#include "FaxNumberEmailDlg.h"

#include "DBRow.h"
#include "FaxDevicesDlg.h"
#include "UtFaxNumberValidator.h"
#include "UtMailAddressValidator.h"
#include "VDialogFlags.h"
#include "VpbUtCombo.h"

#include <algorithm>

FaxNumberEmailDlg::FaxNumberEmailDlg(QWidget *parent, DBTable *table, DBRow *row)
    : VDialog<TFaxNumberEmailDlg>(parent, table, row, nullptr, true, vDialogFlags)
{
    FaxDevicesDlg::fillHeadline(m_cboHeadline);
    // The notes wrap at the form's width into more lines than its height
    // leaves room for: the dialog opens as high as its fullest tab needs.
    resize(width(), std::max(height(), heightForWidth(width())));
}

bool FaxNumberEmailDlg::toDialog()
{
    const DBRow *row = this->row();
    if (!row)
        return false;
    // Each field gets its text together with its validator, which has the dialog as its parent and
    // is deleted with it.
    vpbUtSetValidator(m_edEmail, new UtMailAddressValidator(this), row->text("EmailAddress"), true);
    vpbUtSetValidator(m_edNumber, new UtFaxNumberValidator(this, false), row->text("FaxNumber"), true);
    vpbUtSetValidator(m_edDeviceID, new UtFaxNumberValidator(this, true), row->text("FaxId"), true);
    m_cboHeadline->setEditText(row->text("HeadLine"));
    // Called directly so that the sample matches the loaded headline from the start.
    slotSample();
    return true;
}

void FaxNumberEmailDlg::slotSample()
{
    m_edSample->setText(FaxDevicesDlg::formatSample(m_cboHeadline->currentText()));
}

bool FaxNumberEmailDlg::preAccept()
{
    if (!m_edEmail->text().isEmpty() && !m_edNumber->text().isEmpty())
        return true;
    warningMessage(tr("You must specify 'email address' and 'fax number'!"));
    // The tab comes to the front first, as a field on a hidden page cannot show the focus. If both
    // fields are empty, the email address gets it.
    m_tab->setCurrentWidget(m_tabGeneral);
    if (m_edEmail->text().isEmpty())
        m_edEmail->setFocus();
    else
        m_edNumber->setFocus();
    return false;
}

void FaxNumberEmailDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    row->set("EmailAddress", m_edEmail->text());
    row->set("FaxNumber", m_edNumber->text());
    row->set("FaxId", m_edDeviceID->text());
    row->set("HeadLine", m_cboHeadline->currentText());
}
