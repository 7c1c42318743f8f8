#pragma once

#include "TAntivirEditValueDlg.h"
#include "VDialog.h"

#include <QString>

// One option value of an antivirus plug-in, edited as one line of free
// text: OK takes the text exactly as typed.
class AntivirEditValueDlg : public VDialog<TAntivirEditValueDlg>
{
    Q_OBJECT

public:
    AntivirEditValueDlg(QWidget *parent, const QString &name, const QString &value);

    // OK was pressed with a text other than the one the dialog opened with.
    bool valueChanged() const { return m_value != m_initialValue; }
    const QString &value() const { return m_value; }

protected:
    void fromDialog() override;

private:
    const QString m_initialValue;
    QString m_value;
};
