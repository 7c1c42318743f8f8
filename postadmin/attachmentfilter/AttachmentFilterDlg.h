#pragma once

#include "TAttachmentFilterDlg.h"
#include "VDialog.h"

class DBRow;
class DBTable;

// Edits one attachment rule (a row of "AttachFilter"): what it matches,
// the pattern, the action and the description. The row is written only by
// an OK whose rule (type, pattern and action, letter case ignored) no
// other rule of the table has.
class AttachmentFilterDlg : public VDialog<TAttachmentFilterDlg>
{
    Q_OBJECT

public:
    // `rules` is the table the row belongs to; it decides whether a rule is
    // already defined.
    AttachmentFilterDlg(QWidget *parent, DBTable *rules, DBRow *row);

    void accept() override;

public slots:
    void slotTypeChanged(int index) override;

protected:
    // The focus starts in the description when the dialog opens.
    void preExec() override;

private:
    // The type the current item of the type combo stands for.
    int currentType() const;
    // Shows `text` in the content field, as the current preset when it is one.
    void showContent(const QString &text);

    DBTable *m_rules = nullptr;
    DBRow *m_rule = nullptr;
};
