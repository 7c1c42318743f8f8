#pragma once

#include "TDlgAbout.h"

// The launcher's about box: name, version, Qt version, copyright and the
// maker's web address. Frameless, painted on its own background, not
// movable; Escape closes it.
class DlgAbout : public TDlgAbout
{
    Q_OBJECT

public:
    explicit DlgAbout(QWidget *parent);

    // Readies the box once it has its size.
    void init();
    void setInfo(const QString &text);
    // The rich text of the info label.
    static QString createInfo();

public Q_SLOTS:
    void slotUrlClicked(const QString &url);

protected:
    void paintEvent(QPaintEvent *event) override;
};
