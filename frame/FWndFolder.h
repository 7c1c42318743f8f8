#pragma once

#include "TFWndFolder.h"

class DBReq;
class FMainTreeItem;

// The page of a folder of the navigation tree: a large icon for each of its
// shown items; double click or Enter on one selects that item in the tree.
class FWndFolder : public TFWndFolder
{
    Q_OBJECT

public:
    FWndFolder(QWidget *parent, const FMainTreeItem *folder);
    ~FWndFolder() override;

    bool showWidgetBottom() const override { return false; }
    void loadData(bool clearQueue) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

    // Width of the widest word of the folder's item texts.
    int getMaxWordWidth(const FMainTreeItem *folder) const;

public slots:
    // Runs on the connection's worker; the answer is not used.
    void slotCheckFinished(DBReq *request);

private:
    // Widens and heightens the icon grid so that every name shows whole.
    void fitGridToNames();

protected slots:
    void slotDoubleClicked(QListWidgetItem *item) override;
};
