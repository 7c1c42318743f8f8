#pragma once

#include "TFDlgAbout.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QMouseEvent;
class QTimer;

// In-memory registry values the product sets at start-up: the rights notice
// under the version text and the maker's web address of the link label. An
// empty value leaves the paragraph or the link out.
inline constexpr char utKontAppRightsNotice[] = "utKontAppRightsNotice";
inline constexpr char utKontAppCompanyUrl[] = "utKontAppCompanyUrl";

// The about box: a frameless modal dialog on a background picture with the
// product's name and versions in white, a link that scrolls the credits
// through the same column, and the maker's web address.
class FDlgAbout : public TFDlgAbout
{
    Q_OBJECT

public:
    static constexpr int tickInterval = 100;

    explicit FDlgAbout(QWidget *parent = nullptr);

    void init();
    void setInfo(const QString &info);
    void setCredits(const QString &credits);
    QString credits() const { return m_credits; }

    static QString createInfo();
    static QString createCredits(const QStringList &development, const QStringList &documentation,
                                 const QStringList &qa);

    void startCredits();
    void stopCredits();
    bool isScrolling() const;
    int initCreditsAnimation();
    bool animIsLabelVisible(QLabel *label, int y) const;
    QPixmap animGetLabelPixmap(QLabel *label, int y, int &room) const;

    // The animation's labels, null before the first tick.
    QLabel *creditsLabel() const { return m_lblCredits; }
    QLabel *screenLabel() const { return m_lblScreen; }

public slots:
    void slotUrlClicked(const QString &url);
    void slotCreditsUrlClicked();
    void slotTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_credits;
    QTimer *m_timer = nullptr;
    QLabel *m_lblCredits = nullptr;
    QLabel *m_lblScreen = nullptr;
    int m_upperPos = 0;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_frameOffset;
    QRect m_dragArea;
};
