/*
 * Lays out a 48 pixel high banner in which three labels stand side by side without gaps; the
 * constructor builds them and languageChange() empties the first two, so their content has to be
 * set after construction and again after each languageChange().
 */
#include "TFWidgetTop.h"

#include <QHBoxLayout>
#include <QLabel>

TFWidgetTop::TFWidgetTop(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "TFWidgetTop"));
    resize(QSize(600, 48).expandedTo(minimumSizeHint()));
    setFixedHeight(48);

    TFWidgetTopLayout = new QHBoxLayout(this);
    TFWidgetTopLayout->setObjectName(QStringLiteral("TFWidgetTopLayout"));
    TFWidgetTopLayout->setContentsMargins(0, 0, 0, 0);
    TFWidgetTopLayout->setSpacing(0);

    m_lblApplication = new QLabel(this);
    m_lblApplication->setObjectName(QStringLiteral("m_lblApplication"));
    m_lblApplication->setFixedSize(55, 48);
    TFWidgetTopLayout->addWidget(m_lblApplication);

    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setMinimumWidth(0);
    m_lblText->setFixedHeight(48);
    // The outer labels are fixed at 55 and 64 pixels, so this one takes the rest: 481 pixels of a
    // banner 600 wide.
    m_lblText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = m_lblText->font();
    font.setPointSize(16);
    font.setBold(true);
    m_lblText->setFont(font);
    TFWidgetTopLayout->addWidget(m_lblText);

    m_lblLast = new QLabel(this);
    m_lblLast->setObjectName(QStringLiteral("m_lblLast"));
    m_lblLast->setFixedSize(64, 48);
    m_lblLast->setScaledContents(true);
    TFWidgetTopLayout->addWidget(m_lblLast);

    languageChange();
}

void TFWidgetTop::languageChange()
{
    setWindowTitle(tr("Form2"));
    m_lblApplication->clear();
    m_lblText->clear();
}
