/*
 * Lays out a status cell as one row of four labels without margins. The picture and text labels
 * are public, so their content is set from outside; the constructor puts in only initial texts.
 */
#include "TFWidgetStatus.h"

#include <QHBoxLayout>
#include <QLabel>

TFWidgetStatus::TFWidgetStatus(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "TFWidgetStatus"));

    TFWidgetStatusLayout = new QHBoxLayout(this);
    TFWidgetStatusLayout->setObjectName(QStringLiteral("TFWidgetStatusLayout"));
    TFWidgetStatusLayout->setContentsMargins(0, 0, 0, 0);
    TFWidgetStatusLayout->setSpacing(5);

    TextLabel2 = new QLabel(this);
    TextLabel2->setObjectName(QStringLiteral("TextLabel2"));
    TextLabel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TFWidgetStatusLayout->addWidget(TextLabel2);

    m_lblPixmap = new QLabel(this);
    m_lblPixmap->setObjectName(QStringLiteral("m_lblPixmap"));
    m_lblPixmap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TFWidgetStatusLayout->addWidget(m_lblPixmap);

    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    // The only label that is not fixed in width, so it takes the cell's spare space.
    m_lblText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Shows the text literally: "<b>" appears as typed and is not read as markup.
    m_lblText->setTextFormat(Qt::PlainText);
    m_lblText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TFWidgetStatusLayout->addWidget(m_lblText);

    TextLabel1 = new QLabel(this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TFWidgetStatusLayout->addWidget(TextLabel1);

    // Comes before the resize because the size hint depends on the label texts.
    languageChange();
    resize(QSize(284, 61).expandedTo(minimumSizeHint()));
}

TFWidgetStatus::~TFWidgetStatus() = default;

void TFWidgetStatus::languageChange()
{
    setWindowTitle(tr("TStatusWidget"));
    TextLabel2->setText(QString());
    // A later call puts this initial text back, so the status text has to be set again afterwards.
    m_lblText->setText(tr("TextLabel"));
    TextLabel1->setText(QString());
}
