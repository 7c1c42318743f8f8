#pragma once

#include "TFDlgLogEvent.h"
#include "VDialog.h"

#include <QString>

class QTreeWidgetItem;

// The debug-message categories of a server log: the groups of the
// server's LogEvent list, each with its categories' check boxes. OK sends
// one LogCtrl switch for each category whose box changed, in tree order; a
// refused switch is named in a box and the later ones are still sent.
// Cancel sends nothing.
class FDlgLogEvent : public VDialog<TFDlgLogEvent>
{
    Q_OBJECT

public:
    FDlgLogEvent(QWidget *parent, const QString &logName);
    ~FDlgLogEvent() override;

    const QString &logName() const { return m_logName; }
    // The statement that switches a category on or off.
    static QString switchCall(const QString &logName, int id, bool on);

    // Sends the item's change, if any, then its children's.
    void saveItem(QTreeWidgetItem *item);

public slots:
    void accept() override;

protected:
    // Reads the categories and builds the tree.
    void loadData(bool clearQueue) override;

private:
    QString m_logName;
};
