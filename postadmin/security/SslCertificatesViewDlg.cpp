/*
 * Fetches one certificate or request as text and shows it. The constructor only prepares the
 * ExportReqCert call; loadData() sends it without blocking, and toDialog() reads the first answer
 * row. The request flag changes the title and the wording of a failure, not the call.
 */
#include "SslCertificatesViewDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "SslCertificatesWnd.h"
#include "VDialogFlags.h"

#include <QFontDatabase>

SslCertificatesViewDlg::SslCertificatesViewDlg(QWidget *parent, const QString &name, bool request)
    : VDialog<TSslCertificatesViewDlg>(parent, nullptr, true, vDialogFlags)
    , m_request(request)
{
    if (request)
        setWindowTitle(tr("Show Request"));
    // PEM lines line up in a fixed-width font.
    m_edtView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_table = new DBTable(db(), SslCertificatesWnd::functionCall(QStringLiteral("ExportReqCert"), {name}),
                          SslCertificatesWnd::exportColumns());
}

SslCertificatesViewDlg::~SslCertificatesViewDlg()
{
    // The table's destructor cancels a pending call: its completion never runs.
    delete m_table;
}

void SslCertificatesViewDlg::loadData(bool clearQueue)
{
    asynSelect(m_table, clearQueue);
}

// Only the text waits for the answer: Close always works.
void SslCertificatesViewDlg::setControlsEnabled(bool on)
{
    m_edtView->setEnabled(on);
}

bool SslCertificatesViewDlg::toDialog()
{
    if (m_table->rows().empty())
        return false;
    const DBRow *row = m_table->rows().front().get();
    // A Result that is not a number converts to 0 and so counts as a failure too. The check
    // repeats the one in SslCertificatesWnd::runFunction(), which does not fit here because it
    // waits for its answer.
    if (row->text("Result").trimmed().toInt() == 0) {
        const QString prefix = m_request ? tr("<nobr>Exporting of request failed:<br></nobr>")
                                         : tr("<nobr>Exporting of certificate failed:<br></nobr>");
        SslCertificatesWnd::showErrorMessage(this, m_table->rows().front().get(), prefix);
        return false;
    }
    m_edtView->setPlainText(row->text("Data"));
    return true;
}
