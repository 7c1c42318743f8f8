#pragma once

#include "TFaxAuthorizationWnd.h"
#include "VTabPageEx.h"

class DBTable;

// The "Authorization" page: who may send faxes, the one value of the
// section's shared "ProgramOptions" row. The page owns no table; it edits
// the row the section window loaded and handed over.
class FaxAuthorizationWnd : public VTabPageEx<TFaxAuthorizationWnd, 0>
{
    Q_OBJECT

public:
    explicit FaxAuthorizationWnd(QWidget *parent);

    void loadData(bool clearQueue) override;
    bool toForm() override;
    void fromForm() override;
    void setChanges() override;
    bool applyChanges() override;
    void resetChanges() override;
    void acceptSettledChanges() override;

    DBTable *programOptions() const { return m_programOptions; }

public slots:
    void slotProgramOptions(DBTable *table, unsigned int id);
    void slotProgramOptionsChanged();

signals:
    void signalProgramOptionsChanged();

private:
    DBTable *m_programOptions = nullptr;
    unsigned int m_programOptionsId = 0;
};
