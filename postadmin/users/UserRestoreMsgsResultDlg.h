#pragma once

#include "TUserRestoreMsgsResultDlg.h"
#include "VDialog.h"

#include <vector>

class DBRow;

// The outcome of recovering deleted items: per user an icon for success
// or failure and the server's message (translated when it is one of the
// known texts). The rows (Name, Result, ErrMsg) are not owned.
class UserRestoreMsgsResultDlg : public VDialog<TUserRestoreMsgsResultDlg>
{
    Q_OBJECT

public:
    UserRestoreMsgsResultDlg(QWidget *parent, const std::vector<DBRow *> *results);
    ~UserRestoreMsgsResultDlg() override;

    // The shown text of a server message: the translation of a known text
    // (compared exactly), else the text unchanged.
    QString translateMessage(const QString &text) const;

    // The dialog's width for the columns' total width plus 40 pixels.
    static int widthFor(int total);

protected:
    bool toDialog() override;

private:
    const std::vector<DBRow *> *m_results = nullptr;
};
