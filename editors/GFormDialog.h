#pragma once

#include "DBConn.h"
#include "DBRights.h"
#include "DBTable.h"
#include "DBTransReq.h"
#include "FMainWindowEx.h"
#include "VDialogFlags.h"
#include "GFormDialogInterface.h"
#include "GFormDialogSlot.h"
#include "GFormDialogView.h"
#include "UtDialogs.h"
#include "VDialog.h"
#include "VForm.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QSpacerItem>

#include <memory>

// A definition editor window W (a GFormDialogView list form) inside a modal
// dialog with its own Apply, Reset and Close. The window runs in in-dialog
// mode: its edits are not filed with the change controller; the dialog
// saves the window's own table synchronously and keeps a copy of the last
// saved state for Reset. m_applied tells the opener after exec() whether
// an Apply saved anything.
template <class W>
class GFormDialog : public VDialog<QDialog>, public GFormDialogInterface
{
public:
    GFormDialog(QWidget *parent, const QString &name)
        : VDialog<QDialog>(parent, "GFormDialog<FORM>", true, vDialogFlags)
    {
        m_window = new W(this, name, true);
        init();
        m_window->initView(false, 0);
        setWindowTitle(m_window->dlgCaption());
    }

    ~GFormDialog() override = default;

    GFormDialog(const GFormDialog &) = delete;
    GFormDialog &operator=(const GFormDialog &) = delete;

    W *window() const { return m_window; }
    DBTable *writableTable() const { return m_table; }
    const DBTable *backupTable() const { return m_backup.get(); }
    QPushButton *applyButton() const { return m_btnApply; }
    QPushButton *resetButton() const { return m_btnReset; }
    QPushButton *closeButton() const { return m_btnClose; }

    // The window's table, once it has loaded; the backup starts as its copy.
    void setWritableTable(DBTable *table)
    {
        if (!table)
            return;
        m_table = table;
        takeBackup();
    }

    // Saves the table; false when the window refused or the save failed
    // (its error has been shown and the edits stay pending).
    bool apply() override
    {
        if (!m_window->preApplyChanges())
            return false;
        bool ok = true;
        if (m_table) {
            const bool pending = m_table->isChanged();
            ok = synSave(m_table, true);
            // Something reached the server: the whole batch, or the part
            // before a refused statement.
            if ((ok && pending) || (!ok && m_table->saveReq() && m_table->saveReq()->executed() > 0))
                m_applied = true;
            // After a partial save the table has taken in what went
            // through; the backup follows, so that Reset never brings back
            // what the server already holds.
            takeBackup();
        }
        changed();
        m_window->postFormDialogApply();
        return ok;
    }

    void reset() override
    {
        if (m_table && m_backup)
            *m_table = *m_backup;
        m_window->updateView();
        changed();
    }

    void changed() override
    {
        if (!m_table)
            return;
        if (!m_backup)
            takeBackup();
        const bool on = m_table->isChanged() && hasWriteRight();
        m_btnApply->setEnabled(on);
        m_btnReset->setEnabled(on);
    }

    void close() override { QDialog::reject(); }

    void done(int result) override
    {
        if (m_table && m_table->isChanged() && hasWriteRight()) {
            switch (FMainWindowEx::messageChangesNotSaved(this, true)) {
            case UtDialogs::CodeYes:
                if (!apply())
                    return;
                break;
            case UtDialogs::CodeNo:
                reset();
                break;
            default:
                return;
            }
        }
        VDialog<QDialog>::done(result);
    }

    // Set once an Apply has saved something; read by the opener.
    bool m_applied = false;

private:
    static bool hasWriteRight()
    {
        DBConn *conn = db();
        return conn && (conn->rights() & DBRights::Write) != 0;
    }

    // The backup is the table as last saved: its loaded rows, as current
    // and as loaded rows.
    void takeBackup()
    {
        m_backup = std::make_unique<DBTable>(*m_table);
        m_backup->reset();
    }

    void init()
    {
        m_table = nullptr;
        m_backup.reset();
        m_applied = false;

        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(6);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_window);

        auto *line = new QFrame(this);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);

        auto *bottom = new QHBoxLayout;
        bottom->setObjectName(QStringLiteral("loutBottom"));
        bottom->setSpacing(6);
        bottom->setContentsMargins(6, 6, 6, 6);
        bottom->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_btnApply = button("btnApply", QCoreApplication::translate("GFormDialog", "Apply"));
        m_btnReset = button("btnReset", QCoreApplication::translate("GFormDialog", "Reset"));
        m_btnClose = button("btnClose", QCoreApplication::translate("GFormDialog", "Close"));
        m_btnApply->setEnabled(false);
        m_btnReset->setEnabled(false);
        bottom->addWidget(m_btnApply);
        bottom->addWidget(m_btnReset);
        bottom->addWidget(m_btnClose);
        layout->addLayout(bottom);

        m_slotAdapter = std::make_unique<gformdialog::GFormDialogSlot>(this);
        using S = gformdialog::GFormDialogSlot;
        QObject::connect(m_window, &VForm::signalDlgChanged, m_slotAdapter.get(), &S::slotChanged);
        QObject::connect(m_btnApply, &QPushButton::clicked, m_slotAdapter.get(), &S::slotApply);
        QObject::connect(m_btnReset, &QPushButton::clicked, m_slotAdapter.get(), &S::slotReset);
        QObject::connect(m_btnClose, &QPushButton::clicked, m_slotAdapter.get(), &S::slotClose);

        const QSize hint = minimumSizeHint();
        resize(qMax(408, hint.width()), qMax(260, hint.height()));
    }

    QPushButton *button(const char *name, const QString &text)
    {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(80, 25);
        b->setAutoDefault(false);
        return b;
    }

    W *m_window = nullptr;
    DBTable *m_table = nullptr;
    std::unique_ptr<DBTable> m_backup;
    QPushButton *m_btnApply = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnClose = nullptr;
    std::unique_ptr<gformdialog::GFormDialogSlot> m_slotAdapter;
};

template <class W>
void GFormDialogView::setWritableTable(QWidget *parent, DBTable *table)
{
    if (!m_inDialog)
        return;
    if (auto *dialog = dynamic_cast<GFormDialog<W> *>(parent))
        dialog->setWritableTable(table);
}
