#pragma once

#include "TAntivirDlg.h"
#include "VDialog.h"

#include <QString>

class DBTable;
class QTreeWidgetItem;

// The options of one external antivirus plug-in with their effective
// values. OK keeps in the section's "AntivirOptions" exactly the values
// that differ from the plug-in's defaults; the section's next apply sends
// them.
class AntivirDlg : public VDialog<TAntivirDlg>
{
    Q_OBJECT

public:
    // `config`: the plug-in's defaults (Name, Value) in the server's order;
    // `options`: the section's stored options (Plugin, Name, Value). Neither
    // is owned.
    AntivirDlg(QWidget *parent, DBTable *config, DBTable *options, const QString &plugin);

    bool isChanged() const { return m_changed; }
    // The value stored for the option, or `value` unchanged.
    void getAvirPluginValue(const QString &name, QString &value) const;
    // The first default of the option, or an empty text.
    QString getAvirPluginDefaultValue(const QString &name) const;

public slots:
    void slotEdit() override;
    void slotSelectionChanged() override;
    void slotDefault() override;

protected:
    bool toDialog() override;
    void fromDialog() override;

private:
    QTreeWidgetItem *selectedItem() const;

    QString m_plugin;
    DBTable *m_config = nullptr;
    DBTable *m_options = nullptr;
    bool m_changed = false;
};
