/*
 * Runs a search on the current log window and shows whether one is in progress. slotFind, reached
 * directly or through F3, passes the text, direction and start to the window; m_searching then
 * blocks a second search until slotSetSearchingAppearance(false) is called. That slot keeps the
 * cursor, buttons and window in step with the flag. m_async is read once in the constructor and
 * decides how Stop and closing behave during a search.
 */
#include "FDlgLogSearch.h"

#include "FLogFind.h"
#include "FWndLog.h"
#include "UtKontainer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>

FDlgLogSearch::FDlgLogSearch(QWidget *parent)
    : VDialog<TFDlgLogSearch>(parent, "FDlgLogSearch", false,
                              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    m_async = kont()->loadBool(QLatin1String(utKontIsAsyncLogSearch), QString(), false);
    setWindowTitle(tr("Find"));
    m_lblFindNext->setText(getFindNextTip());
    m_lblPixmap->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_rbLog->setChecked(true);
    m_rbDown->setChecked(true);
    // The direction is set first, as the labels of the start choices depend on it;
    // adjustBGStartFrom later measures them.
    slotDirectionChanged();
    m_btnStop->setEnabled(false);
    if (m_async) {
        connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    } else {
        m_btnStop->hide();
        connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    }
    slotChange();
    adjustBGStartFrom();
    // Room for the longest labels and the tip.
    resize(sizeHint().expandedTo(minimumSize()));
}

FDlgLogSearch::~FDlgLogSearch() = default;

QString FDlgLogSearch::text() const
{
    return m_edFindText->text();
}

void FDlgLogSearch::setText(const QString &text)
{
    m_edFindText->setText(text);
}

FDlgLogSearch::SearchStart FDlgLogSearch::startFrom() const
{
    if (m_rbLog->isChecked())
        return StartLog;
    if (m_rbLastOccurence->isChecked())
        return StartLastOccurrence;
    return StartDisplayedText;
}

void FDlgLogSearch::setStartFrom(SearchStart start)
{
    switch (start) {
    case StartLog: m_rbLog->setChecked(true); break;
    case StartDisplayedText: m_rbDisplayedText->setChecked(true); break;
    case StartLastOccurrence: m_rbLastOccurence->setChecked(true); break;
    }
}

FDlgLogSearch::SearchDirection FDlgLogSearch::direction() const
{
    return m_rbUp->isChecked() ? Up : Down;
}

void FDlgLogSearch::setDirection(SearchDirection direction)
{
    (direction == Up ? m_rbUp : m_rbDown)->setChecked(true);
}

void FDlgLogSearch::setTristate(bool lastOccurrence, SearchStart start)
{
    m_rbLastOccurence->setEnabled(lastOccurrence);
    setStartFrom(start);
}

void FDlgLogSearch::adjustBGStartFrom()
{
    // Pending layout changes, such as new label texts, are applied first so that the size hint is
    // current.
    if (layout())
        layout()->activate();
    m_bgStartFrom->setMinimumWidth(m_bgStartFrom->sizeHint().width());
}

QString FDlgLogSearch::getFindNextTip() const
{
    return tr("To find next or previous occurence press %1.").arg(tr("F3 or Shift F3"));
}

void FDlgLogSearch::slotDirectionChanged()
{
    if (m_rbUp->isChecked()) {
        m_rbLog->setText(tr("Bottom of the log"));
        m_rbDisplayedText->setText(tr("End of displayed text"));
    } else {
        m_rbLog->setText(tr("Top of the log"));
        m_rbDisplayedText->setText(tr("Begin of displayed text"));
    }
}

void FDlgLogSearch::slotChange()
{
    m_btnFindNext->setEnabled(!m_searching && !m_edFindText->text().isEmpty());
}

void FDlgLogSearch::slotFind()
{
    const QString searched = text();
    if (searched.isEmpty() || m_searching)
        return;
    // Set before the window is asked, so a slotFind made during the call returns at once. It is
    // not reset here after a search on a live connection; only a lost connection resets it and
    // dismisses the dialog.
    slotSetSearchingAppearance(true);
    if (FWndLog *window = fwndlog::FLogFind::currentLogWindow())
        window->slotFindNext(this, searched, direction() == Up, startFrom());
    if (!isConnectionUp()) {
        slotSetSearchingAppearance(false);
        reject();
    }
}

void FDlgLogSearch::slotFindF3(bool up)
{
    setDirection(up ? Up : Down);
    slotFind();
}

bool FDlgLogSearch::slotStop()
{
    // Nothing to stop counts as success; with a search running, the window's answer is passed on,
    // or false without a window.
    if (!m_async || !m_searching)
        return true;
    FWndLog *window = fwndlog::FLogFind::currentLogWindow();
    return window ? window->slotStop() : false;
}

void FDlgLogSearch::slotSetSearchingAppearance(bool searching)
{
    // Only the change from idle saves the cursor: a repeated true would otherwise save the wait
    // cursor, and the old one could not be restored.
    if (searching && !m_searching) {
        m_cursor = cursor();
        setCursor(Qt::WaitCursor);
    } else if (!searching) {
        setCursor(m_cursor);
        setWindowTitle(tr("Find"));
    }
    // slotChange reads m_searching, so the flag is set before it.
    m_searching = searching;
    slotChange();
    m_btnStop->setEnabled(searching);
    if (FWndLog *window = fwndlog::FLogFind::currentLogWindow())
        window->setSearchingAppearance(searching);
}

void FDlgLogSearch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && !text().isEmpty()) {
        slotFindF3(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QDialog::keyPressEvent(event);
}

void FDlgLogSearch::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

void FDlgLogSearch::closeEvent(QCloseEvent *event)
{
    // An asynchronous search is asked to stop and the dialog closes whatever the answer; a
    // synchronous one keeps the dialog open.
    if (m_searching && m_async) {
        slotStop();
    } else if (m_searching) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
