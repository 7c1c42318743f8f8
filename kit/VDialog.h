#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtUtils.h"
#include "VDialogModality.h"
#include "VDummyLineEdit.h"
#include "VObject.h"

#include <QCoreApplication>
#include <QDialog>

#include <memory>
#include <vector>

class QFrame;

// The base of the dialogs that edit one table row, several rows at once
// (multi-row mode: no key check), or none. OK copies the controls into the
// row and is refused while the row's key clashes with another row of its
// table; the row is then restored to what it held before that OK and the
// input kept.
template <class T = QDialog>
class VDialog : public VObject<T>
{
public:
    VDialog(QWidget *parent, const char *name = nullptr, bool modal = true,
            Qt::WindowFlags flags = {})
        : VObject<T>(VDialogModality::getInstance()->getParent(parent), name, modal, flags)
    {
    }

    // One row of `table` (the table decides whether its key is unique).
    VDialog(QWidget *parent, DBTable *table, DBRow *row, const char *name = nullptr,
            bool modal = true, Qt::WindowFlags flags = {})
        : VObject<T>(VDialogModality::getInstance()->getParent(parent), name, modal, flags),
          m_table(table), m_row(row)
    {
        if (row)
            m_rowBackup = std::make_unique<DBRow>(*row);
    }

    // Several rows; they are not owned.
    VDialog(QWidget *parent, const std::vector<DBRow *> &rows, const char *name = nullptr,
            bool modal = true, Qt::WindowFlags flags = {})
        : VObject<T>(VDialogModality::getInstance()->getParent(parent), name, modal, flags),
          m_rows(rows)
    {
    }

    bool isMultiRow() const { return !m_rows.empty(); }
    DBRow *row() const { return m_row; }
    const std::vector<DBRow *> &rows() const { return m_rows; }

    // Disables the controls and loads; call before exec().
    void initDialog(bool clearQueue)
    {
        this->setControlsEnabled(false);
        loadData(clearQueue);
    }

    bool resizeMinFrame(QFrame *frame) { return utResizeMinFrame(this, frame); }

    // Marks the line edits (null-terminated) whose value is left untouched
    // in every row of a multi-row edit.
    void setMultiLineEdit(VDummyLineEdit **edits)
    {
        for (; edits && *edits; ++edits)
            (*edits)->setDummyEnabled(true);
    }

    // Every modal run goes through the dialog seam.
    int exec() override { return UtDialogs::exec(this); }

    void setVisible(bool visible) override
    {
        const bool showing = visible && !this->isVisible();
        T::setVisible(visible);
        if (!showing)
            return;
        if (this->isModal()) {
            VDialogModality::getInstance()->beforeExec();
            preExec();
        }
        UtDebugObject::s_instance->debug(
            14, UtDebugObject::MessageType::widget,
            QStringLiteral("dialog shown: %1").arg(QLatin1String(this->metaObject()->className())));
    }

    void done(int result) override
    {
        T::done(result);
        if (this->isModal())
            VDialogModality::getInstance()->afterExec();
    }

    void accept() override
    {
        // The row as it is at this OK, with what the dialog put into it
        // before (a wizard's template): a refused OK goes back to it.
        if (m_row && m_rowBackup)
            *m_rowBackup = *m_row;
        if (!preAccept())
            return;
        fromDialog();
        if (isMultiRow() || checkPrimaryKey()) {
            T::accept();
            return;
        }
        // Keep the row as it was before OK; the controls keep the input.
        *m_row = *m_rowBackup;
    }

    void dataLoaded() override
    {
        this->m_updating = true;
        if (toDialog()) {
            this->m_updating = false;
            this->setControlsEnabled(true);
        }
    }

protected:
    // No server load by default: completes at once.
    virtual void loadData(bool clearQueue)
    {
        (void)clearQueue;
        dataLoaded();
    }
    virtual bool toDialog() { return true; }
    virtual void fromDialog() {}
    // Input checks before OK; shows its own message when it refuses.
    virtual bool preAccept() { return true; }
    virtual QString primaryKeyErrorText() const
    {
        return QCoreApplication::translate("VDialog", "This item is already defined.");
    }
    // When a modal dialog is shown.
    virtual void preExec() {}

    virtual bool checkPrimaryKey()
    {
        if (!m_row || !m_table)
            return true;
        if (m_table->checkPrimaryKey(m_row))
            return true;
        this->warningMessage(primaryKeyErrorText());
        return false;
    }

    DBTable *m_table = nullptr;
    std::vector<DBRow *> m_rows;
    DBRow *m_row = nullptr;
    std::unique_ptr<DBRow> m_rowBackup;
};
