#pragma once

#include "DBTable.h"
#include "VFormListObject.h"

#include <QLayout>
#include <QString>

// A list form (L, for instance VFormListOrder<TVFormListOrder>) embedded in
// a dialog, on a table the dialog owns and has loaded. It is cut off from
// the central window's Apply and Reset and files nothing with the change
// controller: each change is reported once through notifier()'s
// signalSetChanges(), and applying, resetting and saving the table are the
// dialog's business. n only tells instances apart.
template <class L, int n>
class VFormListWidget : public L
{
public:
    explicit VFormListWidget(QWidget *parent = nullptr, const char *name = nullptr)
        : L(parent, "vformlistorder")
    {
        (void)name;
        m_notifier = new vformlistwidget::VFormListObject(this);
        if (QLayout *top = this->layout())
            top->setContentsMargins(0, 0, 0, 0);
        this->setControlsEnabled(false);
        this->disconnectApply();
        this->disconnectReset();
    }

    // Starts the list on the owner's table.
    void initView(DBTable *table)
    {
        this->setFocusProxy(this->m_list);
        m_table = table;
        L::initView(false, 0);
    }

    vformlistwidget::VFormListObject *notifier() const { return m_notifier; }

    DBTable *table() const override { return m_table; }
    // The owner has loaded the table.
    void loadData(bool clearQueue) override
    {
        (void)clearQueue;
        this->dataLoaded();
    }
    void setChanges() override { emit m_notifier->signalSetChanges(); }
    QString templateName() const override { return QStringLiteral("VFormListWidget"); }

protected:
    DBTable *m_table = nullptr;
    vformlistwidget::VFormListObject *m_notifier = nullptr;
};
