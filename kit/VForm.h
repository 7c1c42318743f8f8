#pragma once

#include "VView.h"

#include <QString>
#include <QWidget>

// The base of every generated window or page layout: a view with the
// control-change hook that generated forms connect their controls to.
class VForm : public VView<QWidget>
{
    Q_OBJECT

public:
    explicit VForm(QWidget *parent = nullptr, const char *name = nullptr);

    // The framework template the class comes from (identification only).
    virtual QString templateName() const { return QStringLiteral("VView"); }
    // How many change-controller ids the form reserves for its tables.
    virtual int countTables() const { return 0; }

    int firstTableId() const { return m_firstTableId; }
    void setFirstTableId(int id) { m_firstTableId = id; }
    // A table without its own change id files under the form's first id.
    int ctrlIdOf(const DBTable *table) const override
    {
        return table->ctrlId() == -1 ? m_firstTableId : table->ctrlId();
    }

signals:
    // Emitted by forms embedded in a dialog instead of registering changes.
    void signalDlgChanged();
    // After every handled control change.
    void signalDataChanged();

public slots:
    void slotChange();

protected:
    int m_firstTableId = 0;
};
