#pragma once

#include <QDialog>

// The find dialog shared by the log windows. Until the log viewer searches,
// no search ever runs.
class FDlgLogSearch : public QDialog
{
    Q_OBJECT

public:
    explicit FDlgLogSearch(QWidget *parent = nullptr);
    ~FDlgLogSearch() override;

    bool isSearching() const { return m_searching; }

public slots:
    // Stops a running search; true when none runs or it was stopped.
    bool slotStop();
    void slotSetSearchingAppearance(bool searching);

private:
    bool m_searching = false;
};
