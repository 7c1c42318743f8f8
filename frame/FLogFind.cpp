/*
 * Opens the find dialog for a log window and keeps what must outlast a single opening: the window,
 * its selection state and the wrap offer. A window's signal reaches slotFindFirst(), which notes
 * the sender and then creates or reuses the dialog. Selection changes are stored even without a
 * dialog, so that one made later can start from them.
 */
#include "FLogFind.h"

#include "FDlgLogSearch.h"
#include "FWindow.h"
#include "FWndLog.h"
#include "UtGlobals.h"

namespace fwndlog {

FLogFind::FLogFind(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FLogFind"));
}

FLogFind::~FLogFind()
{
    // A dialog with a parent is left for that parent to delete.
    if (m_dialog && !m_dialog->parent())
        delete m_dialog.data();
    if (FWndLog::s_logFind == this)
        FWndLog::s_logFind = nullptr;
}

FWndLog *FLogFind::currentLogWindow()
{
    if (FWindow *central = utWnd()) {
        if (auto *window = qobject_cast<FWndLog *>(central->lastCreatedWnd()))
            return window;
    }
    return FWndLog::s_logFind ? FWndLog::s_logFind->m_window.data() : nullptr;
}

void FLogFind::activateDialog(bool up, const QString &text)
{
    if (m_dialog) {
        if (!text.isEmpty())
            m_dialog->setText(text);
        m_dialog->m_edFindText->setFocus();
        m_dialog->show();
        m_dialog->activateWindow();
        m_dialog->raise();
    } else {
        m_dialog = new FDlgLogSearch(utMainWnd());
        if (!text.isEmpty())
            m_dialog->setText(text);
        m_dialog->setModal(false);
        m_dialog->setTristate(m_selection, m_selection ? FDlgLogSearch::StartLastOccurrence
                                                       : FDlgLogSearch::StartDisplayedText);
        m_dialog->show();
    }
    m_dialog->setDirection(up ? FDlgLogSearch::Up : FDlgLogSearch::Down);
}

void FLogFind::slotFindFirst(bool up, const QString &initText)
{
    // With any other sender, or on a direct call, the window noted before stays.
    if (auto *window = qobject_cast<FWndLog *>(sender()))
        m_window = window;
    activateDialog(up, initText);
    // Each new search may offer the wrap again.
    m_wrapOffer = true;
}

void FLogFind::slotSelectionChanged(bool isSelection)
{
    m_selection = isSelection;
    if (m_dialog)
        m_dialog->setTristate(isSelection, isSelection ? FDlgLogSearch::StartLastOccurrence
                                                       : FDlgLogSearch::StartDisplayedText);
}

} // namespace fwndlog
