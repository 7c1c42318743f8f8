#pragma once

#include <QTreeWidgetItem>

// One debug-message category under its group: a check box showing the
// category's text, with its number and its state as loaded.
class LogEventItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 40;

    LogEventItem(QTreeWidgetItem *group, QTreeWidgetItem *after, const QString &text, int id, bool enabled);

    int id() const { return m_id; }
    bool loaded() const { return m_loaded; }
    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

private:
    int m_id = 0;
    bool m_loaded = false;
};
