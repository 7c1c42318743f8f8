#pragma once

#include "TFDlgLogView.h"
#include "VDialog.h"

// The options of the debug-message list: how many messages it keeps (at
// most 99; none or 0: no limit). OK stores the choice in
// "/LogView/bufferSize".
class FDlgLogView : public VDialog<TFDlgLogView>
{
    Q_OBJECT

public:
    explicit FDlgLogView(QWidget *parent = nullptr);
    ~FDlgLogView() override;

    static constexpr const char *BufferSizeKey = "/LogView/bufferSize";

    // The spin box's value while the box is not off, else 0.
    int getBuffSize() const;

public slots:
    void accept() override;
};
