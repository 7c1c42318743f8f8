#pragma once

#include <QString>

class DBTable;
class QWidget;

template <class W>
class GFormDialog;

// The mixin of every definition editor window: whether the window runs
// inside its modal dialog (GFormDialog<W>) instead of as a section, and
// what that dialog asks of it.
class GFormDialogView
{
public:
    explicit GFormDialogView(bool inDialog)
        : m_inDialog(inDialog)
    {
    }
    virtual ~GFormDialogView() = default;

    // The dialog's caption.
    virtual QString dlgCaption() const = 0;
    // Hands the window's table to the enclosing dialog (in-dialog mode).
    virtual void initWritableTable() = 0;
    // Runs after every Apply of the dialog.
    virtual void postFormDialogApply() {}

    bool isInDialog() const { return m_inDialog; }

    // In in-dialog mode, when `parent` is a GFormDialog<W>, gives it the
    // table; otherwise nothing. Defined in GFormDialog.h.
    template <class W>
    void setWritableTable(QWidget *parent, DBTable *table);

protected:
    bool m_inDialog = false;
};
