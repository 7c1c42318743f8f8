/*
 * Lists a plug-in's options by laying the stored values over the defaults, and lets the user edit
 * a value or put its default back. Until OK the edits live only in the list's items; fromDialog()
 * then replaces the plug-in's stored rows by those that differ from the defaults. Both tables are
 * used through plain pointers and must outlive the dialog.
 */
#include "AntivirDlg.h"

#include "AntivirEditValueDlg.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VDialogFlags.h"

#include <QSet>
#include <QTreeWidgetItem>

#include <vector>

namespace {

enum Column { NameColumn = 0, ValueColumn = 1 };

} // namespace

AntivirDlg::AntivirDlg(QWidget *parent, DBTable *config, DBTable *options, const QString &plugin)
    : VDialog<TAntivirDlg>(parent, "AntivirDlg", true, vDialogFlags), m_plugin(plugin), m_config(config),
      m_options(options)
{
    // Unsorted, so that the options stay in the order of the defaults table.
    m_lvOptions->setSortingEnabled(false);
}

void AntivirDlg::getAvirPluginValue(const QString &name, QString &value) const
{
    for (const auto &row : m_options->rows()) {
        if (row->text("Plugin") == m_plugin && row->text("Name") == name) {
            value = row->text("Value");
            return;
        }
    }
}

QString AntivirDlg::getAvirPluginDefaultValue(const QString &name) const
{
    for (const auto &row : m_config->rows()) {
        if (row->text("Name") == name)
            return row->text("Value");
    }
    return QString();
}

bool AntivirDlg::toDialog()
{
    m_lvOptions->clear();
    // An option the defaults name twice is listed once, with its first default.
    QSet<QString> listed;
    for (const auto &row : m_config->rows()) {
        const QString name = row->text("Name");
        if (listed.contains(name))
            continue;
        listed.insert(name);
        QString value = row->text("Value");
        // The default already in value is overwritten only if a stored row exists: default "1"
        // with a stored "0" shows "0".
        getAvirPluginValue(name, value);
        auto *item = new QTreeWidgetItem(m_lvOptions);
        item->setText(NameColumn, name);
        item->setText(ValueColumn, value);
    }
    m_lvOptions->resizeColumnToContents(NameColumn);
    slotSelectionChanged();
    return true;
}

QTreeWidgetItem *AntivirDlg::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_lvOptions->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void AntivirDlg::slotSelectionChanged()
{
    const QTreeWidgetItem *item = selectedItem();
    m_btnEdit->setEnabled(item != nullptr);
    // Offered only while there is something to put back, that is while the shown text differs from
    // the default.
    m_btnDefault->setEnabled(item
                             && item->text(ValueColumn) != getAvirPluginDefaultValue(item->text(NameColumn)));
}

void AntivirDlg::slotEdit()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item)
        return;
    AntivirEditValueDlg editor(this, item->text(NameColumn), item->text(ValueColumn));
    editor.initDialog(true);
    editor.exec();
    // The result of exec() is not needed, since a cancelled editor still holds the value it opened
    // with.
    if (editor.valueChanged()) {
        m_changed = true;
        item->setText(ValueColumn, editor.value());
    }
    slotSelectionChanged();
}

void AntivirDlg::slotDefault()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item)
        return;
    item->setText(ValueColumn, getAvirPluginDefaultValue(item->text(NameColumn)));
    // The flag is never taken back, even if later edits restore the old values; fromDialog() then
    // writes equal rows again.
    m_changed = true;
    slotSelectionChanged();
}

void AntivirDlg::fromDialog()
{
    if (!m_changed)
        return;
    // The rows are collected first and removed afterwards, because removing them in the loop would
    // change the list being walked.
    std::vector<DBRow *> previous;
    const DBRowList &rows = m_options->rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it)->text("Plugin") == m_plugin)
            previous.push_back(it->get());
    }
    // All rows of this plug-in go, including options its defaults no longer name, which are not
    // listed and so not written again.
    m_options->remove(previous);
    for (int i = 0; i < m_lvOptions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_lvOptions->topLevelItem(i);
        const QString name = item->text(NameColumn);
        // Defaults are not stored: with A=1 and B=2 as defaults and B edited to 5, the only row
        // left is B=5.
        if (item->text(ValueColumn) == getAvirPluginDefaultValue(name))
            continue;
        DBRow *row = m_options->append();
        row->set("Plugin", m_plugin);
        row->set("Name", name);
        row->set("Value", item->text(ValueColumn));
    }
}
