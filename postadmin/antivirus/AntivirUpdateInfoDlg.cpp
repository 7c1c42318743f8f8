/*
 * Follows a running update by reading one text value from the server again and again. Each poll
 * turns the value's first letter into a state, a text and perhaps a bar position, then starts the
 * timer for the next. The state from earlier polls matters, as it decides what the end letter
 * means. A failed read closes the dialog and ends the polling.
 */
#include "AntivirUpdateInfoDlg.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "UtDialogs.h"
#include "VDialogFlags.h"
#include "tinydb_defs.h"

namespace {

const DBCOL progressCols[] = {{TinyDBString, "UpdateProgress", 0}, {0, nullptr, 0}};

constexpr int pollMilliseconds = 1000;

} // namespace

AntivirUpdateInfoDlg::AntivirUpdateInfoDlg(QWidget *parent)
    : VDialog<TAntivirUpdateInfoDlg>(parent, "AntivirUpdateInfoDlg", true, vDialogFlags)
{
    m_state = Nothing;
    m_prgUpdate->hide();
    m_prgUpdate->setRange(0, 100);
    m_table = std::make_unique<DBTable>(db(), QStringLiteral("Antivir"), progressCols, false, true);
    // Single shot, so the pause is counted from the end of one poll and a slow read cannot pile up
    // further ones.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AntivirUpdateInfoDlg::slotUpdating);
    m_timer.start(0);
}

AntivirUpdateInfoDlg::~AntivirUpdateInfoDlg() = default;

void AntivirUpdateInfoDlg::slotUpdating()
{
    m_timer.stop();
    if (!m_table->synSelect()) {
        UtDialogs::message(parentWidget(), QMessageBox::Warning, caption(), UtDialogs::escape(m_table->errorText()),
                           QMessageBox::Ok, QMessageBox::Ok);
        accept();
        return;
    }
    // A result without a row reads as an empty value.
    const DBRowList &rows = m_table->rows();
    const QString value = rows.empty() ? QString() : rows.front()->text("UpdateProgress");
    QString text;
    int progress = -1;
    // Case is ignored. An empty value or an unknown letter reaches the default branch, which
    // blanks the text, hides the bar and leaves m_state alone.
    const char16_t letter = value.isEmpty() ? u'\0' : value.at(0).toUpper().unicode();
    switch (letter) {
    case u'S':
    case u'U':
        text = tr("Checking for newer version...");
        m_state = Checking;
        break;
    case u'D':
    case u'G': {
        text = tr("Newer version found, downloading update...");
        m_state = Downloading;
        bool number = false;
        // The number starts at the third character: "D 45" gives 45. Without a readable number the
        // bar stands at 0 instead of being hidden, as -1 would do.
        progress = value.mid(2).trimmed().toInt(&number);
        if (!number || progress < 0)
            progress = 0;
        break;
    }
    case u'E':
        // Finished is tested as well because later polls still read "E" and must not turn a
        // completed update into "up to date".
        if (m_state == Downloading || m_state == Finished) {
            text = tr("Update finished.");
            m_state = Finished;
        } else {
            text = tr("Current version is up to date.");
            m_state = UpToDate;
        }
        break;
    case u'F':
        text = tr("Update failed (see error log)");
        m_state = Failed;
        break;
    default:
        break;
    }
    if (progress > 100)
        progress = 100;
    if (progress < 0) {
        m_prgUpdate->hide();
    } else {
        m_prgUpdate->setValue(progress);
        m_prgUpdate->show();
    }
    m_lblDesc->setText(text);
    // A finished download goes on polling too, so that its end is seen.
    m_timer.start(pollMilliseconds);
}
