#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class FDlgLogSearch;
class FWndLog;

namespace fwndlog {

// The one holder of the log windows' find dialog: it makes the dialog on
// first use, opens it for a window, passes the window's selection state
// on and keeps the offer to search on from the other end of the log.
class FLogFind : public QObject
{
    Q_OBJECT

public:
    explicit FLogFind(QObject *parent = nullptr);
    ~FLogFind() override;

    FDlgLogSearch *dialog() const { return m_dialog.data(); }
    bool wrapOffer() const { return m_wrapOffer; }
    void setWrapOffer(bool on) { m_wrapOffer = on; }
    bool hasSelection() const { return m_selection; }
    void activateDialog(bool up, const QString &text);

    // The log window the find dialog searches: the central window's current
    // view when it is one, else the window that opened the dialog last.
    static FWndLog *currentLogWindow();

public slots:
    void slotFindFirst(bool up, const QString &initText);
    void slotSelectionChanged(bool isSelection);

private:
    QPointer<FDlgLogSearch> m_dialog;
    QPointer<FWndLog> m_window;
    bool m_wrapOffer = false;
    bool m_selection = false;
};

} // namespace fwndlog
