#pragma once

#include "VCheckListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One remote POP3 account in the list: its check box is "Enabled"; the
// delivery, secure mode and authentication cells show their texts.
class Pop3AccountsItem : public VCheckListItem
{
public:
    Pop3AccountsItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;

    // The account icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The delivery text of a stored "Mbox": a braced header sorts, anything
    // else of two characters or more is an address.
    static QString mbox(const QString &value);
    static QString auth(const QString &value);
    static QString sslMode(const QString &value);
};
