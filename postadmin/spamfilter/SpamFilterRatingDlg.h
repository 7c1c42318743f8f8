#pragma once

#include "TSpamFilterRatingDlg.h"
#include "VDialog.h"

class DBRow;
class DBTable;
class QRegularExpressionValidator;

// Edits one custom spam rule (a row of "HeaderFilter"): the header and the
// condition it tests, what it looks for, the action and the description.
// OK checks the input and is refused while another rule of the table has
// the same header, condition and content (letter case ignored).
class SpamFilterRatingDlg : public VDialog<TSpamFilterRatingDlg>
{
    Q_OBJECT

public:
    // `rules` is the table the row belongs to; it decides whether a rule is
    // already defined.
    SpamFilterRatingDlg(QWidget *parent, DBTable *rules, DBRow *row);

public slots:
    void slotTypeChanged(int type) override;
    void slotAddScoreChanged(int on) override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void initComboHeader(const QString &header);
    void initComboType(int type);
    bool contentShown() const;

    // Only hexadecimal digits, while the condition is the binary one.
    QRegularExpressionValidator *m_hexValidator;
};
