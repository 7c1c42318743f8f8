#pragma once

#include "TDlgProperties.h"

#include <QString>

// Edits one bookmark: name, product, host, user name, password and save
// flag. A change that keeps name and product rewrites the bookmark in place;
// a new name or product inserts the bookmark under its new key and then
// removes the old one. All changes go through the bookmark view that is
// shown (BookViewOperations::current()); the dialog writes no file itself.
class DlgProperties : public TDlgProperties
{
    Q_OBJECT

public:
    // key: the bookmark's key in Bookmarks::m_dictBook; the caller makes
    // sure it is there.
    DlgProperties(QWidget* parent, const QString& key);
    ~DlgProperties() override;

public slots:
    void accept() override;
    void slotChange() override;
    void done(int result) override;

private:
    void refuseName();

    int m_initialProduct = 0;
    QString m_initialName;
    QString m_initialKey;
    QString m_storedPassword;
};
