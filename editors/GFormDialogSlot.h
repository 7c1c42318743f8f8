#pragma once

#include <QObject>

class GFormDialogInterface;

namespace gformdialog {

// Brings the Qt signals of a definition editor dialog's buttons and window
// to the dialog (a template, which cannot declare slots itself).
class GFormDialogSlot : public QObject
{
    Q_OBJECT

public:
    explicit GFormDialogSlot(GFormDialogInterface *dialog, QObject *parent = nullptr);

public slots:
    void slotApply();
    void slotReset();
    void slotChanged();
    void slotClose();

private:
    GFormDialogInterface *m_dialog = nullptr;
};

} // namespace gformdialog
