#pragma once

#include "DBCOL.h"
#include "TAliasDlg.h"
#include "VDialog.h"

#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class QLineEdit;

// Edits one alias row: its name, description and one target, an e-mail
// address, a public folder of the domain (loaded by the dialog) or a mail
// plugin (from the window's plugin table). The kind in force is read from
// the text of the "Deliver to" entry, since the folder and plugin entries
// are left out when there is nothing to offer.
class AliasDlg : public VDialog<TAliasDlg>
{
    Q_OBJECT

public:
    enum Kind { KindAddress = 0, KindFolder = 1, KindPlugin = 2, COUNT = 3 };

    // The characters of an ordinary address, which its field shows whole.
    static constexpr int addressChars = 32;

    // The columns of the folder list as the dialog reads them.
    static const DBCOL folderListColumns[];

    // `aliases`: the row's table (its key decides duplicates); `programList`:
    // the window's plugins (not owned); `publicFoldersPerDomain`: 1 when each
    // domain keeps its own public folders.
    AliasDlg(QWidget *parent, DBTable *aliases, DBRow *row, DBTable *programList, int publicFoldersPerDomain);

    static const QString &deliverTo(int index);
    static int deliverFromText(const QString &label);
    // The folder pattern the dialog asks the server for.
    static QString folderPattern(const QString &domain, int publicFoldersPerDomain);
    // The message for an address or alias name in a wrong format.
    static QString addressFormatText();

    int deliverFromRow() const;
    void deliverChanged(int kind);
    bool isOKEnabled() const;
    bool currentPublicFolderExists() const;
    DBTable *folderListTable() const { return m_tabFolderList; }

public slots:
    void slotDeliverChanged() override;
    void slotSelect() override;
    void slotEnableChangedOK() override;

protected:
    void setControlsEnabled(bool enabled) override;
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    // `name`: the stored plugin name, so that of equal descriptions the
    // entry of that very plugin is chosen.
    void initComboProgram(const QString &description, const QString &name);
    void initComboFolder(const QString &folderName);
    void setLabelsMinimumWidth();
    int currentKind() const;
    void removeDeliverEntry(int kind);
    // A pasted text the field's validator refused: the message, the focus
    // back in the field.
    void pasteRefused(QLineEdit *edit);

    DBTransTab *m_trans = nullptr;
    DBTable *m_tabFolderList = nullptr;
    DBTable *m_tabProgramList = nullptr;
    int m_idxUnlistedProgram = -1;
    int m_idxUnlistedFolder = -1;
};
