#pragma once

#include "ui_TFaxFontDlg.h"

#include <QDialog>

class QListWidgetItem;

// The generated layout of the fax font choice: family, style and size,
// each an edit over its list, and the server's sample of the face.
class TFaxFontDlg : public QDialog, public Ui::TFaxFontDlg
{
    Q_OBJECT

public:
    explicit TFaxFontDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotFontChanged(QListWidgetItem *item);
    virtual void slotStyleChanged(QListWidgetItem *item);
    virtual void slotSizeChanged(QListWidgetItem *item);
    virtual void slotFontTextChanged(const QString &text);
    virtual void slotStyleTextChanged(const QString &text);
    virtual void slotSizeTextChanged(const QString &text);
    virtual void slotListFontClicked();
    virtual void slotListStyleClicked();
    virtual void slotListSizeClicked();

protected slots:
    virtual void languageChange();

private:
    // A list's selection change reaches its slot with the selected item;
    // a selection cleared calls nothing.
    void onSelection(QListWidget *list, void (TFaxFontDlg::*slot)(QListWidgetItem *));
};
