#pragma once

#include "TFDlgLogSearch.h"
#include "VDialog.h"

#include <QCursor>
#include <QString>

// The find dialog shared by all log windows: modeless, it searches the log
// window the central window shows. In the synchronous mode there is no
// Stop and Close rejects; in the asynchronous mode Stop ends the server's
// search and Close closes (stopping a running search first).
class FDlgLogSearch : public VDialog<TFDlgLogSearch>
{
    Q_OBJECT

public:
    enum SearchStart { StartLog = 0, StartDisplayedText = 1, StartLastOccurrence = 2 };
    enum SearchDirection { Up = 0, Down = 1 };

    explicit FDlgLogSearch(QWidget *parent = nullptr);
    ~FDlgLogSearch() override;

    bool isSearching() const { return m_searching; }
    bool isAsync() const { return m_async; }

    SearchStart startFrom() const;
    void setStartFrom(SearchStart start);
    SearchDirection direction() const;
    void setDirection(SearchDirection direction);
    // Whether "Last found occurence" may be chosen, and the start to select.
    void setTristate(bool lastOccurrence, SearchStart start);
    void adjustBGStartFrom();
    QString getFindNextTip() const;
    QString text() const;
    void setText(const QString &text);

    void loadData(bool) override {}

public slots:
    void slotFind() override;
    void slotFindF3(bool up);
    bool slotStop() override;
    void slotChange() override;
    void slotDirectionChanged() override;
    void slotSetSearchingAppearance(bool searching);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QCursor m_cursor;
    bool m_searching = false;
    bool m_async = false;
};
